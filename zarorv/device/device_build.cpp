/*
 * Default build hooks, from which a model overrides just the steps where it differs. The event
 * handler comes first because the packetizer, encoder, decoder and link are all constructed with
 * the stored report function. The configure and fill hooks are mostly empty, leaving the parts as
 * their constructors made them.
 */
#include "zarorv/device/device.hpp"
#include "zarorv/events/event_manager.hpp"

#include <utility>

namespace zarorv {

ReportFunction Device::makeEventHandler()
{
    // The weak reference is taken at each report: empty while the device is being built, and
    // once no shared pointer owns it any more.
    return [this](APIEvent::Type type, APIEvent::Severity severity) {
        // The handler holds a plain pointer to the device, so it must not be called once the
        // device is destroyed.
        EventManager::GetInstance().add(type, severity, weak_from_this(), *this);
    };
}

std::unique_ptr<Packetizer> Device::makePacketizer()
{
    return std::make_unique<Packetizer>(report);
}

void Device::configurePacketizer(Packetizer&) {}

std::unique_ptr<Encoder> Device::makeEncoder()
{
    return std::make_unique<Encoder>(report);
}

void Device::configureEncoder(Encoder&) {}

std::unique_ptr<Decoder> Device::makeDecoder()
{
    return std::make_unique<Decoder>(report);
}

void Device::configureDecoder(Decoder&) {}

std::shared_ptr<Communication> Device::makeCommunication(std::unique_ptr<Driver> driver,
                                                         Communication::PacketizerFactory makeConfiguredPacketizer,
                                                         std::unique_ptr<Encoder> encoder,
                                                         std::unique_ptr<Decoder> decoder)
{
    // The link takes over the driver, encoder and decoder; the packetizer arrives as a factory, so
    // that the link can make configured ones itself.
    return std::make_shared<Communication>(report, std::move(driver), std::move(makeConfiguredPacketizer),
                                           std::move(encoder), std::move(decoder));
}

void Device::configureCommunication(Communication& link)
{
    // An override that does not call this skips the assignment of the packetizer.
    link.packetizer = link.makeConfiguredPacketizer();
}

void Device::configureSettings(IDeviceSettings&) {}

void Device::fillRxNetworks(std::vector<Network>&) {}

void Device::fillTxNetworks(std::vector<Network>&) {}

void Device::addModelExtensions() {}

bool Device::prepareCommunication()
{
    return true;
}

} // namespace zarorv
