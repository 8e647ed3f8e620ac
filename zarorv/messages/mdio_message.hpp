#pragma once

#include "zarorv/messages/message.hpp"

#include <array>
#include <cstdint>

namespace zarorv {

enum class MDIODirection : uint8_t { Write = 0, Read = 1 };
enum class MDIOClause : uint8_t { Clause45 = 0, Clause22 = 1 };

// A clause 22 or clause 45 MDIO management frame; the register value is data (at most 2 bytes).
class MDIOMessage : public Frame {
public:
    std::array<bool, 8> statusBits{};
    uint8_t phyAddress = 0;
    uint8_t device = 0; // clause 45 only
    uint16_t regAddress = 0;
    MDIODirection direction = MDIODirection::Write;
    MDIOClause clause = MDIOClause::Clause45;
};

} // namespace zarorv
