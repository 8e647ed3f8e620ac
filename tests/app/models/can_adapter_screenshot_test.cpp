// Pictures of the pages of the Brelo 4 CAN adapters, the Marlo and the wBMS gateway, in both themes,
// for people checking the look; nothing is compared.

#include "core/settings/settings_code.hpp"
#include "tests/app/support/adapter_trees.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/screenshot.hpp"
#include "tests/app/support/shown_settings.hpp"

#include <QTest>
#include <cstdint>

using zar::core::value;
namespace codes = zar::core::settings_codes;

namespace {

// The factory tree, with the Marlo switched to single-wire CAN so that its block is the open one.
value pictured_tree(int code)
{
    value tree = zar::test_support::adapter_factory_tree(code);
    if (code == codes::marlo) {
        tree.at("selectable_network") = "SW CAN";
        tree.at("net_enables") = std::uint64_t{1} << 7;
    }
    return tree;
}

} // namespace

class can_adapter_screenshot_test : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { zar::test_support::drop_theme_look(); }

    void pages_data()
    {
        const zar::test_support::pictured_page pages[] = {
            {codes::brelo4_2, "CAN Terminations", "brelo4_2_can_terminations"},
            {codes::brelo4_2, "Text API", "brelo4_2_text_api"},
            {codes::brelo4_4, "CAN Terminations", "brelo4_4_can_terminations"},
            {codes::brelo4_2el, "Communication Settings", "brelo4_2el_communication_settings"},
            {codes::brelo4_industrial, "Ethernet 01", "brelo4_industrial_ethernet_01"},
            {codes::marlo, "Selectable Network", "marlo_selectable_network"},
            {codes::marlo, "CAN Terminations", "marlo_can_terminations"},
            {codes::marlo, "Sleep Mode", "marlo_sleep_mode"},
            {codes::teskwbms, "Logger Settings", "wbms_logger_settings"},
            {codes::teskwbms, "Network Enables", "wbms_network_enables"},
        };
        zar::test_support::add_pictured_pages(pages);
    }

    void pages()
    {
        QFETCH(int, code);
        QFETCH(QString, page);
        QFETCH(QString, file);
        QFETCH(int, theme);
        zar::test_support::shown_settings shown(pictured_tree(code), code);
        shown.picture(qPrintable(page), file, theme);
    }
};

ZAR_QTEST(can_adapter_screenshot_test)
#include "can_adapter_screenshot_test.moc"
