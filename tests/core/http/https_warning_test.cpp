/*
 * Checks which server addresses make warn_unless_https send a warning through an event_manager.
 * Each address gets a new manager whose listener gathers text and level, so one case cannot affect
 * the next. The scheme matches in either case, but an incomplete or absent one is warned about.
 */
#include "core/diagnostics/event_manager.hpp"
#include "core/http/https_warning.hpp"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace zar::core {
namespace {

TEST(https_warning, only_an_address_without_https_is_warned_about)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://fw.example.invalid/", false},
        {"HTTPS://fw.example.invalid/", false},
        {"http://fw.example.invalid/", true},
        {"fw.example.invalid/", true},
        {"https:/", true},
        {"", true},
    };
    for (const auto& [address, warned] : cases) {
        event_manager events;
        std::vector<std::pair<std::string, event_level>> lines;
        events.add_listener([&](std::string text, event_level level) { lines.emplace_back(std::move(text), level); });
        warn_unless_https(address, &events);
        if (!warned) {
            EXPECT_TRUE(lines.empty()) << address;
            continue;
        }
        // Stops here on any other count, since the next checks read lines[0].
        ASSERT_EQ(lines.size(), 1u) << address;
        EXPECT_EQ(lines[0].first, "Server address does not use https, so downloads are not protected: " + address);
        EXPECT_EQ(lines[0].second, event_level::warning);
    }
    // Without a manager there is nowhere to report to; the call just has to return.
    warn_unless_https("http://x/", nullptr);
}

} // namespace
} // namespace zar::core
