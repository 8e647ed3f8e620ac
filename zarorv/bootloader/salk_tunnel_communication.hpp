#pragma once

#include "zarorv/bootloader/salk_communication_base.hpp"

#include <cstdint>
#include <vector>

namespace zarorv::Bootloader {

// Chip programming type 2: a chip reached through another chip's SALK bootloader, every request
// wrapped in a tunnel request 0xCD. It takes its whole image as a byte stream in 1536-byte chunks,
// is told the size, and is then polled until it reports every byte programmed.
class SALKTunnelCommunication : public SALKCommunicationBase {
public:
    static constexpr size_t chunkSize = 1536;

    using SALKCommunicationBase::SALKCommunicationBase;

    // Such a chip cannot be told to start its application: always false, nothing is sent.
    bool enterApplication() override { return false; }
    bool flash(const FWRepo& repo, const Device::OpenHandler& handler) override;
    // 0xCD carrying 0xEF, the 16-bit length of `data`, `command` and `data`.
    bool writeFrame(uint8_t command, std::vector<uint8_t> data) override;

private:
    bool sendImage(const std::vector<uint8_t>& image, const Device::OpenHandler& handler, const std::string& text);
    // Polls until the chip reports `size` bytes programmed; false on a refusal, a count beyond the
    // size, or when the chip has not got there within the programming time.
    bool awaitProgramming(uint32_t size, const Device::OpenHandler& handler, const std::string& text);
};

} // namespace zarorv::Bootloader
