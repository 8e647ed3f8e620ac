// Pictures of the TOVEN 3 family page's own sections in both themes, for people checking the look;
// nothing is compared.

#include "app/network_switches/selectable_network_switch.hpp"
#include "app/networks/flexray_settings.hpp"
#include "app/pages/settings_page.hpp"
#include "app/sections/cmp_protocol.hpp"
#include "app/sections/orientation_reporting.hpp"
#include "app/sections/tesk_gptp.hpp"
#include "app/widgets/collapsible_section.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/network/net_enables.hpp"
#include "core/settings/settings_code.hpp"
#include "devsim/models/toven3_defaults.hpp"
#include "tests/app/support/block_settings.hpp"
#include "tests/app/support/fake_disk_formatter.hpp"
#include "tests/app/support/opened_block.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/screenshot.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/shown_settings.hpp"
#include "tests/app/support/toven3_family_blocks.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QCheckBox>
#include <QParallelAnimationGroup>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>

using zar::core::value;
using zar::test_support::save_screenshot;
using zar::test_support::shown_settings;

namespace {

using t3_prepare = std::function<void(zar::zel::generic_setting*)>;

// One picture to take. The page text is what the settings view is asked to show, and the file text
// names both the saved picture and its test rows.
struct t3_shot {
    const char* page;
    const char* file;
    // Runs on the opened page before the picture is taken. It may be empty, so pages() tests it
    // first; calling an empty std::function would throw.
    t3_prepare prepare;
    // Picks the model. The same code also selects the block and the serial in pages(), so the
    // three agree.
    int code = zar::core::settings_codes::toven3;
};

// Finds a setting by its title on a page and returns its editor as W. The cast is unchecked and
// the lookup result is dereferenced at once, so the title must exist on that page and W must be
// the widget's real type.
template <typename W>
W* t3_widget(zar::zel::generic_setting* page, const char* setting)
{
    return static_cast<W*>(zar::test_support::find_setting(page, {setting})->widget);
}

// Holds the pictures in a list built once, on first use. pages_data() passes only an index into it
// and pages() reads the entry back by that index, so both must see the same order.
const std::vector<t3_shot>& t3_shots()
{
    static const std::vector<t3_shot> shots = {
        {"Selectable Network 01", "toven3_selectable_network_01_lin",
         [](zar::zel::generic_setting* page) {
             t3_widget<zar::zel::combo_box>(page, "Network Switch")->setCurrentText("LIN");
         }},
        {"Ethernet gPTP", "toven3_gptp_standard", {}},
        {"Ethernet gPTP", "toven3_gptp_automotive",
         [](zar::zel::generic_setting* page) {
             t3_widget<zar::zel::combo_box>(page, "gPTP Profile")->setCurrentText("Automotive");
             t3_widget<zar::zel::combo_box>(page, "Port")->setCurrentText("Ethernet 01");
         }},
        {"Capture Module Protocol (CMP)", "toven3_cmp",
         [](zar::zel::generic_setting* page) {
             // Here the page itself is the CMP section, so its members are reached directly
             // instead of by title.
             auto* cmp = static_cast<zar::zel::cmp_protocol*>(page);
             static_cast<QCheckBox*>(cmp->cmp_enabled->widget)->setChecked(true);
             static_cast<QCheckBox*>(cmp->stream_enabled->widget)->setChecked(true);
             // Ticks boxes by position in network_boxes, which must therefore hold at least 17
             // entries.
             for (std::size_t i : {0, 3, 16})
                 cmp->network_boxes[i].box->setChecked(true);
         }},
        {"Linux Settings", "toven3_linux_settings",
         [](zar::zel::generic_setting* page) {
             t3_widget<zar::zel::combo_box>(page, "Configuration Port")->setCurrentText("Ethernet 01");
         }},
        {"MISC IO", "toven3_misc_io", {}},
        {"Network Enables", "toven3_network_enables", {}},
        {"Network Enables", "toven3_flexray_network_enables", {}, zar::core::settings_codes::toven3_flexray},
        {"AE 01", "toven3_t1s_lin_ae_01", {}, zar::core::settings_codes::toven3_t1s_lin},
        {"Network Enables", "toven3_t1s_lin_network_enables", {}, zar::core::settings_codes::toven3_t1s_lin},
        {"Linux Settings", "tramel_linux_settings", {}, zar::core::settings_codes::orvix_tramel},
    };
    return shots;
}

// Waits until the collapsible blocks under the widget have come to rest, because a picture taken
// in the middle of an animation would show them half open. A failed check returns from this
// helper, not from the test function that called it.
void settle_blocks(QWidget& shown)
{
    for (auto* block : shown.findChildren<zar::zel::collapsible_section*>()) {
        QTRY_COMPARE(block->animation()->state(), QAbstractAnimation::Stopped);
        // A collapsed block only has to stand still; an expanded one must also have room for its
        // whole content.
        if (block->is_expanded())
            QTRY_VERIFY(zar::test_support::shows_its_content_whole(*block));
    }
}

// A section built alone, shown in a window of its own.
void shoot_alone(zar::zel::generic_setting& section, const QString& file)
{
    // Built without a parent, so this pointer owns the window. The section belongs to the caller
    // and outlives it.
    std::unique_ptr<QWidget> shown(section.init(nullptr));
    // The cast relies on init() having returned a settings_page, so only sections that build one
    // can be passed here.
    static_cast<zar::zel::settings_page*>(shown.get())->refresh();
    shown->resize(1100, 700);
    shown->show();
    // Grabbing waits for exposure, since a window that was merely asked to show may not have been
    // painted yet.
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    save_screenshot(*shown, file);
}

} // namespace

// Each slot with a matching _data function runs once per row, and each row ends in saved pictures.
// A run fails only when a window or a block does not reach the expected state.
class toven3_screenshot_test : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every row, also after a failed one, so a dark row does not leave
    // its look to the next.
    void cleanup() { zar::test_support::use_theme_look(zar::test_support::light_theme); }

    void pages_data()
    {
        QTest::addColumn<int>("shot");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("theme");
        // Every entry gives two rows. Index 3, for example, becomes toven3_cmp in the light theme
        // and toven3_cmp_dark in the dark one.
        for (std::size_t i = 0; i < t3_shots().size(); ++i) {
            const QString file = t3_shots()[i].file;
            QTest::addRow("%s", t3_shots()[i].file) << int(i) << file << zar::test_support::light_theme;
            QTest::addRow("%s_dark", t3_shots()[i].file) << int(i) << file + "_dark" << zar::test_support::dark_theme;
        }
    }

    void pages()
    {
        QFETCH(int, shot);
        QFETCH(QString, file);
        QFETCH(int, theme);
        // The theme is set before any widget exists, so the page is built in its final look.
        zar::test_support::use_theme_look(theme);
        const t3_shot& chosen = t3_shots()[static_cast<std::size_t>(shot)];
        auto device = zar::test_support::block_device(chosen.code, zar::test_support::toven3_family_block(chosen.code),
                                                      zar::test_support::toven3_family_serial(chosen.code));
        // Gives the device one ready disk to report. It has to be added here, as the device is
        // moved into the view next.
        device->add_component(std::make_unique<zar::test_support::fake_disk_formatter>(
            zar::core::disk_details{0, 0, {zar::test_support::ready_disk(zar::test_support::one_tb_sectors)}}));
        shown_settings shown(std::move(device));
        shown.viewer.resize(1280, 900);
        zar::zel::generic_setting* page = shown.show(chosen.page);
        shown.viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown.viewer));
        if (chosen.prepare)
            chosen.prepare(page);
        // Comes after the prepare step, so that animations started by its changes are waited for
        // too.
        settle_blocks(shown.viewer);
        save_screenshot(shown.viewer, file);
    }

    void alone_data() { zar::test_support::add_theme_rows(); }

    void alone()
    {
        QFETCH(int, theme);
        QFETCH(QString, suffix);
        zar::test_support::use_theme_look(theme);
        using zar::core::cm_net;
        // The section receives the address of this record, so the record is declared first and
        // outlives it.
        value record = zar::test_support::object_of({
            {"profile", value("Automotive")},
            {"role", value("Master")},
            {"port", value("Disabled")},
            {"master_multi_ports_enables",
             zar::test_support::object_of({{"ae_3", value(true)}, {"eth_2", value(true)}})},
        });
        zar::zel::tesk_gptp gptp({cm_net::ae_01, cm_net::ae_02, cm_net::ae_03, cm_net::ae_04, cm_net::ae_05,
                                  cm_net::ae_06, cm_net::ae_07, cm_net::ae_08},
                                 {cm_net::ethernet_01, cm_net::ethernet_02}, &record);
        // Set before shoot_alone() calls init(), so the flag is already in place when the widgets
        // are built.
        gptp.multi_master_allowed = true;
        shoot_alone(gptp, "gptp_multi_master" + suffix);

        // 0x402 has bits 1 and 10 set, so the picture shows a mix of set and unset events.
        value events = zar::test_support::u(0x402);
        zar::zel::orientation_reporting orientation(&events);
        shoot_alone(orientation, "orientation_reporting" + suffix);
    }

    // With the module that drives both channel pairs, so every mode is offered.
    void flexray_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("theme");
        const std::pair<const char*, const char*> modes[] = {
            {"Disabled", "flexray_disabled"},
            {"Dual-Channel (1A, 1B)", "flexray_dual_channel"},
            {"Two Single-Channel (1A, 2A)", "flexray_two_single_channels"},
        };
        // The mode text goes into the settings tree unchanged, while the file text names the row
        // and the picture.
        for (const auto& [mode, file] : modes) {
            QTest::addRow("%s", file) << mode << file << zar::test_support::light_theme;
            QTest::addRow("%s_dark", file) << mode << QString(file) + "_dark" << zar::test_support::dark_theme;
        }
    }

    void flexray()
    {
        QFETCH(QString, mode);
        QFETCH(QString, file);
        QFETCH(int, theme);
        zar::test_support::use_theme_look(theme);
        value tree = zar::test_support::block_settings(zar::core::settings_codes::toven3_flexray,
                                                       zar::devsim::toven3_flexray_default_settings())
                         .cache;
        // The mode is written into the tree before the page is built, so the page opens in it
        // without a click.
        tree.at("flex_mode") = value(mode.toStdString());
        tree.at("flex_termination").at("channels").at("channel_1a") = value("100 Ohm");
        zar::core::net_enables enables;
        // The enables and the page both keep to addresses inside the tree. It must stay alive,
        // with these entries in place, until the picture is saved.
        enables.add(&tree.at("net_enables_1"), 64);
        zar::zel::flexray_settings page(2, &enables, &tree.at("flex_mode"), &tree.at("flex_termination"));
        shoot_alone(page, file);
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in a source
// file.
ZAR_QTEST(toven3_screenshot_test)
#include "toven3_screenshot_test.moc"
