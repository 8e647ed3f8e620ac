#pragma once

#include "zarorv/bootloader/flash_run.hpp"
#include "zarorv/device/device_extension.hpp"
#include "zarorv/firmware/fw_repo.hpp"

#include <functional>
#include <memory>
#include <utility>

namespace zarorv::Bootloader {

// True when the device's bootloader pipeline has at least one phase: only then are updates offered.
bool hasPipeline(Device& device);

// Attached to every device found; takes part in opening it. With the firmware repository the
// application hands over, it offers an update to a device whose firmware differs, and flashes a
// device that cannot be talked to (taken to sit in its bootloader). Without one it stays passive.
//
// Open flags: bit 0 (1) offers nothing to a working device and asks before flashing one that
// fails; bit 1 (2) offers even when the versions match and flashes without asking.
class Extension : public DeviceExtension {
public:
    // How the extension flashes: `flashChips` unless a test watches the calls.
    using Runner = std::function<bool(Device&, const FWRepo&, Device::OpenHandler, bool inBootloader, bool force)>;

    explicit Extension(Device& device, Runner runner = flashChips) : DeviceExtension(device), runner(std::move(runner))
    {}

    const char* getName() const override { return "Bootloader"; }
    // Offers the update with status type 0; answer 1 abandons the open, 2 skips the update.
    bool onDeviceOpen(Device::OpenFlags flags, const Device::OpenHandler& handler) override;
    // Flashes the device from its bootloader, after the status type 1 question unless forced.
    bool handleOpenFailure(Device::OpenFlags flags, const Device::OpenHandler& handler) override;
    // Destroys the repository it replaces.
    void setRepo(std::unique_ptr<FWRepo> repository) override;
    // The repository set last, or null.
    FWRepo* getRepo() const { return repo.get(); }

private:
    Runner runner;
    std::unique_ptr<FWRepo> repo;
};

} // namespace zarorv::Bootloader
