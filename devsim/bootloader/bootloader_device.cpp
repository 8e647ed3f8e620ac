/*
 * Keeps the flash contents, mode and restart history of a simulated device behind one mutex. A
 * restart switches the mode and drops unfinished work, and the component list takes its versions
 * from the chips flashed since. A bootloader request opens a flash and a link made in application
 * mode closes it; other requests in between are counted as stray.
 */
#include "devsim/bootloader/bootloader_device.hpp"

namespace zar::devsim {
namespace {

// What a chip reports once its flash is complete: the version the host told it, else the one its
// device holds for it; none while it is not flashed.
std::optional<std::uint32_t> flashed_version(const bootloader_memory& memory, std::uint32_t id)
{
    const auto listed = memory.flashed_versions.find(id);
    const auto held = listed == memory.flashed_versions.end() ? std::nullopt : std::optional(listed->second);
    // The version the chip was given comes first, then the announced one, then the one held for
    // it. A chip that is not validated falls through to the SALK lookup.
    if (const auto chip = memory.chips.find(id); chip != memory.chips.end() && chip->second.validated) {
        const auto& told =
            chip->second.firmware_version ? chip->second.firmware_version : chip->second.announced_version;
        return told ? std::optional(component_version_number(*told)) : held;
    }
    // No told version is looked up for a SALK chip, so it reports the held one, or none if nothing
    // is held.
    if (const auto chip = memory.salk_chips.find(id); chip != memory.salk_chips.end() && chip->second.flashed())
        return held;
    return std::nullopt;
}

} // namespace

bootloader_device::bootloader_device(bootloader_memory initial, std::shared_ptr<sim_clock> clock)
    : memory(std::move(initial)), clock(std::move(clock))
{}

bootloader_memory bootloader_device::snapshot() const
{
    std::lock_guard guard(lock);
    // The copy is finished before the guard lets go, so no other thread's change can land halfway
    // through it.
    return memory;
}

void bootloader_device::restart(device_mode mode)
{
    std::lock_guard guard(lock);
    memory.mode = mode;
    memory.pending.reset();
    // Just the transfer flag is cleared; the rest of each chip's state is kept across the restart.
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
    // In bootloader mode the application commands are still answered unless the memory is set to
    // be silent there.
    return memory.mode == device_mode::application || !memory.silent_in_bootloader;
}

std::vector<component_version> bootloader_device::reported_components(std::vector<component_version> listed) const
{
    std::lock_guard guard(lock);
    // A list set in the memory replaces the whole result, so flashed versions are not merged into
    // it.
    if (memory.components)
        return *memory.components;
    for (auto& component : listed) {
        if (const auto version = flashed_version(memory, component.identifier))
            component.version = *version;
    }
    return listed;
}

bool bootloader_device::restarted_within(std::chrono::milliseconds span) const
{
    std::lock_guard guard(lock);
    // False before the first restart. With a restart at 1000 ms and a span of 500 ms it holds up
    // to 1499 ms and no longer at 1500 ms.
    return memory.last_restart && clock->now() < *memory.last_restart + span;
}

void bootloader_device::note_request(bool for_bootloader, bool heartbeat)
{
    std::lock_guard guard(lock);
    if (for_bootloader)
        flashing = true;
    else if (flashing && !heartbeat)
        ++stray_requests;
}

void bootloader_device::note_link()
{
    std::lock_guard guard(lock);
    // A link made while still in bootloader mode leaves the flash open, so stray requests go on
    // being counted.
    if (memory.mode == device_mode::application)
        flashing = false;
}

std::size_t bootloader_device::requests_while_flashing() const
{
    std::lock_guard guard(lock);
    return stray_requests;
}

} // namespace zar::devsim
