/*
 * Builds the binary image of a configuration: a header with marker, checksum and flags, then two
 * blocks of the same layout, each with tables of rules, maps, SecYs, SCs and SAs. The sizes are
 * checked first, as the writers index the configuration and the image unchecked. The image starts
 * out zeroed and entries are filled in place, so what is skipped stays zero and invalid. Keys are
 * fixed up once the SAs are written, and the checksum comes last because it covers everything
 * behind it.
 */
#include "zarorv/device/macsec_config.hpp"

#include "zarorv/util/crc32.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>
#include <span>

namespace zarorv {
namespace {

constexpr uint32_t imageMarker = 0x0800'0001;
constexpr size_t crcOffset = 4;
constexpr size_t flagsOffset = 8;
// The checksum covers the flags and both blocks, but neither the marker nor itself.
constexpr size_t crcStart = 8;
constexpr size_t firstBlock = 12;
constexpr size_t secondBlock = 648;

// Entry offsets and sizes within a block.
constexpr size_t ruleEntries = 4;
// Each table ends where the next begins: 4 + 2 * 88 = 180, 180 + 2 * 20 = 220, 220 + 2 * 24 = 268,
// 268 + 2 * 24 = 316. Four SAs then end at 316 + 4 * 80 = 636, and 12 + 636 = 648 is where the
// second block starts. Changing a size means moving all that follows.
constexpr size_t ruleSize = 88;
constexpr size_t mapEntries = 180;
constexpr size_t mapSize = 20;
constexpr size_t secYEntries = 220;
constexpr size_t secYSize = 24;
constexpr size_t scEntries = 268;
constexpr size_t scSize = 24;
constexpr size_t saEntries = 316;
constexpr size_t saSize = 80;
constexpr size_t keySize = 16; // the SA entry's first two keys, at 1 and 17

uint8_t flag(uint8_t byte)
{
    return byte != 0 ? 1 : 0;
}

// Byte 3 of a first-block SecY record, or byte 1 of a second-block one, takes the key fix-up.
bool takesKeyFixUp(uint8_t mode)
{
    return mode == 0 || mode == 2;
}

// One block of the image; each entry is written whole, its valid byte last.
class Block {
public:
    // Only a view into the image, which must stay alive and must not be resized while the block is
    // used.
    Block(std::vector<uint8_t>& image, size_t start) : bytes(std::span(image).subspan(start)) {}

    std::span<uint8_t> entry(size_t base, size_t size, size_t index) const
    {
        // SA 2 starts at 316 + 2 * 80 = 476 in its block, which is byte 488 of the image for the
        // first block. The index is not checked here.
        return bytes.subspan(base + index * size, size);
    }
    void setFlags(bool enabled) const { bytes[0] = enabled ? 1 : 0; }

    void writeRule(size_t index, const MACsecRuleRecord& record) const;
    void writeDefaultRule() const;
    void writeSA(size_t index, std::span<const uint8_t> record, uint8_t byte65) const;
    void writeSC(size_t index, std::span<const uint8_t> sci, std::array<uint8_t, 6> slots) const;
    void copyKey(uint8_t saIndex) const;

private:
    std::span<uint8_t> bytes;
};

void copyBytes(std::span<uint8_t> to, size_t at, std::span<const uint8_t> from, size_t begin, size_t count)
{
    std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(begin), count, to.begin() + static_cast<std::ptrdiff_t>(at));
}

void Block::writeRule(size_t index, const MACsecRuleRecord& rule) const
{
    // (entry offset, record offset, size)
    static constexpr std::array<std::array<uint8_t, 3>, 30> copies = {{
        {1, 0, 6},   {7, 6, 6},   {13, 12, 6}, {19, 18, 6}, {25, 24, 2}, {27, 26, 2}, {29, 28, 2}, {31, 30, 1},
        {32, 32, 4}, {36, 36, 1}, {37, 40, 2}, {39, 42, 1}, {40, 44, 4}, {44, 48, 1}, {45, 52, 2}, {47, 54, 1},
        {48, 56, 4}, {52, 60, 1}, {53, 64, 2}, {55, 66, 1}, {56, 68, 4}, {60, 72, 1}, {61, 76, 2}, {63, 78, 2},
        {65, 80, 4}, {69, 84, 2}, {71, 86, 2}, {73, 88, 2}, {75, 90, 2}, {77, 92, 2},
    }};
    const auto out = entry(ruleEntries, ruleSize, index);
    out[0] = static_cast<uint8_t>(index);
    // The record has gaps that the entry closes: record byte 36 goes to 36, but the next field, at
    // 40, goes to 37. The copies fill entry bytes 1 to 78 without a hole.
    for (const auto& [at, from, count] : copies)
        copyBytes(out, at, rule.bytes, from, count);
    out[79] = flag(rule.bytes[94]);
    out[80] = flag(rule.bytes[95]);
    out[81] = flag(rule.bytes[96]);
    out[ruleSize - 1] = 1;
}

// Matches everything: rule 0 when the configuration has no rules.
void Block::writeDefaultRule() const
{
    const auto out = entry(ruleEntries, ruleSize, 0);
    // The two fills leave byte 67 at zero, and byte 0 already holds index 0 from the zeroed image.
    std::fill(out.begin() + 1, out.begin() + 67, 0xFF);
    std::fill(out.begin() + 68, out.begin() + 79, 0xFF);
    out[79] = 1;
    out[80] = 1;
    out[ruleSize - 1] = 1;
}

void Block::writeSA(size_t index, std::span<const uint8_t> record, uint8_t byte65) const
{
    const auto out = entry(saEntries, saSize, index);
    out[0] = static_cast<uint8_t>(index);
    copyBytes(out, 1, record, 0, 64);
    // Passed in because the blocks differ: the first takes 0, the second byte 64 of the record.
    out[65] = byte65;
    copyBytes(out, 66, record, 72, 8);
    out[saSize - 1] = 1;
}

// `slots`: SA slot 0 and 1, slot 0 and 1 in use, rekey, slot flag.
void Block::writeSC(size_t index, std::span<const uint8_t> sci, std::array<uint8_t, 6> slots) const
{
    const auto out = entry(scEntries, scSize, index);
    out[0] = static_cast<uint8_t>(index);
    out[1] = static_cast<uint8_t>(index);
    copyBytes(out, 2, sci, 0, sci.size());
    std::copy(slots.begin(), slots.end(), out.begin() + 10);
    out[scSize - 1] = 1;
}

void Block::copyKey(uint8_t saIndex) const
{
    const auto sa = entry(saEntries, saSize, saIndex);
    // Repeats the first key, bytes 1 to 16, over the second at 17 to 32; the ranges do not
    // overlap.
    std::copy_n(sa.begin() + 1, keySize, sa.begin() + 1 + keySize);
}

std::span<const uint8_t> sciOf(std::span<const uint8_t> secY)
{
    return secY.subspan(16, 8);
}

void writeMap(const Block& block, size_t index, std::span<const uint8_t> secY, uint8_t flagByte, uint8_t byte12,
              uint8_t byte13)
{
    const auto out = block.entry(mapEntries, mapSize, index);
    out[0] = static_cast<uint8_t>(index);
    copyBytes(out, 1, sciOf(secY), 0, 8);
    out[9] = static_cast<uint8_t>(index);
    out[10] = flag(flagByte);
    out[11] = static_cast<uint8_t>(index);
    // Each block uses one of these two bytes and passes 0 for the other.
    out[12] = byte12;
    out[13] = byte13;
    out[mapSize - 1] = 1;
}

class ImageWriter {
public:
    explicit ImageWriter(const MACsecConfig& config)
        : config(config), image(MACsecConfig::imageSize), first(image, firstBlock), second(image, secondBlock)
    {}

    std::vector<uint8_t> write()
    {
        const size_t secYs1 = std::min<size_t>(config.maxSecY, config.secYs1.size());
        const size_t secYs2 = std::min<size_t>(config.maxSecY, config.secYs2.size());
        for (size_t i = 0; i < secYs1; ++i)
            writeFirstSecY(i);
        for (size_t i = 0; i < secYs2; ++i)
            writeSecondSecY(i);
        // Must precede the key fix-up, which copies within the finished SA entries and would
        // otherwise be overwritten.
        writeSAs();
        for (size_t i = 0; i < secYs1; ++i)
            fixUpKeys(first, config.secYs1[i].bytes[3], config.saIndices1, config.rekey1, i);
        for (size_t i = 0; i < secYs2; ++i)
            fixUpKeys(second, config.secYs2[i].bytes[1], config.saIndices2, config.rekey2, i);
        writeRules();
        wire::storeU32(image.data(), imageMarker);
        // Bit 0 is set when either block is enabled, bit 1 by the option: the option alone gives
        // 2, with an enabled block 3.
        image[flagsOffset] = static_cast<uint8_t>((config.enable1 || config.enable2 ? 1 : 0) | (config.option ? 2 : 0));
        first.setFlags(config.enable1);
        second.setFlags(config.enable2);
        // Anything written to the image after this would make the checksum wrong.
        wire::storeU32(image.data() + crcOffset,
                       CRC32::update(0, image.data() + crcStart, static_cast<int>(image.size() - crcStart)));
        // Moves the image out, so a writer can be used for one image only.
        return std::move(image);
    }

private:
    void writeFirstSecY(size_t i) const
    {
        const auto& record = config.secYs1[i].bytes;
        writeMap(first, i, record, record[12], 0, config.mapValues1[i]);
        const auto out = first.entry(secYEntries, secYSize, i);
        out[0] = static_cast<uint8_t>(i);
        out[1] = flag(record[0]);
        copyBytes(out, 2, record, 1, 4);
        out[6] = flag(record[5]);
        out[7] = flag(record[6]);
        copyBytes(out, 8, record, 8, 4);
        out[13] = 12;
        out[secYSize - 1] = 1;

        const uint8_t a = config.saIndices1[2 * i];
        const uint8_t b = config.saIndices1[2 * i + 1];
        const uint8_t r = config.rekey1[i] ? 1 : 0;
        // The parity of the first SA index picks the slot. Without rekey, indices 2 and 3 give {2,
        // 3, 1, 0, 0, 0}, slot 0 in use; 3 and 2 give {3, 3, 0, 1, 0, 1}, slot 1 in use. With
        // rekey both slots are in use, and 3 and 2 give {2, 3, 1, 1, 1, 0}.
        if (a % 2 == 0)
            first.writeSC(i, sciOf(record), {a, b, 1, r, r, r});
        else
            first.writeSC(i, sciOf(record), {r ? b : a, a, r, 1, r, static_cast<uint8_t>(1 - r)});
    }

    void writeSecondSecY(size_t i) const
    {
        const auto& record = config.secYs2[i].bytes;
        writeMap(second, i, record, record[14], record[15], 0);
        const auto out = second.entry(secYEntries, secYSize, i);
        out[0] = static_cast<uint8_t>(i);
        out[1] = flag(record[0]);
        out[4] = record[1];
        out[5] = record[2];
        out[6] = flag(record[3]);
        out[12] = record[4];
        out[13] = record[5];
        // Packs five flags into one byte, record byte 6 in bit 4 down to byte 10 in bit 0: bytes 6
        // and 9 set alone give 0x12.
        out[14] = static_cast<uint8_t>(flag(record[6]) << 4 | flag(record[7]) << 3 | flag(record[8]) << 2 |
                                       flag(record[9]) << 1 | flag(record[10]));
        copyBytes(out, 15, record, 12, 2);
        out[secYSize - 1] = 1;

        const uint8_t r = config.rekey2[i] ? 1 : 0;
        // Here the slots follow the order of the configuration whatever the parity, and slot 0 is
        // always in use.
        second.writeSC(i, sciOf(record), {config.saIndices2[2 * i], config.saIndices2[2 * i + 1], 1, r, r, r});
    }

    void writeSAs() const
    {
        for (size_t j = 0; j < config.maxSA; ++j) {
            // A first-block record without its valid flag leaves the entry invalid.
            if (j < config.sas1.size() && config.sas1[j].bytes[80] != 0)
                first.writeSA(j, config.sas1[j].bytes, 0);
            if (j < config.sas2.size())
                second.writeSA(j, config.sas2[j].bytes, config.sas2[j].bytes[64]);
        }
    }

    void fixUpKeys(const Block& block, uint8_t mode, const std::vector<uint8_t>& saIndices,
                   const std::vector<bool>& rekey, size_t i) const
    {
        if (!takesKeyFixUp(mode))
            return;
        // fitsImage does not look at the values of the SA indices, so one past the table is
        // skipped here.
        if (saIndices[2 * i] < config.maxSA)
            block.copyKey(saIndices[2 * i]);
        // The second SA is touched only while rekeying.
        if (rekey[i] && saIndices[2 * i + 1] < config.maxSA)
            block.copyKey(saIndices[2 * i + 1]);
    }

    void writeRules() const
    {
        if (config.rules.empty()) {
            first.writeDefaultRule();
            second.writeDefaultRule();
            return;
        }
        // Rules beyond maxRules are dropped; the others keep their order, as the position becomes
        // the rule's index.
        const size_t count = std::min<size_t>(config.maxRules, config.rules.size());
        for (size_t k = 0; k < count; ++k)
            first.writeRule(k, config.rules[k]);
    }

    const MACsecConfig& config;
    // Declared before the blocks, since members are initialized in this order and both blocks view
    // this buffer.
    std::vector<uint8_t> image;
    Block first;
    Block second;
};

} // namespace

bool MACsecConfig::fitsImage() const
{
    if (maxSecY > secYRoom || maxSA > saRoom || maxRules > ruleRoom)
        return false;
    // The same limits as in write(): with maxSecY 2 and three SecYs, two are written, which needs
    // four SA indices and two rekey flags. Surplus elements do no harm.
    const size_t secYs1Written = std::min<size_t>(maxSecY, secYs1.size());
    const size_t secYs2Written = std::min<size_t>(maxSecY, secYs2.size());
    return saIndices1.size() >= 2 * secYs1Written && rekey1.size() >= secYs1Written &&
           mapValues1.size() >= secYs1Written && saIndices2.size() >= 2 * secYs2Written &&
           rekey2.size() >= secYs2Written;
}

std::vector<uint8_t> MACsecConfig::serialize() const
{
    // An empty result means the configuration does not fit, so callers have to test for it.
    if (!fitsImage())
        return {};
    return ImageWriter(*this).write();
}

} // namespace zarorv
