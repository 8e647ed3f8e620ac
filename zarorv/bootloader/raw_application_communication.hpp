#pragma once

#include "zarorv/bootloader/application.hpp"
#include "zarorv/bootloader/raw_communication.hpp"

#include <memory>

namespace zarorv::Bootloader {

// Chip programming type 4: the chip is updated through the device's running application, as with
// type 5, by an inner Application aimed at the chip's component target; it also answers the raw
// link, whose handshake opens it and whose link test and challenge stand in when the application
// refuses the challenge. Normal reading is paused only for those raw exchanges.
class RawApplicationCommunication : public RawCommunication {
public:
    // `authenticate` unlocks the chip before the transfer.
    RawApplicationCommunication(Device* device, ChipInfo chip, bool authenticate);

    // The application's start command, then a 5000 ms pause while the chip starts.
    bool enterApplication() override;
    // Checks the whole image before the first request, then unlocks, validates the version, sends
    // the image and finalizes.
    bool flash(const FWRepo& repo, const Device::OpenHandler& handler) override;
    // Needs the chip among the device's component versions; counts as open even when the raw
    // handshake fails, which it reports.
    bool open() override;
    bool authenticate() override;

private:
    // The image's bytes as the chip entry stores them; false, with a line, when they cannot be sent.
    bool loadChecked(FWRepo& repo, std::vector<uint8_t>& bytes, IEFImage& ief);
    bool sendChecked(std::vector<uint8_t>& bytes, const IEFImage& ief, const Device::OpenHandler& handler);

    std::unique_ptr<Application> application;
    bool authenticates;
};

} // namespace zarorv::Bootloader
