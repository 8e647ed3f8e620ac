#pragma once

#include "app/editor/group_settings.hpp"
#include "core/device/components/component_info.hpp"

#include <QString>
#include <vector>

class QLabel;
class QPushButton;
class QWidget;

namespace zar::core {
class software_updater;
}

namespace zar::zel {

// The "Linux Settings" section over `linux_settings`: boot, WiFi antenna, configuration port and
// (where the model has it) the clock source, with the embedded system's version and boot device as
// the device last reported them. The device is asked again only off the GUI thread.
class toven3_linux : public group_settings {
public:
    // `known` is what the device reported when the page was built; `updater` may be null.
    toven3_linux(core::value* linux_settings, core::software_updater* updater, core::value* time_sync,
                 std::vector<core::component_info> known);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    // Asks the device for its component versions again, then reloads the rows.
    void refresh() override;

    // Asks the device again, with the button disabled until the answer arrives.
    void refresh_details();
    // "Version: <v>\nBoot Device: <text>" from the first "Linux Flash" record; nothing without one.
    static std::optional<QString> details_text(const std::vector<core::component_info>& components);
    // The boot device's name for the record's code.
    static QString boot_device(const core::component_info& linux_flash);

    generic_setting* allow_boot;
    generic_setting* antenna;
    generic_setting* config_port;
    generic_setting* time_sync_setting = nullptr;
    QLabel* details = nullptr;
    QPushButton* refresh_button = nullptr;
    QLabel* warning = nullptr;

private:
    void show_details(const std::vector<core::component_info>& components);
    void update_warning();

    core::software_updater* updater_;
    std::vector<core::component_info> known_;
    bool asking_ = false;
};

} // namespace zar::zel
