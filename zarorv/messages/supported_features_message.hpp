#pragma once

#include "zarorv/messages/message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <memory>
#include <set>

namespace zarorv {

// The answer to extended command 0x18: which optional features the firmware has.
class SupportedFeaturesMessage : public Message {
public:
    // Features past this number are not known to the library and are not kept.
    static constexpr uint16_t knownFeatures = 19;

    SupportedFeaturesMessage() : Message(Type::SupportedFeatures) {}

    // The whole extended payload; one that fails a test gives an empty set.
    static std::shared_ptr<SupportedFeaturesMessage> read(wire::Bytes payload);

    std::set<uint16_t> features;
};

} // namespace zarorv
