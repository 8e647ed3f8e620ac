/*
 * Links a test device to a simulated one built around a bootloader, opening the link on
 * construction and closing it on destruction.
 */
#include "tests/support/bootloader/bootloader_sim.hpp"

#include "tests/support/link/sample_profile.hpp"

namespace zar::test_support {

bootloader_sim::bootloader_sim(devsim::bootloader_memory memory, std::uint8_t product_id, const generated_keys& keys)
{
    memory.keys = keys.device_keys(product_id);
    bootloader = std::make_shared<devsim::bootloader_device>(std::move(memory));
    auto profile = sample_profile();
    // Shared with the profile, so `memory()` reads the very bootloader the link talks to.
    profile.bootloader = bootloader;
    device = test_device::make(std::move(profile), {std::chrono::seconds(60), std::chrono::seconds(60)});
    device->product_id = product_id;
    opened = device->com->open();
}

bootloader_sim::~bootloader_sim()
{
    device->com->close();
}

} // namespace zar::test_support
