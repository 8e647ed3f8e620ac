/*
 * Holds the data of the SFP modules and builds from it the bytes they show: a factory block and
 * two 256-byte tables. The tables start as zeros and are filled at fixed offsets, and each check
 * code is computed only after the bytes it covers are in place. The model list is built on first
 * use and lives until the program ends, so pointers into it stay good.
 */
#include "devsim/sfp/sfp_model.hpp"

#include <algorithm>
#include <numeric>

namespace zar::devsim {
namespace {

constexpr std::size_t sfp_table_size = 256;
constexpr std::size_t sfp_text_width = 16;

// Fills with blanks, not zeros, and cuts text longer than `width`. The field must lie within the
// table, as nothing here checks it.
void put_padded(byte_vector& table, std::size_t offset, std::string_view text, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        table[offset + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
}

} // namespace

const std::vector<sfp_model>& sfp_models()
{
    static const std::vector<sfp_model> models{
        {"sfp-km-a", "SFP-KM-A", "SA", {0, 3, 0, 1, 1, 0}, {}, 0x00, false},
        {"sfp-km-b", "SFP-KM-B", "SB", {2, 1, 0, 0, 1, 0}, {}, 0x00, false},
        {"sfp-km-c", "SFP-KM-C", "SC", {5, 1, 0, 0, 1, 0}, {}, 0x0C, true},
        {"sfp-km-d",
         "SFP-KM-D",
         "SD",
         {0, 3, 0, 0, 1, 0},
         {0, 128, 8, 1, 32, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         0x00,
         false},
        {"sfp-km-e", "SFP-KM-E", "SE", {5, 1, 0, 0, 1, 0}, {}, 0x08, true},
    };
    return models;
}

byte_vector sfp_factory_block(const sfp_model& model)
{
    constexpr std::size_t block_size = 22;
    byte_vector block(model.factory_head.begin(), model.factory_head.end());
    block.resize(block_size, 0);
    // The tail has to fit in the 16 bytes left after the six of the head; the one that is not
    // empty fills them exactly.
    std::copy(model.factory_tail.begin(), model.factory_tail.end(), block.begin() + model.factory_head.size());
    return block;
}

const sfp_model* find_sfp_model(std::string_view name)
{
    const auto& models = sfp_models();
    const auto found = std::find_if(models.begin(), models.end(), [name](const auto& m) { return m.name == name; });
    return found == models.end() ? nullptr : &*found;
}

std::optional<std::string> sfp_serial_error(const sfp_model& model, std::string_view serial)
{
    const auto fits = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); };
    // The prefix is tested first, so the offset into the serial is valid. Two letters and 14
    // characters make 16, the width of the serial field, so an accepted serial is never cut. The
    // prefix alone is accepted too.
    if (!serial.starts_with(model.serial_prefix) || serial.size() > model.serial_prefix.size() + 14 ||
        !std::all_of(serial.begin() + static_cast<std::ptrdiff_t>(model.serial_prefix.size()), serial.end(), fits))
        return "the serial of an " + std::string(model.name) + " is " + std::string(model.serial_prefix) +
               " and up to 14 of 0-9 and A-Z, not " + std::string(serial);
    return std::nullopt;
}

std::uint8_t sfp_check_code(byte_view bytes)
{
    // Added up as unsigned int and then cut to a byte: 0xFF and 0x02 make 0x101, which gives 0x01.
    return static_cast<std::uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

byte_vector sfp_identification_table(const sfp_model& model, std::string_view serial, bool in_bootloader)
{
    byte_vector table(sfp_table_size, 0);
    table[0] = 0x03; // SFP
    table[1] = 0x04;
    table[2] = 0x07; // LC
    table[11] = 0x06;
    table[12] = model.has_phy ? 0x67 : 0x0D;
    put_padded(table, 20, "Zarvane", sfp_text_width);
    table[37] = 0x5A;
    table[38] = 0x52;
    table[39] = 0x56;
    put_padded(table, 40, model.part_number, sfp_text_width);
    put_padded(table, 56, "1.0", 4);
    // Covers bytes 0 to 62.
    table[63] = sfp_check_code(byte_view(table).subspan(0, 63));
    table[65] = 0x1A;
    put_padded(table, 68, serial, sfp_text_width);
    put_padded(table, 84, "24051701", 8);
    table[92] = 0x68;
    table[93] = 0xF0;
    table[94] = 0x08;
    // Covers bytes 64 to 94, so the first serial is in the sum and its copy at 110 is not.
    table[95] = sfp_check_code(byte_view(table).subspan(64, 31));
    table[96] = model.has_phy ? 1 : 0;
    table[97] = 1;
    table[99] = model.serdes_byte;
    put_padded(table, 110, serial, sfp_text_width);
    // Outside both sums, so the check codes are the same in either mode.
    table[126] = in_bootloader ? 0xAA : 0x00;
    return table;
}

byte_vector sfp_diagnostics_table()
{
    byte_vector table(sfp_table_size, 0);
    // Alarm and warning thresholds: temperature 85/-5 °C, Vcc 3.6/3.0 V.
    const std::uint8_t thresholds[] = {0x55, 0x00, 0xFB, 0x00, 0x50, 0x00, 0x00, 0x00,
                                       0x8C, 0xA0, 0x75, 0x30, 0x88, 0xB8, 0x79, 0x18};
    // Temperatures lead with a signed byte of whole degrees, so 0xFB is -5. Voltages count in 100
    // µV: 0x8CA0 is 36000, or 3.6 V.
    std::copy(std::begin(thresholds), std::end(thresholds), table.begin());
    table[95] = sfp_check_code(byte_view(table).subspan(0, 95));
    // Live diagnostics: 36.5 °C, 3.3 V.
    table[96] = 36;
    // The second byte counts 1/256 degrees, so 0x80 adds a half.
    table[97] = 0x80;
    // 0x80E8 is 33000 steps of 100 µV. These live values lie behind the check code and can differ
    // without touching it.
    table[98] = 0x80;
    table[99] = 0xE8;
    return table;
}

} // namespace zar::devsim
