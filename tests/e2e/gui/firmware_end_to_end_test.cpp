// The firmware page, manager and flash worker of the real main window, flashing a simulated TOVEN 3
// behind an in-process device-sharing service with firmware from a loopback HTTPS server.

#include "app/application/application.hpp"
#include "app/device_view/device_view.hpp"
#include "app/devices/device_work.hpp"
#include "app/devices/gui_component.hpp"
#include "app/firmware/fw_manager.hpp"
#include "app/navigation/page_viewer.hpp"
#include "app/pages/firmware/fw_page.hpp"
#include "app/progress/fw_progress_window.hpp"
#include "app/shell/error_page.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/bootloader/bootloader_key_file.hpp"
#include "core/firmware/fw_extract.hpp"
#include "devsim/mobrel/sharing_service.hpp"
#include "devsim/sim/simulated_device.hpp"
#include "tests/app/pages/fw_page_fixtures.hpp"
#include "tests/app/support/firmware_server.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/support/clock/leaping_clock.hpp"
#include "tests/support/core/bootloader/toven3_flash_rig.hpp"
#include "tests/support/core/firmware/package_writer.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_folder.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/device/reconnect_clock.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QThreadPool>
#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

using zar::core::fw_version;
using zar::test_support::eventually_gui;
using zar::test_support::fw_rows;
using zar::test_support::settled;
using zar::zel::main_window;
using zar::zel::view_of;

namespace firmware_e2e {

const QString flashed_description = "Orvix TOVEN 3 X71234";

// A TOVEN 3 rig whose keys and package the test hands to the program as a user would.
struct gui_toven3_rig : zar::test_support::toven3_flash_rig {
    std::string key_text() const { return keys.key_file_text(); }
    zar::test_support::bytes package() const
    {
        std::ifstream in(folder.path() / "toven3.bin", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The same images as a later release whose images are 2.4.
    zar::test_support::bytes later_package() const
    {
        zar::core::fw_extract extract;
        extract.load(folder.path() / "toven3.bin");
        zar::test_support::package_spec spec{.version = {3, 4, 5, 7}};
        for (const auto& chip : device->getChipInfo()) {
            std::vector<std::uint8_t> image;
            if (extract.get_file(chip.imageName, image))
                spec.images.push_back({chip.imageName, {2, 4, 0, 0}, image});
        }
        return zar::test_support::build_package(spec);
    }
    zar::test_support::temp_folder picked;
};

// The rig's device behind the service: a fresh simulated device for each link after a restart.
struct served_toven3 {
    explicit served_toven3(const zar::devsim::device_profile& profile) : profile(profile), current(profile) {}

    zar::devsim::served_device served()
    {
        zar::devsim::served_device made{profile.serial,
                                        [this](zar::devsim::byte_view bytes) { return current.receive(bytes); }};
        made.restarted = [this] { return current.restarted(); };
        made.relink = [this] { current = zar::devsim::simulated_device(profile); };
        return made;
    }

    zar::devsim::device_profile profile;
    zar::devsim::simulated_device current;
};

// Leaping clocks for the library's bootloader and reconnect waits.
std::shared_ptr<zar::test_support::leaping_clock> leaping_flash_clocks()
{
    auto clock = std::make_shared<zar::test_support::leaping_clock>();
    zarorv::Bootloader::setBootloaderClock(clock);
    zarorv::setReconnectClock(clock);
    return clock;
}

std::vector<zar::devsim::served_device> serving(served_toven3& device)
{
    std::vector<zar::devsim::served_device> served;
    served.push_back(device.served());
    return served;
}

// The rig's TOVEN 3 behind an in-process sharing service that the program asks for devices.
struct toven3_behind_service {
    toven3_behind_service()
    {
        zarorv::Mobrel::setServiceEndpoint(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", service.port()));
    }

    zar::test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
    std::shared_ptr<zar::test_support::leaping_clock> clock = leaping_flash_clocks();
    gui_toven3_rig rig;
    served_toven3 device{rig.attached->devices.front()};
    zar::devsim::sharing_service service{serving(device), 0};
};

// The button `text` of the built page `name` of `view`, shown or not.
QPushButton* page_button(zar::zel::device_view& view, const QString& name, const QString& text)
{
    QWidget* page = view.viewer()->stack()->widget(view.viewer()->pages().value(name).index);
    if (page == nullptr)
        return nullptr;
    for (auto* button : page->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Holds a flash of `window` at its first report, made on the flash's own thread once it is under
// way, until opened.
class flash_pause {
public:
    explicit flash_pause(main_window& window)
    {
        QObject::connect(
            &window, &main_window::flash_status_change, &context,
            [state = state](zarorv::Device::OpenStatusType, const QString&, std::optional<double>) {
                if (!state->reached.exchange(true))
                    zar::test_support::eventually([&] { return state->opened.load(); });
            },
            Qt::DirectConnection);
    }
    ~flash_pause() { open(); }
    flash_pause(const flash_pause&) = delete;
    flash_pause& operator=(const flash_pause&) = delete;

    bool reached() const { return state->reached; }
    void open() { state->opened = true; }

private:
    struct flags {
        std::atomic<bool> reached = false;
        std::atomic<bool> opened = false;
    };
    std::shared_ptr<flags> state = std::make_shared<flags>();
    QObject context;
};

void write_key_file(const std::string& text)
{
    const auto path = zar::core::bootloader_key_file_path();
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

zar::zel::fw_page* firmware_page_of(main_window& window)
{
    zar::zel::device* current = window.current_device();
    return current != nullptr && view_of(*current) != nullptr ? view_of(*current)->firmware_page() : nullptr;
}

bool showing_firmware(main_window& window)
{
    zar::zel::fw_page* page = firmware_page_of(window);
    return page != nullptr && view_of(*window.current_device())->viewer()->stack()->currentWidget() == page;
}

} // namespace firmware_e2e

using namespace firmware_e2e;

class firmware_end_to_end_test : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint());
        zarorv::Bootloader::setBootloaderClock(nullptr);
        zarorv::setReconnectClock(nullptr);
    }

    void a_toven3_is_flashed_from_the_firmware_page_with_a_downloaded_package()
    {
        toven3_behind_service session;
        gui_toven3_rig& rig = session.rig;

        zar::test_support::firmware_server remote;
        remote.manifest(R"({"release":{"3.4.5.6":["toven3"]}})");
        remote.package("toven3", {3, 4, 5, 6}, rig.package());
        write_key_file(rig.key_text());
        zar::test_support::scripted_dialogs dialogs;

        zar::test_support::run_with(
            [&](main_window& window) {
                // 1. Connect; the Firmware page asks for firmware, and the manager opens.
                QVERIFY(eventually_gui([&] { return window.selector()->count() == 1; }));
                QCOMPARE(window.selector()->currentText(), flashed_description);
                window.findChild<QPushButton*>("ConnectButton")->click();
                QVERIFY(settled(window));
                QVERIFY(window.current_device() != nullptr && window.current_device()->is_open());
                dialogs.answers = {true};
                view_of(*window.current_device())->select_page("Firmware");
                QCoreApplication::processEvents();
                QCOMPARE(dialogs.seen.size(), 1);
                QCOMPARE(dialogs.seen.back().title, QString("No Firmware Available"));
                QVERIFY(window.firmware_manager() != nullptr);

                // 2. Remote offers 3.4.5.6 for the TOVEN 3; it downloads into the cache.
                zar::zel::fw_manager& manager = *window.firmware_manager();
                QVERIFY(zar::test_support::manager_idle(manager));
                QCOMPARE(manager.remote_panel().versions->currentText(), QString("3.4.5.6"));
                for (QCheckBox* box : manager.remote_panel().boxes)
                    box->setChecked(box->text() == "Orvix TOVEN 3");
                QList<int> percents;
                connect(manager.progress_bar(), &QProgressBar::valueChanged, manager.progress_bar(),
                        [&](int value) { percents.append(value); });
                manager.remote_panel().action->click();
                QVERIFY(eventually_gui([&] { return !manager.busy() && manager.remote_panel().action->isEnabled(); }));
                QVERIFY(!percents.isEmpty() && percents.back() == 100);
                QCOMPARE(manager.local_panel().versions->findText("3.4.5.6"), 0);
                manager.close();
                QVERIFY(window.isEnabled());

                // 3. The page shows the package against the running chips.
                zar::zel::fw_page* page = firmware_page_of(window);
                QVERIFY(page != nullptr);
                QVERIFY(eventually_gui([&] { return !page->busy(); }));
                QCOMPARE(page->version_combo()->currentText(), QString("3.4.5.6"));
                const QStringList before = fw_rows(*page);
                QCOMPARE(before.size(), 3);
                for (const QString& row : before) {
                    QVERIFY2(row.endsWith("|1.0|2.3!"), qPrintable(row));
                    QVERIFY(!row.startsWith("Linux Flash"));
                }

                // 4. The flash: the window waits, the loader counts up, the device comes back.
                QList<double> fractions;
                bool enabled_during = false;
                connect(&window, &main_window::flash_status_change, &window,
                        [&](zarorv::Device::OpenStatusType, QString, std::optional<double> progress) {
                            enabled_during = enabled_during || window.isEnabled();
                            if (progress)
                                fractions.append(*progress);
                        });
                page->flash_button()->click();
                QVERIFY(!window.isEnabled());
                QVERIFY(eventually_gui([&] { return !window.fw_loader()->isVisible(); }));
                QVERIFY(settled(window));
                QVERIFY(!enabled_during);
                QVERIFY(fractions.size() > 4);
                QVERIFY(window.isEnabled());
                QVERIFY(window.current_device() != nullptr && window.current_device()->is_open());
                QVERIFY(eventually_gui([&] { return showing_firmware(window) && !firmware_page_of(window)->busy(); }));
                for (const QString& row : fw_rows(*firmware_page_of(window)))
                    QVERIFY2(row.endsWith("|2.3|2.3"), qPrintable(row));
                const auto memory = rig.bootloader->snapshot();
                for (const auto& [chip, image] : rig.expected())
                    QVERIFY2(memory.chips.at(chip).image == image, qPrintable(QString::number(chip)));
                QVERIFY(!dialogs.seen.isEmpty() && dialogs.seen.back().kind != "critical");

                // 5. A later release imported from a file becomes the choice; its flash fails.
                const auto later =
                    zar::test_support::write_bytes(rig.picked.path() / "toven3.bin", rig.later_package());
                dialogs.file_lists = {{QString::fromStdString(later.string())}};
                firmware_page_of(window)->import_button()->click();
                QCOMPARE(firmware_page_of(window)->version_combo()->currentText(), QString("3.4.5.7"));
                // "Flash firmware" waits for the device's answer to the page's read.
                QVERIFY(eventually_gui([&] { return !firmware_page_of(window)->busy(); }));
                QVERIFY(firmware_page_of(window)->flash_button()->isEnabled());
                rig.bootloader->with([](zar::devsim::bootloader_memory& memory) { memory.faults.reject_write = 0; });
                firmware_page_of(window)->flash_button()->click();
                QVERIFY(eventually_gui([&] { return !window.fw_loader()->isVisible(); }));
                QVERIFY(settled(window));
                QVERIFY(eventually_gui([&] { return window.selector()->count() == 1; }));
                QStringList boxes;
                for (const auto& shown : dialogs.seen)
                    boxes << shown.text;
                QVERIFY(boxes.contains("Failed to update firmware"));
                QVERIFY(window.tray()->log_view()->toPlainText().contains("Failed to update firmware"));
                QCOMPARE(window.selector()->currentText(), flashed_description);
                QVERIFY(window.isEnabled());
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
    }

    void no_request_reaches_the_device_while_it_is_flashed()
    {
        toven3_behind_service session;
        gui_toven3_rig& rig = session.rig;
        write_key_file(rig.key_text());
        zar::test_support::scripted_dialogs dialogs;

        zar::test_support::run_with(
            [&](main_window& window) {
                QVERIFY(eventually_gui([&] { return window.selector()->count() == 1; }));
                window.findChild<QPushButton*>("ConnectButton")->click();
                QVERIFY(settled(window));
                QVERIFY(window.current_device() != nullptr && window.current_device()->is_open());
                zar::zel::device_view* view = view_of(*window.current_device());
                view->select_page("Firmware");
                QVERIFY(settled(window));
                const auto package = zar::test_support::write_bytes(rig.picked.path() / "toven3.bin", rig.package());
                dialogs.file_lists = {{QString::fromStdString(package.string())}};
                firmware_page_of(window)->import_button()->click();
                QVERIFY(eventually_gui([&] { return !firmware_page_of(window)->busy(); }));
                QVERIFY(firmware_page_of(window)->flash_button()->isEnabled());

                // Every page is built and idle; the Info page shows last, as showing it reads the clock.
                for (const char* page : {"Linux Settings", "Info"}) {
                    view->select_page(page);
                    QVERIFY(settled(window));
                }

                // The pages' work has its answers when the flash is asked for, but they wait for
                // the GUI thread; the clock's sync comes last, and its answer reads the clock again.
                // (The Linux page's button is pressed while the Info page shows, as a user does
                // while a slow device answers.)
                QThreadPool& pool = *QThreadPool::globalInstance();
                for (const auto& [page, button] :
                     {std::pair{"Linux Settings", "Refresh details"}, {"Info", "Copy Info"}, {"Info", "Sync RTC"}}) {
                    QPushButton* pressed = page_button(*view, page, button);
                    QVERIFY2(pressed != nullptr && pressed->isEnabled(), button);
                    pressed->click();
                    QVERIFY2(pool.waitForDone(zar::test_support::answer_wait_ms), button);
                }

                // The flash starts as the pages' work ends (device work turns idle). The GUI thread
                // stays there until the flash has entered the bootloader and stands still at its
                // first report, its link up, so work started from the answers that does not wait
                // for the flash reaches the device under its flash, however the threads run. The
                // flash goes on once that work has ended.
                flash_pause paused(window);
                QObject watch;
                bool waited = false;
                connect(&zar::zel::device_work::instance(), &zar::zel::device_work::idle, &watch, [&] {
                    if (!std::exchange(waited, true))
                        zar::test_support::eventually([&] { return paused.reached(); });
                });
                firmware_page_of(window)->flash_button()->click();
                QVERIFY(eventually_gui([&] { return paused.reached(); }));
                QVERIFY(pool.waitForDone(zar::test_support::answer_wait_ms));
                paused.open();
                QVERIFY(eventually_gui([&] { return !window.fw_loader()->isVisible(); }));
                QVERIFY(settled(window));
                QVERIFY(window.current_device() != nullptr && window.current_device()->is_open());
                for (const QString& row : fw_rows(*firmware_page_of(window)))
                    QVERIFY2(row.endsWith("|2.3|2.3"), qPrintable(row));
                QCOMPARE(rig.bootloader->requests_while_flashing(), std::size_t{0});
                // No box told of a failure: the sync was taken, so its answer asked for the clock.
                for (const auto& shown : dialogs.seen)
                    QVERIFY2(shown.kind != "critical", qPrintable(shown.text));
                // The clock's read, asked for during the flash, has run since.
                QCOMPARE(view_of(*window.current_device()), view);
                QPushButton* sync = page_button(*view, "Info", "Sync RTC");
                QVERIFY(sync != nullptr && sync->isEnabled());
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
    }

    // The program stops while a flash runs: the flash goes on to its end once the program has
    // begun its stop, and its end reaches the program before the devices close.
    void the_program_stops_cleanly_during_a_flash()
    {
        toven3_behind_service session;
        write_key_file(session.rig.key_text());
        zar::test_support::scripted_dialogs dialogs;
        std::unique_ptr<flash_pause> paused;
        std::atomic<bool> quitting = false;
        std::thread releaser([&] {
            zar::test_support::eventually(
                [&] { return quitting.load() && zar::zel::application::instance().main_window() == nullptr; });
            if (paused)
                paused->open();
        });
        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                const auto quit = qScopeGuard([&] {
                    quitting = true;
                    // The loader refuses to close while the flash runs, and with it a quit that
                    // closes the windows: the event loop is ended as a stop from outside ends it.
                    QCoreApplication::exit(0);
                });
                QVERIFY(eventually_gui([&] { return window.selector()->count() == 1; }));
                window.findChild<QPushButton*>("ConnectButton")->click();
                QVERIFY(settled(window));
                QVERIFY(window.current_device() != nullptr && window.current_device()->is_open());
                view_of(*window.current_device())->select_page("Firmware");
                QVERIFY(settled(window));
                const auto package =
                    zar::test_support::write_bytes(session.rig.picked.path() / "toven3.bin", session.rig.package());
                dialogs.file_lists = {{QString::fromStdString(package.string())}};
                firmware_page_of(window)->import_button()->click();
                QVERIFY(eventually_gui([&] { return !firmware_page_of(window)->busy(); }));
                QVERIFY(firmware_page_of(window)->flash_button()->isEnabled());
                paused = std::make_unique<flash_pause>(window);
                firmware_page_of(window)->flash_button()->click();
                QVERIFY(eventually_gui([&] { return paused->reached(); }));
                QVERIFY(zar::zel::device_work::instance().running());
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        quitting = true;
        releaser.join();
        QCOMPARE(code, 0);
        QVERIFY(!zar::zel::device_work::instance().running());
    }
};

ZAR_QTEST(firmware_end_to_end_test)
#include "firmware_end_to_end_test.moc"
