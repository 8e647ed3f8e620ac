/*
 * Checks the binary image that a MACsecConfig serializes to: 2048 bytes with a short header, a CRC
 * and two blocks of rule, map, SecY, SC and SA tables. smallConfig builds one input, and
 * expectedSmallImage writes the matching image by hand, so that the serializer is compared with an
 * independent reading of the layout. The other tests start from smallConfig and change one aspect:
 * the CRC, rules, SA index order or a size that does not fit. A configuration that does not fit
 * gives an empty image.
 */
#include "zarorv/device/macsec_config.hpp"
#include "zarorv/util/crc32.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

using Bytes = std::vector<uint8_t>;

// Both blocks have the same inner layout, so the offsets below are relative to these. From the
// block's start, rules lie at 4, map entries at 180, SecYs at 220, SCs at 268 and SAs at 316: two
// rules of 88 bytes, for instance, take 4 to 180.
constexpr size_t firstBlock = 12;
constexpr size_t secondBlock = 648;

// Neighbouring bytes differ, so a field copied from the wrong place or shifted by one shows up in
// the comparison. The cast wraps values past 255 back to 0.
template <size_t N>
std::array<uint8_t, N> countingArray(uint8_t start)
{
    std::array<uint8_t, N> bytes{};
    for (size_t i = 0; i < N; ++i)
        bytes[i] = static_cast<uint8_t>(start + i);
    return bytes;
}

// One SecY in each block, two SA slots, two rule slots and no rules.
MACsecConfig smallConfig()
{
    // The values are chosen to be traceable: bytes 16 to 23 of each SecY record, 0x51 to 0x58 and
    // 0x61 to 0x68, turn up again in that block's map and SC entries.
    MACsecConfig config;
    config.enable1 = true;
    config.option = true;
    config.maxSecY = 1;
    config.maxSA = 2;
    config.maxRules = 2;
    MACsecSecYRecord1 secY1;
    secY1.bytes = {1, 0x11, 0x22, 0x00, 0x44, 1,    0,    0,    0xA1, 0xA2, 0xA3, 0xA4,
                   1, 0,    0,    0,    0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58};
    config.secYs1 = {secY1};
    MACsecSecYRecord2 secY2;
    secY2.bytes = {1,    0x05, 0x06, 1,    0x07, 0x08, 1,    0,    1,    0,    1,    0,
                   0x34, 0x12, 1,    0x09, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68};
    config.secYs2 = {secY2};
    MACsecSARecord1 valid;
    valid.bytes = countingArray<88>(1);
    // Byte 80 decides whether a first-block SA is written. The second record has it at 0 and must
    // leave its slot in the image all zero, although its other bytes are filled.
    valid.bytes[80] = 1;
    MACsecSARecord1 invalid;
    invalid.bytes = countingArray<88>(0x80);
    invalid.bytes[80] = 0;
    config.sas1 = {valid, invalid};
    MACsecSARecord2 sa2;
    sa2.bytes = countingArray<80>(0x40);
    config.sas2 = {sa2};
    // Two SA indices belong to each SecY, and one rekey flag. Only the first block has map values.
    config.saIndices1 = {0, 1};
    config.saIndices2 = {1, 0};
    config.rekey1 = {false};
    config.rekey2 = {true};
    config.mapValues1 = {0x77};
    return config;
}

void put(Bytes& image, size_t at, std::initializer_list<uint8_t> bytes)
{
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
}

// The range is half open: the byte at `to` is left as it was.
void fill(Bytes& image, size_t from, size_t to, uint8_t value)
{
    std::fill(image.begin() + static_cast<std::ptrdiff_t>(from), image.begin() + static_cast<std::ptrdiff_t>(to),
              value);
}

// With no rules configured, rule 0 of both blocks is this default. Of its 88 bytes, 1 to 66 and 68
// to 78 are 0xFF; byte 67 between them stays 0, which is why there are two fills. Byte 87 marks
// the entry as valid.
void defaultRule(Bytes& image, size_t block)
{
    const size_t rule = block + 4;
    fill(image, rule + 1, rule + 67, 0xFF);
    fill(image, rule + 68, rule + 79, 0xFF);
    put(image, rule + 79, {1, 1});
    image[rule + 87] = 1;
}

// The image written out field by field from the layout, apart from the serializer's code.
Bytes expectedSmallImage()
{
    // Starts as all zeros, so only bytes that differ from zero need writing; unused slots, gaps
    // and the tail are covered by that.
    Bytes image(2048);
    put(image, 0, {0x01, 0x00, 0x00, 0x08});
    image[8] = 0x03;
    image[firstBlock] = 1;
    defaultRule(image, firstBlock);
    defaultRule(image, secondBlock);

    // First block: map, SecY and SC entry 0.
    const size_t map1 = firstBlock + 180;
    put(image, map1, {0, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0, 1, 0, 0, 0x77});
    image[map1 + 19] = 1;
    const size_t secY1 = firstBlock + 220;
    put(image, secY1, {0, 1, 0x11, 0x22, 0x00, 0x44, 1, 0, 0xA1, 0xA2, 0xA3, 0xA4, 0, 12, 0});
    image[secY1 + 23] = 1;
    const size_t sc1 = firstBlock + 268;
    put(image, sc1, {0, 0, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0, 1, 1, 0, 0, 0});
    image[sc1 + 23] = 1;
    // SA 0 from the valid record, its first key copied over the second (SecY byte 3 is 0); SA 1 invalid.
    const size_t sa1 = firstBlock + 316;
    image[sa1] = 0;
    for (size_t i = 0; i < 64; ++i)
        image[sa1 + 1 + i] = static_cast<uint8_t>(1 + i);
    // Must follow the loop above, which puts 17 to 32 into these same 16 bytes; the copy replaces
    // them with 1 to 16.
    for (size_t i = 0; i < 16; ++i)
        image[sa1 + 17 + i] = static_cast<uint8_t>(1 + i);
    // Record bytes 72 to 79 move to entry bytes 66 to 73, giving the values 73 to 80.
    for (size_t i = 0; i < 8; ++i)
        image[sa1 + 66 + i] = static_cast<uint8_t>(1 + 72 + i);
    image[sa1 + 79] = 1;

    // Second block: map, SecY and SC entry 0, SA 0; no fix-up (SecY byte 1 is 5).
    const size_t map2 = secondBlock + 180;
    put(image, map2, {0, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0, 1, 0, 0x09, 0});
    image[map2 + 19] = 1;
    const size_t secY2 = secondBlock + 220;
    put(image, secY2, {0, 1, 0, 0, 0x05, 0x06, 1, 0, 0, 0, 0, 0, 0x07, 0x08, 0b10101, 0x34, 0x12});
    image[secY2 + 23] = 1;
    const size_t sc2 = secondBlock + 268;
    put(image, sc2, {0, 0, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 1, 0, 1, 1, 1, 1});
    image[sc2 + 23] = 1;
    const size_t sa2 = secondBlock + 316;
    for (size_t i = 0; i < 64; ++i)
        image[sa2 + 1 + i] = static_cast<uint8_t>(0x40 + i);
    image[sa2 + 65] = 0x40 + 64;
    for (size_t i = 0; i < 8; ++i)
        image[sa2 + 66 + i] = static_cast<uint8_t>(0x40 + 72 + i);
    image[sa2 + 79] = 1;

    // Computed last, since it covers the whole image from byte 8 on: 2048 - 8 = 2040 bytes. It is
    // stored in bytes 4 to 7, lowest byte first, outside the range it covers.
    const uint32_t crc = CRC32::update(0, image.data() + 8, 2040);
    put(image, 4, {uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)});
    return image;
}

TEST(MACsecImage, SmallConfigurationGivesTheGoldenImage)
{
    const auto image = smallConfig().serialize();
    const auto expected = expectedSmallImage();
    ASSERT_EQ(image.size(), 2048u);
    // Compared byte by byte so that a failure names the offset; the conversion to int prints
    // numbers instead of characters.
    for (size_t i = 0; i < image.size(); ++i)
        EXPECT_EQ(int{image[i]}, int{expected[i]}) << "byte " << i;
}

TEST(MACsecImage, CrcFollowsTheBytesFromEightOn)
{
    auto config = smallConfig();
    const auto before = config.serialize();
    // Record byte 79 lands in entry byte 73 of the second block's first SA, which is image byte
    // 648 + 316 + 73 = 1037.
    config.sas2[0].bytes[79] ^= 1; // the last SA byte, far into the image
    const auto after = config.serialize();
    EXPECT_NE(Bytes(before.begin() + 4, before.begin() + 8), Bytes(after.begin() + 4, after.begin() + 8));
    // The top byte is made unsigned before the shift, as a value of 0x80 or more shifted by 24
    // would not fit a signed int.
    EXPECT_EQ(CRC32::update(0, after.data() + 8, 2040),
              uint32_t(after[4] | after[5] << 8 | after[6] << 16 | uint32_t(after[7]) << 24));
}

// One configured rule replaces the default in the first block and also removes the default from
// the second, whose rule area must then be all zero.
TEST(MACsecImage, RulesFillTheFirstBlockOnly)
{
    auto config = smallConfig();
    MACsecRuleRecord rule;
    rule.bytes = countingArray<100>(0);
    // Bytes 94 to 96 come out as 1, 0, 1 in entry bytes 79 to 81: any nonzero value is written as
    // 1, which the 9 is there to show.
    rule.bytes[94] = 9;
    rule.bytes[95] = 0;
    rule.bytes[96] = 1;
    config.rules = {rule};
    const auto image = config.serialize();
    const size_t entry = firstBlock + 4;
    // As each record byte holds its own index, the list shows which ones are dropped: 31, 37 to
    // 39, 43, 49 to 51, 55, 61 to 63, 67 and 73 to 75. The 78 bytes kept from 0 to 93 fill entry
    // bytes 1 to 78.
    const Bytes expected = {0,  0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                            21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32, 33, 34, 35, 36, 40, 41, 42, 44, 45, 46, 47,
                            48, 52, 53, 54, 56, 57, 58, 59, 60, 64, 65, 66, 68, 69, 70, 71, 72, 76, 77, 78, 79, 80,
                            81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 1,  0,  1,  0,  0,  0,  0,  0,  1};
    EXPECT_EQ(Bytes(image.begin() + entry, image.begin() + entry + 88), expected);
    // Rule 1 of the first block and both rules of the second stay invalid and empty.
    EXPECT_EQ(Bytes(image.begin() + entry + 88, image.begin() + entry + 176), Bytes(88));
    EXPECT_EQ(Bytes(image.begin() + secondBlock + 4, image.begin() + secondBlock + 180), Bytes(176));
}

TEST(MACsecImage, OddSaIndexWithRekeySwapsTheSlots)
{
    auto config = smallConfig();
    config.saIndices1 = {1, 0};
    config.rekey1 = {true};
    const auto image = config.serialize();
    const size_t sc = firstBlock + 268;
    // The indices {1, 0} stand in entry bytes 10 and 12 as 0 and 1 with rekey, and as 1 and 0
    // without it. Byte 14 follows the rekey flag.
    EXPECT_EQ(Bytes(image.begin() + sc + 10, image.begin() + sc + 16), (Bytes{0, 1, 1, 1, 1, 0}));
    config.rekey1 = {false};
    const auto noRekey = config.serialize();
    EXPECT_EQ(Bytes(noRekey.begin() + sc + 10, noRekey.begin() + sc + 16), (Bytes{1, 1, 0, 1, 0, 1}));
}

// The name becomes part of the gtest test name, so it must be unique and hold only letters, digits
// and underscores. The change is a plain function pointer, which the lambdas can become because
// they capture nothing.
struct MisfitCase {
    const char* name;
    void (*change)(MACsecConfig&);
};

class MACsecMisfit : public testing::TestWithParam<MisfitCase> {};

TEST_P(MACsecMisfit, GivesNoImage)
{
    auto config = smallConfig();
    GetParam().change(config);
    EXPECT_FALSE(config.fitsImage());
    EXPECT_TRUE(config.serialize().empty());
}

// Each case breaks exactly one condition of a configuration that otherwise fits. The first three
// go one past the room in a block: two SecYs, four SAs, two rules. The others leave a vector too
// short for the one SecY, which needs two SA indices and one rekey flag in each block and one map
// value in the first.
INSTANTIATE_TEST_SUITE_P(Cases, MACsecMisfit,
                         testing::Values(MisfitCase{"ThreeSecYs", [](MACsecConfig& c) { c.maxSecY = 3; }},
                                         MisfitCase{"FiveSAs", [](MACsecConfig& c) { c.maxSA = 5; }},
                                         MisfitCase{"ThreeRules", [](MACsecConfig& c) { c.maxRules = 3; }},
                                         MisfitCase{"OneSaIndex", [](MACsecConfig& c) { c.saIndices1 = {0}; }},
                                         MisfitCase{"NoRekey", [](MACsecConfig& c) { c.rekey1.clear(); }},
                                         MisfitCase{"NoMapValue", [](MACsecConfig& c) { c.mapValues1.clear(); }},
                                         MisfitCase{"NoSecondSaIndices", [](MACsecConfig& c) { c.saIndices2 = {1}; }},
                                         MisfitCase{"NoSecondRekey", [](MACsecConfig& c) { c.rekey2.clear(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MACsecImage, VectorsNeedOnlyCoverTheSecYsWritten)
{
    auto config = smallConfig();
    config.secYs1.push_back(config.secYs1[0]); // beyond maxSecY: not written, needs nothing
    EXPECT_TRUE(config.fitsImage());
    EXPECT_EQ(config.serialize(), smallConfig().serialize());
}

} // namespace
} // namespace zarorv
