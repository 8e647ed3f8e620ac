#pragma once

#include "zarorv/bootloader/chip_communication.hpp"
#include "zarorv/bootloader/read_pause.hpp"
#include "zarorv/bootloader/xtea.hpp"
#include "zarorv/device/chip_info.hpp"
#include "zarorv/firmware/ief_image.hpp"

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

namespace zarorv::Bootloader {

// Chip programming type 3: bootloader requests travel as device command 0x83 [chip][command][data],
// and the device answers each with a fixed number of raw bytes, read from the receive ring while
// the link's normal reading is paused. The chip is brought into its bootloader, unlocked by a
// challenge, sent its IEF sectors enciphered, and brought back into its application on closing.
class CommandCommunication : public ChipCommunication {
public:
    struct CommandReply {
        bool valid = false;
        std::vector<uint8_t> bytes;
    };

    static constexpr uint8_t applicationMode = 0xAF;
    static constexpr uint8_t bootloaderMode = 0xFE;
    static constexpr size_t sectorHead = 1024;

    CommandCommunication(Device* device, ChipInfo chip);

    bool enterApplication() override { return true; }
    bool flash(const FWRepo& repo, const Device::OpenHandler& handler) override;
    // Leaves the chip in its bootloader with normal reading paused.
    bool open() override;
    // Brings the chip back into its application when open left it in its bootloader; normal
    // reading stays paused after a failure, until this object ends.
    bool close() override;
    bool isOpen() override;

    CommandReply request(uint8_t command, uint8_t chipByte, std::vector<uint8_t> data,
                         std::chrono::milliseconds timeout);
    // The chip's mode, 0 when it does not answer.
    uint8_t readMode();
    bool isReady();
    bool waitReady(std::chrono::milliseconds timeout);
    bool authenticate();
    bool writeSector(const std::pair<uint32_t, BytesView>& sector);

    uint8_t lastMode() const { return mode; }

private:
    // How long the chip may take to answer a plain request.
    static constexpr std::chrono::milliseconds answerTimeout{2000};

    // A request that no answer follows.
    bool send(uint8_t command, std::vector<uint8_t> data = {});
    // Sends a command that restarts the device, and waits a little for it to leave.
    bool restart(uint8_t command);
    // The device restarted the chip: find it again and wait until it is ready.
    bool rejoin(std::chrono::milliseconds readyWithin);
    // The image, checked whole before the first request.
    bool loadImage(FWRepo& repo, IEFImage& image);

    uint8_t mode = 0;
    XteaKey dataKey{};
    ChipInfo chip;
    uint32_t keyValue = 0;
    ReadPause reads;
};

} // namespace zarorv::Bootloader
