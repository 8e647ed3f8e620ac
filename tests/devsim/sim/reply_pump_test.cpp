/*
 * Runs a reply_pump against a clock moved by hand and collects what it hands to its sink. Pieces
 * form a single queue in which each pause counts from the piece before, across separate sends. The
 * tests wait until the pump is seen waiting on the clock before they advance it, since an earlier
 * advance would not count against that pause.
 */
#include "devsim/sim/reply_pump.hpp"
#include "tests/support/clock/manual_sim_clock.hpp"
#include "tests/support/eventually.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

namespace zar::devsim {
namespace {

using namespace std::chrono_literals;
using test_support::eventually;
using test_support::manual_sim_clock;

// Must outlive the pump whose sink it provides, because the sink keeps a pointer to it; the tests
// declare it first for that reason. The mutex lets a test read while the pump is delivering.
class collector {
public:
    reply_pump::sink sink()
    {
        return [this](byte_view bytes) {
            std::lock_guard guard(lock);
            arrived.emplace_back(bytes.begin(), bytes.end());
        };
    }

    std::vector<byte_vector> all()
    {
        // Returns a copy made under the lock, so the caller can compare it while more pieces
        // arrive.
        std::lock_guard guard(lock);
        return arrived;
    }

    std::size_t count() { return all().size(); }

private:
    std::mutex lock;
    std::vector<byte_vector> arrived;
};

TEST(reply_pump, delivers_in_order_and_not_before_due)
{
    collector got;
    const auto clock = std::make_shared<manual_sim_clock>();
    reply_pump pump(got.sink(), clock);
    pump.send({{20ms, {1}}, {0ms, {2}}});
    pump.send({{30ms, {3}}});

    ASSERT_TRUE(eventually([&] { return clock->waits_for(20ms); }));
    clock->advance(19ms);
    EXPECT_TRUE(clock->waits_for(1ms));
    EXPECT_EQ(got.count(), 0u);
    clock->advance(1ms);
    // Piece 2 has no pause of its own and arrives together with piece 1 at 20ms.
    ASSERT_TRUE(eventually([&] { return got.count() == 2; }));

    // A later piece waits behind the one before it.
    ASSERT_TRUE(eventually([&] { return clock->waits_for(30ms); }));
    clock->advance(29ms);
    EXPECT_TRUE(clock->waits_for(1ms));
    EXPECT_EQ(got.count(), 2u);
    clock->advance(1ms);
    ASSERT_TRUE(eventually([&] { return got.count() == 3; }));
    EXPECT_EQ(got.all(), (std::vector<byte_vector>{{1}, {2}, {3}}));
}

TEST(reply_pump, sending_now_hands_over_what_is_due_before_returning)
{
    collector got;
    const auto clock = std::make_shared<manual_sim_clock>();
    reply_pump pump(got.sink(), clock);
    // Pieces 1 and 2 are checked without waiting, since send_now must have delivered them by the
    // time it returns.
    pump.send_now({{0ms, {1}}, {0ms, {2}}, {10ms, {3}}});
    EXPECT_EQ(got.all(), (std::vector<byte_vector>{{1}, {2}}));

    // Due at once, but behind a piece still waiting: it keeps its place.
    ASSERT_TRUE(eventually([&] { return clock->waits_for(10ms); }));
    pump.send_now({{0ms, {4}}});
    EXPECT_EQ(got.count(), 2u);
    clock->advance(10ms);
    ASSERT_TRUE(eventually([&] { return got.count() == 4; }));
    EXPECT_EQ(got.all(), (std::vector<byte_vector>{{1}, {2}, {3}, {4}}));
}

TEST(reply_pump, drops_what_is_not_yet_due_when_stopped)
{
    collector got;
    const auto clock = std::make_shared<manual_sim_clock>();
    {
        reply_pump pump(got.sink(), clock);
        pump.send({{std::chrono::hours(1), {1}}});
        ASSERT_TRUE(eventually([&] { return clock->waits_for(std::chrono::hours(1)); }));
        // One minute is still to go when the pump is destroyed; the later hour would make the
        // piece due if it had survived.
        clock->advance(std::chrono::minutes(59));
    }
    clock->advance(std::chrono::hours(1));
    EXPECT_TRUE(got.all().empty());
}

} // namespace
} // namespace zar::devsim
