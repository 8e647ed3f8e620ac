/*
 * Tests how the answers of a device become the sections of label and text that describe its
 * hardware. The first group calls hardware_rows with facts built by hand, which makes each length,
 * value and network id easy to choose. The second group runs orvix_hardware_info over simulated
 * devices, so the facts come from real requests. An answer that is missing leaves out its rows or
 * its whole section instead of showing empty values.
 */
#include "core/device/orvix/hardware_rows.hpp"
#include "core/device/orvix/orvix_hardware_info.hpp"
#include "devsim/models/model_profiles.hpp"
#include "tests/support/device/model_sim.hpp"
#include "tests/support/device/test_device.hpp"
#include "zarorv/models/model_classes.hpp"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using NetID = zarorv::Network::NetID;
using sections = hardware_info::sections;
using rows = std::map<std::string, std::string>;

// Holds 02 as its first byte, so the expected texts also show that leading zeros are kept.
const zarorv::Device::MACAddress board_mac{0x02, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};

// A serial-number reply of `size` bytes: command, serial 1234, four spare bytes, the MAC address
// and a PCB serial of `pcb` padded with zeros, cut to `size`.
std::shared_ptr<zarorv::SerialNumberMessage> serial_reply(std::size_t size, const std::string& pcb = "PCB-7")
{
    // The serial is little-endian: D2 04 00 00 is 0x04D2, or 1234. These 9 bytes put the MAC
    // address at bytes 9 to 14, so it is complete from a size of 15, and the PCB serial begins at
    // byte 15.
    std::vector<std::uint8_t> payload{0xA1, 0xD2, 0x04, 0, 0, 0, 0, 0, 0};
    payload.insert(payload.end(), board_mac.begin(), board_mac.end());
    payload.insert(payload.end(), pcb.begin(), pcb.end());
    // Both cuts and pads: a size of 14 drops the last MAC byte, while 31 fills the text PCB-7 with
    // zeros up to 16 bytes.
    payload.resize(size);
    return zarorv::SerialNumberMessage::read(payload);
}

hardware_facts serial_only(std::shared_ptr<zarorv::SerialNumberMessage> reply)
{
    hardware_facts facts;
    // The displayed serial is taken from here and not from the reply, which is why it is there
    // even when the reply is null.
    facts.serial = "TV1234";
    facts.serial_reply = std::move(reply);
    return facts;
}

TEST(HardwareRows, TheSerialReplysLengthDecidesThePcbSerialAndTheMacAddress)
{
    const rows serial_number{{"Serial Number", "TV1234"}};
    const rows with_pcb{{"PCB Serial", "PCB-7"}, {"Serial Number", "TV1234"}};
    const rows one_mac{{"MAC Address", "02:1a:2b:3c:4d:5e"}};
    // The limits are 15 and 31 bytes, that is 9 + 6 for the MAC address and 16 more for the PCB
    // serial. With 14 bytes the network section exists but is empty, whereas without a reply it is
    // absent. With 30 bytes the PCB serial is one byte short and gets no row, and neither does one
    // made only of zeros.
    const struct {
        const char* name;
        std::shared_ptr<zarorv::SerialNumberMessage> reply;
        sections expected;
    } cases[] = {
        {"no reply", nullptr, {{"Hardware", serial_number}}},
        {"14 bytes", serial_reply(14), {{"Hardware", serial_number}, {"Network/IO", {}}}},
        {"15 bytes", serial_reply(15), {{"Hardware", serial_number}, {"Network/IO", one_mac}}},
        {"30 bytes", serial_reply(30), {{"Hardware", serial_number}, {"Network/IO", one_mac}}},
        {"31 bytes, zero PCB serial", serial_reply(31, ""), {{"Hardware", serial_number}, {"Network/IO", one_mac}}},
        {"31 bytes", serial_reply(31), {{"Hardware", with_pcb}, {"Network/IO", one_mac}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hardware_rows(serial_only(c.reply)), c.expected);
    }
}

TEST(HardwareRows, HardwareAndScriptAnswersGiveTheirRowsInTheirWords)
{
    auto facts = serial_only(nullptr);
    facts.hardware = std::make_shared<zarorv::HardwareInfo>();
    // Stored as 5, 11, 2023 and shown as 11/5/2023: the first two values change places in the
    // text.
    facts.hardware->manufactureDate = {5, 11, 2023};
    facts.hardware->hardwareRevision = {3, 1};
    // Shown as 2.10, not 2.1: the two parts are separate whole numbers, not a decimal fraction.
    facts.hardware->bootloaderVersion = {2, 10};
    facts.script = std::make_shared<zarorv::ScriptStatusMessage>();
    facts.script->version = 7;
    // The top value of a byte, which has to appear as the number 255 and not as a character.
    facts.script->errorCount = 255;
    facts.script->maxSizeKb = 512;

    const sections expected{
        {"Hardware",
         {{"Serial Number", "TV1234"},
          {"Manufacture Date", "11/5/2023"},
          {"Hardware Revision", "3.1"},
          {"Bootloader Version", "2.10"}}},
        {"Kinlet",
         {{"Kinlet Status", "Inactive"},
          {"Kinlet Version", "7"},
          {"Kinlet Errors", "255"},
          {"Kinlet Max Size", "512KB"}}},
    };
    EXPECT_EQ(hardware_rows(facts), expected);

    // Only this flag changes between the two calls; before it was set, the same facts gave
    // Inactive.
    facts.script->running = true;
    EXPECT_EQ(hardware_rows(facts).at("Kinlet").at("Kinlet Status"), "Active");
}

TEST(HardwareRows, MacTextIsLowercaseZeroFilledHex)
{
    EXPECT_EQ(mac_text(board_mac), "02:1a:2b:3c:4d:5e");
    // Covers bytes below 16, which need a zero in front, as well as 00 and FF.
    EXPECT_EQ(mac_text({0, 0xFF, 0x0A, 0xB0, 1, 0}), "00:ff:0a:b0:01:00");
}

TEST(HardwareRows, NetworksAreNamedFromTheLibrarysTableWithSubDevicesResolved)
{
    // Known ids sit beside neighbours without a name, such as 42 and 43 or 570 and 571. In the
    // second sub-device, 8704 + 93 = 8797 has to resolve to the same name as 93, and 8704 + 43 =
    // 8747 stays as invalid as 43.
    const struct {
        std::uint16_t id;
        const char* name;
    } cases[] = {
        {2, "DW CAN 08"},
        {42, "DW CAN 02"},
        {43, "Invalid Network"},
        {570, "LIN 16"},
        {571, "Invalid Network"},
        {93, "Ethernet 01"},
        // The first sub-device's old ids index the library's base table: 100 is its "Orvix".
        {100, "Orvix"},
        // The second sub-device's ids are its base ids plus 8704.
        {8704 + 93, "Ethernet 01"},
        {8704 + 520, "Ethernet 02"},
        {8704 + 43, "Invalid Network"},
    };
    // The id is printed on failure, since several cases expect the same name.
    for (const auto& c : cases)
        EXPECT_EQ(mac_label(static_cast<NetID>(c.id)), std::string("MAC Address (") + c.name + ")") << c.id;
}

TEST(HardwareRows, EachNetworkGetsItsRowAndNamesThatCollideKeepTheLowerId)
{
    // This reply carries a MAC address of its own, yet no plain MAC Address row is expected: the
    // listed networks take its place.
    auto facts = serial_only(serial_reply(31));
    // 600 and 43 both lack a name and so share the label Invalid Network. 600 stands first in the
    // list, but 43 is the lower id, so the address ending in 04 is kept and the one ending in 06
    // is dropped.
    facts.mac_addresses = {
        {static_cast<NetID>(8704 + 93), board_mac},
        {static_cast<NetID>(8704 + 520), {2, 0, 0, 0, 0, 2}},
        {static_cast<NetID>(600), {2, 0, 0, 0, 0, 6}},
        {static_cast<NetID>(43), {2, 0, 0, 0, 0, 4}},
    };
    const rows expected{
        {"MAC Address (Ethernet 01)", "02:1a:2b:3c:4d:5e"},
        {"MAC Address (Ethernet 02)", "02:00:00:00:00:02"},
        {"MAC Address (Invalid Network)", "02:00:00:00:00:04"},
    };
    EXPECT_EQ(hardware_rows(facts).at("Network/IO"), expected);
}

// ---- against simulated devices ----

TEST(OrvixHardwareInfo, ATovenThreeReportsEveryRowOfItsProfile)
{
    const auto library = test_support::simulatedModel<zarorv::OrvixTOVEN3>("X71234", [](devsim::device_profile& p) {
        // The model's profile replaces the whole struct, so the fields set by this test have to
        // follow it.
        p = devsim::model_profile("toven3", "X71234");
        p.pcb_serial = "PCB-0042";
        // The ids 29 and 57 come out below as Ethernet 01 and Ethernet 02.
        p.mac_addresses = {{{29, board_mac}, {57, {2, 0, 0x5A, 0, 0, 0x57}}}};
    });
    ASSERT_TRUE(library->com->open());
    orvix_hardware_info info{library};

    // The PCB serial and the two addresses are those set above; the remaining values come with the
    // simulated model.
    const sections expected{
        {"Hardware",
         {{"Serial Number", "X71234"},
          {"PCB Serial", "PCB-0042"},
          {"Manufacture Date", "11/5/2023"},
          {"Hardware Revision", "5.0"},
          {"Bootloader Version", "2.1"}}},
        {"Network/IO",
         {{"MAC Address (Ethernet 01)", "02:1a:2b:3c:4d:5e"}, {"MAC Address (Ethernet 02)", "02:00:5a:00:00:57"}}},
        {"Kinlet",
         {{"Kinlet Status", "Inactive"}, {"Kinlet Version", "5"}, {"Kinlet Errors", "0"}, {"Kinlet Max Size", "64KB"}}},
    };
    EXPECT_EQ(info.rows(), expected);
    EXPECT_TRUE(info.tables().empty());
    library->com->close();
}

TEST(OrvixHardwareInfo, AModelWithoutTheMacListShowsTheSerialRepliesAddressUnderEthernet01)
{
    const auto library = test_support::simulatedModel<zarorv::OrvixTOVEN>("50000", [](devsim::device_profile& p) {
        p.mac = board_mac;
        p.script_engine_version = 3;
    });
    ASSERT_TRUE(library->com->open());
    // hardware_rows on its own labels this address plainly as MAC Address; here rows() gives it
    // the name of a network, as if it had come from a list.
    EXPECT_EQ(orvix_hardware_info{library}.rows().at("Network/IO"),
              (rows{{"MAC Address (Ethernet 01)", mac_text(board_mac)}}));
    library->com->close();
}

// Waits out the library's time-outs once: about 3 s, most of it the script status.
TEST(OrvixHardwareInfo, ASilentDeviceGivesOnlyItsSerialNumber)
{
    const auto library = test_support::test_device::make(test_support::sample_profile());
    ASSERT_TRUE(library->com->open());
    // Set after the opening, so the silence affects only the requests made by rows().
    library->driver().set_faults({.silent = true});
    // The serial number is known without asking the device; the network and Kinlet sections are
    // missing, not empty.
    EXPECT_EQ(orvix_hardware_info{library}.rows(), (sections{{"Hardware", {{"Serial Number", "TV1234"}}}}));
    library->com->close();
}

} // namespace
} // namespace zar::core
