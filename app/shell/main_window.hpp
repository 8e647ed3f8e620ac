#pragma once

#include "app/adapter_server/network_adapter_server.hpp"
#include "app/devices/device.hpp"
#include "app/devices/device_handle.hpp"
#include "app/shell/device_tasks.hpp"
#include "app/shell/error_page.hpp"
#include "core/device/status_callback.hpp"
#include "core/diagnostics/event_level.hpp"
#include "zarorv/device/device.hpp"

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zar::core {
class accessory_flasher;
class fw_repo;
class software_updater;
} // namespace zar::core

class QAction;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QVBoxLayout;

namespace zar::zel {

class busy_bar;
class combo_box;
class device_connections;
class device_view;
class fw_manager;
class fw_progress_window;
class home_page;

// The device layer's discovery, with the application's FW.bin lock as the recovery firmware.
device_list find_attached_devices();

// What the main window is built with.
struct main_window_setup {
    // Finds the attached devices.
    std::function<device_list()> discovery = find_attached_devices;
    // With a FW.bin lock the program offers no firmware manager.
    bool fw_bin_lock = false;
    // The theme whose View entry starts checked.
    int theme = 0;
    // What the Tools menu's "Network Adapter Server" box controls.
    std::shared_ptr<network_adapter_server> adapter_server = std::make_shared<network_adapter_server>();
};

// The program's one main window: the toolbar with the device selector, the pages above the error
// tray, the menus and the firmware loader. The device list behind the selector is its connections'.
class main_window : public QMainWindow {
    Q_OBJECT

public:
    explicit main_window(QWidget* parent = nullptr, main_window_setup setup = {});
    ~main_window() override;

    // The listed device whose description the selector shows, or null.
    device* current_device() const;

    std::uint8_t page_state() const { return page_state_; }
    void set_page_state(std::uint8_t state);
    void show_page(QWidget* page, std::uint8_t state);
    void show_home();
    void set_connect_button(bool open);
    // An error (not a warning) opens the tray when it is hidden.
    void add_error(const QString& message, bool warning, error_page::action action);
    // Info to the log, a warning as a row, an error to both.
    void show_log_entry(const QString& text, core::event_level level);
    void open_fw_manager();
    // Flashes on the worker thread while the loader shows how it goes and the window is disabled;
    // the flash starts once the device work already running has ended. The worker keeps its share
    // of the package until it ends.
    void flash_device(core::software_updater* updater, std::shared_ptr<const core::fw_repo> repo);
    void flash_accessory(core::accessory_flasher* flasher, unsigned accessory, std::vector<std::uint8_t>&& image);
    void set_transfer_buttons_enabled(bool enabled);
    // While a settings transfer runs, the transfer buttons and entries and Import and Export are
    // disabled; the task itself keeps the page area, Connect, Refresh and the selector disabled.
    void set_transfer_running(bool running);
    bool transfer_running() const { return transfer_running_; }
    // A toast in the bottom-right corner, dropped when ten are shown already.
    void show_popup(const QString& text);
    // "Continue" or Cancel; true for "Continue".
    bool confirm(const QString& text);
    // Closes the firmware loader when it is shown and waits for a running flash. The program
    // stops from here on: no more boxes, and the loader decides nothing about the device.
    void end_flashing();
    // Then ends the device work of the window and its pages: no task starts from here on, and the
    // work running ends with its answers delivered while the window is whole.
    void end_device_work();
    bool stopping() const { return stopping_; }

    device_tasks& tasks() { return *tasks_; }
    device_connections& connections() const { return *connections_; }
    busy_bar* busy_indicator() const { return busy_; }
    error_page* tray() const { return tray_; }
    fw_progress_window* fw_loader() const { return fw_loader_.get(); }
    // The open firmware manager, or null.
    fw_manager* firmware_manager() const;
    combo_box* selector() const { return selector_; }
    QSplitter* splitter() const { return splitter_; }
    QStackedWidget* stack() const { return stack_; }
    home_page* home() const { return home_; }

signals:
    void flash_status_change(zarorv::Device::OpenStatusType, QString, std::optional<double>);

protected:
    void resizeEvent(QResizeEvent* event) override;

public slots:
    void toggle_error_tray();
    // Waits while device work runs.
    void refresh_devices();
    void create_error_dialog(QString message);

private:
    void build_toolbar();
    QPushButton* toolbar_button(const char* name, const QString& text);
    void build_selector(int line_height);
    void build_menus(bool fw_bin_lock, int theme);
    void build_view_menu(int theme);
    void build_tools_menu();
    void build_help_menu();
    template <typename Dialog>
    void open_dialog();
    void build_central_area();
    void build_fw_loader(int line_height);
    void connect_signals();
    void connect_connections();
    void set_view_actions_visible(bool visible);
    void update_connect_button();
    void set_busy(bool busy);
    // The transfer buttons and the Import and Export entries act on the shown view only.
    void link_view(device_view* view);
    void begin_reflash();
    // The flash of `part` waits until no device work runs; it counts as device work from its start
    // until the worker's last report has arrived.
    void start_flash(std::function<bool(const core::status_callback&, std::string&)> flash, bool accessory,
                     const core::device_component* part);

    main_window_setup setup_;
    device_tasks* tasks_;
    std::uint8_t page_state_ = 0;
    bool transfer_running_ = false;
    std::vector<QMetaObject::Connection> view_links_;
    combo_box* selector_ = nullptr;
    home_page* home_ = nullptr;
    error_page* tray_ = nullptr;
    std::unique_ptr<fw_progress_window> fw_loader_;
    QStackedWidget* stack_ = nullptr;
    QWidget* central_ = nullptr;
    QVBoxLayout* central_layout_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QPushButton* connect_button_ = nullptr;
    QPushButton* logs_button_ = nullptr;
    QPushButton* refresh_button_ = nullptr;
    QPushButton* write_button_ = nullptr;
    QPushButton* defaults_button_ = nullptr;
    QPushButton* read_button_ = nullptr;
    QAction* read_action_ = nullptr;
    QAction* write_action_ = nullptr;
    QAction* defaults_action_ = nullptr;
    QAction* import_action_ = nullptr;
    QAction* export_action_ = nullptr;
    busy_bar* busy_ = nullptr;
    // Goes before the widgets it fills.
    std::unique_ptr<device_connections> connections_;
    bool stopping_ = false;
    QPointer<fw_manager> fw_manager_;
};

} // namespace zar::zel
