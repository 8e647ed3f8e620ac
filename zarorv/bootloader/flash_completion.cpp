/*
 * Ends a flash run by making the device's reset-status flag go up and then down again, as proof
 * that it is answering. Each half sends a pair of commands through `sendStep` and then polls with
 * `waitForFlag`, which hands back a `FlagWait` for `verifyConnection` to judge. A command that
 * cannot be sent fails the check at once, while a missing answer or a wrong flag is weighed only
 * after both halves. The halves share one progress line, 0 to 0.5 and 0.5 to 1.
 */
#include "zarorv/bootloader/flash_completion.hpp"

#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/firmware/debug_print.hpp"
#include "zarorv/link/commands.hpp"
#include "zarorv/messages/reset_status_message.hpp"

#include <chrono>
#include <memory>

namespace zarorv::Bootloader {
namespace {

using namespace std::chrono_literals;

constexpr auto flagWait = 5s;
constexpr auto answerWait = 100ms;
constexpr size_t statusFlag = 1;
constexpr uint8_t enable = 1;
constexpr uint8_t disable = 0;
constexpr uint8_t raiseFlag = 0x10;
constexpr uint8_t lowerFlag = 0x04;

// Keeps three outcomes apart: the request could not be sent, some status came back, and the status
// had the wanted flag. `reached` is set only together with `answered`.
struct FlagWait {
    bool sendFailed = false;
    bool answered = false;
    bool reached = false;
};

void reportCompletion(const Device::OpenHandler& handler, double fraction)
{
    if (handler)
        handler(Device::OpenStatusType::Progress, connectingText, fraction);
}

// Asks for the reset status until the flag is `wanted` or the wait is over; its progress runs
// from `base` to `base` + 0.5.
FlagWait waitForFlag(Device& device, bool wanted, double base, const Device::OpenHandler& handler)
{
    auto filter = std::make_shared<MessageFilter>(Message::Type::ResetStatus);
    filter->includeInternalInAny = true;
    const auto clock = bootloaderClock();
    const auto start = clock->now();
    FlagWait wait;
    while (clock->now() - start < flagWait) {
        const std::chrono::duration<double> passed = clock->now() - start;
        // The request is sent from inside the wait call, and the lambda records a failed send in
        // `wait`, because an empty answer alone would look the same as silence.
        const auto answer = device.com->waitForMessageSync(
            [&] {
                wait.sendFailed = !device.com->sendCommand(static_cast<uint8_t>(Command::RequestStatusUpdate));
                return !wait.sendFailed;
            },
            filter, answerWait, *clock);
        if (wait.sendFailed)
            return wait;
        // The cast gives null for an empty answer as well, so a silent 100 ms simply leads to the
        // next request until the 5 s are over.
        if (const auto status = std::dynamic_pointer_cast<ResetStatusMessage>(answer)) {
            wait.answered = true;
            if (status->flags[statusFlag] == wanted) {
                wait.reached = true;
                return wait;
            }
        }
        // `passed` was taken before the wait, so the report trails by up to one answer time. With
        // `base` 0.5 and 2 s passed it is 0.5 + 0.5 * 2 / 5 = 0.7.
        reportCompletion(handler, base + 0.5 * passed.count() / std::chrono::duration<double>(flagWait).count());
    }
    return wait;
}

// Sends 0x07 and then 0xA7, whose result does not count.
bool sendStep(Device& device, uint8_t network, uint8_t state)
{
    if (!device.com->sendCommandByte(static_cast<uint8_t>(Command::EnableNetworkCommunication), network))
        return false;
    device.com->sendCommandByte(static_cast<uint8_t>(Command::FirmwareUpdateRequest), state);
    return true;
}

} // namespace

bool verifyConnection(Device& device, const Device::OpenHandler& handler)
{
    if (!sendStep(device, enable, raiseFlag))
        return false;
    const auto rise = waitForFlag(device, true, 0.0, handler);
    if (rise.sendFailed)
        return false;
    reportCompletion(handler, 0.5);
    if (!sendStep(device, disable, lowerFlag))
        return false;
    // The second half runs even when the flag never rose, since an answer in either half is enough
    // to pass.
    const auto fall = waitForFlag(device, false, 0.5, handler);
    if (fall.sendFailed)
        return false;
    // Silence in both waits is no device at all, not a slow one.
    if (!rise.answered && !fall.answered) {
        debugPrint("The device gave no reset status after the update");
        return false;
    }
    if (!rise.reached || !fall.reached)
        debugPrint("The device's reset status did not toggle after the update");
    reportCompletion(handler, 1.0);
    return true;
}

bool completeFlash(Device& device, const Device::OpenHandler& handler, bool flashedAny)
{
    // With nothing flashed there is nothing to wait for: the line ends the run.
    reportCompletion(handler, flashedAny ? 0.0 : 1.0);
    return !flashedAny || verifyConnection(device, handler);
}

} // namespace zarorv::Bootloader
