/*
 * Presents packed bit fields as ordinary settings: two mode bits per pin, one enable bit per
 * analog output and four bits of voltage per output. The settings are made without a value of the
 * record behind them; each is bound to a pair of functions, one decoding its bits and one putting
 * an edit back among its neighbours. The settings are made on the first init_ui, and refresh
 * decodes the bits before the base class refreshes. All of this needs the three values that
 * complete() checks.
 */
#include "app/sections/tesksennet_misc_io.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/editor/list_setting.hpp"
#include "app/editor/spin_box_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form_row.hpp"
#include "app/pages/settings_page.hpp"

#include <algorithm>
#include <cstdint>

namespace zar::zel {
namespace {

constexpr std::uint64_t sennet_max_volts = 5;
constexpr std::uint64_t sennet_volts_mask = 0xf;

// Bits 8 to 11 for output 0, 12 to 15 for output 1.
int voltage_shift(int output)
{
    return 4 * (output + 2);
}

std::string sennet_pin_label(const core::value* modes, int pin)
{
    // With modes 9 (binary 1001), pin 0 has code 1, "Digital Output (Initially On)", and pin 1 has
    // code 2, "Digital Input".
    const auto code = static_cast<std::size_t>((field_number(modes) >> (2 * pin)) & 3u);
    return tesksennet_misc_io::pin_modes()[code];
}

void store_sennet_pin(core::value* modes, int pin, const core::value& shown)
{
    if (!shown.is_string())
        return;
    const std::vector<std::string>& labels = tesksennet_misc_io::pin_modes();
    const auto found = std::find(labels.begin(), labels.end(), shown.get_string());
    if (found == labels.end())
        return;
    // The label's place in the list is the code. For pin 1, code 2 clears bit 2 and sets bit 3;
    // the other pin's bits stay.
    const auto code = static_cast<std::uint64_t>(found - labels.begin());
    set_field_bit(modes, 2 * pin, (code & 1u) != 0);
    set_field_bit(modes, 2 * pin + 1, (code & 2u) != 0);
}

// A stored voltage beyond the range shows the top of the range; it stays stored until edited.
core::value shown_volts(const core::value* voltages, int output)
{
    // A stored 0x0700 holds 7 for output 0, which shows as 5.
    const std::uint64_t volts = (field_number(voltages) >> voltage_shift(output)) & sennet_volts_mask;
    return core::value(std::min(volts, sennet_max_volts));
}

void store_volts(core::value* voltages, int output, const core::value& shown)
{
    const std::uint64_t volts = field_number(&shown) & sennet_volts_mask;
    const int shift = voltage_shift(output);
    // Only this output's four bits are replaced. Storing 4 for output 0 in 0x5312 keeps 0x5012 and
    // gives 0x5412.
    const std::uint64_t kept = field_number(voltages) & 0xffffu & ~(sennet_volts_mask << shift);
    *voltages = static_cast<std::uint16_t>(kept | (volts << shift));
}

} // namespace

tesksennet_misc_io::tesksennet_misc_io(const tesksennet_misc_io_values& values)
    : group_settings("MISC IO", value_type::none, nullptr), values(values)
{}

const std::vector<std::string>& tesksennet_misc_io::pin_modes()
{
    // The order is the encoding of the two bits: moving a label changes what stored codes mean.
    static const std::vector<std::string> labels = {"Digital Output (Initially Off)", "Digital Output (Initially On)",
                                                    "Digital Input", "Analog Input"};
    return labels;
}

QWidget* tesksennet_misc_io::init_ui(QWidget* parent)
{
    auto* shown_page = new settings_page(this, parent);
    margined_page::section* slot = shown_page->add_section();
    auto* card = new card_styled_form(slot);
    if (complete()) {
        // A second init_ui reuses the settings; making them again would double the rows and the
        // bindings.
        if (settings.empty())
            make_settings();
        card->add_row()->add_form("Initial Setup", settings);
    }
    form::align_widget_widths(card, true);
    slot->set_form(card);
    return shown_page;
}

void tesksennet_misc_io::refresh()
{
    if (complete())
        conversions_.load_all();
    group_settings::refresh();
}

bool tesksennet_misc_io::complete() const
{
    // The bound functions capture these pointers and use them unchecked, so one missing value
    // leaves the whole card empty.
    return values.pin_modes != nullptr && values.analog_enable != nullptr && values.voltages != nullptr;
}

void tesksennet_misc_io::make_settings()
{
    add_pin(0);
    add_pin(1);
    add_output(0);
    add_output(1);
}

void tesksennet_misc_io::add_pin(int pin)
{
    auto* made = add<list_setting>("MISC " + std::to_string(pin + 1), pin_modes(), nullptr);
    core::value* modes = values.pin_modes;
    conversions_.bind(
        made, [modes, pin] { return core::value(sennet_pin_label(modes, pin)); },
        [modes, pin](const core::value& shown) { store_sennet_pin(modes, pin, shown); });
    settings.push_back(made);
}

void tesksennet_misc_io::add_output(int output)
{
    check_box_setting* box = add_check_box("Analog Output " + std::to_string(output + 1));
    core::value* enable = values.analog_enable;
    conversions_.bind(
        box, [enable, output] { return core::value(field_bit(enable, output)); },
        [enable, output](const core::value& shown) { set_field_bit(enable, output, flag_of(&shown)); });
    auto* volts = add<spin_box_setting<unsigned char>>("Voltage (V)", nullptr);
    volts->min = 0;
    volts->max = static_cast<unsigned char>(sennet_max_volts);
    const generic_setting* source = box;
    // The condition reads the box's own shown value rather than the enable bit in the record.
    volts->add_write_condition(box, [source] { return flag_of(source->value.get()); });
    core::value* voltages = values.voltages;
    conversions_.bind(
        volts, [voltages, output] { return shown_volts(voltages, output); },
        [voltages, output](const core::value& shown) { store_volts(voltages, output, shown); });
    settings.push_back(box);
    settings.push_back(volts);
}

} // namespace zar::zel
