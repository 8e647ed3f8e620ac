/*
 * Describes a 40-byte block with CAN records at 0 and 12, no CAN FD records, and the blast test
 * flag at 30.
 */
#include "zarorv/models/settings/brelo3_settings.hpp"

namespace zarorv {
namespace {

using enum Network::NetID;

constexpr NetworkOffset brelo3Can[]{{DWCAN_01, 0}, {DWCAN_08, 12}};

constexpr ModelLayout brelo3Layout{
    .can = brelo3Can,
    .blastTest = 30,
};

} // namespace

Brelo3Settings::Brelo3Settings(Device& device) : ModelSettings(device, 40, brelo3Layout) {}

} // namespace zarorv
