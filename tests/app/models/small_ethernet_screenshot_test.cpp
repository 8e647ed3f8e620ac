// Pictures of the Lusk, Ulver 2, Norrel and Hadrel settings pages for people checking the look; nothing is
// compared.

#include "app/sections/tesknorrel_switch.hpp"
#include "core/settings/settings_code.hpp"
#include "devsim/models/lusk_defaults.hpp"
#include "devsim/models/tesk_switch_defaults.hpp"
#include "devsim/models/ulver2_defaults.hpp"
#include "tests/app/support/block_settings.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/screenshot.hpp"
#include "tests/app/support/shown_settings.hpp"

#include <QTabWidget>
#include <QTest>
#include <functional>

using zar::test_support::save_screenshot;
using zar::test_support::shown_settings;
namespace codes = zar::core::settings_codes;

namespace {

// Ties a settings code to the simulator function that makes its block and to the start of its
// picture file names.
struct small_model {
    const char* file_prefix;
    int code;
    // Held as a function and called once for each picture, so each one starts from a newly made
    // block.
    std::function<std::vector<std::uint8_t>()> block;
};

// Each code used in the shots below needs an entry here, because pages() gets its block from this
// table. An entry also adds two Network Enables pictures, one light and one dark.
const small_model small_models[] = {
    {"lusk2", codes::tesklusk2, zar::devsim::lusk2_default_settings},
    {"lusk3", codes::tesklusk3, zar::devsim::lusk3_default_settings},
    {"lusk_t1s", codes::teskluskt1s, zar::devsim::lusk_t1s_default_settings},
    {"ulver2", codes::teskulver2, zar::devsim::ulver2_default_settings},
    {"norrel", codes::tesknorrel, zar::devsim::norrel_default_settings},
    {"norrel_xl", codes::tesknorrel_xl, zar::devsim::norrel_xl_default_settings},
    {"hadrel", codes::teskhadrel, zar::devsim::hadrel_default_settings},
};

// Returns a reference into the static table, which stays valid for the whole run. An unknown code
// ends the program through qFatal, which does not return, so the function needs no value after the
// loop.
const small_model& small_model_of(int code)
{
    for (const small_model& model : small_models) {
        if (model.code == code)
            return model;
    }
    qFatal("no model of code %d", code);
}

} // namespace

class small_ethernet_screenshot_test : public QObject {
    Q_OBJECT

private slots:
    // Each row switches a theme on and none switches it off, so the look is dropped once after the
    // last row.
    void cleanupTestCase() { zar::test_support::drop_theme_look(); }

    void pages_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("file");
        struct shot {
            int code;
            const char* page;
            int tab;
            const char* file;
        };
        // The tab counts for the Norrel switch page alone, where NorrelXL has a picture of tab 0
        // and one of tab 1.
        const shot shots[] = {
            {codes::tesklusk2, "Ethernet Port Settings", 0, "lusk2_ethernet_port"},
            {codes::tesklusk3, "Ethernet Port Settings", 0, "lusk3_ethernet_port"},
            {codes::teskluskt1s, "AE 01", 0, "lusk_t1s_ae_01"},
            {codes::teskluskt1s, "Reporting", 0, "lusk_t1s_reporting"},
            {codes::teskulver2, "AE 01", 0, "ulver2_ae_01"},
            {codes::teskulver2, "DW CAN 08", 0, "ulver2_dw_can_08"},
            {codes::teskulver2, "Time Sync ZAR Hardware", 0, "ulver2_time_sync"},
            {codes::tesknorrel, "Norrel Ethernet Switch", 0, "norrel_switch"},
            {codes::tesknorrel_xl, "Norrel Ethernet Switch", 0, "norrel_xl_switch_a"},
            {codes::tesknorrel_xl, "Norrel Ethernet Switch", 1, "norrel_xl_switch_b"},
            {codes::teskhadrel, "Ethernet 01", 0, "hadrel_ethernet_01"},
            {codes::teskhadrel, "CAN Terminations", 0, "hadrel_can_terminations"},
        };
        // Adds a light and a dark row for one page. The twelve shots and seven models therefore
        // give 2 * 19 = 38 rows.
        const auto add = [](int code, const QString& page, int tab, const QString& file) {
            QTest::addRow("%s", qPrintable(file)) << code << page << tab << file;
            QTest::addRow("%s_dark", qPrintable(file)) << code << page << tab << file + "_dark";
        };
        for (const shot& s : shots)
            add(s.code, s.page, s.tab, s.file);
        for (const small_model& model : small_models)
            add(model.code, "Network Enables", 0, QString(model.file_prefix) + "_network_enables");
    }

    void pages()
    {
        QFETCH(int, code);
        QFETCH(QString, page);
        QFETCH(int, tab);
        QFETCH(QString, file);
        // The "_dark" ending of the file name is what picks the theme, so it can't be changed in
        // pages_data() alone. The theme is set before the page is built.
        zar::test_support::use_theme_look(file.endsWith("_dark") ? zar::test_support::dark_theme
                                                                 : zar::test_support::light_theme);
        shown_settings shown(zar::test_support::block_device(code, small_model_of(code).block()));
        shown.viewer.resize(1280, 900);
        zar::zel::generic_setting* setting = shown.show(qPrintable(page));
        // On pages other than the switch the cast gives null and the tab number is ignored.
        if (auto* table = dynamic_cast<zar::zel::tesknorrel_switch*>(setting))
            table->tabs->setCurrentIndex(tab);
        shown.viewer.show();
        // show() may return before the window is on screen, so the picture waits until it is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&shown.viewer));
        save_screenshot(shown.viewer, file);
    }
};

ZAR_QTEST(small_ethernet_screenshot_test)
#include "small_ethernet_screenshot_test.moc"
