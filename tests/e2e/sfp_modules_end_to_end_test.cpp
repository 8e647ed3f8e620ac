/*
 * Runs core's SFP device code against simulated Kappo-SFP carriers on a HID socket. All but the
 * last test keep the simulator in the test process: modules go into the carrier, the carrier goes
 * on the server, core finds or builds devices, and what their components do is compared with the
 * state of the simulated modules. The two-slot fixtures give two devices one carrier handle, to
 * check that each operation reaches its own slot. The last test does a shorter round with a
 * separate zar-devsim process. Devices are dropped before release_carriers is called.
 */
#include "core/device/components/accessory_flasher.hpp"
#include "core/device/components/hardware_info.hpp"
#include "core/device/components/settings.hpp"
#include "core/device/components/software_updater.hpp"
#include "core/device/device_list.hpp"
#include "core/device/sfp/sfp_devices.hpp"
#include "core/options/sfp_options.hpp"
#include "core/sfp/carrier_table.hpp"
#include "core/sfp/sfp_tables.hpp"
#include "devsim/sfp/hid_socket_server.hpp"
#include "devsim/sfp/sfp_model.hpp"
#include "tests/core/device/log_recorder.hpp"
#include "tests/e2e/devsim_process.hpp"
#include "tests/e2e/sfp_hid_socket.hpp"
#include "tests/support/core/firmware/package_writer.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/firmware/bytes.hpp"
#include "tests/support/firmware/ief_writer.hpp"
#include "zarorv/transports/usb_vendor_id.hpp"

#include <algorithm>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zar::e2e {
namespace {

using core::component_type;

// Flash waits that pass at once: the transports stay real.
core::sfp_flash_clock no_waits()
{
    // The sleep function returns without sleeping, while the second function still reads the real
    // steady clock.
    return {[](std::chrono::milliseconds) {}, [] { return std::chrono::steady_clock::now(); }};
}

// The cast result is dereferenced unchecked, so the caller must ask for a component the device has
// and name its matching type.
template <typename Component>
Component& component_of(core::device& device, component_type type)
{
    return *dynamic_cast<Component*>(device.component(type));
}

// An integer node may be stored as signed or unsigned. Converting both to one signed type lets a
// test compare a setting with a plain literal.
std::int64_t number(const core::value& node)
{
    return node.is_unsigned() ? static_cast<std::int64_t>(node.get_unsigned()) : node.get_integer();
}

// Keeps the order of the list, so comparing the result checks the order of the devices as well as
// their names.
std::vector<std::string> descriptions(const core::device_list& devices)
{
    std::vector<std::string> out;
    for (const auto& device : devices)
        out.push_back(device->description());
    return out;
}

// Copies exactly one table's length, so the source must hold at least that many bytes; further
// bytes are left out.
core::sfp_module::table table_of(const devsim::byte_vector& bytes)
{
    core::sfp_module::table out{};
    std::copy_n(bytes.begin(), out.size(), out.begin());
    return out;
}

// The tables a module shows as hardware information, from what the simulated module holds.
core::hardware_info::sections own_tables(const devsim::simulated_sfp_module& module)
{
    // The expected text comes from core's own JSON functions, so a comparison tells whose bytes
    // were read, not whether the formatting is right.
    const auto state = module.state();
    return {{"SFP",
             {{"MSA Table", core::sfp_msa_json(table_of(state.identification))},
              {"DMI Table", core::sfp_dmi_json(table_of(state.diagnostics))}}}};
}

// The served carrier opened as the device search opens it, but with reads that wait for as long as
// a test holds their answers.
std::shared_ptr<core::kapposfp_handle> patient_carrier()
{
    const dxx_filter filter{dxx_kind_hid, zarorv::makerUsbVendorId, core::kappo_sfp_product_id};
    dxx_found_device** list = nullptr;
    size_t count = 0;
    if (dxx_find(&filter, 1, &list, &count) != dxx_ok)
        return nullptr;
    // Stays null unless exactly one carrier was found, which the two-slot fixture's SetUp reports
    // as a failure. The limits of one hour are far longer than a test holds its reads.
    std::shared_ptr<core::kapposfp_handle> carrier;
    if (count == 1)
        carrier = std::make_shared<core::kapposfp_handle>(
            *list[0], core::carrier_timing{std::chrono::hours(1), std::chrono::hours(1)});
    // Freed only here because the handle is built from an entry of the list, and freed as well
    // when the count was not one.
    dxx_free_list(list);
    return carrier;
}

// Offers one simulated carrier and a HID socket to serve it on. The carrier is not served until a
// test calls server.add, so modules can be put in first. Member order matters: appdata needs the
// path of cache, and server needs the path of socket.
class sfp_socket_end_to_end : public ::testing::Test {
protected:
    ~sfp_socket_end_to_end() override
    {
        // Members are destroyed after this body, so the devices and then the carriers go while the
        // socket, the server and the event manager still exist.
        found.clear();
        core::release_carriers();
    }

    std::shared_ptr<devsim::simulated_sfp_module> put(int slot, const char* model, const char* serial)
    {
        // The model must be a known name, as the lookup result is dereferenced. The carrier and
        // the caller share the module, so a test can inspect what core wrote to it. Putting a
        // module in an occupied slot replaces the one there.
        auto module = std::make_shared<devsim::simulated_sfp_module>(*devsim::find_sfp_model(model), serial);
        carrier->put(slot, module);
        return module;
    }

    // A KM-C controller image of version 1.9, the newest "sfp" package of the firmware cache.
    void cache_km_c_firmware()
    {
        // One version serves the image entry, the package and the folder name, and the IEF header
        // repeats its 1 and 9. The only sector holds km_c_firmware, which the tests later expect
        // as the controller image.
        const core::fw_version version{1, 9, 0, 0};
        const auto ief = test_support::build_ief({.major = 1, .minor = 9, .sectors = {{0x2000, km_c_firmware}}});
        const auto package =
            test_support::build_package({.version = version, .images = {{"sfp_module_km_c_ief", version, ief}}});
        // The appdata member points APPDATA at the temporary folder, so this cache is private to
        // the test.
        const auto folder = cache.path() / ".zar" / "zel" / "res" / "firmware" / version.to_string();
        std::filesystem::create_directories(folder);
        test_support::write_bytes(folder / "sfp.bin", package);
    }

    // The first two bytes, 1 and 9, agree with the version that cache_km_c_firmware gives the
    // package.
    const test_support::bytes km_c_firmware{1, 9, 0x10, 0x20, 0x30};
    test_support::temp_folder cache;
    test_support::scoped_env appdata{"APPDATA", cache.path().string()};
    sfp_hid_socket socket;
    devsim::hid_socket_server server{socket.path()};
    std::shared_ptr<devsim::simulated_carrier> carrier = std::make_shared<devsim::simulated_carrier>("KS0001");
    core::event_manager events;
    core::device_list found;
};

TEST_F(sfp_socket_end_to_end, ModulesShowTheirHardwareAndTables)
{
    put(1, "sfp-km-a", "SA0001");
    put(2, "sfp-km-e", "SE0001");
    server.add(carrier);
    found = core::find_sfp_devices(&events);
    // The number in brackets is the slot less one: slot 1 shows [0] and slot 2 shows [1].
    ASSERT_EQ(descriptions(found), (std::vector<std::string>{"SFP-KM-A SA0001 [0]", "SFP-KM-E0 SE0001 [1]"}));
    ASSERT_TRUE(found[0]->open({}, 0));
    auto& info = component_of<core::hardware_info>(*found[0], component_type::hardware_info);
    EXPECT_EQ(info.rows().at("Hardware").at("Part Number"), "SFP-KM-A");
    const auto tables = info.tables().at("SFP");
    EXPECT_EQ(tables.size(), 2u);
    // The vendor name is shown as a list of byte values, one to a line, so the search text
    // includes the line break and the indent before the first value.
    EXPECT_NE(tables.at("MSA Table").find("\"vendor_name\": [\n        90,"), std::string::npos);
    const auto versions =
        component_of<core::software_updater>(*found[0], component_type::software_updater).component_versions();
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].name, "MCHIP");
}

TEST_F(sfp_socket_end_to_end, AnUnpluggedCarrierEndsItsModules)
{
    put(1, "sfp-km-b", "SB0001");
    server.add(carrier);
    found = core::find_sfp_devices(&events);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_TRUE(found[0]->open({}, 0));
    // The device is still open when its carrier goes, so the next operation has to report the loss
    // by returning false.
    server.remove("KS0001");
    EXPECT_FALSE(component_of<core::settings>(*found[0], component_type::settings).refresh());
    EXPECT_TRUE(core::find_sfp_devices(&events).empty());
}

TEST_F(sfp_socket_end_to_end, AnotherVendorsModuleSwappedInAfterListingKeepsEveryByte)
{
    put(1, "sfp-km-c", "SC0001");
    server.add(carrier);
    found = core::find_sfp_devices(&events);
    ASSERT_EQ(found.size(), 1u);
    // The reference is valid only while found is left alone. The later search is therefore checked
    // as a temporary and not stored in found.
    core::device& listed = *found[0];

    // A plain EEPROM whose bytes would show any write, the bootloader marker's neighbours included.
    auto identification = devsim::sfp_identification_table(*devsim::find_sfp_model("sfp-km-c"), "XO0001", false);
    // Padded to 16 characters, so it covers bytes 20 to 35 completely and leaves nothing of the
    // earlier name behind.
    const std::string vendor = "Other Optics    ";
    std::copy(vendor.begin(), vendor.end(), identification.begin() + 20);
    std::fill(identification.begin() + 120, identification.begin() + 136, 0x5C);
    auto diagnostics = devsim::sfp_diagnostics_table();
    std::fill(diagnostics.begin(), diagnostics.begin() + 8, 0xD1);
    const auto other = std::make_shared<devsim::simulated_sfp_module>(identification, diagnostics);
    carrier->put(1, other);

    // Opening, refreshing, reading tables, searching and flashing must each fail or come back
    // empty. Both tables are then compared whole with what was put in, so one changed byte is
    // enough to fail the test.
    EXPECT_FALSE(listed.open({}, 0));
    EXPECT_FALSE(component_of<core::settings>(listed, component_type::settings).refresh());
    EXPECT_TRUE(component_of<core::hardware_info>(listed, component_type::hardware_info).tables().at("SFP").empty());
    EXPECT_TRUE(core::find_sfp_devices(&events).empty());
    auto& flasher = component_of<core::accessory_flasher>(listed, component_type::accessory_flasher);
    EXPECT_FALSE(flasher.flash(0, test_support::bytes(300, 0x77), {}));
    EXPECT_EQ(other->state().identification, identification);
    EXPECT_EQ(other->state().diagnostics, diagnostics);

    // The maker's module back in its slot is taken again.
    put(1, "sfp-km-c", "SC0001");
    // The refusal does not stick to the device object: the same one that failed above opens
    // without a new search.
    EXPECT_TRUE(listed.open({}, 0));
}

TEST_F(sfp_socket_end_to_end, TheControllerAndThePhyAreFlashedAndABootloaderIsRecovered)
{
    // The module is in its bootloader before the carrier is served, so core never sees its
    // controller running normally before the recovery.
    auto controller = put(1, "sfp-km-c", "SC0001");
    controller->start_in_bootloader();
    server.add(carrier);
    cache_km_c_firmware();

    const auto carriers = core::refresh_carriers();
    ASSERT_EQ(carriers.size(), 1u);
    carriers[0].second->select_slot(1);
    // Built by hand because find_sfp_devices is given no clock, while this call accepts no_waits.
    // The slot is selected first, as made_on does.
    auto module = core::build_sfp_device(carriers[0].second, "KS0001", 1, &events, no_waits());
    ASSERT_NE(module, nullptr);
    std::vector<std::string> phases;
    ASSERT_TRUE(module->open(
        [&](zarorv::Device::OpenStatusType, const std::string& text, std::optional<double>) { phases.push_back(text); },
        0));
    // No flash call has been made yet: opening the device alone wrote the cached image and brought
    // the controller out of its bootloader.
    EXPECT_EQ(phases.front(), "Resetting bootloader...");
    EXPECT_EQ(controller->state().controller_image, km_c_firmware);
    EXPECT_FALSE(controller->state().in_bootloader);

    test_support::bytes phy(5000, 0x77);
    // The first three bytes carry the version: 4, 0 and 2 come back from flasher.version(0) as
    // "4.0.2". The rest is filler.
    phy[0] = 4;
    phy[1] = 0;
    phy[2] = 2;
    auto& flasher = component_of<core::accessory_flasher>(*module, component_type::accessory_flasher);
    ASSERT_TRUE(flasher.flash(0, phy, {}));
    EXPECT_EQ(controller->state().phy_image, phy);
    EXPECT_EQ(flasher.version(0), "4.0.2");
}

// Two modules of one carrier, each a device of its own, opened as the application opens them.
class sfp_two_slots_end_to_end : public sfp_socket_end_to_end {
protected:
    // Both modules are already in the carrier, put there by the member initializers. The first
    // device is opened last, so it is the last one to have used the bus when a test starts.
    void SetUp() override
    {
        server.add(carrier);
        handle = patient_carrier();
        ASSERT_NE(handle, nullptr);
        first = made_on(1);
        second = made_on(2);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        ASSERT_TRUE(second->open({}, 0));
        ASSERT_TRUE(first->open({}, 0));
    }

    // Runs before the fixture's members are destroyed, so no read is still held when the devices
    // and the handle go.
    void TearDown() override { carrier->release_reads(); }

    // The module of the slot, made with the slot switched to as a device search makes it.
    std::unique_ptr<core::device> made_on(std::uint8_t slot)
    {
        handle->select_slot(slot);
        return core::build_sfp_device(handle, "KS0001", slot, &events, no_waits());
    }

    std::shared_ptr<devsim::simulated_sfp_module> in_first = put(1, "sfp-km-c", "SC0001");
    std::shared_ptr<devsim::simulated_sfp_module> in_second = put(2, "sfp-km-e", "SE0001");
    // Both devices work through this one handle, so a slot switched to for one affects the other.
    // It is declared before them and so outlives them.
    std::shared_ptr<core::kapposfp_handle> handle;
    std::unique_ptr<core::device> first;
    std::unique_ptr<core::device> second;
};

TEST_F(sfp_two_slots_end_to_end, ChoosingAnotherModuleWaitsForNoTransferAndLeavesARunningReadItsSlot)
{
    auto& info = component_of<core::hardware_info>(*first, component_type::hardware_info);
    // Reads are held before the thread starts, and the test goes on only once one is waiting. The
    // other module is thus chosen in the middle of a transfer.
    carrier->hold_reads();
    auto reading = std::async(std::launch::async, [&info] { return info.tables(); });
    ASSERT_TRUE(test_support::eventually([&] { return carrier->held_reads() == 1; }));

    // The user picks the other module while the first one's page reads its tables.
    auto choosing = std::async(std::launch::async, [this] { return second->select(); });
    // The zero wait only asks whether select has returned, so a select that blocks fails the check
    // instead of hanging here. An EXPECT lets the test go on to release the reads.
    EXPECT_TRUE(test_support::eventually(
        [&] { return choosing.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    // The read is still held, which proves that select did not return merely because the transfer
    // had ended.
    EXPECT_EQ(carrier->held_reads(), 1);
    carrier->release_reads();
    EXPECT_TRUE(choosing.get());
    // The read that was under way must deliver slot 1's tables despite the choice of slot 2, and
    // so must a new read started afterwards.
    EXPECT_EQ(reading.get(), own_tables(*in_first));
    EXPECT_EQ(info.tables(), own_tables(*in_first));
    EXPECT_EQ(component_of<core::hardware_info>(*second, component_type::hardware_info).tables(),
              own_tables(*in_second));
}

// Every operation of a module reaches that module, though the user chose the other one and its
// page worked last.
TEST_F(sfp_two_slots_end_to_end, EveryOperationOfAModuleReachesItsOwnSlot)
{
    // Leaves slot 2 as the last one used, so the next operation on the first module has to switch
    // back by itself. The ASSERT inside ends only the lambda, not the test.
    const auto other_one_used = [this] {
        ASSERT_TRUE(second->select());
        EXPECT_EQ(component_of<core::hardware_info>(*second, component_type::hardware_info).tables(),
                  own_tables(*in_second));
    };
    const auto head = [](const devsim::simulated_sfp_module& module) {
        const auto settings = module.state().settings;
        return std::vector<std::uint8_t>(settings.begin(), settings.begin() + 6);
    };
    // The second module is never written, so its first six settings bytes serve as reference for
    // both: the first must return to them after apply_defaults and the second must still hold
    // them.
    const std::vector<std::uint8_t> factory = head(*in_second);
    auto& block = component_of<core::settings>(*first, component_type::settings);
    auto& flasher = component_of<core::accessory_flasher>(*first, component_type::accessory_flasher);
    auto& updater = component_of<core::software_updater>(*first, component_type::software_updater);

    other_one_used();
    EXPECT_EQ(component_of<core::hardware_info>(*first, component_type::hardware_info).tables(), own_tables(*in_first));

    // This changes only the settings held by the component. Using the other module before apply
    // makes the write itself find the right slot.
    block.get()->at("phy").at("link_mode") = "Auto";
    other_one_used();
    ASSERT_TRUE(block.apply(false));
    // Byte 1 of the settings block holds the link mode.
    EXPECT_EQ(head(*in_first)[1], static_cast<std::uint8_t>(core::sfp_link_mode::automatic));
    other_one_used();
    EXPECT_EQ(block.read().at("phy").at("link_mode").get_string(), "Auto");
    other_one_used();
    ASSERT_TRUE(block.apply_defaults(false));
    EXPECT_EQ(head(*in_first), factory);
    EXPECT_EQ(head(*in_second), factory);

    test_support::bytes phy(300, 0x77);
    phy[0] = 4;
    phy[1] = 0;
    phy[2] = 2;
    other_one_used();
    ASSERT_TRUE(flasher.flash(0, phy, {}));
    EXPECT_EQ(in_first->state().phy_image, phy);
    EXPECT_TRUE(in_second->state().phy_image.empty());
    other_one_used();
    EXPECT_EQ(flasher.version(0), "4.0.2");

    // A controller found in its bootloader is flashed and checked as the device opens.
    cache_km_c_firmware();
    in_first->start_in_bootloader();
    // Recovery happens while opening, so the device is closed and opened again, with slot 2 used
    // in between.
    ASSERT_TRUE(first->close());
    other_one_used();
    ASSERT_TRUE(first->open({}, 0));
    EXPECT_EQ(in_first->state().controller_image, km_c_firmware);
    EXPECT_TRUE(in_second->state().controller_image.empty());
    other_one_used();
    const auto versions = updater.component_versions();
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].version.minor, 9);
}

// One way for the slot switch to fail. The name becomes the last part of the test's name, so it
// must suit GoogleTest: letters, digits and underscores.
struct refusing_switch_case {
    const char* name;
    devsim::sfp_carrier_faults faults;
};

class sfp_refusing_switch_end_to_end : public sfp_two_slots_end_to_end,
                                       public ::testing::WithParamInterface<refusing_switch_case> {};

// A switch that keeps slot 1's channel leaves slot 2's module out of reach: its operations fail and
// say why, nothing meant for it reaches slot 1's module, and it is reached again once the switch obeys.
TEST_P(sfp_refusing_switch_end_to_end, NothingMeantForTheOtherSlotReachesTheModuleOnTheBus)
{
    core::device_tests::log_recorder log{events};
    auto& second_info = component_of<core::hardware_info>(*second, component_type::hardware_info);
    // This read also leaves the switch on slot 1 before the faults begin, which is the channel it
    // then keeps.
    ASSERT_EQ(component_of<core::hardware_info>(*first, component_type::hardware_info).tables(), own_tables(*in_first));
    const auto first_settings = in_first->state().settings;
    const auto second_settings = in_second->state().settings;
    carrier->set_faults(GetParam().faults);

    // A failed read keeps the "SFP" section but leaves it empty, rather than showing slot 1's
    // tables under the second module.
    EXPECT_EQ(second_info.tables(), (core::hardware_info::sections{{"SFP", {}}}));
    auto& block = component_of<core::settings>(*second, component_type::settings);
    block.get()->at("phy").at("link_mode") = "Auto";
    EXPECT_FALSE(block.apply(false));
    EXPECT_EQ(in_first->state().settings, first_settings);
    EXPECT_EQ(in_second->state().settings, second_settings);
    EXPECT_EQ(carrier->selected_slot(), 1);
    const auto errors = log.at_level(core::event_level::error);
    // Needed beside the check below, because all_of is true for an empty list.
    EXPECT_FALSE(errors.empty());
    EXPECT_TRUE(std::all_of(errors.begin(), errors.end(),
                            [](const std::string& line) { return line == "Could not update Kappo-SFP slot"; }));

    // Empty faults make the switch obey again, and the same device object works without being
    // reopened.
    carrier->set_faults({});
    EXPECT_EQ(second_info.tables(), own_tables(*in_second));
}

// In the first case the missing acknowledgement gives the failure away. In the second the switch
// acknowledges, so the acknowledgement alone cannot show that the channel stayed the same.
INSTANTIATE_TEST_SUITE_P(Switches, sfp_refusing_switch_end_to_end,
                         ::testing::Values(refusing_switch_case{"Unacknowledged", {.switch_refuses = true}},
                                           refusing_switch_case{"AcknowledgedButIgnored", {.switch_ignores = true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(sfp_zar_devsim_end_to_end, TheProgramsModulesAreFoundOpenedAndWritten)
{
    sfp_hid_socket socket;
    devsim_process devsim({"--device", "sfp-km-a:SA0001", "--device", "sfp-km-d:SD0001", "--device", "sfp-km-c:SC0001",
                           "--hid-socket", socket.path()});
    core::event_manager events;
    auto found = core::find_sfp_devices(&events);
    // The third module shows [0] again, as it sits in the first slot of another carrier.
    ASSERT_EQ(descriptions(found),
              (std::vector<std::string>{"SFP-KM-A SA0001 [0]", "SFP-KM-D0 SD0001 [1]", "SFP-KM-C0 SC0001 [0]"}));
    core::device& km_d = *found[1];
    ASSERT_TRUE(km_d.open({}, 0));
    auto& block = component_of<core::settings>(km_d, component_type::settings);
    ASSERT_TRUE(block.refresh());
    // The value 9 is written and read back, then the defaults bring it to 1. That is checked both
    // through read and in the copy that get returns.
    block.get()->at("t1s").at("local_id") = 9;
    ASSERT_TRUE(block.apply(false));
    EXPECT_EQ(number(block.read().at("t1s").at("local_id")), 9);
    ASSERT_TRUE(block.apply_defaults(false));
    EXPECT_EQ(number(block.read().at("t1s").at("local_id")), 1);
    EXPECT_EQ(number(block.get()->at("t1s").at("local_id")), 1);
    // There is no fixture here to clean up, so the devices and then the carriers are let go while
    // the program is still running.
    found.clear();
    core::release_carriers();
}

} // namespace
} // namespace zar::e2e
