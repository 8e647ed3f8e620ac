/*
 * Checks the simulated SFP modules from three sides: the identification table built for a model,
 * the factory settings a new module holds, and how it answers reads and writes. A write begins
 * with an offset that a later read starts from, so each read below depends on the write before it.
 * Modules built from a model and from two raw tables treat the bytes after the offset differently,
 * and the last two tests set that apart.
 */
#include "devsim/sfp/sfp_model.hpp"
#include "devsim/sfp/simulated_sfp_module.hpp"

#include <gtest/gtest.h>
#include <string>

namespace zar::devsim {
namespace {

// Returns the padding too, so expected texts must be filled with spaces to the full width.
std::string field(const byte_vector& table, std::size_t offset, std::size_t width)
{
    return std::string(table.begin() + static_cast<std::ptrdiff_t>(offset),
                       table.begin() + static_cast<std::ptrdiff_t>(offset + width));
}

TEST(SfpModel, TheIdentificationTableCarriesTheModelsTextsAndCheckCodes)
{
    const auto table = sfp_identification_table(*find_sfp_model("sfp-km-c"), "SC0001", false);
    ASSERT_EQ(table.size(), 256u);
    EXPECT_EQ(field(table, 20, 16), "Zarvane         ");
    EXPECT_EQ(field(table, 40, 16), "SFP-KM-C        ");
    EXPECT_EQ(field(table, 68, 16), "SC0001          ");
    EXPECT_EQ(field(table, 84, 8), "24051701");
    // Each check code covers the bytes before it in its part: byte 63 covers 0 to 62, and byte 95
    // covers the 31 bytes from 64 to 94.
    EXPECT_EQ(table[63], sfp_check_code(byte_view(table).first(63)));
    EXPECT_EQ(table[95], sfp_check_code(byte_view(table).subspan(64, 31)));
    EXPECT_EQ(table[99], 0x0C);
    EXPECT_EQ(table[126], 0x00);
    EXPECT_EQ(sfp_identification_table(*find_sfp_model("sfp-km-e"), "SE1", true)[126], 0xAA);
    EXPECT_EQ(sfp_identification_table(*find_sfp_model("sfp-km-e"), "SE1", true)[99], 0x08);
}

TEST(SfpModel, TheFactoryBlockIsTheModelsOwn)
{
    const struct {
        const char* model;
        byte_vector head;
    } rows[] = {{"sfp-km-a", {0, 3, 0, 1, 1, 0}},
                {"sfp-km-b", {2, 1, 0, 0, 1, 0}},
                {"sfp-km-c", {5, 1, 0, 0, 1, 0}},
                {"sfp-km-d", {0, 3, 0, 0, 1, 0}},
                {"sfp-km-e", {5, 1, 0, 0, 1, 0}}};
    for (const auto& row : rows) {
        simulated_sfp_module module(*find_sfp_model(row.model), "S");
        const auto block = module.state().settings;
        // Only the first six bytes are compared for each model; the sfp-km-d's remaining sixteen
        // are checked after the loop.
        EXPECT_EQ(byte_vector(block.begin(), block.begin() + 6), row.head) << row.model;
    }
    simulated_sfp_module km_d(*find_sfp_model("sfp-km-d"), "SD1");
    const auto block = km_d.state().settings;
    EXPECT_EQ(byte_vector(block.begin() + 6, block.end()),
              (byte_vector{0, 128, 8, 1, 32, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(SfpModel, AThirdPartyModuleIsAPlainEeprom)
{
    simulated_sfp_module module(byte_vector(256, 0), byte_vector(256, 0));
    // The first byte is the offset and the rest is data, so 1, 2, 3 land at 10 to 12. The next
    // write carries an offset alone and moves the read position to 9, whose byte is still 0, which
    // gives 0, 1, 2, 3.
    ASSERT_TRUE(module.write(0x50, byte_vector{10, 1, 2, 3}));
    ASSERT_TRUE(module.write(0x50, byte_vector{9}));
    EXPECT_EQ(module.read(0x50, 4), (byte_vector{0, 1, 2, 3}));
    EXPECT_FALSE(module.write(0x1C, byte_vector{0x08}));
    EXPECT_FALSE(module.read(0x57, 1));
}

TEST(SfpModel, TheMakersTablesTakeLongOffsetsAndNoData)
{
    simulated_sfp_module module(*find_sfp_model("sfp-km-a"), "SA0001");
    // The zeros belong to a four-byte offset. Taken as data, they would have overwritten the name
    // at 40 and the read would not return "SFP". An eight-byte offset works as well, but a nonzero
    // byte after the first is refused.
    ASSERT_TRUE(module.write(0x50, byte_vector{40, 0, 0, 0}));
    EXPECT_EQ(module.read(0x50, 3), (byte_vector{'S', 'F', 'P'}));
    ASSERT_TRUE(module.write(0x50, byte_vector{41, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(module.read(0x50, 1), (byte_vector{'F'}));
    EXPECT_FALSE(module.write(0x50, byte_vector{40, 1}));
}

} // namespace
} // namespace zar::devsim
