#pragma once

#include "app/devices/device.hpp"
#include "app/pages/margined_page.hpp"
#include "core/device/components/component_info.hpp"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zar::core {
class accessory_flasher;
class fw_extract;
class fw_repo;
class software_updater;
class software_variant_selector;
} // namespace zar::core

namespace zar::zel {

class combo_box;

// The "Firmware" page of a device: the cached versions that fit it, its chips with their running
// versions beside those of the chosen package, and the flash of the device; a variant choice for the
// models that have one and a flasher for user-flashable accessories. What the device is asked runs
// on the thread pool; the rows fill in when the answer arrives.
class fw_page : public margined_page {
    Q_OBJECT

public:
    fw_page(core::device* device, QWidget* parent);

    // Lists the versions; the newest (or the lock's) becomes the choice.
    void load() override;
    // Lists the versions again and asks for one when none fits.
    void refresh() override;

    // Lists the cached versions again, keeping the choice while it is still cached.
    void refresh_fw_info();
    void refresh_fw_table();
    void refresh_variant_combo();
    void launch_fw_window();
    void import_firmware();
    void flash_accessory();
    void browse_accessory_fw();
    void refresh_accessory_version();
    bool variant_available(std::uint32_t value) const;
    void variant_chosen(const QString& text);

    const std::shared_ptr<core::fw_extract>& package() const { return package_; }
    // A device read is under way.
    bool busy() const { return reading_; }
    QTableWidget* chip_table() const { return chip_table_; }
    combo_box* version_combo() const { return version_combo_; }
    combo_box* variant_combo() const { return variant_combo_; }
    combo_box* accessory_combo() const { return accessory_combo_; }
    QPushButton* flash_button() const { return flash_button_; }
    QPushButton* manager_button() const { return manager_button_; }
    QPushButton* import_button() const { return import_button_; }
    QGridLayout* firmware_grid() const { return firmware_grid_; }
    QLabel* accessory_version_label() const { return accessory_version_; }
    QLineEdit* accessory_file() const { return accessory_file_; }
    QPushButton* accessory_flash_button() const { return accessory_flash_button_; }
    QPushButton* browse_button() const { return browse_button_; }

private:
    // What the device tells of its firmware.
    struct device_firmware {
        std::vector<core::component_info> components;
        std::optional<std::uint32_t> running_variant;
    };

    // "No Firmware Available": opens the firmware manager when the user asks for it.
    void offer_fw_manager();
    void build_firmware_group();
    void build_accessory_group();
    QStringList version_entries() const;
    // Lists `entries`, choosing `wanted` when it is among them, else the first; then what a change of
    // the choice runs.
    void fill_versions(const QStringList& entries, const QString& wanted);
    void version_changed();
    void load_chosen_package();
    // The rows at once from what is known, then again once the device has answered.
    void refresh_rows();
    // After a package failed to load, the combo shows what stays selected.
    void show_kept_package();
    // Asks the device for its chips and running variant off the GUI thread.
    void read_device();
    void device_read(const device_firmware& answer);
    void fill_rows();
    QString selected_version(const core::component_info& component) const;
    // The package a flash writes: the chosen one or the lock.
    std::shared_ptr<const core::fw_repo> flash_source() const;
    void sync_variant_combo();
    const std::uint32_t* accessory_id(const QString& name) const;

    core::device* device_;
    core::software_updater* updater_;
    core::software_variant_selector* variant_selector_;
    std::shared_ptr<core::fw_extract> package_;
    QTableWidget* chip_table_ = nullptr;
    combo_box* version_combo_ = nullptr;
    QPushButton* flash_button_ = nullptr;
    QPushButton* manager_button_ = nullptr;
    QGridLayout* firmware_grid_ = nullptr;
    QPushButton* import_button_ = nullptr;
    combo_box* variant_combo_ = nullptr;
    core::accessory_flasher* accessory_flasher_ = nullptr;
    QLabel* accessory_version_ = nullptr;
    combo_box* accessory_combo_ = nullptr;
    QLineEdit* accessory_file_ = nullptr;
    QPushButton* accessory_flash_button_ = nullptr;
    QPushButton* browse_button_ = nullptr;
    bool locked_;
    // The latest answer of the device.
    device_firmware known_;
    bool reading_ = false;
    bool read_again_ = false;
    // The next answer sets the variant combo to the running variant.
    bool sync_wanted_ = false;
};

} // namespace zar::zel
