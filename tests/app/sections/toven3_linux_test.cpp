/*
 * Checks the Linux section of the settings page: the details text made from a component's version
 * and boot code, the reads that replace it, and the rows over the record's fields. linux_page
 * builds the section over values it owns and over a fake updater whose Linux chip differs from the
 * one the tests pass in, so the text shows which of the two it came from. An answer arrives later,
 * through the event loop, so a test that starts a read waits with answered() before it compares.
 */
#include "app/pages/settings_page.hpp"
#include "app/sections/toven3_linux.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/support/fake_firmware.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/support/core/settings/value_builders.hpp"
#include "tests/support/eventually.hpp"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <optional>

using zar::core::component_info;
using zar::core::value;
using zar::test_support::object_of;
using zar::test_support::u;

namespace {

// With no boot value the property is left out altogether, which is a different input from a
// property that holds zero; the tests cover both.
component_info linux_flash(std::uint8_t minor, std::optional<value> boot)
{
    component_info made{"Linux Flash", "", {}, {}};
    made.version.major = 1;
    made.version.minor = minor;
    if (boot)
        made.properties.emplace("component_info", *boot);
    return made;
}

// Stands ahead of the Linux chip in the lists, so code that took the first entry without looking
// would give the wrong text.
component_info other_chip()
{
    return component_info{"ZCHIP", "", {}, {}};
}

value linux_record(const char* port)
{
    return object_of({{"allow_boot", value(true)},
                      {"use_external_wifi_antenna", value("Internal")},
                      {"ethernet_config_port", value(port)}});
}

struct linux_page {
    // The updater answers with version 1.7 and boot code 3, while `known` is what the section
    // starts from. A test that passes version 1.2 can therefore tell the starting text from a
    // refreshed one.
    linux_page(std::vector<component_info> known, bool with_time_sync = true, const char* port = "USB")
        : record(linux_record(port)), time_sync("Auto"), updater({other_chip(), linux_flash(7, u(3))}),
          linux_settings(&record, &updater, with_time_sync ? &time_sync : nullptr, std::move(known))
    {
        // The page is made without a parent, so `shown` owns it. It is declared last and goes
        // first, while the section and the values under it still exist.
        shown.reset(static_cast<zar::zel::settings_page*>(linux_settings.init(nullptr)));
    }

    zar::zel::combo_box* port() const { return static_cast<zar::zel::combo_box*>(linux_settings.config_port->widget); }
    // The refresh button is disabled while a read is out and enabled again by its answer, so its
    // state marks the end. Events are handled on each poll because the answer is delivered through
    // them. Called before a read has started, this returns true at once.
    bool answered() const
    {
        return zar::test_support::eventually([this] {
            QCoreApplication::processEvents();
            return linux_settings.refresh_button->isEnabled();
        });
    }

    // The record, the time sync value and the updater come before linux_settings, which is given
    // pointers to them: members are built in this order and destroyed in reverse.
    value record;
    value time_sync;
    zar::test_support::fake_updater updater;
    zar::zel::toven3_linux linux_settings;
    std::unique_ptr<zar::zel::settings_page> shown;
};

} // namespace

class toven3_linux_test : public QObject {
    Q_OBJECT

private slots:
    // Codes 1 and 2 name the partition one higher, so 2 reads "Partition 3", and 3 is RAM. A code
    // outside these, zero and negatives included, reads "Unknown", just as a missing one does.
    void the_boot_device_follows_the_code_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1") << true << qint64{1} << "SD Card/MMC Partition 2";
        QTest::newRow("2") << true << qint64{2} << "SD Card/MMC Partition 3";
        QTest::newRow("3") << true << qint64{3} << "RAM";
        QTest::newRow("7") << true << qint64{7} << "Unknown";
        QTest::newRow("0") << true << qint64{0} << "Unknown";
        QTest::newRow("-1") << true << qint64{-1} << "Unknown";
        QTest::newRow("missing") << false << qint64{0} << "Unknown";
    }

    void the_boot_device_follows_the_code()
    {
        QFETCH(bool, present);
        QFETCH(qint64, code);
        QFETCH(QString, shown);
        // Stored as a signed number so that the row with -1 reaches the code as a negative.
        const auto boot = present ? std::optional<value>(value(std::int64_t{code})) : std::nullopt;
        QCOMPARE(zar::zel::toven3_linux::details_text({other_chip(), linux_flash(4, boot)}),
                 std::optional<QString>("Version: 1.4\nBoot Device: " + shown));
    }

    void the_details_start_from_what_the_device_reported()
    {
        linux_page page({linux_flash(2, u(2))});
        QCOMPARE(page.linux_settings.details->text(), QString("Version: 1.2\nBoot Device: SD Card/MMC Partition 3"));
        QCOMPARE(page.linux_settings.details->textFormat(), Qt::PlainText);
        // Opening the page must not ask the device: the text comes from the components handed to
        // the constructor.
        QCOMPARE(page.updater.reads(), 0);
    }

    void refreshing_the_details_asks_the_device_again()
    {
        linux_page page({linux_flash(2, u(2))});
        page.linux_settings.refresh_button->click();
        // Checked before any event is handled, so the answer cannot yet have enabled the button
        // again.
        QVERIFY(!page.linux_settings.refresh_button->isEnabled());
        QVERIFY(page.answered());
        QCOMPARE(page.updater.reads(), 1);
        QCOMPARE(page.linux_settings.details->text(), QString("Version: 1.7\nBoot Device: RAM"));
        // Refreshing the whole page starts a read as the button does, which brings the count to
        // two.
        page.shown->refresh();
        QVERIFY(page.answered());
        QCOMPARE(page.updater.reads(), 2);
    }

    void an_answer_without_linux_keeps_the_text()
    {
        linux_page page({linux_flash(2, u(1))});
        page.updater.set_chips({other_chip()});
        page.linux_settings.refresh_button->click();
        QVERIFY(page.answered());
        // The count proves that the answer did come, so the old text stands because the answer
        // held no Linux chip and not because nothing was asked.
        QCOMPARE(page.updater.reads(), 1);
        QCOMPARE(page.linux_settings.details->text(), QString("Version: 1.2\nBoot Device: SD Card/MMC Partition 2"));
    }

    void the_warning_follows_the_configuration_port()
    {
        linux_page page({}, true, "Ethernet 01");
        page.shown->refresh();
        // isHidden() is used because the page is never put on screen: isVisible() would be false
        // whatever the warning's own state.
        QVERIFY(!page.linux_settings.warning->isHidden());
        page.port()->setCurrentText("USB");
        QCOMPARE(page.record.at("ethernet_config_port"), value("USB"));
        QVERIFY(page.linux_settings.warning->isHidden());
        page.port()->setCurrentText("Ethernet 01");
        QVERIFY(!page.linux_settings.warning->isHidden());
        // The page refresh above also started a read; waiting here lets it finish before the page
        // is destroyed.
        QVERIFY(page.answered());
    }

    void the_time_sync_row_needs_its_field_data()
    {
        QTest::addColumn<bool>("time_sync");
        QTest::addColumn<QStringList>("ids");
        const QStringList three = {"Allow boot", "WiFi Antenna Selection", "Configuration Port"};
        QTest::newRow("with") << true << three + QStringList{"Time Sync"};
        QTest::newRow("without") << false << three;
    }

    void the_time_sync_row_needs_its_field()
    {
        QFETCH(bool, time_sync);
        QFETCH(QStringList, ids);
        // Without time sync the section gets a null pointer for that field, and must leave out the
        // row while the other three keep their order.
        linux_page page({}, time_sync);
        QCOMPARE(zar::test_support::child_ids(page.linux_settings), ids);
        QCOMPARE(page.linux_settings.id, std::string("Linux Settings"));
    }
};

ZAR_QTEST(toven3_linux_test)
#include "toven3_linux_test.moc"
