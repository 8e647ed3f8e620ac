#pragma once

#include "core/device/orvix/chip_flasher.hpp"

namespace zar::core {

// The chip flashing of the device library: its bootloader pipeline for the device's model.
class library_chip_flasher : public chip_flasher {
public:
    bool flash_chips(zarorv::Device& device, zarorv::Bootloader::FWRepo& repo,
                     const zarorv::Device::OpenHandler& handler, bool in_bootloader, bool force) override;
    bool update_required(zarorv::Device& device, zarorv::Bootloader::FWRepo& repo) override;
};

} // namespace zar::core
