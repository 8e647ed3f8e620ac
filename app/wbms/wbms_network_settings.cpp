/*
 * Edits two wireless BMS networks, a card for each, along with a manager mode that exists in the
 * tree as nothing but port flags. The constructor creates the bound settings, and init_ui later
 * places them in cards. A choice in the mode box runs from text to flags, then to titles,
 * visibility and the raw-port rules; refresh runs the other way, from flags to text, with the
 * box's signals blocked. A card is locked through write conditions that read its enabled member,
 * and the two cards share the list of outputs, so a choice on one can shorten the list of the
 * other.
 */
#include "app/wbms/wbms_network_settings.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/editor/enum_setting.hpp"
#include "app/editor/numeric_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form_header.hpp"
#include "app/forms/form_row.hpp"
#include "app/forms/generic_form.hpp"
#include "app/forms/row_parts.hpp"
#include "app/networks/network_form.hpp"
#include "app/pages/settings_page.hpp"
#include "app/wbms/wbms_acl_settings.hpp"
#include "app/widgets/combo_box.hpp"
#include "app/widgets/fonts.hpp"
#include "core/options/wbms_options.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>
#include <array>

namespace zar::zel {

const char* const wbms_network_settings::port_1_single = "Port 1 Single Manager Mode";
const char* const wbms_network_settings::port_2_single = "Port 2 Single Manager Mode";
const char* const wbms_network_settings::dual = "Port 1 and 2 Dual Manager Mode";
const char* const wbms_network_settings::port_1_and_2_single = "Port 1 and 2 Single Manager Mode";

namespace {

// Ties a mode's text to the flags it stores and to what the cards show. A mode added to the table
// also needs a branch in mode_of and in apply_raw_rules.
struct wbms_mode_row {
    const char* text;
    // wil_1.using_port_a, wil_1.using_port_b, wil_2.using_port_a, wil_2.using_port_b
    std::array<bool, 4> flags;
    const char* first_title;
    bool second_card;
};

// Row order is the order in the mode box. Dual gives both ports to wil_1 and none to wil_2, while
// the last mode gives port a to wil_1 and port b to wil_2, the one case with a second card.
const std::array<wbms_mode_row, 4> wbms_modes = {{
    {wbms_network_settings::port_1_single, {true, false, false, false}, "wBMS 1 (SPI Port 1)", false},
    {wbms_network_settings::port_2_single, {false, true, false, false}, "wBMS 1 (SPI Port 2)", false},
    {wbms_network_settings::dual, {true, true, false, false}, "wBMS 1 (SPI Ports 1 and 2)", false},
    {wbms_network_settings::port_1_and_2_single, {true, false, false, true}, "wBMS 1 (SPI Port 1)", true},
}};

// Gives a pointer into the static table, which the caller must not delete, or null when the text
// is no mode.
const wbms_mode_row* wbms_mode_named(const QString& text)
{
    const auto found = std::find_if(wbms_modes.begin(), wbms_modes.end(),
                                    [&text](const wbms_mode_row& row) { return text == row.text; });
    return found == wbms_modes.end() ? nullptr : &*found;
}

// Assigns through the pointer into the tree; a field that find_path does not find is skipped, not
// created.
void write_flag(core::value* wil, const char* field, bool on)
{
    if (core::value* flag = find_path(wil, {field}))
        *flag = core::value(on);
}

// A missing or non-string type counts as not raw, so it locks no card.
bool port_is_raw(core::value* spi_config, const char* port)
{
    const core::value* type = find_path(spi_config, {port, "config", "type"});
    return type != nullptr && type->is_string() && type->get_string() == "Raw";
}

// A check box line is a row of its own; a labelled widget sits in its card's two columns.
void show_setting_row(generic_setting* s, bool shown)
{
    if (s->widget == nullptr)
        return;
    // A widget inside a form_row is hidden with its whole row; otherwise the widget and its label
    // have to be switched one by one.
    if (auto* row = qobject_cast<form_row*>(s->widget->parentWidget())) {
        row->setVisible(shown);
        return;
    }
    s->widget->setVisible(shown);
    if (s->label != nullptr)
        s->label->setVisible(shown);
}

} // namespace

wbms_network_settings::wbms_network_settings(const std::string& label, core::value* wil_1,
                                             core::value* wil_1_buff_count, core::value* wil_2,
                                             core::value* wil_2_buff_count, core::value* gateway,
                                             core::value* spi_config, wbms_acl_settings* acl_settings)
    : group_settings(label, value_type::none, nullptr), wil{wil_1, wil_2}, buff_count{wil_1_buff_count,
                                                                                      wil_2_buff_count},
      gateway(gateway), spi_config(spi_config), acl_settings(acl_settings)
{
    add_card_settings(0);
    add_card_settings(1);
    // Keeps the full list of outputs before a choice can shorten the options. restrict_outputs
    // starts from this copy, which is how a freed entry comes back.
    network_labels = cards[0].output->options;
}

void wbms_network_settings::add_card_settings(int index)
{
    network_card& c = cards[index];
    core::value* own = wil[index];
    c.attempt_connect =
        add<check_box_setting>("Attempt Connect After Going Online", find_path(own, {"attempt_connect"}));
    c.buffer_size = add<numeric_setting<std::uint16_t>>("Buffer Size", find_path(own, {"sensor_buffer_size"}), 0, 512);
    c.capture =
        add<check_box_setting>("Network Data Capture Enabled", find_path(own, {"wil_network_data_capture_enable"}));
    c.metadata_size = add<numeric_setting<std::uint16_t>>("Metadata Buffer Size", buff_count[index], 0, 65535);
    c.servicing = add<check_box_setting>("Fault Servicing Enabled", find_path(own, {"fault_servicing_enable"}));
    c.manager_id = add<enum_setting<core::wbms_fault_servicing_manager>>(
        "Manager ID", find_path(own, {"fault_servicing_manager_id"}));
    // These conditions hold a reference to an element of cards, so the page object must stay at
    // one address for as long as its settings are in use.
    c.metadata_size->add_write_condition(c.capture, [&c] { return flag_of(c.capture->value.get()); });
    c.manager_id->add_write_condition(c.servicing, [&c] { return flag_of(c.servicing->value.get()); });

    const char* entry = index == 0 ? "gateway_1" : "gateway_2";
    c.output = add<enum_setting<core::wbms_gateway_network>>("Output Network", find_path(gateway, {entry, "network"}));
    c.canfd = add<check_box_setting>("Enable CAN FD", find_path(gateway, {entry, "canfd_enable"}));
    // A card of a raw port is off through its settings' own conditions, never through the card widget,
    // which would hide their state from them.
    for (generic_setting* s : {c.attempt_connect, c.buffer_size, c.capture, c.metadata_size, c.servicing, c.manager_id,
                               static_cast<generic_setting*>(c.output), c.canfd})
        s->write_conditions.push_back([&c] { return c.enabled; });
    // A new output affects both cards: the rows below it on its own card, and the choices left on
    // the other.
    c.output->add_listener([this, index](const core::value&) {
        show_output_rows(cards[index]);
        restrict_outputs(index);
    });
}

QWidget* wbms_network_settings::init_ui(QWidget* parent)
{
    auto* shown = new settings_page(this, parent);
    margined_page::section* slot = shown->add_section();
    auto* page_card = new card_styled_form(slot);
    mode = new combo_box(page_card);
    for (const wbms_mode_row& row : wbms_modes)
        mode->addItem(row.text);
    page_card->add_header("")->add_widget(mode);

    auto* row = new QWidget(page_card);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(build_card(0, row));
    line->addWidget(build_card(1, row));
    page_card->add_row()->set_widget(row);
    // Connected after the box is filled, so that the current text set by the first addItem does
    // not count as a choice by the user.
    QObject::connect(mode, &QComboBox::currentTextChanged, mode, [this](const QString& text) { mode_chosen(text); });
    slot->set_form(page_card);
    return shown;
}

card_styled_form* wbms_network_settings::build_card(int index, QWidget* parent)
{
    network_card& c = cards[index];
    // The first card's title depends on the mode and comes from show_mode; the second card appears
    // in one mode only, so its title is fixed here.
    c.card = new card_styled_form(index == 0 ? QString() : QString("wBMS 2 (SPI Port 2)"), parent);
    c.card->add_row()->set_widget(new generic_form("Connection Config", {c.attempt_connect}, c.card));
    c.card->add_row()->set_widget(new generic_form("Sensor Buffer Config", {c.buffer_size}, c.card));
    c.card->add_row()->set_widget(
        new generic_form("Network Data Capture Config", {c.capture, c.metadata_size}, c.card));
    c.card->add_row()->set_widget(new generic_form("Fault Servicing Config", {c.servicing, c.manager_id}, c.card));
    auto* gateway_form = new generic_form("Gateway Config", {c.output, c.canfd}, c.card);
    c.udp = row_parts::label("UDP 224.0.1.0:15076", label_font(false), gateway_form);
    gateway_form->add_row()->set_widget(c.udp);
    c.card->add_row()->set_widget(gateway_form);
    c.warning = row_parts::warning("Warning: The currently configured SPI for this wBMS is not in WIL mode. Settings "
                                   "changes are disabled.",
                                   c.card);
    c.card->add_row()->set_widget(c.warning);
    return c.card;
}

// With "DWCAN 01" the CAN FD row shows and the UDP address is hidden; with "UDP Multicast" it is
// the reverse, and "None" hides both. Before build_card has made the address label there is
// nothing to switch.
void wbms_network_settings::show_output_rows(const network_card& c)
{
    if (c.udp == nullptr)
        return;
    const bool can = holds_text(c.output, "DWCAN 01") || holds_text(c.output, "DWCAN 02");
    show_setting_row(c.canfd, can);
    c.udp->setVisible(holds_text(c.output, "UDP Multicast"));
}

// Keeps the two networks from being offered the same output, except "None". If card 0 takes "DWCAN
// 01", card 1 is offered the full list without it; if card 0 then goes to "None", card 1 gets the
// entry back.
void wbms_network_settings::restrict_outputs(int changed)
{
    list_setting* other = cards[1 - changed].output;
    auto* box = static_cast<combo_box*>(other->widget);
    if (box == nullptr)
        return;
    std::vector<std::string> labels = network_labels;
    const core::value* chosen = cards[changed].output->value.get();
    if (chosen->is_string() && chosen->get_string() != "None")
        labels.erase(std::remove(labels.begin(), labels.end(), chosen->get_string()), labels.end());
    // An unchanged list needs no rebuild, which would clear and refill the box for nothing.
    if (labels == other->options)
        return;
    // The bound value stays as it is: the box only loses or regains an entry.
    const QSignalBlocker blocked(box);
    // Read before clear() empties the box. The text is kept and not the index, because removing an
    // entry shifts those after it.
    const QString current = box->currentText();
    other->options = labels;
    box->clear();
    for (const std::string& label : labels)
        box->addItem(QString::fromStdString(label));
    // findText gives -1 for an entry that is gone, and max turns that into 0, the first one left.
    box->setCurrentIndex(std::max(0, box->findText(current)));
}

// The order of the tests decides. Without port a on wil_1 the answer is port 2 alone, whatever the
// other flags say. Port b of wil_2 is tested before port b of wil_1, so the two-manager mode wins
// over dual if both are set. For example, the table's flags true, false, false, true pass the
// first test and stop at the second.
const char* wbms_network_settings::mode_of(core::value* wil_1, core::value* wil_2)
{
    if (!flag_of(find_path(wil_1, {"using_port_a"})))
        return port_2_single;
    if (flag_of(find_path(wil_2, {"using_port_b"})))
        return port_1_and_2_single;
    if (flag_of(find_path(wil_1, {"using_port_b"})))
        return dual;
    return port_1_single;
}

void wbms_network_settings::mode_chosen(const QString& text)
{
    const wbms_mode_row* row = wbms_mode_named(text);
    // Text that is no mode, or a choice made before both cards exist, leaves the tree untouched.
    if (row == nullptr || cards[0].card == nullptr || cards[1].card == nullptr)
        return;
    // All four flags are written whatever the mode, so none is left over from the mode before.
    write_flag(wil[0], "using_port_a", row->flags[0]);
    write_flag(wil[0], "using_port_b", row->flags[1]);
    write_flag(wil[1], "using_port_a", row->flags[2]);
    write_flag(wil[1], "using_port_b", row->flags[3]);
    show_mode(text);
    update_acl_page();
}

// The mode box must already hold this text, because apply_raw_rules reads the mode from the box
// and not from its caller.
void wbms_network_settings::show_mode(const QString& text)
{
    if (const wbms_mode_row* row = wbms_mode_named(text)) {
        cards[0].card->set_title(row->first_title);
        cards[1].card->setVisible(row->second_card);
    }
    apply_raw_rules();
}

// A card is editable when no port it uses is raw. With port_b raw, dual locks the first card, port
// 1 single does not, and the two-manager mode locks just the second. In the other three modes the
// second card keeps its last state, since show_mode has hidden it.
void wbms_network_settings::apply_raw_rules()
{
    const bool raw_1 = port_is_raw(spi_config, "port_a");
    const bool raw_2 = port_is_raw(spi_config, "port_b");
    const QString text = mode->currentText();
    if (text == port_1_single)
        cards[0].enabled = !raw_1;
    else if (text == port_2_single)
        cards[0].enabled = !raw_2;
    else if (text == dual)
        cards[0].enabled = !raw_1 && !raw_2;
    else if (text == port_1_and_2_single) {
        cards[0].enabled = !raw_1;
        cards[1].enabled = !raw_2;
    }
    for (const network_card& c : cards)
        c.warning->setVisible(!c.enabled);
    // Comes after enabled is settled, since the settings' write conditions return that member.
    notify();
}

void wbms_network_settings::update_acl_page()
{
    if (acl_settings == nullptr)
        return;
    acl_settings->update_lock();
    acl_settings->refresh_list();
}

void wbms_network_settings::refresh()
{
    group_settings::refresh();
    // Until init_ui has run there is no mode box, and refreshing the bound settings is all there
    // is to do.
    if (mode == nullptr)
        return;
    const QString wanted = mode_of(wil[0], wil[1]);
    // Must be compared before the box is set. With signals blocked mode_chosen does not run, so
    // this result is what makes refresh update the ACL page, for example when the flags went from
    // port 1 single to dual.
    const bool changed = mode->currentText() != wanted;
    {
        // Showing the page writes no flag.
        const QSignalBlocker blocked(mode);
        mode->setCurrentText(wanted);
    }
    show_mode(wanted);
    if (changed)
        update_acl_page();
}

} // namespace zar::zel
