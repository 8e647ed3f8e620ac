/*
 * Feeds header lines, body chunks and progress counts by hand into an http_transfer, so the
 * handling of a response is checked without a network. A transfer refers to its http_response and
 * optionally to an output stream, a progress function and a cancel flag, with null leaving that
 * part out. The body goes to the stream when one is given and to response.body otherwise. Outcomes
 * are read back from the response, from the return values and from transfer.failure.
 */
#include "core/http/http_transfer.hpp"

#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zar::core {
namespace {

struct header_case {
    std::vector<std::string> lines;
    // Copied into response.to_memory. With false the announced length still becomes a header but
    // reserves nothing.
    bool to_memory;
    std::string name;
    std::string value; // empty with `stored` false: the name must be absent
    bool stored;
    std::size_t min_capacity;
    // A maximum of 0 demands that nothing was reserved, which works only while an untouched body
    // reports capacity 0.
    std::size_t max_capacity;
};

TEST(http_transfer, header_lines_fill_the_map_and_reserve_only_a_bounded_announced_length)
{
    // A repeated name keeps its first value, so 1234 followed by 99 leaves 1234. Name and value
    // split at the first colon plus blank: a second blank stays in the value, and a line without
    // that pair is ignored. Reserving needs the exact spelling and digits alone, and a length that
    // fits no 64-bit number gives 0, while a huge one that fits is cut to max_reserved_body.
    const std::vector<header_case> cases = {
        {{"Content-Length: 1234\r\n"}, true, "Content-Length", "1234", true, 1234, max_reserved_body},
        {{"Content-Length: 1234\r\n", "Content-Length: 99\r\n"},
         true,
         "Content-Length",
         "1234",
         true,
         1234,
         max_reserved_body},
        {{"content-length: 1234\r\n"}, true, "content-length", "1234", true, 0, 0},
        {{"Content-Length: 1234\r\n"}, false, "Content-Length", "1234", true, 0, 0},
        {{"Content-Length: 12ab\r\n"}, true, "Content-Length", "12ab", true, 0, 0},
        {{"Content-Length:  12\r\n"}, true, "Content-Length", " 12", true, 0, 0},
        {{"Content-Length: 1000000000000000\r\n"},
         true,
         "Content-Length",
         "1000000000000000",
         true,
         max_reserved_body,
         max_reserved_body},
        {{"Content-Length: 99999999999999999999999\r\n"},
         true,
         "Content-Length",
         "99999999999999999999999",
         true,
         0,
         0},
        {{"Location: https://h/a: b\r\n"}, true, "Location", "https://h/a: b", true, 0, 0},
        {{"X-Empty: \r\n\r\n"}, true, "X-Empty", "", true, 0, 0},
        {{"X-Bare:\r\n"}, true, "X-Bare", "", false, 0, 0},
        {{"HTTP/1.1 200 OK\r\n", "\r\n"}, true, "HTTP/1.1 200 OK", "", false, 0, 0},
    };
    for (const auto& c : cases) {
        http_response response;
        response.to_memory = c.to_memory;
        http_transfer transfer{response, nullptr, nullptr, nullptr, {}};
        for (const auto& line : c.lines)
            take_header_line(transfer, line);

        SCOPED_TRACE(c.lines.front());
        if (c.stored) {
            // Size 1 also shows that the repeated line added no second entry.
            ASSERT_EQ(response.headers.size(), 1u);
            EXPECT_EQ(response.headers.at(c.name), c.value);
        } else {
            EXPECT_TRUE(response.headers.empty());
        }
        EXPECT_GE(response.body.capacity(), c.min_capacity);
        EXPECT_LE(response.body.capacity(), c.max_capacity);
    }
}

TEST(http_transfer, the_memory_body_stops_at_its_bound)
{
    http_response response;
    http_transfer transfer{response, nullptr, nullptr, nullptr, {}};
    const std::string data(max_memory_body + 1, 'x');
    // One byte over the bound refuses the whole chunk; nothing of it is kept.
    EXPECT_FALSE(take_body(transfer, data));
    EXPECT_TRUE(response.body.empty());

    // Clearing the text makes sure that the one compared at the end comes from the second refusal.
    transfer.failure.clear();
    // Dropping two bytes leaves the bound minus 1. The following two bytes would end one past it,
    // so they are refused together although one would still fit.
    ASSERT_TRUE(take_body(transfer, std::string_view(data).substr(2)));
    EXPECT_EQ(response.body.size(), max_memory_body - 1);
    EXPECT_FALSE(take_body(transfer, "ab"));
    EXPECT_EQ(response.body.size(), max_memory_body - 1);
    EXPECT_EQ(transfer.failure, "Response body larger than 64 MiB");
}

TEST(http_transfer, a_failing_stream_stops_the_transfer)
{
    http_response response;
    std::ostringstream out;
    http_transfer transfer{response, &out, nullptr, nullptr, {}};
    EXPECT_TRUE(take_body(transfer, "abc"));
    EXPECT_EQ(out.str(), "abc");
    EXPECT_TRUE(response.body.empty());

    // The stream has no exception mask here, so the bad state has to be noticed by checking it and
    // comes back as false.
    out.setstate(std::ios::badbit);
    EXPECT_FALSE(take_body(transfer, "def"));
}

TEST(http_transfer, progress_is_reported_only_with_a_known_total_and_stops_when_cancelled)
{
    http_response response;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    // Kept in a named variable because the transfer stores its address.
    const http_progress progress = [&](std::uint64_t now, std::uint64_t total) { calls.emplace_back(now, total); };
    std::atomic<bool> cancelled{false};
    http_transfer transfer{response, nullptr, &progress, &cancelled, {}};

    // A total of 0 stands for an unknown length: the transfer goes on, but the function is not
    // called.
    EXPECT_TRUE(take_progress(transfer, 10, 0));
    EXPECT_TRUE(take_progress(transfer, 10, 20));
    cancelled = true;
    // The cancel flag wins over reporting, so 15 of 20 is missing from the recorded calls.
    EXPECT_FALSE(take_progress(transfer, 15, 20));
    EXPECT_EQ(calls, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{10, 20}}));
}

struct throwing_buffer : std::streambuf {
    std::streamsize xsputn(const char*, std::streamsize) override { throw std::runtime_error("disk gone"); }
};

TEST(http_transfer, an_exception_in_a_callback_becomes_an_abort_with_its_text)
{
    http_response response;
    const http_progress progress = [](std::uint64_t, std::uint64_t) { throw std::runtime_error("progress failed"); };
    http_transfer transfer{response, nullptr, &progress, nullptr, {}};
    // The exception is caught inside the callback; 1 asks the caller to abort and the text moves
    // to failure.
    EXPECT_EQ(http_progress_callback(&transfer, 10, 5, 0, 0), 1);
    EXPECT_EQ(transfer.failure, "progress failed");

    throwing_buffer buffer;
    std::ostream out(&buffer);
    // std::ostream swallows an exception from its buffer and just sets badbit, unless badbit is in
    // the mask; then it rethrows the original one with its text.
    out.exceptions(std::ios::badbit);
    http_transfer to_stream{response, &out, nullptr, nullptr, {}};
    char data[] = "abc";
    // Reporting 0 of 3 bytes as taken is how the write callback signals the failure.
    EXPECT_EQ(http_write_callback(data, 1, 3, &to_stream), 0u);
    EXPECT_EQ(to_stream.failure, "disk gone");
}

} // namespace
} // namespace zar::core
