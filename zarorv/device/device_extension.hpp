#pragma once

#include "zarorv/device/device.hpp"

#include <memory>

namespace zarorv {

class Frame;

namespace Bootloader {
class FWRepo;
} // namespace Bootloader

// An add-on of a device that takes part in its lifecycle. Extensions are called without the
// device's extension lock held, so they may call back into the device.
class DeviceExtension {
public:
    explicit DeviceExtension(Device& device) : device(device) {}
    virtual ~DeviceExtension() = default;
    DeviceExtension(const DeviceExtension&) = delete;
    DeviceExtension& operator=(const DeviceExtension&) = delete;

    virtual const char* getName() const = 0;
    // False stops the open.
    virtual bool onDeviceOpen(Device::OpenFlags flags, const Device::OpenHandler& handler);
    // True when the extension dealt with a failure to communicate, so the open tries once more.
    virtual bool handleOpenFailure(Device::OpenFlags flags, const Device::OpenHandler& handler);
    virtual void onGoOnline() {}
    virtual void onGoOffline() {}
    virtual void onDeviceClose() {}
    virtual void setRepo(std::unique_ptr<Bootloader::FWRepo> repo);
    virtual bool providesFirmwareUpdate() const { return false; }
    // True lets the frame go its normal way; false means the extension took it over.
    virtual bool transmitHook(const std::shared_ptr<Frame>& frame, bool& success);

protected:
    Device& device;
};

} // namespace zarorv
