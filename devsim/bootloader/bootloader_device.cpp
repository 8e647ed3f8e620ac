#include "devsim/bootloader/bootloader_device.hpp"

namespace zar::devsim {

bootloader_device::bootloader_device(bootloader_memory initial, std::shared_ptr<sim_clock> clock)
    : memory(std::move(initial)), clock(std::move(clock))
{}

bootloader_memory bootloader_device::snapshot() const
{
    std::lock_guard guard(lock);
    return memory;
}

void bootloader_device::restart(device_mode mode)
{
    std::lock_guard guard(lock);
    memory.mode = mode;
    memory.pending.reset();
    for (auto& [id, chip] : memory.chips)
        chip.transfer = false;
    ++memory.restarts;
    memory.last_restart = clock->now();
}

std::size_t bootloader_device::restarts() const
{
    std::lock_guard guard(lock);
    return memory.restarts;
}

bool bootloader_device::answers_application() const
{
    std::lock_guard guard(lock);
    return memory.mode == device_mode::application || !memory.silent_in_bootloader;
}

std::vector<component_version> bootloader_device::reported_components(std::vector<component_version> listed) const
{
    std::lock_guard guard(lock);
    if (memory.components)
        return *memory.components;
    for (auto& component : listed) {
        const auto chip = memory.chips.find(component.identifier);
        const auto version = memory.flashed_versions.find(component.identifier);
        if (chip != memory.chips.end() && chip->second.validated && version != memory.flashed_versions.end())
            component.version = version->second;
    }
    return listed;
}

bool bootloader_device::restarted_within(std::chrono::milliseconds span) const
{
    std::lock_guard guard(lock);
    return memory.last_restart && clock->now() < *memory.last_restart + span;
}

} // namespace zar::devsim
