#pragma once

#include "core/device/components/accessory_flasher.hpp"
#include "core/firmware/fw_version.hpp"
#include "zarorv/device/device.hpp"

#include <memory>

namespace zar::core {

// The two PHYs of the Tesk-Lusk 3; the second one's part depends on the board revision.
class tesklusk3_phy : public accessory_flasher {
public:
    explicit tesklusk3_phy(const std::shared_ptr<zarorv::Device>& library_device);

    bool flash(std::uint32_t id, const std::vector<std::uint8_t>& image, status_callback status) override;
    // The version read last, so a failed read shows the one before.
    std::string version(std::uint32_t id) override;
    // Asks the board revision once; while the device does not answer, only the first PHY is listed
    // and the next call asks again.
    const std::unordered_map<std::uint32_t, accessory_info>& accessories() override;

private:
    std::shared_ptr<zarorv::Device> library_device_;
    std::unordered_map<std::uint32_t, accessory_info> phys_;
    bool revision_known_ = false;
    fw_version last_version_;
};

} // namespace zar::core
