/*
 * Asks the device for its hardware info and MAC addresses, and hands it an SPI port key. The
 * queries send a command and wait for a message of the matching type; the address query can fall
 * back on the serial number reply, while the key is sent without waiting for an answer.
 */
#include "zarorv/device/device.hpp"
#include "zarorv/device/service_checks.hpp"
#include "zarorv/link/commands.hpp"
#include "zarorv/messages/all_mac_addresses_message.hpp"
#include "zarorv/messages/hardware_info.hpp"

namespace zarorv {

using namespace std::chrono_literals;

std::shared_ptr<HardwareInfo> Device::getHardwareInfo(std::chrono::milliseconds timeout)
{
    if (!services::checkOpen(*this))
        return nullptr;
    const auto reply =
        com->waitForMessageSync([&] { return com->sendCommand(static_cast<uint8_t>(Command::GetHardwareInfo)); },
                                std::make_shared<MessageFilter>(Message::Type::HardwareInfo), timeout);
    if (!reply) {
        services::reportError(*this, APIEvent::Type::Timeout);
        return nullptr;
    }
    auto info = std::dynamic_pointer_cast<HardwareInfo>(reply);
    // The filter matches the type value, the cast the class. A reply of another class gives null
    // with an event that differs from the one for a timeout.
    if (!info)
        services::reportError(*this, APIEvent::Type::UnexpectedResponse);
    return info;
}

std::unordered_map<Network::NetID, Device::MACAddress> Device::getMACAddresses()
{
    if (supportsMACAddresses()) {
        if (!services::checkOpen(*this))
            return {};
        const auto reply = com->waitForMessageSync(
            [&] { return com->sendExtendedCommand(static_cast<uint16_t>(ExtendedCommand::GetAllMACAddresses)); },
            std::make_shared<MessageFilter>(Message::Type::AllMACAddresses), 100ms);
        // A missing reply casts to null too, so a timeout goes on to the serial number without an
        // event here.
        if (const auto list = std::dynamic_pointer_cast<AllMACAddressesMessage>(reply))
            return {list->macAddresses.begin(), list->macAddresses.end()};
    }
    // Devices without the list, or that did not give it, name one address with their serial number.
    const auto serial = com->getSerialNumberSync(50ms);
    if (!serial || !serial->hasMacAddress)
        return {};
    return {{Network::NetID::ETHERNET_01, serial->macAddress}};
}

bool Device::setSPIPortKey(uint8_t port, uint8_t operation, std::array<uint8_t, 16> key)
{
    // Four leading bytes, operation before port, then the key: 20 bytes in all.
    std::vector<uint8_t> record{operation, port, 0, 0};
    record.insert(record.end(), key.begin(), key.end());
    return com->sendExtendedCommand(static_cast<uint16_t>(ExtendedCommand::SetSPIPortKey), std::move(record));
}

} // namespace zarorv
