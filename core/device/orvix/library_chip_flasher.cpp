#include "core/device/orvix/library_chip_flasher.hpp"

namespace zar::core {

bool library_chip_flasher::flash_chips(zarorv::Device&, zarorv::Bootloader::FWRepo&, const zarorv::Device::OpenHandler&,
                                       bool, bool)
{
    return false;
}

bool library_chip_flasher::update_required(zarorv::Device&, zarorv::Bootloader::FWRepo&)
{
    return false;
}

} // namespace zar::core
