/*
 * Tests SFP modules as devices: how the search finds them, which components each model gets, and
 * what their settings, MDIO, pins and opening do on the bus. Most tests plug in a simulated
 * module, take the device from find_one(), clear the recorded transfers and compare what one
 * operation sends. find_one() already leaves the carrier on the module's slot, so no switch
 * traffic shows up in those records. In a transfer the fields are the address, whether it reads,
 * the bytes written and the number of bytes read.
 */
#include "core/device/catalogue/device_catalogue.hpp"
#include "core/device/components/accessory_flasher.hpp"
#include "core/device/components/hardware_info.hpp"
#include "core/device/components/io_accessor.hpp"
#include "core/device/components/mdio_accessor.hpp"
#include "core/device/components/settings.hpp"
#include "core/device/components/software_updater.hpp"
#include "core/device/sfp/sfp_settings.hpp"
#include "core/options/sfp_options.hpp"
#include "core/sfp/sfp_module.hpp"
#include "tests/core/sfp/sfp_device_fixture.hpp"

namespace zar::core {
namespace {

using transfers = std::vector<devsim::sfp_i2c_transfer>;
using device_strings = std::vector<std::string>;

class sfp_device_test : public sfp_device_fixture {};

TEST_F(sfp_device_test, TheCatalogueKnowsTheFiveModules)
{
    ASSERT_EQ(sfp_device_infos().size(), 5u);
    // The model codes are consecutive, 28 to 32, and follow the letters: 29 is the B model and 30
    // the C model.
    for (int code = 28; code <= 32; ++code) {
        EXPECT_STREQ(device_infos().at(code)->key, "sfp");
    }
    EXPECT_STREQ(device_infos().at(29)->name, "SFP-KM-B0");
    EXPECT_TRUE(is_family_key("sfp"));
}

TEST_F(sfp_device_test, BothSlotsGiveTwoDevicesWithTheirComponents)
{
    put(1, "sfp-km-c", "SC0001");
    put(2, "sfp-km-d", "SD0001");
    found = find_sfp_devices(&events);
    ASSERT_EQ(found.size(), 2u);
    // The number in brackets counts from 0, so slot 1 gives [0] and slot 2 gives [1].
    EXPECT_EQ(found[0]->description(), "SFP-KM-C0 SC0001 [0]");
    EXPECT_EQ(found[1]->description(), "SFP-KM-D0 SD0001 [1]");
    EXPECT_EQ(found[0]->serial(), "SC0001");
    EXPECT_EQ(found[0]->model(), 30);
    const auto types = [](const device& d) {
        std::vector<component_type> out;
        for (const auto& [type, component] : d.components())
            out.push_back(type);
        return out;
    };
    using type = component_type;
    const std::vector<type> common{type::software_updater, type::communication, type::settings,
                                   type::hardware_info,    type::mdio_accessor, type::io_accessor};
    auto with_phy = common;
    with_phy.push_back(type::accessory_flasher);
    // The lists are compared in the order components() yields them, so the flasher has to come
    // last.
    EXPECT_EQ(types(*found[0]), with_phy);
    EXPECT_EQ(types(*found[1]), common);
    // The C model has just the six-byte PHY block; the D model adds sixteen bytes of profile,
    // which makes 22.
    EXPECT_EQ(part<core::settings>(*found[0], type::settings).size(), 6u);
    EXPECT_EQ(part<core::settings>(*found[1], type::settings).size(), 22u);
    EXPECT_TRUE(part<io_accessor>(*found[0], type::io_accessor).pins().contains("rate_sel1"));
    EXPECT_FALSE(part<io_accessor>(*found[1], type::io_accessor).pins().contains("rate_sel1"));
    EXPECT_EQ(part<accessory_flasher>(*found[0], type::accessory_flasher).accessories().at(0).max_size, 1048576u);
}

struct flasher_case {
    const char* model;
    const char* name; // null without a PHY flasher
};

class sfp_phy_flasher : public sfp_device_fixture, public ::testing::WithParamInterface<flasher_case> {};

TEST_P(sfp_phy_flasher, OnlyTheTenGigabitModulesHaveOne)
{
    put(1, GetParam().model, "SA0001");
    device& module = find_one();
    // Looks the component up directly instead of through part(), which dereferences its result;
    // here a null is an expected answer.
    auto* flasher = dynamic_cast<accessory_flasher*>(module.component(component_type::accessory_flasher));
    ASSERT_EQ(flasher != nullptr, GetParam().name != nullptr);
    if (flasher != nullptr) {
        EXPECT_STREQ(flasher->accessories().at(0).name, GetParam().name);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, sfp_phy_flasher,
                         ::testing::Values(flasher_case{"sfp-km-a", nullptr}, flasher_case{"sfp-km-b", nullptr},
                                           flasher_case{"sfp-km-c", "Marvell MV-Q3244 (10GBASE-T1 PHY)"},
                                           flasher_case{"sfp-km-d", nullptr},
                                           flasher_case{"sfp-km-e", "Ethernovia ENT11100 (10GBASE-T1 PHY)"}));

TEST_F(sfp_device_test, EmptySlotsAndOtherVendorsGiveNothing)
{
    auto table = devsim::sfp_identification_table(*devsim::find_sfp_model("sfp-km-a"), "SA0001", false);
    // The vendor name is the 16-character field at offset 20, padded with spaces. Replacing it in
    // an otherwise valid table leaves the vendor as the one reason to pass the module over, and
    // that must not put anything in the log.
    std::copy_n("Other Optics    ", 16, table.begin() + 20);
    sim->put(2, std::make_shared<devsim::simulated_sfp_module>(table, devsim::sfp_diagnostics_table()));
    EXPECT_TRUE(find_sfp_devices(&events).empty());
    EXPECT_TRUE(log.all().empty());
}

TEST_F(sfp_device_test, ChoosingADeviceSwitchesNothingItsOperationsChooseTheirSlot)
{
    put(1, "sfp-km-a", "SA0001");
    put(2, "sfp-km-b", "SB0001");
    found = find_sfp_devices(&events);
    ASSERT_EQ(found.size(), 2u);
    // The search ends at the second slot and leaves the switch there, so the first device starts
    // with the wrong slot selected.
    EXPECT_EQ(sim->selected_slot(), 2);
    sim->clear_transfers();
    ASSERT_TRUE(found[0]->select());
    EXPECT_TRUE(sim->transfers().empty());
    auto& rows = part<hardware_info>(*found[0], component_type::hardware_info);
    // This is the first operation that needs the module itself, and it has to move the switch to
    // slot 1 before it reads.
    const auto tables = rows.tables();
    EXPECT_NE(tables.at("SFP").at("MSA Table").find("83,\n"), std::string::npos); // 'S' of the part number
    EXPECT_EQ(sim->selected_slot(), 1);
    ASSERT_TRUE(part<core::settings>(*found[0], component_type::settings).refresh());
    EXPECT_EQ(part<core::settings>(*found[0], component_type::settings).data()[0], 0); // the KM-A's speed
}

TEST_F(sfp_device_test, HardwareRowsComeFromTheStoredTable)
{
    put(1, "sfp-km-e", "SE00A1");
    device& module = find_one();
    sim->clear_transfers();
    // The rows are built from the identification table kept since the search, so asking for them
    // costs no bus traffic.
    const auto rows = part<hardware_info>(module, component_type::hardware_info).rows();
    EXPECT_EQ(rows, (hardware_info::sections{{"Hardware",
                                              {{"Serial Number", "SE00A1"},
                                               {"Vendor", "Zarvane"},
                                               {"Part Number", "SFP-KM-E"},
                                               {"Manufacture Date", "2024-05-17"},
                                               {"Hardware Revision", "1.0"}}}}));
    EXPECT_TRUE(sim->transfers().empty());
}

TEST_F(sfp_device_test, TablesLeaveOutWhatCannotBeRead)
{
    auto module_sim = put(1, "sfp-km-a", "SA0001");
    device& module = find_one();
    auto& info = part<hardware_info>(module, component_type::hardware_info);
    EXPECT_EQ(info.tables().at("SFP").size(), 2u);
    // From here on the diagnostics table gives no answer. tables() has to drop that entry and
    // still return the identification table, not fail as a whole.
    module_sim->drop_diagnostics();
    const auto tables = info.tables();
    ASSERT_EQ(tables.at("SFP").size(), 1u);
    EXPECT_TRUE(tables.at("SFP").contains("MSA Table"));
}

// One refresh: the module to plug in, the exact transfers expected, the decoded block and, where
// the module picks its own SerDes rate, the rate it reports.
struct refresh_case {
    const char* name;
    const char* model;
    std::uint8_t serdes_byte; // A0h byte 99 to give the module
    transfers sequence;
    std::vector<std::uint8_t> block;
    std::optional<sfp_serdes_link_speed> running = std::nullopt;
};

class sfp_refresh : public sfp_device_fixture, public ::testing::WithParamInterface<refresh_case> {};

TEST_P(sfp_refresh, ReadsTheBlockInItsSequence)
{
    const refresh_case& c = GetParam();
    // Set before the search, so the byte is in place for whatever reads the module.
    put(1, c.model, "SA0001")->set_identification_byte(99, c.serdes_byte);
    device& module = find_one();
    auto& block = part<core::settings>(module, component_type::settings);
    sim->clear_transfers();
    ASSERT_TRUE(block.refresh());
    EXPECT_EQ(sim->transfers(), c.sequence);
    EXPECT_EQ(std::vector<std::uint8_t>(block.data(), block.data() + block.size()), c.block);
    EXPECT_EQ(dynamic_cast<core::sfp_settings&>(block).running_serdes(), c.running);
}

// The PHY part of the settings: command 0x02 to address 0x1C, then six bytes back.
const transfers head_read{{0x1C, false, {0x02}, 0}, {0x1C, true, {}, 6}};
// Asks the identification EEPROM for byte 99, the rate the module runs at. The offset goes out
// first in an eight-byte write whose other seven bytes are zero.
const transfers serdes_read{{0x50, false, {99, 0, 0, 0, 0, 0, 0, 0}, 0}, {0x50, true, {}, 1}};

// Takes the first list by value, so the shared constants passed in stay unchanged.
transfers joined(transfers a, const transfers& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The D model follows the head with command 0x1C and 16 more bytes, giving a block of 22. The E
// and C models have 0, automatic, in their last byte, so byte 99 is read as well: 0x08 gives the 5
// gigabit rate and 0x0C the 10 gigabit one. The A model also ends in 0 but has no such lookup, so
// its sequence stops at the head.
INSTANTIATE_TEST_SUITE_P(Kinds, sfp_refresh,
                         ::testing::Values(refresh_case{"PhyBlock", "sfp-km-a", 0, head_read, {0, 3, 0, 1, 1, 0}},
                                           refresh_case{
                                               "ProfileBlock",
                                               "sfp-km-d",
                                               0,
                                               joined(head_read, {{0x1C, false, {0x1C}, 0}, {0x1C, true, {}, 16}}),
                                               {0, 3, 0, 0, 1, 0, 0, 128, 8, 1, 32, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                                           refresh_case{"RunningSerdesRate",
                                                        "sfp-km-e",
                                                        0x08,
                                                        joined(head_read, serdes_read),
                                                        {5, 1, 0, 0, 1, 0},
                                                        sfp_serdes_link_speed::gbase_r_5},
                                           refresh_case{"RunningSerdesRateFive",
                                                        "sfp-km-c",
                                                        0x0C,
                                                        joined(head_read, serdes_read),
                                                        {5, 1, 0, 0, 1, 0},
                                                        sfp_serdes_link_speed::gbase_r_10}),
                         [](const auto& info) { return std::string(info.param.name); });

// Returns a reference into the block's own tree, so assigning to it is an edit that the next
// apply() encodes and sends.
value& phy_field(core::settings& block, const char* name)
{
    return block.get()->at("phy").at(name);
}

std::string serdes_label(sfp_serdes_link_speed speed)
{
    return options_of<sfp_serdes_link_speed>().label_of(speed);
}

TEST_F(sfp_device_test, AChosenSerdesRateIsNotLookedUp)
{
    auto module_sim = put(1, "sfp-km-c", "SC0001");
    auto& block = part<core::settings>(find_one(), component_type::settings);
    phy_field(block, "serdes_link_speed") = serdes_label(sfp_serdes_link_speed::gbase_x_2_5);
    ASSERT_TRUE(block.apply(false));
    // Byte 5 of the settings holds the SerDes choice; 2 is the fixed 2.5 gigabit rate.
    EXPECT_EQ(module_sim->state().settings[5], 2);
    sim->clear_transfers();
    ASSERT_TRUE(block.refresh());
    // With a fixed rate stored there is nothing to find out, so the read of byte 99 must be
    // missing.
    EXPECT_EQ(sim->transfers(), head_read);
}

TEST_F(sfp_device_test, AStoredAutomaticSerdesRateIsWhatTheTreeHoldsAndWhatIsWrittenBack)
{
    auto module_sim = put(1, "sfp-km-e", "SE0001");
    auto& block = part<core::settings>(find_one(), component_type::settings);
    EXPECT_EQ(phy_field(block, "serdes_link_speed").get_string(), serdes_label(sfp_serdes_link_speed::automatic));
    EXPECT_EQ(dynamic_cast<core::sfp_settings&>(block).running_serdes(), sfp_serdes_link_speed::gbase_r_5);
    ASSERT_TRUE(block.apply(false));
    // Writing back an untouched tree has to store 0 again. Storing the running rate, 4, would turn
    // the automatic choice into a fixed one without the user asking for it.
    EXPECT_EQ(module_sim->state().settings[5], 0);
    // The rate it runs at, chosen, is fixed.
    phy_field(block, "serdes_link_speed") = serdes_label(sfp_serdes_link_speed::gbase_r_5);
    ASSERT_TRUE(block.apply(false));
    EXPECT_EQ(module_sim->state().settings[5], 4);
    // The running rate is known just while the choice is automatic; once a rate is fixed, the
    // read-back after apply() clears it.
    EXPECT_EQ(dynamic_cast<core::sfp_settings&>(block).running_serdes(), std::nullopt);
}

TEST_F(sfp_device_test, ChangingOnlyTheLinkModeKeepsTheAutomaticSerdesRate)
{
    auto module_sim = put(1, "sfp-km-e", "SE0001");
    auto& block = part<core::settings>(find_one(), component_type::settings);
    phy_field(block, "link_mode") = "Slave";
    ASSERT_TRUE(block.apply(false));
    const auto stored = module_sim->state().settings;
    // Compared with the E model's initial block {5, 1, 0, 0, 1, 0}, just byte 1 has changed, from
    // 1 to 2 for "Slave". Byte 5 is still 0.
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.begin() + 6),
              (std::vector<std::uint8_t>{5, 2, 0, 0, 1, 0}));
    // Still left to the module after a second write.
    EXPECT_EQ(phy_field(block, "serdes_link_speed").get_string(), serdes_label(sfp_serdes_link_speed::automatic));
    ASSERT_TRUE(block.apply(false));
    EXPECT_EQ(module_sim->state().settings[5], 0);
    phy_field(block, "serdes_link_speed") = serdes_label(sfp_serdes_link_speed::gbase_r_10);
    ASSERT_TRUE(block.apply(false));
    EXPECT_EQ(module_sim->state().settings[5], 5);
}

TEST_F(sfp_device_test, ASecondReadFailingFailsTheRefreshAndKeepsTheCache)
{
    put(1, "sfp-km-e", "SE0001");
    auto& block = part<core::settings>(find_one(), component_type::settings);
    // A copy, not a reference, since the comparison below has to be against the state before the
    // refresh.
    const value before = *block.get();
    sim->set_faults({.silent_reads = true});
    EXPECT_FALSE(block.refresh());
    // A failed refresh must not leave a half-updated tree, because a later apply() would write
    // that mixture to the module.
    EXPECT_EQ(*block.get(), before);
}

TEST_F(sfp_device_test, ApplyWritesBothPartsAndReadsThemBack)
{
    auto module_sim = put(1, "sfp-km-d", "SD0001");
    auto& block = part<core::settings>(find_one(), component_type::settings);
    value* tree = block.get();
    // Keeps the address of the node to check after apply(), which reads the settings back: the
    // refresh has to update values in place and not rebuild the tree.
    value* local_id = &tree->at("t1s").at("local_id");
    *local_id = 7;
    sim->clear_transfers();
    ASSERT_TRUE(block.apply(false));
    auto expected_tail = module_sim->state().settings;
    // The profile part starts at byte 6 of the block and local_id is its fourth byte, so it is
    // stored at index 9.
    EXPECT_EQ(expected_tail[9], 7);
    // Each write is the command followed by its part of the block: 0x02 with 6 bytes, then 0x1C
    // with 16. The 7 is the new local_id, four places after the command.
    const transfers writes{{0x1C, false, {0x02, 0, 3, 0, 0, 1, 0}, 0},
                           {0x1C, false, {0x1C, 0, 128, 8, 7, 32, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0}};
    const transfers reread = joined(head_read, {{0x1C, false, {0x1C}, 0}, {0x1C, true, {}, 16}});
    EXPECT_EQ(sim->transfers(), joined(writes, reread));
    // The nodes a page is bound to stay where they were.
    EXPECT_EQ(&block.get()->at("t1s").at("local_id"), local_id);
}

TEST_F(sfp_device_test, AnEncodingFailureSendsNothing)
{
    put(1, "sfp-km-a", "SA0001");
    auto& block = part<core::settings>(find_one(), component_type::settings);
    // No option carries this label, so the tree cannot be encoded. That has to be found before the
    // first transfer, or the module could end up with part of the new settings.
    phy_field(block, "link_speed") = "no such speed";
    sim->clear_transfers();
    EXPECT_FALSE(block.apply(false));
    EXPECT_TRUE(sim->transfers().empty());
}

TEST_F(sfp_device_test, DefaultsComeFromTheModuleAndAreReadBack)
{
    auto module_sim = put(1, "sfp-km-b", "SB0001");
    auto& block = part<core::settings>(find_one(), component_type::settings);
    // Moves one setting away from its default first; otherwise the restore would have nothing
    // visible to undo.
    phy_field(block, "auto_neg") = true;
    ASSERT_TRUE(block.apply(false));
    ASSERT_EQ(module_sim->state().settings[3], 1);
    sim->clear_transfers();
    ASSERT_TRUE(block.apply_defaults(false));
    // The host sends no default values itself. Command 0x1E has the module restore its own, and
    // the head read then brings them into the tree.
    EXPECT_EQ(sim->transfers(), joined({{0x1C, false, {0x1E}, 0}}, head_read));
    EXPECT_EQ(module_sim->state().settings[3], 0);
    EXPECT_FALSE(phy_field(block, "auto_neg").get_bool());
}

TEST_F(sfp_device_test, SetWritesTheGivenTreeAndLeavesTheCache)
{
    auto module_sim = put(1, "sfp-km-b", "SB0001");
    auto& block = part<core::settings>(find_one(), component_type::settings);
    // A copy of the tree, so that the edit below does not touch the block's own values.
    value given = *block.get();
    given.at("phy").at("auto_neg") = true;
    ASSERT_TRUE(block.set(given, false));
    EXPECT_EQ(module_sim->state().settings[3], 1);
    // The module now has auto_neg on while the cached tree still says off; set() does not read
    // back as apply() does, so a refresh is needed to bring the two together.
    EXPECT_FALSE(phy_field(block, "auto_neg").get_bool());
}

TEST_F(sfp_device_test, MdioGoesThroughTheBridgeHighByteFirst)
{
    auto module_sim = put(1, "sfp-km-c", "SC0001");
    auto& mdio = part<mdio_accessor>(find_one(), component_type::mdio_accessor);
    // Preloaded in the simulation under MMD 3, so the read below can return 0xBEEF only if both
    // the device address and the register reach the bus correctly.
    module_sim->set_mdio_register(devsim::sfp_mmd_key(3, 0x0802), 0xBEEF);
    sim->clear_transfers();
    ASSERT_TRUE(mdio.write_register(0x0001, 0x1234));
    std::uint16_t value = 0;
    ASSERT_TRUE(mdio.read_mmd_register(3, 0x0802, value));
    EXPECT_EQ(value, 0xBEEF);
    // A device address has five bits, so 0x21 is cut to 1. Left whole, its bit 5 would turn the
    // write command 0xC0 into the read command 0xE1.
    ASSERT_TRUE(mdio.write_mmd_register(0x21, 0x0102, 0x0304));
    ASSERT_TRUE(mdio.read_register(0x0001, value));
    EXPECT_EQ(value, 0x1234);
    // The first byte joins the command and the device address: 0x40 writes and 0x60 reads a plain
    // register, 0xC0 writes and 0xE0 reads an MMD one, so reading MMD 3 starts with 0xE3. Register
    // and value follow high byte first. A read is a three-byte write and then a separate two-byte
    // read.
    EXPECT_EQ(sim->transfers(), (transfers{{0x40, false, {0x40, 0x00, 0x01, 0x12, 0x34}, 0},
                                           {0x40, false, {0xE3, 0x08, 0x02}, 0},
                                           {0x40, true, {}, 2},
                                           {0x40, false, {0xC1, 0x01, 0x02, 0x03, 0x04}, 0},
                                           {0x40, false, {0x60, 0x00, 0x01}, 0},
                                           {0x40, true, {}, 2}}));
    EXPECT_EQ(module_sim->mdio_register(devsim::sfp_mmd_key(1, 0x0102)), 0x0304);
}

TEST_F(sfp_device_test, OpeningSetsThePinsUnlessAskedNotTo)
{
    put(2, "sfp-km-c", "SC0001");
    device& module = find_one();
    auto& pins = part<io_accessor>(module, component_type::io_accessor);
    // Sets a pin that opening would reset, so the two ways of opening can be told apart. For slot
    // 2 it is bit 1 of expander register 0x09.
    ASSERT_TRUE(pins.write(sfp_module::pin_tx_disable, true));
    // Flag 1 asks open() to leave the pins alone, so the bit set above must still be there; with
    // flag 0 below it has to be cleared.
    ASSERT_TRUE(module.open({}, 1));
    EXPECT_EQ(sim->expander_register(0x09) & 0x02, 0x02);
    ASSERT_TRUE(module.close());
    ASSERT_TRUE(module.open({}, 0));
    EXPECT_TRUE(module.is_open());
    EXPECT_EQ(sim->expander_register(0x09) & 0x02, 0);
}

TEST_F(sfp_device_test, OpeningFailsOnASwappedModule)
{
    put(1, "sfp-km-a", "SA0001");
    device& module = find_one();
    // Replaces the module after the search with one of the same model, so the serial number is
    // what tells them apart. The device still describes SA0001 and must not open on SA0002.
    put(1, "sfp-km-a", "SA0002");
    EXPECT_FALSE(module.open({}, 0));
    EXPECT_FALSE(module.is_open());
}

TEST_F(sfp_device_test, AModuleInItsBootloaderNeedsALocalPackage)
{
    // The module is still found by the search in this state; it is opening that needs firmware.
    put(1, "sfp-km-a", "SA0001")->start_in_bootloader();
    device& module = find_one();
    // The cache folder belongs to the test and is empty, so the lookup finds no package. Opening
    // has to fail with exactly one error line that says why.
    EXPECT_FALSE(module.open({}, 0));
    EXPECT_EQ(lines(event_level::error), device_strings{"Failed to find local SFP firmware"});
}

} // namespace
} // namespace zar::core
