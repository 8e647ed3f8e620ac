/*
 * Checks how the event manager puts context in front of a message and hands the text to its
 * listeners, and how scope guards undo context changes. Context comes from two sources: a path of
 * pushed entries, shared by the threads, and lines, which belong to one manager and one thread.
 * Both are put together at the moment of logging, under the indent and break switches then in
 * force. The tests attach a recorder, change the context, log, and compare the exact text,
 * including after exceptions and with several threads writing at once.
 */
#include "core/diagnostics/defer_obj.hpp"
#include "core/diagnostics/event_manager.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zar::core {
namespace {

// Keeps the messages it is sent, in order of arrival. The listener captures `this`, so a recorder
// must stay where it is and outlive the last log call of its hub. It has no lock of its own.
struct recorder {
    std::vector<std::pair<std::string, event_level>> entries;

    int attach(event_manager& hub)
    {
        return hub.add_listener(
            [this](std::string text, event_level level) { entries.emplace_back(std::move(text), level); });
    }
};

struct compose_case {
    std::vector<std::string> path;
    bool indent;
    bool breaks;
    std::string expected;
};

// The first entry starts with a line feed. A later entry starts with two spaces for each entry
// before it when indenting is on, and with a line feed when it is off. Each entry ends in ": ",
// plus a line feed when breaks are on, and the message is indented by the full depth. So {"A",
// "B"} with breaks alone gives "\nA: \n", then "\nB: \n", then "M". An empty path adds nothing,
// whatever the switches say.
TEST(event_manager, composes_path_and_message_for_every_flag_setting)
{
    const std::vector<compose_case> cases = {
        {{"A", "B"}, true, true, "\nA: \n  B: \n    M"},
        {{"A", "B"}, true, false, "\nA:   B:     M"},
        {{"A", "B"}, false, true, "\nA: \n\nB: \nM"},
        {{"A", "B"}, false, false, "\nA: \nB: M"},
        {{"A"}, true, true, "\nA: \n  M"},
        {{"A"}, true, false, "\nA:   M"},
        {{"A"}, false, true, "\nA: \nM"},
        {{"A"}, false, false, "\nA: M"},
        {{}, true, true, "M"},
        {{}, true, false, "M"},
        {{}, false, true, "M"},
        {{}, false, false, "M"},
    };
    for (const auto& c : cases) {
        event_manager hub;
        recorder rec;
        rec.attach(hub);
        for (const auto& entry : c.path)
            hub.push_context(entry);
        // Set after the entries were pushed: the switches count when a message is logged, not when
        // its context is entered.
        hub.set_indent_contexts(c.indent);
        hub.set_break_contexts(c.breaks);
        hub.log("M", event_level::info);
        ASSERT_EQ(rec.entries.size(), 1u);
        EXPECT_EQ(rec.entries[0].first, c.expected)
            << "entries " << c.path.size() << " indent " << c.indent << " breaks " << c.breaks;
    }
}

// An empty text is neither dropped nor replaced. With a path, the listener gets the prefix alone,
// down to its trailing space.
TEST(event_manager, empty_message_still_reaches_listeners)
{
    event_manager hub;
    recorder rec;
    rec.attach(hub);
    hub.log("", event_level::warning);
    hub.push_context("Reading x");
    hub.log("", event_level::warning);
    ASSERT_EQ(rec.entries.size(), 2u);
    EXPECT_EQ(rec.entries[0].first, "");
    EXPECT_EQ(rec.entries[1].first, "\nReading x: ");
}

TEST(event_manager, entries_with_line_feeds_and_colons_are_copied_unchanged)
{
    event_manager hub;
    recorder rec;
    rec.attach(hub);
    hub.push_context(" a:\nb");
    hub.log("x: \n y", event_level::info);
    EXPECT_EQ(rec.entries.at(0).first, "\n a:\nb: x: \n y");
}

// Levels are passed through without filtering or clamping, so even 7, which is none of the three
// named ones, arrives as 7.
TEST(event_manager, ids_count_up_and_every_level_reaches_every_listener)
{
    event_manager hub;
    recorder first;
    recorder second;
    EXPECT_EQ(first.attach(hub), 0);
    EXPECT_EQ(second.attach(hub), 1);
    EXPECT_EQ(hub.add_listener([](std::string, event_level) {}), 2);

    for (auto level : {event_level::info, event_level::warning, event_level::error, event_level{7}})
        hub.log("m", level);
    ASSERT_EQ(first.entries.size(), 4u);
    ASSERT_EQ(second.entries.size(), 4u);
    EXPECT_EQ(first.entries[2].second, event_level::error);
    EXPECT_EQ(static_cast<int>(second.entries[3].second), 7);
}

// A message logged with no listener is gone and is not delivered to one added later, while the
// path stays for the next message.
TEST(event_manager, log_without_listeners_changes_nothing)
{
    event_manager hub;
    hub.push_context("A");
    hub.log("ignored", event_level::error);
    recorder rec;
    rec.attach(hub);
    hub.log("M", event_level::info);
    EXPECT_EQ(rec.entries.at(0).first, "\nA: M");
}

TEST(event_manager, empty_listener_is_refused_so_later_logs_do_not_throw)
{
    event_manager hub;
    EXPECT_EQ(hub.add_listener(event_manager::listener{}), event_manager::no_listener);
    recorder rec;
    // The refused listener used up no id, so the first one accepted still gets 0.
    EXPECT_EQ(rec.attach(hub), 0);
    EXPECT_NO_THROW(hub.log("m", event_level::info));
    EXPECT_EQ(rec.entries.size(), 1u);
}

TEST(event_manager, removed_listener_gets_nothing_more)
{
    event_manager hub;
    recorder gone;
    recorder kept;
    const int id = gone.attach(hub);
    kept.attach(hub);
    hub.remove_listener(id);
    // No listener has this id; removing it must neither throw nor affect the others.
    hub.remove_listener(42);
    hub.log("m", event_level::info);
    EXPECT_TRUE(gone.entries.empty());
    EXPECT_EQ(kept.entries.size(), 1u);
}

TEST(event_manager, flags_are_switches_not_counters)
{
    event_manager hub;
    recorder rec;
    rec.attach(hub);
    hub.push_context("A");
    hub.set_indent_contexts(true);
    hub.set_indent_contexts(true);
    // One false undoes two trues. A counter would still stand at one and indent the message.
    hub.set_indent_contexts(false);
    hub.log("M", event_level::info);
    EXPECT_EQ(rec.entries.at(0).first, "\nA: M");
}

TEST(event_manager, pop_on_empty_path_is_harmless)
{
    event_manager hub;
    recorder rec;
    rec.attach(hub);
    hub.pop_context();
    hub.log("M", event_level::info);
    EXPECT_EQ(rec.entries.at(0).first, "M");
}

TEST(event_manager, throwing_listener_leaves_state_unchanged)
{
    event_manager hub;
    hub.add_listener([](std::string, event_level) { throw std::runtime_error("boom"); });
    hub.push_context("A");
    EXPECT_THROW(hub.log("M", event_level::info), std::runtime_error);
    // The mutex was released and the path kept.
    recorder rec;
    // The throwing listener has to go first, or the next log would throw again before anything
    // could be compared.
    hub.remove_listener(0);
    rec.attach(hub);
    hub.log("M", event_level::info);
    EXPECT_EQ(rec.entries.at(0).first, "\nA: M");
}

// Each guard is made right after the change it undoes, so an exception in between undoes just what
// was done. The guards run in reverse order as the stack unwinds, inner entry first and the indent
// switch last, all before the catch block is entered. The later "after" therefore arrives without
// prefix or indent.
TEST(event_manager, guards_restore_path_and_flags_after_an_exception)
{
    event_manager hub;
    recorder rec;
    rec.attach(hub);
    try {
        hub.set_indent_contexts(true);
        defer_obj indent_off([&] { hub.set_indent_contexts(false); });
        hub.set_break_contexts(true);
        defer_obj break_off([&] { hub.set_break_contexts(false); });
        hub.push_context("Writing outer");
        defer_obj pop_outer([&] { hub.pop_context(); });
        hub.push_context("Writing inner");
        defer_obj pop_inner([&] { hub.pop_context(); });
        hub.log("Expected bool", event_level::error);
        throw std::runtime_error("midway");
    } catch (const std::runtime_error&) {
    }
    hub.log("after", event_level::info);
    ASSERT_EQ(rec.entries.size(), 2u);
    EXPECT_EQ(rec.entries[0].first, "\nWriting outer: \n  Writing inner: \n    Expected bool");
    EXPECT_EQ(rec.entries[1].first, "after");
}

TEST(defer_obj, runs_once_and_empty_guard_does_nothing)
{
    int runs = 0;
    {
        defer_obj guard([&] { ++runs; });
        defer_obj empty;
    }
    EXPECT_EQ(runs, 1);
}

// The first part shows that entries pushed on one thread stand before a message logged on another.
// The second has four threads write 500 messages each into a recorder without a lock, which works
// only if the hub calls its listeners one at a time.
TEST(event_manager, threads_deliver_whole_messages_and_share_the_path)
{
    event_manager hub;
    recorder rec;
    rec.attach(hub);
    hub.push_context("A");
    hub.push_context("B");
    std::thread other([&] { hub.log("from thread", event_level::info); });
    other.join();
    EXPECT_EQ(rec.entries.at(0).first, "\nA: \nB: from thread");
    // With the path empty again the writers' messages carry no prefix, which the length check of
    // 64 below relies on.
    hub.pop_context();
    hub.pop_context();

    constexpr int per_thread = 500;
    std::atomic<bool> go{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            // Holds the writers back until all have been created, so that their logging overlaps.
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < per_thread; ++i)
                hub.log(std::string(64, static_cast<char>('a' + t)), event_level::info);
        });
    go = true;
    for (auto& w : writers)
        w.join();
    // One message from the first part and 4 * 500 from the writers, 2001 in all. The loop starts
    // at 1 to pass over the first, which has a prefix.
    ASSERT_EQ(rec.entries.size(), 1u + 4 * per_thread);
    for (std::size_t i = 1; i < rec.entries.size(); ++i) {
        const auto& text = rec.entries[i].first;
        ASSERT_EQ(text.size(), 64u);
        // Each writer repeats a single letter, so a second letter in a text would mean that two
        // messages were mixed.
        EXPECT_EQ(text.find_first_not_of(text[0]), std::string::npos);
    }
}

// Lines are kept as parts and composed only when a message is logged, after the pushed entries.
TEST(event_manager, lines_compose_after_pushed_entries_with_the_same_texts)
{
    struct line_case {
        bool indent;
        bool breaks;
        std::string expected;
    };
    const std::vector<line_case> cases = {
        {true, true, "\nA: \n  Reading dwcan_1: \n    Writing array index 3: \n      M"},
        {false, false, "\nA: \nReading dwcan_1: \nWriting array index 3: M"},
    };
    for (const auto& c : cases) {
        event_manager hub;
        recorder rec;
        rec.attach(hub);
        hub.set_indent_contexts(c.indent);
        hub.set_break_contexts(c.breaks);
        hub.push_context("A");
        hub.enter_line("Reading", "dwcan_1");
        hub.enter_line("Writing", std::size_t{3});
        hub.log("M", event_level::warning);
        hub.leave_line();
        hub.leave_line();
        // One more leave than lines entered. It must have no effect, and above all must not take
        // the pushed "A" away.
        hub.leave_line();
        hub.log("N", event_level::info);
        ASSERT_EQ(rec.entries.size(), 2u);
        EXPECT_EQ(rec.entries[0].first, c.expected);
        // `indent` can stand for both switches here because the two cases set them alike.
        EXPECT_EQ(rec.entries[1].first, c.indent ? "\nA: \n  N" : "\nA: N");
    }
}

// Lines of two hubs are entered in turn on one thread, and each hub must show its own alone. The
// other thread logs to `hub` while two lines are open here and gets a bare "T", whereas a pushed
// entry would have shown up there too.
TEST(event_manager, lines_belong_to_their_manager_and_their_thread)
{
    event_manager hub;
    event_manager other_hub;
    recorder rec;
    rec.attach(hub);
    recorder other_rec;
    other_rec.attach(other_hub);
    hub.enter_line("Reading", "outer");
    // The largest 64-bit value, to show that the index is printed in full and unsigned.
    other_hub.enter_line("Writing", std::size_t{18446744073709551615u});
    hub.enter_line("Reading", "inner");
    hub.log("M", event_level::info);
    other_hub.log("O", event_level::info);
    std::thread elsewhere([&] { hub.log("T", event_level::info); });
    elsewhere.join();
    // Takes away "inner", although the other hub's line was entered between the two of this hub.
    hub.leave_line();
    other_hub.leave_line();
    hub.leave_line();
    hub.log("after", event_level::info);
    ASSERT_EQ(rec.entries.size(), 3u);
    EXPECT_EQ(rec.entries[0].first, "\nReading outer: \nReading inner: M");
    EXPECT_EQ(rec.entries[1].first, "T");
    EXPECT_EQ(rec.entries[2].first, "after");
    EXPECT_EQ(other_rec.entries.at(0).first, "\nWriting array index 18446744073709551615: O");
}

} // namespace
} // namespace zar::core
