#pragma once

#include "core/device/components/accessory_flasher.hpp"
#include "core/device/sfp/sfp_updater.hpp"

namespace zar::core {

// The 10GBASE-T1 PHY's firmware, flashed through the running module controller from a file the
// user picks. The two modules differ only in the PHY they carry.
class sfp_phy_updater : public accessory_flasher, public sfp_updater {
public:
    sfp_phy_updater(sfp_module* module, accessory_info phy, sfp_flash_clock clock);

    // Refuses an empty image and one above the PHY's limit before touching the bus.
    bool flash(std::uint32_t id, const std::vector<std::uint8_t>& image, status_callback status) override;
    bool has_accessories() override { return true; }
    // major.minor.patch, 0.0.0 when it cannot be read.
    std::string version(std::uint32_t id) override;
    const std::unordered_map<std::uint32_t, accessory_info>& accessories() override;

    bool get_version(fw_version& version) override;

protected:
    bool uses_bootloader() override { return false; }
    bool read_status(std::uint8_t& status) override;
    bool init() override;
    bool erase(std::uint64_t size) override;
    bool write_chunk(std::span<const std::uint8_t> chunk) override;
    bool finish_block() override;
    bool to_application() override;

private:
    accessory_info phy;
    std::unordered_map<std::uint32_t, accessory_info> table;
};

class sfp_phy_updater_km_c : public sfp_phy_updater {
public:
    explicit sfp_phy_updater_km_c(sfp_module* module, sfp_flash_clock clock = sfp_flash_clock::real());
};

class sfp_phy_updater_km_e : public sfp_phy_updater {
public:
    explicit sfp_phy_updater_km_e(sfp_module* module, sfp_flash_clock clock = sfp_flash_clock::real());
};

} // namespace zar::core
