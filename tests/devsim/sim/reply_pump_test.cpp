#include "devsim/sim/reply_pump.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace zar::devsim {
namespace {

using namespace std::chrono_literals;
using clock = std::chrono::steady_clock;

struct arrival {
    byte_vector bytes;
    clock::time_point at;
};

class collector {
public:
    reply_pump::sink sink()
    {
        return [this](byte_view bytes) {
            std::lock_guard guard(lock);
            arrived.push_back({byte_vector(bytes.begin(), bytes.end()), clock::now()});
        };
    }

    std::vector<arrival> wait_for(std::size_t count)
    {
        const auto deadline = clock::now() + 5s;
        while (clock::now() < deadline) {
            {
                std::lock_guard guard(lock);
                if (arrived.size() >= count)
                    return arrived;
            }
            std::this_thread::sleep_for(1ms);
        }
        std::lock_guard guard(lock);
        return arrived;
    }

private:
    std::mutex lock;
    std::vector<arrival> arrived;
};

TEST(reply_pump, delivers_in_order_and_not_before_due)
{
    collector got;
    reply_pump pump(got.sink());
    const auto sent = clock::now();
    pump.send({{20ms, {1}}, {0ms, {2}}});
    pump.send({{30ms, {3}}});
    const auto arrived = got.wait_for(3);
    ASSERT_EQ(arrived.size(), 3u);
    EXPECT_EQ(arrived[0].bytes, byte_vector{1});
    EXPECT_EQ(arrived[1].bytes, byte_vector{2});
    EXPECT_EQ(arrived[2].bytes, byte_vector{3});
    // A later piece waits behind the one before it.
    EXPECT_GE(arrived[0].at - sent, 20ms);
    EXPECT_GE(arrived[2].at - sent, 50ms);
}

TEST(reply_pump, drops_what_is_not_yet_due_when_stopped)
{
    collector got;
    {
        reply_pump pump(got.sink());
        pump.send({{std::chrono::hours(1), {1}}});
    }
    EXPECT_TRUE(got.wait_for(0).empty());
}

} // namespace
} // namespace zar::devsim
