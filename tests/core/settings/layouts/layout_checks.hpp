#pragma once

#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/golden_yaml.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Table-driven checks shared by the tests of the smaller layouts, each run on a layout T.
namespace zar::core::layout_checks {

using namespace zar::test_support;
using fixtures::log_recorder;

template <class T>
struct harness {
    event_manager events;
    log_recorder log{events};
    settings_serializer<T> serializer{&events};

    value get(const bytes& block, std::uint32_t size = sizeof(T)) { return serializer.get(block.data(), size); }
    bool set(const value& tree, bytes& block, std::uint32_t size = sizeof(T))
    {
        return serializer.set(tree, block.data(), size);
    }
};

struct length_case {
    std::uint32_t size;
    std::size_t keys;
};

// A block cut after n bytes reads the keys that start below n (a section cut by the end reads zeros,
// which may name no option); a longer block reads as the layout
// and keeps its tail on a write.
template <class T, std::size_t N>
void expect_keys_by_length(const std::array<documented_member, N>& members, const std::vector<length_case>& cases)
{
    harness<T> h;
    const bytes sample = readable_sample<T>();
    for (const auto& [size, count] : cases) {
        SCOPED_TRACE(size);
        const value tree = h.get(sample, size);
        EXPECT_EQ(keys_of(tree), keys_starting_below(members, size));
        EXPECT_EQ(tree.get_object().size(), count);
    }

    bytes longer = complement(patterned_block(sizeof(T) + 20));
    put(longer, 0, sample);
    const auto longer_size = static_cast<std::uint32_t>(longer.size());
    EXPECT_EQ(h.get(longer, longer_size), h.get(sample));
    const bytes before = longer;
    EXPECT_TRUE(h.set(h.get(sample), longer, longer_size));
    EXPECT_EQ(longer, before);
}

struct probe {
    const char* key;
    std::size_t offset;
    bytes stored;
    value shown;
};

// Each key read from a zero block holding `stored` at `offset`, and written into a zero block. The
// zeros of the other keys may name no option; only the probed key is compared.
template <class T>
void expect_probes(const std::vector<probe>& probes)
{
    harness<T> h;
    for (const auto& [key, offset, stored, shown] : probes) {
        SCOPED_TRACE(key);
        bytes expected(sizeof(T), 0);
        put(expected, offset, stored);
        const value tree = h.get(expected);
        EXPECT_EQ(tree.at(key), shown);
        EXPECT_EQ(tree.at(key).is_unsigned(), shown.is_unsigned());

        bytes block(sizeof(T), 0);
        EXPECT_TRUE(h.set(object({{key, shown}}), block));
        EXPECT_EQ(block, expected);
    }
}

struct write_case {
    const char* what;
    value tree;
    std::size_t offset; // of the bytes that hold `before` and should then hold `after`
    bytes before;
    bytes after;
    const char* message; // empty: written
};

// Writes into a zero block holding `before` at `offset`.
template <class T>
void expect_writes(const std::vector<write_case>& cases)
{
    harness<T> h;
    for (const auto& [what, tree, offset, before, after, message] : cases) {
        SCOPED_TRACE(what);
        h.log.entries.clear();
        bytes block(sizeof(T), 0);
        put(block, offset, before);
        bytes expected(sizeof(T), 0);
        put(expected, offset, after);
        bool ok = false;
        EXPECT_NO_THROW(ok = h.set(tree, block));
        EXPECT_EQ(block, expected);
        if (std::string(message).empty()) {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(h.log.entries.empty());
        } else {
            EXPECT_FALSE(ok);
            ASSERT_EQ(h.log.entries.size(), 1u);
            EXPECT_EQ(h.log.entries[0].first, message);
            EXPECT_EQ(h.log.entries[0].second, event_level::error);
        }
    }
}

struct unnamed_case {
    const char* key; // a top-level key; the tree compared is `path` below it, a list's items by index
    std::vector<std::string> path;
    std::size_t offset;
    bytes stored;
    const char* message;
};

// A number without a label reads "N/A" after its message and is written back unchanged.
template <class T>
void expect_unnamed_kept(const std::vector<unnamed_case>& cases)
{
    harness<T> h;
    for (const auto& [key, path, offset, stored, message] : cases) {
        SCOPED_TRACE(message);
        h.log.entries.clear();
        bytes block = readable_sample<T>();
        put(block, offset, stored);
        const value tree = h.get(block);
        const value* shown = &tree.at(key);
        for (const auto& step : path)
            shown = shown->is_array() ? &shown->get_array().at(std::stoul(step)) : &shown->at(step);
        EXPECT_EQ(*shown, value("N/A"));
        ASSERT_EQ(h.log.entries.size(), 1u);
        EXPECT_EQ(h.log.entries[0].first, message);
        const bytes before = block;
        EXPECT_TRUE(h.set(tree, block));
        EXPECT_EQ(block, before);
    }
}

struct failure_case {
    const char* what;
    void (*change)(value& tree);
    std::size_t failing_offset; // the keys before it are written
    std::size_t untouched_from;
    const char* message;
};

// The sample's tree with one bad value written over the sample's complement: the keys before the
// failing one are written, the bytes from `untouched_from` on keep theirs.
template <class T>
void expect_first_failures(const std::vector<failure_case>& cases)
{
    harness<T> h;
    const bytes sample = readable_sample<T>();
    const bytes flipped = complement(sample);
    for (const auto& [what, change, failing_offset, untouched_from, message] : cases) {
        SCOPED_TRACE(what);
        h.log.entries.clear();
        value tree = h.get(sample);
        change(tree);
        bytes block = flipped;
        bool ok = true;
        EXPECT_NO_THROW(ok = h.set(tree, block));
        EXPECT_FALSE(ok);
        const auto written = static_cast<std::uint32_t>(failing_offset);
        EXPECT_EQ(h.get(block, written), h.get(sample, written));
        EXPECT_EQ(slice(block, untouched_from, sizeof(T)), slice(flipped, untouched_from, sizeof(T)));
        ASSERT_EQ(h.log.entries.size(), 1u);
        EXPECT_EQ(h.log.entries[0].first, message);
    }
}

// `golden` exports as the reviewed file beside the test, and the file imports over the block's
// complement as the same tree.
template <class T>
void expect_golden_round_trip(const bytes& golden, const std::filesystem::path& path)
{
    SCOPED_TRACE(path.filename().string());
    harness<T> h;
    expect_golden_yaml(h.get(golden), path);
    bytes block = complement(golden);
    EXPECT_TRUE(h.set(load_golden_yaml(path), block));
    EXPECT_EQ(h.get(block), h.get(golden));
    EXPECT_TRUE(h.log.entries.empty());
}

// The bits of a 4-byte flag area past its named ones, which belong to no member.
inline std::vector<reserved_mask> unnamed_flag_bits(std::size_t offset, std::uint8_t first_byte)
{
    return {{offset, first_byte}, {offset + 1, 0xFF}, {offset + 2, 0xFF}, {offset + 3, 0xFF}};
}

// The reviewed files lie beside the layout tests.
inline std::filesystem::path golden_path(const char* name)
{
    return std::filesystem::path(__FILE__).parent_path() / name;
}

template <class T>
value read_as(event_manager* events, const bytes& block)
{
    return settings_serializer<T>(events).get(block.data(), static_cast<std::uint32_t>(block.size()));
}

} // namespace zar::core::layout_checks
