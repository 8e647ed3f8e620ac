/*
 * Supplies the bus commands and the image for flashing the module controller, while the shared
 * sequence in sfp_updater decides their order and does the waiting. The flash commands go to the
 * bootloader's address, but the version is asked of the running application at the controller's
 * address. Flashing and the update check both load the package's image first, so without a usable
 * image neither touches the bus.
 */
#include "core/device/sfp/sfp_software_updater.hpp"

#include "zarorv/firmware/ief_image.hpp"

#include <array>

namespace zar::core {
namespace {

constexpr std::uint8_t sfp_bl = sfp_module::bootloader_address;

} // namespace

sfp_software_updater::sfp_software_updater(sfp_module* module, sfp_flash_clock clock)
    : sfp_updater(module, std::move(clock))
{}

bool sfp_software_updater::read_status(std::uint8_t& status)
{
    std::array<std::uint8_t, 1> in{};
    if (!query(sfp_bl, 0x00, in))
        return false;
    status = in[0];
    return true;
}

bool sfp_software_updater::init()
{
    return command(sfp_bl, 0x17);
}

bool sfp_software_updater::erase(std::uint64_t)
{
    // The size is not used: the command carries four zero bytes whatever the image's length.
    const std::array<std::uint8_t, 4> none{};
    return command(sfp_bl, 0x20, none);
}

bool sfp_software_updater::write_chunk(std::span<const std::uint8_t> chunk)
{
    return command(sfp_bl, 0x14, chunk);
}

bool sfp_software_updater::finish_block()
{
    return command(sfp_bl, 0x18);
}

bool sfp_software_updater::to_application()
{
    return command(sfp_bl, 0x21);
}

bool sfp_software_updater::get_version(fw_version& version)
{
    std::array<std::uint8_t, 2> in{};
    if (!query(sfp_module::controller_address, 0x08, in))
        return false;
    // The controller reports two bytes only. The remaining fields get the same fixed values as in
    // load(), so the check after a flash is decided by major and minor.
    version = {in[0], in[1], 0, 0, false};
    return true;
}

std::optional<sfp_software_updater::loaded_image> sfp_software_updater::load(const fw_repo& repo)
{
    std::vector<std::uint8_t> file;
    zarorv::Bootloader::IEFImage ief;
    // Each failing branch logs its own cause and then falls through to the common message and the
    // empty result.
    if (!repo.get_file(module->record()->image_id, file)) {
        log("Failed to get firmware binary");
    } else if (!ief.parse(std::move(file))) {
        log("Failed to load IEF");
    } else {
        loaded_image loaded{{}, {ief.data[1], ief.data[2], 0, 0, false}};
        // Sector data is joined in iteration order without gaps or target addresses: sectors of
        // 300 and 200 bytes give a 500-byte image.
        for (const auto& [target, bytes] : ief.sectors)
            loaded.image.insert(loaded.image.end(), bytes.data, bytes.data + bytes.size);
        return loaded;
    }
    log("Failed to load firmware binary");
    return std::nullopt;
}

bool sfp_software_updater::flash(const fw_repo& repo, status_callback status)
{
    const auto loaded = load(repo);
    if (!loaded)
        return false;
    // Refused here because the shared sequence would erase the controller and then have nothing to
    // send.
    if (loaded->image.empty()) {
        log("Empty firmware binary");
        return false;
    }
    return sfp_updater::flash(loaded->image, status, &loaded->version);
}

bool sfp_software_updater::update_required(const fw_repo& repo)
{
    const auto loaded = load(repo);
    // With no image there is nothing to flash, so no update is asked for; an unreadable
    // controller, below, does ask for one.
    if (!loaded)
        return false;
    fw_version running{};
    if (!get_version(running)) {
        log("Failed to get device firmware version", event_level::warning);
        return true;
    }
    return running.major != loaded->version.major || running.minor != loaded->version.minor;
}

std::vector<component_info> sfp_software_updater::component_versions()
{
    fw_version running{};
    if (!get_version(running)) {
        log("Failed to get device firmware version");
        return {};
    }
    return {component_info{module->record()->chip, module->record()->image_id, running, {}}};
}

} // namespace zar::core
