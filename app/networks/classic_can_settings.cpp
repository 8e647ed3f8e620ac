/*
 * Draws the form of one CAN channel. init_ui passes init_form to place_network_form, and init_form
 * makes the child settings, ties them to the timing mode and then lays them out on a card. A
 * derived class adds its transceiver list through a virtual call made while the children are
 * built.
 */
#include "app/networks/classic_can_settings.hpp"

#include "app/editor/enum_setting.hpp"
#include "app/editor/net_enable_setting.hpp"
#include "app/forms/form.hpp"
#include "app/forms/form_header.hpp"
#include "app/forms/form_row.hpp"
#include "app/networks/network_form.hpp"
#include "app/networks/tq_timing_settings.hpp"
#include "core/options/can_options.hpp"

namespace zar::zel {

classic_can_settings::classic_can_settings(const std::string& id, core::value* record, bool embedded)
    : network_settings(id, value_type::object, record), embedded(embedded)
{}

QWidget* classic_can_settings::init_ui(QWidget* parent)
{
    return place_network_form(this, embedded, parent, [this](QWidget* host) { return init_form(host); });
}

std::vector<field_limit> classic_can_settings::limits() const
{
    // The qualified name reaches the bound record, since plain value(...) looks up a member of it
    // by name. No child is needed here.
    return tq_timing_settings::limits_in(generic_setting::value.get(), {"tq_timing"});
}

form* classic_can_settings::init_form(QWidget* parent)
{
    // A second pass would add the children again.
    if (widget != nullptr)
        return nullptr;
    auto* mode = add<enum_setting<core::can_mode>>("Mode", value("mode"));
    auto* timing_mode = add<enum_setting<core::can_timing_mode>>("Timing Mode", value("timing_mode"));
    auto* baud_rate = add<enum_setting<core::can_baud_rate>>("Baud Rate", value("baud_rate"));
    generic_setting* transceiver = add_transceiver();
    auto* tq = add<tq_timing_settings>("", value("tq_timing"));
    add_timing_mode_rules(timing_mode, {baud_rate}, {tq});

    form* card = network_card(embedded, parent);
    form_header* header = card->add_header(QString::fromStdString(id));
    if (embedded && network_enable != nullptr)
        header->add_setting(network_enable, false);
    header->add_setting(mode, false);
    // A class that supplies no transceiver gets no entry between the two modes.
    if (transceiver != nullptr)
        header->add_setting(transceiver, false);
    header->add_setting(timing_mode, false);
    card->add_row()->add_form("CAN Timing", {baud_rate, tq});
    return card;
}

} // namespace zar::zel
