// The SFP module pages through the real main window against modules in a simulated carrier served
// on the HID socket, and the SFP port form of a simulated Tesk-Morvane 2 on a page of its own.

#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/editor/device_settings.hpp"
#include "app/networks/ethernet_link_speed_setting.hpp"
#include "app/networks/sfp_port_settings.hpp"
#include "app/pages/settings_page.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/device/components/settings.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/settings/serializer_factory.hpp"
#include "core/settings/settings_code.hpp"
#include "devsim/mobrel/sharing_service.hpp"
#include "devsim/models/model_profiles.hpp"
#include "devsim/sfp/hid_socket_server.hpp"
#include "devsim/sfp/sfp_model.hpp"
#include "devsim/sfp/simulated_carrier.hpp"
#include "devsim/sfp/simulated_sfp_module.hpp"
#include "devsim/sim/simulated_device.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/e2e/sfp_hid_socket.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_folder.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <optional>

using zar::core::value;
using zar::test_support::eventually_gui;
using zar::test_support::settled;
using zar::zel::main_window;

namespace {

// Exercises two separate paths: edits made on module pages in the main window and followed down to
// single bytes of the simulated modules, and a port form on a host page whose list of speeds
// follows the reported module. The helpers find settings by page and row text, and buttons by
// object name. A typical step edits a widget, clicks Write, compares the simulator's bytes, then
// clicks Read and compares the widgets. The setting helpers dereference the window's current
// device, so sfp_connect has to succeed first. Both tests set the static Mobrel endpoint, which
// cleanup puts back.
zar::zel::device_view* sfp_view(main_window& window)
{
    return zar::zel::view_of(*window.current_device());
}

// The setting at the path, with its page shown.
zar::zel::generic_setting* sfp_setting(main_window& window, std::initializer_list<std::string> path)
{
    zar::zel::device_view* view = sfp_view(window);
    // The page is selected before the lookup because its rows are made when it is first shown;
    // without this the search could run on a page that has no rows yet. The first element names
    // the page, and the path handed on still starts with it.
    view->select_page(QString::fromStdString(*path.begin()));
    return zar::test_support::find_setting(view->settings_page(), path);
}

// Returns the text as displayed, which can differ from the stored choice: the SerDes row shows
// "Auto (10GBASE-R)" where the exported file says "Auto". The cast is unchecked, so the row has to
// be a combo box.
QString sfp_choice(main_window& window, const char* row)
{
    return static_cast<QComboBox*>(sfp_setting(window, {"Phy Config", row})->widget)->currentText();
}

// Selects the page as a side effect, through sfp_setting. The cast is unchecked, so the page and
// row have to name a check box.
QCheckBox* sfp_box(main_window& window, const char* page, const char* row)
{
    return static_cast<QCheckBox*>(sfp_setting(window, {page, row})->widget);
}

// Searches the whole widget tree by object name, not by the caption on the button. findChild gives
// null for an unknown name, and the callers click the result directly.
QPushButton* sfp_button(main_window& window, const char* name)
{
    return window.findChild<QPushButton*>(name);
}

// Connects the listed entry and waits until its pages are built.
bool sfp_connect(main_window& window, const QString& listed)
{
    // A non-editable combo box keeps its old entry when the text is not in its list. Comparing
    // afterwards turns an unlisted device into a plain false, instead of connecting to whatever
    // was selected before.
    window.selector()->setCurrentText(listed);
    if (window.selector()->currentText() != listed)
        return false;
    sfp_button(window, "ConnectButton")->click();
    // The order of the conditions matters: the window has to settle before the device is looked
    // at, and the null test has to come before sfp_view, which dereferences the current device.
    return settled(window) && window.current_device() != nullptr && sfp_view(window)->settings_page() != nullptr;
}

// Takes direct children and keeps their order, so comparing the result with a list checks the
// order of the rows as well as their presence.
QStringList sfp_ids(const zar::zel::generic_setting& group)
{
    QStringList ids;
    for (const auto& child : group.children)
        ids << QString::fromStdString(child->id);
    return ids;
}

// Triggers the actions whose text matches exactly; a text that matches none does nothing and is
// not reported here. The file name for the dialog has to be queued in scripted_dialogs before the
// call.
void sfp_file_action(main_window& window, const QString& text)
{
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() == text)
            action->trigger();
    }
}

// Returns whether the window settled after the click, so that a test looks at the simulator's
// bytes once the work started by the button is done.
bool sfp_click(main_window& window, const char* button)
{
    sfp_button(window, button)->click();
    return settled(window);
}

// Hands on the address of the event manager. Both callers declare the manager before the
// serializer exists, so it outlives the serializer.
std::unique_ptr<zar::core::isettings_serializer> morvane2_serializer(zar::core::event_manager& events)
{
    return zar::core::create_settings_serializer(zar::core::settings_codes::teskmorvane2, &events);
}

// Turns a raw block into a tree, which lets the Morvane 2 test check fields by name instead of by
// byte offset.
value morvane2_decoded(const zar::devsim::byte_vector& block)
{
    zar::core::event_manager events;
    return morvane2_serializer(events)->get(block.data(), static_cast<std::uint32_t>(block.size()));
}

// The block with the module `label` reported in its first SFP port.
zar::devsim::byte_vector with_sfp_module(zar::devsim::byte_vector block, const char* label)
{
    zar::core::event_manager events;
    auto serializer = morvane2_serializer(events);
    // The block came in by value, so the caller's copy stays as it was. Decoding it first and
    // changing one leaf means the tree written back carries the block's other fields along.
    value tree = serializer->get(block.data(), static_cast<std::uint32_t>(block.size()));
    tree.at("ethernet_1").at("extended_flags").at("sfp_port_id") = std::string(label);
    // An empty block stands for a failed write. The test checks for it before a device is built
    // from the profile.
    if (!serializer->set(tree, block.data(), static_cast<std::uint32_t>(block.size())))
        return {};
    return block;
}

// A page of the device holding the first SFP port alone, as a model page holds it.
class sfp_port_host : public zar::zel::device_settings {
public:
    explicit sfp_port_host(zar::core::device* device) : device_settings(device)
    {
        form = add<zar::zel::sfp_port_settings>("SFP Ethernet 01", settings, "ethernet_1",
                                                zar::zel::sfp_port_link_speeds(), value("ethernet_1"));
        // The T1S values are wired in whatever the module is. Whether the row shows is decided by
        // the form: the test finds it hidden for KM-C and visible for KM-D.
        form->set_t1s(value("sfp_t1s_1"), 31);
    }

    const std::vector<zar::core::cm_net>& networks() override
    {
        // The function returns a reference, so the empty list has to be static; a plain local
        // would be gone by the time the caller reads it.
        static const std::vector<zar::core::cm_net> none;
        return none;
    }
    zar::core::net_enables* net_enables() override { return nullptr; }

    // Set once in the constructor to what add returned, and not deleted by this class. The test
    // reaches the form's widgets through it.
    zar::zel::sfp_port_settings* form = nullptr;
};

// Reads the combo box items in display order, so the comparison covers order too. The test calls
// it after init has built the page.
QStringList offered_speeds(const zar::zel::sfp_port_settings& form)
{
    auto* box = static_cast<QComboBox*>(form.link_speed->widget);
    QStringList offered;
    for (int i = 0; i < box->count(); ++i)
        offered << box->itemText(i);
    return offered;
}

} // namespace

class sfp_end_to_end_test : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, including one that failed. The endpoint is
    // static, so without the reset the next test would inherit the address of a service that no
    // longer exists.
    void cleanup() { zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint()); }

    void module_pages_write_read_and_restore_the_modules_settings()
    {
        zar::test_support::user_folder user;
        const zar::test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
        // A service of this test's own, serving nothing: the modules come from the carrier alone.
        zar::devsim::sharing_service service({}, 0);
        // The service was constructed with 0 as its port, so the number to connect to is asked
        // from the service itself.
        zarorv::Mobrel::setServiceEndpoint(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", service.port()));
        const zar::e2e::sfp_hid_socket socket;
        zar::devsim::hid_socket_server server(socket.path());
        auto carrier = std::make_shared<zar::devsim::simulated_carrier>("KS0001");
        // The modules are shared pointers so that the test keeps its own handle after the carrier
        // has them, and can read their state while the window talks to them.
        auto km_c =
            std::make_shared<zar::devsim::simulated_sfp_module>(*zar::devsim::find_sfp_model("sfp-km-c"), "SC0001");
        auto km_d =
            std::make_shared<zar::devsim::simulated_sfp_module>(*zar::devsim::find_sfp_model("sfp-km-d"), "SD0001");
        // A copy taken before anything is written. Step 6 compares against it, so taking it later
        // would record edited bytes as the factory block.
        const zar::devsim::byte_vector km_d_factory = km_d->state().settings;
        carrier->put(1, km_c);
        carrier->put(2, km_d);
        server.add(carrier);
        // The bracketed number in the listed name is one below the position given to put: the KM-C
        // at 1 is listed as [0], the KM-D at 2 as [1].
        const QString km_c_entry = "SFP-KM-C0 SC0001 [0]";
        const QString km_d_entry = "SFP-KM-D0 SD0001 [1]";
        zar::test_support::scripted_dialogs dialogs;
        zar::test_support::temp_folder files;
        const QString exported = QString::fromStdString((files.path() / "km_c.yml").string());

        // A failing QVERIFY or QCOMPARE in the lambda returns from the lambda alone. Qt Test has
        // recorded the failure by then, and the code after run_with still runs.
        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                QVERIFY(window.selector()->findText(km_c_entry) >= 0);
                QVERIFY(window.selector()->findText(km_d_entry) >= 0);

                // 1. The KM-C runs at 10 Gbps, its SerDes left to choose, and now on 10GBASE-R.
                QVERIFY(sfp_connect(window, km_c_entry));
                QCOMPARE(sfp_choice(window, "Link Speed"), QString("10Gbps"));
                QCOMPARE(sfp_choice(window, "SerDes Link Speed"), QString("Auto (10GBASE-R)"));

                // 1a. A file holds the choice the module stores, and gives it back once a rate is fixed.
                dialogs.file_names.push_back(exported);
                // The file name is queued before the action is triggered, since the dialog takes
                // its answer while the export runs.
                sfp_file_action(window, "Export Settings");
                QFile file(exported);
                QVERIFY(file.open(QIODevice::ReadOnly));
                // The newline in the pattern matters: it accepts the bare stored choice "Auto" and
                // rejects the displayed text "Auto (10GBASE-R)".
                QVERIFY(file.readAll().contains("serdes_link_speed: Auto\n"));
                // A definite rate is written first so that the import has something to undo. Byte
                // 5 goes from 5 for 10GBASE-R back to 0 for Auto; without this step the 0 would
                // prove nothing.
                static_cast<QComboBox*>(sfp_setting(window, {"Phy Config", "SerDes Link Speed"})->widget)
                    ->setCurrentText("10GBASE-R");
                QVERIFY(sfp_click(window, "WriteSettingsButton"));
                QCOMPARE(km_c->state().settings.at(5), std::uint8_t(5));
                dialogs.file_names.push_back(exported);
                sfp_file_action(window, "Import Settings");
                QVERIFY(sfp_click(window, "WriteSettingsButton"));
                QCOMPARE(km_c->state().settings.at(5), std::uint8_t(0));
                QCOMPARE(sfp_choice(window, "SerDes Link Speed"), QString("Auto (10GBASE-R)"));

                // 2. A new speed reaches the module and comes back.
                static_cast<QComboBox*>(sfp_setting(window, {"Phy Config", "Link Speed"})->widget)
                    ->setCurrentText("5Gbps");
                QVERIFY(sfp_click(window, "WriteSettingsButton"));
                // 5Gbps is stored as 4 in byte 0, and byte 3 has to hold 0 after the same write.
                QCOMPARE(km_c->state().settings.at(0), std::uint8_t(4));
                QCOMPARE(km_c->state().settings.at(3), std::uint8_t(0));
                QVERIFY(sfp_click(window, "ReadSettingsButton"));
                QCOMPARE(sfp_choice(window, "Link Speed"), QString("5Gbps"));

                // 3. Disabled, the rows grey out and the module keeps its PHY off.
                sfp_box(window, "Phy Config", "Enabled")->setChecked(false);
                // The rows are checked before the Write, so the greying has to follow from the
                // check box alone and not from an answer of the module.
                QVERIFY(!sfp_setting(window, {"Phy Config", "Link Speed"})->is_enabled());
                QVERIFY(!sfp_setting(window, {"Phy Config", "SerDes Link Speed"})->is_enabled());
                QVERIFY(sfp_click(window, "WriteSettingsButton"));
                QCOMPARE(km_c->state().settings.at(4), std::uint8_t(0));

                // 4. The KM-D has the T1S page and no speed row.
                QVERIFY(sfp_connect(window, km_d_entry));
                // A page makes its rows when it is first shown.
                sfp_view(window)->select_page("Phy Config");
                const zar::zel::device_settings* root = sfp_view(window)->settings_page();
                // The view was fetched again after connecting, because sfp_view follows the
                // current device. The exact comparison also proves that the KM-D has no further
                // pages.
                QCOMPARE(sfp_ids(*root), QStringList({"Phy Config", "T1S Config"}));
                QCOMPARE(sfp_ids(*root->find("Phy Config")),
                         QStringList({"Link Mode", "SerDes Link Speed", "Enabled"}));

                // 5. T1S edits reach their bytes and come back.
                static_cast<QLineEdit*>(sfp_setting(window, {"T1S Config", "Local ID"})->widget)->setText("5");
                sfp_box(window, "T1S Config", "Multi ID Enabled")->setChecked(true);
                sfp_box(window, "T1S Config", "Multi ID 3")->setChecked(true);
                QVERIFY(sfp_click(window, "WriteSettingsButton"));
                const zar::devsim::byte_vector written = km_d->state().settings;
                // Three edits land in three separate bytes: Local ID 5 in byte 9, Multi ID Enabled
                // in byte 14 and Multi ID 3 in byte 18.
                QCOMPARE(written.at(9), std::uint8_t(5));
                QCOMPARE(written.at(14), std::uint8_t(1));
                QCOMPARE(written.at(18), std::uint8_t(1));
                QVERIFY(sfp_click(window, "ReadSettingsButton"));
                QCOMPARE(static_cast<QLineEdit*>(sfp_setting(window, {"T1S Config", "Local ID"})->widget)->text(),
                         QString("5"));
                QVERIFY(sfp_box(window, "T1S Config", "Multi ID Enabled")->isChecked());
                QVERIFY(sfp_box(window, "T1S Config", "Multi ID 3")->isChecked());

                // 6. Defaults bring the factory block back, and the pages show it.
                QVERIFY(sfp_click(window, "ApplyDefaultsButton"));
                // No Write is clicked here, so the defaults button has to change the module
                // itself. Comparing the whole block covers bytes that none of the edits touched.
                QCOMPARE(km_d->state().settings, km_d_factory);
                // The expected text is taken from the factory copy, so the check holds whatever
                // local ID the model starts with.
                QCOMPARE(static_cast<QLineEdit*>(sfp_setting(window, {"T1S Config", "Local ID"})->widget)->text(),
                         QString::number(km_d_factory.at(9)));
                QVERIFY(!sfp_box(window, "T1S Config", "Multi ID Enabled")->isChecked());
                QVERIFY(!sfp_box(window, "T1S Config", "Multi ID 3")->isChecked());
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        QCOMPARE(code, 0);
    }

    void the_port_form_follows_the_module_a_morvane_2_reports()
    {
        zar::test_support::user_folder user;
        const zar::test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
        zar::devsim::device_profile profile = zar::devsim::model_profile("morvane2", "Z50001");
        profile.settings = with_sfp_module(profile.settings, "KM-C");
        // with_sfp_module returns an empty block when the serializer refuses the tree. Stopping
        // here keeps that failure from showing up later as a form with the wrong speeds.
        QVERIFY(!profile.settings.empty());
        zar::devsim::simulated_device device(std::move(profile));
        std::vector<zar::devsim::served_device> served;
        // The handler holds a reference to the device. The device is declared before the service,
        // so it is destroyed after it and outlives the handler.
        served.push_back({"Z50001", [&device](zar::devsim::byte_view bytes) { return device.receive(bytes); }});
        zar::devsim::sharing_service service(std::move(served), 0);
        zarorv::Mobrel::setServiceEndpoint(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", service.port()));

        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                QVERIFY(sfp_connect(window, "Tesk-Morvane 2 Z50001"));
                zar::core::device* connected = window.current_device();
                // dynamic_cast gives null both for a missing component and for one of another
                // type, so the single check below covers the two cases.
                auto* settings =
                    dynamic_cast<zar::core::settings*>(connected->component(zar::core::component_type::settings));
                QVERIFY(settings != nullptr);
                sfp_port_host host(connected);
                zar::zel::sfp_port_settings& form = *host.form;
                // The page gets no parent, so the test owns it. It is declared after the host and
                // is therefore destroyed first, even when a check returns early.
                std::unique_ptr<QWidget> page(form.init(nullptr));
                static_cast<zar::zel::settings_page*>(page.get())->refresh();

                // 1. The form offers the module's speeds once the device answered.
                const QStringList km_c = {"2.5Gbps, Full Duplex", "5Gbps, Full Duplex", "10Gbps, Full Duplex"};
                // The answer of the device arrives through the event loop, so the list is polled
                // instead of being compared once right after the refresh.
                QVERIFY(eventually_gui([&] { return offered_speeds(form) == km_c; }));
                QVERIFY(settled(window));
                // isHidden is used because this page is never shown. isVisible would be false for
                // the row in either state and could not tell them apart.
                QVERIFY(form.t1s_row->isHidden());

                // 2. A speed beyond the port's own is flagged, and written as picked.
                static_cast<QComboBox*>(form.link_speed->widget)->setCurrentText("5Gbps, Full Duplex");
                QVERIFY(!form.status_labels[1]->isHidden());
                QCOMPARE(form.status_labels[1]->text(), QString(zar::zel::sfp_port_settings::port_only_text));
                // The form is not part of the window, but its host was built on the window's
                // current device. The window's own button therefore writes the edit made on the
                // form.
                QVERIFY(sfp_click(window, "WriteSettingsButton"));
                const value written = morvane2_decoded(device.settings_snapshot()).at("ethernet_1");
                // The single choice "5Gbps, Full Duplex" is stored in parts: the speed as text,
                // the duplex as a flag, and auto negotiation switched off.
                QCOMPARE(written.at("link_speed"), value("5Gbps"));
                QCOMPARE(written.at("flags").at("full_duplex"), value(true));
                QCOMPARE(written.at("flags").at("auto_negotiate"), value(false));

                // 3. Another module shows up at the next refresh.
                value tree = morvane2_decoded(device.settings_snapshot());
                tree.at("ethernet_1").at("extended_flags").at("sfp_port_id") = "KM-D";
                // The label is changed through the settings component of the connected device. The
                // form is told by the explicit refresh that follows, and the row is then polled
                // for.
                QVERIFY(settings->set(tree, false));
                form.refresh();
                QVERIFY(eventually_gui([&] { return !form.t1s_row->isHidden(); }));
                QCOMPARE(offered_speeds(form), QStringList{"10Mbps, Half Duplex"});
                QVERIFY(settled(window));
                // Destroys the page while the host and the device still exist, and after the
                // window has settled.
                page.reset();
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        QCOMPARE(code, 0);
    }
};

// Registers the class with the test program. Q_OBJECT is used in a source file here, so the moc
// output has to be included below for the meta-object to be defined.
ZAR_QTEST(sfp_end_to_end_test)
#include "sfp_end_to_end_test.moc"
