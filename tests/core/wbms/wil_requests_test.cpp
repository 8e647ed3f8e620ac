/*
 * Compares the byte payloads built by the request functions with hand-written ones, so a change in
 * layout shows up as a byte difference. Short requests go through one table, while the file load
 * and the list write have tests of their own because their size fields and padding need separate
 * checks. No device or link takes part; the builders are called directly and their results
 * compared.
 */
#include "core/wbms/wil_requests.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace zar::core {
namespace {

using bytes = std::vector<std::uint8_t>;

struct wil_request_case {
    const char* name;
    bytes got;
    bytes expected;
};

TEST(WilRequests, PayloadsCarryTheirCodeOffsetInstanceAndArguments)
{
    const std::uint8_t argument[] = {0xF0};
    // Bytes 5 and 6 are a pair of flags picked by the first connect argument: 0 gives 1, 0; 1
    // gives 0, 1; 2 gives 1, 1. The 16-bit value follows low byte first, so 0x1234 ends as 0x34,
    // 0x12.
    const wil_request_case cases[] = {
        {"connect A", wil_connect_request(0, 512, 0, wil_instance::wil_1), {0, 0, 1, 0, 2, 1, 0, 0x00, 0x02}},
        {"connect B", wil_connect_request(1, 512, 1, wil_instance::wil_2), {0, 0, 1, 1, 3, 0, 1, 0x00, 0x02}},
        {"connect both", wil_connect_request(2, 0x1234, 0, wil_instance::wil_1), {0, 0, 1, 0, 2, 1, 1, 0x34, 0x12}},
        {"reset",
         wil_function_call(1, wil_function_code(wil_function::reset_manager, 1), argument),
         {0, 0, 1, 1, 0x1B, 0xF0}},
        {"erase", wil_erase_request(0), {0, 0, 1, 0, 0x0B, 0xF0, 0x02}},
        {"erase offset", wil_erase_request(1), {0, 0, 1, 0, 0x0C, 0xF0, 0x02}},
        {"status", wil_status_request(), {1, 2, 0}},
        {"data", wil_data_request(1), {1, 1, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(WilRequests, TheLoadAnnounces74BytesAndCarriesTheFileAfterItsFixedBytes)
{
    bytes file(64);
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<std::uint8_t>(0x80 + i);
    // The leading 0x4A is 74: the ten fixed bytes from 0xF0 on plus the 64 of the file. The five
    // bytes before them are not counted, so the whole payload is 79 bytes.
    bytes expected{0x4A, 0x00, 0x01, 0x00, 0x0B, 0xF0, 0x00, 0x02, 0, 0, 0, 0, 0, 0x02, 0x40};
    expected.insert(expected.end(), file.begin(), file.end());
    EXPECT_EQ(wil_load_request(1, file), expected);
}

TEST(WilRequests, TheListWriteIs518BytesWithTheEntriesInOrderAndZerosAfter)
{
    const std::vector<acl_entry> entries = {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}};
    const auto payload = wil_acl_write_request(0, wil_instance::wil_2, entries);
    ASSERT_EQ(payload.size(), 518u);
    // The first two bytes hold 0x0201, or 513, low byte first, which is 518 less the five leading
    // bytes. The 2 at index 5 is the entry count, and the entries start at index 6.
    EXPECT_EQ(bytes(payload.begin(), payload.begin() + 6), (bytes{0x01, 0x02, 0x01, 0x01, 0x06, 2}));
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(payload[6 + i], i + 1) << i;
    EXPECT_EQ(bytes(payload.begin() + 22, payload.end()), bytes(518 - 22, 0));

    const auto empty = wil_acl_write_request(1, wil_instance::wil_1, {});
    ASSERT_EQ(empty.size(), 518u);
    EXPECT_EQ(empty[4], 0x07);
    EXPECT_EQ(bytes(empty.begin() + 5, empty.end()), bytes(513, 0));
}

} // namespace
} // namespace zar::core
