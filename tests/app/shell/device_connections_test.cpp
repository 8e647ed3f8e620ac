/*
 * Drives a main window through finding, connecting, losing, reflashing and disconnecting devices,
 * with scripts in place of hardware and of the user's answers. The window's discovery makes fake
 * devices over shared scripts, so a test holds, fails or unplugs a device through its script and
 * then compares the selector, page stack, dots, log and dialogs. Opens, closes and reads finish
 * later, so tests call settled() or eventually_gui() before they compare. The list of devices
 * belongs to the application and outlives a window, so it is cleared after each test.
 */
#include "app/application/application.hpp"
#include "app/device_view/device_view.hpp"
#include "app/devices/device_handle.hpp"
#include "app/devices/device_work.hpp"
#include "app/devices/gui_component.hpp"
#include "app/pages/info/info_page.hpp"
#include "app/pages/info/rtc_section.hpp"
#include "app/progress/fw_progress_window.hpp"
#include "app/shell/device_connections.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/busy_bar.hpp"
#include "app/widgets/combo_box.hpp"
#include "app/widgets/home_page.hpp"
#include "core/device/device_list.hpp"
#include "tests/app/pages/info_fixtures.hpp"
#include "tests/app/support/event_log.hpp"
#include "tests/app/support/fake_device.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/settings_device.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/support/device/model_records.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/scoped_env.hpp"
#include "zarorv/discovery/device_finder.hpp"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <utility>

using zar::test_support::eventually_gui;
using zar::test_support::fake_script;
using zar::test_support::settled;
using zar::zel::application;
using zar::zel::main_window;
using zar::zel::view_of;
using Kind = zarorv::Device::OpenStatusType;

namespace {

// The description identifies a device throughout: it is the selector's text, the key in the
// application's list and the start of the messages about it.
const QString toven = "Orvix TOVEN 2 X60001";
const QString brelo = "Brelo 4-2 Y80001";
const QString connect_failed = "Failed to connect to device, see View Logs for details";

// The attached devices, which a test changes between refreshes; each found again gets a fresh object
// over the same script, as discovery does.
struct attached {
    // A vector of pairs and not a map, so the same description can be attached twice, as the test
    // of duplicates needs.
    std::vector<std::pair<QString, std::shared_ptr<fake_script>>> devices;
    // Counts the searches, which tells a refresh that ran from one that is still waiting.
    int discoveries = 0;

    // The returned script is shared by every object later made for this entry, so its counters add
    // up over all of them. The journal receives lines such as the description followed by
    // "destroyed".
    std::shared_ptr<fake_script> add(const QString& description)
    {
        auto script = std::make_shared<fake_script>();
        script->journal = std::make_shared<QStringList>();
        devices.emplace_back(description, script);
        return script;
    }
    // Takes out each entry with this description. Just the next search notices; a device that is
    // already open hears nothing until its script is unplugged.
    void remove(const QString& description)
    {
        std::erase_if(devices, [&](const auto& entry) { return entry.first == description; });
    }
    // The discovery function holds a pointer to this object, so the object must stay where it is
    // and outlive the window that gets the setup.
    zar::zel::main_window_setup setup()
    {
        zar::zel::main_window_setup made;
        made.discovery = [this] {
            ++discoveries;
            zar::zel::device_list found;
            for (const auto& [description, script] : devices)
                found.push_back(zar::test_support::fake_device(description.toStdString(), script));
            return found;
        };
        return made;
    }
};

// A main window over the attached devices `descriptions`, listed once, with every box answered by a
// script. Each device's script is in `scripts`, in order; what a test sets on a script before its
// device opens still counts, since a device reads its script when it opens.
struct listed_window {
    // Leaves one search done, so `discoveries` is 1 when a test starts and a single later refresh
    // makes it 2.
    explicit listed_window(std::initializer_list<QString> descriptions)
    {
        for (const QString& description : descriptions)
            scripts.push_back(devices.add(description));
        window.refresh_devices();
    }

    // The window is declared last because its setup points into `devices`; it is then destroyed
    // first, while the dialogs and scripts it may still use exist.
    zar::test_support::scripted_dialogs dialogs;
    attached devices;
    std::vector<std::shared_ptr<fake_script>> scripts;
    main_window window{nullptr, devices.setup()};
};

QColor dot_colour(const main_window& window, int index)
{
    // Reads the centre of a 10 by 10 icon, where the dot has its plain colour and not the blended
    // one of its edge.
    return window.selector()->itemIcon(index).pixmap(10, 10).toImage().pixelColor(5, 5);
}

// One button carries both captions, so it is found by either, and the caption then tells the
// state. Returns null when no button has one of the two.
QPushButton* connect_button(const main_window& window)
{
    for (auto* button : window.findChildren<QPushButton*>())
        if (button->text() == "Connect" || button->text() == "Disconnect")
            return button;
    return nullptr;
}

QWidget* view_widget(const QString& description)
{
    // The description must be listed, since the lookup is not guarded and the result is
    // dereferenced at once.
    return view_of(*application::instance().devices().at(description));
}

void select(main_window& window, const QString& description)
{
    window.selector()->setCurrentText(description);
}

// The device must be closed beforehand, because toggle_connect() would disconnect an open one. The
// result is true only when the work has ended and the stack shows this device's view, so a failed
// open gives false.
bool connect_now(main_window& window, const QString& description)
{
    select(window, description);
    window.connections().toggle_connect();
    return settled(window) && window.stack()->currentWidget() == view_widget(description);
}

// The view has an Info page only once its pages are built, so call this after connecting; before
// that the result is null.
zar::zel::info_page* info_page_of(const zar::core::device& d)
{
    for (zar::zel::page* made : view_of(d)->pages()) {
        if (auto* info = qobject_cast<zar::zel::info_page*>(made))
            return info;
    }
    return nullptr;
}

QStringList dialog_texts(const zar::test_support::scripted_dialogs& dialogs)
{
    QStringList texts;
    for (const auto& shown : dialogs.seen)
        texts << shown.text;
    return texts;
}

int lines_saying(const main_window& window, const QString& text)
{
    // Counts occurrences in the whole log. The searched text "Found 1 device." ends in a full
    // stop, so it matches no line that says "devices".
    return static_cast<int>(window.tray()->log_view()->toPlainText().count(text));
}

QStringList selector_texts(const main_window& window)
{
    QStringList texts;
    for (int i = 0; i < window.selector()->count(); ++i)
        texts << window.selector()->itemText(i);
    return texts;
}

QStringList tray_rows(const main_window& window)
{
    // Joins the first and third columns with a bar, so a row compares as one string such as
    // "Error|Failed to find devices: ...".
    const QTableWidget* table = window.tray()->table();
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << table->item(row, 0)->text() + "|" + table->item(row, 2)->text();
    return rows;
}

// The device layer's own search over a simulated TOVEN 2, without the event manager its settings
// component is made with.
zar::zel::device_list search_without_event_manager()
{
    // The transports are global to the finder, so they stay in place after this call until
    // cleanup() replaces them.
    zarorv::DeviceFinder::setTransports(
        {[](std::vector<zarorv::FoundDevice>& found) { found.push_back(zar::test_support::recordFor("X60001")); }, {}});
    // The null event manager is the point of this search: the device is found, but creating its
    // settings serializer throws, and the search fails with it.
    return zar::core::find_devices(nullptr, nullptr);
}

// One way for the second search to end, with what the window must then show. `last_log` is the
// last line's text without the bracketed prefix the log puts before it.
struct search_case {
    const char* what;
    std::function<zar::zel::device_list()> second_search;
    QStringList listed;
    QStringList rows;
    QStringList boxes;
    QString last_log;
};

} // namespace

class device_connections_test : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and after each data row, when the function's
    // window is already gone. Both things reset here are shared by the whole program and would
    // carry over into the next test.
    void cleanup()
    {
        application::instance().devices().clear();
        zarorv::DeviceFinder::setTransports({[](auto&) {}, {}});
    }

    void a_failed_search_keeps_the_list_and_says_so_in_one_line()
    {
        const zar::test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
        const QString throwing_line = "Failed to find devices: no answer from the device-sharing service";
        const QString unbuildable_line =
            "Failed to find devices: " + toven + " cannot be listed: create_settings_serializer: no event manager";
        // The first two cases fail and must keep the Brelo listed, with an error row in the tray
        // and no box. The third succeeds with an empty result, so the Brelo is dropped and a box
        // says so.
        const std::vector<search_case> cases{
            {"a finder that throws",
             []() -> zar::zel::device_list { throw std::runtime_error("no answer from the device-sharing service"); },
             {brelo},
             {"Error|" + throwing_line},
             {},
             throwing_line},
            {"a device whose settings component cannot be made",
             search_without_event_manager,
             {brelo},
             {"Error|" + unbuildable_line},
             {},
             unbuildable_line},
            {"a finder that finds nothing",
             [] { return zar::zel::device_list{}; },
             {},
             {},
             {brelo + " can no longer be found"},
             "Found 0 devices."},
        };
        for (const auto& c : cases) {
            // cleanup() does not run between the cases of one function, so the shared list is
            // emptied here.
            application::instance().devices().clear();
            zar::test_support::scripted_dialogs dialogs;
            int searches = 0;
            zar::zel::main_window_setup setup;
            // The case's type is file-local: the finder takes its search, not the case.
            setup.discovery = [&searches, second_search = c.second_search] {
                // The counter is read before it is raised: it is 0 on the first search, which
                // finds the Brelo, and above 0 afterwards, when the case's own search takes over.
                if (searches++ > 0)
                    return second_search();
                zar::zel::device_list found;
                found.push_back(zar::test_support::fake_device(brelo.toStdString(), false));
                return found;
            };
            main_window window(nullptr, setup);
            window.refresh_devices();
            window.refresh_devices();
            QVERIFY2(settled(window), c.what);
            QCOMPARE(selector_texts(window), c.listed);
            QCOMPARE(tray_rows(window), c.rows);
            QCOMPARE(dialog_texts(dialogs), c.boxes);
            // Matching the end of the log shows that this is the last line, and the bracket before
            // it that the line holds nothing ahead of the text.
            QVERIFY2(window.tray()->log_view()->toPlainText().endsWith("] " + c.last_log), c.what);
            // One such line, from the first search: a failed search must not report a count as if
            // it had worked.
            QCOMPARE(lines_saying(window, "Found 1 device."), 1);
        }
    }

    void connecting_shows_the_page_and_a_green_dot()
    {
        listed_window listed({toven, brelo});
        main_window& window = listed.window;
        const auto& script = listed.scripts[0];
        QCOMPARE(dot_colour(window, 0), QColor("#606060"));

        QVERIFY(connect_now(window, toven));

        QCOMPARE(script->opens.load(), 1);
        QCOMPARE(window.page_state(), std::uint8_t(1));
        QCOMPARE(connect_button(window)->text(), QString("Disconnect"));
        QCOMPARE(window.connections().connected(), QStringList{toven});
        QCOMPARE(dot_colour(window, 0), QColor("#4CAF50"));
        // The other device's dot stays grey, so the colour follows each device and not the
        // window's state.
        QCOMPARE(dot_colour(window, 1), QColor("#606060"));
        QVERIFY(listed.dialogs.seen.isEmpty());
    }

    void a_refresh_while_connected_keeps_the_device_its_page_and_its_dot()
    {
        listed_window listed({toven});
        main_window& window = listed.window;
        const auto& script = listed.scripts[0];
        QVERIFY(connect_now(window, toven));
        // Kept to compare addresses: the refresh finds a new object for the same device, and the
        // connected one must not be replaced by it.
        zar::zel::device* connected = window.current_device();

        window.refresh_devices();

        QCOMPARE(window.current_device(), connected);
        QVERIFY(connected->is_open());
        QCOMPARE(window.stack()->currentWidget(), view_widget(toven));
        QCOMPARE(dot_colour(window, 0), QColor("#4CAF50"));
        QCOMPARE(connect_button(window)->text(), QString("Disconnect"));
        // The second object found for the device is dropped without closing the shared link.
        QCOMPARE(script->closes.load(), 0);
        // One entry means that one object is gone, the newly found one; the connected object has
        // written nothing.
        QCOMPARE(*script->journal, QStringList{toven + " destroyed"});
    }

    void disconnecting_returns_to_the_device_connected_before()
    {
        listed_window listed({toven, brelo});
        main_window& window = listed.window;
        QVERIFY(connect_now(window, toven));
        QVERIFY(connect_now(window, brelo));
        // The list runs from the oldest connection to the newest, and its last entry is the device
        // on show.
        QCOMPARE(window.connections().connected(), QStringList({toven, brelo}));

        // Closes the Brelo, which is current, and must fall back to the newest connection left.
        // The second press below closes the TOVEN, after which nothing is left and the home page
        // returns.
        window.connections().toggle_connect();

        QCOMPARE(window.selector()->currentText(), toven);
        QCOMPARE(window.stack()->currentWidget(), view_widget(toven));
        QCOMPARE(window.connections().connected(), QStringList{toven});
        QCOMPARE(dot_colour(window, 1), QColor("#606060"));
        window.connections().toggle_connect();
        QCOMPARE(window.stack()->currentWidget(), static_cast<QWidget*>(window.home()));
        QCOMPARE(connect_button(window)->text(), QString("Connect"));
        QCOMPARE(window.page_state(), std::uint8_t(0));
    }

    void reselecting_a_connected_device_makes_it_the_newest()
    {
        listed_window listed({toven, brelo});
        main_window& window = listed.window;
        QVERIFY(connect_now(window, toven));
        QVERIFY(connect_now(window, brelo));

        select(window, toven);
        // Selecting an open device moves it to the end, from toven, brelo to brelo, toven.
        // Disconnecting it then leads to the Brelo, although the Brelo was connected later.
        QCOMPARE(window.connections().connected(), QStringList({brelo, toven}));
        QCOMPARE(window.stack()->currentWidget(), view_widget(toven));
        window.connections().toggle_connect();
        QCOMPARE(window.selector()->currentText(), brelo);
        QCOMPARE(window.stack()->currentWidget(), view_widget(brelo));
    }

    void selecting_a_closed_device_returns_home()
    {
        listed_window listed({toven, brelo});
        main_window& window = listed.window;
        QVERIFY(connect_now(window, toven));

        // The Brelo was never opened, so the window has no page for it and offers to connect it.
        select(window, brelo);

        QCOMPARE(window.stack()->currentWidget(), static_cast<QWidget*>(window.home()));
        QCOMPARE(connect_button(window)->text(), QString("Connect"));
        QVERIFY(connect_button(window)->isEnabled());
    }

    void a_device_gone_while_connected_is_reported_once()
    {
        listed_window listed({toven});
        main_window& window = listed.window;
        const auto& script = listed.scripts[0];
        QVERIFY(connect_now(window, toven));
        // Rebuilding the pages again registers nothing more.
        view_of(*window.current_device())->reload_gui();
        QVERIFY(settled(window));
        // A second registration would make one unplugging call the window twice.
        QCOMPARE(script->disconnect_registrations, 1);

        // Taken off the list before the unplugging, so the search that follows the report does not
        // find the device again.
        listed.devices.remove(toven);
        script->unplug();
        // The device reports its loss twice, and one box must come of it.
        script->unplug();
        QVERIFY(eventually_gui([&] { return application::instance().devices().empty(); }));
        QVERIFY(settled(window));

        QCOMPARE(dialog_texts(listed.dialogs), QStringList{toven + " can no longer be found"});
        QCOMPARE(window.stack()->currentWidget(), static_cast<QWidget*>(window.home()));
        // The home page alone is left: the lost device's view has been taken out of the stack.
        QCOMPARE(window.stack()->count(), 1);
        QVERIFY(window.connections().connected().isEmpty());
        // Qt's index for an empty selector.
        QCOMPARE(window.selector()->currentIndex(), -1);
        QVERIFY(window.tray()->log_view()->toPlainText().endsWith("] Found 0 devices."));
    }

    void a_device_gone_between_refreshes_is_reported_and_loses_its_view()
    {
        listed_window listed({toven, brelo});
        main_window& window = listed.window;
        const auto& script = listed.scripts[0];
        // The home page and one view for each of the two devices; a view exists from listing on,
        // not just after a connection.
        QCOMPARE(window.stack()->count(), 3);

        listed.devices.remove(toven);
        window.refresh_devices();

        QCOMPARE(dialog_texts(listed.dialogs), QStringList{toven + " can no longer be found"});
        QCOMPARE(window.selector()->count(), 1);
        QCOMPARE(window.selector()->currentText(), brelo);
        QCOMPARE(window.stack()->count(), 2);
        // The device goes once its view has gone.
        QVERIFY(script->journal->isEmpty());
        // Events of deleteLater() are sent by hand here, because processEvents() does not deliver
        // them when no event loop is running.
        QVERIFY(eventually_gui([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return *script->journal == QStringList{toven + " destroyed"};
        }));
    }

    void a_device_found_again_while_its_box_is_up_keeps_one_view()
    {
        listed_window listed({toven, brelo});
        main_window& window = listed.window;
        QVERIFY(connect_now(window, toven));
        QVERIFY(connect_now(window, brelo));
        // While the box about the toven is up, a search misses it and the next finds it again.
        bool found_again = false;
        auto& attached_now = listed.devices.devices;
        // Runs while a box is open, which puts two refreshes inside the handling of the lost
        // device. exchange() sets the flag and returns its old value, so the first matching box
        // does the work and later ones return early. Boxes with another text leave the flag alone.
        listed.dialogs.while_open = [&](const zar::test_support::scripted_dialogs::shown& box) {
            if (box.text != toven + " can no longer be found" || std::exchange(found_again, true))
                return;
            // The TOVEN is off the list at this point, so this search misses it; it is attached
            // again with a new script before the next.
            window.refresh_devices();
            attached_now.emplace_back(toven, std::make_shared<fake_script>());
            window.refresh_devices();
        };

        listed.devices.remove(toven);
        listed.scripts[0]->unplug();
        QVERIFY(settled(window));

        QVERIFY(found_again);
        QCOMPARE(dialog_texts(listed.dialogs), QStringList{toven + " can no longer be found"});
        // The TOVEN now comes last, since it was listed anew after the Brelo.
        QCOMPARE(selector_texts(window), QStringList({brelo, toven}));
        // The home page and one view for each listed device, each view showing its device.
        QCOMPARE(window.stack()->count(), 3);
        for (const QString& description : {toven, brelo})
            QCOMPARE(view_widget(description)->parentWidget(), window.stack());
        QVERIFY(!application::instance().devices().at(toven)->is_open());
        // Being found again does not reconnect the TOVEN, and the Brelo keeps its connection
        // throughout.
        QCOMPARE(window.connections().connected(), QStringList{brelo});
    }

    void devices_found_twice_are_listed_once()
    {
        attached devices;
        auto first = devices.add(toven);
        auto second = devices.add(toven);
        main_window window(nullptr, devices.setup());
        // The first refresh meets two objects for one description within a search; the second
        // meets two more beside the one already listed.
        for (int refresh = 0; refresh < 2; ++refresh) {
            window.refresh_devices();
            QCOMPARE(application::instance().devices().size(), std::size_t(1));
            QVERIFY(application::instance().devices().at(toven) != nullptr);
            QCOMPARE(window.selector()->count(), 1);
            // The home page and one view: no view is left without its device.
            QCOMPARE(window.stack()->count(), 2);
            // The view must point at the listed object: one tied to the dropped duplicate would
            // refer to a device that is gone.
            QCOMPARE(view_of(*window.current_device())->device(), window.current_device());
        }
        QVERIFY(connect_now(window, toven));
        // The sum is compared because the test does not fix which of the two objects is kept.
        QCOMPARE(first->opens.load() + second->opens.load(), 1);
        QCOMPARE(first->closes.load() + second->closes.load(), 0);
    }

    void a_failed_connect_says_so_then_refreshes()
    {
        listed_window listed({toven});
        main_window& window = listed.window;
        const auto& script = listed.scripts[0];
        // Set after the device is listed and before it opens, which is in time because the script
        // is read on opening.
        script->open_result = false;

        select(window, toven);
        window.connections().toggle_connect();
        QVERIFY(settled(window));

        QCOMPARE(dialog_texts(listed.dialogs), QStringList{connect_failed});
        QCOMPARE(listed.dialogs.seen[0].title, QString("Error"));
        // One search from setting up the window and one after the failure, which also accounts for
        // the two log lines below.
        QCOMPARE(listed.devices.discoveries, 2);
        QCOMPARE(lines_saying(window, "Found 1 device."), 2);
        QCOMPARE(window.stack()->currentWidget(), static_cast<QWidget*>(window.home()));
        QVERIFY(!window.fw_loader()->isVisible());
    }

    void the_window_is_busy_while_a_device_opens()
    {
        listed_window listed({toven});
        main_window& window = listed.window;
        const auto& script = listed.scripts[0];
        script->hold_open = true;

        select(window, toven);
        window.connections().toggle_connect();
        // The script counts an open when it begins, so a count of one with `hold_open` set means
        // that the open is in progress.
        QVERIFY(eventually_gui([&] { return script->opens == 1; }));
        // isVisibleTo() asks whether the bar would show if the window did, so it works without the
        // window being on screen.
        QVERIFY(window.busy_indicator()->isVisibleTo(&window));
        QCOMPARE(window.busy_indicator()->text_label()->text(), "Connecting to " + toven + "...");
        QVERIFY(!window.selector()->isEnabled());
        QVERIFY(!connect_button(window)->isEnabled());
        // A refresh asked for meanwhile waits for the open.
        window.refresh_devices();
        QCOMPARE(listed.devices.discoveries, 1);

        script->hold_open = false;
        QVERIFY(settled(window));
        // The refresh asked for during the open has run by now: it was put off and not dropped.
        QCOMPARE(listed.devices.discoveries, 2);
        QVERIFY(!window.busy_indicator()->isVisibleTo(&window));
        QVERIFY(window.selector()->isEnabled());
        QCOMPARE(window.current_device(), application::instance().devices().at(toven).get());
        QVERIFY(window.current_device()->is_open());
    }

    void a_disconnection_during_the_open_waits_for_it()
    {
        listed_window listed({toven});
        main_window& window = listed.window;
        const auto& script = listed.scripts[0];
        QVERIFY(connect_now(window, toven));
        // Closes the device again, so that the next press opens it a second time and the wait
        // below looks for an open count of two.
        window.connections().toggle_connect();
        script->hold_open = true;
        window.connections().toggle_connect();
        QVERIFY(eventually_gui([&] { return script->opens == 2; }));

        // Asks to drop the device while it is opening. Until the open returns there must be no
        // box, and the device has to stay listed because the open still uses it.
        window.connections().detach(toven, true);
        QCoreApplication::processEvents();
        QVERIFY(listed.dialogs.seen.isEmpty());
        QVERIFY(application::instance().devices().contains(toven));

        script->hold_open = false;
        QVERIFY(settled(window));
        QCOMPARE(dialog_texts(listed.dialogs), QStringList{toven + " can no longer be found"});
    }

    void a_reflash_during_connect_drives_the_firmware_loader()
    {
        listed_window listed({toven});
        main_window& window = listed.window;
        const auto& script = listed.scripts[0];
        // Reports made while the device opens. The second carries a progress of 1.0, which
        // together with a successful open lets the device stay connected.
        script->open_reports = {{Kind(2), "Writing firmware", 0.5}, {Kind(2), "Firmware written", 1.0}};
        struct seen_line {
            int type;
            QString text;
            bool window_enabled;
            bool loader_shown;
        };
        QList<seen_line> lines;
        // The window is the receiver, so the function runs on the window's thread and may read
        // widgets. It records the state at the moment of each line, which is no longer there once
        // the flash is over.
        connect(&window, &main_window::flash_status_change, &window, [&](Kind type, QString text, auto) {
            lines.append({static_cast<int>(type), text, window.isEnabled(), window.fw_loader()->isVisible()});
        });

        QVERIFY(connect_now(window, toven));

        // Three lines from two reports: the window adds its own notice about re-flashing before
        // the first.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].type, 2);
        QCOMPARE(lines[0].text, QString("Failed to connect to device, attempting to re-flash firmware"));
        QCOMPARE(lines[1].text, QString("Writing firmware"));
        for (const auto& line : lines) {
            QVERIFY(!line.window_enabled);
            QVERIFY(line.loader_shown);
        }
        // The disabling lasts as long as the flash; a window left disabled would take no more
        // input.
        QVERIFY(window.isEnabled());
        QVERIFY(!window.fw_loader()->isVisible());
        QCOMPARE(window.page_state(), std::uint8_t(1));
        QVERIFY(listed.dialogs.seen.isEmpty());
    }

    void a_failed_reflash_closes_and_detaches_the_device()
    {
        listed_window listed({toven});
        main_window& window = listed.window;
        const auto& script = listed.scripts[0];
        script->open_result = false;
        // A report of type 3 without a progress value is a failed flash. The device is then closed
        // and detached even though it never opened.
        script->open_reports = {{Kind(3), "Writing failed", std::nullopt}};

        select(window, toven);
        window.connections().toggle_connect();
        QVERIFY(settled(window));

        // Both are shown, in this order: the failed connection first and then the loss of the
        // device.
        QCOMPARE(dialog_texts(listed.dialogs), QStringList({connect_failed, toven + " can no longer be found"}));
        QCOMPARE(script->closes.load(), 1);
        QVERIFY(window.isEnabled());
        QVERIFY(!window.fw_loader()->isVisible());
        // The loader is hidden but keeps the last status it was given.
        QCOMPARE(window.fw_loader()->status_label()->text(), QString("Writing failed"));
    }

    void a_reflash_without_progress_closes_the_device_once_its_settings_are_read()
    {
        listed_window listed({toven});
        main_window& window = listed.window;
        const auto& script = listed.scripts[0];
        auto reads = std::make_shared<zar::test_support::fake_settings_script>();
        zar::test_support::add_fake_settings(*application::instance().devices().at(toven), reads);
        reads->hold_read = true;
        // The open succeeds, but its report has no progress value, so the flash does not count as
        // done and the device has to be closed.
        script->open_reports = {{Kind(2), "Checking the firmware", std::nullopt}};
        // One thread takes the tasks in the order they are started.
        QThreadPool& pool = *QThreadPool::globalInstance();
        const int threads = pool.maxThreadCount();
        pool.setMaxThreadCount(1);
        // A guard at the end of the scope: a shared pointer runs its deleter even when it holds
        // null. It is declared after the window and so runs before the window's end, also when a
        // check fails and returns early; otherwise the held read would never finish.
        const std::shared_ptr<void> restoring(nullptr, [&](void*) {
            reads->hold_read = false;
            pool.setMaxThreadCount(threads);
        });

        select(window, toven);
        window.connections().toggle_connect();
        QVERIFY(eventually_gui([&] { return reads->reads.load() == 1; }));
        // The read has begun and is held, so the close must not have happened yet.
        QCOMPARE(script->closes.load(), 0);

        reads->hold_read = false;
        QVERIFY(settled(window));
        QCOMPARE(script->closes.load(), 1);
        QCOMPARE(dialog_texts(listed.dialogs), QStringList{toven + " can no longer be found"});
        QVERIFY(window.isEnabled());
    }

    void a_reflash_is_decided_for_the_device_that_reported_it()
    {
        listed_window listed({toven, brelo});
        main_window& window = listed.window;
        const auto& reflashing = listed.scripts[0];
        const auto& other = listed.scripts[1];
        reflashing->open_result = false;
        reflashing->open_reports = {{Kind(3), "Writing failed", std::nullopt}};
        reflashing->hold_open = true;
        // Atomic because the thread that opens the device writes it while this one reads it.
        std::atomic<bool> reported{false};
        // A direct connection runs on the thread that emits, so the flag is set without the GUI
        // thread handling an event.
        connect(
            &window.connections(), &zar::zel::device_connections::flash_status_change, &window,
            [&reported] { reported = true; }, Qt::DirectConnection);

        select(window, toven);
        window.connections().toggle_connect();
        // The device has reported; the GUI thread hears of it only once the other has been asked to open.
        QVERIFY(zar::test_support::eventually([&] { return reported.load(); }));
        select(window, brelo);
        window.connections().toggle_connect();
        // Released after the Brelo is selected. When the report is handled the selected device is
        // not the one that failed, so a decision based on the selection would close the wrong one.
        reflashing->hold_open = false;
        QVERIFY(settled(window));

        QCOMPARE(reflashing->closes.load(), 1);
        QCOMPARE(other->closes.load(), 0);
        QVERIFY(application::instance().devices().at(brelo)->is_open());
        QCOMPARE(dialog_texts(listed.dialogs), QStringList({connect_failed, toven + " can no longer be found"}));
        QVERIFY(window.isEnabled());
    }

    void the_loader_closes_and_detaches_a_device_without_progress()
    {
        listed_window listed({toven});
        main_window& window = listed.window;
        const auto& script = listed.scripts[0];
        QVERIFY(connect_now(window, toven));
        // Clears the loader's progress, so finish() sees a flash without any and takes the device
        // for failed.
        window.fw_loader()->reset();
        window.fw_loader()->show();

        window.fw_loader()->finish(zar::zel::device_handle(*window.current_device()));
        QVERIFY(settled(window));

        // A device that was open and healthy is closed as well: the loader goes by the progress it
        // has and not by the state of the device.
        QCOMPARE(script->closes.load(), 1);
        QCOMPARE(dialog_texts(listed.dialogs), QStringList{toven + " can no longer be found"});
        // Detached and listed anew, closed.
        QCOMPARE(window.stack()->currentWidget(), static_cast<QWidget*>(window.home()));
        QVERIFY(!window.current_device()->is_open());
        // The home page and the view of the newly listed device; the old view is gone.
        QCOMPARE(window.stack()->count(), 2);
    }

    void the_loader_rebuilds_the_pages_after_a_successful_flash()
    {
        listed_window listed({toven});
        main_window& window = listed.window;
        auto reads = std::make_shared<zar::test_support::fake_settings_script>();
        zar::test_support::add_fake_settings(*application::instance().devices().at(toven), reads);
        QVERIFY(connect_now(window, toven));
        // Connecting reads the settings once, which is the count that the rebuild is measured
        // against.
        QCOMPARE(reads->reads.load(), 1);
        window.fw_loader()->reset();
        // A progress of 1.0 marks the flash as done, so finish() keeps the device and rebuilds its
        // pages.
        window.fw_loader()->update_status(2, "Firmware written", 1.0);
        window.fw_loader()->show();

        window.fw_loader()->finish(zar::zel::device_handle(*window.current_device()));
        QVERIFY(settled(window));

        // The second read comes from the rebuild: the pages show what the device holds after the
        // flash and not what was read before.
        QCOMPARE(reads->reads.load(), 2);
        QVERIFY(view_of(*window.current_device())->built());
        QVERIFY(window.current_device()->is_open());
        QVERIFY(listed.dialogs.seen.isEmpty());
    }

    // Disconnecting while work runs on the device would cut it short: the close waits for the work,
    // and a second press meanwhile asks for the same close, not for a new connection.
    void a_disconnect_waits_for_the_device_work_that_runs_data()
    {
        QTest::addColumn<bool>("writing");
        QTest::newRow("a settings write, shown busy") << true;
        QTest::newRow("the clock's read of the Info page") << false;
    }

    void a_disconnect_waits_for_the_device_work_that_runs()
    {
        QFETCH(bool, writing);
        // Outlives the device it holds up.
        zar::test_support::answer_gate gate;
        listed_window listed({toven});
        main_window& window = listed.window;
        const auto& script = listed.scripts[0];
        zar::core::device& listed_toven = *application::instance().devices().at(toven);
        // The components are added before the device is opened, because the pages are built from
        // what the device has when it connects.
        listed_toven.add_component(
            std::make_unique<zar::test_support::memory_settings>(zar::test_support::toven2_default_tree()));
        listed_toven.add_component(std::make_unique<zar::test_support::fake_hardware_info>(gate));
        listed_toven.add_component(std::make_unique<zar::test_support::fake_clock>(gate));
        QVERIFY(connect_now(window, toven));
        auto& settings = zar::test_support::settings_of(listed_toven);
        // A failing check leaves the work held; the window's end waits for it.
        const std::shared_ptr<void> releasing(nullptr, [&](void*) {
            settings.held = false;
            gate.open();
        });

        // The two kinds of work are held by different means: the write by the flag in the fake
        // settings, the clock's read by the gate.
        if (writing) {
            settings.held = true;
            window.findChild<QPushButton*>("WriteSettingsButton")->click();
        } else {
            gate.close();
            info_page_of(listed_toven)->clock()->refresh();
        }
        QVERIFY(zar::zel::device_work::instance().running());
        // The window offers no Disconnect while its own task runs; the page's work leaves it offered.
        QCOMPARE(connect_button(window)->isEnabled(), !writing);
        // Called directly and not through the button, which is disabled in the case of the write.
        for (int press = 0; press < 2; ++press)
            window.connections().toggle_connect();
        QCoreApplication::processEvents();
        QCOMPARE(script->closes.load(), 0);
        QVERIFY(listed_toven.is_open());

        settings.held = false;
        gate.open();
        QVERIFY(settled(window));

        QCOMPARE(script->closes.load(), 1);
        // Still one open: the second press did not queue a new connection to follow the close.
        QCOMPARE(script->opens.load(), 1);
        // The held write was completed before the close and not abandoned.
        QCOMPARE(settings.writes.load(), writing ? 1 : 0);
        if (writing)
            QVERIFY(zar::test_support::toast_texts().contains("Settings have been written to the device."));
        QVERIFY(listed.dialogs.seen.isEmpty());
        // The window shows the device as it is now: closed, its page gone home.
        QCOMPARE(window.stack()->currentWidget(), static_cast<QWidget*>(window.home()));
        QCOMPARE(connect_button(window)->text(), QString("Connect"));
        QVERIFY(connect_button(window)->isEnabled());
        QVERIFY(!window.findChild<QPushButton*>("WriteSettingsButton")->isVisibleTo(&window));
        QCOMPARE(dot_colour(window, 0), QColor("#606060"));
    }

    void the_loader_decides_nothing_while_the_program_stops()
    {
        listed_window listed({toven});
        main_window& window = listed.window;
        const auto& script = listed.scripts[0];
        QVERIFY(connect_now(window, toven));
        window.fw_loader()->reset();
        // A failed flash, which on its own would make finish() close and detach the device, as the
        // tests above show.
        window.fw_loader()->update_status(3, "Writing failed", std::nullopt);
        window.fw_loader()->show();
        // Puts the window into the state it has during a flash, so that end_flashing() has
        // something to undo.
        window.setEnabled(false);

        window.end_flashing();
        // The failed flash's end arrives after the stop began.
        window.fw_loader()->finish(zar::zel::device_handle(*window.current_device()));
        QCoreApplication::processEvents();

        QVERIFY(!window.fw_loader()->isVisible());
        QVERIFY(window.isEnabled());
        QVERIFY(!window.tasks().busy());
        // Nothing has been closed or dropped, and no task was started for it: after the stop,
        // finish() leaves the device as it is.
        QCOMPARE(script->closes.load(), 0);
        QVERIFY(application::instance().devices().contains(toven));
        // Errors that come after the stop open no box either, since a box would wait for an answer
        // while the program ends.
        window.create_error_dialog("late");
        QVERIFY(listed.dialogs.seen.isEmpty());
    }
};

ZAR_QTEST(device_connections_test)
#include "device_connections_test.moc"
