/*
 * Builds the editor form of a LIN channel over a stored record and states the numeric limit that
 * record must keep. The constructor only binds the record. The child settings are made when the
 * form is drawn: init_ui hands init_form to place_network_form, which puts the resulting card
 * either straight on the parent or inside a settings page. The limit is computed from the record
 * alone, so it does not depend on any widget.
 */
#include "app/networks/lin_settings.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/editor/enum_setting.hpp"
#include "app/editor/net_enable_setting.hpp"
#include "app/editor/spin_box_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/form.hpp"
#include "app/forms/form_header.hpp"
#include "app/forms/form_row.hpp"
#include "app/networks/bit_rate_rule.hpp"
#include "app/networks/network_form.hpp"
#include "core/options/lin_kline_options.hpp"

#include <cstdint>

namespace zar::zel {
namespace {

// The interval is a 4-bit field.
constexpr std::uint8_t interval_bits_max = 15;

} // namespace

lin_settings::lin_settings(const std::string& id, core::value* record, bool embedded)
    : network_settings(id, value_type::object, record), embedded(embedded)
{}

QWidget* lin_settings::init_ui(QWidget* parent)
{
    return place_network_form(this, embedded, parent, [this](QWidget* host) { return init_form(host); });
}

std::vector<field_limit> lin_settings::limits() const
{
    // The dotted path names the same field that init_form binds to the interval spin box, and both
    // use interval_bits_max, so the form and this limit agree: 15 is accepted, 16 is not. Change
    // the bound in that constant, not here.
    return {{generic_setting::value.get(), "master_slave_interval_settings.bit_delay",
             limits_range<std::uint8_t>(0, interval_bits_max)}};
}

form* lin_settings::init_form(QWidget* parent)
{
    if (widget != nullptr)
        return nullptr;
    core::value* record = generic_setting::value.get();
    auto* baud_rate = add<enum_setting<core::lin_baud_rate>>("Baud Rate", value("baud_rate"));
    auto* mode = add<enum_setting<core::lin_mode>>("Mode", value("mode"));
    auto* master_resistor = add<check_box_setting>("Master Resistor On", value("disable_master_resistor"), true);
    auto* verbose = add<check_box_setting>(
        "Verbose Error Reporting", find_path(record, {"master_slave_interval_settings", "verbose_error_check"}), true);
    verbose->stores_number = true;
    auto* interval = add<spin_box_setting<std::uint8_t>>(
        "Master Slave Interval Bits", find_path(record, {"master_slave_interval_settings", "bit_delay"}));
    interval->min = 0;
    interval->max = interval_bits_max;

    form* card = network_card(embedded, parent);
    form_header* header = card->add_header(QString());
    if (embedded && network_enable != nullptr)
        header->add_setting(network_enable, false);
    header->add_setting(master_resistor, false);
    // The note appears only on the channel's own page and only when a partner was set. The
    // partner's name is derived from the id by swapping the text, so an id of "LIN 1" gives
    // "ISO9141 1".
    if (!embedded && shared_pin_partner != nullptr)
        add_shared_pin_note(card, QString::fromStdString(id).replace("LIN", "ISO9141"));
    card->add_settings({baud_rate, mode});
    card->add_row()->add_form("Advanced Options", {interval, verbose});
    add_bit_rate_rule(baud_rate, record);
    return card;
}

} // namespace zar::zel
