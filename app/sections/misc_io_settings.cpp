/*
 * Builds the MISC IO page from a layout and a set of fields that may be null. The first init_ui
 * with a report-events field makes the settings, and each call lays them out in a new card;
 * without that field the card gets no rows. Except for the interval, which is bound to its field,
 * the settings go through conversions_: refresh loads their private values before the base class
 * refreshes, and an edit writes the field back.
 */
#include "app/sections/misc_io_settings.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/editor/list_setting.hpp"
#include "app/editor/numeric_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form_row.hpp"
#include "app/pages/settings_page.hpp"
#include "core/value/value_conversions.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace zar::zel {
namespace {

// 4096 converter counts span 41.595 V.
constexpr double full_scale_volts = 41.595;
constexpr double full_scale_ticks = 4096.0;
constexpr unsigned char max_percent = 100;
// The widest count the field holds; typed volts beyond it store this.
constexpr double max_ticks = 65535.0;
constexpr int period_bit = 0;
constexpr int pwm_bit = 9;

// These texts are both the options of the pin lists and what store_pin compares an edit with, so
// the two uses must stay the same.
const char* const output_off = "Digital Output (Initially Off)";
const char* const output_on = "Digital Output (Initially On)";
const char* const input = "Digital Input";

const std::vector<std::string>& pin_options()
{
    static const std::vector<std::string> options = {output_off, output_on, input};
    return options;
}

double number_as_double(const core::value& v)
{
    // A value that cannot become a number counts as 0 V, so such an edit stores count 0 and no
    // exception leaves the edit listener.
    try {
        return core::to_double(v);
    } catch (const core::value_conversion_exception&) {
        return 0.0;
    }
}

// The pin's label for its bits of the direction and level masks.
std::string pin_label(const misc_io_values& values, int bit)
{
    // Direction decides first, so the level bit of an input has no effect on the label. With
    // direction 0b0100 and level 0, bit 2 reads as an output that is initially off and bit 1 as an
    // input.
    if (!field_bit(values.initial_direction, bit))
        return input;
    return field_bit(values.initial_level, bit) ? output_on : output_off;
}

void store_pin(const misc_io_values& values, int bit, const std::string& label)
{
    // Text outside the three options changes neither mask; without this check it would turn the
    // pin into an output that starts off.
    if (label != output_off && label != output_on && label != input)
        return;
    set_field_bit(values.initial_direction, bit, label != input);
    // Choosing the input clears the level bit too, so no level from an earlier output choice stays
    // behind.
    set_field_bit(values.initial_level, bit, label == output_on);
}

} // namespace

double threshold_volts(std::uint64_t ticks)
{
    return static_cast<double>(ticks) * full_scale_volts / full_scale_ticks;
}

// 5 V comes to 492.37 counts and stores 492, which reads back as about 4.996 V, so storing a
// loaded value again could lower the count. The clamp comes before the cast because converting a
// negative or too large double to an unsigned integer is undefined.
std::uint64_t threshold_ticks(double volts)
{
    // Truncated toward zero.
    return static_cast<std::uint64_t>(std::clamp(volts / full_scale_volts * full_scale_ticks, 0.0, max_ticks));
}

misc_io_settings::misc_io_settings(misc_io_layout layout, const misc_io_values& values)
    : group_settings("MISC IO", value_type::none, nullptr), values(values), layout_(std::move(layout))
{}

QWidget* misc_io_settings::init_ui(QWidget* parent)
{
    auto* shown_page = new settings_page(this, parent);
    margined_page::section* slot = shown_page->add_section();
    auto* card = new card_styled_form(slot);
    if (values.report_events != nullptr) {
        // The settings outlive a single page, and report_on_period marks them as made. Making them
        // again would add duplicate children and a second set of conversions.
        if (report_on_period == nullptr) {
            make_settings();
            made();
        }
        lay_out(card);
    }
    form::align_widget_widths(card, true);
    slot->set_form(card);
    return shown_page;
}

void misc_io_settings::refresh()
{
    conversions_.load_all();
    group_settings::refresh();
}

std::vector<field_limit> misc_io_settings::limits() const
{
    // Uses the field and not the change setting, which is null until init_ui has made it.
    return {{values.analog_threshold, "", limits_range<unsigned char>(0, max_percent)}};
}

void misc_io_settings::make_settings()
{
    report_on_period = add_event_box({"Report On Period", period_bit});
    interval = add<numeric_setting<unsigned short>>("Interval (ms)", values.report_period);
    for (const misc_io_box& box : layout_.top)
        top.push_back(add_event_box(box));
    make_digital();
    make_analog();
    // A pin's label needs both masks. If either is missing, no pins are made and lay_out leaves
    // out "Initial Setup".
    if (values.initial_direction != nullptr && values.initial_level != nullptr)
        make_pins();
}

generic_setting* misc_io_settings::add_event_box(const misc_io_box& box)
{
    generic_setting* made_box = add_check_box(box.label);
    core::value* events = values.report_events;
    // The bit is copied because the box can be a temporary, as for "Report On Period", while the
    // lambdas live on in the listener and in conversions_.
    const int bit = box.bit;
    conversions_.bind(
        made_box, [events, bit] { return core::value(field_bit(events, bit)); },
        [events, bit](const core::value& shown) { set_field_bit(events, bit, flag_of(&shown)); });
    return made_box;
}

void misc_io_settings::make_digital()
{
    for (const misc_io_box& box : layout_.digital)
        digital.push_back(add_event_box(box));
    pwm_input = add_event_box({"PWM Input", pwm_bit});
    if (core::value* range = values.threshold_enable) {
        enable_40v = add_check_box(layout_.enable_40v);
        // Loading copies the field as it is, but an edit stores the number 1 or 0 and not a bool.
        conversions_.bind(
            enable_40v, [range] { return *range; },
            [range](const core::value& shown) { *range = std::uint64_t{flag_of(&shown) ? 1u : 0u}; });
    }
    if (core::value* ticks = values.threshold_ticks) {
        threshold = add<numeric_setting<double>>("Threshold (V)", nullptr);
        threshold->tooltip = "41.595 resolution";
        conversions_.bind(
            threshold, [ticks] { return core::value(threshold_volts(field_number(ticks))); },
            [ticks](const core::value& shown) { *ticks = threshold_ticks(number_as_double(shown)); });
    }
}

void misc_io_settings::make_analog()
{
    for (const misc_io_box& box : layout_.analog)
        analog.push_back(add_event_box(box));
    if (core::value* percent = values.analog_threshold) {
        change = add<numeric_setting<unsigned char>>("Change (%)", nullptr, 0, max_percent);
        // An edit that does not convert to an unsigned number stores 0 percent.
        conversions_.bind(
            change, [percent] { return *percent; },
            [percent](const core::value& shown) {
                *percent = core::is_uint64_convertible(shown) ? core::to_uint64(shown) : std::uint64_t{0};
            });
    }
}

void misc_io_settings::make_pins()
{
    for (std::size_t i = 0; i < layout_.pins.size(); ++i) {
        auto* pin = add<list_setting>(layout_.pins[i], pin_options(), nullptr);
        // The lambdas keep their own copy of the field pointers, so a later change to values would
        // not redirect pins already made.
        const misc_io_values fields = values;
        const int bit = static_cast<int>(i);
        conversions_.bind(
            pin, [fields, bit] { return core::value(pin_label(fields, bit)); },
            [fields, bit](const core::value& shown) {
                if (shown.is_string())
                    store_pin(fields, bit, shown.get_string());
            });
        pins.push_back(pin);
    }
}

void misc_io_settings::lay_out(form* card)
{
    std::vector<generic_setting*> top_rows = {report_on_period, interval};
    top_rows.insert(top_rows.end(), top.begin(), top.end());
    card->add_settings(top_rows);
    std::vector<generic_setting*> digital_rows = digital;
    // The range and threshold settings stay null on a model without their fields, while pwm_input
    // is made on every model.
    for (generic_setting* s : {pwm_input, enable_40v, threshold}) {
        if (s != nullptr)
            digital_rows.push_back(s);
    }
    card->add_row()->add_form("Digital", digital_rows);
    std::vector<generic_setting*> analog_rows = analog;
    if (change != nullptr)
        analog_rows.push_back(change);
    card->add_row()->add_form("Analog", analog_rows);
    if (!pins.empty())
        card->add_row()->add_form("Initial Setup", std::vector<generic_setting*>(pins.begin(), pins.end()));
}

} // namespace zar::zel
