/*
 * Checks how enumerated settings are turned from stored little-endian numbers into label text and
 * back. One test runs through the listed enum types and the labels in their option tables; the
 * case tables then call field_codec directly for numbers without a label and for values that must
 * be refused. The last two tests go through settings_serializer with a small struct, where
 * messages gain the field's path and a refused field ends the write. The rule that ties reading to
 * writing is N/A: it is shown for an unknown number, and writing it keeps what is stored.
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
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>
#include <vector>

namespace zar::core {
namespace {

using fixtures::log_recorder;
using bytes = std::vector<std::uint8_t>;

// Carries a list of types as one empty object, so that a call can deduce them as a pack.
template <class... E>
struct type_list {};

using every_enumerated_setting =
    type_list<can_baud_rate, can_mode, can_timing_mode, canfd_baud_rate, canfd_mode, swcan_transceiver,
              swcan_auto_switch, toven2_selectable_network, marlo_selectable_network, toven3_selectable_network,
              tesksennet_selectable_network, power_management, brelo4_4_interface, toven3_linux_config_port,
              toven3_linux_wifi_antenna, toven3_linux_time_sync, ethernet_link_speed, ae_link_speed, ae_mode,
              ae_phy_mode, ae_spoofing_direction, tesknorrel_link_speed, flexray_mode, flexray_termination_channel,
              tesk_gptp_profile, tesk_gptp_role, tesk_gptp_port, lin_baud_rate, lin_mode, iso9141_parity,
              serdes_camera_mode, serdes_poc_mode, a2b_node_type, a2b_tdm_mode, a2b_channel_size, sfp_id, sfp_link_mode,
              sfp_link_speed, sfp_op_mode, sfp_serdes_link_speed, wbms_spi_switch, wbms_spi_type, wbms_spi_mode,
              wbms_fault_servicing_manager, wbms_gateway_network>;

// Builds the expected bytes without using the codec: the number, low byte first, in as many bytes
// as E has, then guard bytes of 0xEE. With one guard byte, a four-byte 19200 (0x4B00) gives 00 4B
// 00 00 EE.
template <class E>
bytes little_endian(E number, std::size_t guard_bytes)
{
    // Goes through the underlying type because a scoped enum does not convert to an integer by
    // itself. Widening to 64 bits keeps the shift by 8 valid even for one-byte enums.
    auto n = static_cast<std::uint64_t>(static_cast<std::underlying_type_t<E>>(number));
    bytes out;
    for (std::size_t i = 0; i < sizeof(E); ++i, n >>= 8)
        out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), guard_bytes, 0xEE);
    return out;
}

// Each label stores its table's number in the field's own width, touches no byte past the field
// and reads back as the same label, without a message.
template <class E>
void check_every_label_round_trips()
{
    const auto& table = options_of<E>();
    // Without this an empty table would pass, since the loop below would check nothing.
    ASSERT_FALSE(table.labels().empty());
    for (const auto& label : table.labels()) {
        SCOPED_TRACE(label);
        event_manager events;
        log_recorder log(events);
        // One byte longer than the field and filled with 0xEE, so both a write past the end and a
        // field byte left unwritten can show.
        bytes field(sizeof(E) + 1, 0xEE);
        // A failure here returns from this function alone; the remaining enum types are still
        // checked.
        ASSERT_TRUE(field_codec<E>::write(value(label.c_str()), field.data(), &events));
        EXPECT_EQ(field, little_endian(table.value_of(label), 1));
        EXPECT_EQ(field_codec<E>::read(field.data(), &events), value(label.c_str()));
        EXPECT_TRUE(log.entries.empty());
    }
}

TEST(enum_converters, every_label_of_every_table_round_trips_in_its_width)
{
    // The lambda deduces the types from the type_list argument, and the comma fold runs the check
    // for them one after another.
    []<class... E>(type_list<E...>) { (check_every_label_round_trips<E>(), ...); }(every_enumerated_setting{});
}

using codec_read = value (*)(const std::uint8_t*, event_manager*);
using codec_write = bool (*)(const value&, std::uint8_t*, event_manager*);

// Holds the codec as a plain function pointer, so one table can mix enum types of different
// widths. The length of field must match the width of the enum behind read.
struct enum_read_case {
    std::string name;
    codec_read read;
    bytes field;
    std::string label;
    std::string message; // empty: none
};

TEST(enum_converters, read_gives_the_label_or_na_with_the_stored_number)
{
    // The number in the message is the whole field, low byte first: {0x00, 0x01} is 256, not 0 or
    // 1, and four 0xFF bytes are reported as the unsigned 4294967295. The messages have no path in
    // front because the codec is called without a serializer.
    const std::vector<enum_read_case> cases = {
        {"can_mode 3", &field_codec<can_mode>::read, {0x03}, "Listen Only", ""},
        {"can_mode 1", &field_codec<can_mode>::read, {0x01}, "N/A", "Invalid option: 1"},
        {"can_baud_rate 11", &field_codec<can_baud_rate>::read, {0x0B}, "666667", ""},
        {"canfd_baud_rate 10", &field_codec<canfd_baud_rate>::read, {0x0A}, "N/A", "Invalid option: 10"},
        {"iso9141_parity 1", &field_codec<iso9141_parity>::read, {0x01, 0x00}, "Even", ""},
        {"iso9141_parity high byte", &field_codec<iso9141_parity>::read, {0x00, 0x01}, "N/A", "Invalid option: 256"},
        {"lin_baud_rate 19200", &field_codec<lin_baud_rate>::read, {0x00, 0x4B, 0x00, 0x00}, "19200", ""},
        {"lin_baud_rate all ones",
         &field_codec<lin_baud_rate>::read,
         {0xFF, 0xFF, 0xFF, 0xFF},
         "N/A",
         "Invalid option: 4294967295"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        event_manager events;
        log_recorder log(events);
        EXPECT_EQ(c.read(c.field.data(), &events), value(c.label.c_str()));
        if (c.message.empty()) {
            EXPECT_TRUE(log.entries.empty());
        } else {
            // Stops before entries[0] is used, which would be out of range if nothing was logged.
            ASSERT_EQ(log.entries.size(), 1u);
            EXPECT_EQ(log.entries[0].first, c.message);
            EXPECT_EQ(log.entries[0].second, event_level::error);
        }
    }
}

// Holds a valid label, so a refusal can come only from the value being a list.
value list_value()
{
    value v;
    v = value::array_type{value("Normal")};
    return v;
}

// As with the list, the label inside is valid and must not be picked out of the object.
value object_value()
{
    return value(value::object_type{{"label", value("Normal")}});
}

// before supplies both the field's width and the content that a refusal or N/A must leave in
// place.
struct enum_write_case {
    std::string name;
    codec_write write;
    bytes before;
    value input;
    bytes after;
    std::string message; // empty: written without a message
};

TEST(enum_converters, write_takes_a_label_or_its_text_and_refuses_the_rest)
{
    // A scalar is compared with the labels by its text, exactly and with case and spaces counting.
    // The integer 666667 therefore matches the label "666667" and stores 11, while 3 is refused
    // for can_mode although 3 is the number behind "Listen Only". A real 500000.0 becomes
    // "500000.000000" and matches nothing. Lists, objects and empty values have no such text and
    // give "Expected string" instead. In the last case the field holds 0x2580, which is 9600, and
    // keeps it when 9601 is refused.
    const std::vector<enum_write_case> cases = {
        {"label", &field_codec<can_mode>::write, {0x00}, value("Listen Only"), {0x03}, ""},
        {"label in other case",
         &field_codec<can_mode>::write,
         {0x00},
         value("listen only"),
         {0x00},
         "Invalid option: listen only"},
        {"label with a space",
         &field_codec<can_mode>::write,
         {0x00},
         value("Normal "),
         {0x00},
         "Invalid option: Normal "},
        {"stored number is not a label",
         &field_codec<can_mode>::write,
         {0x00},
         value(std::uint64_t{3}),
         {0x00},
         "Invalid option: 3"},
        {"bool", &field_codec<can_mode>::write, {0x00}, value(true), {0x00}, "Invalid option: true"},
        {"list", &field_codec<can_mode>::write, {0x00}, list_value(), {0x00}, "Expected string"},
        {"object", &field_codec<can_mode>::write, {0x00}, object_value(), {0x00}, "Expected string"},
        {"empty value", &field_codec<can_mode>::write, {0x00}, value(), {0x00}, "Expected string"},
        {"N/A keeps a number without a label", &field_codec<can_mode>::write, {0x01}, value("N/A"), {0x01}, ""},
        {"N/A keeps a labelled number", &field_codec<can_mode>::write, {0x03}, value("N/A"), {0x03}, ""},
        {"rate text", &field_codec<can_baud_rate>::write, {0x00}, value("666667"), {0x0B}, ""},
        {"rate number", &field_codec<can_baud_rate>::write, {0x00}, value(std::uint64_t{666667}), {0x0B}, ""},
        {"unsigned 500000", &field_codec<can_baud_rate>::write, {0x00}, value(std::uint64_t{500000}), {0x08}, ""},
        {"signed 500000", &field_codec<can_baud_rate>::write, {0x00}, value(std::int64_t{500000}), {0x08}, ""},
        {"real 500000",
         &field_codec<can_baud_rate>::write,
         {0x07},
         value(500000.0),
         {0x07},
         "Invalid option: 500000.000000"},
        {"bool rate", &field_codec<can_baud_rate>::write, {0x07}, value(true), {0x07}, "Invalid option: true"},
        {"list rate", &field_codec<can_baud_rate>::write, {0x07}, list_value(), {0x07}, "Expected string"},
        {"16-bit", &field_codec<iso9141_parity>::write, {0xFF, 0xFF}, value("Odd"), {0x02, 0x00}, ""},
        {"32-bit",
         &field_codec<lin_baud_rate>::write,
         {0xFF, 0xFF, 0xFF, 0xFF},
         value(std::uint64_t{19200}),
         {0x00, 0x4B, 0x00, 0x00},
         ""},
        {"32-bit N/A",
         &field_codec<lin_baud_rate>::write,
         {0xFF, 0xFF, 0xFF, 0xFF},
         value("N/A"),
         {0xFF, 0xFF, 0xFF, 0xFF},
         ""},
        {"32-bit unknown rate",
         &field_codec<lin_baud_rate>::write,
         {0x80, 0x25, 0x00, 0x00},
         value(std::uint64_t{9601}),
         {0x80, 0x25, 0x00, 0x00},
         "Invalid option: 9601"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        event_manager events;
        log_recorder log(events);
        bytes field = c.before;
        // The expected result follows from the message column: an empty message means the write
        // must return true, also for N/A, which changes nothing.
        EXPECT_EQ(c.write(c.input, field.data(), &events), c.message.empty());
        EXPECT_EQ(field, c.after);
        if (c.message.empty()) {
            EXPECT_TRUE(log.entries.empty());
        } else {
            ASSERT_EQ(log.entries.size(), 1u);
            EXPECT_EQ(log.entries[0].first, c.message);
            EXPECT_EQ(log.entries[0].second, event_level::error);
        }
    }
}

#pragma pack(push, 2)

// Mixes one-, one-, two- and four-byte enums at offsets 0, 1, 2 and 4, which fill the 8 bytes
// given to ZAR_SETTINGS_FIELDS without a gap.
struct channel {
    can_mode mode;
    can_baud_rate baud_rate;
    iso9141_parity parity;
    lin_baud_rate lin_rate;
};
ZAR_SETTINGS_FIELDS(channel, 8, (mode)(baud_rate)(parity)(lin_rate));

#pragma pack(pop)

// mode 1 (no label), baud_rate 8, parity 2, lin_rate 19200.
const bytes sample_channel{0x01, 0x08, 0x02, 0x00, 0x00, 0x4B, 0x00, 0x00};

TEST(enum_converters, a_block_read_with_an_unknown_number_writes_back_unchanged)
{
    event_manager events;
    log_recorder log(events);
    settings_serializer<channel> serializer(&events);
    bytes block = sample_channel;

    // The unknown mode does not end the read: the three fields after it still get their labels.
    const value tree = serializer.get(block.data(), 8);
    EXPECT_EQ(tree, value(value::object_type{{"mode", value("N/A")},
                                             {"baud_rate", value("500000")},
                                             {"parity", value("Odd")},
                                             {"lin_rate", value("19200")}}));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nReading mode: \n  Invalid option: 1");

    // Writes into the block that was read. N/A keeps whatever the target holds, so in another
    // block mode would keep that block's number rather than become 1.
    EXPECT_TRUE(serializer.set(tree, block.data(), 8));
    EXPECT_EQ(block, sample_channel);
    // Still the one entry from reading; writing N/A back adds no message.
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST(enum_converters, an_invalid_label_stops_the_write_before_later_fields)
{
    event_manager events;
    log_recorder log(events);
    settings_serializer<channel> serializer(&events);
    bytes block = sample_channel;

    // The label differs from "Listen Only" by one letter's case. baud_rate is given a value that
    // differs from the sample's 500000, so a write that went on would be visible.
    const value tree(value::object_type{{"mode", value("Listen only")}, {"baud_rate", value("1000000")}});
    EXPECT_FALSE(serializer.set(tree, block.data(), 8));
    // mode keeps its 1 and baud_rate its 8, since fields are written in order and the first
    // refusal ends the write.
    EXPECT_EQ(block, sample_channel);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting mode: \n  Invalid option: Listen only");
    EXPECT_EQ(log.entries[0].second, event_level::error);
}

} // namespace
} // namespace zar::core
