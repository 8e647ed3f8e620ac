/*
 * Walks one lock through taking, renewal, release and expiry, with the times passed in rather than
 * waited for.
 */
#include "devsim/mobrel/com_lock.hpp"

#include <gtest/gtest.h>

namespace zar::devsim {
namespace {

using namespace std::chrono_literals;

TEST(ComLock, IsHeldByOneClientUntilGivenBackOrRunOut)
{
    com_lock lock;
    const com_lock::clock::time_point start{};
    EXPECT_TRUE(lock.take("a", 1000ms, start));
    // Taking it again moves the end from 1000 to 1010 ms, the moment "b" gets it.
    EXPECT_TRUE(lock.take("a", 1000ms, start + 10ms));
    EXPECT_FALSE(lock.take("b", 1000ms, start + 999ms));
    lock.release("b");
    EXPECT_FALSE(lock.take("b", 1000ms, start + 999ms));
    EXPECT_TRUE(lock.take("b", 1000ms, start + 1010ms));
    lock.release("b");
    EXPECT_TRUE(lock.take("a", 1000ms, start + 1020ms));
}

} // namespace
} // namespace zar::devsim
