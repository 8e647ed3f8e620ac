#include "zarorv/link/multi_channel_communication.hpp"

#include <utility>

namespace zarorv {

MultiChannelCommunication::MultiChannelCommunication(ReportFunction report, std::unique_ptr<Driver> driver,
                                                     PacketizerFactory makeConfiguredPacketizer,
                                                     std::unique_ptr<Encoder> encoder, std::unique_ptr<Decoder> decoder,
                                                     uint64_t numChannels)
    : Communication(std::move(report), std::move(driver), std::move(makeConfiguredPacketizer), std::move(encoder),
                    std::move(decoder)),
      numChannels(numChannels)
{}

bool MultiChannelCommunication::open()
{
    report(APIEvent::Type::NotSupported, APIEvent::Severity::Error);
    return false;
}

} // namespace zarorv
