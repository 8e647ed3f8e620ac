/*
 * Checks how a serializer's nested failure text becomes one short line, a dotted path and a
 * reason, and how a listener on an event_manager catches such a failure. The parameterised cases
 * hand raw strings to readable_failure. The other tests attach a first_error, log through the
 * event_manager and read text(). The two halves meet in the thread test, where context lines
 * opened by log_in_fields come back in the short form.
 */
#include "core/diagnostics/first_error.hpp"
#include "core/settings/context_scope.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace zar::core {
namespace {

struct readable_case {
    std::string logged;
    std::string readable;
};

class readable_failure_test : public testing::TestWithParam<readable_case> {};

TEST_P(readable_failure_test, reads_as_a_path_and_a_reason)
{
    EXPECT_EQ(readable_failure(GetParam().logged), GetParam().readable);
}

// Line breaks and indentation don't affect the result: the first two cases give the same path. An
// array index joins the name before it, so init_table followed by index 3 becomes init_table[3]. A
// sentence that merely starts with "Writing" is kept whole.
INSTANTIATE_TEST_SUITE_P(
    texts, readable_failure_test,
    testing::Values(readable_case{"\nWriting dwcan_1: \n  Writing baud_rate: \n    Invalid option: banana",
                                  "dwcan_1.baud_rate: Invalid option: banana"},
                    readable_case{"\nWriting dwcan_1: Writing baud_rate: Invalid option: banana",
                                  "dwcan_1.baud_rate: Invalid option: banana"},
                    readable_case{
                        "\nReading kline_1: \n  Reading init_table: \n    Reading array index 3: \n      Reading "
                        "time_ms: \n        Value out of range",
                        "kline_1.init_table[3].time_ms: Value out of range"},
                    readable_case{"Writing the settings failed: no answer", "Writing the settings failed: no answer"},
                    readable_case{"two\n  lines", "two lines"}, readable_case{"", ""}));

// Logs `message` inside the context lines of a serializer writing `fields`.
void log_in_fields(event_manager& events, const std::vector<std::string>& fields, const std::string& message)
{
    // Keeps every context open until the message is logged; a context_line local to the loop would
    // end with its own iteration.
    std::vector<std::unique_ptr<context_line>> lines;
    const auto indent = switch_on(&events, &event_manager::set_indent_contexts);
    const auto breaks = switch_on(&events, &event_manager::set_break_contexts);
    for (const std::string& field : fields)
        lines.push_back(std::make_unique<context_line>(&events, "Writing", field));
    events.log(message, event_level::error);
}

TEST(first_error_test, keeps_the_first_error_of_its_own_thread)
{
    event_manager events;
    first_error failure(events);
    events.log("only a warning", event_level::warning);
    // The join makes sure the other thread has logged before the check, so nullopt means its error
    // was ignored and not just late.
    std::thread([&events] { events.log("another thread's error", event_level::error); }).join();
    EXPECT_EQ(failure.text(), std::nullopt);
    log_in_fields(events, {"dwcan_1", "tq_timing", "brp_1"}, "Value out of range: 70000");
    events.log("a later error", event_level::error);
    EXPECT_EQ(failure.text(), "dwcan_1.tq_timing.brp_1: Value out of range: 70000");
}

TEST(first_error_test, stops_listening_when_gone)
{
    event_manager events;
    int seen = 0;
    // This listener outlives the first_error below; a count of 1 shows that the first_error's end
    // left other listeners attached.
    events.add_listener([&seen](const std::string&, event_level) { ++seen; });
    {
        const first_error failure(events);
    }
    events.log("after", event_level::error);
    EXPECT_EQ(seen, 1);
}

} // namespace
} // namespace zar::core
