/*
 * Derives both the editable fields of a bit timing and their limits from one table, tq_fields. The
 * constructor turns each entry into a numeric setting, and limits_in turns the same entries into
 * range checks without needing a form, so a change to the table reaches both.
 */
#include "app/networks/tq_timing_settings.hpp"

#include "app/editor/number_limits.hpp"
#include "app/editor/numeric_setting.hpp"

#include <cstdint>
#include <limits>

namespace zar::zel {
namespace {

// The fields and their limits, for the form's fields and for the check of a file alike.
struct tq_field {
    const char* label;
    const char* name;
    std::uint16_t max;
};

constexpr std::uint16_t byte_max = std::numeric_limits<std::uint8_t>::max();

constexpr tq_field tq_fields[] = {
    {"TQ Segment 1", "segment_1", byte_max},
    {"TQ Segment 2", "segment_2", byte_max},
    {"TQ Prop", "prop", byte_max},
    {"Sync", "sync", byte_max},
    {"BRP-1", "brp_1", std::numeric_limits<std::uint16_t>::max()},
};

} // namespace

tq_timing_settings::tq_timing_settings(const std::string& id, core::value* record) : form_container_settings(id, record)
{
    for (const tq_field& field : tq_fields) {
        // The maximum picks the width of the stored number: "brp_1" with 65535 becomes a 16-bit
        // setting, the entries with 255 become 8-bit ones.
        if (field.max > byte_max)
            add<numeric_setting<std::uint16_t>>(field.label, value(field.name), 0, field.max);
        else
            add<numeric_setting<std::uint8_t>>(field.label, value(field.name), 0, static_cast<std::uint8_t>(field.max));
    }
}

std::vector<field_limit> tq_timing_settings::limits_in(const core::value* can_record,
                                                       std::initializer_list<const char*> timings)
{
    std::vector<field_limit> made;
    for (const char* timing : timings) {
        // Every timing gets the full set of fields, so two names give ten limits, with paths such
        // as "<timing>.prop" below the CAN record.
        for (const tq_field& field : tq_fields)
            made.push_back(
                {can_record, std::string(timing) + "." + field.name, limits_range<std::uint16_t>(0, field.max)});
    }
    return made;
}

} // namespace zar::zel
