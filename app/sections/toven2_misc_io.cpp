#include "app/sections/toven2_misc_io.hpp"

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

namespace zar::zel {
namespace {

// 4096 converter counts span 41.595 V.
constexpr double full_scale_volts = 41.595;
constexpr double full_scale_ticks = 4096.0;
constexpr unsigned char max_percent = 100;
// The widest count the field holds; typed volts beyond it store this.
constexpr double max_ticks = 65535.0;

const char* const output_off = "Digital Output (Initially Off)";
const char* const output_on = "Digital Output (Initially On)";
const char* const input = "Digital Input";

const std::vector<std::string>& pin_options()
{
    static const std::vector<std::string> options = {output_off, output_on, input};
    return options;
}

// The field as a number; 0 for a field that holds none.
std::uint64_t number_of(const core::value* field)
{
    return field != nullptr && core::is_uint64_convertible(*field) ? core::to_uint64(*field) : 0;
}

bool bit_of(const core::value* field, int bit)
{
    return ((number_of(field) >> bit) & 1u) != 0;
}

void set_bit(core::value* field, int bit, bool on)
{
    const std::uint64_t mask = std::uint64_t{1} << bit;
    const std::uint64_t number = number_of(field);
    *field = on ? number | mask : number & ~mask;
}

double number_as_double(const core::value& v)
{
    try {
        return core::to_double(v);
    } catch (const core::value_conversion_exception&) {
        return 0.0;
    }
}

// The pin's label for its bits of the direction and level masks.
std::string pin_label(const misc_io_values& values, int bit)
{
    if (!bit_of(values.initial_direction, bit))
        return input;
    return bit_of(values.initial_level, bit) ? output_on : output_off;
}

void store_pin(const misc_io_values& values, int bit, const std::string& label)
{
    if (label != output_off && label != output_on && label != input)
        return;
    set_bit(values.initial_direction, bit, label != input);
    set_bit(values.initial_level, bit, label == output_on);
}

} // namespace

toven2_misc_io::toven2_misc_io(const misc_io_values& values)
    : group_settings("MISC IO", value_type::none, nullptr), values(values)
{}

QWidget* toven2_misc_io::init_ui(QWidget* parent)
{
    auto* made = new settings_page(this, parent);
    margined_page::section* slot = made->add_section();
    auto* card = new card_styled_form(slot);
    if (values.report_events != nullptr) {
        if (report_on_period == nullptr)
            make_settings();
        lay_out(card);
    }
    form::align_widget_widths(card, true);
    slot->set_form(card);
    return made;
}

void toven2_misc_io::refresh()
{
    // Loading writes no field: the settings' own refresh below shows the values without storing them.
    for (const conversion& c : conversions_)
        *c.setting->value = c.load();
    group_settings::refresh();
}

void toven2_misc_io::make_settings()
{
    report_on_period = add_event_box("Report On Period", 0);
    interval = add<numeric_setting<unsigned short>>("Interval (ms)", values.report_period);
    gps = add_event_box("Enable GPS Reporting", 10);
    make_digital();
    make_analog();
    if (values.initial_direction != nullptr && values.initial_level != nullptr)
        make_pins();
}

generic_setting* toven2_misc_io::add_event_box(const char* label, int bit)
{
    generic_setting* box = add_check_box(label);
    core::value* events = values.report_events;
    convert(
        box, [events, bit] { return core::value(bit_of(events, bit)); },
        [events, bit](const core::value& shown) { set_bit(events, bit, flag_of(&shown)); });
    return box;
}

void toven2_misc_io::make_digital()
{
    const char* const labels[] = {"EMISC 1", "EMISC 2", "MISC 5", "MISC 6"};
    for (int i = 0; i < 4; ++i)
        digital[static_cast<std::size_t>(i)] = add_event_box(labels[i], 1 + i);
    pwm_input = add_event_box("PWM Input", 9);
    if (core::value* range = values.threshold_enable) {
        enable_40v = add_check_box("Enable 40V (EMISC1-2)");
        convert(
            enable_40v, [range] { return *range; },
            [range](const core::value& shown) { *range = std::uint64_t{flag_of(&shown) ? 1u : 0u}; });
    }
    if (core::value* ticks = values.threshold_ticks) {
        threshold = add<numeric_setting<double>>("Threshold (V)", nullptr);
        threshold->tooltip = "41.595 resolution";
        convert(
            threshold,
            [ticks] {
                return core::value(static_cast<double>(number_of(ticks)) * full_scale_volts / full_scale_ticks);
            },
            [ticks](const core::value& shown) {
                const double counts = number_as_double(shown) / full_scale_volts * full_scale_ticks;
                // Truncated toward zero.
                *ticks = static_cast<std::uint64_t>(std::clamp(counts, 0.0, max_ticks));
            });
    }
}

void toven2_misc_io::make_analog()
{
    const char* const labels[] = {"EMISC 1", "EMISC 2", "Vehicle Battery", "Temperature"};
    for (int i = 0; i < 4; ++i)
        analog[static_cast<std::size_t>(i)] = add_event_box(labels[i], 5 + i);
    if (core::value* percent = values.analog_threshold) {
        change = add<numeric_setting<unsigned char>>("Change (%)", nullptr, 0, max_percent);
        convert(
            change, [percent] { return *percent; },
            [percent](const core::value& shown) {
                *percent = core::is_uint64_convertible(shown) ? core::to_uint64(shown) : std::uint64_t{0};
            });
    }
}

void toven2_misc_io::make_pins()
{
    const char* const labels[] = {"EMISC 1", "EMISC 2", "MISC 5", "MISC 6"};
    for (int bit = 0; bit < 4; ++bit) {
        auto* pin = add<list_setting>(labels[bit], pin_options(), nullptr);
        const misc_io_values fields = values;
        convert(
            pin, [fields, bit] { return core::value(pin_label(fields, bit)); },
            [fields, bit](const core::value& shown) {
                if (shown.is_string())
                    store_pin(fields, bit, shown.get_string());
            });
        pins.push_back(pin);
    }
}

void toven2_misc_io::convert(generic_setting* s, std::function<core::value()> load,
                             std::function<void(const core::value&)> store)
{
    // Only an edit writes the field, so showing the page never changes it.
    s->add_edit_listener([store](const core::value& shown) { store(shown); });
    conversions_.push_back({s, std::move(load), std::move(store)});
}

void toven2_misc_io::lay_out(form* card)
{
    card->add_settings({report_on_period, interval, gps});
    std::vector<generic_setting*> digital_rows(digital.begin(), digital.end());
    for (generic_setting* s : {pwm_input, enable_40v, threshold}) {
        if (s != nullptr)
            digital_rows.push_back(s);
    }
    card->add_row()->add_form("Digital", digital_rows);
    std::vector<generic_setting*> analog_rows(analog.begin(), analog.end());
    if (change != nullptr)
        analog_rows.push_back(change);
    card->add_row()->add_form("Analog", analog_rows);
    if (!pins.empty())
        card->add_row()->add_form("Initial Setup", std::vector<generic_setting*>(pins.begin(), pins.end()));
}

} // namespace zar::zel
