#include "core/device/device_list.hpp"
#include "core/device/orvix/library_event_forwarding.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/sfp/carrier_table.hpp"
#include "tests/e2e/devsim_process.hpp"
#include "tests/e2e/sfp_hid_socket.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/scoped_env.hpp"
#include "zarorv/discovery/device_finder.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdexcept>

namespace zar::e2e {
namespace {

// zar-devsim serving a device and a carrier with a module, found once, then stopped: its sockets
// still take requests, but nothing answers them.
class stalled_service_end_to_end : public ::testing::Test {
protected:
    stalled_service_end_to_end()
    {
        zarorv::DeviceFinder::setTransports(
            zarorv::DeviceFinder::defaultTransports(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", devsim.port())));
    }
    ~stalled_service_end_to_end() override
    {
        found.clear();
        core::release_carriers();
        zarorv::DeviceFinder::setTransports(zarorv::DeviceFinder::defaultTransports());
        core::stop_library_event_forwarding();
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
    devsim_process devsim{{"--device", "toven2:X60001", "--device", "sfp-km-a:SA0001", "--hid-socket", socket.path()}};
    core::event_manager events;
    core::device_list found;
};

TEST_F(stalled_service_end_to_end, ASearchFailsAndTheProgramEnds)
{
    found = core::find_devices(&events, nullptr);
    ASSERT_EQ(found.size(), 2u);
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

} // namespace
} // namespace zar::e2e
