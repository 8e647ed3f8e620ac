#pragma once

#include "zarorv/bootloader/chip_communication.hpp"
#include "zarorv/bootloader/update_request.hpp"
#include "zarorv/bootloader/xtea.hpp"
#include "zarorv/device/chip_info.hpp"
#include "zarorv/firmware/device_app_version.hpp"
#include "zarorv/firmware/ief_image.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace zarorv::Bootloader {

class UpdateAnswers;

// Chips that need a pause after the transfer has started before they take data.
bool needsSettleDelay(uint8_t chip);

// Chip programming type 5: the chip is updated through the device's running firmware, one update
// request (extended command 0x1B) per step, optionally after a challenge and with enciphered data.
class Application : public ChipCommunication {
public:
    using Update = UpdateCode;
    using Sectors = std::vector<std::pair<uint32_t, BytesView>>;

    // `authenticate` proves the program to the device before the transfer; `encrypt` enciphers
    // the sectors under the device's data key. `target` is sent in every request's header.
    Application(Device* device, ChipInfo chip, bool authenticate, bool encrypt, uint8_t target = 0);

    // Starts the chip's application; no answer is awaited.
    bool enterApplication() override;
    bool canFinalize() override { return true; }
    bool finalize() override;
    // Checks the whole image first: nothing is sent for an image that does not fit.
    bool flash(const FWRepo& repo, const Device::OpenHandler& handler) override;
    bool open() override { return true; }
    bool close() override { return true; }
    bool isOpen() override { return true; }
    // Loads and checks the image as `flash` does, sending nothing.
    bool checkImage(const FWRepo& repo);

    // The challenge of command 0xA2; true when the device answers with the nonce.
    bool authenticate();
    // One contiguous block, in chunks of 2048 bytes, never enciphered.
    bool sendSoftware(std::vector<uint8_t>& data, const Device::OpenHandler& handler);
    // Each sector at sectorSize × its number.
    bool sendSoftware(const Sectors& sectors, uint32_t sectorSize, const Device::OpenHandler& handler);
    bool validateComponent();
    bool validateFirmware(const DeviceAppVersion& version);

private:
    using Progress = std::function<void(double)>;

    // True only when the device reports the step complete.
    bool sendCommand(Update update, uint32_t value, uint32_t total, const Progress& progress,
                     std::chrono::milliseconds timeout, std::vector<uint8_t> data = {});
    struct PendingStep {
        Update update;
        uint32_t total;
        std::chrono::milliseconds timeout;
    };
    // Polls a pending step until it completes or its time-out has passed since the pending answer.
    bool finishPendingStep(const PendingStep& step, UpdateAnswers& answers, const Progress& progress, Clock& clock);
    // The sum of the sector lengths, or empty (with a line) when the list cannot be sent whole.
    std::optional<uint32_t> checkSectors(const Sectors& sectors) const;
    // The chip's image, when it is there, made for this device and chip, and sendable whole.
    std::optional<IEFImage> loadImage(FWRepo& repo, const Device::OpenHandler& handler);
    bool startTransfer(uint32_t total, const Device::OpenHandler& handler);
    bool writeSector(const std::pair<uint32_t, BytesView>& sector, uint32_t sectorSize);
    bool sendPackageVersion(const uint8_t* version);
    void status(const Device::OpenHandler& handler, const std::string& text,
                std::optional<double> fraction = std::nullopt) const;

    uint8_t target;
    ChipInfo chip;
    bool authenticates;
    bool encrypt;
    std::optional<XteaKey> dataKey;
};

} // namespace zarorv::Bootloader
