/*
 * Edits a CAN record whose FD state is one text field but is shown as two check boxes. init_form
 * makes the children, add_rules couples them and the card is laid out last. From then on refresh
 * translates the record's text into the boxes, and write_fd_mode translates edited boxes back into
 * text.
 */
#include "app/networks/dwcan_settings.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/editor/enum_setting.hpp"
#include "app/editor/net_enable_setting.hpp"
#include "app/editor/numeric_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/form.hpp"
#include "app/forms/form_header.hpp"
#include "app/forms/form_row.hpp"
#include "app/forms/generic_form.hpp"
#include "app/networks/network_form.hpp"
#include "app/networks/tq_timing_settings.hpp"
#include "core/options/can_options.hpp"
#include "core/value/value_conversions.hpp"

#include <QHBoxLayout>
#include <cstdint>

namespace zar::zel {
namespace {

// An absent or non-string field gives an empty text instead of failing.
std::string fd_mode_text(const core::value* fd_mode)
{
    return fd_mode != nullptr && fd_mode->is_string() ? fd_mode->get_string() : std::string();
}

// Puts both timing forms side by side in one widget, so they can fill a single row of the card.
// The layout makes them children of that widget, which then owns them.
QWidget* timing_cards(QWidget* parent, const std::vector<generic_setting*>& can,
                      const std::vector<generic_setting*>& fd)
{
    auto* pair = new QWidget(parent);
    auto* layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new generic_form("CAN Timing", can, pair));
    layout->addWidget(new generic_form("CAN FD Timing", fd, pair));
    return pair;
}

} // namespace

dwcan_settings::dwcan_settings(const std::string& id, core::value* record, bool embedded)
    : network_settings(id, value_type::object, record), embedded(embedded)
{}

QWidget* dwcan_settings::init_ui(QWidget* parent)
{
    return place_network_form(this, embedded, parent, [this](QWidget* host) { return init_form(host); });
}

void dwcan_settings::refresh()
{
    // Loaded without notifying; the boxes' refresh below draws them.
    if (fd_enabled_box != nullptr) {
        // "None" clears both boxes, "Enabled BRS" ticks only FD Enabled, and "Enabled ISO" ticks
        // both. Before init_form has run the boxes are null and this step is skipped.
        const std::string mode = fd_mode_text(value("fd_mode"));
        *fd_enabled_box->value = mode != "None";
        *fd_iso_box->value = mode == "Enabled ISO" || mode == "Enabled BRS and ISO";
    }
    group_settings::refresh();
}

std::vector<field_limit> dwcan_settings::limits() const
{
    return tq_timing_settings::limits_in(generic_setting::value.get(), {"tq_timing", "fd_tq_timing"});
}

form* dwcan_settings::init_form(QWidget* parent)
{
    // A second pass would add the children again and replace the two box pointers.
    if (widget != nullptr)
        return nullptr;
    auto* mode = add<enum_setting<core::can_mode>>("Mode", value("mode"));
    auto* timing_mode = add<enum_setting<core::can_timing_mode>>("Timing Mode", value("timing_mode"));
    auto* baud_rate = add<enum_setting<core::can_baud_rate>>("Baud Rate", value("baud_rate"));
    auto* tq = add<tq_timing_settings>("", value("tq_timing"));
    auto* retransmission =
        add<check_box_setting>("Disable Automatic Retransmission",
                               find_path(generic_setting::value.get(), {"flags", "disable_retransmission"}));
    // Bound to nothing, because a single text field stands behind both boxes and neither could
    // store its tick there directly.
    fd_enabled_box = add<check_box_setting>("FD Enabled", nullptr);
    fd_iso_box = add<check_box_setting>("FD ISO", nullptr);
    auto* fd_baud_rate = add<enum_setting<core::canfd_baud_rate>>("FD Baud Rate", value("fd_baud_rate"));
    auto* fd_tq = add<tq_timing_settings>("", value("fd_tq_timing"));
    auto* tdc = add<numeric_setting<std::uint8_t>>("TDC", value("tdc"));
    // Must follow the creation of the two FD boxes, which add_rules reads from the members.
    add_rules(timing_mode, baud_rate, tq, fd_baud_rate, fd_tq, tdc);

    form* card = network_card(embedded, parent);
    form_header* header = card->add_header(QString::fromStdString(id));
    if (embedded && network_enable != nullptr)
        header->add_setting(network_enable, false);
    // The casts give the braced list one element type, that of the two box members.
    for (generic_setting* s :
         {static_cast<generic_setting*>(mode), static_cast<generic_setting*>(timing_mode), fd_enabled_box, fd_iso_box})
        header->add_setting(s, false);
    card->add_row()->set_widget(timing_cards(card, {baud_rate, tq, retransmission}, {fd_baud_rate, fd_tq, tdc}));
    return card;
}

void dwcan_settings::add_rules(generic_setting* timing_mode, generic_setting* baud_rate, generic_setting* tq_timing,
                               generic_setting* fd_baud_rate, generic_setting* fd_tq_timing, generic_setting* tdc)
{
    // One timing mode governs both phases, so the nominal and the FD settings are passed together.
    add_timing_mode_rules(timing_mode, {baud_rate, fd_baud_rate}, {tq_timing, fd_tq_timing});
    generic_setting* fd_on = fd_enabled_box;
    // Reads the box at each check instead of capturing its state, so the condition follows later
    // edits and refreshes.
    const auto fd_enabled = [fd_on] { return core::to_bool(*fd_on->value); };
    add_write_conditions({fd_baud_rate, fd_tq_timing, tdc, fd_iso_box}, fd_enabled_box, fd_enabled);
    fd_enabled_box->add_edit_listener([this](const core::value&) { write_fd_mode(); });
    fd_iso_box->add_edit_listener([this](const core::value&) { write_fd_mode(); });
}

// Folds the two boxes into one text. FD Enabled is tested first, so a tick left in FD ISO has no
// effect while FD is off: the result is still "None".
void dwcan_settings::write_fd_mode()
{
    core::value* fd_mode = value("fd_mode");
    if (fd_mode == nullptr)
        return;
    if (!core::to_bool(*fd_enabled_box->value))
        *fd_mode = "None";
    else if (core::to_bool(*fd_iso_box->value))
        *fd_mode = "Enabled BRS and ISO";
    else
        *fd_mode = "Enabled BRS";
}

} // namespace zar::zel
