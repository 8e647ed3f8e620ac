#pragma once

#include "app/devices/device.hpp"
#include "core/http/http_client.hpp"

#include <QMetaObject>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace zar::core {
class console;
class event_manager;
class fw_bin;
class fw_dist_repo;
class fw_repo;
enum class event_level : int;
} // namespace zar::core

namespace zar::zel {

class main_window;
class retired_devices;
struct config;

// Starts and stops the program and holds its services; the accessors may be called from any
// thread, devices() from the GUI thread only.
class application {
public:
    static application& instance();

    application(const application&) = delete;
    application& operator=(const application&) = delete;

    // The whole program: makes the QApplication and runs; -1 when the FW.bin lock cannot be loaded.
    int exec(int& argc, char** argv);
    // Start, event loop and stop on the QApplication that exists; the main window lists what
    // `discovery` finds.
    int run(const QStringList& arguments, const std::function<device_list()>& discovery);

    zel::main_window* main_window() const { return main_window_.load(); }
    device_map& devices() { return devices_; }
    // Takes a device off the program's hands: it is destroyed once its view is gone and no device
    // work runs (GUI thread only).
    void retire(std::unique_ptr<device> d);
    core::event_manager* event_manager() const { return event_manager_.get(); }
    core::fw_dist_repo* fw_dist_repo() const { return fw_dist_repo_.get(); }
    core::http_client* http_client() const { return http_client_.get(); }
    // For tests: the HTTP client of the next run trusts what `options` says (a loopback server's
    // certificate) instead of the system's store.
    void set_http_client_options(core::http_client_options options) { http_options_ = std::move(options); }
    core::fw_bin* fw_bin() const { return fw_bin_.get(); }
    // The FW.bin lock as the recovery firmware of device discovery; null without one.
    std::shared_ptr<const core::fw_repo> fw_bin_lock() const;
    bool has_fw_bin() const { return fw_bin_ != nullptr; }
    zel::config* config() const { return config_.get(); }
    core::console* console() const { return console_.get(); }
    device* current_device() const;
    void create_error_dialog(const QString& message);

    // 0 auto, 1 dark, 2 light: the palette and style sheet, then the choice into the settings file.
    // Without a readable style sheet template nothing changes but the "Error" box.
    void apply_theme(int theme);
    // Follows the system's colour scheme while the theme is auto.
    void on_color_scheme_changed();

private:
    application();
    ~application();

    bool start(const QStringList& arguments);
    bool lock_to_fw_bin(const QString& path);
    void log_sink(const std::string& text, core::event_level level);
    // The main window from its start to its end: the views of the devices go with it.
    int run_window(const std::function<device_list()>& discovery);
    void close_window(zel::main_window& window);
    // Once the window has gone: the devices go after the views that point into them.
    void stop();

    // Read by the log sink on any thread while the GUI thread clears it.
    std::atomic<zel::main_window*> main_window_{nullptr};
    device_map devices_;
    std::unique_ptr<retired_devices> retired_;
    std::unique_ptr<core::http_client> http_client_;
    core::http_client_options http_options_;
    std::unique_ptr<core::console> console_;
    std::unique_ptr<core::event_manager> event_manager_;
    std::unique_ptr<core::fw_dist_repo> fw_dist_repo_;
    std::unique_ptr<zel::config> config_;
    // Shared with the devices in their bootloader that it recovers.
    std::shared_ptr<core::fw_bin> fw_bin_;
    int log_listener_ = -1;
    QMetaObject::Connection scheme_connection_;
};

} // namespace zar::zel
