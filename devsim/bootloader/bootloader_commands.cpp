/*
 * Routes host commands and SALK frames to the responder that handles them, most of them run on the
 * device's memory under its lock. In the command answers, nullopt means that the command is not
 * the bootloader's, while an empty list means that it was taken and gets no reply. Restarts are
 * made outside the locked calls, since restart takes the same lock itself.
 */
#include "devsim/bootloader/bootloader_commands.hpp"

#include "devsim/bootloader/challenge_responder.hpp"
#include "devsim/bootloader/command_bootloader.hpp"
#include "devsim/bootloader/salk_answer.hpp"
#include "devsim/bootloader/salk_responder.hpp"
#include "devsim/bootloader/update_responder.hpp"

namespace zar::devsim {
namespace {

std::optional<std::vector<delivery>> extended_answer(bootloader_device& device, std::uint32_t serial,
                                                     const host_command& command)
{
    const auto extended = extended_of(command);
    // Not an extended command after all, so the caller is told that nothing here took it.
    if (!extended)
        return std::nullopt;
    switch (extended->id) {
    case update_command_id:
        return device.with([&](bootloader_memory& memory) { return answer_update(memory, serial, extended->data); });
    case start_application_id:
        device.restart(device_mode::application);
        return std::vector<delivery>{};
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<std::vector<delivery>> bootloader_answer(bootloader_device& device, std::uint32_t serial,
                                                       const host_command& command)
{
    switch (command.command) {
    case enter_bootloader_command:
        device.restart(device_mode::bootloader);
        return std::vector<delivery>{};
    case challenge_command: {
        const auto answer =
            device.with([&](bootloader_memory& memory) { return answer_challenge(memory, serial, command.arguments); });
        // A challenge without an answer still counts as taken, so the result is an empty list and
        // not nullopt.
        if (!answer)
            return std::vector<delivery>{};
        return std::vector<delivery>{{std::chrono::milliseconds{0}, *answer}};
    }
    case extended_command_byte:
        return extended_answer(device, serial, command);
    case chip_bootloader_command:
        // This responder gets the device and not its memory, so the lock is not held when it
        // starts.
        return answer_chip_command(device, command.arguments);
    default:
        return std::nullopt;
    }
}

bool is_salk_chip(bootloader_device& device, std::uint8_t chip)
{
    return device.with([&](const bootloader_memory& memory) { return memory.salk_chips.contains(chip); });
}

std::vector<delivery> salk_frame_answer(bootloader_device& device, std::uint32_t serial, std::uint32_t device_type,
                                        const salk_frame& frame)
{
    // The outcome is returned by value, so it can be used once the lock is released.
    auto outcome = device.with([&](bootloader_memory& memory) {
        return answer_salk_frame(memory, serial, device_type == toven2_device_type, frame);
    });
    // Restarting inside the lambda above would lock a mutex this thread already holds, and
    // std::mutex is not recursive.
    if (outcome.start_application)
        device.restart(device_mode::application);
    return std::move(outcome.pieces);
}

} // namespace zar::devsim
