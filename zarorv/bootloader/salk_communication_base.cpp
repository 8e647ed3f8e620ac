/*
 * Carries out framed request-and-answer exchanges with a SALK bootloader over the device's raw
 * link. A request throws away old replies, unread ring bytes and a half-parsed answer, writes one
 * frame, then waits while the parser turns ring bytes into replies. open() comes before the first
 * request, because the answers are taken from the ring that normal reading is paused for.
 */
#include "zarorv/bootloader/salk_communication_base.hpp"

#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/device/device_type.hpp"

#include <utility>

namespace zarorv::Bootloader {
namespace {

constexpr uint8_t frameSync = 0xAA;
constexpr uint8_t parityByte = 0x55;

} // namespace

SALKCommunicationBase::SALKCommunicationBase(Device* device, ChipInfo chip)
    : ChipCommunication(device), chip(std::move(chip))
{}

SALKCommunicationBase::~SALKCommunicationBase()
{
    device->com->resumeReads();
}

bool SALKCommunicationBase::open()
{
    device->com->pauseReads();
    opened = true;
    return true;
}

bool SALKCommunicationBase::close()
{
    device->com->resumeReads();
    opened = false;
    return true;
}

bool SALKCommunicationBase::evenLengths() const
{
    return device->data.type == DeviceType::OrvixTOVEN2;
}

bool SALKCommunicationBase::writeFrame(uint8_t command, std::vector<uint8_t> data)
{
    const size_t body = data.size() + 1;
    if (body > maxFrameBody)
        return false;
    // The pad byte is counted in the length. A command without data has a body of 1, so it goes
    // out unpadded where lengths are odd, while the TOVEN 2 gets a 0x55 and a length of 2.
    const bool parity = (body % 2 == 0) != evenLengths();
    const size_t length = body + (parity ? 1 : 0);
    std::vector<uint8_t> frame{
        frameSync, chip.id, 0x00, static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>(length >> 8), command};
    frame.reserve(frame.size() + data.size() + 1);
    frame.insert(frame.end(), data.begin(), data.end());
    if (parity)
        frame.push_back(parityByte);
    return device->com->writeBytes(frame);
}

bool SALKCommunicationBase::request(uint8_t command, std::vector<uint8_t> data, std::chrono::milliseconds timeout,
                                    bool clearReplies)
{
    replies.clear();
    device->com->driver->readBuffer.clear();
    // The rest of an answer begun is gone with the ring: its record would take the next answer's bytes.
    parser.reset();
    // writeFrame is virtual, so a derived class can wrap the request here without changing the
    // exchange.
    if (!writeFrame(command, std::move(data)) || !waitForReplies(timeout))
        return false;
    // A successful wait has stored at least one complete reply, so front() exists.
    const bool accepted = replies.front().code == SALKReplyParser::accepted;
    if (clearReplies)
        replies.clear();
    return accepted;
}

bool SALKCommunicationBase::waitForReplies(std::chrono::milliseconds timeout)
{
    // Some clocks ask once more after the wait: answers already taken must not be replaced.
    bool arrived = false;
    device->com->driver->waitForRxUntil(
        [&] {
            arrived = arrived || parseReplies();
            return arrived;
        },
        timeout, *bootloaderClock());
    return arrived;
}

bool SALKCommunicationBase::parseReplies()
{
    if (!parser.parse(device->com->driver->readBuffer))
        return false;
    // Replaces the earlier replies instead of adding to them.
    replies = parser.takeComplete();
    return true;
}

} // namespace zarorv::Bootloader
