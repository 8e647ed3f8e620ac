/*
 * Starts one zar-devsim as a TOVEN 3 and a SALK 2 and checks each device's description, settings
 * round trip and chip names. The fixture points the Mobrel service at the program's port before
 * the search and restores the default endpoint afterwards. The test walks the found devices and a
 * table of expected models side by side, so both must have the same order.
 */
#include "core/device/components/software_updater.hpp"
#include "core/device/device_list.hpp"
#include "core/device/orvix/library_event_forwarding.hpp"
#include "core/device/orvix/orvix_communication.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "devsim/models/toven3_defaults.hpp"
#include "tests/e2e/device_checks.hpp"
#include "tests/e2e/devsim_process.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_folder.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace zar::e2e {
namespace {

using core::component_type;

// zar-devsim playing the TOVEN 3 and the SALK 2, listed through the device-sharing service.
class Toven3FamilyEndToEnd : public ::testing::Test {
protected:
    Toven3FamilyEndToEnd()
    {
        // The devsim member is already constructed when this body runs, so its port is known.
        zarorv::Mobrel::setServiceEndpoint(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", devsim.port()));
    }

    ~Toven3FamilyEndToEnd() override
    {
        // The endpoint is set for the whole process, so it is put back for later tests. Event
        // forwarding stops while events still exists, as members are destroyed after this body.
        zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint());
        core::stop_library_event_forwarding();
    }

    test_support::temp_folder cache;
    test_support::scoped_env appdata{"APPDATA", cache.path().string()};
    test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
    devsim_process devsim{{"--device", "toven3:X70001", "--device", "salk2:J70001"}};
    core::event_manager events;
};

struct toven3_family_model {
    const char* description;
    std::vector<std::uint8_t> defaults;
    std::vector<std::string> chips;
};

TEST_F(Toven3FamilyEndToEnd, EachHoldsItsFactoryBlockAndNamesItsChipsWithTheLinuxFlashTarget)
{
    const toven3_family_model models[] = {
        {"Orvix TOVEN 3 X70001", devsim::toven3_default_settings(), {"ZCHIP", "SCHIP", "Linux Flash", "PALK-01-Z"}},
        {"Orvix SALK 2 J70001", devsim::salk2_default_settings(), {"ZCHIP", "SCHIP", "Linux Flash"}},
    };
    const core::device_list list = core::find_devices(&events, nullptr);
    // Fatal on purpose: the loop uses list positions as indexes into models, so a longer list
    // would read past its end.
    ASSERT_EQ(list.size(), std::size(models));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& model = models[i];
        SCOPED_TRACE(model.description);
        core::device& device = *list[i];
        EXPECT_EQ(device.description(), model.description);
        ASSERT_TRUE(device.open([](auto, const std::string&, auto) {}, 0));

        // The settings check needs the library's device, which lies beneath the core device in its
        // communication component. A component of another type makes the reference cast throw,
        // which fails the test.
        auto& library =
            *dynamic_cast<core::orvix_communication&>(*device.component(component_type::communication)).library_device;
        expect_settings_round_trip(library, model.defaults);

        auto& updater = dynamic_cast<core::software_updater&>(*device.component(component_type::software_updater));
        const auto versions = updater.component_versions();
        std::vector<std::string> names;
        for (const auto& version : versions)
            names.push_back(version.name);
        // Compares whole lists, so a missing, additional or reordered chip fails.
        EXPECT_EQ(names, model.chips);
        const auto linux_flash = std::find_if(versions.begin(), versions.end(),
                                              [](const core::component_info& c) { return c.name == "Linux Flash"; });
        // Must stop the test on failure, because the next line dereferences the iterator.
        ASSERT_NE(linux_flash, versions.end());
        EXPECT_EQ(linux_flash->properties.at("component_info"), core::value(std::uint8_t{1}));
        EXPECT_TRUE(device.close());
    }
}

} // namespace
} // namespace zar::e2e
