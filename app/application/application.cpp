/*
 * Runs the program from command line to shutdown. A run creates the services, applies the theme,
 * shows the main window and enters the event loop; afterwards it takes things down in the reverse
 * direction, window first and devices last. The window lives on the stack of run_window, and an
 * atomic pointer to it is the only way other code finds it, so that pointer is set and cleared
 * around its life. Log entries may come from any thread and are moved to the window's thread.
 */
#include "app/application/application.hpp"

#include "app/application/config.hpp"
#include "app/devices/retired_devices.hpp"
#include "app/devices/thread_handover.hpp"
#include "app/dialogs/dialog_provider.hpp"
#include "app/shell/log_text.hpp"
#include "app/shell/main_window.hpp"
#include "app/theme/color_scheme.hpp"
#include "app/theme/stylesheet_template.hpp"
#include "app/theme/theme_look.hpp"
#include "core/bootloader/bootloader_key_file.hpp"
#include "core/console/console.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/firmware/fw_bin.hpp"
#include "core/firmware/fw_dist_repo.hpp"
#include "core/http/http_client.hpp"
#include "core/paths/program_paths.hpp"
#include "core/sfp/carrier_table.hpp"

#include <QApplication>
#include <QCommandLineParser>
#include <QStyleFactory>
#include <QThread>
#include <QThreadPool>
#include <clocale>

namespace zar::zel {

application& application::instance()
{
    // Destroyed only at static destruction, after main has returned, which is why stop releases
    // devices and threads explicitly before that.
    static application the_application;
    return the_application;
}

application::application() = default;
application::~application() = default;

int application::exec(int& argc, char** argv)
{
    // Must come before the QApplication, whose constructor already loads the platform plugin from
    // these paths.
    QCoreApplication::addLibraryPath(QString::fromStdString(core::executable_dir().string()));
    // On Unix this constructor sets the C locale from the environment, so the numeric locale is
    // put back after it, not before.
    const QApplication qt_application(argc, argv);
    // Numbers are written and read the same way whatever the user's locale says.
    std::setlocale(LC_NUMERIC, "C");
    return run(QCoreApplication::arguments(), find_attached_devices);
}

int application::run(const QStringList& arguments, const std::function<device_list()>& discovery)
{
    // On failure no window was made and no device listed, so stop is not needed.
    if (!start(arguments))
        return -1;
    QApplication::setStyle(QStyleFactory::create("fusion"));
    // Before the window exists, so it is built in its final look. This also writes the theme back
    // to the settings file.
    apply_theme(config_->theme);
    scheme_connection_ = QObject::connect(&color_scheme_source::instance(), &color_scheme_source::changed, qApp,
                                          [this] { on_color_scheme_changed(); });
    const int code = run_window(discovery);
    // Runs after run_window has returned and its window is destroyed.
    stop();
    return code;
}

int application::run_window(const std::function<device_list()>& discovery)
{
    // Qualified with zel:: because the plain name means the accessor inside this class.
    zel::main_window window(nullptr, {.discovery = discovery, .fw_bin_lock = has_fw_bin(), .theme = config_->theme});
    // Published before the listener is added, or the first entries would find no window and be
    // dropped.
    main_window_.store(&window);
    log_listener_ = event_manager_->add_listener(
        [this](const std::string& text, core::event_level level) { log_sink(text, level); });
    // After the listener, so that what it logs reaches the window.
    core::install_bootloader_keys(core::bootloader_key_file_path(), *event_manager_);

    window.show();
    window.refresh_devices();
    const int code = QApplication::exec();
    close_window(window);
    return code;
}

bool application::start(const QStringList& arguments)
{
    config_ = std::make_unique<zel::config>(read_config(config_file_path()));
    // On a repeated run the old repository and client go before the event manager is replaced,
    // since they were given raw pointers to it.
    fw_bin_.reset();
    fw_dist_repo_.reset();
    http_client_.reset();
    event_manager_ = std::make_unique<core::event_manager>();
    http_client_ = std::make_unique<core::http_client>(event_manager_.get(), http_options_);
    console_ = std::make_unique<core::console>();
    fw_dist_repo_ =
        std::make_unique<core::fw_dist_repo>(http_client_.get(), event_manager_.get(), config_->fw_dist_repo_url);

    QCommandLineParser parser;
    const QCommandLineOption fw_bin_option("fwbin", "Full path to FW.bin file to lock to.", "fw_bin_path", QString());
    parser.addOption(fw_bin_option);
    // An unknown option makes Qt print an error and end the process here.
    parser.process(arguments);
    // Without the option the start succeeds unlocked; with it, success depends on the file
    // loading.
    return !parser.isSet(fw_bin_option) || lock_to_fw_bin(parser.value(fw_bin_option));
}

bool application::lock_to_fw_bin(const QString& path)
{
    fw_bin_ = std::make_shared<core::fw_bin>();
    if (fw_bin_->load(path.toStdString()))
        return true;
    dialogs().critical(nullptr, "Error", "Failed to find FW.bin file!");
    return false;
}

void application::log_sink(const std::string& text, core::event_level level)
{
    // Null before the window is made and once it starts closing; entries are then dropped.
    zel::main_window* window = main_window_.load();
    if (window == nullptr)
        return;
    const QString line = shown_log_text(text);
    if (QThread::currentThread() == window->thread()) {
        window->show_log_entry(line, level);
        return;
    }
    // Queued on the window, so entries of one thread keep their order and go with the window.
    post_to(window, [this, window, line, level] {
        // The window may have begun closing between posting and running, so the pointer is
        // compared again.
        if (main_window_.load() == window)
            window->show_log_entry(line, level);
    });
}

void application::close_window(zel::main_window& window)
{
    // Cleared first, so entries from other threads stop before the window is taken apart.
    main_window_.store(nullptr);
    event_manager_->remove_listener(log_listener_);
    log_listener_ = core::event_manager::no_listener;
    window.end_flashing();
    // The work running on a device ends, and its answer runs, before the device closes under it.
    window.end_device_work();
    // Closed while the window still takes what closing reports; destroyed once its views are gone.
    for (const auto& [description, d] : devices_) {
        if (d->is_open())
            d->close();
    }
}

void application::stop()
{
    // Otherwise a later run would add a second connection beside this one.
    QObject::disconnect(scheme_connection_);
    // A pool task may still use a device.
    QThreadPool::globalInstance()->waitForDone();
    // The views taken off the window still wait for deletion; the devices they point into go after.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Stays null until a first device is retired.
    if (retired_)
        retired_->clear();
    devices_.clear();
    // The carriers' light threads and HID handles end before static destruction.
    core::release_carriers();
    stop_library_event_forwarding();
}

void application::retire(std::unique_ptr<device> d)
{
    if (!retired_)
        retired_ = std::make_unique<retired_devices>();
    retired_->retire(std::move(d));
}

std::shared_ptr<const core::fw_repo> application::fw_bin_lock() const
{
    return fw_bin_;
}

device* application::current_device() const
{
    const zel::main_window* window = main_window_.load();
    return window != nullptr ? window->current_device() : nullptr;
}

void application::create_error_dialog(const QString& message)
{
    if (zel::main_window* window = main_window_.load())
        window->create_error_dialog(message);
}

void application::apply_theme(int theme)
{
    if (config_ == nullptr)
        return;
    // Read before anything is changed, so a failure leaves the current theme in place.
    const std::optional<QString> stylesheet = read_stylesheet_template();
    if (!stylesheet) {
        dialogs().critical(nullptr, "Error", "Unable to open stylesheet.");
        return;
    }
    config_->theme = theme;
    // With theme 0 the look follows the system's scheme, while the file below gets "auto".
    set_theme_look(effective_theme(theme, color_scheme_source::instance().scheme()), *stylesheet);
    // The request, not the effective theme: "auto" keeps following the system.
    write_theme(config_file_path(), theme);
}

void application::on_color_scheme_changed()
{
    // A fixed choice of dark or light ignores the system's change.
    if (config_ != nullptr && config_->theme == 0)
        apply_theme(0);
}

} // namespace zar::zel
