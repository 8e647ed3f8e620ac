#pragma once

#include "app/devices/device.hpp"
#include "app/devices/device_handle.hpp"
#include "zarorv/device/device.hpp"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <thread>

class QStackedWidget;

namespace zar::zel {

class combo_box;
class device_tasks;
class device_view;

// The attached devices and their connections: what discovery finds goes into the selector, each
// entry with its status dot and each device with its view in the window's stack; devices connect
// and disconnect as device tasks, and those that have gone are dropped. The window shows what this
// asks for through the signals, each connected directly: a box runs before its signal returns.
class device_connections : public QObject {
    Q_OBJECT

public:
    device_connections(std::function<device_list()> discovery, combo_box& selector, QStackedWidget& stack,
                       device_tasks& tasks);
    ~device_connections() override;

    // The listed device whose description the selector shows, or null.
    device* current_device() const;
    // Descriptions of the devices connected here, oldest first.
    const QStringList& connected() const { return connected_; }
    // Closes the device on the thread pool once no device work runs, then detaches it; the device
    // stays listed until then.
    void close_and_detach(device& d);
    // Waits for a running flash.
    void join_flash();
    // Joins the previous flash, then runs `body` on the flash worker.
    void start_flash(std::function<void()> body);

public slots:
    // Waits while device work runs.
    void refresh_devices();
    // Connects the selected device, or disconnects it once no device work runs.
    void toggle_connect();
    // Drops a device that has gone; waits while device work runs.
    void detach(const core::device* device, bool remove_list);
    void detach(QString device_description, bool remove_list);

signals:
    // A line for the log.
    void logged(QString line);
    // A search for devices failed; the list stays as it was.
    void search_failed(QString line);
    // A box for the user.
    void error(QString message);
    void view_chosen(device_view* view);
    void home_chosen();
    // Whether the current device is open may have changed.
    void open_changed();
    // A device re-flashes before its link works; the flash ends with its connection, and the loader
    // decides about `device`, the one that re-flashed.
    void reflash_started();
    void reflash_ended(zar::zel::device_handle device);
    void flash_status_change(zarorv::Device::OpenStatusType, QString, std::optional<double>);

private:
    device* listed(const QString& description) const;
    void on_device_selection(const QString& text);
    void list_devices();
    void list_once();
    void list_found(device_list found);
    void fill_selector(const QStringList& names);
    // Redraws the dot of every selector entry.
    void update_status_icons();
    void add_view(device& d);
    void report_gone(const QString& description, device& d);
    void remove_view(device_view* view);
    void detach_now(const QString& description, bool remove_list);
    void connect_device(const QString& description);
    void finish_connect(const QString& description, const device_handle& opened, bool ok, bool reflashed);
    void show_connected(const QString& description);
    void disconnect_device(device& d, const QString& description);

    std::function<device_list()> discovery_;
    combo_box& selector_;
    QStackedWidget& stack_;
    device_tasks& tasks_;
    std::thread flash_worker_;
    QStringList connected_;
    // Devices whose "can no longer be found" box is up.
    QSet<QString> detaching_;
    bool listing_ = false;
    bool list_again_ = false;
};

} // namespace zar::zel
