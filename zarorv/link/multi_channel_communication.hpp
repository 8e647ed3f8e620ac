#pragma once

#include "zarorv/link/communication.hpp"

#include <cstdint>
#include <memory>

namespace zarorv {

// The link of the devices whose USB stream carries several data channels in records. Reading
// those records is not supported yet: such a link refuses to open.
class MultiChannelCommunication : public Communication {
public:
    MultiChannelCommunication(ReportFunction report, std::unique_ptr<Driver> driver,
                              PacketizerFactory makeConfiguredPacketizer, std::unique_ptr<Encoder> encoder,
                              std::unique_ptr<Decoder> decoder, uint64_t numChannels);

    // Reports NotSupported and leaves the transport closed.
    bool open() override;

    const uint64_t numChannels;
};

} // namespace zarorv
