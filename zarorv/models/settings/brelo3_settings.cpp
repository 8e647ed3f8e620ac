#include "zarorv/models/settings/brelo3_settings.hpp"

namespace zarorv {
namespace {

using enum Network::NetID;

constexpr NetworkOffset can[]{{DWCAN_01, 0}, {DWCAN_08, 12}};

constexpr ModelLayout layout{
    .can = can,
    .blastTest = 30,
};

} // namespace

Brelo3Settings::Brelo3Settings(Device& device) : ModelSettings(device, 40, layout) {}

} // namespace zarorv
