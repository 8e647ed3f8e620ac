/*
 * Starts one simulator with four models and checks what core::find_devices makes of them: the
 * descriptions, the order of the components, and that a device already open is found again as the
 * same library object. The constructor points the process-wide service endpoint at the simulator's
 * port, so each find_devices call in a test reaches it. The destructor puts the default endpoint
 * back.
 */
#include "core/device/device_list.hpp"
#include "core/device/orvix/library_event_forwarding.hpp"
#include "core/device/orvix/orvix_communication.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "tests/e2e/devsim_process.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_folder.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace zar::e2e {
namespace {

using core::component_type;

// Keeps the order in which components() yields them, so a comparison with a vector fails on a
// changed order as well as on a missing type.
std::vector<int> types_of(const core::device& d)
{
    std::vector<int> types;
    for (const auto& [type, component] : d.components())
        types.push_back(static_cast<int>(type));
    return types;
}

// The device must have a communication component, as the pointer is dereferenced unchecked; one of
// another class makes the reference cast throw std::bad_cast.
std::shared_ptr<zarorv::Device> library_of(const core::device& d)
{
    return dynamic_cast<core::orvix_communication&>(*d.component(component_type::communication)).library_device;
}

// zar-devsim with several models, listed through the device-sharing service the library asks.
class DeviceListEndToEnd : public ::testing::Test {
protected:
    DeviceListEndToEnd()
    {
        zarorv::Mobrel::setServiceEndpoint(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", devsim.port()));
    }
    ~DeviceListEndToEnd() override
    {
        // A destructor's body runs before the members are destroyed, so forwarding stops while
        // `events` and the simulator still exist.
        zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint());
        core::stop_library_event_forwarding();
    }

    // Members are built in this order: `cache` must come before `appdata`, which takes its path,
    // and `devsim` is serving before the constructor's body asks for its port.
    test_support::temp_folder cache;
    test_support::scoped_env appdata{"APPDATA", cache.path().string()};
    test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
    devsim_process devsim{{"--device", "toven2:X60001", "--device", "morvane2:Z50001", "--device", "brelo4-2:Y80001",
                           "--device", "norrel:K80001"}};
    core::event_manager events;
};

TEST_F(DeviceListEndToEnd, ListsEachModelWithItsComponentsInOrder)
{
    const core::device_list list = core::find_devices(&events, nullptr);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->description(), "Orvix TOVEN 2 X60001");
    EXPECT_EQ(list[1]->description(), "Tesk-Morvane 2 Z50001");
    EXPECT_EQ(list[2]->description(), "Brelo 4-2 Y80001");
    EXPECT_EQ(types_of(*list[0]), (std::vector<int>{0, 2, 3, 5, 1, 4, 7}));
    EXPECT_EQ(types_of(*list[1]), (std::vector<int>{0, 2, 3, 5, 1, 4, 7, 9}));
    EXPECT_EQ(types_of(*list[2]), (std::vector<int>{0, 2, 3, 5, 1, 4}));
    EXPECT_EQ(list[3]->description(), "Tesk-Norrel K80001");
    EXPECT_EQ(types_of(*list[3]), (std::vector<int>{0, 2, 3, 5, 1, 4, 7, 8}));
    for (const auto& d : list)
        EXPECT_FALSE(d->is_open());
}

TEST_F(DeviceListEndToEnd, AnOpenDeviceStaysTheSameObjectAcrossRefreshes)
{
    const core::device_list first = core::find_devices(&events, nullptr);
    ASSERT_EQ(first.size(), 4u);
    ASSERT_TRUE(first[0]->open([](auto, const std::string&, auto) {}, 0));

    core::device_list again = core::find_devices(&events, nullptr);
    ASSERT_EQ(again.size(), 4u);
    // Compares the pointers, so a second library object for the same serial would fail here.
    EXPECT_EQ(library_of(*again[0]), library_of(*first[0]));
    EXPECT_TRUE(again[0]->is_open());
    // Both lists reach one library device, so the entry about to go must not close it; first[0]
    // stays open and closes it itself.
    again[0]->close_on_destroy = false;
    again.clear();
    EXPECT_TRUE(first[0]->is_open());
    EXPECT_TRUE(first[0]->close());
}

} // namespace
} // namespace zar::e2e
