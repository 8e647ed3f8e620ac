/*
 * Drives a serializer with full, single-key and cut blocks and compares the results with what a
 * layout table predicts. The table's bounds are checked first, because later steps index blocks by
 * its offsets without a check of their own. From the table comes a mask of writable bits, and most
 * expected blocks are the sample merged into its complement under that mask. A message log runs
 * alongside and is judged after the writes but before the short reads, whose messages are allowed.
 */
#include "tests/support/core/settings/layout_conformance.hpp"

#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <gtest/gtest.h>
#include <utility>

namespace zar::test_support {
namespace {

using core::value;

// Hex text, so that a failure shows which bytes differ.
std::string hex(const bytes& block)
{
    std::string text;
    for (std::size_t i = 0; i < block.size(); ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X", block[i]);
        // Groups of eight: byte 8 is preceded by a bar, byte 9 by a plain space, byte 0 by
        // nothing.
        text += (i == 0 ? "" : (i % 8 == 0 ? " | " : " "));
        text += pair;
    }
    return text;
}

// Collects every message logged while it lives.
class message_log {
public:
    explicit message_log(core::event_manager& events) : events_(events)
    {
        // The listener holds `this`, so the object must not be copied and has to unregister before
        // its texts are destroyed.
        id_ = events.add_listener([this](std::string text, core::event_level) { texts_.push_back(std::move(text)); });
    }
    ~message_log() { events_.remove_listener(id_); }
    message_log(const message_log&) = delete;
    message_log& operator=(const message_log&) = delete;

    const std::vector<std::string>& texts() const { return texts_; }

private:
    core::event_manager& events_;
    int id_;
    std::vector<std::string> texts_;
};

// The table's keys that start below `size`.
std::set<std::string> keys_below(const layout_table& table, std::size_t size)
{
    std::set<std::string> keys;
    for (const auto& key : table.keys)
        if (key.offset < size)
            keys.insert(key.name);
    return keys;
}

// Per byte, the bits a write may change: those of a key, less its reserved bits and those of its
// inner table.
bytes used_bits(const layout_table& table, std::size_t size)
{
    // Bytes that no key covers keep this zero and so count as reserved.
    bytes used(size, 0x00);
    for (const auto& key : table.keys) {
        // An inner table's offsets are relative to its key, so its mask is built at the key's size
        // and then copied to the key's place.
        const bytes inner = key.inner ? used_bits(*key.inner, key.size) : bytes(key.size, 0xFF);
        std::copy(inner.begin(), inner.end(), used.begin() + static_cast<std::ptrdiff_t>(key.offset));
    }
    // This has to follow the copying, which would otherwise set the cleared bits again. A mask of
    // 0xF0 leaves 0x0F of a fully used byte.
    for (const auto& bits : table.reserved)
        used[bits.offset] &= static_cast<std::uint8_t>(~bits.mask);
    return used;
}

// `base` with the used bits of [begin, end) taken from `sample`.
bytes merge(const bytes& base, const bytes& sample, const bytes& used, std::size_t begin, std::size_t end)
{
    bytes merged = base;
    // With sample 0xA5, base 0x5A and used 0x0F, the byte becomes 0x05 | 0x50 = 0x55.
    for (std::size_t i = begin; i < end; ++i)
        merged[i] = static_cast<std::uint8_t>((sample[i] & used[i]) | (base[i] & ~used[i]));
    return merged;
}

void expect_table_fits(const layout_table& table, std::size_t size)
{
    std::size_t next = 0;
    for (const auto& key : table.keys) {
        // Gaps between keys pass, since `next` is only a lower bound; a key may also start exactly
        // where the last one ended.
        EXPECT_GE(key.offset, next) << key.name << " overlaps the key before it";
        ASSERT_LE(key.offset + key.size, size) << key.name << " ends past the layout";
        next = key.offset + key.size;
        if (key.inner)
            expect_table_fits(*key.inner, key.size);
    }
    for (const auto& bits : table.reserved)
        ASSERT_LT(bits.offset, size) << "reserved bits past the layout";
}

// Block lengths worth cutting at: on, just inside and just past every key's edges. Every other length
// behaves like the nearest of these, and trying all of them is slow under the sanitizers.
std::set<std::size_t> cut_sizes(const layout_table& table, std::size_t total)
{
    // For a key at offset 4 with size 4 in a block of 12, the lengths are 0, 4, 5, 7, 8 and 12;
    // edges shared by adjacent keys merge in the set.
    std::set<std::size_t> sizes{0, total};
    for (const auto& key : table.keys)
        for (const std::size_t edge : {key.offset, key.offset + 1, key.offset + key.size - 1, key.offset + key.size})
            if (edge <= total)
                sizes.insert(edge);
    return sizes;
}

void expect_reads_keys_below_each_size(core::isettings_serializer& serializer, const layout_table& table,
                                       const bytes& sample)
{
    for (const std::size_t size : cut_sizes(table, sample.size())) {
        SCOPED_TRACE("reading " + std::to_string(size) + " bytes");
        const value tree = serializer.get(sample.data(), static_cast<std::uint32_t>(size));
        ASSERT_TRUE(tree.is_object());
        EXPECT_EQ(keys_of(tree), keys_below(table, size));
    }
}

void expect_write(core::isettings_serializer& serializer, const value& tree, const bytes& base, std::uint32_t size,
                  const bytes& expected)
{
    // The whole block is copied even when `size` is shorter, so that a write past the given end
    // shows up in the comparison.
    bytes block = base;
    EXPECT_TRUE(serializer.set(tree, block.data(), size));
    EXPECT_EQ(hex(block), hex(expected));
}

} // namespace

void expect_layout_conforms(core::isettings_serializer& serializer, core::event_manager& events,
                            const layout_table& table, const bytes& sample)
{
    ASSERT_EQ(serializer.size(), sample.size()) << "the sample is not the layout's size";
    expect_table_fits(table, sample.size());
    // A fatal assertion leaves only the helper it is in, so it must be looked for here before
    // offsets that do not fit are used as indices.
    if (::testing::Test::HasFatalFailure())
        return;

    const message_log log(events);
    const value tree = serializer.get(sample.data(), static_cast<std::uint32_t>(sample.size()));
    // The streamed message is evaluated only on failure, when the list has a first text to show.
    ASSERT_TRUE(log.texts().empty()) << "the sample reads with a message: " << log.texts().front();

    {
        SCOPED_TRACE("writing the sample's tree over the sample");
        expect_write(serializer, tree, sample, static_cast<std::uint32_t>(sample.size()), sample);
    }

    const bytes used = used_bits(table, sample.size());
    // Every bit starts out wrong, so a used bit that the write misses cannot match by chance.
    const bytes flipped = complement(sample);
    {
        SCOPED_TRACE("writing the sample's tree over its complement");
        expect_write(serializer, tree, flipped, static_cast<std::uint32_t>(sample.size()),
                     merge(flipped, sample, used, 0, sample.size()));
    }
    for (const auto& key : table.keys) {
        SCOPED_TRACE("writing " + key.name + " alone");
        ASSERT_TRUE(tree.contains(key.name));
        value::object_type one;
        one.emplace(key.name, tree.at(key.name));
        expect_write(serializer, value(std::move(one)), flipped, static_cast<std::uint32_t>(sample.size()),
                     merge(flipped, sample, used, key.offset, key.offset + key.size));
    }
    for (const std::size_t size : cut_sizes(table, sample.size())) {
        // The full length was already written above.
        if (size == sample.size())
            continue;
        SCOPED_TRACE("writing into " + std::to_string(size) + " bytes");
        // A key that straddles the cut is expected in part: with 5 bytes and a key over bytes 4 to
        // 7, byte 4 comes from the sample and 5 to 7 stay complemented.
        expect_write(serializer, tree, flipped, static_cast<std::uint32_t>(size),
                     merge(flipped, sample, used, 0, size));
    }
    EXPECT_TRUE(log.texts().empty()) << "a write logged: " << log.texts().front();

    // Short blocks may read zeros that a table does not name; their messages do not count.
    expect_reads_keys_below_each_size(serializer, table, sample);
}

} // namespace zar::test_support
