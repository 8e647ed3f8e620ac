#pragma once

#include "core/device/components/accessory_flasher.hpp"
#include "core/firmware/fw_version.hpp"
#include "zarorv/device/device.hpp"

#include <memory>

namespace zar::core {

// The 10G PHYs and Ethernet switches of the Tesk-Norrel and Tesk-NorrelXL.
class tesknorrel_accessory : public accessory_flasher {
public:
    explicit tesknorrel_accessory(const std::shared_ptr<zarorv::Device>& library_device);

    // The PHYs (ids 0 and 1) write for minutes; the device's disconnects are not reported meanwhile.
    bool flash(std::uint32_t id, const std::vector<std::uint8_t>& image, status_callback status) override;
    // Only the PHYs tell their version; "" for the others and when the read fails.
    std::string version(std::uint32_t id) override;
    const std::unordered_map<std::uint32_t, accessory_info>& accessories() override;

private:
    std::shared_ptr<zarorv::Device> library_device_;
    fw_version last_version_;
};

} // namespace zar::core
