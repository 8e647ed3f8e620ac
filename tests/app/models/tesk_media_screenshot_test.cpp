// Pictures of the Tesk media converters' pages and of the automotive Ethernet and reporting forms,
// for people checking the look; nothing is compared.

#include "app/networks/ae_settings.hpp"
#include "app/pages/settings_page.hpp"
#include "app/sections/tesk_reporting.hpp"
#include "core/settings/settings_code.hpp"
#include "devsim/models/tesk_media_defaults.hpp"
#include "tests/app/models/tesk_media_blocks.hpp"
#include "tests/app/support/block_settings.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/screenshot.hpp"
#include "tests/app/support/settled_screenshot.hpp"
#include "tests/app/support/shown_settings.hpp"

#include <QTest>
#include <memory>

using zar::core::value;

namespace {

namespace codes = zar::core::settings_codes;

// Each row holds a settings code, the title of a page and the name of its picture file. pages()
// passes the title to shown.show, so it has to name a page that the device of that code really
// has. The theme that pages() also fetches is not in the table; add_pictured_pages supplies it.
const zar::test_support::pictured_page media_pages[] = {
    {codes::teskkelder2, "Ethernet 01", "kelder2_ethernet_01"},
    {codes::teskkelder2, "AE 01", "kelder2_ae_01"},
    {codes::teskkelder2, "AE 02", "kelder2_ae_02"},
    {codes::teskkelder2, "Reporting", "kelder2_reporting"},
    {codes::teskkelder2, "Time Sync ZAR Hardware", "kelder2_time_sync"},
    {codes::teskkelder2, "Network Enables", "kelder2_network_enables"},
    {codes::teskkelder3, "AE 07", "kelder3_ae_07"},
    {codes::teskkelder3, "Network Enables", "kelder3_network_enables"},
    {codes::teska2b, "A2B Monitor", "a2b_monitor"},
    {codes::teska2b, "A2B Node", "a2b_node"},
    {codes::teska2b, "Ethernet 01", "a2b_ethernet_01"},
    {codes::teska2b, "Network Enables", "a2b_network_enables"},
};

} // namespace

class tesk_media_screenshot_test : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, after the last test function. Both pages() and forms() set a theme
    // look, which would otherwise stay in force after this class is done.
    void cleanupTestCase() { zar::test_support::drop_theme_look(); }

    void pages_data() { zar::test_support::add_pictured_pages(media_pages); }

    void pages()
    {
        QFETCH(int, code);
        QFETCH(QString, page);
        QFETCH(QString, file);
        QFETCH(int, theme);
        // The look is set before the page is built, so the widgets are created under it.
        zar::test_support::use_theme_look(theme);
        zar::test_support::shown_settings shown(
            zar::test_support::block_device(code, zar::test_support::tesk_media_block(code), "K50301"));
        shown.viewer.resize(1280, 900);
        shown.show(qPrintable(page));
        zar::test_support::save_settled_screenshot(shown.viewer, file);
    }

    void forms_data() { zar::test_support::add_theme_rows(); }

    // The automotive Ethernet form with every row, over a Kelder 2's port record, and the reporting
    // page with every kind of report.
    void forms()
    {
        QFETCH(int, theme);
        QFETCH(QString, suffix);
        zar::test_support::use_theme_look(theme);
        value tree =
            zar::test_support::block_settings(codes::teskkelder2, zar::devsim::kelder2_default_settings()).cache;
        // The form is given a pointer into tree, so tree has to outlive it. Being declared first,
        // tree is destroyed after port and port_page.
        zar::zel::ae_settings port("AE 01", &tree.at("ae_1"), 0);
        // With a null parent there is no Qt parent to delete the widget, so the unique_ptr owns
        // it. It is declared after port and therefore goes away before it.
        std::unique_ptr<zar::zel::settings_page> port_page(static_cast<zar::zel::settings_page*>(port.init(nullptr)));
        port_page->refresh();
        port_page->resize(900, 600);
        zar::test_support::save_settled_screenshot(*port_page, "ae_form_options_0" + suffix);
        // 63 has the six lowest bits set (32+16+8+4+2+1). The picture's name repeats the number,
        // as the port's picture repeats its 0, so argument and file name change together.
        zar::zel::tesk_reporting reporting(63, &tree.at("reporting"));
        std::unique_ptr<zar::zel::settings_page> reporting_page(
            static_cast<zar::zel::settings_page*>(reporting.init(nullptr)));
        reporting_page->refresh();
        reporting_page->resize(900, 900);
        zar::test_support::save_settled_screenshot(*reporting_page, "reporting_options_63" + suffix);
    }
};

ZAR_QTEST(tesk_media_screenshot_test)
#include "tesk_media_screenshot_test.moc"
