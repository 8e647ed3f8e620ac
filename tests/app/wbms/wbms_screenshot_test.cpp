// Pictures of the wireless BMS pages and the key dialog in both themes, for people checking the look;
// nothing is compared.

#include "app/wbms/key_dialog.hpp"
#include "app/wbms/wbms_acl_settings.hpp"
#include "app/wbms/wbms_manager_settings.hpp"
#include "app/wbms/wbms_network_settings.hpp"
#include "app/wbms/wbms_spi_settings.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/screenshot.hpp"
#include "tests/app/support/settled_screenshot.hpp"
#include "tests/app/wbms/wbms_fakes.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using wbms_fakes::fake_gateway;
using zar::core::value;
using zar::test_support::object_of;
using zar::test_support::u;

namespace {

// The four pages over one tree, wired as the gateway's page wires them.
struct wbms_pages {
    // The pages are given the addresses of the trees and calls made by the fake, so the
    // initialisers depend on the order in which the members are declared: trees first, then the
    // fake, then the pages. The network page also takes the ACL page, which is why it comes last.
    wbms_pages(value spi_tree, value first, value second,
               std::array<std::optional<zar::zel::manager_record>, 2> managers, bool locked)
        : spi_config(std::move(spi_tree)), wil_1(std::move(first)), wil_2(std::move(second)), buff_1(u(16)),
          buff_2(u(0)),
          gateway(object_of(
              {{"gateway_1", object_of({{"network", value("DWCAN 01")}, {"canfd_enable", value(true)}})},
               {"gateway_2", object_of({{"network", value("UDP Multicast")}, {"canfd_enable", value(false)}})}})),
          fake(answering(std::move(managers), locked)), spi("SPI Configuration", &spi_config, fake->key_calls()),
          manager("Manager Configuration", fake->query_call(), fake->port_call("reset"), fake->port_call("erase"),
                  fake->load_call(), &spi_config),
          acl("wBMS ACL", &wil_1, &wil_2, fake->refresh_acl(), fake->update_acl(), fake->is_locked()),
          network("wBMS Network Settings", &wil_1, &buff_1, &wil_2, &buff_2, &gateway, &spi_config, &acl)
    {
        // The manager page is declared after the SPI page, so the link between them is made here,
        // once both exist.
        spi.set_manager_settings(&manager);
    }

    static std::unique_ptr<fake_gateway> answering(std::array<std::optional<zar::zel::manager_record>, 2> managers,
                                                   bool locked)
    {
        // Filled completely before it is returned, because the pages are built from its calls
        // straight afterwards.
        auto made = std::make_unique<fake_gateway>();
        made->managers = std::move(managers);
        // One port with a key and one without, so that a single SPI picture shows both states of
        // the key box.
        made->key_set = {true, false};
        made->acl = std::vector<wbms_fakes::mac>{{0x64, 0xF9, 0xC0, 0, 0, 0, 0, 1}, {0x64, 0xF9, 0xC0, 0, 0, 0, 2, 1}};
        made->locked = locked;
        return made;
    }

    // Builds and shows the page as the viewer does, waits for its answers and saves its picture.
    void picture(zar::zel::generic_setting& page, const QString& file, int theme,
                 const std::function<void(wbms_pages&)>& prepare = {})
    {
        // The look is switched before the page is built, so its widgets are created under the
        // theme that the picture is named after.
        zar::test_support::use_theme_look(theme);
        std::unique_ptr<zar::zel::settings_page> shown = wbms_fakes::shown_page(page);
        shown->refresh();
        QVERIFY(zar::test_support::eventually_gui([this] { return idle(); }));
        // Runs after the answers are in, so it acts on a filled page and its changes are not
        // overwritten by a read that is still under way.
        if (prepare)
            prepare(*this);
        // One size for all pages, so the dark and the light picture of a page can be laid side by
        // side.
        shown->resize(1100, 820);
        zar::test_support::save_settled_screenshot(*shown, file);
        zar::test_support::use_theme_look(zar::test_support::light_theme);
    }

    // The steps pointer of a page becomes null when its widgets go, and null counts as idle here.
    // That lets one check serve all pages although picture shows them one at a time.
    bool idle() const
    {
        for (const zar::zel::device_steps* steps : {spi.steps.data(), manager.steps.data(), acl.steps.data()}) {
            if (steps != nullptr && steps->busy())
                return false;
        }
        return true;
    }

    // Members are destroyed in reverse order, so the pages go before the fake and the trees they
    // point into. Keep the values and the fake above the pages.
    value spi_config;
    value wil_1;
    value wil_2;
    value buff_1;
    value buff_2;
    value gateway;
    std::unique_ptr<fake_gateway> fake;
    zar::zel::wbms_spi_settings spi;
    zar::zel::wbms_manager_settings manager;
    zar::zel::wbms_acl_settings acl;
    zar::zel::wbms_network_settings network;
};

// Used in the file names; a theme other than the dark one is named light.
QString wbms_theme_name(int theme)
{
    return theme == zar::test_support::dark_theme ? "dark" : "light";
}

} // namespace

// Each slot runs once per theme and puts the theme name into its file names, so the second run
// does not overwrite the pictures of the first.
class wbms_screenshot_test : public QObject {
    Q_OBJECT

private slots:
    void the_pages_filled_data()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("dark") << zar::test_support::dark_theme;
        QTest::newRow("light") << zar::test_support::light_theme;
    }

    void the_pages_filled()
    {
        QFETCH(int, theme);
        const QString suffix = "_" + wbms_theme_name(theme);
        // The plain state: both managers give a record and the list is not locked.
        wbms_pages pages(wbms_fakes::spi_config(), wbms_fakes::wil(true, false), wbms_fakes::wil(false, true),
                         {wbms_fakes::record(1), wbms_fakes::record(2)}, false);
        pages.picture(pages.spi, "wbms_spi" + suffix, theme);
        pages.picture(pages.manager, "wbms_manager" + suffix, theme);
        pages.picture(pages.network, "wbms_network" + suffix, theme);
        // The ACL picture is taken with the add button pressed and the first entry selected, so it
        // shows more than the list at rest.
        pages.picture(pages.acl, "wbms_acl" + suffix, theme, [](wbms_pages& shown) {
            shown.acl.add_button->click();
            shown.acl.list->item(0)->setSelected(true);
        });
    }

    // Qt Test finds the rows by the slot's name plus _data, so each slot needs its own function
    // even where the rows are shared.
    void the_pages_in_their_warning_states_data() { the_pages_filled_data(); }

    void the_pages_in_their_warning_states()
    {
        QFETCH(int, theme);
        const QString suffix = "_" + wbms_theme_name(theme);
        // One set of pages serves three warnings: a manager without a record, a tree with an
        // external switch and a raw type, and a locked list.
        wbms_pages pages(wbms_fakes::spi_config("Onboard", "External (isoSPI)", "Raw", "WIL"),
                         wbms_fakes::wil(true, false), wbms_fakes::wil(false, false),
                         {std::nullopt, wbms_fakes::record(2)}, true);
        pages.picture(pages.manager, "wbms_manager_timed_out_and_hidden" + suffix, theme);
        pages.picture(pages.network, "wbms_network_raw_port" + suffix, theme);
        pages.picture(pages.acl, "wbms_acl_locked" + suffix, theme);
    }

    void the_key_dialog_data() { the_pages_filled_data(); }

    void the_key_dialog()
    {
        QFETCH(int, theme);
        zar::test_support::use_theme_look(theme);
        zar::zel::KeyDialog dialog(nullptr);
        // Ten pairs make 20 of the 32 digits, a key half typed.
        dialog.key_edit->setText("00112233445566778899");
        zar::test_support::save_screenshot(dialog, "wbms_key_dialog_" + wbms_theme_name(theme));
        // The checks come after the picture is saved, because a failed QCOMPARE leaves the slot at
        // once and the picture would be missing.
        QCOMPARE(dialog.key_edit->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.windowTitle(), QString("Set Encryption Key"));
        QCOMPARE(dialog.digit_count->text(), QString("20/32 hexadecimal digits"));
        dialog.show_key->click();
        dialog.key_edit->setText("00112233445566778899AABBCCDDEEFF");
        zar::test_support::save_screenshot(dialog, "wbms_key_dialog_shown_" + wbms_theme_name(theme));
        QCOMPARE(dialog.key_edit->echoMode(), QLineEdit::Normal);
        // Opened again holding a refused key, which names what is wrong with it.
        zar::zel::KeyDialog again(nullptr);
        // The text is given through hold, not setText, as when a refused key is offered again. The
        // first character that is no digit is the one named, here the leading m.
        again.hold("mysecretkey12345");
        zar::test_support::save_screenshot(again, "wbms_key_dialog_refused_" + wbms_theme_name(theme));
        QCOMPARE(again.digit_count->text(), QString("\"m\" is not a hexadecimal digit"));
        zar::test_support::use_theme_look(zar::test_support::light_theme);
    }
};

ZAR_QTEST(wbms_screenshot_test)
#include "wbms_screenshot_test.moc"
