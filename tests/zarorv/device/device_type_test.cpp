/*
 * Pins down the text that genericName returns for a numeric device id. One table pairs named ids
 * with their exact text, and a second list holds ids that must all fall back to one shared text.
 * The lookup is static, so no device or link is needed.
 */
#include "zarorv/device/device_type.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zarorv {
namespace {

// The name is a std::string so that EXPECT_EQ compares characters; two C strings would be compared
// by address.
struct Named {
    uint32_t type;
    std::string name;
};

TEST(DeviceType, namesEveryKnownId)
{
    // Id 0 has its own text, which differs from the fallback for unnamed ids. From 64 up the ids
    // are single bits, the last being 1 << 31, too large for a signed 32-bit int.
    const std::vector<Named> table = {
        {0, "Unknown"},
        {1, "Orvix GARNO"},
        {2, "orvECU AVB/TSN"},
        {3, "Tesk-Brannock"},
        {4, "DW_BRLO"},
        {5, "Tesk-Lusk 2"},
        {6, "Tesk-Tebel"},
        {7, "Brelo 4-1"},
        {8, "Orvix TOVEN"},
        {9, "Tesk-Quarn"},
        {10, "Brelo 4-2EL"},
        {11, "Tesk-Varn ZUDUva"},
        {12, "orvECU 12"},
        {13, "orvOBD2 LC PLOVET"},
        {14, "Tesk-Lusk Duo"},
        {15, "Orvix TOVEN 3"},
        {16, "Brelo 3"},
        {17, "Tesk-Hadrel"},
        {18, "Brelo 4 Industrial"},
        {19, "Tesk-Morvane"},
        {20, "Orvix SALK 2"},
        {22, "EtherPLOVET"},
        {23, "Tesk-A2B"},
        {24, "Tesk-Norrel"},
        {30, "Tesk-NorrelXL"},
        {33, "Tesk-Sennet 2"},
        {34, "Tesk-wBMS"},
        {35, "Tesk-Lusk 3"},
        {36, "Tesk-Kelder 2"},
        {37, "Orvix TOVEN3 FlexRay"},
        {38, "Orvix Tramel"},
        {39, "Tesk-Kelder 3"},
        {40, "Tesk-Lusk T1S"},
        {41, "Tesk-Morvane 2"},
        {42, "Orvix TOVEN3 T1S/LIN"},
        {43, "Orvix TOVEN3 T1S/SENT"},
        {44, "Tesk-Dunmor"},
        {64, "Orvix SALK"},
        {128, "orvECU"},
        {256, "ZEVB"},
        {512, "Grisel"},
        {1024, "orvOBD2 PRO"},
        {2048, "orvECU Chip UART"},
        {4096, "Orvix KRILON"},
        {16384, "ORVAnalog"},
        {32768, "NB_OBD"},
        {262144, "Orvix QUIM"},
        {524288, "Tesk-Ulver"},
        {2097152, "Brelo 4-4"},
        {4194304, "Brelo 4-2"},
        {8388608, "Tolvane"},
        {16777216, "Zarvane Ethernet Evaluation Board"},
        {33554432, "Brelo.rf"},
        {67108864, "Orvix TOVEN 2"},
        {134217728, "Orvix Widel"},
        {268435456, "Tesk-Sennet"},
        {536870912, "Tesk-Ulver 2"},
        {1073741824, "Marlo"},
        {2147483648u, "orvOBD2 SIM"},
    };
    for (const auto& entry : table)
        EXPECT_EQ(DeviceType::genericName(entry.type), entry.name) << entry.type;
}

TEST(DeviceType, idsWithoutANameAreUnknownOrvix)
{
    // Holds gaps and neighbours of named ids, unnamed single bits such as 0x2000, and joined bits:
    // 0xC0000000 combines the named 0x40000000 and 0x80000000 yet has no name, so an id must match
    // as a whole.
    const std::vector<uint32_t> unnamed = {21,  25,     26,      27,      28,       29,         31,
                                           32,  45,     63,      65,      127,      129,        255,
                                           257, 0x2000, 0x10000, 0x20000, 0x100000, 0xFFFFFFFF, 0xC0000000};
    for (const auto type : unnamed)
        EXPECT_STREQ(DeviceType::genericName(type), "Unknown Orvix") << type;
}

} // namespace
} // namespace zarorv
