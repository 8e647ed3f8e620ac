// Pictures of the tap sections for people checking the look; nothing is compared.

#include "app/pages/settings_page.hpp"
#include "app/taps/multitap_settings.hpp"
#include "app/taps/tap_settings.hpp"
#include "app/taps/tesksennet2_tap.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/screenshot.hpp"
#include "tests/app/taps/tap_fixtures.hpp"

#include <QTest>
#include <memory>

using zar::core::value;
using zar::test_support::save_screenshot;

namespace {

// The section must outlive the call: the page is destroyed at the end of this function, while the
// section and the records it points to belong to the caller.
void show_section_and_save(zar::zel::generic_setting& section, const QString& file)
{
    std::unique_ptr<zar::zel::settings_page> page(static_cast<zar::zel::settings_page*>(section.init(nullptr)));
    page->refresh();
    page->resize(900, 600);
    page->show();
    // A window that has not been exposed may not have been drawn yet. On failure QVERIFY leaves
    // only this function, so sections() goes on with the next picture.
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    save_screenshot(*page, file);
}

} // namespace

class tap_pages_screenshot_test : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { zar::test_support::drop_theme_look(); }

    void sections_data() { zar::test_support::add_theme_rows(); }

    void sections()
    {
        QFETCH(int, theme);
        QFETCH(QString, suffix);
        zar::test_support::use_theme_look(theme);

        // Mode 2 gives a picture with Tap chosen and Cut Through ticked.
        value general = zar::test_support::ae_general_tree(2);
        zar::zel::tap_settings tap("Ethernet Tap", &general, 0);
        show_section_and_save(tap, "tap_settings" + suffix);

        // Store and forward on the 10G ports beside the AE mode of 2 selects the combined
        // function, so the boxes of both paths are usable.
        value port_1 = zar::test_support::ethernet10g_tree(false, true);
        value port_2 = port_1;
        general.at("t_flags").at("tap_2") = true;
        zar::zel::tesksennet2_tap sennet2("Ethernet Tap", &general, &port_1, &port_2);
        show_section_and_save(sennet2, "tesksennet2_tap" + suffix);

        value ethernet = zar::test_support::tap_port_flags();
        value ae = zar::test_support::tap_port_flags();
        // With destination 0 on both ports, the stored flag matches the pair registered below, so
        // the picture has an active tap in it.
        for (value* flags : {&ethernet, &ae})
            flags->at("cut_through") = true;
        zar::zel::multitap_settings multitap("Ethernet Tap");
        multitap.add_port("Ethernet 01", &ethernet).add_port("AE 01", &ae).add_tap("Ethernet 01", "AE 01", 0, 0, 15);
        show_section_and_save(multitap, "multitap_settings" + suffix);
    }
};

ZAR_QTEST(tap_pages_screenshot_test)
#include "tap_pages_screenshot_test.moc"
