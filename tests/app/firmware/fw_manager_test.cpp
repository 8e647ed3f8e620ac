/*
 * Drives the firmware manager window inside a running program and reads the outcome from its
 * widgets, the test server's request log and the files in the user's cache. Server answers and a
 * shipped package are set up before the run starts; cached packages are added inside it, before
 * the manager opens. List fetches and downloads go on while the event loop turns, so tests wait
 * for them, whereas a local delete is checked right after the click. Most tests hold the manager
 * in a scope guard, which closes it even when a check fails.
 */
#include "app/application/application.hpp"
#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/firmware/fw_manager.hpp"
#include "app/pages/firmware/fw_page.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/paths/program_paths.hpp"
#include "tests/app/pages/fw_page_fixtures.hpp"
#include "tests/app/support/firmware_cache.hpp"
#include "tests/app/support/firmware_server.hpp"
#include "tests/app/support/main_window_steps.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/app/support/window_spots.hpp"
#include "tests/support/device/served_models.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

using zar::core::fw_version;
using zar::test_support::combo_texts;
using zar::test_support::eventually_gui;
using zar::test_support::firmware_server;
using zar::test_support::package_of;
using zar::test_support::place_centre;
using zar::test_support::run_with;
using zar::test_support::scripted_dialogs;
using zar::test_support::user_firmware_root;
using zar::test_support::window_spot;
using zar::test_support::window_spots;
using zar::zel::fw_manager;

namespace fw_manager_cases {

const fw_version manager_v3{3, 4, 5, 6};
// Channel, then version, then the families with a package of it. The version has to be manager_v3
// written out, as the packages are served and looked for under that one.
const std::string three_families = R"({"release":{"3.4.5.6":["brlo4","toven2","toven3"]}})";

zar::test_support::bytes package_at(const fw_version& version)
{
    return package_of(version, {{"main", version}});
}

zar::test_support::http_test_response missing()
{
    zar::test_support::http_test_response response;
    response.status = 404;
    return response;
}

// A set, so the order of the check boxes does not matter to the tests.
std::set<QString> box_texts(const fw_manager::tab_panel& panel)
{
    std::set<QString> texts;
    for (const QCheckBox* box : panel.boxes)
        texts.insert(box->text());
    return texts;
}

bool all_checked(const fw_manager::tab_panel& panel)
{
    // Also true for a panel without boxes, so a test needs another check that there are some.
    return std::all_of(panel.boxes.begin(), panel.boxes.end(), [](const QCheckBox* box) { return box->isChecked(); });
}

// Every package file in the user's cache, as "<version>/<name>".
std::set<std::string> cached_files()
{
    std::set<std::string> files;
    // The directory iterator throws on a folder that does not exist; a cache not yet created
    // counts as empty.
    if (!std::filesystem::exists(user_firmware_root()))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(user_firmware_root())) {
        // Folders are passed over, so an empty version folder does not count as cached firmware.
        if (entry.is_regular_file())
            files.insert(std::filesystem::relative(entry.path(), user_firmware_root()).string());
    }
    return files;
}

// A package in the program's own firmware folder, removed with its version's folder at scope end.
// Its family is one no other test's device has, as the folder is the build's.
struct shipped_package {
    shipped_package(const std::string& key, const fw_version& version)
        : folder(zar::core::program_resource_dir() / "firmware" / version.to_string())
    {
        std::filesystem::create_directories(folder);
        const auto bytes = package_at(version);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk when the constructor returns.
        std::ofstream(folder / (key + ".bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Removes the whole version folder with all that is in it, so the version must be one that
    // nothing else in the program's folder uses.
    ~shipped_package() { std::filesystem::remove_all(folder); }
    // A copy's destructor would remove the folder while the first object still counts on it.
    shipped_package(const shipped_package&) = delete;
    shipped_package& operator=(const shipped_package&) = delete;

    std::filesystem::path folder;
};

// The manager is closed when the test leaves, also through a failed check, so the run can end.
struct open_manager {
    // Once the server's list has come, unless the manager is to be seen as it opens.
    explicit open_manager(zar::zel::main_window& window, bool listed = true) : window(window)
    {
        window.open_fw_manager();
        if (listed)
            zar::test_support::manager_idle(**this);
    }
    ~open_manager()
    {
        // The window is asked again, as the test may have closed the manager itself; once that one
        // is destroyed, the window returns null.
        if (window.firmware_manager() != nullptr)
            window.firmware_manager()->close();
    }
    // Looks the manager up at each use and does not check for null, so it may be used only while
    // the manager exists.
    fw_manager& operator*() const { return *window.firmware_manager(); }

    zar::zel::main_window& window;
};

// Checks every Remote box, downloads, and waits for the run's end.
bool download_all(fw_manager& manager)
{
    manager.remote_panel().select_all->setChecked(true);
    manager.remote_panel().action->click();
    // A run that fails meets this condition as well as one that succeeds, so true means only that
    // the run is over. The callers look at the cache, the requests or the widgets for how it went.
    return eventually_gui([&] { return !manager.busy() && manager.remote_panel().action->isEnabled(); });
}

} // namespace fw_manager_cases

using namespace fw_manager_cases;

class fw_manager_test : public QObject {
    Q_OBJECT

private slots:
    void a_download_probes_every_family_then_fetches_each_into_the_cache()
    {
        firmware_server remote;
        scripted_dialogs dialogs;
        remote.manifest(three_families);
        // The server needs a package for each family that the list names, as select_all asks for
        // them all.
        for (const char* key : {"brlo4", "toven2", "toven3"})
            remote.package(key, manager_v3, package_at(manager_v3));
        run_with([&](zar::zel::main_window& window) {
            const open_manager opened(window);
            fw_manager& manager = *opened;
            // The main window is disabled for as long as the manager is open, and enabled again as
            // soon as it closes.
            QVERIFY(!window.isEnabled());
            QCOMPARE(manager.size(), QSize(600, 400));
            QCOMPARE(manager.tabs()->tabText(0), QString("Remote"));
            QCOMPARE(manager.tabs()->tabText(1), QString("Local"));
            QCOMPARE(combo_texts(*manager.remote_panel().versions), QStringList{"3.4.5.6"});
            QVERIFY(box_texts(manager.remote_panel()).contains("Orvix TOVEN 3"));
            QVERIFY(box_texts(manager.remote_panel()).contains("Brelo 4-2"));
            // isHidden tells whether the bar itself was hidden, whatever the state of its parents.
            QVERIFY(manager.progress_bar()->isHidden());

            QVERIFY(download_all(manager));

            // The three probes come before the first fetch, and both rounds keep the order of the
            // list.
            QCOMPARE(remote.package_requests(),
                     (std::vector<std::string>{"HEAD release/3.4.5.6/brlo4", "HEAD release/3.4.5.6/toven2",
                                               "HEAD release/3.4.5.6/toven3", "GET release/3.4.5.6/brlo4",
                                               "GET release/3.4.5.6/toven2", "GET release/3.4.5.6/toven3"}));
            QCOMPARE(cached_files(),
                     (std::set<std::string>{"3.4.5.6/brlo4.bin", "3.4.5.6/toven2.bin", "3.4.5.6/toven3.bin"}));
            QVERIFY(manager.progress_bar()->isHidden());
            QVERIFY(manager.progress_label()->isHidden());
            // The end of a run hides the bar but does not reset it, so the last value can still be
            // read.
            QCOMPARE(manager.progress_bar()->value(), 100);
            QVERIFY(manager.tabs()->tabBar()->isEnabled());
            // With all three families cached, the version has nothing left to download: it leaves
            // the Remote list and shows up on Local.
            QCOMPARE(manager.remote_panel().versions->count(), 0);
            QCOMPARE(combo_texts(*manager.local_panel().versions), QStringList{"3.4.5.6"});

            // A QPointer turns null when its object is destroyed, so it can tell that closing also
            // deletes the manager. The deletion needs the event loop, hence the wait below.
            QPointer<fw_manager> closing(&manager);
            manager.close();
            QVERIFY(window.isEnabled());
            QVERIFY(eventually_gui([&] { return closing.isNull(); }));
        });
    }

    void a_run_that_fails_ends_the_same_way_and_fetches_no_more()
    {
        struct failing_case {
            const char* what;
            const char* bad_key;
            bool probe_fails;
            // The GET requests expected, in order; the probes are left out.
            std::vector<std::string> fetched;
        };
        // In the first case brlo4 arrives, toven2 is fetched and refused, and toven3 is not asked
        // for any more. In the second the last of the three probes fails, so nothing is fetched at
        // all, not even the two families whose probes went well.
        const failing_case cases[] = {
            {"second download fails", "toven2", false, {"GET release/3.4.5.6/brlo4", "GET release/3.4.5.6/toven2"}},
            {"a probe fails", "toven3", true, {}},
        };
        for (const failing_case& c : cases) {
            // The second case expects an empty cache although the first leaves brlo4 in it, so
            // each case needs its own setup.
            firmware_server remote;
            scripted_dialogs dialogs;
            remote.manifest(three_families);
            for (const std::string key : {"brlo4", "toven2", "toven3"}) {
                if (key != c.bad_key)
                    remote.package(key, manager_v3, package_at(manager_v3));
            }
            // A package of another version never verifies as the one asked for.
            const auto broken = package_at({9, 9, 9, 9});
            if (c.probe_fails)
                remote.route(c.bad_key, manager_v3, missing());
            else
                remote.package(c.bad_key, manager_v3, broken);
            run_with([&](zar::zel::main_window& window) {
                const open_manager opened(window);
                fw_manager& manager = *opened;
                QVERIFY(download_all(manager));

                std::vector<std::string> fetched;
                for (const std::string& request : remote.package_requests()) {
                    if (request.starts_with("GET"))
                        fetched.push_back(request);
                }
                QVERIFY2(fetched == c.fetched, fetched.empty() ? "none" : fetched.back().c_str());
                // What was fetched before the failure stays: brlo4 is whole and is not taken back.
                const std::set<std::string> expected =
                    c.probe_fails ? std::set<std::string>{} : std::set<std::string>{"3.4.5.6/brlo4.bin"};
                QCOMPARE(cached_files(), expected);
                QVERIFY(manager.progress_bar()->isHidden());
                QVERIFY(manager.remote_panel().versions->isEnabled());
                // Unlike after a full download, the version stays on offer, as some of its
                // families are still not cached.
                QCOMPARE(combo_texts(*manager.remote_panel().versions), QStringList{"3.4.5.6"});
                manager.close();
            });
        }
    }

    void sizes_that_add_up_to_nothing_show_no_percentage()
    {
        firmware_server remote;
        scripted_dialogs dialogs;
        remote.manifest(three_families);
        for (const char* key : {"brlo4", "toven2", "toven3"}) {
            const auto content = package_at(manager_v3);
            zar::test_support::http_test_response empty_size;
            empty_size.body = std::string(content.begin(), content.end());
            // The body is a real package, but the length announced is 0. Three of these add up to
            // 0 + 0 + 0 = 0, a total that no percentage can be taken of.
            empty_size.announced_length = 0;
            remote.route(key, manager_v3, empty_size);
        }
        run_with([&](zar::zel::main_window& window) {
            const open_manager opened(window);
            fw_manager& manager = *opened;
            QList<int> percents;
            // Connected before the download starts, so that no change of the value is missed. An
            // empty list at the end means that the bar did not move during the run.
            connect(manager.progress_bar(), &QProgressBar::valueChanged, manager.progress_bar(),
                    [&](int value) { percents.append(value); });

            QVERIFY(download_all(manager));

            QVERIFY(percents.isEmpty());
            QVERIFY(manager.progress_bar()->isHidden());
            // The missing total must not keep the run from ending: the button can be used again.
            QVERIFY(manager.remote_panel().action->isEnabled());
        });
    }

    void a_beta_version_is_marked_and_comes_from_the_beta_channel()
    {
        firmware_server remote;
        scripted_dialogs dialogs;
        // The fifth member is the beta flag; the version is otherwise an ordinary 3.4.5.7.
        fw_version beta{3, 4, 5, 7, true};
        remote.manifest(R"({"beta":{"3.4.5.7":["toven3"]}})");
        remote.package("toven3", beta, package_of(beta, {{"main", beta}}));
        run_with([&](zar::zel::main_window& window) {
            const open_manager opened(window);
            fw_manager& manager = *opened;
            QCOMPARE(combo_texts(*manager.remote_panel().versions), QStringList{"3.4.5.7 (beta)"});
            QVERIFY(manager.chosen_version().beta);

            QVERIFY(download_all(manager));

            // The last request is the fetch, which follows the probe. Its path has to begin with
            // the beta channel, as nothing is served under release here.
            QCOMPARE(remote.package_requests().back(), std::string("GET beta/3.4.5.7/toven3"));
            // The mark is there on Local too, so the beta flag is not lost on the way through the
            // cache.
            QCOMPARE(combo_texts(*manager.local_panel().versions), QStringList{"3.4.5.7 (beta)"});
            manager.close();
        });
    }

    void a_refresh_keeps_the_remote_version_shown_and_chosen_alike()
    {
        firmware_server remote;
        scripted_dialogs dialogs;
        remote.manifest(R"({"release":{"3.4.5.6":["toven3"]},"beta":{"3.5.0.1":["toven3"]}})");
        run_with([&](zar::zel::main_window& window) {
            const open_manager opened(window);
            fw_manager& manager = *opened;
            QCOMPARE(combo_texts(*manager.remote_panel().versions), QStringList({"3.5.0.1 (beta)", "3.4.5.6"}));
            // The second entry is chosen because the first is the one selected by default: a
            // refresh that lost the choice would fall back to it and be noticed.
            manager.remote_panel().versions->setCurrentIndex(1);
            QCOMPARE(manager.chosen_version(), manager_v3);

            manager.refresh_selections();
            // The refresh fetches the list again, so the widgets are checked only once the manager
            // is idle.
            QVERIFY(zar::test_support::manager_idle(manager));
            // The text shown and the version that a download would use are checked apart, as one
            // could be kept and the other lost.
            QCOMPARE(manager.remote_panel().versions->currentText(), QString("3.4.5.6"));
            QCOMPARE(manager.chosen_version(), manager_v3);

            manager.remote_panel().versions->setCurrentIndex(0);
            manager.refresh_selections();
            QVERIFY(zar::test_support::manager_idle(manager));
            // Rules out that the old choice still stands merely because the second fetch failed.
            QVERIFY(manager.remote_failure()->isHidden());
            QCOMPARE(manager.remote_panel().versions->currentText(), QString("3.5.0.1 (beta)"));
            QVERIFY(manager.chosen_version().beta);
            QVERIFY(manager.chosen_version() == (fw_version{3, 5, 0, 1, true}));
        });
    }

    void select_all_survives_a_rebuild_and_delete_removes_the_checked_families()
    {
        firmware_server remote;
        scripted_dialogs dialogs;
        // A readable list without versions: Remote stays empty and shows nothing that could mix
        // with the cached packages.
        remote.manifest("{}");
        run_with([&](zar::zel::main_window& window) {
            // Cached before the manager opens, so that Local lists both families from the start.
            zar::test_support::cache_package("toven2", manager_v3, package_at(manager_v3));
            zar::test_support::cache_package("toven3", manager_v3, package_at(manager_v3));
            const open_manager opened(window);
            fw_manager& manager = *opened;
            manager.tabs()->setCurrentIndex(1);
            // Makes sure that there are boxes, as all_checked would also be true without them.
            QVERIFY(box_texts(manager.local_panel()).contains("Orvix TOVEN 2"));
            manager.local_panel().select_all->setChecked(true);
            QVERIFY(all_checked(manager.local_panel()));
            // Builds the boxes anew from the cache; the ticks have to be carried over to the new
            // ones.
            manager.update_local_model();
            QVERIFY(all_checked(manager.local_panel()));

            manager.local_panel().action->click();

            // No wait is needed: the files are gone by the time the click returns.
            QCOMPARE(cached_files(), std::set<std::string>{});
            // A version goes from the list together with its last family.
            QCOMPARE(manager.local_panel().versions->count(), 0);
            manager.close();
        });
    }

    void the_version_the_program_ships_never_shows_on_local()
    {
        firmware_server remote;
        scripted_dialogs dialogs;
        remote.manifest("{}");
        // Read as the program starts: the package is there before the run.
        const shipped_package shipped("brlo4", {0, 9, 8, 7});
        run_with([&](zar::zel::main_window& window) {
            // The same family as the shipped package but another version, so the two can be told
            // apart by version in the list.
            zar::test_support::cache_package("brlo4", manager_v3, package_at(manager_v3));
            const open_manager opened(window);
            fw_manager& manager = *opened;
            manager.tabs()->setCurrentIndex(1);
            QCOMPARE(combo_texts(*manager.local_panel().versions), QStringList{"3.4.5.6"});
            // The shipped version has to stay out when the list is rebuilt, not just when it is
            // first filled.
            manager.update_local_model();
            QCOMPARE(combo_texts(*manager.local_panel().versions), QStringList{"3.4.5.6"});
            manager.close();
        });
    }

    void closing_mid_run_cancels_it_and_leaves_the_cache_alone()
    {
        firmware_server remote;
        scripted_dialogs dialogs;
        remote.manifest(R"({"release":{"3.4.5.6":["toven3"]}})");
        const auto content = package_at(manager_v3);
        zar::test_support::http_test_response stalling;
        stalling.body = std::string(content.begin(), content.end());
        // The server sends 8 bytes and then holds the connection, so the fetch cannot finish by
        // itself and is still under way when the manager closes.
        stalling.sent_bytes = 8;
        stalling.stall = true;
        remote.route("toven3", manager_v3, stalling);
        run_with([&](zar::zel::main_window& window) {
            // A package from before the run, to show that neither the delete nor the cancel
            // touches it.
            zar::test_support::cache_package("toven2", manager_v3, package_at(manager_v3));
            const open_manager opened(window);
            fw_manager& manager = *opened;
            manager.remote_panel().select_all->setChecked(true);
            manager.remote_panel().action->click();
            // The two requests are the probe and the fetch of toven3, so from here on the run is
            // inside the stalled download.
            QVERIFY(eventually_gui([&] { return remote.package_requests().size() == 2; }));

            // A delete waits for the run.
            manager.tabs()->setCurrentIndex(1);
            manager.local_panel().select_all->setChecked(true);
            // Called directly and not through the button, so the result does not depend on whether
            // the button is enabled during a run.
            manager.remove_selected();
            QVERIFY(cached_files().contains("3.4.5.6/toven2.bin"));

            QPointer<fw_manager> closing(&manager);
            manager.close();
            QVERIFY(eventually_gui([&] { return closing.isNull(); }));
            // The 8 bytes of toven3 leave no file behind. That toven2 is still there shows that
            // the delete was dropped, not put off until the end of the run.
            QCOMPARE(cached_files(), std::set<std::string>{"3.4.5.6/toven2.bin"});
            QVERIFY(window.isEnabled());
        });
    }

    void an_unreachable_server_is_named_in_the_window_while_local_stays_usable()
    {
        const zar::test_support::user_folder home;
        const std::string address = zar::test_support::unreachable_firmware_server(home);
        scripted_dialogs dialogs;
        run_with([&](zar::zel::main_window& window) {
            zar::test_support::cache_package("toven2", manager_v3, package_at(manager_v3));
            const open_manager opened(window);
            fw_manager& manager = *opened;
            QCOMPARE(manager.windowTitle(), QString("Firmware Manager"));
            // isVisibleTo asks whether the label would show whenever the manager does, so it holds
            // even if the window is not on screen.
            QVERIFY(manager.remote_failure()->isVisibleTo(&manager));
            QCOMPARE(manager.remote_failure()->text(),
                     QString::fromStdString("The firmware server could not be reached: " + address +
                                            "\nFailed to retrieve manifest: Couldn't connect to server"));
            // Other failures quote the server's answer or an address, and plain text shows any
            // markup in them as it stands.
            QCOMPARE(manager.remote_failure()->textFormat(), Qt::PlainText);
            QCOMPARE(manager.remote_panel().versions->count(), 0);
            QVERIFY(manager.remote_panel().boxes.isEmpty());

            manager.tabs()->setCurrentIndex(1);
            QCOMPARE(combo_texts(*manager.local_panel().versions), QStringList({"3.4.5.6"}));
            QCOMPARE(box_texts(manager.local_panel()), std::set<QString>({"Orvix TOVEN 2"}));
            manager.local_panel().select_all->setChecked(true);
            // Deleting from the cache needs no server, so Local has to work fully while Remote
            // shows the failure.
            manager.local_panel().action->click();
            QVERIFY(cached_files().empty());
            QCOMPARE(manager.local_panel().versions->count(), 0);
        });
    }

    // Whatever the server answers for the list, the Remote tab tells it for what it is, and the window
    // keeps working while the answer comes.
    void each_answer_for_the_list_is_told_in_the_window_for_what_it_is()
    {
        using zar::test_support::http_test_response;
        const auto answer = [](int status, std::string body) {
            http_test_response made;
            made.status = status;
            made.body = std::move(body);
            return made;
        };
        http_test_response cut = answer(200, three_families);
        // The body breaks off after 10 bytes, in the middle of the first key.
        cut.sent_bytes = 10;
        // The trailing spaces keep the JSON valid and make the answer long: 51 + 400 = 451 bytes,
        // sent 2 at a time with 100 ms between them, take over 22 seconds. The case's deadline of
        // 1 second therefore passes long before the end, though data keeps coming.
        http_test_response trickle = answer(200, std::string(three_families).append(400, ' '));
        trickle.piece_size = 2;
        trickle.piece_pause = std::chrono::milliseconds(100);
        const std::string elsewhere = "https://elsewhere.example/fw/2/manifest.json";
        const char* const moved = "The firmware server answered that the firmware list has moved to another address";
        const char* const other = "The firmware server answered with something other than a firmware list";
        const char* const error = "The firmware server answered with an error";
        struct answer_case {
            const char* what;
            http_test_response response;
            // The start of the Remote tab's text; empty when the list comes.
            QString told;
            // The versions expected on Remote; the default, none, fits the answers that fail.
            QStringList listed{};
            // How long the fetch of the list may take as a whole. The trickle lowers it to 1000 ms
            // so that the case ends soon.
            std::chrono::milliseconds deadline{5000};
        };
        // The %1 in the texts is filled in with the server's address further down, as that is
        // known only once a case's server runs. In the two redirect cases the expected text names
        // the new address, so the redirect is reported and not followed.
        const answer_case cases[] = {
            {"a manifest", answer(200, three_families), "", {"3.4.5.6"}},
            {"an error object", answer(200, R"({"error":"not found"})"),
             QString(other) + ": %1\nThe answer is no firmware list: {\"error\":\"not found\"}"},
            {"a list", answer(200, "[1,2,3]"), QString(other) + ": %1\nThe answer is no firmware list: [1,2,3]"},
            {"a string", answer(200, R"("maintenance")"),
             QString(other) + ": %1\nThe answer is no firmware list: \"maintenance\""},
            {"a page of HTML", answer(200, "<html><body>Welcome</body></html>"),
             "The firmware server sent no readable firmware list: %1\nMalformed manifest JSON error: "},
            {"301", http_test_response::redirect(301, elsewhere),
             QString(moved) + ": %1\nFailed to retrieve manifest: HTTP status 301, moved to " +
                 QString::fromStdString(elsewhere)},
            {"302", http_test_response::redirect(302, elsewhere),
             QString(moved) + ": %1\nFailed to retrieve manifest: HTTP status 302, moved to " +
                 QString::fromStdString(elsewhere)},
            {"404", answer(404, "<html><body><h1>404</h1></body></html>"),
             QString(error) + ": %1\nFailed to retrieve manifest: HTTP status 404"},
            {"503", answer(503, "<html><body><h1>503</h1></body></html>"),
             QString(error) + ": %1\nFailed to retrieve manifest: HTTP status 503"},
            {"a cut body", cut, "The firmware server's answer was cut short: %1\nFailed to retrieve manifest: "},
            {"a trickle",
             trickle,
             "The firmware server answered too slowly: %1\nFailed to retrieve manifest: Timeout was reached",
             {},
             std::chrono::milliseconds(1000)},
        };
        for (const answer_case& c : cases) {
            firmware_server remote;
            // Set before the run starts, so that the list is fetched with this case's deadline.
            // The options are passed as one struct, so the CA file is named here beside it.
            zar::zel::application::instance().set_http_client_options(
                {.ca_file = zar::test_support::test_certificates::shared().ca_file(),
                 .memory_get_deadline = c.deadline});
            scripted_dialogs dialogs;
            // Answers at the list's own path, which allows any status and body, not just a good
            // list.
            remote.server.route("/fw/2/manifest.json", c.response);
            run_with([&](zar::zel::main_window& window) {
                // Counts the turns of the GUI thread's event loop while the list is on its way.
                int turns_while_fetching = 0;
                QTimer ticking;
                // The timer already ticks before the manager is there, so the pointer is checked
                // first.
                connect(&ticking, &QTimer::timeout, &ticking, [&] {
                    if (window.firmware_manager() != nullptr && window.firmware_manager()->busy())
                        ++turns_while_fetching;
                });
                // Has to start before the manager opens: the guard's constructor waits for the
                // list, and the ticks to be counted fall into that wait.
                ticking.start(10);
                const open_manager opened(window);
                fw_manager& manager = *opened;
                // Not busy after a failure either: a bad answer or a passed deadline ends the
                // fetch as well.
                QVERIFY2(!manager.busy(), c.what);
                const QString told = c.told.arg(QString::fromStdString(remote.server.url("/")));
                // The failure text is shown exactly when one is expected, so the good list must
                // leave it hidden.
                QVERIFY2(manager.remote_failure()->isVisibleTo(&manager) == !told.isEmpty(), c.what);
                // Only the start is compared, as some texts go on with details that are not fixed
                // here, such as what the JSON parser says about the HTML page.
                if (!told.isEmpty())
                    QVERIFY2(manager.remote_failure()->text().startsWith(told),
                             qPrintable(QString(c.what) + ": " + manager.remote_failure()->text()));
                QVERIFY2(combo_texts(*manager.remote_panel().versions) == c.listed, c.what);
                // The trickle lasts past the deadline: the window works on while it comes.
                if (c.response.piece_size != 0)
                    QVERIFY2(turns_while_fetching > 0, c.what);
                manager.close();
            });
        }
    }

    void closing_the_manager_while_the_list_trickles_in_cancels_the_fetch()
    {
        firmware_server remote;
        scripted_dialogs dialogs;
        zar::test_support::http_test_response trickle;
        trickle.body = std::string(three_families).append(400, ' ');
        // One byte per 100 ms makes the 451 bytes last about 45 seconds, so the list is surely
        // still on its way when the manager is closed.
        trickle.piece_size = 1;
        trickle.piece_pause = std::chrono::milliseconds(100);
        remote.server.route("/fw/2/manifest.json", trickle);
        run_with([&](zar::zel::main_window& window) {
            // Opened without the guard's default wait, which would sit out the very fetch that is
            // to be cancelled.
            window.open_fw_manager();
            QPointer<fw_manager> closing(window.firmware_manager());
            // Read before closing but checked after it, so that a failed check does not leave the
            // manager open and keep the run from ending.
            const bool fetching = closing->busy();
            closing->close();
            QVERIFY(fetching);
            QVERIFY(eventually_gui([&] { return closing.isNull(); }));
            QVERIFY(window.isEnabled());
        });
    }

    void the_manager_opens_over_the_main_window_and_wholly_on_its_screen()
    {
        const zar::test_support::user_folder home;
        // The position is all that counts here, so no list is needed and no server is set up.
        zar::test_support::unreachable_firmware_server(home);
        scripted_dialogs dialogs;
        run_with([&](zar::zel::main_window& window) {
            for (const window_spot& spot : window_spots) {
                place_centre(window, spot.centre(window.screen()->availableGeometry()));
                {
                    // The place is checked as the window opens, without waiting for the list. The
                    // inner scope closes the manager before the wait below, which needs it gone.
                    const open_manager opened(window, false);
                    // Returns what is wrong with the position, or an empty text when it is right.
                    const QString wrong = zar::test_support::misplacement(*opened, window, spot);
                    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
                }
                // The next one is a new window.
                QVERIFY(eventually_gui([&] { return window.firmware_manager() == nullptr; }));
            }
        });
    }

    // Closing refreshes every firmware page; a page's refresh whose box runs a new device search
    // leaves the walk over the device list sound.
    void closing_refreshes_every_page_while_a_box_searches_the_devices_again()
    {
        const zar::test_support::user_folder home;
        // Two devices of one family, so the one broken package in the cache fails on both of their
        // pages.
        zar::test_support::served_models served{{"toven3", "X70001"}, {"toven3", "X70002"}};
        scripted_dialogs dialogs;
        run_with(
            [&](zar::zel::main_window& window) {
                auto broken = package_at(manager_v3);
                // Flipping the bits of the last byte spoils the package while its name, version
                // and size stay right, so it is found in the cache and fails only when it is
                // loaded.
                broken.back() ^= 0xFF;
                zar::test_support::cache_package("toven3", manager_v3, broken);
                for (const char* listed : {"Orvix TOVEN 3 X70001", "Orvix TOVEN 3 X70002"})
                    QVERIFY(zar::test_support::connect_listed(window, listed) != nullptr);
                window.open_fw_manager();
                int failed_loads = 0;
                // Runs while a box is open. Each failed load is counted, but only the first starts
                // a device search, right in the middle of the walk that closing has begun. It is
                // set after the devices are connected, so boxes from connecting do not count.
                dialogs.while_open = [&](const scripted_dialogs::shown& box) {
                    if (box.text.startsWith("Failed to get firmware extract") && failed_loads++ == 0)
                        window.refresh_devices();
                };
                // Connecting may already have shown boxes, so the new ones are counted from here.
                const qsizetype before = dialogs.seen.size();
                window.firmware_manager()->close();
                QVERIFY(zar::test_support::settled(window));
                // One failed load per page: the second page is still reached after the search, and
                // no page is refreshed twice.
                QCOMPARE(failed_loads, 2);
                QCOMPARE(dialogs.seen.size(), before + 2);
                QVERIFY(window.isEnabled());
                // The search in between must leave both devices in the list, open and with their
                // firmware pages.
                QCOMPARE(zar::zel::application::instance().devices().size(), std::size_t(2));
                for (const auto& [description, d] : zar::zel::application::instance().devices())
                    QVERIFY(d->is_open() && zar::zel::view_of(*d)->firmware_page() != nullptr);
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
    }
};

ZAR_QTEST(fw_manager_test)
#include "fw_manager_test.moc"
