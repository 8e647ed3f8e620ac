#pragma once

#include "app/networks/ethernet2_settings.hpp"

#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <string>

class QObject;

namespace zar::core {
class settings;
}

namespace zar::zel {

// The link speeds of the Ethernet ports that take an SFP module on the Tesk-Morvane pages.
const QStringList& sfp_port_link_speeds();

// The Ethernet port form of a port that takes an SFP module. The device reports the plugged module
// in the port's own section, so at init and at every refresh the form reads the device's settings
// afresh, offers the module's link speeds, shows the 10BASE-T1S rows only for the T1S module, and
// warns when the chosen speed does not fit the module or the port. The read runs as a device task,
// never on the GUI thread; the form changes when its answer arrives.
class sfp_port_settings : public ethernet2_settings {
public:
    static constexpr const char* unavailable_text =
        "Could not find SFP device (SFP either unsupported or disconnected)";
    static constexpr const char* invalid_speed_text = "Ethernet port speed invalid for current SFP module.";
    static constexpr const char* port_only_text =
        "Selected link speed is only supported for SFP configuration on this device.";

    sfp_port_settings(const std::string& id, core::settings* settings, const std::string& port_field,
                      const QStringList& port_link_speeds, core::value* port);
    ~sfp_port_settings() override;

    QWidget* init(QWidget* parent) override;
    void refresh() override;
    bool configurable() const override { return module_available; }

    // Shows or hides the second status line for the speed the port holds now.
    void check_link_speed();

    std::uint8_t module_type = 0;
    bool module_available = false;
    core::settings* settings;
    std::string port_field;
    QStringList port_link_speeds;

private:
    // Reads the device's settings off the GUI thread; a call while a read is out asks again once
    // it ends.
    void update(bool refreshing);
    // Steps of an update over a tree read from the device; a tree without the port's record changes
    // nothing and gives false.
    bool update_from(core::value& device_tree, bool refreshing);
    void show_availability();

    // Lives as long as both the form and its widget: an answer arriving after either is gone is
    // dropped.
    QPointer<QObject> alive_;
    bool reading_ = false;
    bool read_again_ = false;
};

} // namespace zar::zel
