/*
 * Updates the PHY inside an SFP module by way of the module's controller. flash() checks the
 * image's size and passes it to sfp_updater::flash(); the step methods each send a single command
 * or query, codes 0x11 to 0x17, and hold no state between calls. The two subclasses at the end
 * differ only in size limit and part name.
 */
#include "core/device/sfp/sfp_phy_updater.hpp"

#include <array>

namespace zar::core {
namespace {

constexpr std::uint8_t sfp_phy_controller = sfp_module::controller_address;

} // namespace

sfp_phy_updater::sfp_phy_updater(sfp_module* module, accessory_info phy, sfp_flash_clock clock)
    : sfp_updater(module, std::move(clock)), phy(phy)
{}

bool sfp_phy_updater::flash(std::uint32_t, const std::vector<std::uint8_t>& image, status_callback status)
{
    if (image.empty()) {
        log("Empty firmware binary");
        return false;
    }
    if (image.size() > phy.max_size) {
        log("Firmware binary larger than " + std::to_string(phy.max_size) + " bytes");
        return false;
    }
    // The qualified name is needed, as this class's own three-argument flash() hides the base's.
    return sfp_updater::flash(image, status, nullptr);
}

std::string sfp_phy_updater::version(std::uint32_t)
{
    fw_version running{};
    if (!get_version(running))
        running = {};
    return running.format(2);
}

const std::unordered_map<std::uint32_t, accessory_flasher::accessory_info>& sfp_phy_updater::accessories()
{
    // Filled on first use with the one PHY under id 0; flash() and version() ignore the id they
    // are given.
    if (table.empty())
        table.emplace(0, phy);
    return table;
}

bool sfp_phy_updater::get_version(fw_version& version)
{
    std::array<std::uint8_t, 3> in{};
    if (!query(sfp_phy_controller, 0x11, in))
        return false;
    // The controller sends three parts, so the fourth is fixed at 0.
    version = {in[0], in[1], in[2], 0, false};
    return true;
}

bool sfp_phy_updater::read_status(std::uint8_t& status)
{
    std::array<std::uint8_t, 1> in{};
    if (!query(sfp_phy_controller, 0x12, in))
        return false;
    status = in[0];
    return true;
}

bool sfp_phy_updater::init()
{
    const std::array<std::uint8_t, 1> zero{};
    return command(sfp_phy_controller, 0x13, zero);
}

bool sfp_phy_updater::erase(std::uint64_t size)
{
    // The command has room for 32 bits; a larger size would be cut to a wrong, smaller one.
    if (size > 0xFFFFFFFF)
        return false;
    // Low byte first: 256000 is 0x0003E800 and goes out as 00 E8 03 00.
    const std::array<std::uint8_t, 4> le{static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                                         static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)};
    return command(sfp_phy_controller, 0x14, le);
}

bool sfp_phy_updater::write_chunk(std::span<const std::uint8_t> chunk)
{
    return command(sfp_phy_controller, 0x15, chunk);
}

bool sfp_phy_updater::finish_block()
{
    return command(sfp_phy_controller, 0x16);
}

bool sfp_phy_updater::to_application()
{
    return command(sfp_phy_controller, 0x17);
}

sfp_phy_updater_km_c::sfp_phy_updater_km_c(sfp_module* module, sfp_flash_clock clock)
    : sfp_phy_updater(module, {1048576, "Marvell MV-Q3244 (10GBASE-T1 PHY)"}, std::move(clock))
{}

sfp_phy_updater_km_e::sfp_phy_updater_km_e(sfp_module* module, sfp_flash_clock clock)
    : sfp_phy_updater(module, {256000, "Ethernovia ENT11100 (10GBASE-T1 PHY)"}, std::move(clock))
{}

} // namespace zar::core
