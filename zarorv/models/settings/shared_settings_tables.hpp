#pragma once

#include "zarorv/models/settings/model_layout.hpp"

// Offset tables that several models' structures share.
namespace zarorv::SharedSettingsTables {

using enum Network::NetID;
using LinkMode = IDeviceSettings::LinkMode;

// The TOVEN 3 order, DWCAN_08 second; its cut-down variants keep the first eight.
inline constexpr NetworkOffset toven3Can[]{
    {DWCAN_01, 36},  {DWCAN_08, 58},  {DWCAN_02, 80},  {DWCAN_03, 102}, {DWCAN_04, 124}, {DWCAN_05, 146},
    {DWCAN_06, 168}, {DWCAN_07, 190}, {DWCAN_09, 668}, {DWCAN_10, 690}, {DWCAN_11, 712}, {DWCAN_12, 734},
    {DWCAN_13, 756}, {DWCAN_14, 778}, {DWCAN_15, 800}, {DWCAN_16, 822},
};
inline constexpr NetworkOffsets toven3FirstEightCan = NetworkOffsets(toven3Can).first(8);

// LIN_01 and LIN_02 in the shared head of the TOVEN 3 family, the others after it.
inline constexpr NetworkOffset toven3Lin[]{
    {LIN_01, 212}, {LIN_02, 222}, {LIN_03, 920}, {LIN_04, 930},
    {LIN_05, 940}, {LIN_06, 950}, {LIN_07, 960}, {LIN_08, 970},
};

inline constexpr Network::NetID toven3FirstTerminationGroup[]{
    DWCAN_01, DWCAN_02, DWCAN_03, DWCAN_04, DWCAN_05, DWCAN_06, DWCAN_07, DWCAN_08,
};

inline constexpr LinkMode toven3EthernetModes[]{
    LinkMode::AutoNegotiation,    LinkMode::Speed10FullDuplex,  LinkMode::Speed10HalfDuplex,
    LinkMode::Speed100FullDuplex, LinkMode::Speed100HalfDuplex, LinkMode::Speed1000FullDuplex,
};

// Two CAN channels after a 2-byte head.
inline constexpr NetworkOffset twoCanAfterHead[]{{DWCAN_01, 2}, {DWCAN_02, 24}};

inline constexpr Network::NetID dwcan01[]{DWCAN_01};
inline constexpr Network::NetID dwcan02[]{DWCAN_02};
// Each of the two channels terminated on its own.
inline constexpr NetIDs separateTerminations[]{dwcan01, dwcan02};

inline constexpr NetworkOffset linAt46[]{{LIN_01, 46}};
inline constexpr NetworkOffset linAt94[]{{LIN_01, 94}};

// The Sennet 2 order, DWCAN_08 second; the Morvane keeps the first six.
inline constexpr NetworkOffset sennet2Can[]{
    {DWCAN_01, 6},  {DWCAN_08, 28},  {DWCAN_02, 50},  {DWCAN_03, 72},
    {DWCAN_04, 94}, {DWCAN_05, 116}, {DWCAN_06, 138}, {DWCAN_07, 160},
};

// Four channels in numeric order; the Kelders keep the first two.
inline constexpr NetworkOffset morvane2Can[]{{DWCAN_01, 10}, {DWCAN_02, 32}, {DWCAN_03, 54}, {DWCAN_04, 76}};

} // namespace zarorv::SharedSettingsTables
