/*
 * Edits the capture streams of a device, one at a time, through a single set of settings. The
 * array of streams holds the stored data, and shown_ picks the entry being edited. load_stream
 * copies that entry into the settings and network boxes, while edit listeners write user changes
 * back through store. Choosing another instance moves shown_ and runs refresh, then notify. The
 * network list and the Linux warning depend on several settings at once, so listeners recompute
 * them whenever one of these changes.
 */
#include "app/sections/cmp_protocol.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/editor/list_setting.hpp"
#include "app/editor/mac_address_setting.hpp"
#include "app/editor/numeric_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form_header.hpp"
#include "app/forms/form_row.hpp"
#include "app/forms/generic_form.hpp"
#include "app/forms/row_parts.hpp"
#include "app/pages/settings_page.hpp"
#include "app/sections/cmp_network_codes.hpp"
#include "app/sections/field_conversions.hpp"
#include "app/widgets/combo_box.hpp"
#include "app/widgets/fonts.hpp"
#include "core/options/option_table.hpp"
#include "core/value/value_conversions.hpp"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

namespace zar::zel {
namespace {

using core::cm_net;

constexpr std::uint32_t enable_word_bits = 64;
constexpr int network_row_height = 24;
constexpr int network_label_points = 8;
constexpr int panel_label_height = 30;
const char* const linux_port_text = "Ethernet 01";

// A network that passes none of these tests gets no row in the network list.
bool capturable(cm_net net)
{
    return core::is_can_network(net) || core::is_ae_network(net) || core::is_ethernet_network(net) ||
           core::is_i2c_network(net) || core::is_lin_network(net);
}

// "01" to "09", then "10" and up.
std::string instance_text(std::size_t number)
{
    const std::string digits = std::to_string(number);
    return number < 10 ? "0" + digits : digits;
}

QFrame* vertical_line(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setLineWidth(3);
    return line;
}

} // namespace

// The values are kept as plain pointers into the settings data, so that data has to outlive this
// object. The streams must be known before make_stream_settings runs, which counts them for its
// labels.
cmp_protocol::cmp_protocol(const std::vector<cm_net>& networks, const std::vector<std::string>& output_interfaces,
                           core::value* global, core::value* stream_data, core::value* linux_config_port)
    : group_settings("Capture Module Protocol (CMP)", value_type::none, nullptr), outputs_(output_interfaces),
      global_(global), streams_(stream_data), linux_port_(linux_config_port)
{
    std::copy_if(networks.begin(), networks.end(), std::back_inserter(networks_), capturable);
    cmp_enabled = add<check_box_setting>("CMP Enabled", find_path(global_, {"cmp_enabled"}));
    device_id = add<numeric_setting<std::uint16_t>>("Device ID", find_path(global_, {"device_id"}));
    make_stream_settings();
}

void cmp_protocol::make_stream_settings()
{
    std::vector<std::string> labels;
    // The choices are made once, from the entries present at construction: three entries give 01,
    // 02 and 03.
    for (std::size_t i = 1; i <= entry_count(); ++i)
        labels.push_back(instance_text(i));
    // The stream settings are given no place in the stored data, because the entry they stand for
    // changes with shown_. They hold working values that load_stream fills.
    instance = add<list_setting>("Stream Instance", labels, nullptr);
    stream_enabled = add_check_box("Enabled");
    wait_for_control = add_check_box("Wait for Control Message");
    stream_id = add<numeric_setting<std::uint8_t>>("Stream ID", nullptr);
    output_interface = add<list_setting>("Output Interface", outputs_, nullptr);
    destination = add<mac_address_setting>("Destination MAC Address", nullptr);

    cmp_enabled->set_enables_parent(true);
    const generic_setting* on = cmp_enabled;
    add_write_condition(cmp_enabled, [on] { return flag_of(on->value.get()); });
    cmp_enabled->add_listener([this](const core::value&) { update_network_list(); });

    // Without entries there is no stream to show or edit.
    const condition has_entry = [this] { return entry() != nullptr; };
    // The conditions keep pointers to the settings and read the values when asked, so they follow
    // later changes.
    const generic_setting* streaming = stream_enabled;
    const condition is_streaming = [streaming] { return flag_of(streaming->value.get()); };
    for (generic_setting* s : {static_cast<generic_setting*>(instance), stream_enabled})
        s->add_write_condition(cmp_enabled, has_entry);
    // These need an entry and a running stream. The instance and the stream's own enable box above
    // need only the entry, otherwise a stopped stream could not be chosen or started.
    for (generic_setting* s :
         {wait_for_control, stream_id, static_cast<generic_setting*>(output_interface), destination}) {
        s->add_write_condition(cmp_enabled, has_entry);
        s->add_write_condition(stream_enabled, is_streaming);
    }

    instance->add_edit_listener([this](const core::value& chosen) { show_instance(chosen); });
    // Only the edit listener writes to the entry. The plain listener further down just updates
    // what is shown.
    stream_enabled->add_edit_listener([this](const core::value& v) {
        store({"flags", "bstream_enabled"}, core::value(flag_of(&v)));
    });
    stream_enabled->add_listener([this](const core::value&) {
        update_network_list();
        update_linux_warning();
    });
    wait_for_control->add_edit_listener([this](const core::value& v) {
        store({"flags", "bcontrol_enabled"}, core::value(flag_of(&v)));
    });
    stream_id->add_edit_listener([this](const core::value& v) { store({"stream_id"}, core::value(field_number(&v))); });
    destination->add_edit_listener([this](const core::value& v) { store({"dest_addr"}, v); });
    output_interface->add_edit_listener([this](const core::value& chosen) {
        // The entry stores the position of the interface, not its name: picking the second one
        // stores 1. A text that is not among the offered names stores nothing.
        const auto found =
            chosen.is_string() ? std::find(outputs_.begin(), outputs_.end(), chosen.get_string()) : outputs_.end();
        if (found != outputs_.end())
            store({"flags", "eth_module"}, core::value(static_cast<std::uint64_t>(found - outputs_.begin())));
    });
    output_interface->add_listener([this](const core::value&) { update_linux_warning(); });
}

QWidget* cmp_protocol::init_ui(QWidget* parent)
{
    auto* shown = new settings_page(this, parent);
    margined_page::section* slot = shown->add_section();
    auto* card = new card_styled_form(slot);
    // The title is left empty here; set_form at the end leads to setup_form, which titles the card
    // with this group's id.
    form_header* header = card->add_header("");
    header->add_setting(cmp_enabled, false);
    header->add_setting(device_id, false);
    card->add_row()->set_widget(stream_row(card));

    linux_warning = row_parts::warning("WARNING: Ethernet 01 is enabled for Linux. CMP output will not work!", card);
    linux_warning->hide();
    card->add_row()->set_widget(linux_warning);
    // Needs the warning label made just above and reads the interface box, so it comes after the
    // stream row is built.
    update_linux_warning();
    slot->set_form(card);
    return shown;
}

QWidget* cmp_protocol::stream_row(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    stream_form = new generic_form(
        "Stream 01", {instance, stream_enabled, wait_for_control, stream_id, output_interface, destination}, holder);
    // The factors 2, 0 and 1 give the form about two thirds of the width and the networks one
    // third; the line between them does not grow.
    line->addWidget(stream_form, 2);
    line->addWidget(vertical_line(holder), 0);
    line->addWidget(network_panel(holder), 1);
    return holder;
}

QWidget* cmp_protocol::network_panel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(2, 2, 2, 2);
    auto* hint = new QLabel("Check the CMP networks to enable", panel);
    hint->setFont(label_font(false));
    hint->setMaximumHeight(panel_label_height);
    column->addWidget(hint);
    network_list = new QListWidget(panel);
    column->addWidget(network_list);

    // Boxes of an earlier panel are forgotten, so load_stream does not touch widgets that may be
    // gone.
    network_boxes.clear();
    QFont small = default_font();
    small.setPointSize(network_label_points);
    for (cm_net net : networks_) {
        auto* item = new QListWidgetItem(network_list);
        auto* row = new QWidget(network_list);
        row->setMaximumHeight(network_row_height);
        auto* row_line = new QHBoxLayout(row);
        row_line->setContentsMargins(2, 2, 2, 2);
        auto* box = new QCheckBox(row);
        auto* name = new QLabel(cmp_network_label(net), row);
        name->setFont(small);
        row_line->addWidget(box);
        row_line->addWidget(name);
        // An empty widget takes the spare width and keeps box and name together on the left.
        row_line->addWidget(new QWidget(row), 1);
        // A list item does not take its size from the widget set on it, so the hint is copied once
        // the row is filled.
        item->setSizeHint(row->sizeHint());
        network_list->setItemWidget(item, row);
        network_boxes.push_back({box, net});
        // Qt 6.4 has no checkStateChanged.
        QObject::connect(box, &QCheckBox::stateChanged, box, [this, net](int state) {
            // The member is read at the moment of the click, so the change goes to the stream
            // shown then, not the one shown when the box was made. It is null until the first
            // load_stream.
            if (stream_enables_ != nullptr)
                stream_enables_->set(net, state == Qt::Checked);
        });
    }
    return panel;
}

void cmp_protocol::refresh()
{
    const std::size_t count = entry_count();
    // The array may have shrunk: with shown_ at 4 and three entries left it becomes 2. Without
    // entries the clamp is skipped, as its upper bound would be below its lower one, and entry()
    // yields null.
    if (count > 0)
        shown_ = std::clamp(shown_, 0, static_cast<int>(count) - 1);
    // The settings take the entry's values first, so the base refresh at the end shows the new
    // ones.
    load_stream();
    update_network_list();
    update_linux_warning();
    group_settings::refresh();
}

void cmp_protocol::load_stream()
{
    const std::string number = instance_text(static_cast<std::size_t>(shown_) + 1);
    // Made anew on each load, since the enable bits belong to one entry. The first word is added
    // before the second, 64 bits each.
    stream_enables_ = std::make_unique<core::net_enables>();
    stream_enables_->add(entry_member({"net_enables_1"}), enable_word_bits);
    stream_enables_->add(entry_member({"net_enables_2"}), enable_word_bits);
    if (stream_form != nullptr)
        stream_form->set_title(QString::fromStdString("Stream " + number));

    *instance->value = entry() != nullptr ? core::value(std::string(number)) : core::value(core::no_option_label);
    *stream_enabled->value = flag_of(entry_member({"flags", "bstream_enabled"}));
    *wait_for_control->value = flag_of(entry_member({"flags", "bcontrol_enabled"}));
    const core::value* id = entry_member({"stream_id"});
    *stream_id->value = id != nullptr ? *id : core::value(std::uint64_t{0});
    const core::value* module = entry_member({"flags", "eth_module"});
    // A missing or non-numeric module becomes the number of interfaces, one past the last valid
    // position, so the range check below treats it as no choice.
    const std::uint64_t chosen =
        module != nullptr && core::is_uint64_convertible(*module) ? core::to_uint64(*module) : outputs_.size();
    // A module beyond the offered interfaces shows none and stays stored.
    *output_interface->value =
        chosen < outputs_.size() ? core::value(std::string(outputs_[chosen])) : core::value(core::no_option_label);
    const core::value* dest = entry_member({"dest_addr"});
    *destination->value = dest != nullptr ? *dest : core::value("");

    for (const network_box& b : network_boxes) {
        // setChecked would emit stateChanged, and its handler would write to the very bits being
        // read.
        const QSignalBlocker quiet(b.box);
        b.box->setChecked(stream_enables_->get(b.network));
    }
}

void cmp_protocol::show_instance(const core::value& chosen)
{
    if (!chosen.is_string())
        return;
    const std::string& text = chosen.get_string();
    int number = 0;
    // The whole text has to be a number: 03 gives 3, while 3a stops at the letter and is ignored.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size())
        return;
    // Picking the instance already shown ends here and does not load it again. The label counts
    // from 1 and shown_ from 0, hence the added 1.
    if (number < 1 || static_cast<std::size_t>(number) > entry_count() || number == shown_ + 1)
        return;
    // shown_ has to move before refresh, which loads whatever entry it points at.
    shown_ = number - 1;
    refresh();
    notify();
}

std::size_t cmp_protocol::entry_count() const
{
    return streams_ != nullptr && streams_->is_array() ? streams_->get_array().size() : 0;
}

core::value* cmp_protocol::entry() const
{
    // Callers look the entry up afresh instead of keeping the pointer, which is tied to the
    // current array and to shown_.
    if (shown_ < 0 || static_cast<std::size_t>(shown_) >= entry_count())
        return nullptr;
    return &streams_->get_array()[static_cast<std::size_t>(shown_)];
}

core::value* cmp_protocol::entry_member(std::initializer_list<const char*> path) const
{
    return find_path(entry(), path);
}

void cmp_protocol::store(std::initializer_list<const char*> path, const core::value& v) const
{
    // Only a member that is already there is overwritten. A path that finds nothing is dropped
    // without creating it.
    if (core::value* member = entry_member(path))
        *member = v;
}

void cmp_protocol::update_network_list()
{
    // Listeners are attached in the constructor and can run before the panel is built.
    if (network_list == nullptr)
        return;
    // Ticking networks needs CMP on, the shown stream on and an entry to write to.
    const bool on = flag_of(cmp_enabled->value.get()) && flag_of(stream_enabled->value.get()) && entry() != nullptr;
    if (network_list->isEnabled() != on)
        network_list->setEnabled(on);
}

void cmp_protocol::update_linux_warning()
{
    // Without a Linux port setting the warning stays hidden, as init_ui left it.
    if (linux_warning == nullptr || linux_port_ == nullptr)
        return;
    // This looks at the box on screen, not the stored module. The cast relies on the interface
    // setting using a combo_box, and the check wants the first choice to carry the expected name,
    // so a device with another first interface gives no warning.
    const auto* box = static_cast<const combo_box*>(output_interface->widget);
    const bool ethernet_out = box != nullptr && box->currentIndex() == 0 && box->currentText() == linux_port_text;
    const bool linux_on_it = linux_port_->is_string() && linux_port_->get_string() == linux_port_text;
    linux_warning->setVisible(ethernet_out && linux_on_it && flag_of(stream_enabled->value.get()));
}

} // namespace zar::zel
