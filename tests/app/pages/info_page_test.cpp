/*
 * Drives the Info page against a scripted device and checks what a user would see or paste. Each
 * test sets the device's rows, versions and clock, builds a page on it and usually calls load(),
 * which returns before the answer is there. The tests therefore wait on page_settled() before
 * reading the boxes back as plain strings through the helpers below. Tests of overlapping requests
 * close the device's gate first, which holds the answer until they open it again. The clipboard is
 * shared by the whole application and is emptied before each test.
 */
#include "app/pages/info/info_page.hpp"
#include "app/pages/info/rtc_section.hpp"
#include "tests/app/pages/info_fixtures.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/settle.hpp"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>
#include <memory>
#include <string>

using zar::core::fw_version;
using zar::core::hardware_info;
using zar::test_support::answer_wait_ms;
using zar::test_support::firmware_component;
using zar::test_support::info_device;
using zar::zel::info_page;

namespace {

const hardware_info::sections toven_rows{
    {"Device", {{"Product", "Orvix TOVEN 2"}, {"Serial", "X60001"}}},
    {"Empty", {}},
    {"Network", {{"MAC", "02:00:5A:00:00:01"}}},
};

info_device::parts with_updater()
{
    return {.updater = true,
            .clock = false,
            .versions = {firmware_component("Main", fw_version{4, 2, 0, 0}),
                         firmware_component("PALK-02-F", fw_version{1, 2, 3, 0})}};
}

// Waits until the page and its clock have their answers.
bool page_settled(const info_page& page)
{
    // The two busy flags are independent, and a device without a clock leaves page.clock() null,
    // which counts as settled.
    return !page.busy() && (page.clock() == nullptr || !page.clock()->busy());
}

// Texts of a form's rows in order, "label|value" or the full-width text alone.
QStringList form_rows_of(const QGroupBox* box)
{
    // Works only for boxes laid out by a QFormLayout whose cells hold QLabels; the casts aren't
    // checked, so another kind of box must not be passed in.
    const auto* form = qobject_cast<const QFormLayout*>(box->layout());
    QStringList rows;
    for (int row = 0; row < form->rowCount(); ++row) {
        const auto text = [&](QFormLayout::ItemRole role) {
            const QLayoutItem* item = form->itemAt(row, role);
            return item == nullptr ? QString() : qobject_cast<const QLabel*>(item->widget())->text();
        };
        // An ordinary row has no spanning item, so this is empty and the row is joined from its
        // two cells, as in "Serial:|X60001". A row with one full-width label gives that text
        // alone.
        const QString spanning = text(QFormLayout::SpanningRole);
        rows.append(spanning.isEmpty() ? text(QFormLayout::LabelRole) + "|" + text(QFormLayout::FieldRole) : spanning);
    }
    return rows;
}

QStringList section_titles(const info_page& page)
{
    QStringList titles;
    // Reads the boxes in layout order, which is the order on screen. Each item of this column must
    // be a QGroupBox, as the cast result is used unchecked.
    const QLayout* column = page.tables_host()->layout();
    for (int i = 0; i < column->count(); ++i)
        titles.append(qobject_cast<const QGroupBox*>(column->itemAt(i)->widget())->title());
    return titles;
}

bool has_box_titled(const info_page& page, const QString& title)
{
    // Searches the whole page and not just the tables column, so it also finds the firmware and
    // clock boxes, and would notice one that exists without its accessor returning it.
    for (const QGroupBox* box : page.findChildren<QGroupBox*>()) {
        if (box->title() == title)
            return true;
    }
    return false;
}

} // namespace

class info_page_test : public QObject {
    Q_OBJECT

private slots:
    // Several tests wait for the clipboard to hold text or check that it stays empty; text left by
    // an earlier test would let them pass or fail wrongly.
    void init() { QApplication::clipboard()->clear(QClipboard::Clipboard); }

    void is_named_info_and_offers_its_buttons()
    {
        info_device device(info_device::parts{});
        info_page page(device.device.get(), nullptr);
        QCOMPARE(std::string(page.page_name()), std::string("Info"));
        QCOMPARE(page.refresh_button()->text(), QString("Refresh details"));
        QCOMPARE(page.copy_button()->text(), QString("Copy Info"));
        QCOMPARE(page.copy_button()->toolTip(), QString("Copy all device information to clipboard"));
    }

    // The page adds the colon to each property name, and a section without rows still gets a box,
    // holding one full-width sentence.
    void shows_one_box_per_section_in_key_order()
    {
        info_device device(info_device::parts{});
        device.info->set_rows(toven_rows);
        info_page page(device.device.get(), nullptr);
        page.load();
        QTRY_VERIFY_WITH_TIMEOUT(page_settled(page), answer_wait_ms);
        QCOMPARE(section_titles(page), (QStringList{"Device", "Empty", "Network"}));
        QCOMPARE(form_rows_of(page.section_box("Device")), (QStringList{"Product:|Orvix TOVEN 2", "Serial:|X60001"}));
        QCOMPARE(form_rows_of(page.section_box("Empty")), QStringList{"No associated properties were found."});
        QCOMPARE(form_rows_of(page.section_box("Network")), QStringList{"MAC:|02:00:5A:00:00:01"});
    }

    void copies_the_rows_read_again_and_the_firmware_exactly()
    {
        info_device device(with_updater());
        device.info->set_rows({{"Device", {{"Serial", "X60001"}}}});
        info_page page(device.device.get(), nullptr);
        page.load();
        QTRY_VERIFY_WITH_TIMEOUT(page_settled(page), answer_wait_ms);
        // Changed after the page has shown its first answer, so the copied text can match only if
        // copying reads the device again. That makes two reads: one for load() and one for the
        // copy.
        device.info->set_rows(toven_rows);
        page.copy_button()->click();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::clipboard()->text(QClipboard::Clipboard),
                                  QString("Device: Orvix TOVEN 2 X60001\n"
                                          "\n[Device]\nProduct: Orvix TOVEN 2\nSerial: X60001\n"
                                          "\n[Empty]\nNo associated properties were found.\n"
                                          "\n[Network]\nMAC: 02:00:5A:00:00:01\n"
                                          "\n[Firmware]\nMain: 4.2\nPALK-02-F: 1.2.3\n"),
                                  answer_wait_ms);
        QCOMPARE(device.info->reads(), 2);
    }

    void lists_firmware_versions_in_the_updaters_order()
    {
        info_device device(with_updater());
        info_page page(device.device.get(), nullptr);
        page.load();
        QTRY_VERIFY_WITH_TIMEOUT(page_settled(page), answer_wait_ms);
        QCOMPARE(page.firmware_box()->title(), QString("Firmware"));
        QCOMPARE(form_rows_of(page.firmware_box()), (QStringList{"Main:|4.2", "PALK-02-F:|1.2.3"}));
    }

    // All four combinations are run, so that neither box can depend on the presence of the other.
    void shows_firmware_and_clock_only_for_devices_that_have_them_data()
    {
        QTest::addColumn<bool>("updater");
        QTest::addColumn<bool>("clock");
        QTest::newRow("neither") << false << false;
        QTest::newRow("updater") << true << false;
        QTest::newRow("clock") << false << true;
        QTest::newRow("both") << true << true;
    }

    void shows_firmware_and_clock_only_for_devices_that_have_them()
    {
        QFETCH(bool, updater);
        QFETCH(bool, clock);
        // The version list stays empty even with an updater, which shows that the box and the
        // copied heading depend on the updater and not on there being versions to list.
        info_device device({.updater = updater, .clock = clock, .versions = {}});
        device.info->set_rows({{"Device", {{"Serial", "X60001"}}}});
        info_page page(device.device.get(), nullptr);
        page.load();
        QTRY_VERIFY_WITH_TIMEOUT(page_settled(page), answer_wait_ms);
        // The accessor and the search through the page must agree: a null accessor with a box
        // still on the page would be a mistake too.
        QCOMPARE(page.firmware_box() != nullptr, updater);
        QCOMPARE(has_box_titled(page, "Firmware"), updater);
        QCOMPARE(page.clock() != nullptr, clock);
        QCOMPARE(has_box_titled(page, "RTC"), clock);
        page.copy_info();
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::clipboard()->text().isEmpty(), answer_wait_ms);
        // The clock never adds to the copied text. An updater without versions adds a bare
        // [Firmware] heading.
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("Device: Orvix TOVEN 2 X60001\n\n[Device]\nSerial: X60001\n") +
                     (updater ? "\n[Firmware]\n" : ""));
    }

    // Boxes that survive a refresh stay where they are and new ones go to the end, so A, B, C
    // becomes A, C and then A, C, B, not key order again.
    void a_section_that_goes_loses_its_box_and_comes_back_last()
    {
        info_device device(info_device::parts{});
        const hardware_info::sections all{{"A", {{"x", "1"}}}, {"B", {{"y", "2"}}}, {"C", {{"z", "3"}}}};
        device.info->set_rows(all);
        info_page page(device.device.get(), nullptr);
        page.load();
        QTRY_VERIFY_WITH_TIMEOUT(page_settled(page), answer_wait_ms);
        // A QPointer turns null when its object is deleted, so it shows later that the box was
        // destroyed and not merely taken out of the layout.
        QPointer<QGroupBox> b = page.section_box("B");

        // C also changes from 3 to 4, so that a box which is kept must still take its new value.
        device.info->set_rows({{"A", {{"x", "1"}}}, {"C", {{"z", "4"}}}});
        page.refresh_button()->click();
        QTRY_VERIFY_WITH_TIMEOUT(page_settled(page), answer_wait_ms);
        QCOMPARE(section_titles(page), (QStringList{"A", "C"}));
        QVERIFY(page.section_box("B") == nullptr);
        // Waits with the event loop running, since the box may be deleted a little after it has
        // left the page.
        QTRY_VERIFY(b.isNull());
        QCOMPARE(form_rows_of(page.section_box("C")), QStringList{"z:|4"});

        device.info->set_rows(all);
        page.refresh();
        QTRY_VERIFY_WITH_TIMEOUT(page_settled(page), answer_wait_ms);
        QCOMPARE(section_titles(page), (QStringList{"A", "C", "B"}));
        QCOMPARE(form_rows_of(page.section_box("B")), QStringList{"y:|2"});
    }

    // Unlike a section missing from the answer, one that is present without rows keeps its box and
    // its position, and only its content changes to the sentence for no properties.
    void a_section_that_empties_keeps_its_place()
    {
        info_device device(info_device::parts{});
        device.info->set_rows({{"A", {{"x", "1"}}}, {"B", {{"y", "2"}}}});
        info_page page(device.device.get(), nullptr);
        page.load();
        QTRY_VERIFY_WITH_TIMEOUT(page_settled(page), answer_wait_ms);
        device.info->set_rows({{"A", {}}, {"B", {{"y", "2"}}}});
        page.refresh();
        QTRY_VERIFY_WITH_TIMEOUT(page_settled(page), answer_wait_ms);
        QCOMPARE(section_titles(page), (QStringList{"A", "B"}));
        QCOMPARE(form_rows_of(page.section_box("A")), QStringList{"No associated properties were found."});
    }

    void markup_from_the_device_shows_literally()
    {
        const QString markup = "<b>X6</b><img src=x>&amp;";
        // The last argument is the name that starts the copied text, so markup is tried in the
        // name, a section title, a property name, a value and a firmware component.
        info_device device(
            {.updater = true, .clock = false, .versions = {firmware_component("<i>Main</i>", fw_version{1, 0, 0, 0})}},
            "Orvix TOVEN 2 <b>X6</b>");
        device.info->set_rows({{"<h1>Device</h1>", {{"<u>Serial</u>", markup.toStdString()}}}});
        info_page page(device.device.get(), nullptr);
        page.load();
        QTRY_VERIFY_WITH_TIMEOUT(page_settled(page), answer_wait_ms);
        QCOMPARE(section_titles(page), QStringList{"<h1>Device</h1>"});
        QCOMPARE(form_rows_of(page.section_box("<h1>Device</h1>")), QStringList{"<u>Serial</u>:|" + markup});
        QCOMPARE(form_rows_of(page.firmware_box()), QStringList{"<i>Main</i>:|1.0"});
        // QLabel::text() returns the same string whether or not it is rendered as rich text, so
        // comparing texts proves nothing about the display. QLabel's default format guesses at
        // markup, hence the check that every label on the page is set to plain text.
        for (const QLabel* label : page.findChildren<QLabel*>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
        page.copy_info();
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::clipboard()->text().startsWith("Device: Orvix TOVEN 2 <b>X6</b>\n"),
                                 answer_wait_ms);
    }

    // Mouse selection lets a user copy a single value, and wrapping keeps a long one from widening
    // the page. Only the property name is bold.
    void values_can_be_selected_and_wrap()
    {
        info_device device(info_device::parts{});
        device.info->set_rows({{"Device", {{"Serial", "X60001"}}}});
        info_page page(device.device.get(), nullptr);
        page.load();
        QTRY_VERIFY_WITH_TIMEOUT(page_settled(page), answer_wait_ms);
        const auto* form = qobject_cast<const QFormLayout*>(page.section_box("Device")->layout());
        const auto* value = qobject_cast<const QLabel*>(form->itemAt(0, QFormLayout::FieldRole)->widget());
        QCOMPARE(value->textInteractionFlags(), Qt::TextSelectableByMouse);
        QVERIFY(value->wordWrap());
        QVERIFY(!value->font().bold());
        QVERIFY(qobject_cast<const QLabel*>(form->itemAt(0, QFormLayout::LabelRole)->widget())->font().bold());
    }

    void shows_it_is_busy_until_a_slow_device_answers()
    {
        info_device device({.updater = false, .clock = true, .versions = {}});
        device.info->set_rows(toven_rows);
        // Closed before the page is built, because the clock section begins its own read on
        // construction; both reads are then held back.
        device.gate.close();
        info_page page(device.device.get(), nullptr);
        page.load();
        // Busy must hold as soon as load() returns, with no event handled in between; otherwise
        // the buttons could be pressed again before the page shows that it is reading.
        QVERIFY(page.busy());
        QVERIFY(page.busy_bar()->isVisibleTo(&page));
        QVERIFY(!page.refresh_button()->isEnabled());
        QVERIFY(!page.copy_button()->isEnabled());
        QVERIFY(!page.clock()->read_button()->isEnabled());
        QVERIFY(!page.clock()->sync_button()->isEnabled());
        QVERIFY(section_titles(page).isEmpty());
        // The GUI thread goes on handling events while the device is silent.
        QCoreApplication::processEvents();
        QVERIFY(page.busy());

        device.gate.open();
        QTRY_VERIFY_WITH_TIMEOUT(page_settled(page), answer_wait_ms);
        QVERIFY(!page.busy_bar()->isVisibleTo(&page));
        QVERIFY(page.refresh_button()->isEnabled());
        QVERIFY(page.copy_button()->isEnabled());
        QVERIFY(page.clock()->read_button()->isEnabled());
        QCOMPARE(section_titles(page), (QStringList{"Device", "Empty", "Network"}));
    }

    // Three requests made during one read must lead to a single read of the device, and the copy
    // is served from its answer. On an idle page a copy would start a read of its own.
    void a_refresh_while_reading_joins_the_read_under_way()
    {
        info_device device(info_device::parts{});
        device.info->set_rows(toven_rows);
        // With the gate closed, the first read can't finish before the refresh and the copy are
        // asked for, so the overlap doesn't depend on timing.
        device.gate.close();
        info_page page(device.device.get(), nullptr);
        page.load();
        page.refresh();
        page.copy_info();
        device.gate.open();
        QTRY_VERIFY_WITH_TIMEOUT(page_settled(page), answer_wait_ms);
        QCOMPARE(device.info->reads(), 1);
        // Checked without another wait: a copy that joined the read must be on the clipboard by
        // the time the page stops being busy.
        QVERIFY(QApplication::clipboard()->text().startsWith("Device: Orvix TOVEN 2 X60001\n\n[Device]\n"));
    }

    void a_page_destroyed_while_the_device_answers_drops_the_answer()
    {
        info_device device({.updater = true, .clock = true, .versions = {}});
        device.info->set_rows(toven_rows);
        device.gate.close();
        auto page = std::make_unique<info_page>(device.device.get(), nullptr);
        page->load();
        page->copy_info();
        // The page goes while its read is still held and a copy is pending. The gate opens only
        // afterwards, so the answer always arrives for a page that no longer exists.
        page.reset();
        device.gate.open();
        // The order matters: first the worker finishes, then whatever it posted to the GUI thread
        // is delivered. An answer that still reached for the page would do so in these calls and
        // not in some later test.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(answer_wait_ms));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // The read itself did run, so the empty clipboard means that its answer was dropped, not
        // that nothing was asked.
        QCOMPARE(device.info->reads(), 1);
        QVERIFY(QApplication::clipboard()->text().isEmpty());
    }
};

ZAR_QTEST(info_page_test)
#include "info_page_test.moc"
