#include "tests/zarorv/firmware/debug_capture.hpp"

#include "zarorv/firmware/debug_print.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

namespace zarorv::Bootloader::test {
namespace {

// Before main, so the level is 1 whenever the diagnostics first read it.
const bool debugOn = ::setenv(debugVariable, "1", 1) == 0;

} // namespace

std::string captureDebug(const std::function<void()>& action)
{
    EXPECT_TRUE(debugOn);
    testing::internal::CaptureStderr();
    action();
    return testing::internal::GetCapturedStderr();
}

} // namespace zarorv::Bootloader::test
