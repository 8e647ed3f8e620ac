/*
 * Checks the functions that append networks of one kind to a list, chosen by an inclusive range of
 * their numbers, counted from 1. A number outside the kind adds the id 255 as a placeholder
 * instead of being skipped, so the list grows by one entry per number. The helper appended() runs
 * such a function on an empty list and turns the result into plain ints for comparison.
 */
#include "core/network/network_lists.hpp"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace zar::core {
namespace {

using appender = void (*)(std::vector<cm_net>&, int, int);

std::vector<int> appended(appender append, int first, int last)
{
    std::vector<cm_net> list;
    append(list, first, last);
    std::vector<int> ids;
    for (const cm_net id : list)
        ids.push_back(static_cast<int>(id));
    return ids;
}

struct kind_case {
    const char* name;
    appender append;
    std::vector<int> ids; // number k is ids[k - 1]
};

TEST(network_lists, each_kind_appends_its_ids_in_number_order)
{
    // Number order is not id order: the eighth DW CAN network has id 1 and sits between ids 33 and
    // 62.
    const std::vector<kind_case> cases = {
        {"dwcan", append_dwcan_networks, {0, 5, 8, 14, 15, 32, 33, 1, 62, 63, 64, 65, 66, 67, 68, 69}},
        {"lin", append_lin_networks, {2, 3, 11, 12, 23, 34, 70, 71, 93, 94, 95, 96, 97, 98, 99, 100}},
        {"iso9141", append_iso9141_networks, {16, 17, 18, 19}},
        {"ethernet", append_ethernet_networks, {29, 57, 60}},
        {"ae", append_ae_networks, {36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 83, 84, 85, 86}},
        {"spi", append_spi_networks, {72, 73, 87, 88, 89, 90, 91, 92}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int count = static_cast<int>(c.ids.size());
        EXPECT_EQ(appended(c.append, 1, count), c.ids);
        // Numbers outside the kind's range give none on both sides.
        std::vector<int> padded = {255};
        padded.insert(padded.end(), c.ids.begin(), c.ids.end());
        padded.push_back(255);
        // The range reaches one number too far at each end. For DW CAN it is 0 to 17, giving 255,
        // the 16 ids and 255 again.
        EXPECT_EQ(appended(c.append, 0, count + 1), padded);
    }
}

TEST(network_lists, appends_after_existing_entries)
{
    std::vector<cm_net> list = {cm_net::virtual_net};
    append_lin_networks(list, 5, 6);
    EXPECT_EQ(list, (std::vector<cm_net>{cm_net::virtual_net, cm_net::lin_05, cm_net::lin_06}));
}

TEST(network_lists, ranges_at_the_edges)
{
    // A first number above the last appends nothing.
    EXPECT_TRUE(appended(append_dwcan_networks, 3, 2).empty());
    EXPECT_EQ(appended(append_dwcan_networks, 0, 1), (std::vector<int>{255, 0}));
    EXPECT_EQ(appended(append_dwcan_networks, 8, 8), (std::vector<int>{1}));
    EXPECT_EQ(appended(append_ethernet_networks, 1, 4), (std::vector<int>{29, 57, 60, 255}));
    EXPECT_TRUE(appended(append_ae_networks, INT_MAX, INT_MIN).empty());
    // The extreme numbers must give one placeholder each, so neither stepping past INT_MAX nor
    // subtracting 1 from INT_MIN may overflow.
    EXPECT_EQ(appended(append_spi_networks, INT_MAX, INT_MAX), (std::vector<int>{255}));
    EXPECT_EQ(appended(append_spi_networks, INT_MIN, INT_MIN), (std::vector<int>{255}));
}

} // namespace
} // namespace zar::core
