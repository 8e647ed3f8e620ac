/*
 * Runs main windows over fake devices and checks what a firmware or accessory flash does to the
 * window, the progress loader, the device list and the message boxes. One fixture holds a single
 * connected device with a scripted updater and accessory; the other lists a changeable set of
 * fakes, for tests where devices come and go. A test scripts the flash, asks the window for it,
 * waits while events are handled, then checks the boxes, searches and closes and their order. The
 * device list belongs to the application instance and outlives a window, so both fixtures empty it
 * at their end. Flags read by work off the GUI thread are atomic.
 */
#include "app/application/application.hpp"
#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/devices/run_off_gui.hpp"
#include "app/navigation/page_viewer.hpp"
#include "app/pages/firmware/fw_page.hpp"
#include "app/progress/fw_progress_window.hpp"
#include "app/shell/device_connections.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/firmware/fw_extract.hpp"
#include "tests/app/support/event_log.hpp"
#include "tests/app/support/fake_device.hpp"
#include "tests/app/support/fake_firmware.hpp"
#include "tests/app/support/firmware_cache.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/support/eventually.hpp"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QThreadPool>
#include <atomic>
#include <filesystem>
#include <map>
#include <new>
#include <stdexcept>
#include <utility>

using zar::core::event_level;
using zar::test_support::eventually_gui;
using zar::test_support::fake_accessory_flasher;
using zar::test_support::fake_script;
using zar::test_support::fake_updater;
using zar::test_support::settled;
using zar::zel::application;
using zar::zel::main_window;
using zar::zel::view_of;
using Kind = zarorv::Device::OpenStatusType;

// Named, as the test class's lambdas capture them.
namespace flash_worker_fixtures {

// Serves as the selector's text, the key in the application's device list and the start of the
// expected box texts, so these stay in step.
const QString flashed_toven = "Orvix TOVEN 2 X60001";

// Boxes and searches in the order they happened, with the loader's close among them.
struct flash_journal_dialogs : zar::test_support::scripted_dialogs {
    // Journals the box before handing it on, so the entry stands in call order. The prefix keeps
    // box texts apart from the bare "search" and "close" entries.
    void critical(QWidget* parent, const QString& title, const QString& text) override
    {
        journal.append("box: " + text);
        scripted_dialogs::critical(parent, title, text);
    }
    QStringList journal;
};

// A main window with one connected device that has a software updater and an accessory; each
// search finds the device again, as a new object over the same script.
std::shared_ptr<const zar::core::fw_repo> some_package()
{
    // An empty package is enough, as the scripted flashes either ignore it or hand it to
    // flash_done, which ignores it too.
    return std::make_shared<zar::core::fw_extract>();
}

// A flash that reports its end, as the library's does.
bool flash_done(const zar::core::fw_repo&, const zar::core::status_callback& status)
{
    status(Kind(2), "Firmware written", 1.0);
    return true;
}

// The fixture owns the window but not the two components: their raw pointers go stale once the
// device that owns them is dropped. A refresh that lists the device anew does not bring them back.
struct flash_window {
    flash_window()
    {
        zar::test_support::start_application_once();
        // Has to come before the first device() call, as the search fills the list that device()
        // looks in.
        window.refresh_devices();
        // The raw pointer is kept on the way into the unique_ptr, so a test can go on scripting
        // the component after the device has taken it over.
        device().add_component(std::unique_ptr<fake_updater>(updater = new fake_updater));
        // Tests flash this accessory under the id 7 given here.
        device().add_component(std::unique_ptr<fake_accessory_flasher>(
            accessory = new fake_accessory_flasher({{7, {.max_size = 0xFFFFFFFF, .name = "SFP 1"}}})));
        QObject::connect(window.fw_loader(), &zar::zel::progress_window::about_to_close, window.fw_loader(),
                         [this] { dialogs.journal.append("close"); });
        // toggle_connect takes no argument and works on the selected device, so the selection has
        // to be made first.
        window.selector()->setCurrentText(flashed_toven);
        window.connections().toggle_connect();
    }
    ~flash_window()
    {
        // A held flash polls this flag. Were it still false, waitForDone below would wait for as
        // long as the poll goes on.
        release = true;
        // The pool may still read the device; the window goes before the devices it shows.
        QThreadPool::globalInstance()->waitForDone();
        owned_window.reset();
        application::instance().devices().clear();
    }

    // Looks the device up on each call because a refresh can put a new object under the same name;
    // a reference kept across one may dangle. Throws std::out_of_range if the device is not
    // listed.
    zar::core::device& device() const { return *application::instance().devices().at(flashed_toven); }
    // Starts a flash that holds until `release` is set; `flashing` tells when it is under way.
    void start_held_flash()
    {
        // The lambda runs off the GUI thread. It sets `flashing` before it waits, so a test that
        // sees the flag knows the flash has begun and cannot end until `release` is set or the
        // poll gives up.
        updater->set_flash([this](const zar::core::fw_repo& repo, const zar::core::status_callback& status) {
            flashing = true;
            zar::test_support::eventually([this] { return release.load(); });
            return flash_done(repo, status);
        });
        window.flash_device(updater, some_package());
    }
    // Called from the initializer of owned_window, before the constructor's body and before the
    // members declared below that one exist. The search it makes may use only what is declared
    // above: dialogs and script.
    zar::zel::main_window_setup setup()
    {
        zar::zel::main_window_setup made;
        made.discovery = [this] {
            dialogs.journal.append("search");
            zar::zel::device_list found;
            // The shared script carries the link's state from one device object to the next, so an
            // unplug or a count of closes survives a new search.
            found.push_back(zar::test_support::fake_device(flashed_toven.toStdString(), script));
            return found;
        };
        return made;
    }

    // Declared first and so destroyed last: the search and the loader's close both write to its
    // journal.
    flash_journal_dialogs dialogs;
    std::shared_ptr<fake_script> script = std::make_shared<fake_script>();
    std::unique_ptr<main_window> owned_window = std::make_unique<main_window>(nullptr, setup());
    main_window& window = *owned_window;
    fake_updater* updater = nullptr;
    fake_accessory_flasher* accessory = nullptr;
    // Set by the GUI thread and polled by the held flash; `flashing` goes the other way.
    std::atomic<bool> release{false};
    std::atomic<bool> flashing{false};
};

// A package for the fixture's device in the program's firmware cache, whose image of the chip "Main"
// differs from what the device runs, for as long as the object lives.
struct cached_package {
    explicit cached_package(const zar::core::device& device)
        : file(zar::test_support::cache_package(device.firmware_key(), version,
                                                zar::test_support::package_of(version, {{"main", {2, 0, 0, 0}}})))
    {}
    // Removes the folder around the package, not just the file.
    ~cached_package() { std::filesystem::remove_all(file.parent_path()); }
    // A copy would remove the package in its destructor while the first object still counts on it.
    cached_package(const cached_package&) = delete;
    cached_package& operator=(const cached_package&) = delete;

    // Has to stay above `file`: members are initialized in the order of declaration, and `file` is
    // made from the version.
    const zar::core::fw_version version{1, 0, 0, 0};
    const std::filesystem::path file;
};

// The fixture's Firmware page, showing the package against the chip once the device has answered.
zar::zel::fw_page* firmware_page_with_package(flash_window& f)
{
    // The chips are set before the page is refreshed, as the refresh is what reads them. The
    // package has to be in the cache already, so callers make a cached_package first.
    f.updater->set_chips({zar::test_support::chip("Main", "main", {1, 0, 0, 0})});
    zar::zel::fw_page* page = view_of(f.device())->firmware_page();
    page->refresh_fw_info();
    // Gives null if the page is still busy when the wait ends; callers check for it before using
    // the page.
    return eventually_gui([&] { return !page->busy(); }) ? page : nullptr;
}

// Counts entries equal to "search", so a box whose text merely contains the word is left out.
qsizetype searches(const QStringList& journal)
{
    return journal.count("search");
}

const QString other_brelo = "Brelo 4-2 Y80001";

// A window listing the fakes that `present` names, each over its own script; components are added
// once a device is listed. Device work can be held running.
struct listing_window {
    // Lists the devices but connects none; a test does that through connect(), one device at a
    // time.
    explicit listing_window(QStringList listed) : present(std::move(listed))
    {
        zar::test_support::start_application_once();
        window.refresh_devices();
    }
    // Same order as in flash_window: held work is let go, the pool drains, the window goes, and
    // the devices it shows go last.
    ~listing_window()
    {
        release = true;
        QThreadPool::globalInstance()->waitForDone();
        owned_window.reset();
        application::instance().devices().clear();
    }

    // Gives null for a device that is not listed, where flash_window::device() throws. The pointer
    // holds only until the device is dropped from the list.
    zar::core::device* listed(const QString& description) const
    {
        const auto& devices = application::instance().devices();
        const auto found = devices.find(description);
        return found != devices.end() ? found->second.get() : nullptr;
    }
    // Selects the device as well as opening it, so after two calls both devices are open and the
    // second one is shown.
    void connect(const QString& description)
    {
        window.selector()->setCurrentText(description);
        window.connections().toggle_connect();
    }
    // Device work of some page that runs until `release` is set.
    void hold_device_work()
    {
        // The result is ignored: what counts is that the work is still running, since a flash or a
        // detach asked for meanwhile has to wait for it.
        zar::zel::run_off_gui(
            &window, [this] { return zar::test_support::eventually([this] { return release.load(); }); }, [](bool) {});
    }
    // The device leaves the attached ones, and its link reports it.
    void unplug(const QString& description)
    {
        // Taken out first, so a search set off by the detach no longer finds the device. Sending
        // the posted events delivers a queued report before this returns.
        present.removeAll(description);
        scripts.at(description)->unplug();
        QCoreApplication::sendPostedEvents();
    }
    // Gives the texts in the order shown and without a prefix, so a test can compare the whole
    // list and notice an extra box as well as a missing one.
    QStringList boxes() const
    {
        QStringList texts;
        for (const auto& shown : dialogs.seen)
            texts << shown.text;
        return texts;
    }
    zar::zel::main_window_setup setup()
    {
        zar::zel::main_window_setup made;
        made.discovery = [this] {
            zar::zel::device_list found;
            for (const QString& description : present) {
                // The first search that finds a name makes its script and later ones reuse it.
                // Counts such as `closes` therefore add up over all the objects made for one
                // device.
                auto& script = scripts[description];
                if (!script)
                    script = std::make_shared<fake_script>();
                found.push_back(zar::test_support::fake_device(description.toStdString(), script));
                // Runs before the list is returned, so a component added here is in place when the
                // window first sees the device.
                if (on_found)
                    on_found(*found.back());
            }
            return found;
        };
        return made;
    }

    zar::test_support::scripted_dialogs dialogs;
    // This, the scripts and on_found stand above owned_window because the search handed to the
    // window reads all three.
    QStringList present;
    std::map<QString, std::shared_ptr<fake_script>> scripts;
    // Runs on each device a search finds.
    std::function<void(zar::core::device&)> on_found;
    std::atomic<bool> release{false};
    std::unique_ptr<main_window> owned_window = std::make_unique<main_window>(nullptr, setup());
    main_window& window = *owned_window;
};

// An updater whose objects take the same storage while it is free, as the next allocation takes a
// freed component's address.
struct recycled_updater : fake_updater {
    // Declared in the class so that both a plain new and make_unique use them; other updaters keep
    // to the normal heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* object);
};

// Room for one object. The alignment is spelled out because an array of bytes alone promises none
// that fits the class.
alignas(recycled_updater) unsigned char recycled_storage[sizeof(recycled_updater)];
bool recycled_storage_taken = false;

void* recycled_updater::operator new(std::size_t size)
{
    // While one object holds the slot, a second comes from the heap. A larger request, as from a
    // derived class, goes there too.
    if (recycled_storage_taken || size > sizeof(recycled_storage))
        return ::operator new(size);
    recycled_storage_taken = true;
    return recycled_storage;
}

void recycled_updater::operator delete(void* object)
{
    // The address tells where the object came from. Only the slot's own object frees the slot;
    // anything else goes back to the heap.
    if (object == recycled_storage)
        recycled_storage_taken = false;
    else
        ::operator delete(object);
}

} // namespace flash_worker_fixtures

using namespace flash_worker_fixtures;

// Qt Test runs each private slot as a test of its own. Each builds its fixture locally, so no
// window or device carries over from one to the next.
class flash_worker_test : public QObject {
    Q_OBJECT

private slots:
    void a_flash_disables_the_window_and_a_success_shows_the_firmware_page_again()
    {
        flash_window f;
        QVERIFY(settled(f.window));
        std::atomic<bool> release{false};
        f.updater->set_flash([&](const zar::core::fw_repo& repo, const zar::core::status_callback& status) {
            // Sent before the hold, so the loader has a line to show while the flash is still
            // running.
            status(Kind(2), "Writing", 0.5);
            zar::test_support::eventually([&] { return release.load(); });
            return flash_done(repo, status);
        });

        f.window.flash_device(f.updater, some_package());

        // Checked without a wait: the window has to be disabled by the time flash_device returns,
        // before the user could start something else.
        QVERIFY(!f.window.isEnabled());
        QVERIFY(f.window.fw_loader()->isVisible());
        // Polled, as the line comes from another thread and reaches the label only once the GUI
        // handles events.
        QVERIFY(eventually_gui([&] { return f.window.fw_loader()->status_label()->text() == "Writing"; }));
        release = true;
        QVERIFY(settled(f.window));
        QVERIFY(f.window.isEnabled());
        QVERIFY(!f.window.fw_loader()->isVisible());
        zar::zel::device_view* view = view_of(f.device());
        QVERIFY(view->built());
        // The cast gives both sides of QCOMPARE one type.
        QCOMPARE(view->viewer()->stack()->currentWidget(), static_cast<QWidget*>(view->firmware_page()));
        QVERIFY(!f.dialogs.journal.contains("box: Failed to update firmware"));
    }

    void a_failed_device_flash_shows_the_box_then_closes_then_refreshes()
    {
        flash_window f;
        QVERIFY(settled(f.window));
        const zar::test_support::event_log log;
        // The library reports why as a failure line.
        f.updater->set_flash([](const zar::core::fw_repo&, const zar::core::status_callback& status) {
            status(Kind(2), "Writing", 0.5);
            status(Kind(3), "Writing failed", std::nullopt);
            return false;
        });
        // The fixture has already searched once. Left in, that early entry would be the one
        // indexOf finds, and the order below could not be checked.
        f.dialogs.journal.clear();

        f.window.flash_device(f.updater, some_package());
        QVERIFY(settled(f.window));

        const QStringList& journal = f.dialogs.journal;
        const qsizetype box = journal.indexOf("box: Failed to update firmware");
        QVERIFY(box >= 0);
        // A missing entry fails here too: indexOf gives -1, which no found index is below.
        QVERIFY(box < journal.indexOf("close"));
        QVERIFY(journal.indexOf("close") < journal.indexOf("search"));
        // The whole list is compared, so "Writing failed" must not show up as a second error
        // beside the box's text.
        QCOMPARE(log.at(event_level::error), QStringList{"Failed to update firmware"});
        // Closed and detached by the loader, listed anew by the refresh.
        QVERIFY(application::instance().devices().contains(flashed_toven));
        QVERIFY(!f.window.current_device()->is_open());
        QVERIFY(f.window.isEnabled());
    }

    void an_exception_out_of_a_flash_is_a_failure()
    {
        // Neither flash reports a status line first, so the exception is all the worker has to go
        // on.
        const std::function<void()> throws[] = {[] { throw std::bad_alloc(); },
                                                [] { throw std::runtime_error("archive"); }};
        for (const auto& raise : throws) {
            // Made anew for each exception, as a failed flash drops the device and the updater
            // with it.
            flash_window f;
            QVERIFY(settled(f.window));
            f.updater->set_flash([&](const zar::core::fw_repo&, const zar::core::status_callback&) -> bool {
                // Should raise() ever come back, the flash would count as a success and no box
                // would appear, so the box below can only stem from the exception.
                raise();
                return true;
            });

            f.window.flash_device(f.updater, some_package());
            QVERIFY(settled(f.window));

            QVERIFY(f.dialogs.journal.contains("box: Failed to update firmware"));
            QVERIFY(f.window.isEnabled());
        }
    }

    void a_failed_accessory_flash_ends_with_its_line_and_asks_for_no_refresh()
    {
        struct outcome {
            const char* what;
            bool accessory;
            qsizetype searches_after_close;
        };
        // The loader's close detaches the device, which searches once; a failed device flash adds
        // the worker's own refresh.
        const outcome cases[] = {{"device", false, 2}, {"accessory", true, 1}};
        for (const outcome& c : cases) {
            flash_window f;
            QVERIFY(settled(f.window));
            // Both components are set to fail, though each case asks for only one of them, so the
            // two runs differ in nothing but the kind of flash.
            f.updater->set_flash([](const zar::core::fw_repo&, const zar::core::status_callback&) { return false; });
            f.accessory->body = [](std::uint32_t, const std::vector<std::uint8_t>&) { return false; };
            // Drops the fixture's own search, which would otherwise raise both counts by one.
            f.dialogs.journal.clear();

            if (c.accessory)
                f.window.flash_accessory(f.accessory, 7, {1, 2, 3});
            else
                f.window.flash_device(f.updater, some_package());
            QVERIFY(settled(f.window));

            const QString failure = c.accessory ? "Failed to update accessory firmware" : "Failed to update firmware";
            QVERIFY2(f.dialogs.journal.contains("box: " + failure), c.what);
            // Asks for a failed loader in the accessory case only; for a device flash the
            // condition holds either way.
            QVERIFY2(f.window.fw_loader()->failed() || !c.accessory, c.what);
            if (c.accessory)
                QCOMPARE(f.window.fw_loader()->status_label()->text(), failure);
            QCOMPARE(searches(f.dialogs.journal), c.searches_after_close);
        }
    }

    void a_flash_that_fails_after_its_chips_were_flashed_says_so_in_its_box_and_log()
    {
        const QString told = "The firmware was flashed to ZCHIP, SCHIP, but the device could not be opened again "
                             "afterwards: Device not found";
        flash_window f;
        QVERIFY(settled(f.window));
        f.updater->set_flash([](const zar::core::fw_repo&, const zar::core::status_callback&) { return false; });
        // The updater's own account takes the place of the general text, in the box and in the log
        // alike; the checks below rule out that both are shown.
        f.updater->set_failure(told.toStdString());
        const zar::test_support::event_log log;
        f.dialogs.journal.clear();

        f.window.flash_device(f.updater, some_package());
        QVERIFY(settled(f.window));

        QVERIFY(f.dialogs.journal.contains("box: " + told));
        QVERIFY(!f.dialogs.journal.contains("box: Failed to update firmware"));
        QCOMPARE(log.at(event_level::error), QStringList{told});
    }

    void an_accessory_flash_gets_the_image_it_was_given()
    {
        flash_window f;
        QVERIFY(settled(f.window));

        f.window.flash_accessory(f.accessory, 7, {9, 8, 7});
        QVERIFY(settled(f.window));

        // Exactly one flash, with the id and the bytes in the order given: a swapped or cut image
        // would show in the comparison.
        QCOMPARE(f.accessory->flashed.size(), std::size_t(1));
        QCOMPARE(f.accessory->flashed[0].first, 7u);
        QCOMPARE(f.accessory->flashed[0].second, (std::vector<std::uint8_t>{9, 8, 7}));
        QVERIFY(f.dialogs.journal.indexOf("box: Failed to update accessory firmware") < 0);
    }

    void a_second_flash_right_after_the_first_joins_it()
    {
        flash_window f;
        QVERIFY(settled(f.window));
        f.updater->set_flash(flash_done);

        // The test handles no events between the two calls, so the second is made before the GUI
        // has been told of the first one's end. Both have to reach the updater, hence the count of
        // 2.
        f.window.flash_device(f.updater, some_package());
        f.window.flash_device(f.updater, some_package());
        QVERIFY(settled(f.window));

        QCOMPARE(f.updater->flashes(), 2);
        QVERIFY(f.window.isEnabled());
        QVERIFY(!f.window.fw_loader()->isVisible());
    }

    void the_firmware_page_asks_the_device_nothing_while_a_flash_runs()
    {
        flash_window f;
        QVERIFY(settled(f.window));
        f.start_held_flash();
        QVERIFY(eventually_gui([&] { return f.flashing.load(); }));

        // Taken once the flash is under way, so reads made while the window was set up do not
        // count.
        const int asked = f.updater->reads();
        view_of(f.device())->firmware_page()->refresh();
        // That nothing happens cannot be waited for. Twenty rounds of events give a read queued by
        // mistake the chance to start.
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(f.updater->reads(), asked);

        f.release = true;
        QVERIFY(settled(f.window));
        // The rebuilt page reads the flashed chips.
        QVERIFY(eventually_gui([&] { return f.updater->reads() > asked; }));
    }

    void a_flash_asked_for_while_the_page_reads_starts_once_the_read_has_ended()
    {
        flash_window f;
        // Made before the page reads its firmware, so the package is in the cache when the page
        // looks for one.
        const cached_package cached(f.device());
        QVERIFY(settled(f.window));
        zar::zel::fw_page* page = firmware_page_with_package(f);
        QVERIFY(page != nullptr);
        QVERIFY(page->flash_button()->isEnabled());

        // The device holds its answer to the next read: the rows shown are the answer before.
        f.updater->hold_read = true;
        const int asked = f.updater->reads();
        page->refresh_fw_info();
        // The count goes up when the read starts, not when it ends, so from here on the read is
        // known to be held inside the device.
        QVERIFY(eventually_gui([&] { return f.updater->reads() > asked; }));
        QVERIFY(page->busy());
        QVERIFY(!page->flash_button()->isEnabled());

        // Asked for all the same, the flash waits: a flash begun would have ended once joined.
        f.updater->set_flash(flash_done);
        f.window.flash_device(f.updater, page->package());
        QVERIFY(!f.window.isEnabled());
        QVERIFY(f.window.fw_loader()->isVisible());
        f.window.connections().join_flash();
        QCOMPARE(f.updater->flashes(), 0);
        // Nor does the page ask again meanwhile.
        page->refresh_fw_info();
        // One more than before the held read: if 3 reads had been made, the count stays at 4
        // although the page was refreshed twice.
        QCOMPARE(f.updater->reads(), asked + 1);

        f.updater->hold_read = false;
        QVERIFY(settled(f.window));
        QCOMPARE(f.updater->flashes(), 1);
        QVERIFY(f.window.isEnabled());
        QVERIFY(!f.dialogs.journal.contains("box: Failed to update firmware"));
    }

    void a_device_dropped_while_its_flash_waits_is_not_flashed()
    {
        flash_window f;
        const cached_package cached(f.device());
        QVERIFY(settled(f.window));
        zar::zel::fw_page* page = firmware_page_with_package(f);
        QVERIFY(page != nullptr);
        f.updater->hold_read = true;
        const int asked = f.updater->reads();
        page->refresh_fw_info();
        QVERIFY(eventually_gui([&] { return f.updater->reads() > asked; }));

        // The device goes, then a flash is asked for: both wait for the read, in that order.
        f.script->unplug();
        // Delivers the detach before the flash is asked for, which fixes the order in which the
        // two wait.
        QCoreApplication::sendPostedEvents();
        f.window.flash_device(f.updater, page->package());
        // The updater is still alive here, as its device is dropped only after the held read. Once
        // the window has settled the pointer must not be used.
        f.updater->hold_read = false;
        QVERIFY(settled(f.window));

        // The updater went with its device (AddressSanitizer would see it used): the flash fails.
        const QStringList& journal = f.dialogs.journal;
        const qsizetype gone = journal.indexOf("box: " + flashed_toven + " can no longer be found");
        QVERIFY(gone >= 0);
        QVERIFY(journal.indexOf("box: Failed to update firmware") > gone);
        QVERIFY(f.window.isEnabled());
    }

    void the_loader_closes_the_device_it_flashed_not_the_one_selected()
    {
        listing_window f({flashed_toven, other_brelo});
        // Connected first, so the device to be flashed is the one selected when work starts, and
        // this one takes its place once that is gone.
        f.connect(other_brelo);
        QVERIFY(settled(f.window));
        f.connect(flashed_toven);
        QVERIFY(settled(f.window));
        auto* updater = new fake_updater;
        f.listed(flashed_toven)->add_component(std::unique_ptr<fake_updater>(updater));
        zar::core::device* other = f.listed(other_brelo);
        // A QPointer turns null when its view is destroyed, so a view rebuilt at the same address
        // would not pass for the old one.
        const QPointer<zar::zel::device_view> other_view = view_of(*other);

        // The flashed device goes while some work runs, and its flash is asked for before the end.
        f.hold_device_work();
        f.unplug(flashed_toven);
        f.window.flash_device(updater, some_package());
        f.release = true;
        QVERIFY(settled(f.window));

        QCOMPARE(f.boxes(), QStringList({flashed_toven + " can no longer be found", "Failed to update firmware"}));
        // The other device, shown now, keeps its link, its object and its page.
        QCOMPARE(f.window.current_device(), other);
        QVERIFY(other->is_open());
        // The script counts closes over all objects of the device, so closing it and opening it
        // again would show as well.
        QCOMPARE(f.scripts.at(other_brelo)->closes.load(), 0);
        QCOMPARE(view_of(*other), other_view.data());
        QVERIFY(f.window.isEnabled());
        QVERIFY(!f.window.fw_loader()->isVisible());
    }

    void a_flash_asked_for_while_another_waits_leaves_the_decision_about_the_first_to_it()
    {
        listing_window f({flashed_toven, other_brelo});
        f.connect(other_brelo);
        QVERIFY(settled(f.window));
        f.connect(flashed_toven);
        QVERIFY(settled(f.window));
        auto* failing = new fake_updater;
        failing->set_flash([](const zar::core::fw_repo&, const zar::core::status_callback&) { return false; });
        f.listed(flashed_toven)->add_component(std::unique_ptr<fake_updater>(failing));
        // Counted here: a device closed by mistake would go, and its updater with it.
        std::atomic<int> successes{0};
        auto* succeeding = new fake_updater;
        succeeding->set_flash([&successes](const zar::core::fw_repo& repo, const zar::core::status_callback& status) {
            ++successes;
            return flash_done(repo, status);
        });
        f.listed(other_brelo)->add_component(std::unique_ptr<fake_updater>(succeeding));

        // Both flashes wait for some work; the second is asked for before the first has begun.
        f.hold_device_work();
        // The first flash fails and the second succeeds, on different devices. Were the second
        // outcome applied to the first flash, the failed device would stay open or the good one
        // would be closed.
        f.window.flash_device(failing, some_package());
        f.window.flash_device(succeeding, some_package());
        f.release = true;
        QVERIFY(settled(f.window));

        QCOMPARE(successes.load(), 1);
        // The failure box comes before the one for the lost device: the close that detaches it
        // follows from the failure.
        QCOMPARE(f.boxes(), QStringList({"Failed to update firmware", flashed_toven + " can no longer be found"}));
        QCOMPARE(f.scripts.at(flashed_toven)->closes.load(), 1);
        QCOMPARE(f.scripts.at(other_brelo)->closes.load(), 0);
        QVERIFY(f.listed(other_brelo)->is_open());
        QVERIFY(f.window.isEnabled());
        QVERIFY(!f.window.fw_loader()->isVisible());
    }

    void a_device_listed_in_the_flashed_devices_place_is_not_flashed()
    {
        listing_window f({flashed_toven});
        f.connect(flashed_toven);
        QVERIFY(settled(f.window));
        auto* gone_updater = new recycled_updater;
        f.listed(flashed_toven)->add_component(std::unique_ptr<recycled_updater>(gone_updater));
        // Counted here: the device listed later may go before the test ends.
        std::atomic<int> later_flashes{0};
        bool listed_later = false;
        // Later searches find the other device again, as objects that are dropped.
        f.on_found = [&](zar::core::device& found) {
            // Only the first device found from now on gets an updater. Later objects are left as
            // they are, so the slot is not asked for again.
            if (std::exchange(listed_later, true))
                return;
            // Takes the slot the first updater left, if that is free by now. The pointer given to
            // flash_device then points at a live updater of another device.
            auto made = std::make_unique<recycled_updater>();
            made->set_flash([&later_flashes](const zar::core::fw_repo& repo, const zar::core::status_callback& status) {
                ++later_flashes;
                return flash_done(repo, status);
            });
            found.add_component(std::move(made));
        };

        // The device goes and another comes in its place while the flash waits.
        f.hold_device_work();
        // Set before the unplug, so the search that follows finds only the other device.
        f.present = QStringList{other_brelo};
        f.unplug(flashed_toven);
        f.window.flash_device(gone_updater, some_package());
        f.release = true;
        QVERIFY(settled(f.window));

        // Makes sure the situation came about at all; without a newly listed device the zero below
        // would prove nothing.
        QVERIFY(listed_later);
        QCOMPARE(later_flashes.load(), 0);
        QCOMPARE(f.boxes(), QStringList({flashed_toven + " can no longer be found", "Failed to update firmware"}));
        QVERIFY(f.listed(other_brelo) != nullptr);
        QVERIFY(f.window.isEnabled());
    }

    void a_failed_flash_closes_its_device_once_the_work_it_held_back_has_ended()
    {
        // Outlive the work that reads them.
        std::atomic<bool> asking{false};
        std::atomic<bool> answering{false};
        flash_window f;
        // Holds no object and is there for its deleter, which runs even for a null pointer.
        // Declared after the fixture, it is destroyed first, so an early return lets the held work
        // end before the fixture waits for the pool.
        const std::shared_ptr<void> answered(nullptr, [&](void*) { answering = true; });
        QVERIFY(settled(f.window));
        f.updater->set_flash([&f](const zar::core::fw_repo&, const zar::core::status_callback&) {
            f.flashing = true;
            zar::test_support::eventually([&f] { return f.release.load(); });
            return false;
        });
        f.window.flash_device(f.updater, some_package());
        QVERIFY(eventually_gui([&] { return f.flashing.load(); }));
        // Some page asks the device while the flash runs; let go at its end, the device holds its answer.
        zar::zel::run_off_gui(
            view_of(f.device()),
            [&] {
                asking = true;
                return zar::test_support::eventually([&] { return answering.load(); });
            },
            [](bool) {});

        f.release = true;
        // The work begins only when the flash has ended, so `asking` turning true marks the moment
        // between the two.
        QVERIFY(eventually_gui([&] { return asking.load(); }));
        QVERIFY(!f.window.tasks().busy());
        // The window's own tasks are done, yet the device stays open because the page's work is
        // still using it.
        QCOMPARE(f.script->closes.load(), 0);

        answering = true;
        QVERIFY(settled(f.window));
        QCOMPARE(f.script->closes.load(), 1);
        const QStringList& journal = f.dialogs.journal;
        const qsizetype failed = journal.indexOf("box: Failed to update firmware");
        QVERIFY(failed >= 0);
        QVERIFY(journal.indexOf("box: " + flashed_toven + " can no longer be found") > failed);
        QVERIFY(f.window.isEnabled());
    }

    void a_detach_reported_mid_flash_waits_for_the_flash_to_end()
    {
        flash_window f;
        QVERIFY(settled(f.window));
        f.start_held_flash();
        QVERIFY(eventually_gui([&] { return f.flashing.load(); }));

        f.script->unplug();
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();
        // The view is still there after the events were handled, so the detach has been put off,
        // not merely left undelivered.
        QVERIFY(view_of(f.device()) != nullptr);
        QVERIFY(!f.dialogs.journal.contains("box: " + flashed_toven + " can no longer be found"));

        f.release = true;
        QVERIFY(settled(f.window));
        const qsizetype gone = f.dialogs.journal.indexOf("box: " + flashed_toven + " can no longer be found");
        // A missing box gives -1 and fails here too, as no index is below -1.
        QVERIFY(gone > f.dialogs.journal.indexOf("close"));
        QVERIFY(f.window.isEnabled());
    }
};

// The generated file is included below because the class with Q_OBJECT is declared in a source
// file, not in a header.
ZAR_QTEST(flash_worker_test)
#include "flash_worker_test.moc"
