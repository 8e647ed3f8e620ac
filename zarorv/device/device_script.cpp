/*
 * Starts, stops, clears and uploads the device's script in flash or on the SD card. uploadScript
 * uses the others in a fixed order: it checks the script and its version, stops the running
 * script, clears its start, erases the memory where needed and writes the new one. A failure after
 * the stop leaves the script stopped, and one after the clear leaves the start of the old script
 * overwritten.
 */
#include "zarorv/device/device.hpp"
#include "zarorv/device/service_checks.hpp"
#include "zarorv/link/commands.hpp"
#include "zarorv/messages/script_status_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <istream>
#include <iterator>

namespace zarorv {
namespace {

using namespace std::chrono_literals;

// Clearing overwrites the first 512 bytes at the script's start address, not the whole script.
constexpr size_t clearedSize = 512;
constexpr uint8_t clearedByte = 0xCD;
constexpr auto scriptWriteTimeout = 2000ms;
// The version is read from bytes 2 and 3, so four bytes are the least a script must have.
constexpr size_t scriptHeaderSize = 4;
constexpr size_t scriptVersionAt = 2;

std::optional<uint64_t> scriptStartAddress(const Device& device, Disk::MemoryType memType)
{
    switch (memType) {
    case Disk::MemoryType::Flash:
        return device.getScriptStartAddressFlash();
    case Disk::MemoryType::SD:
        return device.getScriptStartAddressSD();
    }
    // Reached with a value outside the enumeration, which a cast can produce; callers take the
    // empty result as failure.
    return std::nullopt;
}

// Whether any message came on the device's own network after the command.
bool answeredOnDevice(Communication& com, Command command, std::vector<uint8_t> arguments,
                      std::chrono::milliseconds timeout)
{
    const auto reply = com.waitForMessageSync([&] { return com.sendCommand(static_cast<uint8_t>(command), arguments); },
                                              std::make_shared<MessageFilter>(Network::NetID::ORVIX), timeout);
    return reply != nullptr;
}

} // namespace

bool Device::startScript(Disk::MemoryType memType)
{
    // The memory check comes first because the byte below sends everything other than flash as 1.
    if (!services::knownMemory(memType) || !services::checkOpen(*this))
        return false;
    const uint8_t memory = memType == Disk::MemoryType::Flash ? 0 : 1;
    if (answeredOnDevice(*com, Command::StartScript, {memory}, 2000ms))
        return true;
    services::reportError(*this, APIEvent::Type::NoResponseFound);
    return false;
}

bool Device::stopScript()
{
    if (!services::checkOpen(*this))
        return false;
    if (answeredOnDevice(*com, Command::StopScript, {}, 500ms))
        return true;
    services::reportError(*this, APIEvent::Type::NoResponseFound);
    return false;
}

std::shared_ptr<ScriptStatusMessage> Device::getScriptStatus() const
{
    const auto reply =
        com->waitForMessageSync([&] { return com->sendCommand(static_cast<uint8_t>(Command::ScriptStatus)); },
                                std::make_shared<MessageFilter>(Message::Type::ScriptStatus), 3000ms);
    // A missing reply and one of another class both end as null with the same event.
    auto status = std::dynamic_pointer_cast<ScriptStatusMessage>(reply);
    if (!status)
        services::reportError(*this, APIEvent::Type::NoResponseFound);
    return status;
}

bool Device::clearScript(Disk::MemoryType memType)
{
    if (!stopScript())
        return false;
    const auto start = scriptStartAddress(*this, memType);
    if (!start)
        return false;
    const std::vector<uint8_t> cleared(clearedSize, clearedByte);
    // No result and zero bytes written both count as failure.
    return writeLogicalDisk(*start, cleared.data(), cleared.size(), scriptWriteTimeout, memType).value_or(0) != 0;
}

bool Device::eraseScriptMemory(Disk::MemoryType memType, uint64_t amount)
{
    // Devices that need no erasing succeed at once, before the memory type is looked at.
    if (!requiresScriptErase())
        return true;
    const auto start = scriptStartAddress(*this, memType);
    if (!start)
        return false;
    // The SD card needs no erasing.
    if (memType == Disk::MemoryType::SD)
        return true;
    std::vector<uint8_t> arguments{0x00};
    // The start goes in units of 512 bytes and the amount in units of 2: address 1048576 and 3000
    // bytes are sent as 2048 and 1500.
    wire::appendU32(arguments, static_cast<uint32_t>(*start / 512));
    wire::appendU32(arguments, static_cast<uint32_t>(amount / 2));
    const auto reply =
        com->waitForMessageSync([&] { return com->sendCommand(static_cast<uint8_t>(Command::ClearScript), arguments); },
                                std::make_shared<MessageFilter>(Network::NetID::ORV_MEMORY_WRITE_DONE), 3000ms);
    return reply != nullptr;
}

bool Device::uploadScript(std::istream& stream, Disk::MemoryType memType)
{
    if (!stream) {
        services::reportError(*this, APIEvent::Type::RequiredParameterNull);
        return false;
    }
    // Buffer iterators take each byte as it is, whereas formatted reading would skip white space.
    const std::vector<uint8_t> script{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (script.size() < scriptHeaderSize) {
        services::reportError(*this, APIEvent::Type::BufferInsufficient);
        return false;
    }
    const auto status = getScriptStatus();
    if (!status)
        return false;
    // Compared before anything is stopped, so a script of another version leaves the device as it
    // was.
    if (wire::loadU16(&script[scriptVersionAt]) != status->version) {
        services::reportError(*this, APIEvent::Type::KinletVersionMismatch);
        return false;
    }
    const auto start = scriptStartAddress(*this, memType);
    if (!start)
        return false;
    if (memType == Disk::MemoryType::SD) {
        // An empty answer means the question itself failed; false means there is no disk.
        const auto connected = isLogicalDiskConnected();
        if (!connected)
            return false;
        if (!*connected) {
            services::reportError(*this, APIEvent::Type::DiskNotConnected);
            return false;
        }
    }
    if (!stopScript() || !clearScript(memType) || !eraseScriptMemory(memType, script.size()))
        return false;
    const auto written = writeLogicalDisk(*start, script.data(), script.size(), scriptWriteTimeout, memType);
    if (!written)
        return false;
    if (*written != script.size()) {
        services::reportError(*this, APIEvent::Type::FailedToWrite);
        return false;
    }
    return true;
}

} // namespace zarorv
