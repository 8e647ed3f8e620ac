/*
 * Reads the settings block from the device, writes an edited one back and restores the defaults.
 * refresh fills workingBlock and deviceBlock with what the device holds, and apply sends
 * workingBlock, so a refresh must have succeeded once before it. A command sent through exchange
 * marks the device's block as unknown until the next successful refresh. Failures are reported by
 * fail, whose false result the methods pass on.
 */
#include "zarorv/device/device_settings.hpp"

#include "zarorv/device/device.hpp"
#include "zarorv/link/commands.hpp"
#include "zarorv/link/main51_message_filter.hpp"
#include "zarorv/messages/main51_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <chrono>
#include <thread>
#include <utility>

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using Type = APIEvent::Type;
using Severity = APIEvent::Severity;

constexpr auto settingsReadTimeout = 50ms;
constexpr auto settingsCommandTimeout = 5000ms;
constexpr auto settleAfterDefaults = 3ms;
constexpr uint16_t structureVersion = 5;
constexpr size_t replyHeaderSize = 6;

// 0x00, structure version, block length and checksum, then the block.
std::optional<std::vector<uint8_t>> writePayload(const std::vector<uint8_t>& block)
{
    const auto checksum = IDeviceSettings::blockChecksum(block);
    if (!checksum)
        return std::nullopt;
    std::vector<uint8_t> payload{0x00};
    wire::appendU16(payload, structureVersion);
    wire::appendU16(payload, static_cast<uint16_t>(block.size()));
    wire::appendU16(payload, *checksum);
    payload.insert(payload.end(), block.begin(), block.end());
    return payload;
}

bool settingsAccepted(const std::shared_ptr<Message>& reply)
{
    const auto main51 = std::dynamic_pointer_cast<Main51Message>(reply);
    // Acceptance is a first data byte of 1; no reply, another class or empty data counts as
    // refusal.
    return main51 && !main51->data.empty() && main51->data[0] == 1;
}

} // namespace

IDeviceSettings::IDeviceSettings(Device& device, size_t structSize)
    : structSize(structSize), device(&device), report(device.report)
{}

IDeviceSettings::IDeviceSettings(ReportFunction report) : report(std::move(report)) {}

std::optional<uint16_t> IDeviceSettings::blockChecksum(const std::vector<uint8_t>& block)
{
    // The block is taken in words of two bytes, so an odd length has no checksum; an empty block
    // has 0.
    if (block.size() % 2 != 0)
        return std::nullopt;
    uint16_t c = 0;
    for (size_t i = 0; i < block.size(); i += 2) {
        // The low byte comes first: 0x34, 0x12 gives 0x1234.
        auto word = static_cast<uint16_t>(block[i] | (block[i + 1] << 8));
        for (int bit = 0; bit < 16; ++bit) {
            // A word goes in lowest bit first, compared with the top bit of c. From c = 0 and word
            // 1, the first step gives 0xA001; in the second the word's bit is 0 but the top bit of
            // c is set, giving 0x4002 ^ 0xA001 = 0xE003.
            const bool flag = ((word & 1) != 0) != ((c & 0x8000) != 0);
            c = static_cast<uint16_t>(c << 1);
            if (flag)
                c ^= 0xA001;
            word >>= 1;
        }
    }
    return c;
}

bool IDeviceSettings::refresh()
{
    if (unavailable)
        return fail(Type::SettingsNotAvailable);
    std::vector<uint8_t> reply;
    // A reply shorter than the header could not be split below, so it counts as a failed read.
    if (!device->com->getSettingsSync(reply, settingsReadTimeout) || reply.size() < replyHeaderSize)
        return fail(Type::SettingsReadError);
    if (const auto version = static_cast<uint16_t>(reply[0] | (reply[1] << 8)); version != structureVersion)
        return fail(Type::SettingsVersionError);
    // This discards edits not yet applied. The checks above return before this point, so a failed
    // refresh leaves both blocks as they were.
    workingBlock.assign(reply.begin() + replyHeaderSize, reply.end());
    deviceBlock = workingBlock;
    loaded = true;
    deviceBlockUnknown = false;
    return true;
}

bool IDeviceSettings::apply(bool temporary)
{
    if (readOnly)
        return fail(Type::SettingsReadOnly);
    if (unavailable)
        return fail(Type::SettingsNotAvailable);
    if (!loaded)
        return fail(Type::SettingsReadError);
    // Tested here so that a block without a checksum fails before the heartbeat is stopped and a
    // command is sent.
    if (!blockChecksum(workingBlock))
        return fail(Type::SettingsChecksumError);
    std::shared_ptr<Message> lastReply;
    {
        // Writing silences the device for a while; the heartbeat starts again on every way out.
        const auto quiet = device->suppressDisconnects();
        if (!writeBlock(lastReply))
            return false;
        // Takes up the block as the device now holds it, which the second write then sends. If
        // this read fails, the working block goes out again unchanged.
        refresh();
        if (!writeBlock(lastReply))
            return false;
        // A temporary change skips the save; lastReply is then the answer to the second write,
        // which was already accepted.
        if (!temporary)
            lastReply = exchange(static_cast<uint8_t>(Command::SaveSettings), {});
    }
    return concluded(lastReply);
}

bool IDeviceSettings::applyDefaults(bool temporary)
{
    if (unavailable)
        return fail(Type::SettingsNotAvailable);
    if (readOnly)
        return fail(Type::SettingsReadOnly);
    std::shared_ptr<Message> lastReply;
    {
        const auto quiet = device->suppressDisconnects();
        if (!settingsAccepted(exchange(static_cast<uint8_t>(Command::SetDefaultSettings), {})))
            return refused();
        std::this_thread::sleep_for(settleAfterDefaults);
        // Without the defaults read back, the old block would be written over them.
        if (!refresh())
            return fail(Type::SettingsReadError);
        if (!writeBlock(lastReply))
            return false;
        if (!temporary)
            lastReply = exchange(static_cast<uint8_t>(Command::SaveSettings), {});
    }
    return concluded(lastReply);
}

std::shared_ptr<Message> IDeviceSettings::exchange(uint8_t command, std::vector<uint8_t> payload)
{
    // Whatever the answer, or none, the device may hold another block from now on.
    deviceBlockUnknown = true;
    Communication& com = *device->com;
    return com.waitForMessageSync([&] { return com.sendCommand(command, std::move(payload)); },
                                  std::make_shared<Main51MessageFilter>(command), settingsCommandTimeout);
}

bool IDeviceSettings::writeBlock(std::shared_ptr<Message>& reply)
{
    auto payload = writePayload(workingBlock);
    if (!payload)
        return fail(Type::SettingsChecksumError);
    reply = exchange(static_cast<uint8_t>(Command::SetSettings), std::move(*payload));
    // refused returns false in any case; it is called for its refresh and its event.
    return settingsAccepted(reply) || refused();
}

bool IDeviceSettings::refused()
{
    // The event names the command, also when the device no longer answers the read either.
    refresh();
    return fail(Type::NoResponseFound);
}

bool IDeviceSettings::concluded(const std::shared_ptr<Message>& lastReply)
{
    // The result rests on the last answer, not on whether this read succeeds.
    refresh();
    return settingsAccepted(lastReply) || fail(Type::FailedToWrite);
}

bool IDeviceSettings::fail(APIEvent::Type type)
{
    report(type, Severity::Error);
    return false;
}

NullSettings::NullSettings(Device& device) : IDeviceSettings(device.report)
{
    // The base gets no device here, so this flag has to stop its methods before they use one.
    // apply looks at readOnly first and reports SettingsReadOnly, while refresh and applyDefaults
    // report SettingsNotAvailable.
    unavailable = true;
    readOnly = true;
}

} // namespace zarorv
