#pragma once

#include "zarorv/bootloader/chip_communication.hpp"
#include "zarorv/bootloader/read_pause.hpp"
#include "zarorv/device/chip_info.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zarorv::Bootloader {

// Chip programming type 0: the host talks to the chip's bootloader straight over the device's
// transport, with the link's normal reading paused, and reads each answer raw from the receive
// ring. A handshake chooses between the plain framing (the command byte and its data) and the
// extended one (0xAA 0xAA 0x55 0x55, a 16-bit length, the command byte and its data).
class RawCommunication : public ChipCommunication {
public:
    // The answer to the last request: its status (1 is success) and its data, in `rxBuffer`.
    struct Reply {
        uint32_t status = 0;
        const uint8_t* data = nullptr;
        uint64_t dataLength = 0;
        bool valid = false;
    };
    // A request framed in the request buffer; `data` is where the caller puts its data. Valid
    // until the next makeRequest.
    struct Request {
        uint8_t command = 0;
        uint8_t* data = nullptr;
        uint64_t dataLength = 0;
        uint64_t replyLength = 0;
    };

    static constexpr size_t bufferSize = 1518;
    static constexpr size_t plainChunkSize = 1486;
    static constexpr size_t extendedChunkSize = 1480;

    RawCommunication(Device* device, ChipInfo chip);
    // Resumes normal reading when this object paused it.
    ~RawCommunication() override;

    // Request 2, written only.
    bool enterApplication() override;
    bool flash(const FWRepo& repo, const Device::OpenHandler& handler) override;
    // Handshake, link test, information and authentication, with normal reading paused until close.
    bool open() override;
    bool close() override;
    bool isOpen() override { return opened; }

    // The chip's image: the first entry of its image archive, or of each of its parts in order, laid
    // end to end. Every part is read whole and checked before the image counts as loaded.
    virtual bool loadImage(const FWRepo& repo, std::vector<uint8_t>& image);
    // The raw challenge under the model key and the device's serial number.
    virtual bool authenticate();

    bool extendedFraming() const { return extended; }
    // The chip id the bootloader reported, or the listed one before that.
    uint8_t chipId() const { return chip.id; }

    // Chips that acknowledge every chunk and need no completion wait.
    static bool acknowledgesChunks(uint8_t chipId);

protected:
    Request makeRequest(uint8_t command, uint64_t dataLength, uint64_t replyLength);
    const Reply& transact(const Request& request, std::chrono::milliseconds timeout);
    bool handshake();
    // Both test patterns; true at once with the plain framing.
    bool linkTest();
    bool readInfo();
    bool sendImage(const std::vector<uint8_t>& image);
    bool waitForCompletion(uint64_t imageSize);
    // Twice when the first fails.
    bool twice(bool (RawCommunication::*step)());

    // A request with `data` whose answer must come in time with status 1.
    bool succeeds(uint8_t command, const uint8_t* data, size_t length, uint64_t replyLength,
                  std::chrono::milliseconds timeout);
    void status(const std::string& text, std::optional<double> fraction = std::nullopt) const;

    Device::OpenHandler handler;
    Reply reply;
    bool extended = false;
    std::vector<uint8_t> rxBuffer;
    std::vector<uint8_t> request;
    uint64_t received = 0;
    ChipInfo chip;
    bool opened = false;
    ReadPause reads;

private:
    bool writeChunk(const uint8_t* bytes, size_t length, bool acknowledged);
    bool checkImage(const std::vector<uint8_t>& image);
};

} // namespace zarorv::Bootloader
