/*
 * Gathers eight settings of a page into one struct, looking each up by its field name, so that
 * code taking the struct needs to know neither the field names nor the page that holds them.
 */
#include "app/models/toven_sections.hpp"

#include "app/editor/group_settings.hpp"

namespace zar::zel {

misc_io_values misc_io_fields(group_settings& page)
{
    return misc_io_values{
        .report_period = page.value("misc_io_report_period"),
        .report_events = page.value("misc_io_on_report_events"),
        .analog_threshold = page.value("ain_threshold"),
        .analog_enable = page.value("misc_io_analog_enable"),
        .threshold_ticks = page.value("digital_io_threshold_ticks"),
        .threshold_enable = page.value("digital_io_threshold_enable"),
        .initial_direction = page.value("misc_io_initial_ddr"),
        .initial_level = page.value("misc_io_initial_latch"),
    };
}

} // namespace zar::zel
