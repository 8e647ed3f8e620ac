/*
 * Compares the option tables of the device settings with numbers, labels and word widths written
 * out by hand. table_of() hides the enumeration type behind plain numbers and functions,
 * all_tables() gathers one entry per enumeration, and expect_invariants() runs the same checks on
 * each. The tests after that pin single rows through expect_row, expect_unnamed and
 * expect_no_label, mainly where numbers have gaps, where the order is unusual or where similar
 * tables differ. A changed row has to be changed here as well.
 */
#include "core/options/can_options.hpp"
#include "core/options/device_options.hpp"
#include "core/options/ethernet_options.hpp"
#include "core/options/flexray_options.hpp"
#include "core/options/gptp_options.hpp"
#include "core/options/lin_kline_options.hpp"
#include "core/options/media_options.hpp"
#include "core/options/sfp_options.hpp"
#include "core/options/wbms_options.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace zar::core {
namespace {

// One table seen through plain numbers, so a single loop can check all of them.
struct table_case {
    std::string name;
    std::size_t width;
    // Written by hand, while the width beside it comes from the enumeration, so a changed
    // underlying type is noticed.
    std::size_t expected_width;
    std::vector<std::uint32_t> values; // in display order
    // Highest number the underlying word can hold, such as 255 for one byte.
    std::uint32_t max_stored;
    // Points into the table itself, so it stays valid only as long as the table does.
    const std::vector<std::string>* labels;
    std::function<bool(std::uint32_t)> contains_value;
    std::function<bool(const std::string&)> contains_label;
    std::function<std::string(std::uint32_t)> label_of;
    std::function<std::uint32_t(const std::string&)> value_of;
};

// E survives only inside the lambdas, which cast the plain number to the enumeration and back. The
// resulting cases all have one type and fit in one vector.
template <typename E>
table_case table_of(const char* name, std::size_t expected_width, std::vector<std::uint32_t> values)
{
    using word = std::underlying_type_t<E>;
    // Must be a reference: the label pointer and the lambdas below keep referring to this table
    // after the function returns, which a local copy would not survive.
    const auto& table = options_of<E>();
    return {
        name,
        sizeof(word),
        expected_width,
        std::move(values),
        std::numeric_limits<word>::max(),
        &table.labels(),
        [&table](std::uint32_t v) { return table.contains(static_cast<E>(v)); },
        [&table](const std::string& l) { return table.contains(l); },
        [&table](std::uint32_t v) { return table.label_of(static_cast<E>(v)); },
        [&table](const std::string& l) { return static_cast<std::uint32_t>(table.value_of(l)); },
    };
}

// The second argument is a count and not the last number, so (0, 5) gives 0 to 4.
std::vector<std::uint32_t> count_from(std::uint32_t first, std::uint32_t n)
{
    std::vector<std::uint32_t> out(n);
    std::iota(out.begin(), out.end(), first);
    return out;
}

// Widths in bytes and the numbers of each table in display order.
std::vector<table_case> all_tables()
{
    // The numbers follow the order of the labels and not their own size. In can_baud_rate, 11
    // stands between 8 and 9 because its rate, 666667, lies between 500000 and 800000. Tables
    // without gaps use count_from; the others are written out.
    return {
        table_of<can_baud_rate>("can_baud_rate", 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 9, 10}),
        table_of<can_mode>("can_mode", 1, {0, 3}),
        table_of<can_timing_mode>("can_timing_mode", 1, {0, 1}),
        table_of<canfd_baud_rate>("canfd_baud_rate", 1, {8, 9, 12, 13, 14, 16, 17}),
        table_of<canfd_mode>("canfd_mode", 1, count_from(0, 5)),
        table_of<swcan_transceiver>("swcan_transceiver", 1, count_from(0, 5)),
        table_of<swcan_auto_switch>("swcan_auto_switch", 2, count_from(0, 4)),
        table_of<lin_baud_rate>("lin_baud_rate", 4,
                                {4800, 9600, 10400, 10417, 10504, 10593, 10684, 10776, 10870, 10965, 11062, 19200}),
        table_of<lin_mode>("lin_mode", 1, count_from(0, 4)),
        table_of<iso9141_parity>("iso9141_parity", 2, count_from(0, 3)),
        table_of<flexray_mode>("flexray_mode", 2, count_from(0, 5)),
        table_of<flexray_termination_channel>("flexray_termination_channel", 1, count_from(0, 3)),
        table_of<toven2_selectable_network>("toven2_selectable_network", 2, count_from(0, 3)),
        table_of<marlo_selectable_network>("marlo_selectable_network", 2, count_from(0, 3)),
        table_of<toven3_selectable_network>("toven3_selectable_network", 2, count_from(0, 4)),
        table_of<tesksennet_selectable_network>("tesksennet_selectable_network", 2, {0, 2}),
        table_of<power_management>("power_management", 2, count_from(0, 3)),
        table_of<ethernet_link_speed>("ethernet_link_speed", 1, count_from(0, 6)),
        table_of<ae_link_speed>("ae_link_speed", 1, count_from(0, 4)),
        table_of<ae_mode>("ae_mode", 1, count_from(0, 3)),
        table_of<ae_phy_mode>("ae_phy_mode", 1, count_from(0, 2)),
        table_of<ae_spoofing_direction>("ae_spoofing_direction", 1, {1, 0}),
        table_of<tesknorrel_link_speed>("tesknorrel_link_speed", 1, count_from(0, 4)),
        table_of<tesk_gptp_profile>("tesk_gptp_profile", 1, count_from(0, 2)),
        table_of<tesk_gptp_role>("tesk_gptp_role", 1, count_from(0, 4)),
        table_of<tesk_gptp_port>("tesk_gptp_port", 1, count_from(0, 20)),
        table_of<toven3_linux_config_port>("toven3_linux_config_port", 1, count_from(0, 2)),
        table_of<toven3_linux_wifi_antenna>("toven3_linux_wifi_antenna", 1, count_from(0, 2)),
        table_of<toven3_linux_time_sync>("toven3_linux_time_sync", 4, count_from(0, 4)),
        table_of<serdes_camera_mode>("serdes_camera_mode", 1, count_from(0, 3)),
        table_of<serdes_poc_mode>("serdes_poc_mode", 1, count_from(0, 3)),
        table_of<a2b_node_type>("a2b_node_type", 1, count_from(0, 3)),
        table_of<a2b_tdm_mode>("a2b_tdm_mode", 1, count_from(0, 8)),
        table_of<a2b_channel_size>("a2b_channel_size", 1, count_from(0, 2)),
        table_of<sfp_id>("sfp_id", 1, count_from(0, 8)),
        table_of<sfp_link_mode>("sfp_link_mode", 1, {1, 2, 3}),
        table_of<sfp_link_speed>("sfp_link_speed", 1, count_from(0, 6)),
        table_of<sfp_op_mode>("sfp_op_mode", 1, count_from(0, 2)),
        table_of<sfp_serdes_link_speed>("sfp_serdes_link_speed", 1, count_from(0, 8)),
        table_of<brelo4_4_interface>("brelo4_4_interface", 1, count_from(0, 2)),
        table_of<wbms_spi_switch>("wbms_spi_switch", 4, count_from(0, 2)),
        table_of<wbms_spi_type>("wbms_spi_type", 1, count_from(0, 2)),
        table_of<wbms_spi_mode>("wbms_spi_mode", 1, count_from(0, 3)),
        table_of<wbms_fault_servicing_manager>("wbms_fault_servicing_manager", 1, count_from(0, 2)),
        table_of<wbms_gateway_network>("wbms_gateway_network", 1, count_from(0, 4)),
    };
}

void expect_invariants(const table_case& t)
{
    SCOPED_TRACE(t.name);
    EXPECT_EQ(t.width, t.expected_width);

    const auto& labels = *t.labels;
    // Stops on a difference, because the loop below reads both lists with one index.
    ASSERT_EQ(labels.size(), t.values.size());
    // With a repeated label value_of would return the first row for both, and the second could not
    // be reached by its text.
    EXPECT_EQ(std::set<std::string>(labels.begin(), labels.end()).size(), labels.size()) << "repeated label";
    // Guards the expected list itself against a number entered twice.
    EXPECT_EQ(std::set<std::uint32_t>(t.values.begin(), t.values.end()).size(), t.values.size());

    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(labels[i]);
        // A row with this label would look the same as a miss.
        EXPECT_NE(labels[i], "N/A");
        EXPECT_FALSE(labels[i].empty());
        EXPECT_LE(t.values[i], t.max_stored);
        EXPECT_TRUE(t.contains_label(labels[i]));
        // Checks both directions at the same index, which also proves that the labels stand in the
        // expected order.
        EXPECT_EQ(t.value_of(labels[i]), t.values[i]);
        EXPECT_TRUE(t.contains_value(t.values[i]));
        EXPECT_EQ(t.label_of(t.values[i]), labels[i]);
    }

    // The lowest number the table leaves out, and the top of the word, read as the placeholder.
    std::uint32_t missing = 0;
    // Counts up to the first free number: 1 for can_mode with 0 and 3, 5 for a table holding 0 to
    // 4, and 0 for the LIN rates. A table that used each number of its word would push this past
    // the word, and the cast would wrap.
    while (std::find(t.values.begin(), t.values.end(), missing) != t.values.end())
        ++missing;
    // The second number is the top of the word, 255 for one byte, which no table may use as a row.
    for (const auto unnamed : {missing, t.max_stored}) {
        EXPECT_FALSE(t.contains_value(unnamed)) << unnamed;
        EXPECT_EQ(t.label_of(unnamed), "N/A") << unnamed;
    }
    EXPECT_FALSE(t.contains_label("N/A"));
}

TEST(option_tables, every_table_holds_its_invariants)
{
    const auto tables = all_tables();
    // A fixed count, so a table dropped from the list is noticed; adding one means raising it.
    EXPECT_EQ(tables.size(), 45u);
    std::set<std::string> names;
    for (const auto& t : tables) {
        names.insert(t.name);
        expect_invariants(t);
    }
    // Fails when an entry was copied without changing its name.
    EXPECT_EQ(names.size(), tables.size());
}

TEST(option_tables, each_enumeration_reaches_one_instance)
{
    // table_of keeps pointers into these tables, so repeated calls must return the same object and
    // not a new one.
    EXPECT_EQ(&options_of<can_mode>(), &options_of<can_mode>());
    EXPECT_EQ(&options_of<can_mode>().labels(), &options_of<can_mode>().labels());
    // Equal rows, yet a table of their own.
    EXPECT_EQ(options_of<toven2_selectable_network>().labels(), options_of<marlo_selectable_network>().labels());
    // The two tables have unrelated types, so their addresses can be compared only as untyped
    // pointers.
    EXPECT_NE(static_cast<const void*>(&options_of<toven2_selectable_network>()),
              static_cast<const void*>(&options_of<marlo_selectable_network>()));
}

// Checks one row in both directions. E has to be named at the call, as it cannot be deduced from a
// number and a text.
template <typename E>
void expect_row(std::uint32_t value, const std::string& label)
{
    SCOPED_TRACE(label);
    EXPECT_EQ(options_of<E>().label_of(static_cast<E>(value)), label);
    EXPECT_EQ(static_cast<std::uint32_t>(options_of<E>().value_of(label)), value);
}

// The number must fit the underlying word of E. A larger one would be cut by the cast, and a
// different number would be tested.
template <typename E>
void expect_unnamed(std::uint32_t value)
{
    EXPECT_FALSE(options_of<E>().contains(static_cast<E>(value))) << value;
    EXPECT_EQ(options_of<E>().label_of(static_cast<E>(value)), "N/A") << value;
}

template <typename E>
void expect_no_label(const std::string& text)
{
    // Asks contains() and not value_of, since value_of answers a miss with zero, which is a real
    // row in many tables.
    EXPECT_FALSE(options_of<E>().contains(text)) << text;
}

using labels = std::vector<std::string>;

TEST(option_tables, can_bit_rates)
{
    EXPECT_EQ(options_of<can_baud_rate>().labels(),
              (labels{"20000", "33333", "50000", "62500", "83333", "100000", "125000", "250000", "500000", "666667",
                      "800000", "1000000"}));
    // The number is a code and not a rank: 11 is slower than both 9 and 10.
    expect_row<can_baud_rate>(11, "666667");
    expect_row<can_baud_rate>(9, "800000");
    expect_row<can_baud_rate>(10, "1000000");
    expect_row<can_baud_rate>(8, "500000");
    // The same codes are read differently in the two tables. 8 is 500000 in both, but 9 is 800000
    // for CAN and 1000000 for CAN FD.
    expect_row<canfd_baud_rate>(9, "1000000");
    expect_row<canfd_baud_rate>(8, "500000");
    expect_row<canfd_baud_rate>(17, "10000000");
    // Covers numbers below the first row, in the gaps and just past the last row, 17.
    for (const auto unnamed : {0u, 7u, 10u, 11u, 15u, 18u})
        expect_unnamed<canfd_baud_rate>(unnamed);
}

TEST(option_tables, can_modes)
{
    EXPECT_EQ(options_of<can_mode>().labels(), (labels{"Normal", "Listen Only"}));
    expect_row<can_mode>(3, "Listen Only");
    // The table jumps from 0 to 3, so both numbers in between are unnamed.
    expect_unnamed<can_mode>(1);
    expect_unnamed<can_mode>(2);
    EXPECT_EQ(options_of<can_timing_mode>().labels(), (labels{"Baud Rate", "TQ Timing"}));
    EXPECT_EQ(options_of<canfd_mode>().labels(),
              (labels{"None", "Enabled", "Enabled BRS", "Enabled ISO", "Enabled BRS and ISO"}));
    EXPECT_EQ(options_of<swcan_transceiver>().labels(),
              (labels{"Auto", "Enabled", "Disabled", "High Voltage", "High Speed"}));
    expect_row<swcan_auto_switch>(3, "Disabled Resistor Enabled");
}

TEST(option_tables, lin_bit_rate_labels_are_the_rates)
{
    const auto& table = options_of<lin_baud_rate>();
    // Here the stored number is the rate itself, unlike the CAN tables, so the label must be its
    // decimal text.
    for (const auto& label : table.labels())
        EXPECT_EQ(std::to_string(static_cast<std::uint32_t>(table.value_of(label))), label);
    expect_row<lin_baud_rate>(19200, "19200");
    expect_row<lin_baud_rate>(10417, "10417");
    // There is no rounding to the nearest rate: 9601 does not become 9600.
    expect_unnamed<lin_baud_rate>(9601);
    // Zero is what value_of gives for an unknown label, and in this table it is no rate.
    expect_unnamed<lin_baud_rate>(0);
}

TEST(option_tables, flexray)
{
    EXPECT_EQ(options_of<flexray_mode>().labels(), (labels{"Disabled", "Single-Channel (1A)", "Dual-Channel (1A, 1B)",
                                                           "Two Single-Channel (1A, 2A)", "Cold Start"}));
    EXPECT_EQ(options_of<flexray_termination_channel>().labels(), (labels{"Disabled", "100 Ohm", "2.6 kOhm"}));
    // 256 fits the two-byte word and has the low byte 0, so comparing one byte would wrongly find
    // "Disabled".
    expect_unnamed<flexray_mode>(256);
    // The first number past the last row.
    expect_unnamed<flexray_termination_channel>(3);
    expect_unnamed<flexray_termination_channel>(15);
}

TEST(option_tables, selectable_networks)
{
    // This table has 0 and 2 only. The number 1, which is "LSFT CAN" in two of its sister tables,
    // stays unnamed here, and "SW CAN" keeps the 2.
    expect_unnamed<tesksennet_selectable_network>(1);
    expect_row<tesksennet_selectable_network>(2, "SW CAN");
    expect_row<toven2_selectable_network>(1, "LSFT CAN");
    expect_row<marlo_selectable_network>(1, "LSFT CAN");
    expect_row<toven3_selectable_network>(3, "LIN");
    // Of the four tables for selectable networks only the one for toven3 offers LIN, so its label
    // must not turn up in the others.
    expect_no_label<toven2_selectable_network>("LIN");
    expect_no_label<marlo_selectable_network>("LIN");
    expect_no_label<tesksennet_selectable_network>("LIN");
    EXPECT_EQ(options_of<power_management>().labels(), (labels{"Disabled", "Power Management", "Instant Wakeup"}));
}

TEST(option_tables, ethernet_ports)
{
    EXPECT_EQ(options_of<ethernet_link_speed>().labels(),
              (labels{"10Mbps", "100Mbps", "1Gbps", "2.5Gbps", "5Gbps", "10Gbps"}));
    // "Source" is shown first although it is number 1 and "Dest" is 0, so a position in the list
    // cannot be used as the stored number.
    EXPECT_EQ(options_of<ae_spoofing_direction>().labels(), (labels{"Source", "Dest"}));
    expect_row<ae_spoofing_direction>(0, "Dest");
    expect_row<ae_spoofing_direction>(1, "Source");
    expect_row<ae_link_speed>(3, "Auto Negotiate");
    EXPECT_EQ(options_of<tesknorrel_link_speed>().labels(), (labels{"100Mbps", "1000Mbps", "10000Mbps", "Auto"}));
    // The same speed is written "1Gbps" in this table and "1000Mbps" in the one for tesknorrel; a
    // label works only with its own table.
    expect_no_label<ethernet_link_speed>("1000Mbps");
    // The text of a number is no label, even when the number is a row.
    expect_no_label<ethernet_link_speed>("2");
    // Labels are matched with their case: "Auto" is a row here, "auto" is not.
    expect_no_label<ae_mode>("auto");
}

TEST(option_tables, gptp_ports_follow_the_network_names)
{
    const auto& table = options_of<tesk_gptp_port>();
    ASSERT_EQ(table.labels().size(), 20u);
    // The numbers run in blocks: 1 to 12 are AE 01 to 12, 13 to 15 are Ethernet 01 to 03, and 16
    // to 19 are AE 13 to 16. An AE number therefore equals the port number only up to 12; AE 13 is
    // port 16.
    expect_row<tesk_gptp_port>(0, "Disabled");
    expect_row<tesk_gptp_port>(1, "AE 01");
    expect_row<tesk_gptp_port>(12, "AE 12");
    expect_row<tesk_gptp_port>(13, "Ethernet 01");
    expect_row<tesk_gptp_port>(15, "Ethernet 03");
    expect_row<tesk_gptp_port>(16, "AE 13");
    expect_row<tesk_gptp_port>(19, "AE 16");
    // One past the last port.
    expect_unnamed<tesk_gptp_port>(20);
    EXPECT_EQ(options_of<tesk_gptp_role>().labels(), (labels{"Disabled", "Passive", "Master", "Slave"}));
    EXPECT_EQ(options_of<tesk_gptp_profile>().labels(), (labels{"Standard", "Automotive"}));
}

TEST(option_tables, linux_and_time_sync_words_are_looked_up_whole)
{
    expect_row<toven3_linux_config_port>(1, "Ethernet 01");
    expect_row<toven3_linux_time_sync>(3, "GPS Only");
    expect_row<toven3_linux_time_sync>(2, "NTP Only");
    // 259 has the low byte 3 and 0x00010002 has the low half 2. A narrower comparison would report
    // "GPS Only" or "NTP Only" for them.
    expect_unnamed<toven3_linux_time_sync>(259);
    expect_unnamed<toven3_linux_time_sync>(0x00010002);
    // The low byte is 0, which is a row, so this fails too if part of the word is ignored.
    expect_unnamed<wbms_spi_switch>(0x100);
    expect_row<wbms_spi_switch>(1, "External (isoSPI)");
}

TEST(option_tables, media)
{
    EXPECT_EQ(options_of<serdes_camera_mode>().labels(), (labels{"Tap/Repeater", "Splitter", "Custom"}));
    EXPECT_EQ(options_of<serdes_poc_mode>().labels(), (labels{"Disabled", "Supply", "Serializer"}));
    EXPECT_EQ(options_of<a2b_node_type>().labels(), (labels{"Monitor", "Main", "Subordinate"}));
    // The number is a row code and not the figure in the label: 3 is TDM12 and 7 is TDM32.
    expect_row<a2b_tdm_mode>(3, "TDM12");
    expect_row<a2b_tdm_mode>(7, "TDM32");
    // The larger size comes first, as number 0.
    EXPECT_EQ(options_of<a2b_channel_size>().labels(), (labels{"32-bit", "16-bit"}));
}

TEST(option_tables, sfp)
{
    EXPECT_EQ(options_of<sfp_link_mode>().labels(), (labels{"Master", "Slave", "Auto"}));
    // The modes start at 1, so the zero that value_of returns for an unknown label names no mode.
    expect_unnamed<sfp_link_mode>(0);
    expect_row<sfp_link_speed>(0, "Auto Negotiate");
    // "2500BASE-X" and "2.5GBASE-X" are separate rows, and so are "5000BASE-R" and "5GBASE-R".
    // They must not be merged, since each has its own number.
    EXPECT_EQ(options_of<sfp_serdes_link_speed>().labels(),
              (labels{"Auto", "2500BASE-X", "2.5GBASE-X", "5000BASE-R", "5GBASE-R", "10GBASE-R", "5G-USXGMII",
                      "10G-USXGMII"}));
    expect_row<sfp_serdes_link_speed>(0, "Auto");
    expect_row<sfp_serdes_link_speed>(3, "5000BASE-R");
    expect_row<sfp_serdes_link_speed>(4, "5GBASE-R");
    expect_row<sfp_serdes_link_speed>(5, "10GBASE-R");
    expect_row<sfp_serdes_link_speed>(7, "10G-USXGMII");
    expect_row<sfp_id>(1, "FINISAR_FCLF8522P2BTL");
    expect_row<sfp_id>(2, "FS_GB_GE_T");
    expect_row<sfp_id>(7, "KM-E");
    // The ids end at 7, so 8 is the first unnamed one.
    for (const auto unnamed : {8u, 15u})
        expect_unnamed<sfp_id>(unnamed);
}

TEST(option_tables, wireless_bms)
{
    // Written without the blank that the network's display name has, "DW CAN 01". A name from
    // cm_net_name therefore finds nothing in this table.
    expect_row<wbms_gateway_network>(1, "DWCAN 01");
    expect_row<wbms_gateway_network>(3, "UDP Multicast");
    expect_no_label<wbms_gateway_network>("DW CAN 01");
    expect_row<wbms_spi_mode>(2, "PMS Emulation");
    // The modes end at 2; 3 is the first number past them.
    for (const auto unnamed : {3u, 7u})
        expect_unnamed<wbms_spi_mode>(unnamed);
    EXPECT_EQ(options_of<wbms_spi_type>().labels(), (labels{"WIL", "Raw"}));
    EXPECT_EQ(options_of<wbms_fault_servicing_manager>().labels(), (labels{"Manager 0", "Manager 1"}));
}

TEST(option_tables, one_label_has_other_numbers_in_other_tables)
{
    // A label means something only together with its enumeration. "Auto Negotiate" is 3 or 0,
    // "Master" is 0, 1 or 2 and "Auto" is 0, 1 or 3, depending on the table, so numbers must not
    // be carried from one table to another.
    expect_row<ae_link_speed>(3, "Auto Negotiate");
    expect_row<sfp_link_speed>(0, "Auto Negotiate");
    expect_row<ae_mode>(1, "Master");
    expect_row<sfp_link_mode>(1, "Master");
    expect_row<tesk_gptp_role>(2, "Master");
    expect_row<wbms_spi_mode>(0, "Master");
    expect_row<ae_mode>(0, "Auto");
    expect_row<toven3_linux_time_sync>(1, "Auto");
    expect_row<tesknorrel_link_speed>(3, "Auto");
    expect_row<sfp_link_mode>(3, "Auto");
    expect_row<can_mode>(0, "Normal");
    expect_row<lin_mode>(2, "Normal");
    // "Disabled" is not zero everywhere: here it is 2, because "Auto" and "Enabled" come first.
    expect_row<swcan_transceiver>(2, "Disabled");
    expect_row<swcan_auto_switch>(0, "Disabled");
}

} // namespace
} // namespace zar::core
