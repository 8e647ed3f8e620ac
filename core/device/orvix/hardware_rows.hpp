#pragma once

#include "core/device/components/hardware_info.hpp"
#include "zarorv/device/device.hpp"
#include "zarorv/messages/hardware_info.hpp"
#include "zarorv/messages/script_status_message.hpp"
#include "zarorv/messages/serial_number_message.hpp"

#include <memory>
#include <string>
#include <unordered_map>

namespace zar::core {

// What a device of the device library told about itself; a null answer is one that never came.
struct hardware_facts {
    std::string serial;
    std::shared_ptr<zarorv::SerialNumberMessage> serial_reply;
    // Asked only when the serial number was answered.
    std::unordered_map<zarorv::Network::NetID, zarorv::Device::MACAddress> mac_addresses;
    std::shared_ptr<zarorv::HardwareInfo> hardware;
    std::shared_ptr<zarorv::ScriptStatusMessage> script;
};

// "Hardware" always; "Network/IO" only with a serial reply, "Kinlet" only with a script status.
hardware_info::sections hardware_rows(const hardware_facts& facts);

// Six lowercase hex pairs joined by ":".
std::string mac_text(const zarorv::Device::MACAddress& address);

// "MAC Address (" and the network's name, an id of a sub-device's network named by its base id.
std::string mac_label(zarorv::Network::NetID id);

} // namespace zar::core
