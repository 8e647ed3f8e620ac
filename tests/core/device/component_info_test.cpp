/*
 * Checks how a firmware version is turned into text, leaving out a patch or build of zero.
 */
#include "core/device/components/component_info.hpp"

#include <gtest/gtest.h>
#include <string>

namespace zar::core {
namespace {

struct version_case {
    fw_version version;
    const char* text;
};

TEST(ComponentInfoVersionString, ShowsPatchAndBuildOnlyWhenSet)
{
    // A zero patch is skipped even when the build is set, so {1, 2, 0, 3} reads 1.2.3, just like
    // {1, 2, 3, 0}.
    const version_case cases[] = {
        {{1, 2, 0, 0}, "1.2"},       {{1, 2, 3, 0}, "1.2.3"}, {{1, 2, 0, 3}, "1.2.3"},
        {{1, 2, 3, 4}, "1.2.3.4"},   {{0, 0, 0, 0}, "0.0"},   {{255, 10, 255, 255}, "255.10.255.255"},
        {{4, 0, 0, 0, true}, "4.0"},
    };
    for (const auto& c : cases) {
        component_info info;
        info.version = c.version;
        EXPECT_EQ(component_info::version_string(info), std::string(c.text)) << c.text;
    }
}

} // namespace
} // namespace zar::core
