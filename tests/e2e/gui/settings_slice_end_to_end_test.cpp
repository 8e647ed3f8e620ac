// The settings of a TOVEN 2 through the real main window, against a simulated device served in this
// process by the stand-in sharing service: edit, write, export, import, refuse bad files, a write
// the device does not finish, and the selectable network switched with its enable bits.

#include "app/application/application.hpp"
#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/editor/device_settings.hpp"
#include "app/shell/error_page.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/settings/serializer_factory.hpp"
#include "core/settings/settings_code.hpp"
#include "core/value/value_conversions.hpp"
#include "devsim/mobrel/sharing_service.hpp"
#include "devsim/models/model_profiles.hpp"
#include "devsim/sim/simulated_device.hpp"
#include "tests/app/support/event_log.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/support/temp_folder.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <atomic>
#include <optional>

using zar::test_support::settled;
using zar::zel::main_window;

namespace {

// The selector entry to choose, and also the device name inside the log messages checked in step
// 5. Its serial must match the one the simulated device is served under.
const QString sliced_toven = "Orvix TOVEN 2 X60001";
// The command bytes by which answer() recognises the requests it is told to leave unanswered.
constexpr std::uint8_t save_settings = 0xA6;
constexpr std::uint8_t read_settings = 0xC7;

// A TOVEN 2 that can be told to leave its settings saves unanswered, while it answers everything
// else, the heartbeat included.
class served_toven {
public:
    // The serial is given here and again in served(), and the two must agree.
    served_toven() : device_(zar::devsim::model_profile("toven2", "X60001")) {}

    // The returned callback captures this, so the object must stay in place and outlive the
    // service that calls it.
    zar::devsim::served_device served()
    {
        return {"X60001", [this](zar::devsim::byte_view bytes) { return answer(bytes); }};
    }

    // The stored block, decoded as the program decodes it.
    zar::core::value stored() const
    {
        // The serializer is given a pointer to this event manager, which is declared first so that
        // it is destroyed last.
        zar::core::event_manager events;
        const auto serializer = zar::core::create_settings_serializer(zar::core::settings_codes::toven2, &events);
        const auto block = device_.settings_snapshot();
        return serializer->get(block.data(), static_cast<std::uint32_t>(block.size()));
    }

    // Read from the device's block and not from the form, so an edit that was never written does
    // not show here.
    std::string stored_rate() const { return stored().at("dwcan_1").at("baud_rate").get_string(); }

    // Atomic because the test sets these flags while the service's thread reads them in answer().
    std::atomic<bool> ignore_saves = false;
    std::atomic<bool> ignore_reads = false;

private:
    // Runs on the service's thread.
    zar::devsim::byte_vector answer(zar::devsim::byte_view bytes)
    {
        // The commands before this call are counted so that only those the new bytes add are
        // looked at. With 5 recorded before and 6 after, the loop checks index 5 alone.
        const std::size_t before = device_.commands().size();
        // The device takes in the bytes before the flags are looked at. An ignored request is
        // therefore still handled and recorded by the simulation, and only its reply is held back.
        zar::devsim::byte_vector replies = device_.receive(bytes);
        for (std::size_t i = before; i < device_.commands().size(); ++i) {
            const std::uint8_t command = device_.commands()[i].command;
            // One match drops every reply to these bytes, including replies to other commands that
            // arrived with them.
            if ((ignore_saves && command == save_settings) || (ignore_reads && command == read_settings))
                return {};
        }
        return replies;
    }

    zar::devsim::simulated_device device_;
};

// Finds a button by object name, not by its label. The result is null for an unknown name, and
// callers use it unchecked.
QPushButton* button(main_window& window, const char* name)
{
    return window.findChild<QPushButton*>(name);
}

// Returns the first action whose text matches exactly, mnemonic marks included, or null when none
// does.
QAction* action(main_window& window, const QString& text)
{
    for (QAction* a : window.findChildren<QAction*>()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Needs a connected device, since the current device is dereferenced. It also turns the view to
// the DW CAN 01 page and looks the list up anew on each call, so callers hold no pointer across a
// read or an import.
zar::zel::combo_box* can_rate(main_window& window)
{
    zar::zel::device_view* view = zar::zel::view_of(*window.current_device());
    view->select_page("DW CAN 01");
    return zar::test_support::find_widget<zar::zel::combo_box>(view->settings_page(), {"DW CAN 01", "Baud Rate"});
}

// Turning to the page is part of the result: step 1a calls this to have the page shown before it
// writes. Like can_rate, it needs a connected device.
zar::zel::combo_box* network_switch(main_window& window)
{
    zar::zel::device_view* view = zar::zel::view_of(*window.current_device());
    view->select_page("Selectable Network");
    return zar::test_support::find_widget<zar::zel::combo_box>(view->settings_page(),
                                                               {"Selectable Network", "Network Switch"});
}

// Bit 0 is the lowest bit of the word. On this device network 32 is bit 0 of net_enables_3 and
// network 7 is bit 7 of net_enables_1.
bool stored_bit(const zar::core::value& tree, const char* word, int bit)
{
    return ((zar::core::to_uint64(tree.at(word)) >> bit) & 1u) != 0;
}

// Gives a null string when no box has been shown, so a comparison fails with a readable message
// instead of reading the last entry of an empty list.
QString last_box(const zar::test_support::scripted_dialogs& dialogs)
{
    return dialogs.seen.isEmpty() ? QString() : dialogs.seen.last().text;
}

// One long scenario whose steps build on each other: the rate written in step 2 is the one
// exported in step 3 and still expected in step 4, so reordering steps changes what the later ones
// must find.
class settings_slice_end_to_end_test : public QObject {
    Q_OBJECT

private slots:
    // Undoes the endpoint set in the test, even after a failure, so later tests do not ask a
    // service that is gone.
    void cleanup() { zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint()); }

    void settings_go_to_the_device_and_through_files()
    {
        zar::test_support::user_folder user;
        const zar::test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
        zar::test_support::temp_folder files;
        // Declared before the service so that it is destroyed after it: the service's callback
        // points into this object.
        served_toven toven2;
        std::vector<zar::devsim::served_device> served;
        served.push_back(toven2.served());
        // Port 0 asks for any free port, and service.port() tells which one was given. The
        // endpoint has to be set before run_with starts the program and its discovery.
        zar::devsim::sharing_service service(std::move(served), 0);
        // The program's own discovery runs, asking this service in place of the default port.
        zarorv::Mobrel::setServiceEndpoint(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", service.port()));
        zar::test_support::scripted_dialogs dialogs;
        const QString exported = QString::fromStdString((files.path() / "toven.yml").string());

        // A failed check leaves only this lambda, and the exit code is still compared after it.
        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                // 1. Listed and connected.
                QCOMPARE(window.selector()->itemText(0), sliced_toven);
                window.selector()->setCurrentText(sliced_toven);
                button(window, "ConnectButton")->click();
                QVERIFY(settled(window));
                // The null check comes first because the next line and the page helpers
                // dereference the current device.
                QVERIFY(window.current_device() != nullptr && window.current_device()->is_open());
                QVERIFY(zar::zel::view_of(*window.current_device())->settings_page() != nullptr);

                // 1a. Showing the switch page and writing changes nothing the user did not change:
                // the factory block has "DW CAN" chosen with DW CAN 06 and 07 (networks 32, 33) off.
                QVERIFY(network_switch(window) != nullptr);
                // Nothing has been edited, so this write sends what the form holds after the page
                // was shown. A page that altered enable bits merely by being shown would be caught
                // by the two bit checks below.
                button(window, "WriteSettingsButton")->click();
                QVERIFY(settled(window));
                button(window, "ReadSettingsButton")->click();
                QVERIFY(settled(window));
                QVERIFY(!stored_bit(toven2.stored(), "net_enables_3", 0));
                QVERIFY(!stored_bit(toven2.stored(), "net_enables_3", 1));

                // 2. An edit reaches the device with Write Settings.
                can_rate(window)->setCurrentText("250000");
                button(window, "WriteSettingsButton")->click();
                QVERIFY(settled(window));
                QVERIFY(zar::test_support::toast_texts().contains("Settings have been written to the device."));
                QCOMPARE(toven2.stored_rate(), std::string("250000"));

                // 3. Exported, changed, imported and written back.
                dialogs.file_names.push_back(exported);
                // The file dialog takes its answer from file_names, so the name is queued before
                // the action is triggered, one for each export or import.
                action(window, "Export Settings")->trigger();
                QVERIFY(QFile::exists(exported));
                // This edit is never written. The import must replace it in the form with the
                // 250000 held in the file.
                can_rate(window)->setCurrentText("125000");
                dialogs.file_names.push_back(exported);
                action(window, "Import Settings")->trigger();
                QCOMPARE(can_rate(window)->currentText(), QString("250000"));
                // The device is moved to 125000 first. It held 250000 already, so without this the
                // last check of the step would pass even if the imported value never reached it.
                can_rate(window)->setCurrentText("125000");
                button(window, "WriteSettingsButton")->click();
                QVERIFY(settled(window));
                QCOMPARE(toven2.stored_rate(), std::string("125000"));
                dialogs.file_names.push_back(exported);
                action(window, "Import Settings")->trigger();
                button(window, "WriteSettingsButton")->click();
                QVERIFY(settled(window));
                QCOMPARE(toven2.stored_rate(), std::string("250000"));

                // 4. Files that do not fit change nothing and say why.
                const std::pair<const char*, QString> bad_files[] = {
                    {"dwcan_1: [1, 2\n", "Failed to import settings, invalid yaml\nline 2, column 1: "
                                         "end of sequence flow not found"},
                    {"lsftcan_9: {mode: Normal}\nsfp_lanes: 4\n",
                     "Failed to import settings\nthe file holds no settings of this device"},
                    {"dwcan_1: 500000\n", "Failed to import settings, invalid value\ndwcan_1: expected a mapping"},
                };
                // The three files fail at different stages: broken YAML, valid YAML with no
                // setting of this device, and a known setting with a value of the wrong kind.
                // After each one the form must still show 250000.
                for (const auto& [text, box] : bad_files) {
                    const QString path = QString::fromStdString((files.path() / "bad.yml").string());
                    QFile file(path);
                    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                    file.write(text);
                    // Closing flushes the text to disk before the import reads the file.
                    file.close();
                    dialogs.file_names.push_back(path);
                    action(window, "Import Settings")->trigger();
                    QCOMPARE(last_box(dialogs), box);
                    QCOMPARE(can_rate(window)->currentText(), QString("250000"));
                }

                // 5. A write the device does not save fails, says so, and keeps the user's edit.
                toven2.ignore_saves = true;
                can_rate(window)->setCurrentText("1000000");
                const QString written = "Settings have been written to " + sliced_toven + ".";
                // Counts the success lines in the log. Earlier steps have already written
                // successfully, so such a line being present says nothing; the count must not
                // grow.
                const auto successes = [&window, &written] {
                    return window.tray()->log_view()->toPlainText().count(written);
                };
                const qsizetype before = successes();
                button(window, "WriteSettingsButton")->click();
                QVERIFY(settled(window));
                // Cleared only after the work has settled, so that the whole write meets silence.
                // Step 6 needs saves answered again.
                toven2.ignore_saves = false;
                QVERIFY(window.tray()->log_view()->toPlainText().contains("Failed to write settings to " +
                                                                          sliced_toven + "."));
                QCOMPARE(successes(), before);
                QCOMPARE(last_box(dialogs), QString("The settings could not be written to the device.\n"
                                                    "Writing the settings failed: A write operation failed."));
                // The failed write must leave the edit, the connection and the button as they
                // were, so that the user can try again without typing the value anew.
                QCOMPARE(can_rate(window)->currentText(), QString("1000000"));
                QVERIFY(window.current_device() != nullptr && window.current_device()->is_open());
                QVERIFY(button(window, "WriteSettingsButton")->isEnabled());

                // 5a. A read the device leaves unanswered ends with the library's reason.
                toven2.ignore_reads = true;
                // The heartbeat is still answered during this read, so the failure comes from the
                // request itself and not from a lost device.
                button(window, "ReadSettingsButton")->click();
                QVERIFY(settled(window));
                toven2.ignore_reads = false;
                QCOMPARE(last_box(dialogs), QString("The settings could not be read from the device.\n"
                                                    "Reading the settings failed: The device settings could not be "
                                                    "read."));

                // 6. The selectable network, switched to single-wire CAN, reaches the device with the
                // enable bits it implies: SW CAN 01 (network 7) on, DW CAN 06 (network 32) off.
                zar::zel::combo_box* switch_list = network_switch(window);
                QVERIFY(switch_list != nullptr);
                // The starting choice is checked so that the switch below is a real change.
                QCOMPARE(switch_list->currentText(), QString("DW CAN"));
                switch_list->setCurrentText("SW CAN");
                button(window, "WriteSettingsButton")->click();
                QVERIFY(settled(window));
                // Decoded once, so the mode and both enable bits are checked in the same block.
                const zar::core::value stored = toven2.stored();
                QCOMPARE(stored.at("can_switch_mode").get_string(), std::string("SW CAN"));
                // Only the mode was edited. The bits follow from it: network 7 is bit 7 of the
                // first word, and network 32 is bit 0 of the third.
                QVERIFY(stored_bit(stored, "net_enables_1", 7));
                QVERIFY(!stored_bit(stored, "net_enables_3", 0));
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        QCOMPARE(code, 0);
    }
};

} // namespace

ZAR_QTEST(settings_slice_end_to_end_test)
#include "settings_slice_end_to_end_test.moc"
