/*
 * Checks that the table of open carriers follows what the fake backend serves. Each test changes
 * what is plugged in or which faults are on, calls refresh_carriers(), and compares the handles it
 * returns with those find_carrier() gives by serial. The table outlives a single test, so every
 * test has to leave it empty. Handles are compared as pointers, which tells a kept carrier from a
 * reopened one.
 */
#include "core/sfp/carrier_table.hpp"
#include "tests/core/sfp/sfp_bridge_fixture.hpp"

#include <stdexcept>

namespace zar::core {
namespace {

class carrier_table_test : public sfp_bridge_fixture {
protected:
    // Runs before the base destructor, so the table lets go of its handles while the fake backend
    // is still installed and the simulated carrier still exists.
    ~carrier_table_test() override { release_carriers(); }
};

TEST_F(carrier_table_test, APresentCarrierKeepsItsHandleAndSlot)
{
    const auto first = refresh_carriers();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(first[0].second->select_slot(2));
    const auto second = refresh_carriers();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].second, first[0].second);
    EXPECT_EQ(second[0].second->current_slot, 2);
    EXPECT_EQ(find_carrier("KS0001"), first[0].second);
}

TEST_F(carrier_table_test, CarriersComeInSerialOrderAndAnUnpluggedOneGoes)
{
    auto other = std::make_shared<devsim::simulated_carrier>("KS0000");
    test_support::served_carrier served_other(*backend, other);
    const auto both = refresh_carriers();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(find_carrier("KS0000"), both[0].second);
    EXPECT_EQ(find_carrier("KS0001"), both[1].second);
    served_other.unplug();
    const auto one = refresh_carriers();
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].second, both[1].second);
    EXPECT_EQ(find_carrier("KS0000"), nullptr);
}

TEST_F(carrier_table_test, AFailedListingEmptiesTheTableAndFails)
{
    ASSERT_EQ(refresh_carriers().size(), 1u);
    backend->fail_listing(true);
    EXPECT_THROW(refresh_carriers(), std::runtime_error);
    EXPECT_EQ(find_carrier("KS0001"), nullptr);
}

TEST_F(carrier_table_test, AStaleHandleIsReplacedByTheNextRefresh)
{
    const auto first = refresh_carriers();
    ASSERT_EQ(first.size(), 1u);
    served.unplug();
    bool busy = false;
    EXPECT_FALSE(first[0].second->status(busy));
    // Serves the same simulated carrier, and so the same serial, once more; the failed status call
    // above has shown the old handle to be dead, and the refresh must not reuse it.
    test_support::served_carrier again(*backend, sim);
    const auto second = refresh_carriers();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0].second, first[0].second);
    EXPECT_TRUE(second[0].second->is_open());
}

TEST_F(carrier_table_test, ACarrierThatFailsToInitialiseIsRetried)
{
    sim->set_faults({.gpio_fails = true});
    EXPECT_TRUE(refresh_carriers().empty());
    sim->set_faults({});
    EXPECT_EQ(refresh_carriers().size(), 1u);
}

} // namespace
} // namespace zar::core
