/*
 * Hands both chip operations straight to the device library's bootloader functions and returns
 * their answers unchanged. It keeps no state, so the device, the repository and the handler are
 * used only as the caller passes them.
 */
#include "core/device/orvix/library_chip_flasher.hpp"

#include "zarorv/bootloader/flash_run.hpp"
#include "zarorv/bootloader/update_required.hpp"

namespace zar::core {

bool library_chip_flasher::flash_chips(zarorv::Device& device, zarorv::Bootloader::FWRepo& repo,
                                       const zarorv::Device::OpenHandler& handler, bool in_bootloader, bool force)
{
    return zarorv::Bootloader::flashChips(device, repo, handler, in_bootloader, force);
}

bool library_chip_flasher::update_required(zarorv::Device& device, zarorv::Bootloader::FWRepo& repo)
{
    return zarorv::Bootloader::updateRequired(device, repo);
}

} // namespace zar::core
