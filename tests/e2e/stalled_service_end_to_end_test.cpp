#include "core/device/device_list.hpp"
#include "core/device/orvix/library_event_forwarding.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/sfp/carrier_table.hpp"
#include "devsim/net/loopback.hpp"
#include "tests/e2e/devsim_process.hpp"
#include "tests/e2e/sfp_hid_socket.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/scoped_env.hpp"
#include "zarorv/discovery/device_finder.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace zar::e2e {
namespace {

constexpr const char* hid_socket_variable = "ZAR_HID_SIM_SOCKET";

void ask_service_at(std::uint16_t port)
{
    zarorv::DeviceFinder::setTransports(
        zarorv::DeviceFinder::defaultTransports(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", port)));
}

struct stall_case {
    const char* name;
    // Whether zar-devsim also serves a carrier with a module on the HID socket.
    bool carriers;
    size_t devices;
};

void PrintTo(const stall_case& row, std::ostream* out)
{
    *out << row.name;
}

// zar-devsim serving a device, and a carrier with a module when the case says so, found once, then
// stopped: its sockets still take requests, but nothing answers them.
class stalled_service_end_to_end : public ::testing::TestWithParam<stall_case> {
protected:
    stalled_service_end_to_end() { ask_service_at(devsim.port()); }
    ~stalled_service_end_to_end() override
    {
        found.clear();
        core::release_carriers();
        zarorv::DeviceFinder::setTransports(zarorv::DeviceFinder::defaultTransports());
        core::stop_library_event_forwarding();
    }

    std::vector<std::string> devsim_arguments() const
    {
        std::vector<std::string> arguments{"--device", "toven2:X60001"};
        if (GetParam().carriers)
            arguments.insert(arguments.end(), {"--device", "sfp-km-a:SA0001", "--hid-socket", socket.path()});
        return arguments;
    }

    // Whether `work`, run on a thread of its own, ends while the service stays stopped. When it
    // does not, the service is let go on, so that the work ends before the test does.
    bool ends_while_stalled(const std::function<void()>& work)
    {
        auto running = std::async(std::launch::async, work);
        const bool ended = test_support::eventually(
            [&] { return running.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        if (!ended)
            devsim.send(SIGCONT);
        running.get();
        return ended;
    }

    test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
    sfp_hid_socket socket;
    // Without carriers the program is not told of a HID socket: the device service alone stalls.
    test_support::scoped_env hid_socket{hid_socket_variable,
                                        GetParam().carriers ? std::optional(socket.path()) : std::nullopt};
    devsim_process devsim{devsim_arguments()};
    core::event_manager events;
    core::device_list found;
};

TEST_P(stalled_service_end_to_end, ASearchFailsAndTheProgramEnds)
{
    found = core::find_devices(&events, nullptr);
    ASSERT_EQ(found.size(), GetParam().devices);
    devsim.send(SIGSTOP);
    bool failed = false;
    EXPECT_TRUE(ends_while_stalled([&] {
        try {
            core::find_devices(&events, nullptr);
        } catch (const std::runtime_error&) {
            failed = true;
        }
    }));
    EXPECT_TRUE(failed);
    // What File > Exit does last with the devices.
    EXPECT_TRUE(ends_while_stalled([this] {
        found.clear();
        core::release_carriers();
    }));
}

INSTANTIATE_TEST_SUITE_P(Services, stalled_service_end_to_end,
                         ::testing::Values(stall_case{"DeviceAndCarrier", true, 2},
                                           stall_case{"DeviceAlone", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the service a search is no failure: there is simply nothing to find.
TEST(absent_service_end_to_end, ASearchFindsNone)
{
    const test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
    const sfp_hid_socket socket;
    const test_support::scoped_env no_hid_socket{hid_socket_variable, std::nullopt};
    ask_service_at(devsim::local_port(devsim::bind_loopback_udp(0).get()));
    core::event_manager events;
    std::optional<core::device_list> found;
    EXPECT_NO_THROW(found = core::find_devices(&events, nullptr));
    zarorv::DeviceFinder::setTransports(zarorv::DeviceFinder::defaultTransports());
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->empty());
}

} // namespace
} // namespace zar::e2e
