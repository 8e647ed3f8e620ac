#include "app/sections/orientation_reporting.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/editor/value_path.hpp"

namespace zar::zel {

orientation_reporting::orientation_reporting(core::value* report_events)
    : form_settings("Orientation Reporting", nullptr, false, value_type::none),
      box(add_check_box("Enable Orientation Reporting"))
{
    core::value* events = report_events;
    const auto shown = [events] { return (field_number(events) & mask) != 0; };
    conversions_.bind(
        box, [shown] { return core::value(shown()); },
        [events, shown](const core::value& edited) {
            // A box that already says what the field says leaves a partial mask as it is.
            const bool on = flag_of(&edited);
            if (on != shown())
                set_field_bits(events, mask, on);
        });
}

void orientation_reporting::refresh()
{
    conversions_.load_all();
    form_settings::refresh();
}

} // namespace zar::zel
