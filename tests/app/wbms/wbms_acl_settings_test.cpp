/*
 * Drives the wBMS ACL page through its own widgets and checks the calls that reach a fake gateway,
 * the list entries and the dialogs. The page gets its read, write and lock functions from the
 * gateway and works through them in asynchronous steps, so a test acts, waits with settled() and
 * then compares. Calls are recorded as text: "refresh_acl 2 0" is ports value 2 and network index
 * 0, and an update adds the checked addresses in brackets. A successful write is followed by a
 * read, which replaces the list with what the gateway now holds. Most tests forget the recorded
 * calls first, so that those made while building the page don't count.
 */
#include "app/wbms/wbms_acl_settings.hpp"
#include "tests/app/support/event_log.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/wbms/wbms_fakes.hpp"
#include "tests/support/temp_folder.hpp"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using wbms_fakes::fake_gateway;
using wbms_fakes::mac;
using zar::core::value;
using zar::test_support::scripted_dialogs;
using zar::zel::wbms_acl_settings;

namespace {

// The two addresses share their first six octets. The second ends in 0A, so the export test also
// covers a leading zero and an upper case hex letter.
const mac acl_first = {0x64, 0xF9, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x01};
const mac acl_second = {0x64, 0xF9, 0xC0, 0x00, 0x00, 0x00, 0x02, 0x0A};

struct acl_page {
    // By default the gateway answers with one address; std::nullopt makes the read fail, and an
    // empty vector is a successful read of an empty ACL. Building the page already starts a lock
    // check and a read, so the body waits for them before a test goes on.
    acl_page(value first, value second, std::optional<std::vector<mac>> answer = std::vector<mac>{acl_first},
             bool locked = false)
        : wil_1(std::move(first)), wil_2(std::move(second)), gateway(answering(std::move(answer), locked)),
          page("wBMS ACL", &wil_1, &wil_2, gateway->refresh_acl(), gateway->update_acl(), gateway->is_locked()),
          shown(wbms_fakes::shown_page(page))
    {
        settled();
    }

    // Fills in the gateway before the page exists, because the page queries it as soon as it is
    // built. Setting acl or locked afterwards would come too late for that first read.
    static std::unique_ptr<fake_gateway> answering(std::optional<std::vector<mac>> answer, bool locked)
    {
        auto made = std::make_unique<fake_gateway>();
        made->acl = std::move(answer);
        made->locked = locked;
        return made;
    }

    // QVERIFY returns only from this function: a page that never becomes idle is recorded as a
    // failure, but the calling test carries on with its next line.
    void settled() const { QVERIFY(wbms_fakes::idle(page.steps)); }
    // Each entry's text, with "+" after a checked one.
    QStringList entries() const
    {
        QStringList shown_entries;
        for (int row = 0; row < page.list->count(); ++row) {
            const QListWidgetItem* item = page.list->item(row);
            shown_entries.append(item->text() + (item->checkState() == Qt::Checked ? "+" : ""));
        }
        return shown_entries;
    }

    // The page keeps pointers to both values and uses functions of the gateway, so all three are
    // declared before it and outlive it. The initializer list relies on the same order.
    value wil_1;
    value wil_2;
    std::unique_ptr<fake_gateway> gateway;
    wbms_acl_settings page;
    std::unique_ptr<zar::zel::settings_page> shown;
};

} // namespace

class wbms_acl_settings_test : public QObject {
    Q_OBJECT

private slots:
    void building_reads_the_first_network_checked()
    {
        acl_page page(wbms_fakes::wil(true, false), wbms_fakes::wil(false, false));
        // The lock is asked for before the list is read. Port value 0 is port 1, and network 0 is
        // the first entry of the selector.
        QCOMPARE(page.gateway->calls(), QStringList({"is_locked", "refresh_acl 0 0"}));
        QCOMPARE(page.entries(), QStringList{"64:F9:C0:00:00:00:00:01+"});
        QVERIFY(page.page.read_failed->isHidden());
        QVERIFY(page.page.lock_warning->isHidden());
        QVERIFY(page.page.page_widget->isEnabled());
    }

    // The flags are port 1 and port 2 for the first network, then the same for the second. The
    // expected ports value is 0 for port 1, 1 for port 2 and 2 for both.
    void the_ports_follow_mode_and_selector_data()
    {
        QTest::addColumn<QVector<bool>>("flags");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("ports");
        QTest::newRow("port 1") << QVector<bool>{true, false, false, false} << 0 << 0;
        QTest::newRow("port 2") << QVector<bool>{false, true, false, false} << 0 << 1;
        QTest::newRow("dual") << QVector<bool>{true, true, false, false} << 0 << 2;
        // With each network on a port of its own, the selector decides: index 0 gives port value 0
        // and index 1 gives port value 1.
        QTest::newRow("single on both, wBMS 1") << QVector<bool>{true, false, false, true} << 0 << 0;
        QTest::newRow("single on both, wBMS 2") << QVector<bool>{true, false, false, true} << 1 << 1;
    }

    void the_ports_follow_mode_and_selector()
    {
        QFETCH(QVector<bool>, flags);
        QFETCH(int, selected);
        QFETCH(int, ports);
        acl_page page(wbms_fakes::wil(flags[0], flags[1]), wbms_fakes::wil(flags[2], flags[3]));
        page.gateway->forget_calls();
        page.page.network->setCurrentIndex(selected);
        page.page.refresh_button->click();
        page.settled();
        QCOMPARE(page.page.ports(), static_cast<std::uint8_t>(ports));
        // Only the last call is compared, since moving the selector can cause a read of its own
        // before the click on refresh does.
        QCOMPARE(page.gateway->calls().last(), QString("refresh_acl %1 %2").arg(ports).arg(selected));
    }

    void the_selector_is_forced_to_the_first_network_unless_port_2_serves_the_second()
    {
        acl_page page(wbms_fakes::wil(true, false), wbms_fakes::wil(false, true));
        QVERIFY(page.page.network->isEnabled());
        page.page.network->setCurrentIndex(1);
        page.settled();
        // The page sees this change through its pointer when refresh() runs. With port 2 no longer
        // serving the second network, the selector has only the first one left to offer.
        page.wil_2.at("using_port_b") = value(false);
        page.gateway->forget_calls();
        page.shown->refresh();
        page.settled();
        QCOMPARE(page.page.network->currentText(), QString("wBMS 1"));
        QVERIFY(!page.page.network->isEnabled());
        // Forcing the selector reads the first network's list again.
        QCOMPARE(page.gateway->calls(), QStringList({"refresh_acl 0 0", "is_locked"}));
    }

    void update_sends_the_checked_entries_in_order_then_rereads()
    {
        acl_page page(wbms_fakes::wil(true, true), wbms_fakes::wil(false, false),
                      std::vector<mac>{acl_first, acl_second});
        // Leaves four rows: 0 checked, 1 unchecked by hand, 2 edited and checked, 3 added and left
        // unchecked. Only rows 0 and 2 should be sent, in that order.
        page.page.add_button->click();
        page.page.list->item(2)->setText("64:F9:C0:00:00:00:02:01");
        page.page.list->item(2)->setCheckState(Qt::Checked);
        page.page.add_button->click();
        page.page.list->item(1)->setCheckState(Qt::Unchecked);
        page.gateway->forget_calls();
        page.page.update_button->click();
        page.settled();
        // The network uses both ports, hence port value 2 in both calls.
        QCOMPARE(page.gateway->calls(),
                 QStringList({"update_acl 2 0 [64:F9:C0:00:00:00:00:01 64:F9:C0:00:00:00:02:01]", "refresh_acl 2 0"}));
        // The rows now come from the read after the write, so the unchecked rows 1 and 3 are gone
        // from the list.
        QCOMPARE(page.entries(), QStringList({"64:F9:C0:00:00:00:00:01+", "64:F9:C0:00:00:00:02:01+"}));
    }

    // The first two texts have the seven colons of a full address but empty octets, so counting
    // separators is not enough to accept an entry. The other two fail on an octet of three digits
    // and on a missing octet.
    void an_incomplete_checked_entry_stops_the_write_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty octets") << "64:F9::::::";
        QTest::newRow("seven colons") << ":::::::";
        QTest::newRow("three digits") << "64:F9:C0:00:00:00:00:100";
        QTest::newRow("seven octets") << "64:F9:C0:00:00:00:00";
    }

    void an_incomplete_checked_entry_stops_the_write()
    {
        QFETCH(QString, text);
        zar::test_support::start_application_once();
        zar::test_support::event_log log;
        acl_page page(wbms_fakes::wil(true, false), wbms_fakes::wil(false, false));
        // Setting the text directly bypasses the list's editor, which would not commit such a
        // text, so the check made by the write itself is what gets tested. Row 0 is already
        // checked because it was read from the device.
        page.page.list->item(0)->setText(text);
        page.gateway->forget_calls();
        page.page.update_button->click();
        page.settled();
        // One bad checked entry stops the whole update: neither a write nor a read is sent.
        QCOMPARE(page.gateway->calls(), QStringList());
        QVERIFY(log.at(zar::core::event_level::error)
                    .contains("ACL entry " + text + " is not a complete MAC address; nothing was written."));
    }

    void a_failed_read_is_shown_and_a_write_asks_first()
    {
        // Without a successful read the list is empty, and an update could replace addresses the
        // user has never seen. That is why the page asks first.
        acl_page page(wbms_fakes::wil(true, false), wbms_fakes::wil(false, false), std::nullopt);
        QVERIFY(!page.page.read_failed->isHidden());
        QCOMPARE(page.entries(), QStringList());
        page.page.add_button->click();
        page.page.list->item(0)->setCheckState(Qt::Checked);
        scripted_dialogs dialogs;
        // Answers are used in order: the first click on update is declined and sends nothing, the
        // second is confirmed.
        dialogs.answers = {false, true};
        page.gateway->forget_calls();
        page.page.update_button->click();
        page.settled();
        QCOMPARE(page.gateway->calls(), QStringList());
        QCOMPARE(dialogs.seen.size(), 1);
        QCOMPARE(dialogs.seen[0].text,
                 QString("The ACL could not be read from the device. Write the checked addresses anyway?"));
        page.page.update_button->click();
        page.settled();
        // A new entry starts as 64:F9:C0:00:00:00:00:00, and that is what gets written here. The
        // read that follows succeeds, which clears the failure notice.
        QCOMPARE(page.gateway->calls(), QStringList({"update_acl 0 0 [64:F9:C0:00:00:00:00:00]", "refresh_acl 0 0"}));
        QVERIFY(page.page.read_failed->isHidden());
        QCOMPARE(page.entries(), QStringList{"64:F9:C0:00:00:00:00:00+"});
    }

    void a_lock_disables_the_page_and_warns()
    {
        acl_page page(wbms_fakes::wil(true, false), wbms_fakes::wil(false, false), std::vector<mac>{}, true);
        QVERIFY(!page.page.page_widget->isEnabled());
        QVERIFY(!page.page.lock_warning->isHidden());
        // The page learns of the unlocking when refresh() asks for the lock again.
        page.gateway->locked = false;
        page.shown->refresh();
        page.settled();
        QVERIFY(page.page.page_widget->isEnabled());
        QVERIFY(page.page.lock_warning->isHidden());
    }

    // Selection and check marks are separate: duplicate and remove act on selected rows, while
    // check marks choose what an update writes. Added and duplicated rows start unchecked, even
    // when the row they copy is checked.
    void list_edits_add_duplicate_and_remove_unchecked()
    {
        acl_page page(wbms_fakes::wil(true, false), wbms_fakes::wil(false, false));
        page.page.add_button->click();
        QCOMPARE(page.entries(), QStringList({"64:F9:C0:00:00:00:00:01+", "64:F9:C0:00:00:00:00:00"}));
        QVERIFY(page.page.list->item(1)->flags().testFlag(Qt::ItemIsEditable));
        page.page.select_all_button->click();
        page.page.duplicate_button->click();
        QCOMPARE(page.entries(), QStringList({"64:F9:C0:00:00:00:00:01+", "64:F9:C0:00:00:00:00:00",
                                              "64:F9:C0:00:00:00:00:01", "64:F9:C0:00:00:00:00:00"}));
        page.page.check_all_button->click();
        QCOMPARE(page.entries().filter("+").size(), 4);
        page.page.uncheck_all_button->click();
        QCOMPARE(page.entries().filter("+").size(), 0);
        // The rows end in 01, 00, 01, 00. Removing rows 0 and 3 has to leave 00, 01; using the old
        // row numbers after the first removal would hit the wrong row or miss one.
        page.page.list->clearSelection();
        page.page.list->item(0)->setSelected(true);
        page.page.list->item(3)->setSelected(true);
        page.page.remove_button->click();
        QCOMPARE(page.entries(), QStringList({"64:F9:C0:00:00:00:00:00", "64:F9:C0:00:00:00:00:01"}));
    }

    void import_takes_only_addresses_unchecked()
    {
        const zar::test_support::temp_folder folder;
        const QString path = QString::fromStdString((folder.path() / "acl.txt").string());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is opened without the Text flag, so the bytes stay as given. The first line
        // uses dashes and ends in a carriage return, and is taken with colons; the word and the
        // nine octets are left out.
        file.write("64-F9-C0-00-00-00-00-01\r\nword\n64:F9:C0:00:00:00:00:02:03\n");
        file.close();
        acl_page page(wbms_fakes::wil(true, false), wbms_fakes::wil(false, false), std::vector<mac>{});
        scripted_dialogs dialogs;
        // The empty name stands for a cancelled file dialog: the second click adds nothing.
        dialogs.file_names = {path, ""};
        page.page.import_button->click();
        page.page.import_button->click();
        QCOMPARE(page.entries(), QStringList{"64:F9:C0:00:00:00:00:01"});
        QCOMPARE(dialogs.seen[0].title, QString("Import Settings"));
    }

    // An empty second column means the line is left out. A taken line keeps its letter case and
    // short octets in the list, with dashes turned into colons; the write later sends it as full
    // upper case octets.
    void import_takes_what_the_write_takes_and_names_the_rest_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("taken");
        QTest::newRow("colons") << QByteArray("64:F9:C0:00:00:00:00:02") << "64:F9:C0:00:00:00:00:02";
        QTest::newRow("dashes") << QByteArray("64-F9-C0-00-00-00-00-02") << "64:F9:C0:00:00:00:00:02";
        QTest::newRow("lower case, one digit") << QByteArray("64:f9:c0:0:0:0:0:2") << "64:f9:c0:0:0:0:0:2";
        QTest::newRow("seven colons") << QByteArray(":::::::") << "";
        QTest::newRow("seven dashes") << QByteArray("-------") << "";
        QTest::newRow("two octets") << QByteArray("64:F9::::::") << "";
        QTest::newRow("one empty octet") << QByteArray("64:F9:C0:00::00:00:02") << "";
        QTest::newRow("seven octets") << QByteArray("64:F9:C0:00:00:00:00") << "";
        QTest::newRow("nine octets") << QByteArray("64:F9:C0:00:00:00:00:02:03") << "";
        QTest::newRow("three digits") << QByteArray("64:F9:C0:00:00:00:00:100") << "";
        QTest::newRow("not hex") << QByteArray("64:F9:C0:00:00:00:00:0G") << "";
        QTest::newRow("space") << QByteArray("64:F9:C0:00:00:00:00: 2") << "";
        QTest::newRow("word") << QByteArray("word") << "";
    }

    // Each line between two good ones: a line taken is the write's, one left out is named by its number.
    void import_takes_what_the_write_takes_and_names_the_rest()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, taken);
        zar::test_support::start_application_once();
        zar::test_support::event_log log;
        const zar::test_support::temp_folder folder;
        const QString path = QString::fromStdString((folder.path() / "acl.txt").string());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("64:F9:C0:00:00:00:00:01\n" + line + "\n\n64:F9:C0:00:00:00:00:03\n");
        file.close();
        acl_page page(wbms_fakes::wil(true, false), wbms_fakes::wil(false, false), std::vector<mac>{});
        scripted_dialogs dialogs;
        dialogs.file_names = {path};
        page.page.import_button->click();

        QStringList expected{"64:F9:C0:00:00:00:00:01", "64:F9:C0:00:00:00:00:03"};
        if (!taken.isEmpty())
            expected.insert(1, taken);
        QCOMPARE(page.entries(), expected);
        const QStringList warned = log.at(zar::core::event_level::warning);
        if (taken.isEmpty())
            QCOMPARE(warned, QStringList{"ACL import from " + path +
                                         " left out the lines that are not complete MAC addresses: 2."});
        else
            QCOMPARE(warned, QStringList());

        // Every line taken is written; each taken line above reads 64:F9:C0:00:00:00:00:02.
        page.page.check_all_button->click();
        page.gateway->forget_calls();
        page.page.update_button->click();
        page.settled();
        // The trailing space belongs to the middle address, so leaving it out keeps a single space
        // between the other two.
        const QString middle = taken.isEmpty() ? "" : "64:F9:C0:00:00:00:00:02 ";
        QCOMPARE(page.gateway->calls(),
                 QStringList({"update_acl 0 0 [64:F9:C0:00:00:00:00:01 " + middle + "64:F9:C0:00:00:00:00:03]",
                              "refresh_acl 0 0"}));
    }

    // The device's ACL holds at most 64 addresses: an import past that is told at once, a write of
    // more is refused on the page, and a write the device refuses keeps the user's list.
    void the_acl_size_is_told_at_import_and_a_refused_write_keeps_the_list()
    {
        const zar::test_support::temp_folder folder;
        const QString path = QString::fromStdString((folder.path() / "acl.txt").string());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Writes 64 addresses whose last octet runs from 00 to 3F. With the one address already
        // read from the device, the list reaches 65, just one over the limit.
        for (int i = 0; i < 64; ++i)
            file.write(QString("64:F9:C0:00:00:00:01:%1\n").arg(i, 2, 16, QChar('0')).toUpper().toLatin1());
        file.close();
        acl_page page(wbms_fakes::wil(true, false), wbms_fakes::wil(false, false));
        scripted_dialogs dialogs;
        dialogs.file_names = {path};
        page.page.import_button->click();
        QCOMPARE(page.entries().size(), 65);
        // The first dialog is the file choice and the second the warning. The import still keeps
        // all 65 entries, because the limit applies to the checked ones.
        QCOMPARE(dialogs.seen.size(), 2);
        QCOMPARE(dialogs.seen[1].kind, QString("warning"));
        QCOMPARE(dialogs.seen[1].text, QString("The list now holds 65 MAC addresses, and the ACL holds at most 64: "
                                               "check no more than 64 of them for \"Update ACL\"."));

        page.page.check_all_button->click();
        page.gateway->forget_calls();
        page.page.update_button->click();
        page.settled();
        // With 65 entries checked the page refuses by itself, so no call reaches the gateway.
        QCOMPARE(page.gateway->calls(), QStringList());
        QCOMPARE(dialogs.seen.size(), 3);
        QCOMPARE(dialogs.seen[2].text, QString("65 MAC addresses are checked, and the ACL holds at most 64. Uncheck "
                                               "some and update again; nothing was written."));
        QCOMPARE(page.entries().size(), 65);

        // Unchecking the device's own address leaves exactly 64 checked, which the page lets
        // through. This time it is the gateway that fails.
        page.page.list->item(0)->setCheckState(Qt::Unchecked);
        const QStringList edited = page.entries();
        page.gateway->sends_work = false;
        page.page.update_button->click();
        page.settled();
        // A failed write is not followed by a read, which would replace the user's edited list
        // with the device's.
        QCOMPARE(page.gateway->calls().size(), 1);
        QVERIFY(page.gateway->calls()[0].startsWith("update_acl 0 0 [64:F9:C0:00:00:00:01:00 "));
        QCOMPARE(page.entries(), edited);
        QVERIFY(!page.page.write_failed->isHidden());

        page.gateway->sends_work = true;
        page.gateway->forget_calls();
        page.page.update_button->click();
        page.settled();
        QCOMPARE(page.gateway->calls().size(), 2);
        QCOMPARE(page.gateway->calls()[1], QString("refresh_acl 0 0"));
        // After the successful retry the list is what was written, so the unchecked row 0 is
        // missing and the 64 checked ones remain.
        QCOMPARE(page.entries(), edited.mid(1));
        QVERIFY(page.page.write_failed->isHidden());
    }

    void the_list_editor_commits_only_what_the_write_takes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("committed");
        QTest::newRow("seven colons") << ":::::::" << false;
        QTest::newRow("last octet empty") << "64:F9:C0:00:00:00:00:" << false;
        QTest::newRow("an empty octet") << "64:F9::00:00:00:00:02" << false;
        QTest::newRow("one digit octets") << "64:f9:c0:0:0:0:0:2" << true;
    }

    void the_list_editor_commits_only_what_the_write_takes()
    {
        QFETCH(QString, typed);
        QFETCH(bool, committed);
        acl_page page(wbms_fakes::wil(true, false), wbms_fakes::wil(false, false));
        QListWidgetItem* item = page.page.list->item(0);
        // Opens the in-place editor, which Qt creates as a child of the list; that is how the next
        // line finds it.
        page.page.list->editItem(item);
        auto* editor = page.page.list->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        editor->clear();
        QTest::keyClicks(editor, typed);
        // Incomplete text can still be typed, since each address passes through such states on the
        // way. The refusal comes only when Return tries to commit it.
        QCOMPARE(editor->text(), typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // Qt's item delegate queues the commit after Return, so the item's text changes only once
        // events are processed.
        QCoreApplication::processEvents();
        // A refused text leaves the item with the address it had before.
        QCOMPARE(item->text(), committed ? typed : QString("64:F9:C0:00:00:00:00:01"));
    }

    // The value names the kind of box during which the page is destroyed.
    void a_page_gone_while_its_box_is_open_is_left_alone_data()
    {
        QTest::addColumn<QString>("during");
        QTest::newRow("write anyway") << "confirm";
        QTest::newRow("import") << "open";
        QTest::newRow("export") << "save";
    }

    // The device goes while the box is open, and the page's widgets with it: nothing more is done.
    void a_page_gone_while_its_box_is_open_is_left_alone()
    {
        QFETCH(QString, during);
        const zar::test_support::temp_folder folder;
        const QString path = QString::fromStdString((folder.path() / "acl.txt").string());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("64:F9:C0:00:00:00:00:02\n");
        file.close();
        // The failed read is what makes the update ask before writing; with a good read there
        // would be no box to go away under in the "confirm" row.
        acl_page page(wbms_fakes::wil(true, false), wbms_fakes::wil(false, false), std::nullopt);
        page.page.add_button->click();
        page.page.list->item(0)->setCheckState(Qt::Checked);
        page.gateway->forget_calls();
        wbms_fakes::page_going_dialogs dialogs(page.shown, during);
        // The box is answered with yes and a valid path, so a page that carried on after its
        // destruction would have something to do: write, import or export.
        dialogs.answers = {true};
        dialogs.file_names = {path};
        QPushButton* pressed = during == "confirm" ? page.page.update_button
                               : during == "open"  ? page.page.import_button
                                                   : page.page.export_button;
        pressed->click();
        QVERIFY(page.shown == nullptr);
        QCOMPARE(dialogs.seen.size(), 1);
        // Nothing was sent to the gateway, and the file below still holds its old line. An export
        // that went on would have replaced it with the page's own entry, ending in 00.
        QCOMPARE(page.gateway->calls(), QStringList());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("64:F9:C0:00:00:00:00:02\n"));
    }

    void export_writes_one_line_per_entry_and_reads_back()
    {
        const zar::test_support::temp_folder folder;
        const QString path = QString::fromStdString((folder.path() / "acl.txt").string());
        acl_page page(wbms_fakes::wil(true, false), wbms_fakes::wil(false, false),
                      std::vector<mac>{acl_first, acl_second});
        // The added entry is unchecked, so its line in the file shows that export covers the whole
        // list and not just the checked part. The last line has no newline after it.
        page.page.add_button->click();
        scripted_dialogs dialogs;
        dialogs.file_names = {path};
        page.page.export_button->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 QByteArray("64:F9:C0:00:00:00:00:01\n64:F9:C0:00:00:00:02:0A\n64:F9:C0:00:00:00:00:00"));
        QCOMPARE(dialogs.seen[0].title, QString("Export Settings"));

        // Empties the list so that the entries compared below can only come from the file. They
        // come back unchecked, because the file holds addresses but no check marks.
        page.page.list->clear();
        dialogs.file_names = {path};
        page.page.import_button->click();
        QCOMPARE(page.entries(),
                 QStringList({"64:F9:C0:00:00:00:00:01", "64:F9:C0:00:00:00:02:0A", "64:F9:C0:00:00:00:00:00"}));
    }

    void a_failed_export_keeps_the_old_file_and_logs()
    {
        zar::test_support::start_application_once();
        zar::test_support::event_log log;
        acl_page page(wbms_fakes::wil(true, false), wbms_fakes::wil(false, false));
        scripted_dialogs dialogs;
        // The folder does not exist, so the file cannot be created, and the log line has to carry
        // both the path and the system's reason.
        const QString path = "/nonexistent-folder/acl.txt";
        dialogs.file_names = {path};
        page.page.export_button->click();
        QCOMPARE(log.at(zar::core::event_level::error),
                 QStringList{"Failed to export ACL to " + path + ": No such file or directory."});
    }
};

ZAR_QTEST(wbms_acl_settings_test)
#include "wbms_acl_settings_test.moc"
