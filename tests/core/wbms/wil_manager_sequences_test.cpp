// Two callers with WIL managers of their own on one gateway, as two wBMS pages have: each one's
// sequence from connect to disconnect runs whole before the other's begins.

#include "tests/core/wbms/wil_gateway_link.hpp"
#include "tests/support/clock/held_pause_clock.hpp"
#include "tests/support/temp_folder.hpp"

#include <fstream>
#include <functional>
#include <future>

namespace zar::core::wbms_tests {
namespace {

using wil_sequence = std::function<bool(wil_manager&)>;

// Long enough that a second caller let in sends its first request before it passes.
constexpr std::chrono::milliseconds held_pause_limit{2000};

const std::vector<acl_entry> sequences_start_list = {{0x64, 0xF9, 0xC0, 0, 0, 0, 1, 1},
                                                     {0x64, 0xF9, 0xC0, 0, 0, 0, 1, 2}};
// Differs from the start list, so the read's result tells whether it ran before or after the
// write.
const std::vector<acl_entry> sequences_new_list = {{0x64, 0xF9, 0xC0, 0, 0, 0, 7, 7}};

class WilSequences : public wil_gateway_link {
protected:
    // Runs `first` until its pause after the connect, which lasts until the gateway has heard
    // another request; `second` starts then. Both results, first's first.
    std::pair<bool, bool> overlapped(const wil_sequence& first, const wil_sequence& second)
    {
        // The first caller's connect is request one, so a second request during the pause can only
        // be the other caller's. If that caller is kept out, as it should be, the pause lasts
        // until the limit. The clock is declared before the futures because their destructors wait
        // for the threads that use it.
        test_support::held_pause_clock paused([this] { return traffic().size() > 1; }, held_pause_limit);
        auto one = std::async(std::launch::async, [&] {
            wil_manager wil(library, &events, paused);
            return first(wil);
        });
        // The second caller must not start earlier, or it could be the one to connect first.
        EXPECT_TRUE(test_support::eventually([&] { return paused.pausing(); }));
        auto two = std::async(std::launch::async, [&] {
            // This manager uses the fixture's own clock, so only the first caller is held.
            auto wil = manager();
            return second(wil);
        });
        const bool first_done = one.get();
        return {first_done, two.get()};
    }

    std::filesystem::path config_file(const bytes& content)
    {
        const auto path = folder.path() / "manager.cfg";
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        return path;
    }

    test_support::temp_folder folder;
};

// Both operations use network 0 and differ only in the port they select. If the reset's connect
// came between the load's requests, it would switch the network to port B and the file could reach
// the wrong manager.
TEST_F(WilSequences, AResetOnSpi2WaitsForAConfigurationLoadOnSpi1)
{
    open();
    const bytes file(64, 0x5C);
    const auto path = config_file(file);
    const auto [loaded, was_reset] = overlapped([&](wil_manager& wil) { return wil.load_wil_manager_config(0, path); },
                                                [](wil_manager& wil) { return wil.reset_manager(1); });
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(was_reset);

    bytes load{0x4A, 0x00, 0x01, 0x00, 11, 0xF0, 0x00, 0x02, 0, 0, 0, 0, 0, 0x02, 0x40};
    load.insert(load.end(), file.begin(), file.end());
    const auto first = joined(into_standby(1, 0, 1, 0), {call(load), reset(1, 0), disconnect(1, 0)});
    // The whole traffic is compared, so not one request of the reset may lie inside the load's
    // sequence.
    EXPECT_EQ(traffic(), joined(first, {connect(1, 0, 0, 1), reset(1, 0), disconnect(1, 0)}));
    const auto gateway_state = state();
    EXPECT_EQ(gateway_state.managers[0].configuration_file, file) << "the load went to SPI 1's manager";
    EXPECT_TRUE(gateway_state.managers[1].configuration_file.empty());
    // One reset each: SPI 1's manager from the end of the load, SPI 2's from the second caller.
    EXPECT_EQ(gateway_state.managers[0].resets, 1u);
    EXPECT_EQ(gateway_state.managers[1].resets, 1u);
    EXPECT_FALSE(gateway_state.networks[0].connected());
    EXPECT_TRUE(lines(event_level::error).empty());
}

TEST_F(WilSequences, AListWriteWaitsForARead)
{
    open();
    const auto [read, written] =
        overlapped([](wil_manager& wil) { return wil.refresh_acl(0, wil_instance::wil_1) == sequences_start_list; },
                   [](wil_manager& wil) { return wil.update_acl(1, wil_instance::wil_1, sequences_new_list); });
    EXPECT_TRUE(read) << "the read took the list it found, over the connection it made";
    EXPECT_TRUE(written);
    const auto sent = traffic();
    const auto second_connect = std::find(sent.begin(), sent.end(), connect(1, 0, 0, 1));
    // Both callers send the same disconnect and find() gives the earliest. The connects differ by
    // port, so the second caller's is recognised by port B alone.
    const auto first_disconnect = std::find(sent.begin(), sent.end(), disconnect(1, 0));
    EXPECT_LT(first_disconnect, second_connect);
    EXPECT_EQ(state().networks[0].acl, sequences_new_list);
    EXPECT_TRUE(lines(event_level::error).empty());
}

} // namespace
} // namespace zar::core::wbms_tests
