#pragma once

#include "zarorv/bootloader/salk_communication_base.hpp"
#include "zarorv/bootloader/xtea.hpp"
#include "zarorv/firmware/ief_image.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zarorv::Bootloader {

// Chip programming type 1: a chip whose own bootloader speaks the SALK link. It unlocks the
// bootloader with an enciphered nonce when asked to authenticate, reads its information (maximum
// sector size, serial number, hardware revision), and sends the image sector by sector, each
// padded to the maximum sector size and optionally enciphered.
class SALKCommunication : public SALKCommunicationBase {
public:
    static constexpr uint64_t defaultMaxSectorSize = 2048;

    // `authenticate` unlocks the bootloader, checks its serial number and announces the package
    // version; `encrypt` enciphers the sectors under the device's data key.
    SALKCommunication(Device* device, ChipInfo chip, bool authenticate, bool encrypt);

    // Tells the chip to start its application; the result of the request.
    bool enterApplication() override;
    // Checks the whole image against the bootloader first: nothing is sent for one that cannot go
    // through whole.
    bool flash(const FWRepo& repo, const Device::OpenHandler& handler) override;
    // Pauses normal reading, unlocks when authenticating and reads the information; a failure
    // resumes normal reading at once.
    bool open() override;

    // The unlock; `retry` resynchronises a bootloader that missed the first one and tries once more.
    bool enterBootloader(bool retry);
    bool readInfo();

    uint64_t getMaxSectorSize() const { return maxSectorSize; }

private:
    // Prints `line`, sends the chip back to its application and fails.
    bool leaveBootloader(const std::string& line);
    // Whether every sector can be sent as it stands; with encryption, the data key.
    bool checkImage(const IEFImage& image);
    std::vector<uint8_t> sectorPacket(uint32_t target, BytesView bytes) const;
    size_t sectorHeaderSize() const;
    void status(const Device::OpenHandler& handler, const std::string& text,
                std::optional<double> fraction = std::nullopt) const;

    bool authenticates;
    bool encrypt;
    std::optional<XteaKey> dataKey;
    uint64_t maxSectorSize = defaultMaxSectorSize;
    std::array<uint8_t, 24> info{};
};

} // namespace zarorv::Bootloader
