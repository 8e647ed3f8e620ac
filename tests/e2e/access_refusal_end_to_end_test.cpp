#include "core/device/device_list.hpp"
#include "core/device/orvix/library_event_forwarding.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "devsim/models/model_profiles.hpp"
#include "devsim/pty/pty_server.hpp"
#include "devsim/sim/simulated_device.hpp"
#include "devsim/usb/fake_usb_sysfs.hpp"
#include "tests/core/device/log_recorder.hpp"
#include "tests/support/dxx/fake_dxx_backend.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_folder.hpp"
#include "zarorv/discovery/device_finder.hpp"
#include "zarorv/transports/cdcacm.hpp"
#include "zarorv/transports/dxx.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The application's device list over the real USB serial transport, with a simulated device on one
// port while the kernel refuses this user another port and a USB chip: the refused nodes are named
// once, the devices behind them are still listed, and the simulated device is used as usual.
namespace zar::e2e {
namespace {

class AccessRefusalEndToEnd : public ::testing::Test {
protected:
    AccessRefusalEndToEnd()
        : server([this](devsim::byte_view bytes) { return simulator.receive(bytes); }), ports(folder.path())
    {
        // The refused port has no node behind it, so the kernel's answer is the only one there is.
        ports.add_maker_port("ttyACM0", "Y80001", {});
        ports.add_maker_port("ttyACM1", simulator.profile().serial, server.port_path());
        refused_port = (ports.dev() / "ttyACM0").string();
        zarorv::CDCACM::setSearchPaths({ports.sysfs(), ports.dev(),
                                        [this](const std::string& path) { return path == refused_port ? EACCES : 0; }});
        chips->add_interface(test_support::maker_chip(0x1201, "X60002", refused_chip));
        chips->refuse(refused_chip, EPERM);
        zarorv::setDxxBackend(chips);
        zarorv::DeviceFinder::setTransports({[](auto&) {}, {&zarorv::CDCACM::Find, &zarorv::DXX::Find}});
    }

    ~AccessRefusalEndToEnd() override
    {
        zarorv::DeviceFinder::setTransports(zarorv::DeviceFinder::defaultTransports());
        zarorv::setDxxBackend(nullptr);
        zarorv::CDCACM::setSearchPaths({});
        core::stop_library_event_forwarding();
    }

    // The warnings about access; without firmware in the cache each refresh also warns of that.
    std::vector<std::string> access_warnings() const
    {
        std::vector<std::string> lines;
        for (const auto& [line, level] : recorder.all())
            if (level == core::event_level::warning && line.find("permission denied") != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    devsim::simulated_device simulator{devsim::model_profile("toven2", "X60001")};
    devsim::pty_server server;
    test_support::temp_folder folder;
    devsim::fake_usb_sysfs ports;
    std::string refused_port;
    // A path of this test's own: the process's finder names each refused node once per run.
    const std::string refused_chip = (folder.path() / "usb-001-004").string();
    std::shared_ptr<test_support::fake_dxx_backend> chips = std::make_shared<test_support::fake_dxx_backend>();
    test_support::scoped_env direct{"REVEDIZAZ_USE_MOBREL", "0"};
    test_support::scoped_env appdata{"APPDATA", folder.path().string()};
    core::event_manager events;
    core::device_tests::log_recorder recorder{events};
};

TEST_F(AccessRefusalEndToEnd, RefusedNodesAreNamedOnceAndTheDevicesAreStillListedAndUsable)
{
    core::device_list list;
    for (int refresh = 0; refresh < 3; ++refresh) {
        list = core::find_devices(&events, nullptr);
        ASSERT_EQ(list.size(), 3u);
    }
    EXPECT_EQ(list[0]->description(), "Brelo 4-2 Y80001");
    EXPECT_EQ(list[1]->description(), "Orvix TOVEN 2 X60001");
    EXPECT_EQ(list[2]->description(), "Orvix TOVEN 2 X60002");
    const std::string remedy = ": permission denied: install the udev rules; see the README (Real devices)";
    EXPECT_EQ(access_warnings(), (std::vector<std::string>{"Device node " + refused_port + remedy,
                                                           "Device node " + refused_chip + remedy}));

    ASSERT_TRUE(list[1]->open([](auto, const std::string&, auto) {}, 0));
    EXPECT_TRUE(list[1]->is_open());
    EXPECT_TRUE(list[1]->close());
}

} // namespace
} // namespace zar::e2e
