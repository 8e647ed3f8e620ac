/*
 * Checks the JSON text made from the two 256-byte tables of a module, identification and
 * diagnostics. Each test builds a table, renders it, parses the text back and compares key order,
 * nesting and values. The parser type keeps members in the order of the text, which lets the tests
 * treat order as part of the format. Values are expected as raw byte numbers, without decoding to
 * text or units.
 */
#include "core/sfp/sfp_tables.hpp"
#include "devsim/sfp/sfp_model.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zar::core {
namespace {

using ordered = nlohmann::ordered_json;

// Turns the simulator's vector into the fixed array that the JSON functions are given. The source
// must hold at least 256 bytes, since copy_n does not check, and anything after them is ignored.
std::array<std::uint8_t, 256> table_of(const devsim::byte_vector& bytes)
{
    std::array<std::uint8_t, 256> out{};
    std::copy_n(bytes.begin(), out.size(), out.begin());
    return out;
}

// Gives the member names of one level in document order. That order is meaningful with
// ordered_json; the default json type would sort the names.
std::vector<std::string> keys(const ordered& object)
{
    std::vector<std::string> out;
    for (const auto& [key, value] : object.items())
        out.push_back(key);
    return out;
}

TEST(sfp_tables, TheIdentificationTableKeepsOrderNestingAndRawBytes)
{
    // The last argument asks for a module in its bootloader, which the 0xAA expected at the end
    // depends on.
    const auto bytes = table_of(devsim::sfp_identification_table(*devsim::find_sfp_model("sfp-km-e"), "SE0001", true));
    const std::string text = sfp_msa_json(bytes);
    // Compared as text, because parsing drops the layout: this pins the four-space indent along
    // with the first two members.
    EXPECT_TRUE(text.starts_with("{\n    \"id\": 3,\n    \"ext_id\": 4,\n"));
    const ordered parsed = ordered::parse(text);
    // The names and their order are both part of the output, so renaming or moving a member fails
    // here.
    EXPECT_EQ(keys(parsed), (std::vector<std::string>{"id",
                                                      "ext_id",
                                                      "connector",
                                                      "tranceiver_0",
                                                      "encoding",
                                                      "br_nominal",
                                                      "rate",
                                                      "link_len_fiber_0",
                                                      "link_len_copper",
                                                      "link_len_fiber_1",
                                                      "vendor_name",
                                                      "tranceiver_2",
                                                      "vendor_oui",
                                                      "vendor_part_number",
                                                      "vendor_revision",
                                                      "wavelength",
                                                      "speed_fiber",
                                                      "cc_base",
                                                      "options",
                                                      "br_max",
                                                      "br_min",
                                                      "vendor_serial",
                                                      "vendor_manufacture_date",
                                                      "diag_type",
                                                      "enhanced_options",
                                                      "sff_8472_compliance",
                                                      "cc_ext",
                                                      "vendor_specific",
                                                      "reserved"}));
    std::vector<int> vendor{'Z', 'a', 'r', 'v', 'a', 'n', 'e'};
    // The name has 7 letters and the field 16 bytes, so 9 spaces, each shown as 32, fill the rest.
    vendor.resize(16, 32);
    EXPECT_EQ(parsed["vendor_name"], ordered(vendor));
    // The reserved part is the upper half of the 256 bytes.
    EXPECT_EQ(parsed["reserved"].size(), 128u);
    // The numbers are character codes: 50,52 is "24", 48,53 is "05", 49,55 is "17" and the lot
    // 48,49 is "01". Ordered objects compare member by member in sequence, so the order inside the
    // date counts too.
    EXPECT_EQ(parsed["vendor_manufacture_date"], ordered::parse(R"({"year":[50,52],"month":[48,53],"day":[49,55],
                                                                     "lot":[48,49]})"));
    const ordered& vendor_specific = parsed["vendor_specific"];
    EXPECT_EQ(keys(vendor_specific), (std::vector<std::string>{"multi_g", "is_in_bootloader", "reserved0"}));
    EXPECT_EQ(keys(vendor_specific["multi_g"]),
              (std::vector<std::string>{"mdio_bridge", "persistent_settings", "status", "serdes_link_speed",
                                        "reserved0", "tc10_sleep_active", "reserved1", "pcb_sn"}));
    // A single byte appears as a plain number, whereas a field of several bytes such as pcb_sn
    // becomes a list.
    EXPECT_EQ(vendor_specific["multi_g"]["serdes_link_speed"], 8);
    EXPECT_EQ(vendor_specific["multi_g"]["pcb_sn"].size(), 16u);
    EXPECT_EQ(vendor_specific["is_in_bootloader"], 0xAA);
}

TEST(sfp_tables, TheDiagnosticsTableShowsEveryMemberRaw)
{
    std::array<std::uint8_t, 256> bytes{};
    // Each byte holds its own offset, so a number found in the JSON names the position it was read
    // from, and a member taken from the wrong place shows at once.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    const ordered parsed = ordered::parse(sfp_dmi_json(bytes));
    EXPECT_EQ(keys(parsed),
              (std::vector<std::string>{"alarm_warning_thresholds", "ext_cal_constants", "reserved0", "cc_dmi",
                                        "diagnostics", "alarm_warning_flags", "ext_mod_ctrl_status", "vendor_specific",
                                        "page_select", "user_eeprom", "vendor_control"}));
    // 120 bytes from offset 128 end at 247, which leaves the last eight bytes of the table outside
    // this member.
    EXPECT_EQ(parsed["user_eeprom"].size(), 120u);
    EXPECT_EQ(parsed["user_eeprom"][0], 128);
    EXPECT_EQ(parsed["cc_dmi"], 95);
    EXPECT_EQ(parsed["page_select"], 127);
    // Pairs stay as two bytes in table order and are not joined into a 16-bit number: temperature
    // is [96,97] and not 24673. The block runs from 96 to 111 without a gap.
    EXPECT_EQ(parsed["diagnostics"], ordered::parse(R"({"temperature":[96,97],"vcc":[98,99],"tx_bias":[100,101],
        "tx_power":[102,103],"rx_power":[104,105],"laser_temp_wavelength":[106,107],"tec_current":[108,109],
        "status_control":110,"reserved":111})"));
}

} // namespace
} // namespace zar::core
