// Pictures of the logger pages over their simulators' blocks, for people checking the look; nothing
// is compared.

#include "app/taps/multitap_settings.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/settings/settings_code.hpp"
#include "devsim/models/logger_defaults.hpp"
#include "tests/app/support/block_settings.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/screenshot.hpp"
#include "tests/app/support/settled_screenshot.hpp"
#include "tests/app/support/shown_settings.hpp"

#include <QPushButton>
#include <QTest>
#include <functional>
#include <vector>

using zar::test_support::shown_settings;
namespace codes = zar::core::settings_codes;

namespace {

// The last two loggers are told apart only by the default branch: any code other than the three
// named ones gets the Morvane 2 block. A page of a further logger needs its own case here, or its
// picture is drawn over the wrong settings.
std::vector<std::uint8_t> logger_factory_block(int code)
{
    switch (code) {
    case codes::tesksennet:
        return zar::devsim::sennet_default_settings();
    case codes::tesksennet2:
        return zar::devsim::sennet2_default_settings();
    case codes::teskmorvane:
        return zar::devsim::morvane_default_settings();
    default:
        return zar::devsim::morvane2_default_settings();
    }
}

} // namespace

class logger_pages_screenshot_test : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once after the last row, so the look that pages() sets for each row does
    // not stay behind for later test classes.
    void cleanupTestCase() { zar::test_support::drop_theme_look(); }

    void pages_data()
    {
        // Each entry gives the settings code, the page to open and the name of the picture. The
        // page text has to match the page's name exactly, as pages() looks it up by that text.
        const zar::test_support::pictured_page shots[] = {
            {codes::tesksennet, "Selectable Network", "sennet_selectable_network"},
            {codes::tesksennet, "MISC IO", "sennet_misc_io"},
            {codes::tesksennet, "Ethernet Tap", "sennet_ethernet_tap"},
            {codes::tesksennet2, "Ethernet Tap", "sennet2_ethernet_tap"},
            {codes::tesksennet2, "Ethernet 10G 03", "sennet2_ethernet_10g_03"},
            {codes::teskmorvane, "Ethernet Tap", "morvane_ethernet_tap"},
            {codes::teskmorvane, "SFP Ethernet 01", "morvane_sfp_ethernet_01"},
            {codes::teskmorvane2, "AE 03", "morvane2_ae_03"},
            {codes::teskmorvane2, "Network Enables", "morvane2_network_enables"},
        };
        zar::test_support::add_pictured_pages(shots);
    }

    void pages()
    {
        QFETCH(int, code);
        QFETCH(QString, page);
        QFETCH(QString, file);
        QFETCH(int, theme);
        // The look is set before the viewer is built, so its widgets are created under the row's
        // theme.
        zar::test_support::use_theme_look(theme);
        shown_settings shown(zar::test_support::block_device(code, logger_factory_block(code)));
        shown.viewer.resize(1280, 900);
        zar::zel::generic_setting* section = shown.show(qPrintable(page));
        // A misspelt or absent page fails here, before a picture is saved under its name.
        QVERIFY(section != nullptr);
        // The Morvane's tap page with one tap.
        if (auto* taps = dynamic_cast<zar::zel::multitap_settings*>(section)) {
            // The cast picks the page by its type, so rows showing another kind of section skip
            // this. Both ports are chosen before the click, which makes the tap from them.
            taps->first_port->setCurrentText("Ethernet 01");
            taps->second_port->setCurrentText("Ethernet 02");
            taps->create_button->click();
        }
        zar::test_support::save_settled_screenshot(shown.viewer, file);
    }
};

ZAR_QTEST(logger_pages_screenshot_test)
#include "logger_pages_screenshot_test.moc"
