#pragma once

#include "app/devices/device.hpp"
#include "app/pages/info/device_details.hpp"
#include "app/pages/margined_page.hpp"

#include <string>
#include <unordered_map>
#include <vector>

class QFormLayout;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace zar::core {
class software_updater;
}

namespace zar::zel {

class rtc_section;

// What a device reports about itself: one box per section of its hardware rows, its firmware
// versions when it has a software updater, and its clock when it has one. The device is asked on
// the thread pool; the page shows it is busy until the answer fills it in.
class info_page : public margined_page {
    Q_OBJECT

public:
    info_page(core::device* device, QWidget* parent);

    void load() override;
    // Reads everything again: the rows, the firmware versions and the clock.
    void refresh() override;
    // Reads the rows and versions again and puts them on the clipboard as plain text.
    void copy_info();

    // Boxes of sections that are gone are removed; new ones go below the others.
    void refresh_details(const core::hardware_info::sections& rows);
    void refresh_firmware(const std::vector<core::component_info>& versions);

    bool busy() const { return reading_; }
    // The box of an information section, or null.
    QGroupBox* section_box(const std::string& name) const;
    QWidget* tables_host() const { return tables_host_; }
    QGroupBox* firmware_box() const { return firmware_box_; }
    rtc_section* clock() const { return clock_; }
    QPushButton* refresh_button() const { return refresh_button_; }
    QPushButton* copy_button() const { return copy_button_; }
    QProgressBar* busy_bar() const { return busy_bar_; }

private:
    struct section_box_entry {
        QGroupBox* box;
        QFormLayout* form;
    };

    QWidget* build_buttons();
    void build_firmware_box();
    // Asks the device on the pool; a request while one runs joins it.
    void read_details(bool copy);
    void details_arrived(const device_details& details);
    void set_busy(bool busy);

    core::device* device_;
    core::software_updater* software_updater_;
    core::hardware_info* hardware_info_;
    QGroupBox* firmware_box_ = nullptr;
    QFormLayout* firmware_form_ = nullptr;
    rtc_section* clock_ = nullptr;
    QWidget* tables_host_;
    QVBoxLayout* tables_column_;
    std::unordered_map<std::string, section_box_entry> boxes_;
    QPushButton* refresh_button_ = nullptr;
    QPushButton* copy_button_ = nullptr;
    QProgressBar* busy_bar_ = nullptr;
    bool reading_ = false;
    bool copy_wanted_ = false;
};

} // namespace zar::zel
