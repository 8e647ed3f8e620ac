/*
 * Flashes and identifies the board's PHYs through the device's communication, with the list from
 * accessories() deciding which ids and image sizes flash() accepts. That list is complete only
 * once the hardware revision has been read, which a call to flash() or accessories() attempts
 * while it is still unknown.
 */
#include "core/device/orvix/tesklusk3_phy.hpp"

#include "core/device/orvix/accessory_request.hpp"
#include "zarorv/messages/hardware_info.hpp"

#include <chrono>

namespace zar::core {
namespace {

using namespace std::chrono_literals;

constexpr accessory_refusals phy_refusals{"Could not find PHY ID", "Invalid PHY firmware binary size"};
constexpr auto hardware_info_timeout = 100ms;
// Boards from revision 2.2 carry the newer T1 PHY.
constexpr unsigned newer_t1_revision = 0x0202;

const accessory_flasher::accessory_info first_phy{0x80000, "Marvell 88Q3310P (10GBASE-T PHY)"};
const accessory_flasher::accessory_info newer_t1_phy{0x100000, "Marvell 88Q3244 (10GBASE-T1 PHY)"};
const accessory_flasher::accessory_info older_t1_phy{0x100000, "Marvell 88Q4364 (10GBASE-T1 PHY)"};

} // namespace

tesklusk3_phy::tesklusk3_phy(const std::shared_ptr<zarorv::Device>& library_device) : library_device_(library_device) {}

bool tesklusk3_phy::flash(std::uint32_t id, const std::vector<std::uint8_t>& image, status_callback status)
{
    if (!accessory_accepted(device, accessories(), id, image.size(), phy_refusals))
        return false;
    return communication_of(*device).flash_accessory_firmware(static_cast<std::uint8_t>(id), image, status, false);
}

std::string tesklusk3_phy::version(std::uint32_t id)
{
    std::uint8_t bytes[4];
    // Bytes arrive highest part first: 1, 2, 3, 4 is version 1.2.3.4.
    if (read_accessory_version(*device, id, bytes))
        last_version_ = fw_version{bytes[0], bytes[1], bytes[2], bytes[3], false};
    return last_version_.to_string();
}

const std::unordered_map<std::uint32_t, accessory_flasher::accessory_info>& tesklusk3_phy::accessories()
{
    if (revision_known_)
        return phys_;
    // Rebuilt at each call until the revision is known, so references to entries from an earlier
    // call hold only after that.
    phys_ = {{0, first_phy}};
    if (const auto info = library_device_->getHardwareInfo(hardware_info_timeout)) {
        const auto& revision = info->hardwareRevision;
        // Major in the high byte, so one comparison orders both parts: revision 2.1 gives 0x0201,
        // below 0x0202, and gets the older part; 3.0 gives 0x0300 and the newer.
        const unsigned number = revision.major * 256U + revision.minor;
        phys_.emplace(1, number >= newer_t1_revision ? newer_t1_phy : older_t1_phy);
        revision_known_ = true;
    }
    return phys_;
}

} // namespace zar::core
