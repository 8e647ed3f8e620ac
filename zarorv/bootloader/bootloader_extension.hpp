#pragma once

#include "zarorv/device/device_extension.hpp"
#include "zarorv/firmware/fw_repo.hpp"

#include <memory>

namespace zarorv::Bootloader {

// True when the device's bootloader pipeline has at least one phase: only then are updates offered.
bool hasPipeline(Device& device);

// Attached to every device found; takes part in opening it. It keeps the firmware repository the
// application hands over. It flashes nothing yet: a failure to communicate counts as handled only
// for a model without a pipeline, so that the open tries once more.
class Extension : public DeviceExtension {
public:
    explicit Extension(Device& device) : DeviceExtension(device) {}

    const char* getName() const override { return "Bootloader"; }
    bool handleOpenFailure(Device::OpenFlags flags, const Device::OpenHandler& handler) override;
    // Destroys the repository it replaces.
    void setRepo(std::unique_ptr<FWRepo> repository) override;
    // The repository set last, or null.
    FWRepo* getRepo() const { return repo.get(); }

private:
    std::unique_ptr<FWRepo> repo;
};

} // namespace zarorv::Bootloader
