#pragma once

#include "app/editor/group_settings.hpp"
#include "app/progress/progress_window.hpp"
#include "app/storage/format_progress.hpp"
#include "core/device/components/disk_details.hpp"

#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QListView;
class QObject;
class QPushButton;
class QStringListModel;

namespace zar::core {
class disk_formatter;
}

namespace zar::zel {

class combo_box;
struct format_job;

// The clock and pauses of the storage disk page; tests shorten them.
struct disk_timing {
    format_progress::steady_now now = [] { return std::chrono::steady_clock::now(); };
    // Before the disks are read back after a configuration change.
    std::chrono::milliseconds verify_pause{500};
    // After a format, before the disks are read again.
    std::chrono::milliseconds settle_pause{100};
};

// The "Storage Disk" page: lists the device's disks, sends a layout and disk choice to the device,
// and formats the chosen disks with a progress window that can cancel. Every device call runs on
// the thread pool while the page's controls wait disabled; after a change the layout is copied into
// the settings field `disk`, so the next settings write keeps it.
class disk_formatter : public group_settings {
public:
    disk_formatter(core::disk_formatter* component, core::value* disk_value, disk_timing times = {});
    ~disk_formatter() override;

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    // The page shows the device's disks, not the tree.
    void refresh() override {}

    void refresh_details();
    void update_config();
    void format_disk();

    // While a device call runs.
    bool busy() const { return busy_; }
    QGroupBox* box() const { return box_; }
    QStringListModel* details_model() const { return details_model_; }
    combo_box* layout_combo() const { return layout_combo_; }
    QCheckBox* full_format_box() const { return full_format_box_; }
    const std::vector<QCheckBox*>& disk_boxes() const { return disk_boxes_; }
    QPushButton* refresh_button() const { return refresh_button_; }
    QPushButton* update_button() const { return update_button_; }
    QPushButton* format_button() const { return format_button_; }
    progress_window* format_window() const { return window_; }

private:
    void build_grid(std::size_t disks);
    // Reads the disks; `then` runs once they are shown.
    void read_then(std::function<void()> then);
    void collect();
    // The user's answer to `warning`; false also when this formatter went with its device meanwhile.
    bool confirmed(const QString& warning);
    void show_details(bool ok, const core::disk_details& read);
    void config_updated(bool sent, bool verified, const core::disk_details& read);
    void sync_settings();
    void set_controls_enabled(bool on);
    void set_busy(bool on);
    void apply_enabled();
    bool disk_usable(std::size_t i) const;
    // The first selected disk that cannot be formatted, as its error text; empty when none.
    QString precheck() const;
    void open_window(const std::shared_ptr<format_job>& job);
    void formatted(const QString& error, bool refresh);

    core::disk_formatter* component_;
    core::disk_details details_;
    core::value* disk_value_;
    disk_timing times_;
    QGroupBox* box_ = nullptr;
    QListView* details_view_ = nullptr;
    QStringListModel* details_model_ = nullptr;
    combo_box* layout_combo_ = nullptr;
    QCheckBox* full_format_box_ = nullptr;
    QPushButton* refresh_button_ = nullptr;
    QPushButton* update_button_ = nullptr;
    QPushButton* format_button_ = nullptr;
    bool controls_enabled_ = true;
    bool busy_ = false;
    std::vector<QCheckBox*> disk_boxes_;
    // Receives the device answers; with it go those still under way.
    std::unique_ptr<QObject> context_;
    std::shared_ptr<format_job> job_;
    QPointer<progress_window> window_;
};

} // namespace zar::zel
