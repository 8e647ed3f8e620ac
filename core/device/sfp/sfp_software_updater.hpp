#pragma once

#include "core/device/components/software_updater.hpp"
#include "core/device/sfp/sfp_updater.hpp"

#include <optional>

namespace zar::core {

// The module controller's firmware, flashed through its bootloader from a package's IEF image.
class sfp_software_updater : public software_updater, public sfp_updater {
public:
    explicit sfp_software_updater(sfp_module* module, sfp_flash_clock clock = sfp_flash_clock::real());

    bool flash(const fw_repo& repo, status_callback status) override;
    // True when the controller's major.minor differs from the image's, or cannot be read.
    bool update_required(const fw_repo& repo) override;
    std::vector<component_info> component_versions() override;

    bool get_version(fw_version& version) override;

protected:
    bool uses_bootloader() override { return true; }
    bool read_status(std::uint8_t& status) override;
    bool init() override;
    bool erase(std::uint64_t size) override;
    bool write_chunk(std::span<const std::uint8_t> chunk) override;
    bool finish_block() override;
    bool to_application() override;

private:
    struct loaded_image {
        std::vector<std::uint8_t> image; // the sectors' data joined
        fw_version version;              // IEF bytes 1 and 2
    };
    // The package's IEF image for this module, or nothing (logged).
    std::optional<loaded_image> load(const fw_repo& repo);
};

} // namespace zar::core
