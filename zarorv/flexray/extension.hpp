#pragma once

#include "zarorv/device/device_extension.hpp"
#include "zarorv/flexray/controller.hpp"
#include "zarorv/util/clock.hpp"

#include <memory>
#include <vector>

namespace zarorv::FlexRay {

// The FlexRay controllers of a device: it starts those marked for it when the device goes online,
// halts them all when it goes offline, and sends FlexRay frames through their transmit buffers.
class Extension : public DeviceExtension {
public:
    // One controller per network, numbered in list order.
    Extension(Device& device, const std::vector<Network>& networks, std::shared_ptr<Clock> clock = Clock::steady());

    const char* getName() const override { return "FlexRay"; }
    bool onDeviceOpen(Device::OpenFlags flags, const Device::OpenHandler& handler) override;
    bool handleOpenFailure(Device::OpenFlags flags, const Device::OpenHandler& handler) override;
    void onGoOnline() override;
    void onGoOffline() override;
    void onDeviceClose() override {}
    void setRepo(std::unique_ptr<Bootloader::FWRepo> repo) override;
    bool providesFirmwareUpdate() const override { return false; }
    // Takes every frame of a FlexRay network over; `success` says whether a controller sent it.
    bool transmitHook(const std::shared_ptr<Frame>& frame, bool& success) override;

    const std::vector<std::shared_ptr<Controller>>& getControllers() const { return controllers; }

private:
    std::vector<std::shared_ptr<Controller>> controllers;
};

} // namespace zarorv::FlexRay
