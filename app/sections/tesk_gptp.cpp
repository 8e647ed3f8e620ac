/*
 * Edits a gPTP record whose master ports are kept in two ways: one port name, or one flag per port
 * when several masters are allowed, the profile is Automotive and the role is Master. The
 * constructor binds the settings to the record, and init_ui adds the port boxes once and rebuilds
 * the widgets on each call. An edit of profile, role or port goes through store_mode, which moves
 * the choice between both forms; an edit of a box goes through toggle. Both paths rely on
 * sync_master_ports to recompute the boxes from the record.
 */
#include "app/sections/tesk_gptp.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/editor/enum_setting.hpp"
#include "app/editor/list_setting.hpp"
#include "app/editor/spin_box_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form_header.hpp"
#include "app/forms/form_row.hpp"
#include "app/forms/generic_form.hpp"
#include "app/networks/network_form.hpp"
#include "app/pages/settings_page.hpp"
#include "app/sections/gptp_port_keys.hpp"
#include "app/sections/tesk_gptp_interval.hpp"
#include "core/options/gptp_options.hpp"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>
#include <cstdint>

namespace zar::zel {
namespace {

const char* const disabled_port = "Disabled";
const char* const automotive_profile = "Automotive";
const char* const standard_profile = "Standard";
constexpr std::size_t grid_columns = 5;
// The neighbor delay stops at 10,000,000 ns, which is 10 ms.
constexpr std::uint32_t max_prop_delay_ns = 10000000;

template <typename T>
spin_box_setting<T>* add_spin(group_settings& g, const char* id, core::value* bound, T max)
{
    auto* made = g.add<spin_box_setting<T>>(id, bound);
    made->min = 0;
    made->max = max;
    return made;
}

void set_shown(const generic_setting* s, bool on)
{
    // Widget and label can be null, for instance when a listener runs before the page is built.
    if (s->widget != nullptr)
        s->widget->setVisible(on);
    if (s->label != nullptr)
        s->label->setVisible(on);
}

QComboBox* placeholder_box(const char* text, QWidget* parent)
{
    auto* made = new QComboBox(parent);
    made->addItem(text);
    made->setEnabled(false);
    return made;
}

} // namespace

tesk_gptp::tesk_gptp(const std::vector<core::cm_net>& ae_networks, const std::vector<core::cm_net>& ethernet_networks,
                     core::value* value)
    : group_settings("Ethernet gPTP", value_type::object, value)
{
    // "Disabled" must stay at index 0: port_boxes and states_ use the same indexes as ports, and
    // the loops over real ports start at 1.
    ports.emplace_back(disabled_port);
    for (core::cm_net net : ethernet_networks)
        ports.emplace_back(core::cm_net_name(net));
    for (core::cm_net net : ae_networks)
        ports.emplace_back(core::cm_net_name(net));

    profile = add<enum_setting<core::tesk_gptp_profile>>("gPTP Profile", field("profile"));
    role = add<list_setting>("gPTP Role", std::vector<std::string>{"Master", "Slave"}, field("role"));
    syntonization = add<check_box_setting>("Enable Clock Syntonization", field("enable_clock_syntonization"));
    port = add<list_setting>("Port", ports, field("port"));
    automotive = {add<tesk_gptp_interval>("Delay Request Interval", field("delay_request_interval")),
                  add<tesk_gptp_interval>("Sync Interval", field("sync_interval"))};
    standard = {
        add<tesk_gptp_interval>("Announce Interval", field("announce_interval")),
        add_spin<std::uint32_t>(*this, "Neighbor Prop Delay (ns)", field("neighbor_prop_delay"), max_prop_delay_ns),
        add_spin<std::uint8_t>(*this, "Priority 1", field("priority_1"), 0xff),
        add_spin<std::uint8_t>(*this, "Clock Class", field("clock_class"), 0xff),
        add_spin<std::uint8_t>(*this, "Clock Accuracy", field("clock_accuracy"), 0xff),
        add_spin<std::uint16_t>(*this, "Offset Scaled Log Variance", field("offset_scaled_log_variance"), 0xffff),
        add_spin<std::uint8_t>(*this, "Priority 2", field("priority_2"), 0xff)};

    profile->add_listener([this](const core::value&) { show_profile(); });
    const condition is_active = [this] { return active(); };
    syntonization->add_write_condition(port, is_active);
    const generic_setting* chosen = profile;
    // Both interval groups are on the page whatever the profile is. Each of their settings gets
    // one condition for an active port and one for its own profile, so the group of the other
    // profile is not writable.
    add_write_conditions(automotive, port, is_active);
    add_write_conditions(automotive, profile, [chosen] { return holds_text(chosen, automotive_profile); });
    add_write_conditions(standard, port, is_active);
    add_write_conditions(standard, profile, [chosen] { return holds_text(chosen, standard_profile); });
}

QWidget* tesk_gptp::init_ui(QWidget* parent)
{
    // The boxes and their listeners are made only once; a second round would store each edit
    // twice. They must exist before make_grid, which places them in cells.
    if (multi_master_allowed && port_boxes.empty())
        make_port_boxes();
    auto* shown = new settings_page(this, parent);
    margined_page::section* slot = shown->add_section();
    auto* card = new card_styled_form(slot);
    card->add_header("")->add_setting(profile, true);

    auto* nested = new generic_form(card);
    nested->add_row()->set_widget(first_row(nested));
    // The pointer may still refer to the grid of an earlier page, and switch_mode would use it if
    // this call makes no new one.
    grid = nullptr;
    if (multi_master_allowed)
        nested->add_row()->set_widget(make_grid(nested));
    card->add_row()->set_widget(nested);
    card->add_row()->set_widget(interval_lists(card));
    slot->set_form(card);
    // Runs last because it shows or hides the port list, the placeholder and the grid, which all
    // have to exist by then.
    if (multi_master_allowed)
        switch_mode();
    return shown;
}

void tesk_gptp::refresh()
{
    if (multi_master_allowed)
        sync_master_ports();
    group_settings::refresh();
}

bool tesk_gptp::multi_master_mode() const
{
    return multi_master_allowed && holds_text(profile, automotive_profile) && holds_text(role, "Master");
}

void tesk_gptp::sync_master_ports()
{
    if (!multi_master_allowed)
        return;
    const bool multi = multi_master_mode();
    bool any = false;
    for (std::size_t i = 1; i < port_boxes.size(); ++i) {
        // Flags count only in multiple-master mode; otherwise every box is cleared. Each port name
        // needs an entry in gptp_port_keys, since at() throws without one.
        const bool on = multi && flag_of(master_flag(gptp_port_keys.at(ports[i])));
        states_[i] = on;
        *port_boxes[i]->value = on;
        any = any || on;
    }
    // "Disabled" is computed and has no flag of its own: it is on when the mode is active and no
    // port is. With only ae_2 set, box "AE 02" is on and "Disabled" is off.
    states_[0] = multi && !any;
    *port_boxes[0]->value = multi && !any;
    for (generic_setting* box : port_boxes) {
        if (box->widget != nullptr)
            box->refresh();
    }
}

void tesk_gptp::store_mode()
{
    // Becoming a master on several ports carries the single port over into the flags.
    name_single_port();
    if (multi_master_mode())
        *port->value = disabled_port;
}

void tesk_gptp::name_single_port()
{
    // Clearing first leaves the named port as the only flag set. "Disabled" has no key, so it
    // leaves all of them off.
    clear_master_flags();
    if (!port->value->is_string())
        return;
    const auto found = gptp_port_keys.find(port->value->get_string());
    if (found == gptp_port_keys.end())
        return;
    if (core::value* flag = master_flag(found->second))
        *flag = true;
}

void tesk_gptp::clear_master_flags()
{
    for (const auto& entry : gptp_port_keys) {
        if (core::value* flag = master_flag(entry.second))
            *flag = false;
    }
}

core::value* tesk_gptp::field(const char* name) const
{
    return find_path(generic_setting::value.get(), {name});
}

core::value* tesk_gptp::master_flag(const std::string& key) const
{
    // The result is null when the record has no such flag, so callers that write through it check
    // it first.
    return find_path(generic_setting::value.get(), {"master_multi_ports_enables", key.c_str()});
}

bool tesk_gptp::active() const
{
    // In multiple-master mode the single port reads "Disabled" after store_mode, so the flags have
    // to answer here instead.
    if (multi_master_mode()) {
        return std::any_of(gptp_port_keys.begin(), gptp_port_keys.end(),
                           [this](const auto& entry) { return flag_of(master_flag(entry.second)); });
    }
    return !holds_text(port, disabled_port);
}

void tesk_gptp::make_port_boxes()
{
    for (const std::string& name : ports) {
        port_boxes.push_back(add_check_box(name));
        states_.push_back(false);
    }
    const condition is_active = [this] { return active(); };
    for (std::size_t i = 0; i < port_boxes.size(); ++i) {
        port_boxes[i]->add_edit_listener([this, i](const core::value&) { toggle(i); });
        // The "Disabled" box is writable only while a port is on. Once it is the only box checked,
        // it cannot be unchecked by hand; a port has to be chosen instead.
        if (i > 0)
            port_boxes[0]->add_write_condition(port_boxes[i], is_active);
    }
    syntonization->add_write_condition(port_boxes[0], is_active);
    add_write_conditions(automotive, port_boxes[0], is_active);
    add_write_conditions(standard, port_boxes[0], is_active);
    // Only a user's edit stores the mode into the record; showing it reads the record.
    for (generic_setting* mode : {profile, role, port})
        mode->add_edit_listener([this](const core::value&) { store_mode(); });
    port->add_listener([this](const core::value&) { sync_master_ports(); });
    profile->add_listener([this](const core::value&) { switch_mode(); });
    role->add_listener([this](const core::value&) { switch_mode(); });
}

void tesk_gptp::toggle(std::size_t i)
{
    const bool checked = flag_of(port_boxes[i]->value.get());
    // states_ holds what sync_master_ports last put into the box, so an edit that changes nothing
    // stores nothing.
    if (checked != states_[i]) {
        states_[i] = checked;
        if (i > 0) {
            if (core::value* flag = master_flag(gptp_port_keys.at(ports[i])))
                *flag = checked;
        } else if (checked) {
            // Checking "Disabled" clears every flag, and the sync below then unchecks the ports.
            // Unchecking it writes nothing, and the sync checks it again if no port is on.
            clear_master_flags();
        }
    }
    sync_master_ports();
}

void tesk_gptp::switch_mode()
{
    const bool multi = multi_master_mode();
    set_shown(port, !multi);
    if (multi_placeholder != nullptr)
        multi_placeholder->setVisible(multi);
    if (grid != nullptr)
        grid->setVisible(multi);
    sync_master_ports();
    // store_mode can write "Disabled" straight into the port's value, so an existing widget is
    // refreshed to show it.
    if (port->widget != nullptr)
        port->refresh();
}

void tesk_gptp::show_profile()
{
    // "BMCA" stands in for the role list under the Standard profile. Any other profile text leaves
    // both as they are.
    if (holds_text(profile, automotive_profile)) {
        if (bmca != nullptr)
            bmca->hide();
        set_shown(role, true);
    } else if (holds_text(profile, standard_profile)) {
        set_shown(role, false);
        if (bmca != nullptr)
            bmca->show();
    }
}

QWidget* tesk_gptp::first_row(QWidget* parent)
{
    auto* line = new form_header(parent);
    line->add_setting(role, false);
    bmca = placeholder_box("BMCA", line);
    line->add_widget(bmca);
    line->add_setting(port, false);
    multi_placeholder = nullptr;
    if (multi_master_allowed) {
        multi_placeholder = placeholder_box("Select Multiple Master Ports", line);
        line->add_widget(multi_placeholder);
    }
    line->add_setting(syntonization, false);
    return line;
}

QWidget* tesk_gptp::make_grid(QWidget* parent)
{
    grid = new QWidget(parent);
    grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(4);
    // ports holds at least "Disabled", so columns is never 0 in the divisions below. With five
    // columns, box 7 goes to row 1, column 2.
    const std::size_t columns = std::min(ports.size(), grid_columns);
    for (std::size_t k = 0; k < port_boxes.size(); ++k) {
        auto* cell = new QWidget(grid);
        auto* line = new QHBoxLayout(cell);
        line->setContentsMargins(4, 0, 4, 0);
        line->setSpacing(4);
        line->addWidget(port_boxes[k]->init(cell));
        line->addWidget(new QLabel(QString::fromStdString(ports[k]), cell));
        line->addStretch();
        cells->addWidget(cell, static_cast<int>(k / columns), static_cast<int>(k % columns));
    }
    return grid;
}

QWidget* tesk_gptp::interval_lists(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new generic_form("Automotive", automotive, holder));
    auto* divider = new QFrame(holder);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setLineWidth(3);
    line->addWidget(divider);
    line->addWidget(new generic_form("Standard", standard, holder));
    return holder;
}

} // namespace zar::zel
