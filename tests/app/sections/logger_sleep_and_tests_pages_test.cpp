/*
 * Checks three small settings sections against the fields they are given: the logger boxes, the
 * sleep mode with its timeout, and the performance tests. Each section receives pointers to values
 * owned by the test, and in the logger and performance sections a null pointer leaves out that
 * field's row. The tests compare the ids of the rows that were made, then work the widgets and
 * read the values back. Values are declared before the section, and the section before its page,
 * so that each outlives what points to it.
 */
#include "app/editor/check_box_setting.hpp"
#include "app/editor/spin_box_setting.hpp"
#include "app/forms/form_row.hpp"
#include "app/pages/settings_page.hpp"
#include "app/sections/logger_settings.hpp"
#include "app/sections/performance_tests.hpp"
#include "app/sections/sleep_mode_settings.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QValidator>
#include <memory>

using zar::core::value;
using zar::test_support::u;
using zar::zel::generic_setting;

namespace {

// Keeps the order of the children, so comparing the result checks the order of the rows as well as
// which ones exist.
QStringList ids(const generic_setting& s)
{
    QStringList found;
    for (const auto& child : s.children)
        found << QString::fromStdString(child->id);
    return found;
}

// Counts an intermediate result as accepted, since the validator lets such text be typed on the
// way to a full number. Only text it refuses outright gives false.
bool accepts(zar::zel::spin_box_setting<unsigned int>* s, const char* text)
{
    QString input(text);
    // validate takes the text and the cursor position by non-const reference, so both need to be
    // variables.
    int position = 0;
    return s->box->line_edit()->validator()->validate(input, position) != QValidator::Invalid;
}

} // namespace

class logger_sleep_and_tests_pages_test : public QObject {
    Q_OBJECT

private slots:
    void the_logger_shows_a_box_per_field_data()
    {
        QTest::addColumn<bool>("script");
        QTest::addColumn<bool>("extraction");
        QTest::addColumn<bool>("always");
        QTest::addColumn<QStringList>("boxes");
        const QString a = "Always Log Enabled Networks";
        const QString l = "Load script on boot even if USB is connected";
        const QString x = "Disable logging during extraction";
        // The boxes appear as always, script, extraction, which differs from the order of the
        // columns and of the constructor's fields.
        QTest::newRow("all") << true << true << true << QStringList{a, l, x};
        QTest::newRow("extraction only") << false << true << false << QStringList{x};
        QTest::newRow("TOVEN 2") << true << false << true << QStringList{a, l};
        QTest::newRow("none") << false << false << false << QStringList{};
    }

    void the_logger_shows_a_box_per_field()
    {
        QFETCH(bool, script);
        QFETCH(bool, extraction);
        QFETCH(bool, always);
        QFETCH(QStringList, boxes);
        // The values start false and exist even when their pointer is withheld, so a write to the
        // wrong field would be seen.
        value fields[3] = {value(false), value(false), value(false)};
        zar::zel::logger_settings logger(
            {script ? &fields[0] : nullptr, extraction ? &fields[1] : nullptr, always ? &fields[2] : nullptr});
        // The children exist as soon as the section is constructed, but their widgets are used
        // only after init.
        QCOMPARE(ids(logger), boxes);
        std::unique_ptr<QWidget> page(logger.init(nullptr));
        for (const auto& child : logger.children)
            static_cast<QCheckBox*>(child->widget)->setChecked(true);
        // Ticking every box sets just the fields that were passed in. In the "extraction only" row
        // that leaves false, true, false.
        QCOMPARE(fields[0], value(script));
        QCOMPARE(fields[1], value(extraction));
        QCOMPARE(fields[2], value(always));
    }

    void sleep_timeout_follows_the_mode()
    {
        // Starts in the mode that leaves the timeout disabled, so the change to "Instant Wakeup"
        // has something to switch on.
        value mode("Disabled");
        value timeout(u(1000));
        zar::zel::sleep_mode_settings sleep(&mode, &timeout);
        std::unique_ptr<zar::zel::settings_page> page(static_cast<zar::zel::settings_page*>(sleep.init(nullptr)));
        page->refresh();
        auto* list = static_cast<zar::zel::combo_box*>(sleep.mode_list->widget);
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(0), QString("Disabled"));
        QCOMPARE(list->itemText(2), QString("Instant Wakeup"));
        QVERIFY(!sleep.timeout_box->is_enabled());
        // The choice is stored and the timeout enabled at once, with no refresh in between.
        list->setCurrentText("Instant Wakeup");
        QCOMPARE(mode, value("Instant Wakeup"));
        QVERIFY(sleep.timeout_box->is_enabled());
        // The largest 32-bit unsigned number, 2 to the power of 32 less 1, must fit. One more must
        // be refused, not wrapped round to 0.
        QVERIFY(accepts(sleep.timeout_box, "4294967295"));
        QVERIFY(!accepts(sleep.timeout_box, "4294967296"));
    }

    void performance_tests_show_the_fields_given_data()
    {
        QTest::addColumn<bool>("blast");
        QTest::addColumn<bool>("latency");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("both") << true << true
                              << QStringList{"Enable Performance Blast Test", "Enable Hardware COM Latency Test"};
        QTest::newRow("blast") << true << false << QStringList{"Enable Performance Blast Test"};
        QTest::newRow("latency") << false << true << QStringList{"Enable Hardware COM Latency Test"};
    }

    void performance_tests_show_the_fields_given()
    {
        QFETCH(bool, blast);
        QFETCH(bool, latency);
        QFETCH(QStringList, boxes);
        // The blast switch is kept as a number and the latency switch as a boolean, though both
        // appear as check boxes.
        value blast_field(u(0));
        value latency_field(false);
        zar::zel::performance_tests tests({blast ? &blast_field : nullptr, latency ? &latency_field : nullptr});
        std::unique_ptr<QWidget> page(tests.init(nullptr));
        QCOMPARE(ids(tests), boxes);
        QStringList texts;
        // Gathers the text of the labels at any depth, so the check does not depend on how the
        // page nests its rows. An explanation must appear exactly when its field was given.
        for (QLabel* label : page->findChildren<QLabel*>())
            texts << label->text();
        QCOMPARE(texts.contains("Blasts simulated CAN or Ethernet Network Traffic to test Bandwidth."), blast);
        QCOMPARE(texts.contains("Sends periodic Latency Report from the hardware."), latency);
        for (const auto& child : tests.children)
            static_cast<QCheckBox*>(child->widget)->setChecked(true);
        // Ticking the box stores the number 1. A field that was withheld keeps its 0.
        QCOMPARE(blast_field, u(blast ? 1 : 0));
        QCOMPARE(latency_field, value(latency));
    }
};

ZAR_QTEST(logger_sleep_and_tests_pages_test)
#include "logger_sleep_and_tests_pages_test.moc"
