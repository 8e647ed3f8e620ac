// The WIL manager operations of a Tesk-wBMS found and opened through the device-sharing service,
// served in this process so the gateway's managers can be looked at after each operation.

#include "core/device/device_list.hpp"
#include "core/device/orvix/library_event_forwarding.hpp"
#include "core/device/orvix/orvix_communication.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/wbms/wil_manager.hpp"
#include "devsim/mobrel/sharing_service.hpp"
#include "devsim/models/model_profiles.hpp"
#include "devsim/sim/simulated_device.hpp"
#include "tests/support/clock/held_pause_clock.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_folder.hpp"
#include "zarorv/models/tesk/tesk_wbms.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace zar::e2e {
namespace {

using core::acl_entry;
using core::wil_instance;

class WbmsOperationsEndToEnd : public ::testing::Test {
protected:
    WbmsOperationsEndToEnd()
    {
        // The members are built before this body runs, so the service already has its port. The
        // endpoint is a process-wide setting, which is why the destructor has to put the default
        // back for later tests.
        zarorv::Mobrel::setServiceEndpoint(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", service.port()));
    }

    ~WbmsOperationsEndToEnd() override
    {
        zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint());
        core::stop_library_event_forwarding();
    }

    static std::vector<devsim::served_device> served(devsim::simulated_device& device)
    {
        std::vector<devsim::served_device> out;
        // The callback holds the device by reference, so the device must outlive the service; the
        // fixture declares gateway before service for that reason.
        out.push_back({"J80001", [&device](devsim::byte_view bytes) { return device.receive(bytes); }});
        return out;
    }

    // Returns a copy of the gateway's state at the time of the call. Call it again after each
    // operation, since an earlier result does not follow later changes.
    devsim::wil_gateway_state managers() const { return *gateway.wil_snapshot(); }

    static std::shared_ptr<zarorv::Device> library_of(core::device& device)
    {
        // The cast is to a reference, so a communication component of another type throws
        // std::bad_cast instead of giving a null device.
        return dynamic_cast<core::orvix_communication&>(*device.component(core::component_type::communication))
            .library_device;
    }

    test_support::temp_folder files;
    test_support::scoped_env appdata{"APPDATA", files.path().string()};
    test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
    devsim::simulated_device gateway{devsim::model_profile("wbms", "J80001")};
    devsim::sharing_service service{served(gateway), 0};
    core::event_manager events;
};

// Each step runs one operation through wil and then reads the simulated gateway's own state, so a
// true return with no effect on the gateway still fails. The steps build on each other: the reset
// counts, for example, carry over from the load to the erase.
TEST_F(WbmsOperationsEndToEnd, EveryOperationReachesTheGatewaysManagers)
{
    const core::device_list list = core::find_devices(&events, nullptr);
    ASSERT_EQ(list.size(), 1u);
    core::device& device = *list.front();
    EXPECT_EQ(device.description(), "Tesk-wBMS J80001");
    ASSERT_TRUE(device.open([](auto, const std::string&, auto) {}, 0));
    const auto library = library_of(device);
    ASSERT_NE(std::dynamic_pointer_cast<zarorv::TeskwBMS>(library), nullptr);
    core::wil_manager wil(library, &events);

    ASSERT_EQ(wil.get_wil_version(), 1);

    const std::vector<acl_entry> nodes = {{0x64, 0xF9, 0xC0, 0, 0, 0, 2, 1}, {0x64, 0xF9, 0xC0, 0, 0, 0, 2, 2}};
    ASSERT_TRUE(wil.update_acl(2, wil_instance::wil_2, nodes));
    // The network named wil_2 is index 1 in the snapshot, as its networks count from zero.
    EXPECT_EQ(managers().networks[1].acl, nodes);
    EXPECT_EQ(managers().networks[1].mode, 1) << "left in Standby";
    EXPECT_FALSE(managers().networks[1].connected());
    // The list is also read back through the library, which checks the reading direction against
    // the same two nodes.
    EXPECT_EQ(wil.refresh_acl(2, wil_instance::wil_2), nodes);

    const std::array<std::uint8_t, 16> key{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_TRUE(wil.set_spi_port_key(0, key));
    EXPECT_TRUE(wil.is_spi_port_key_set(0));
    EXPECT_TRUE(managers().managers[0].key_set);
    ASSERT_TRUE(wil.clear_spi_port_key(0));
    EXPECT_FALSE(wil.is_spi_port_key_set(0));
    EXPECT_FALSE(managers().managers[0].key_set);

    const auto file = files.path() / "manager.cfg";
    std::ofstream(file, std::ios::binary) << std::string(64, 'M');
    ASSERT_TRUE(wil.load_wil_manager_config(0, file));
    EXPECT_EQ(managers().managers[0].configuration_file, devsim::byte_vector(64, 'M'));
    // Loading a configuration resets the manager once; the erase below adds a second reset, so its
    // expected count is 2.
    EXPECT_EQ(managers().managers[0].resets, 1u);
    const auto record = wil.query_wil_manager_info(0);
    ASSERT_TRUE(record);
    EXPECT_NE(record->configuration_hash, 0u);
    EXPECT_EQ(record->mac, (acl_entry{0x64, 0xF9, 0xC0, 0, 0, 0, 0, 1}));

    ASSERT_TRUE(wil.erase_wil_manager_config(0));
    EXPECT_TRUE(managers().managers[0].configuration_file.empty());
    EXPECT_EQ(managers().managers[0].resets, 2u);

    ASSERT_TRUE(wil.reset_manager(1));
    // Manager 1 has its own count, still zero after the load and erase on manager 0, so this
    // single reset makes it 1.
    EXPECT_EQ(managers().managers[1].resets, 1u);
    EXPECT_EQ(managers().networks[0].mode, 2) << "a reset leaves Standby";
    EXPECT_FALSE(managers().networks[0].connected());
    EXPECT_TRUE(device.close());
}

// Two callers on one gateway, as two wBMS pages: the load pauses after its connect until the
// reset's connect has re-pointed the connection to SPI 2, or, as it should, it cannot get in.
TEST_F(WbmsOperationsEndToEnd, TwoCallersSequencesTakeTurns)
{
    const core::device_list list = core::find_devices(&events, nullptr);
    ASSERT_EQ(list.size(), 1u);
    core::device& device = *list.front();
    ASSERT_TRUE(device.open([](auto, const std::string&, auto) {}, 0));
    const auto library = library_of(device);
    const auto file = files.path() / "manager.cfg";
    std::ofstream(file, std::ios::binary) << std::string(64, 'L');

    // The load's pause is held until port_b is set on the first network. When the reset properly
    // waits its turn that does not happen during the pause, so the 2000 ms bound is what lets the
    // load go on.
    test_support::held_pause_clock paused([this] { return managers().networks[0].port_b; },
                                          std::chrono::milliseconds{2000});
    // std::launch::async is needed: a deferred task would not start before get(), and the wait for
    // the pause below would fail.
    auto load = std::async(std::launch::async, [&] {
        return core::wil_manager(library, &events, paused).load_wil_manager_config(0, file);
    });
    // The reset starts only once the load is inside its pause, which makes the two sequences
    // overlap on every run instead of by luck.
    ASSERT_TRUE(test_support::eventually([&] { return paused.pausing(); }));
    // Each caller has a wil_manager of its own on the same library device, so a lock held per
    // wil_manager object would not make them take turns.
    auto reset = std::async(std::launch::async, [&] { return core::wil_manager(library, &events).reset_manager(1); });
    EXPECT_TRUE(load.get());
    EXPECT_TRUE(reset.get());
    // Had the reset re-pointed the connection during the load, the file or the resets could land
    // on the wrong manager. So both are checked on both: manager 0 has the file and one reset,
    // manager 1 has no file and one reset.
    EXPECT_EQ(managers().managers[0].configuration_file, devsim::byte_vector(64, 'L'));
    EXPECT_TRUE(managers().managers[1].configuration_file.empty());
    EXPECT_EQ(managers().managers[0].resets, 1u);
    EXPECT_EQ(managers().managers[1].resets, 1u);
    EXPECT_TRUE(device.close());
}

} // namespace
} // namespace zar::e2e
