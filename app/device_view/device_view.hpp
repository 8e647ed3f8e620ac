#pragma once

#include "app/devices/device.hpp"
#include "app/shell/device_tasks.hpp"
#include "app/transfers/settings_transfers.hpp"
#include "core/device/components/component_info.hpp"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

namespace zar::core {
class settings;
}

namespace zar::zel {

class device_settings;
class fw_page;
class main_window;
class page;
class page_viewer;

// The page of one device in the main window's stack: once the device is connected, its pages in a
// page viewer. It lives in a main window, whose device tasks read the device off the GUI thread.
class device_view : public QWidget {
    Q_OBJECT

public:
    // Builds nothing yet.
    device_view(core::device* device, QWidget* parent);
    ~device_view() override;

    // Replaces every page: the settings are read on the thread pool while the view is disabled,
    // then the pages are made and `shown` is selected. A call during a rebuild only changes what
    // that rebuild selects.
    void reload_gui(const QString& shown = "Info");
    void select_page(const QString& name);
    // The settings page of the device's model, or null when its model has none. `variant` is the
    // device's current firmware variant, for the models whose page follows it; reading it is a
    // device exchange, so the caller does it off the GUI thread.
    static std::unique_ptr<device_settings> make_settings_gui(core::device* device, std::uint32_t variant = 0);

    core::device* device() const { return device_; }
    page_viewer* viewer() const { return viewer_; }
    device_settings* settings_page() const { return settings_page_.get(); }
    const std::vector<page*>& pages() const { return pages_; }
    // The firmware page of the pages built last, or null.
    fw_page* firmware_page() const;
    // The component versions the last reading task got from the device, for pages built from it;
    // empty for a device without a software updater.
    const std::vector<core::component_info>& component_versions() const { return component_versions_; }
    void set_component_versions(std::vector<core::component_info> versions);
    // Runs `task` as a device task of the window holding `from`, which shows itself busy while no
    // transfer, refresh or detach overlaps it; on the pool when `from` is in no device view.
    // `then` runs on the GUI thread unless `from` is gone by then.
    static void run_task(QObject* from, const QString& doing, device_tasks::work task, device_tasks::continuation then);
    bool built() const { return built_; }
    bool loading() const { return loading_; }

public slots:
    void write_settings();
    void write_default_settings();
    void read_settings();
    void import_settings();
    void export_settings();

private:
    main_window& owner() const;
    void clear_pages();
    void build_pages(bool settings_ready);
    void add_settings_page();
    // The page a component of this type gets, or null.
    page* make_page(core::component_type type);
    void register_disconnect();
    void transfer(settings_transfers::kind k);

    page_viewer* viewer_ = nullptr;
    core::device* device_;
    std::unique_ptr<device_settings> settings_page_;
    // Made with the settings page; a running transfer keeps the device's tasks busy.
    std::unique_ptr<settings_transfers> transfers_;
    core::settings* settings_ = nullptr;
    std::vector<page*> pages_;
    bool built_ = false;
    bool loading_ = false;
    // The firmware variant read with the settings.
    std::uint32_t variant_ = 0;
    bool disconnect_registered_ = false;
    QString shown_;
    std::vector<core::component_info> component_versions_;
};

} // namespace zar::zel
