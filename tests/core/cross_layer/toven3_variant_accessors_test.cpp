/*
 * Runs the two-way agreement check between library accessors and core layouts for four related
 * models, with the model chosen at run time. A `variant_model` carries a settings code for core
 * and a factory for the library, and `shared_block` uses them to build both sides around one
 * block. The first test walks a table of library changes and compares the tree after each; the
 * second writes trees and reads them back with the library's getters. Each case gets a new
 * `shared_block`, so no state passes between models.
 */
#include "core/settings/serializer_factory.hpp"
#include "tests/support/core/settings/value_builders.hpp"
#include "tests/zarorv/device/settings_test_device.hpp"
#include "zarorv/device/device_settings.hpp"
#include "zarorv/models/settings/orvix_salk2_settings.hpp"
#include "zarorv/models/settings/orvix_toven3_flexray_settings.hpp"
#include "zarorv/models/settings/orvix_toven3_t1slin_settings.hpp"
#include "zarorv/models/settings/orvix_tramel_settings.hpp"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The library's accessors of the TOVEN 3 variants and core's layouts describe one block
// independently: what one writes, the other reads under the matching name.
namespace zar::core {
namespace {

using test_support::at_path;
using zarorv::IDeviceSettings;
using zarorv::Network;
using NetID = Network::NetID;
using LinkMode = IDeviceSettings::LinkMode;
using namespace zar::test_support;

// Describes a model by values instead of template arguments, so rows for different models can
// share one table. `code` selects core's serializer and `make_library` builds the library object;
// both must name the same model, since nothing here compares them.
struct variant_model {
    const char* name;
    settings_code code;
    std::unique_ptr<IDeviceSettings> (*make_library)(zarorv::Device&);
};

// Each instantiation has the same signature whatever the concrete class, which lets its address be
// stored in `variant_model::make_library`.
template <class LibrarySettings>
std::unique_ptr<IDeviceSettings> make_library_settings(zarorv::Device& device)
{
    return std::make_unique<LibrarySettings>(device);
}

const variant_model salk2{"SALK 2", settings_codes::salk2, make_library_settings<zarorv::OrvixSALK2Settings>};
const variant_model flexray{"TOVEN 3 FlexRay", settings_codes::toven3_flexray,
                            make_library_settings<zarorv::OrvixTOVEN3FlexRaySettings>};
const variant_model t1s_lin{"TOVEN 3 T1S/LIN", settings_codes::toven3_t1s_lin,
                            make_library_settings<zarorv::OrvixTOVEN3T1SLINSettings>};
const variant_model tramel{"Tramel", settings_codes::orvix_tramel, make_library_settings<zarorv::OrvixTramelSettings>};

// A zero block of the core layout's size, seen by both sides.
struct shared_block {
    // The initialisers depend on the member order: `events` exists before the serializer that gets
    // its address, and `device` before the settings built on it. Moving those members would hand
    // over objects that are not yet constructed.
    explicit shared_block(const variant_model& m)
        : serializer(create_settings_serializer(m.code, &events)), settings(m.make_library(device))
    {
        // The size comes from core's serializer, so a new model needs no length constant here.
        // Until this load is done, `tree` would read `serializer->size()` bytes from a buffer
        // nobody has sized.
        zarorv::test::loadBlock(*settings, std::vector<std::uint8_t>(serializer->size(), 0));
    }

    value tree() { return serializer->get(settings->workingBlock.data(), serializer->size()); }

    // Writes `changes` over the working block and loads it as if the device had sent it.
    void write(const value& changes)
    {
        // Works on a copy so that a failing `set` leaves the working block untouched. The failure
        // then ends this function only, and the calling test continues with the old values.
        std::vector<std::uint8_t> block = settings->workingBlock;
        ASSERT_TRUE(serializer->set(changes, block.data(), serializer->size()));
        zarorv::test::loadBlock(*settings, std::move(block));
    }

    event_manager events;
    std::unique_ptr<isettings_serializer> serializer;
    zarorv::test::SettingsTestDevice device;
    std::unique_ptr<IDeviceSettings> settings;
};

struct variant_library_write_case {
    // A reference, so the model must outlive the row. The rows use the constants at namespace
    // scope, which live until the program ends.
    const variant_model& layout;
    const char* what;
    std::function<bool(IDeviceSettings&)> change;
    std::vector<std::string> path;
    value shown;
};

// Shortens the rows and getter calls, which would otherwise spell out `Network(...)` around each
// id.
Network net(NetID id)
{
    return Network(id);
}

TEST(toven3_variant_accessors, a_library_change_shows_under_the_layouts_key)
{
    // T1S ports on the T1S/LIN model carry the number of their network id: `AE_03` is `t1s_3`.
    // Their multi-ID switch is under `t1s_1_ext`, with the suffix last, while the PLCA switch lies
    // inside `flags` of the port itself. The blast test row addresses a value at the top of the
    // tree and therefore has a path of one key.
    const std::vector<variant_library_write_case> cases{
        {salk2,
         "CAN 8 rate",
         [](IDeviceSettings& s) { return s.setBaudrateFor(net(NetID::DWCAN_08), 125000); },
         {"dwcan_8", "baud_rate"},
         "125000"},
        {salk2,
         "Ethernet 2 speed",
         [](IDeviceSettings& s) { return s.setLinkModeFor(net(NetID::ETHERNET_02), LinkMode::Speed100FullDuplex); },
         {"ethernet_2_2", "link_speed"},
         "100Mbps"},
        {salk2,
         "blast test",
         [](IDeviceSettings& s) { return s.setPerformanceBlastTestEnabled(true); },
         {"enable_performance_blast_test"},
         value(true)},
        {flexray,
         "LIN 4 rate",
         [](IDeviceSettings& s) { return s.setBaudrateFor(net(NetID::LIN_04), 19200); },
         {"lin_4", "baud_rate"},
         "19200"},
        {flexray,
         "CAN 7 rate",
         [](IDeviceSettings& s) { return s.setBaudrateFor(net(NetID::DWCAN_07), 500000); },
         {"dwcan_7", "baud_rate"},
         "500000"},
        {t1s_lin,
         "CAN 2 rate",
         [](IDeviceSettings& s) { return s.setBaudrateFor(net(NetID::DWCAN_02), 250000); },
         {"dwcan_2", "baud_rate"},
         "250000"},
        {t1s_lin,
         "LIN 10 rate",
         [](IDeviceSettings& s) { return s.setBaudrateFor(net(NetID::LIN_10), 10400); },
         {"lin_10", "baud_rate"},
         "10400"},
        {t1s_lin,
         "T1S 3 local id",
         [](IDeviceSettings& s) { return s.setT1SLocalIdFor(net(NetID::AE_03), 7); },
         {"t1s_3", "local_id"},
         u(7)},
        {t1s_lin,
         "T1S 8 PLCA",
         [](IDeviceSettings& s) { return s.setT1SPLCAEnabledFor(net(NetID::AE_08), true); },
         {"t1s_8", "flags", "enable_plca"},
         value(true)},
        {t1s_lin,
         "T1S 1 multi-ID",
         [](IDeviceSettings& s) { return s.setT1SMultiIdEnabledFor(net(NetID::AE_01), true); },
         {"t1s_1_ext", "enable_multi_id"},
         value(true)},
        {tramel,
         "CAN 8 rate",
         [](IDeviceSettings& s) { return s.setBaudrateFor(net(NetID::DWCAN_08), 1000000); },
         {"dwcan_8", "baud_rate"},
         "1000000"},
        {tramel,
         "LIN 2 rate",
         [](IDeviceSettings& s) { return s.setBaudrateFor(net(NetID::LIN_02), 9600); },
         {"lin_2", "baud_rate"},
         "9600"},
    };
    for (const auto& [layout, what, change, path, shown] : cases) {
        // Labels such as "CAN 8 rate" occur for more than one model, so the trace puts the model
        // name in front.
        SCOPED_TRACE(std::string(layout.name) + ": " + what);
        shared_block block(layout);
        // A setter that reports failure stops the test here; comparing the tree after it would
        // only show the untouched block.
        ASSERT_TRUE(change(*block.settings));
        EXPECT_EQ(at_path(block.tree(), path), shown);
    }
}

// The braces give each model its own scope, so one block and its device are gone before the next
// is built.
TEST(toven3_variant_accessors, a_tree_change_reads_back_through_the_library)
{
    {
        shared_block block(salk2);
        block.write(object({{"lin_2", object({{"baud_rate", "10400"}})}}));
        EXPECT_EQ(block.settings->getBaudrateFor(net(NetID::LIN_02)), 10400);
    }
    {
        shared_block block(flexray);
        block.write(object({{"dwcan_8", object({{"baud_rate", "250000"}})}}));
        EXPECT_EQ(block.settings->getBaudrateFor(net(NetID::DWCAN_08)), 250000);
    }
    {
        shared_block block(t1s_lin);
        // Writes the port, its extension and a CAN rate together, to show that three separate
        // places of the block are filled by one tree.
        block.write(
            object({{"t1s_5", object({{"max_num_nodes", u(12)}, {"burst_timer", u(80)}})},
                    {"t1s_5_ext", object({{"multi_id", list({value(false), value(false), value(true), value(false),
                                                             value(false), value(false), value(false)})}})},
                    {"dwcan_8", object({{"baud_rate", "500000"}})}}));
        EXPECT_EQ(block.settings->getT1SMaxNodesFor(net(NetID::AE_05)), 12);
        EXPECT_EQ(block.settings->getT1SBurstTimerFor(net(NetID::AE_05)), 80);
        // The list has seven entries and only the third is true. Index 2 has to return 1, which
        // shows that the library counts the ids from zero in the same order as the list.
        EXPECT_EQ(block.settings->getT1SMultiIdFor(net(NetID::AE_05), 2), 1);
        EXPECT_EQ(block.settings->getBaudrateFor(net(NetID::DWCAN_08)), 500000);
    }
    {
        shared_block block(tramel);
        block.write(object({{"dwcan_2", object({{"baud_rate", "125000"}})}}));
        EXPECT_EQ(block.settings->getBaudrateFor(net(NetID::DWCAN_02)), 125000);
    }
}

} // namespace
} // namespace zar::core
