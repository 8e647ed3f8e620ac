// Pictures of the TOVEN 2 settings pages and of the boxes they raise, for people checking the look;
// nothing is compared.

#include "app/dialogs/qt_dialogs.hpp"
#include "core/value/value_conversions.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/screenshot.hpp"
#include "tests/app/support/settled_screenshot.hpp"
#include "tests/app/support/shown_settings.hpp"

#include <QMessageBox>
#include <QTest>
#include <cstdint>
#include <utility>

using zar::core::value;
using zar::test_support::save_screenshot;
using zar::test_support::shown_settings;

namespace {

// The factory tree with K-Line 01 in use in place of LIN 01, which shares its pin, and a fast
// initialisation in its table, so its page shows something.
value kline_in_use()
{
    value tree = zar::test_support::toven2_default_tree();
    // This is a reference into the tree, so the assignment below changes the tree that is
    // returned.
    value& lin_word = tree.at("net_enables_1");
    // Clears bit 2 alone and keeps the other enables: a word of 7 becomes 3, and one with the bit
    // already clear stays as it was.
    lin_word = zar::core::to_uint64(lin_word) & ~std::uint64_t{1 << 2};
    value& kline_word = tree.at("net_enables_2");
    kline_word = zar::core::to_uint64(kline_word) | std::uint64_t{1};
    value& kline = tree.at("kline_1");
    // Must agree with the bound of the loop below, which fills steps 0 and 1.
    kline.at("init_step_count") = std::uint64_t{2};
    for (std::uint64_t i = 0; i < 2; ++i) {
        // Steps are changed in place and none is appended, so the default table must already hold
        // at least two.
        value& step = kline.at("init_table").get_array()[i];
        step.at("time_ms") = std::uint64_t{50};
        // Both lines take the step's index: 0 and 0 in the first step, 1 and 1 in the second.
        step.at("k") = i;
        step.at("l") = i;
    }
    return tree;
}

// Shown without running its loop, so the box takes the size it has for a user.
void show_and_save(QMessageBox& box, const QString& name)
{
    box.show();
    // On failure this returns from the helper alone: no picture is saved, but the calling test
    // goes on to its next box.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    save_screenshot(box, name);
    box.close();
}

} // namespace

// Each test runs once for each row of its _data function. The light look is the resting state: set
// before the first test, and put back by boxes() after each of its rows.
class settings_pages_screenshot_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { zar::test_support::use_theme_look(zar::test_support::light_theme); }
    void cleanupTestCase() { zar::test_support::drop_theme_look(); }

    void pages_data()
    {
        // Names and types must match the QFETCH lines in pages(), and each row streams its values
        // in this column order.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("theme");
        // The first of a pair picks the page, the second names both the row and the picture.
        // Thirteen pairs give 26 rows, a light and a dark one each.
        const std::pair<const char*, const char*> shown_pages[] = {
            {"DW CAN 01", "toven2_dw_can_01"},
            {"LIN 01", "toven2_lin_01"},
            {"ISO9141/KeyWord 2000/K-Line 01", "toven2_kline_01"},
            {"Logger Settings", "toven2_logger_settings"},
            {"Performance Tests", "toven2_performance_tests"},
            {"Network Enables", "toven2_network_enables"},
            {"Ethernet 01", "toven2_ethernet_01"},
            {"ISO15765-2", "toven2_iso15765"},
            {"Selectable Network", "toven2_selectable_network"},
            {"CAN Terminations", "toven2_can_terminations"},
            {"Text API", "toven2_text_api"},
            {"Time Sync ZAR Hardware", "toven2_time_sync"},
            {"MISC IO", "toven2_misc_io"},
        };
        for (const auto& [page, file] : shown_pages) {
            QTest::addRow("%s", file) << QString(page) << QString(file) << zar::test_support::light_theme;
            // The suffix keeps the dark picture from taking the light one's name: toven2_lin_01
            // and toven2_lin_01_dark.
            QTest::addRow("%s_dark", file) << QString(page) << QString(file) + "_dark" << zar::test_support::dark_theme;
        }
    }

    void pages()
    {
        QFETCH(QString, page);
        QFETCH(QString, file);
        QFETCH(int, theme);
        // Built anew for each row, so nothing changed while showing one page reaches the next
        // picture.
        shown_settings shown(kline_in_use());
        shown.picture(qPrintable(page), file, theme);
    }

    // The rows must supply both columns that boxes() fetches, theme and suffix.
    void boxes_data() { zar::test_support::add_theme_rows(); }

    void boxes()
    {
        QFETCH(int, theme);
        QFETCH(QString, suffix);
        zar::test_support::use_theme_look(theme);
        auto question = zar::zel::question_box(
            nullptr, "Enabling ISO9141 02",
            "Enabling ISO9141 02 will disable LIN 02\n\nThese networks share a physical pin and cannot be active "
            "simultaneously. Do you want to continue?");
        show_and_save(*question, "shared_pin_question" + suffix);
        // The text is fixed here; no import runs.
        auto error = zar::zel::critical_box(
            nullptr, "Error", "Failed to import settings, invalid value\ndwcan_1.baud_rate: Invalid option: 123");
        show_and_save(*error, "import_error_box" + suffix);
        // Reached even when a box was not exposed in time, since that check leaves only
        // show_and_save.
        zar::test_support::use_theme_look(zar::test_support::light_theme);
    }
};

ZAR_QTEST(settings_pages_screenshot_test)
#include "settings_pages_screenshot_test.moc"
