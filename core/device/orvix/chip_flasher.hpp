#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/firmware/fw_repo.hpp"

namespace zar::core {

// Brings the chips of a device of the device library to the images of a repository, through its
// bootloader pipeline.
class chip_flasher {
public:
    chip_flasher() = default;
    chip_flasher(const chip_flasher&) = delete;
    chip_flasher& operator=(const chip_flasher&) = delete;
    virtual ~chip_flasher() = default;

    // Runs the pipeline, reporting its steps through `handler`. `in_bootloader` skips entering the
    // bootloader; `force` flashes chips that already run the repository's version too. False at the
    // first step that fails.
    virtual bool flash_chips(zarorv::Device& device, zarorv::Bootloader::FWRepo& repo,
                             const zarorv::Device::OpenHandler& handler, bool in_bootloader, bool force) = 0;
    // Whether a chip the pipeline flashes runs another version than the repository holds.
    virtual bool update_required(zarorv::Device& device, zarorv::Bootloader::FWRepo& repo) = 0;
};

} // namespace zar::core
