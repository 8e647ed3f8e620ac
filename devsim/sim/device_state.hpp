#pragma once

#include "devsim/sim/device_profile.hpp"
#include "devsim/sim/storage.hpp"
#include "devsim/wire/byte_order.hpp"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zar::devsim {

// A format under way: it counts down the sectors left at each progress poll.
struct format_progress {
    bool running = false;
    std::uint64_t remaining = 0;
};

// What a device keeps that the host's commands change.
struct device_state {
    explicit device_state(const device_profile& profile) : disks(profile.disks), accessory(profile.accessory)
    {
        if (profile.flexray)
            eray.assign(2, eray_controller(*profile.flexray));
    }

    storage flash{memory_kind::flash};
    storage sd{memory_kind::sd};
    // The device's clock runs this far from the host's UTC clock.
    std::chrono::seconds clock_offset{0};
    bool script_running = false;
    std::optional<disk_layout> disks;
    format_progress format;
    // Files the host wrote with 0xF2, by their index.
    std::map<std::uint16_t, byte_vector> files;
    // Its FlexRay controllers, by index; none on a device without FlexRay.
    std::vector<eray_controller> eray;
    // The accessory's memory as the host's writes left it, and the busy reads still due.
    std::optional<accessory_memory> accessory;
    std::size_t busy_reads = 0;
    // What 0x07 last said, and the status flag word answered to 0xBC.
    bool network_enabled = false;
    std::uint32_t status_flags = 0;

    storage& memory(memory_kind kind) { return kind == memory_kind::flash ? flash : sd; }
    const storage& memory(memory_kind kind) const { return kind == memory_kind::flash ? flash : sd; }
};

} // namespace zar::devsim
