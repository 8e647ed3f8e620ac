#include "zarorv/models/settings/orvix_toven_settings.hpp"

namespace zarorv {
namespace {

using enum Network::NetID;

constexpr NetworkOffset tovenCan[]{
    {DWCAN_01, 0}, {DWCAN_08, 12}, {DWCAN_02, 24}, {DWCAN_03, 36}, {LSFTCAN_01, 62},
};
constexpr NetworkOffset tovenSwcan[]{{SWCAN_01, 48}};
constexpr NetworkOffset tovenLin[]{{LIN_01, 74}, {LIN_02, 84}, {LIN_03, 94}, {LIN_04, 104}};

constexpr ModelLayout tovenLayout{
    .can = tovenCan,
    // Every CAN record, the LSFTCAN one among them, answers as an LSFTCAN record too.
    .lsftcan = tovenCan,
    .swcan = tovenSwcan,
    .lin = tovenLin,
    .blastTest = 266,
};

} // namespace

OrvixTOVENSettings::OrvixTOVENSettings(Device& device) : ModelSettings(device, 744, tovenLayout) {}

} // namespace zarorv
