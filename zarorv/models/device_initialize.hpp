#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/device/device_settings.hpp"

#include <memory>
#include <utility>

namespace zarorv {

// The build order is fixed: the report function first, since every later part keeps a copy of it;
// the networks after the parts, each list closed by the device's own network.
template <class Settings, class DiskReadDriver, class DiskWriteDriver>
void Device::initialize(const std::function<std::unique_ptr<Driver>(ReportFunction, orvdevice_t&)>& makeDriver)
{
    report = makeEventHandler();
    auto encoder = makeEncoder();
    configureEncoder(*encoder);
    auto decoder = makeDecoder();
    configureDecoder(*decoder);
    // The device owns the link that keeps this factory, so the plain pointer outlives it.
    Communication::PacketizerFactory makeConfiguredPacketizer = [device = this] {
        auto packetizer = device->makePacketizer();
        device->configurePacketizer(*packetizer);
        return packetizer;
    };
    auto driver = makeDriver(report, data);
    com = makeCommunication(std::move(driver), std::move(makeConfiguredPacketizer), std::move(encoder),
                            std::move(decoder));
    configureCommunication(*com);

    settings = std::make_shared<Settings>(*this);
    configureSettings(*settings);
    diskReadDriver = std::make_unique<DiskReadDriver>();
    diskWriteDriver = std::make_unique<DiskWriteDriver>();

    fillRxNetworks(supportedRXNetworks);
    fillTxNetworks(supportedTXNetworks);
    supportedRXNetworks.emplace_back(Network::NetID::ORVIX, true);
    supportedTXNetworks.emplace_back(Network::NetID::ORVIX, true);
    addModelExtensions();
}

} // namespace zarorv
