/*
 * Checks net_enables, which stores one on/off flag per network as bits spread over several
 * settings nodes. add() appends a node with its bit width, and set() and get() turn a network id
 * into a word and a bit, then change or read that node directly. The set works on pointers, so the
 * nodes must outlive it. An id without a bit reads as false and ignores writes; a node without an
 * unsigned number stays as it is and causes a warning through the event_manager.
 */
#include "core/diagnostics/event_manager.hpp"
#include "core/network/net_enables.hpp"
#include "core/value/value.hpp"
#include "tests/core/network/cm_net_id.hpp"

#include <cstdint>
#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zar::core {
namespace {

using network_tests::id;

// Field nodes of one settings tree plus the set built over them.
struct fields {
    explicit fields(const std::vector<std::uint32_t>& widths, event_manager* events = nullptr) : set(events)
    {
        for (const std::uint32_t bits : widths) {
            // Growing a deque at its end leaves earlier elements where they are, so pointers
            // already given to the set stay valid. A vector could move them.
            nodes.emplace_back(std::uint64_t{0});
            set.add(&nodes.back(), bits);
        }
    }

    std::deque<value> nodes; // stable addresses
    net_enables set;
};

struct place {
    int network;
    // The word index counts the nodes in the order of add().
    std::optional<std::pair<std::size_t, int>> word_and_bit; // nullopt: no bit
};

struct layout_case {
    std::vector<std::uint32_t> widths;
    std::vector<place> places;
};

TEST(net_enables, places_each_id_in_its_word_and_bit)
{
    // Words take id ranges in order, each as long as its width, and the bit is the id modulo that
    // width. With widths 16, 16, 16 and 64 the last word covers ids 48 to 111: id 48 is its bit
    // 48, id 64 is bit 0 and id 111 is bit 47. Id 112 lies past the end and has no bit.
    const std::vector<layout_case> cases = {
        {{16, 16, 16}, {{0, {{0, 0}}}, {15, {{0, 15}}}, {16, {{1, 0}}}, {47, {{2, 15}}}, {48, {}}, {255, {}}}},
        {{64, 64}, {{63, {{0, 63}}}, {64, {{1, 0}}}, {100, {{1, 36}}}, {127, {{1, 63}}}, {128, {}}, {200, {}}}},
        {{16, 16, 16, 64},
         {{47, {{2, 15}}},
          {48, {{3, 48}}},
          {63, {{3, 63}}},
          {64, {{3, 0}}},
          {100, {{3, 36}}},
          {111, {{3, 47}}},
          {112, {}}}},
        {{16, 16, 16, 16, 64}, {{63, {{3, 15}}}, {64, {{4, 0}}}, {127, {{4, 63}}}, {128, {}}}},
        {{32, 16}, {{31, {{0, 31}}}, {32, {{1, 0}}}, {47, {{1, 15}}}, {48, {}}}},
        {{16}, {{15, {{0, 15}}}, {16, {}}}},
    };
    for (const auto& c : cases) {
        for (const auto& p : c.places) {
            SCOPED_TRACE(::testing::Message() << "layout of " << c.widths.size() << " words, id " << p.network);
            // Built anew for each place, so a bit left by an earlier id cannot hide a mistake.
            fields f(c.widths);
            const cm_net net = id(p.network);
            f.set.set(net, true);
            // Looks at all the words, so a bit written to a wrong one is noticed too.
            for (std::size_t w = 0; w < f.nodes.size(); ++w) {
                const bool holds = p.word_and_bit && p.word_and_bit->first == w;
                // The 1 is 64 bits wide because the shift goes up to 63.
                const std::uint64_t expected = holds ? std::uint64_t{1} << p.word_and_bit->second : 0;
                EXPECT_EQ(f.nodes[w].get_unsigned(), expected) << "word " << w;
            }
            EXPECT_EQ(f.set.get(net), p.word_and_bit.has_value());
            const auto* word = f.set.find_word(net);
            // The result points at the element inside set.words, so addresses are compared rather
            // than contents.
            if (p.word_and_bit)
                EXPECT_EQ(word, &f.set.words[p.word_and_bit->first]);
            else
                EXPECT_EQ(word, nullptr);
            // For an id without a bit this does nothing, and the nodes are still 0 from the start.
            f.set.set(net, false);
            EXPECT_FALSE(f.set.get(net));
            for (const value& node : f.nodes)
                EXPECT_EQ(node.get_unsigned(), 0u);
        }
    }
}

TEST(net_enables, bits_of_one_word_are_independent)
{
    fields f({16, 16});
    f.set.set(cm_net::dwcan_01, true);
    f.set.set(cm_net::lin_01, true);
    f.set.set(cm_net::iso9141_01, true); // id 16: second word
    f.set.set(cm_net::dwcan_05, true);
    f.set.set(cm_net::lin_01, false);
    // Ids 0, 2 and 15 were set in the first word, giving 0x8005; clearing id 2 removes 0x0004.
    EXPECT_EQ(f.nodes[0].get_unsigned(), 0x8001u);
    EXPECT_EQ(f.nodes[1].get_unsigned(), 0x0001u);
}

TEST(net_enables, empty_set_has_no_bits)
{
    net_enables set;
    EXPECT_EQ(set.word_count(), 0u);
    for (int n = 0; n <= 255; ++n) {
        EXPECT_EQ(set.find_word(id(n)), nullptr);
        EXPECT_FALSE(set.get(id(n)));
        // Has no word to write to and no manager to warn, so it must simply return.
        set.set(id(n), true);
    }
}

TEST(net_enables, skipped_words_leave_no_gap)
{
    value a(std::uint64_t{0});
    value c(std::uint64_t{0});
    value other(std::uint64_t{0});
    net_enables set;
    // The null node and the widths 0 and 65 are skipped without using up ids. The last node
    // therefore follows the first directly and covers ids 16 to 31, so id 31 is its bit 15.
    set.add(&a, 16);
    set.add(nullptr, 16);
    set.add(&other, 0);
    set.add(&other, 65);
    set.add(&c, 16);
    ASSERT_EQ(set.word_count(), 2u);
    set.set(id(16), true);
    set.set(id(31), true);
    EXPECT_EQ(c.get_unsigned(), 0x8001u);
    EXPECT_EQ(a.get_unsigned(), 0u);
    EXPECT_EQ(other.get_unsigned(), 0u);
    EXPECT_EQ(set.find_word(id(32)), nullptr);
}

TEST(net_enables, writes_back_as_unsigned_whatever_the_node_held)
{
    struct kind_case {
        const char* what;
        value start;
        int network;
        bool on;
        std::uint64_t written;
    };
    // The node is read as unsigned, cut to its width, changed and written back. The value 5 with
    // bit 1 gives 7, true counts as 1 and becomes 3, and 6.9 is cut to 6 before bit 0 makes it 7.
    // 0x10001 loses bit 16 and ends as 3. Clearing a bit that is already clear still turns a
    // signed 4 into an unsigned one.
    const std::vector<kind_case> cases = {
        {"signed integer", value(5), 1, true, 7},
        {"boolean true", value(true), 1, true, 3},
        {"double", value(6.9), 0, true, 7},
        {"clearing a clear bit", value(std::int64_t{4}), 0, false, 4},
        {"bits above the width are dropped", value(std::uint64_t{0x10001}), 1, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        value node = c.start;
        net_enables set;
        set.add(&node, 16);
        set.set(id(c.network), c.on);
        ASSERT_TRUE(node.is_unsigned());
        EXPECT_EQ(node.get_unsigned(), c.written);
    }
}

TEST(net_enables, reads_any_unsigned_reading_of_the_node)
{
    value flag(true);
    value wide(std::uint64_t{0x10000});
    net_enables set;
    set.add(&flag, 16);
    set.add(&wide, 16);
    // The stored true reads as 1, so bit 0 is on and bit 1 is off.
    EXPECT_TRUE(set.get(id(0)));
    EXPECT_FALSE(set.get(id(1)));
    EXPECT_FALSE(set.get(id(16))); // bit 16 of the second word is above its width
}

TEST(net_enables, a_node_without_an_unsigned_number_is_left_alone)
{
    value::array_type elements;
    elements.emplace_back(1);
    value array_node;
    array_node = std::move(elements);
    // Text is not parsed, even "5". Negative numbers, an array and an empty value have no unsigned
    // reading either.
    std::vector<value> starts;
    starts.emplace_back("5");
    starts.emplace_back(-1);
    starts.emplace_back(-0.5);
    starts.push_back(std::move(array_node));
    starts.emplace_back();
    for (const value& start : starts) {
        std::vector<std::pair<std::string, event_level>> logged;
        event_manager events;
        events.add_listener([&](std::string text, event_level level) { logged.emplace_back(std::move(text), level); });
        value node = start;
        net_enables set(&events);
        set.add(&node, 16);

        EXPECT_FALSE(set.get(cm_net::dwcan_01));
        EXPECT_NO_THROW(set.set(cm_net::dwcan_01, true));
        // The word reports failure by returning false and logs nothing itself; the set does the
        // logging.
        EXPECT_FALSE(set.words[0].set(cm_net::dwcan_01, true));
        EXPECT_FALSE(set.words[0].get(cm_net::dwcan_01));
        // An empty start passes here whatever the comparison gives, and the next check covers it.
        EXPECT_TRUE(node == start || !start.has_value());
        EXPECT_EQ(node.has_value(), start.has_value());
        // Just the one set() on the whole set warned; reading and the direct word calls added no
        // line.
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].first, "Flag of DW CAN 01 left unchanged: its settings field holds no unsigned number");
        EXPECT_EQ(logged[0].second, event_level::warning);
    }
}

TEST(net_enables, word_operations_take_the_network_id)
{
    value node(std::uint64_t{0});
    // A word on its own does not know which ids come before it and only takes the id modulo its
    // width. Ids 33 and 1 both end at bit 1 of 16, so choosing the right word first is up to the
    // set.
    const net_enables::word word{&node, 16};
    EXPECT_TRUE(word.set(id(33), true)); // bit 1
    EXPECT_EQ(node.get_unsigned(), 2u);
    EXPECT_TRUE(word.get(id(33)));
    EXPECT_TRUE(word.get(id(1)));
}

} // namespace
} // namespace zar::core
