#pragma once

#include "devsim/bootloader/bootloader_device.hpp"
#include "tests/support/bootloader/generated_keys.hpp"
#include "tests/support/device/test_device.hpp"

#include <cstdint>
#include <memory>

namespace zar::test_support {

// A test device of `product_id` whose link is open to a simulated device with a bootloader that
// holds `memory` and the keys of its model.
struct bootloader_sim {
    bootloader_sim(devsim::bootloader_memory memory, std::uint8_t product_id, const generated_keys& keys);
    ~bootloader_sim();
    bootloader_sim(const bootloader_sim&) = delete;
    bootloader_sim& operator=(const bootloader_sim&) = delete;

    devsim::bootloader_memory memory() const { return bootloader->snapshot(); }

    std::shared_ptr<devsim::bootloader_device> bootloader;
    std::shared_ptr<test_device> device;
    bool opened = false;
};

} // namespace zar::test_support
