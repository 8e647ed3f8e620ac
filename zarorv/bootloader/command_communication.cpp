/*
 * Carries bootloader requests to a chip and moves it between application and bootloader mode.
 * Answers are read as raw bytes straight from the driver's receive buffer, so open must pause the
 * link's normal reading before anything is requested. The mode last read is kept in the object and
 * tells close whether there is a bootloader to leave. Each mode change restarts the device, which
 * then has to be reconnected and report ready.
 */
#include "zarorv/bootloader/command_communication.hpp"

#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/bootloader/challenge.hpp"
#include "zarorv/bootloader/field_bytes.hpp"
#include "zarorv/firmware/debug_print.hpp"

#include <string>

namespace zarorv::Bootloader {
namespace {

using namespace std::chrono_literals;

constexpr uint8_t deviceCommand = 0x83;
constexpr uint8_t startApplication = 0x01;
constexpr uint8_t enterBootloader = 0x02;
constexpr uint8_t modeCommand = 0xAD;
constexpr uint8_t readyCommand = 0xAF;
constexpr uint8_t challengeCommand = 0x13;
// Index of the mode in the six-byte answer to modeCommand.
constexpr size_t modeOffset = 4;
constexpr uint8_t statusAccepted = 0x77;
constexpr uint8_t ready = 0xFF;
constexpr int openAttempts = 4;
constexpr auto challengeTimeout = 3000ms;
constexpr auto modeRetryPause = 500ms;
constexpr auto reconnectTimeout = 30000ms;
constexpr auto reconnectInterval = 100ms;
constexpr auto readyTimeout = 30000ms;
constexpr auto applicationStartPause = 5000ms;
constexpr auto restartWriteTimeout = 1000ms;

// The number of raw bytes that answer a command, and whether byte 2 among them is an acceptance
// status.
struct AnswerShape {
    size_t length;
    bool statusByte;
};

// The length is needed before reading because the wait is for a byte count: too large a number
// here would run into the timeout. No shape is shorter than three bytes, which lets request look
// at bytes 1 and 2 unchecked.
AnswerShape shapeOf(uint8_t command)
{
    switch (command) {
    case 0x12:
        return {24, true};
    case challengeCommand:
        return {13, true};
    case 0x14:
    case 0x16:
    case 0x20:
        return {3, true};
    case modeCommand:
        return {6, false};
    default:
        return {3, false};
    }
}

} // namespace

CommandCommunication::CommandCommunication(Device* device, ChipInfo chip)
    : ChipCommunication(device), chip(std::move(chip)), reads(device)
{}

bool CommandCommunication::isOpen()
{
    // Reports the state of the link, so it is true whenever the link's reads are paused, whoever
    // paused them.
    return device->com->readsArePaused();
}

// Needs normal reading to be paused, or the link would take the answer bytes first. The answer is
// good only if valid is set; bytes may be filled even when it is not.
CommandCommunication::CommandReply CommandCommunication::request(uint8_t command, uint8_t chipByte,
                                                                 std::vector<uint8_t> data,
                                                                 std::chrono::milliseconds timeout)
{
    const auto shape = shapeOf(command);
    Driver& driver = *device->com->driver;
    // Cleared before the write: an answer that comes back at once must not be thrown away.
    driver.readBuffer.clear();
    // The chip byte and command go in front of the data: chip 2 with modeCommand and no data sends
    // 02 AD.
    data.insert(data.begin(), {chipByte, command});
    if (!device->com->sendCommand(deviceCommand, std::move(data))) {
        debugPrint("Failed to send bootloader command " + std::to_string(command));
        return {};
    }
    CommandReply reply;
    reply.bytes.resize(shape.length);
    // The read runs only once the full length has arrived, so a partial answer is never taken out.
    if (!driver.waitForRx(shape.length, timeout) || !driver.readBuffer.read(reply.bytes.data(), 0, shape.length)) {
        debugPrint("No answer to bootloader command " + std::to_string(command));
        return {};
    }
    if (reply.bytes[1] != 1) {
        debugPrint("The device did not process bootloader command " + std::to_string(command));
        // Unlike the other failures, this one hands the received bytes back, with valid still
        // false.
        return reply;
    }
    if (shape.statusByte && reply.bytes[2] != statusAccepted) {
        debugPrint("Bootloader did not accept sector (1) code: " + std::to_string(command));
        return {};
    }
    reply.valid = true;
    return reply;
}

bool CommandCommunication::send(uint8_t command, std::vector<uint8_t> data)
{
    data.insert(data.begin(), {chip.id, command});
    if (device->com->sendCommand(deviceCommand, std::move(data)))
        return true;
    debugPrint("Failed to send bootloader command " + std::to_string(command));
    return false;
}

uint8_t CommandCommunication::readMode()
{
    const auto reply = request(modeCommand, chip.id, {}, answerTimeout);
    // Zero stands for no valid answer, and open relies on that to decide on its retry.
    return reply.valid ? reply.bytes[modeOffset] : 0;
}

bool CommandCommunication::isReady()
{
    // This request carries chip byte 0x00 instead of the chip's id. Its answer has no status byte,
    // so byte 2 is free to hold the ready value.
    const auto reply = request(readyCommand, 0x00, {0x00}, answerTimeout);
    if (!reply.valid)
        return false;
    if (reply.bytes[2] == ready)
        return true;
    debugPrint(std::string("The device is not ready for ") + chip.name);
    return false;
}

// Asks at least once for a positive timeout and gives up at once for zero or less. The time is
// checked only between requests, and each may wait two seconds, so the call can overrun its
// timeout by about that much.
bool CommandCommunication::waitReady(std::chrono::milliseconds timeout)
{
    if (timeout <= 0ms)
        return false;
    const auto clock = bootloaderClock();
    const auto start = clock->now();
    do {
        if (isReady())
            return true;
    } while (clock->now() - start < timeout);
    return false;
}

bool CommandCommunication::restart(uint8_t command)
{
    if (!send(command))
        return false;
    // Closing the link drops writes still queued: the restart command must be out, which the
    // device leaving shows, before the reconnect closes it.
    Driver& driver = *device->com->driver;
    // The result is ignored: if the device is still connected after one second, the restart counts
    // as sent all the same.
    driver.waitForRxUntil([&] { return driver.isDisconnected(); }, restartWriteTimeout);
    return true;
}

bool CommandCommunication::rejoin(std::chrono::milliseconds readyWithin)
{
    if (!device->reconnect(reconnectTimeout, reconnectInterval)) {
        debugPrint(std::string("The device did not come back after restarting ") + chip.name);
        return false;
    }
    return waitReady(readyWithin);
}

bool CommandCommunication::open()
{
    // Must come before the first readMode, whose answer would otherwise go to the normal reader.
    reads.hold();
    // A chip found in its application takes two rounds: the first reads 0xAF, restarts it and
    // rejoins, and the second reads 0xFE and succeeds. Any other nonzero mode is simply read again
    // in the next round.
    for (int attempt = 0; attempt < openAttempts; ++attempt) {
        mode = readMode();
        if (mode == 0) {
            bootloaderClock()->sleepFor(modeRetryPause);
            mode = readMode();
            if (mode == 0)
                return false;
        }
        if (mode == bootloaderMode)
            return true;
        if (mode == applicationMode && !(restart(enterBootloader) && rejoin(readyTimeout)))
            return false;
    }
    debugPrint(std::string("The chip ") + chip.name + " did not enter its bootloader");
    return false;
}

bool CommandCommunication::close()
{
    // The chip was not last seen in its bootloader, so there is nothing to restart and only the
    // pause has to end.
    if (mode != bootloaderMode) {
        reads.release();
        return true;
    }
    if (!restart(startApplication))
        return false;
    bootloaderClock()->sleepFor(applicationStartPause);
    if (!rejoin(readyTimeout))
        return false;
    // Coming back ready does not prove which program runs, so the mode is read once more before
    // normal reading resumes.
    mode = readMode();
    if (mode != applicationMode)
        return false;
    reads.release();
    return true;
}

bool CommandCommunication::authenticate()
{
    const auto challenge = challengeFor(*device, keyValue);
    if (!challenge)
        return false;
    // Three zero bytes precede the eight challenge bytes, which makes 13 bytes with the chip byte
    // and command that request adds.
    std::vector<uint8_t> data{0x00, 0x00, 0x00};
    const auto words = challenge->bytes();
    data.insert(data.end(), words.begin(), words.end());
    const auto reply = request(challengeCommand, chip.id, std::move(data), challengeTimeout);
    // The nonce fills bytes 4 to 11 of the 13-byte answer. Validity is tested first because a
    // failed reply may hold no bytes at all.
    return reply.valid && challenge->answeredBy(reply.bytes.data() + 4);
}
} // namespace zarorv::Bootloader
