#pragma once

#include "zarorv/bootloader/chip_communication.hpp"
#include "zarorv/bootloader/salk_reply_parser.hpp"
#include "zarorv/device/chip_info.hpp"

#include <chrono>
#include <cstdint>
#include <vector>

namespace zarorv::Bootloader {

// The framed link of the SALK bootloaders (chip programming types 1 and 2). While it is open the
// device's normal reading is paused: requests go out as raw frames and the answers are parsed
// straight from the receive ring.
class SALKCommunicationBase : public ChipCommunication {
public:
    // The most a frame's command and data may hold together.
    static constexpr size_t maxFrameBody = 0xFFFF;

    SALKCommunicationBase(Device* device, ChipInfo chip);
    // Resumes normal reading, however the conversation ended.
    ~SALKCommunicationBase() override;

    bool open() override;
    bool close() override;
    bool isOpen() override { return opened; }

    // AA, the chip id, 00, the 16-bit body length, the command and its data, and a 0x55 byte when
    // the body needs it to have the device's length parity: even on the TOVEN 2, odd elsewhere.
    // False, writing nothing, when the body would exceed maxFrameBody.
    virtual bool writeFrame(uint8_t command, std::vector<uint8_t> data);

    // One exchange: true when an answer came in time and the first one was accepted. The answers
    // stay for the caller unless `clearReplies` is set.
    bool request(uint8_t command, std::vector<uint8_t> data, std::chrono::milliseconds timeout, bool clearReplies);
    // Waits for at least one further complete answer; nothing is written or cleared first.
    bool waitForReplies(std::chrono::milliseconds timeout);
    // Moves the complete answers parsed from the receive ring into the replies; whether there were any.
    bool parseReplies();

    const std::vector<SALKReply>& getReplies() const { return replies; }

protected:
    ChipInfo chip;
    std::vector<SALKReply> replies;

private:
    bool evenLengths() const;

    SALKReplyParser parser;
    bool opened = false;
};

} // namespace zarorv::Bootloader
