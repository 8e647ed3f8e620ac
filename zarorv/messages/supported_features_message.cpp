/*
 * Decodes a feature bitmap into the set of its set bits' numbers, after checking the version and
 * that the announced bitmap is complete.
 */
#include "zarorv/messages/supported_features_message.hpp"

#include <algorithm>

namespace zarorv {
namespace {

constexpr size_t featuresHeaderSize = 8;
constexpr uint16_t supportedVersion = 1;

} // namespace

std::shared_ptr<SupportedFeaturesMessage> SupportedFeaturesMessage::read(wire::Bytes payload)
{
    auto message = std::make_shared<SupportedFeaturesMessage>();
    if (payload.size() < featuresHeaderSize || wire::loadU16(&payload[4]) != supportedVersion)
        return message;
    const uint16_t bitCount = wire::loadU16(&payload[6]);
    // Rounds up to whole 32-bit words: 32 bits take one word, 33 take two.
    const size_t words = (size_t{bitCount} + 31) / 32;
    // The full announced bitmap must be present, even the words whose bits are not kept.
    if (!wire::holds(payload, featuresHeaderSize, 4 * words))
        return message;
    const uint16_t kept = std::min(bitCount, knownFeatures);
    for (uint16_t bit = 0; bit < kept; ++bit) {
        const uint32_t word = wire::loadU32(&payload[featuresHeaderSize + 4 * (bit / 32)]);
        if ((word >> (bit % 32)) & 1)
            message->features.insert(bit);
    }
    return message;
}

} // namespace zarorv
