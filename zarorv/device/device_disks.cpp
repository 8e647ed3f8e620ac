/*
 * Carries out the disk services: reading disk details, formatting, checking a layout, and raw
 * writes through the disk drivers. Requests that need an answer go through askExtended, which
 * pairs each command with a filter for its own id. Formatting sends a start command with the
 * encoded layout and then polls for progress until the device reports status zero, the caller
 * stops it or an answer fails. Preconditions are tested before anything is sent, and their
 * failures are reported as events.
 */
#include "zarorv/device/device.hpp"
#include "zarorv/device/service_checks.hpp"
#include "zarorv/link/commands.hpp"
#include "zarorv/link/extended_response_filter.hpp"
#include "zarorv/messages/extended_response_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>
#include <thread>

namespace zarorv {
namespace {

using namespace std::chrono_literals;

// Applies to each progress poll, not to the whole format.
constexpr auto formatPollTimeout = 5000ms;
// Two bytes of status followed by eight bytes for the remaining amount.
constexpr size_t formatStatusSize = 10;

uint16_t commandId(ExtendedCommand command)
{
    return static_cast<uint16_t>(command);
}

// The answer to an extended command, as the device gave it: empty without one (0x2018), or when it
// is of another kind.
std::shared_ptr<ExtendedResponseMessage> askExtended(Device& device, ExtendedCommand command,
                                                     std::chrono::milliseconds timeout)
{
    const auto reply =
        device.com->waitForMessageSync([&] { return device.com->sendExtendedCommand(commandId(command)); },
                                       std::make_shared<ExtendedResponseFilter>(commandId(command)), timeout);
    // Only silence is reported here; a reply of another kind becomes null in the cast below
    // without an event.
    if (!reply)
        services::reportError(device, APIEvent::Type::NoResponseFound);
    return std::dynamic_pointer_cast<ExtendedResponseMessage>(reply);
}

// The device has disks, and the details name each of them.
bool checkDiskCount(const Device& device, const DiskDetails& details)
{
    // Tested first, because empty details would match a count of zero and pass the comparison
    // below.
    if (device.getDiskCount() == 0) {
        services::reportError(device, APIEvent::Type::DiskFormatNotSupported);
        return false;
    }
    if (details.disks.size() != device.getDiskCount()) {
        services::reportError(device, APIEvent::Type::DiskFormatInvalidCount);
        return false;
    }
    return true;
}

} // namespace

std::shared_ptr<DiskDetails> Device::getDiskDetails(std::chrono::milliseconds timeout)
{
    if (getDiskCount() == 0) {
        services::reportError(*this, APIEvent::Type::DiskFormatNotSupported);
        return nullptr;
    }
    if (!services::checkOpen(*this))
        return nullptr;
    const auto reply = askExtended(*this, ExtendedCommand::GetDiskDetails, timeout);
    if (!reply)
        return nullptr;
    // The reply is decoded against the model's own disk count; a record that does not decode is
    // reported as too short a buffer.
    const auto details = DiskDetailsRecord::decode(reply->data, getDiskCount());
    if (!details) {
        services::reportError(*this, APIEvent::Type::BufferInsufficient);
        return nullptr;
    }
    return std::make_shared<DiskDetails>(*details);
}

bool Device::formatDisk(const DiskDetails& details, const DiskFormatProgress& progress,
                        std::chrono::milliseconds interval)
{
    if (!checkDiskCount(*this, details))
        return false;
    if (!com->sendExtendedCommand(commandId(ExtendedCommand::DiskFormatStart), DiskDetailsRecord::encode(details)))
        return false;
    // Zero marks the total as not yet known. If the first answer has nothing remaining, it stays
    // zero and the next answer is taken as the total.
    uint64_t total = 0;
    uint16_t status = 0;
    // The status is known only after a poll, so the loop asks at least once.
    do {
        const auto reply = askExtended(*this, ExtendedCommand::DiskFormatProgress, formatPollTimeout);
        if (!reply)
            return false;
        if (reply->data.size() < formatStatusSize) {
            services::reportError(*this, APIEvent::Type::BufferInsufficient);
            return false;
        }
        // The size check above is what makes both of these reads stay inside the reply.
        status = wire::loadU16(&reply->data[0]);
        const uint64_t remaining = wire::loadU64(&reply->data[2]);
        // The first answer only tells how much there is to do.
        if (total == 0) {
            // Progress is measured against this amount: with a total of 1000 and 400 remaining,
            // the callback gets 600 of 1000. Should the device later report more than the total,
            // the clamp gives 0 done instead of an unsigned wrap.
            total = remaining;
        } else if (progress && progress(total - std::min(remaining, total), total) == DiskFormatDirective::Stop) {
            // After a stop the result tells whether the cancel command was sent, so true does not
            // mean that the disk was formatted.
            return com->sendExtendedCommand(commandId(ExtendedCommand::DiskFormatCancel));
        }
        // The pause also follows the last answer, so a finished format returns one interval late.
        std::this_thread::sleep_for(interval);
    } while (status != 0);
    return true;
}

bool Device::verifyFormatConfig(const DiskDetails& details)
{
    if (!checkDiskCount(*this, details))
        return false;
    // The result is that of sending; no answer from the device is awaited here.
    return com->sendExtendedCommand(commandId(ExtendedCommand::SetDiskFormatConfig),
                                    DiskDetailsRecord::encode(details));
}

std::optional<uint64_t> Device::writeLogicalDisk(uint64_t pos, const uint8_t* from, uint64_t amount,
                                                 std::chrono::milliseconds timeout, Disk::MemoryType memType)
{
    // A timeout of zero or less is treated like a missing buffer.
    if (!from || timeout.count() <= 0) {
        services::reportError(*this, APIEvent::Type::RequiredParameterNull);
        return std::nullopt;
    }
    if (!services::checkOpen(*this))
        return std::nullopt;
    // Both drivers are needed even for a write, because the write driver is handed the read driver
    // to work with.
    if (!diskReadDriver || !diskWriteDriver) {
        services::reportError(*this, APIEvent::Type::DiskNotSupported);
        return std::nullopt;
    }
    return diskWriteDriver->writeLogicalDisk(*com, report, *diskReadDriver, pos, from, amount, timeout, memType);
}

std::optional<bool> Device::isLogicalDiskConnected()
{
    if (!services::checkOpen(*this))
        return std::nullopt;
    // An empty result means the state could not be learned, whereas false means that the device
    // answered and no disk is connected.
    const auto info = com->getLogicalDiskInfoSync(50ms);
    if (!info) {
        services::reportError(*this, APIEvent::Type::Timeout);
        return std::nullopt;
    }
    return info->connected;
}

} // namespace zarorv
