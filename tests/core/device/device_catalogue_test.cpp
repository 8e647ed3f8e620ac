/*
 * Compares the device catalogue with a table written out here, then checks the two lists offered
 * beside it. Records are looked up by device type in device_type_infos, by model code through
 * device_infos, and as a plain list of pointers through orvix_device_infos. The pointers in that
 * list must lead into device_type_infos itself, so the two share their records.
 */
#include "core/device/catalogue/device_catalogue.hpp"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace zar::core {
namespace {

struct row {
    std::uint32_t type;
    int code;
    std::string key;
    std::string name;
};

// Keys are shared: five types use brlo4 and four use toven3, so a key alone does not identify a
// device type.
const row catalogue[] = {
    {0x04000000, 0, "toven2", "Orvix TOVEN 2"},
    {15, 1, "toven3", "Orvix TOVEN 3"},
    {20, 2, "toven3", "Orvix SALK 2"},
    {23, 3, "teska2b", "Tesk-A2B"},
    {19, 4, "teskmorvane", "Tesk-Morvane"},
    {41, 5, "teskmorvane2", "Tesk-Morvane 2"},
    {36, 6, "teskkelder", "Tesk-Kelder 2"},
    {39, 7, "teskkelder3", "Tesk-Kelder 3"},
    {5, 9, "tesklusk2", "Tesk-Lusk 2"},
    {35, 10, "tesklusk3", "Tesk-Lusk 3"},
    {40, 11, "teskluskt1s", "Tesk-Lusk T1S"},
    {0x10000000, 12, "tesksennet", "Tesk-Sennet"},
    {33, 13, "tesksennet2", "Tesk-Sennet 2"},
    {0x20000000, 14, "teskulver2", "Tesk-Ulver 2"},
    {7, 15, "brlo4", "Brelo 4-1"},
    {0x00400000, 16, "brlo4", "Brelo 4-2"},
    {0x00200000, 17, "brlo4", "Brelo 4-4"},
    {10, 18, "brlo4", "Brelo 4-2EL"},
    {18, 19, "brlo4", "Brelo 4 Industrial"},
    {38, 20, "tramel", "Orvix Tramel"},
    {37, 21, "toven3", "Orvix TOVEN3 FlexRay"},
    {42, 22, "toven3", "Orvix TOVEN3 T1S/LIN"},
    {24, 23, "tesknorrel", "Tesk-Norrel"},
    {30, 24, "tesknorrel", "Tesk-NorrelXL"},
    {17, 25, "teskhadrel", "Tesk-Hadrel"},
    {0x40000000, 26, "marlo", "Marlo"},
    {34, 27, "teskbms", "Tesk-wBMS"},
};

TEST(DeviceCatalogue, HoldsEachDeviceTypeWithItsCodeKeyAndName)
{
    // The loop finds missing or changed rows; comparing the sizes is what reveals an extra one.
    EXPECT_EQ(device_type_infos.size(), std::size(catalogue));
    for (const auto& r : catalogue) {
        const auto found = device_type_infos.find(r.type);
        ASSERT_NE(found, device_type_infos.end()) << r.name;
        EXPECT_EQ(found->second.model, r.code) << r.name;
        EXPECT_EQ(std::string(found->second.key), r.key) << r.name;
        EXPECT_EQ(std::string(found->second.name), r.name) << r.type;
    }
}

TEST(DeviceCatalogue, LacksATypeItDoesNotSupport)
{
    EXPECT_EQ(device_type_infos.count(0x80000000u), 0u);
}

TEST(DeviceCatalogue, ByCodeHoldsEveryCodeButEight)
{
    const auto& by_code = device_infos();
    // Codes 0 to 32 are 33 numbers, and leaving out 8 gives 32. That is five more than the 27
    // typed records, whose codes end at 27, so 28 to 32 have no device type in the table above.
    EXPECT_EQ(by_code.size(), 32u);
    for (int code = 0; code <= 32; ++code)
        EXPECT_EQ(by_code.count(code), code == 8 ? 0u : 1u) << code;
    EXPECT_STREQ(by_code.at(0)->name, "Orvix TOVEN 2");
}

TEST(DeviceCatalogue, ListsEachRecordOnceHoweverOftenAsked)
{
    // A copy, so entries added by the second call would make the two differ.
    const auto first = orvix_device_infos();
    const auto& second = orvix_device_infos();
    EXPECT_EQ(first, second);
    EXPECT_EQ(second.size(), 27u);
    // A set of pointers drops repeats, so a size of 27 proves that no record is listed twice.
    EXPECT_EQ(std::set<const device_info*>(second.begin(), second.end()).size(), 27u);
    // The pointers are the records themselves, not copies.
    for (const auto* info : second) {
        const auto record = std::find_if(device_type_infos.begin(), device_type_infos.end(),
                                         [info](const auto& entry) { return &entry.second == info; });
        EXPECT_NE(record, device_type_infos.end()) << info->name;
    }
}

} // namespace
} // namespace zar::core
