/*
 * Turns a raw 256-byte table into JSON by walking constant lists of fields. fields_json handles
 * one list and calls itself for a group, so the layout lives in the data and the two public
 * functions differ only in the list they pass. A changed key, offset or order shows directly in
 * the output.
 */
#include "core/sfp/sfp_tables.hpp"

#include <nlohmann/json.hpp>

namespace zar::core {
namespace {

// A field of a table: a run of bytes, or a group of fields that follow each other.
struct sfp_field {
    const char* key;
    // Counted from the start of the table, also for a field inside a group.
    std::size_t offset;
    std::size_t width;
    // Empty for a plain run of bytes. A span owns nothing, so the list it refers to must be
    // defined earlier and last as long.
    std::span<const sfp_field> members = {};
};

constexpr sfp_field manufacture_date_fields[] = {{"year", 84, 2}, {"month", 86, 2}, {"day", 88, 2}, {"lot", 90, 2}};

// The members run from 96 through 125, which matches the group's offset 96 and width 30 below.
constexpr sfp_field multi_g_fields[] = {
    {"mdio_bridge", 96, 1}, {"persistent_settings", 97, 1}, {"status", 98, 1},     {"serdes_link_speed", 99, 1},
    {"reserved0", 100, 4},  {"tc10_sleep_active", 104, 1},  {"reserved1", 105, 5}, {"pcb_sn", 110, 16}};

constexpr sfp_field vendor_specific_fields[] = {
    {"multi_g", 96, 30, multi_g_fields}, {"is_in_bootloader", 126, 1}, {"reserved0", 127, 1}};

// The entries cover bytes 0 to 255 without a gap or overlap. Nothing checks this, so a changed
// width needs its neighbours changed too.
constexpr sfp_field msa_fields[] = {
    {"id", 0, 1},
    {"ext_id", 1, 1},
    {"connector", 2, 1},
    {"tranceiver_0", 3, 8},
    {"encoding", 11, 1},
    {"br_nominal", 12, 1},
    {"rate", 13, 1},
    {"link_len_fiber_0", 14, 4},
    {"link_len_copper", 18, 1},
    {"link_len_fiber_1", 19, 1},
    {"vendor_name", 20, 16},
    {"tranceiver_2", 36, 1},
    {"vendor_oui", 37, 3},
    {"vendor_part_number", 40, 16},
    {"vendor_revision", 56, 4},
    {"wavelength", 60, 2},
    {"speed_fiber", 62, 1},
    {"cc_base", 63, 1},
    {"options", 64, 2},
    {"br_max", 66, 1},
    {"br_min", 67, 1},
    {"vendor_serial", 68, 16},
    {"vendor_manufacture_date", 84, 8, manufacture_date_fields},
    {"diag_type", 92, 1},
    {"enhanced_options", 93, 1},
    {"sff_8472_compliance", 94, 1},
    {"cc_ext", 95, 1},
    {"vendor_specific", 96, 32, vendor_specific_fields},
    {"reserved", 128, 128},
};

constexpr sfp_field diagnostics_fields[] = {{"temperature", 96, 2},  {"vcc", 98, 2},
                                            {"tx_bias", 100, 2},     {"tx_power", 102, 2},
                                            {"rx_power", 104, 2},    {"laser_temp_wavelength", 106, 2},
                                            {"tec_current", 108, 2}, {"status_control", 110, 1},
                                            {"reserved", 111, 1}};

// These entries also cover all 256 bytes, with the diagnostics group filling 96 to 111.
constexpr sfp_field dmi_fields[] = {
    {"alarm_warning_thresholds", 0, 56},
    {"ext_cal_constants", 56, 36},
    {"reserved0", 92, 3},
    {"cc_dmi", 95, 1},
    {"diagnostics", 96, 16, diagnostics_fields},
    {"alarm_warning_flags", 112, 6},
    {"ext_mod_ctrl_status", 118, 2},
    {"vendor_specific", 120, 7},
    {"page_select", 127, 1},
    {"user_eeprom", 128, 120},
    {"vendor_control", 248, 8},
};

nlohmann::ordered_json fields_json(std::span<const sfp_field> fields, std::span<const std::uint8_t, 256> table)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const sfp_field& field : fields) {
        // Tested before the width, because a group's own offset and width are not used. The whole
        // table is passed down since the members' offsets are absolute.
        if (!field.members.empty()) {
            out[field.key] = fields_json(field.members, table);
        } else if (field.width == 1) {
            out[field.key] = table[field.offset];
        } else {
            // The field at 60 with width 2 gives an array of bytes 60 and 61. A run past byte 255
            // would be undefined behaviour, so the lists must stay inside the table.
            const auto bytes = table.subspan(field.offset, field.width);
            out[field.key] = nlohmann::ordered_json(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        }
    }
    return out;
}

} // namespace

std::string sfp_msa_json(std::span<const std::uint8_t, 256> table)
{
    // dump() throws on strings that are not UTF-8, but names and serials are written as byte
    // numbers here, so odd bytes in a module cannot cause that.
    return fields_json(msa_fields, table).dump(4);
}

std::string sfp_dmi_json(std::span<const std::uint8_t, 256> table)
{
    return fields_json(dmi_fields, table).dump(4);
}

} // namespace zar::core
