/*
 * Checks how text becomes the diagnostics level and that a printed line ends in a newline.
 */
#include "tests/zarorv/firmware/debug_capture.hpp"
#include "zarorv/firmware/debug_print.hpp"

#include <gtest/gtest.h>

namespace zarorv::Bootloader {
namespace {

TEST(debugLevelFrom, readsOnlyAWholeDecimalInteger)
{
    // Anything besides digits after an optional minus sign gives 0, as does a number too large for
    // an int.
    const struct {
        const char* text;
        int level;
    } cases[] = {
        {nullptr, 0}, {"", 0},   {"0", 0}, {"1", 1},  {"3", 3},
        {"-1", -1},   {"1x", 0}, {"x", 0}, {" 1", 0}, {"99999999999999999999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(debugLevelFrom(c.text), c.level) << (c.text ? c.text : "(unset)");
}

TEST(debugPrint, writesTheLineWhenTheLevelIsOn)
{
    EXPECT_EQ(test::captureDebug([] { debugPrint("hello"); }), "hello\n");
}

} // namespace
} // namespace zarorv::Bootloader
