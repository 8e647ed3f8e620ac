/*
 * Builds an Ethernet port's form from its record and from whatever optional values the page handed
 * over beforehand. The setters only store pointers; the first init_ui turns them and the option
 * bits into settings kept in parts_, and each init_ui lays those out on a new page. Locking is
 * done by write conditions that read the record or a check box anew at each check. Optional parts
 * stay null when not asked for, so the layout methods test them before use.
 */
#include "app/networks/ethernet2_settings.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/editor/ipv4_address_setting.hpp"
#include "app/editor/mac_address_setting.hpp"
#include "app/editor/net_enable_setting.hpp"
#include "app/editor/numeric_setting.hpp"
#include "app/editor/spin_box_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form_header.hpp"
#include "app/forms/form_row.hpp"
#include "app/networks/ethernet_link_speed_setting.hpp"
#include "app/networks/link_mode_setting.hpp"
#include "app/networks/network_form.hpp"
#include "app/pages/settings_page.hpp"

#include <QLabel>
#include <cstdint>

namespace zar::zel {
namespace {

// The 802.1Q priority code point is a three-bit field, so its values run from 0 to 7.
constexpr std::uint8_t pcp_threshold_max = 7;

const QStringList& default_link_speeds()
{
    static const QStringList labels = {
        "Auto Negotiation",     "10Mbps, Full Duplex",  "10Mbps, Half Duplex",
        "100Mbps, Full Duplex", "100Mbps, Half Duplex", "1Gbps, Full Duplex",
    };
    return labels;
}

QLabel* note_label(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Keeps Qt from interpreting the text as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    QFont font = label->font();
    font.setPointSize(note_point_size);
    font.setBold(true);
    font.setItalic(true);
    label->setFont(font);
    return label;
}

// The condition keeps the pointer and reads the box at each check, so the box must outlive the
// setting that holds the condition.
generic_setting::condition when_checked(generic_setting* box)
{
    return [box] { return flag_of(box->value.get()); };
}

generic_setting::condition when_unchecked(generic_setting* box)
{
    return [box] { return !flag_of(box->value.get()); };
}

// The check box rows of the 10BASE-T1S group, in their order, up to the number rows.
struct t1s_box {
    // The mask bit that must be set for the row to be made.
    int bit;
    const char* label;
    // Name of the member under the T1S record's `flags`.
    const char* flag;
};
// Order matters beyond the display: PLCA must come before CSMA/CD, whose condition refers to the
// PLCA box already made.
constexpr t1s_box t1s_boxes[] = {
    {ethernet2_settings::t1s_plca, "Enable PLCA", "enable_plca"},
    {ethernet2_settings::t1s_csma, "Enable CSMA/CD Fallback", "enable_csma"},
    {ethernet2_settings::t1s_termination, "Enable Termination", "enable_termination"},
    {ethernet2_settings::t1s_special_symbols, "Show Special Symbols", "show_special_symbols"},
    {ethernet2_settings::t1s_beacons, "Show Beacons", "show_beacons"},
};

struct t1s_number {
    const char* label;
    // Name of a member directly in the T1S record, not under `flags`.
    const char* field;
};
constexpr t1s_number t1s_numbers[] = {
    {"Local ID", "local_id"},         {"Max Nodes", "max_num_nodes"}, {"TX Opp Timer", "to_timer"},
    {"Max Burst", "max_burst_count"}, {"Burst Timer", "burst_timer"},
};

} // namespace

ethernet2_settings::ethernet2_settings(const std::string& id, const QStringList& link_speeds, core::value* value,
                                       int options)
    : network_settings(id, value_type::object, value), link_speeds(link_speeds), options(options)
{}

ethernet2_settings::ethernet2_settings(const std::string& id, core::value* value, int options)
    : ethernet2_settings(id, default_link_speeds(), value, options)
{}

void ethernet2_settings::set_frame_packer(core::value* enable)
{
    frame_packer_enable = enable;
}

// Without an address no spoofing setting is made, even if a switch is given. With an address but
// no switch, the address row stands without a condition.
void ethernet2_settings::set_mac_spoofing(core::value* address, core::value* enable)
{
    spoof_address = address;
    mac_spoofing_enable = enable;
}

void ethernet2_settings::set_frame_packer_stream(core::value* enable, core::value* dest_mac)
{
    stream_enable = enable;
    stream_dest_mac = dest_mac;
}

void ethernet2_settings::set_t1s(core::value* record, int t1s_mask)
{
    t1s = record;
    t1s_options = t1s_mask;
    // If this is cleared before drawing, add_body still builds the group but hides its rows.
    t1s_shown = true;
}

// Stores the answer as well as returning it: the write conditions use the result, while add_notes
// uses the stored member.
bool ethernet2_settings::read_in_use()
{
    // A record without the flag is a port the device is not reached over.
    in_use = flag_of(find_path(generic_setting::value.get(), {"flags", "comm_in_use"}));
    return in_use;
}

QWidget* ethernet2_settings::init_ui(QWidget* parent)
{
    // Brings in_use up to date for add_notes, which does not read the record itself.
    read_in_use();
    // A repeated call draws a new page around the same settings; making them again would duplicate
    // the children and their conditions.
    if (!made_) {
        make_parts();
        made_ = true;
    }
    auto* made = new settings_page(this, parent);
    margined_page::section* slot = made->add_section();
    auto* card = new card_styled_form(slot);
    fill_header(card->add_header(QString()));
    add_body(card);
    add_notes(card);
    // The streaming rows share the packer's form, so they are drawn only when there is a frame
    // packer.
    if (parts_.frame_packer != nullptr) {
        std::vector<generic_setting*> packer = {parts_.frame_packer};
        for (generic_setting* s : {parts_.streaming, parts_.streaming_mac}) {
            if (s != nullptr)
                packer.push_back(s);
        }
        card->add_row()->add_form(QString(), packer);
    }
    slot->set_form(card);
    return made;
}

generic_setting::condition ethernet2_settings::when_configurable() const
{
    return [this] { return configurable(); };
}

// Not const, because read_in_use stores what it reads. Since the flag is read at each check, the
// lock follows the record and not the state at drawing time.
generic_setting::condition ethernet2_settings::when_linkable()
{
    return [this] { return configurable() && !read_in_use(); };
}

// Makes the settings in order of dependence: make_link_parts creates the TCP/IP box that the frame
// packer refers to, and the packer and streaming boxes must exist before the streaming address
// takes its conditions from them.
void ethernet2_settings::make_parts()
{
    if (network_enable != nullptr)
        network_enable->add_write_condition(this, when_linkable());
    make_link_parts();
    make_frame_packer_parts();
    if (options & device_hosting) {
        parts_.device_hosting = add<check_box_setting>(
            "Enable Device Hosting", find_path(generic_setting::value.get(), {"flags", "enable_device_hosting"}));
        parts_.device_hosting->add_write_condition(this, when_configurable());
    }
    if (options & link_mode) {
        core::value* record = generic_setting::value.get();
        parts_.link_mode = add<link_mode_setting>(find_path(record, {"extended_flags", "link_mode"}),
                                                  find_path(record, {"extended_flags", "auto_mode"}));
        parts_.link_mode->add_write_condition(this, when_linkable());
    }
    if (spoof_address != nullptr) {
        parts_.spoof_mac = add<mac_address_setting>("Spoof MAC Address", spoof_address);
        if (mac_spoofing_enable != nullptr) {
            parts_.mac_spoofing = add<check_box_setting>("Enable MAC Spoofing", mac_spoofing_enable);
            // The address can be edited only while spoofing is switched on.
            parts_.spoof_mac->add_write_condition(parts_.mac_spoofing, when_checked(parts_.mac_spoofing));
        }
    }
    if (stream_dest_mac != nullptr) {
        parts_.streaming_mac = add<mac_address_setting>("Streaming MAC Address", stream_dest_mac);
        parts_.streaming_mac->add_write_condition(this, when_configurable());
        // Each box that exists adds its own condition. With both present, the streaming address
        // needs the packer and the stream ticked; with neither, it depends on configurable()
        // alone.
        for (generic_setting* box : {parts_.frame_packer, parts_.streaming}) {
            if (box != nullptr)
                parts_.streaming_mac->add_write_condition(box, when_checked(box));
        }
    }
    if (t1s != nullptr)
        make_t1s_parts();
    add_write_conditions(parts_.ip_rows, this, when_configurable());
    // The addresses need the TCP/IP switch on top of a configurable port; the switch itself needs
    // only the latter here.
    add_write_conditions(parts_.ip_rows, parts_.tcp_ip, when_checked(parts_.tcp_ip));
    parts_.tcp_ip->add_write_condition(this, when_configurable());
}

void ethernet2_settings::make_link_parts()
{
    core::value* record = generic_setting::value.get();
    // With no_link_speed set the member stays null, and add_body leaves the row out.
    if (!(options & no_link_speed)) {
        link_speed = add<ethernet_link_speed_setting>("Link Speed", find_path(record, {"flags", "auto_negotiate"}),
                                                      find_path(record, {"flags", "full_duplex"}),
                                                      find_path(record, {"link_speed"}), link_speeds);
        link_speed->add_write_condition(this, when_linkable());
    }
    parts_.ip_rows = {
        add<ipv4_address_setting>("IP Address", find_path(record, {"ip"})),
        add<ipv4_address_setting>("Net Mask", find_path(record, {"net_mask"})),
        add<ipv4_address_setting>("Gateway", find_path(record, {"gateway"})),
    };
    parts_.tcp_ip = add<check_box_setting>("Enable TCP/IP", find_path(record, {"flags", "enable_tcp_ip"}));
}

// Makes TCP/IP and the hardware frame packer exclude each other: while one is ticked the other is
// locked, so a user must clear the first before ticking the second. Needs parts_.tcp_ip to exist
// already.
void ethernet2_settings::make_frame_packer_parts()
{
    if (frame_packer_enable != nullptr) {
        parts_.frame_packer = add<check_box_setting>("Enable Hardware Frame Packer", frame_packer_enable);
        parts_.frame_packer->add_write_condition(parts_.tcp_ip, when_unchecked(parts_.tcp_ip));
        parts_.tcp_ip->add_write_condition(parts_.frame_packer, when_unchecked(parts_.frame_packer));
    }
    if (stream_enable != nullptr) {
        parts_.streaming = add<check_box_setting>("Enable Streaming", stream_enable);
        if (parts_.frame_packer != nullptr)
            parts_.streaming->add_write_condition(parts_.frame_packer, when_checked(parts_.frame_packer));
    }
}

// Fills t1s_rows in display order: the check boxes chosen by the mask, the number rows, then the
// decoder box. A mask of 31 gives the first five boxes, and a mask of 1 only "Enable PLCA", with
// the same number rows after either.
void ethernet2_settings::make_t1s_parts()
{
    generic_setting* plca = nullptr;
    for (const t1s_box& row : t1s_boxes) {
        if (!(t1s_options & row.bit))
            continue;
        generic_setting* box = add<check_box_setting>(row.label, find_path(t1s, {"flags", row.flag}));
        box->add_write_condition(this, when_configurable());
        // The fallback can be edited only while PLCA is ticked. If the mask leaves PLCA out, the
        // fallback box gets no such condition.
        if (row.bit == t1s_plca)
            plca = box;
        else if (row.bit == t1s_csma && plca != nullptr)
            box->add_write_condition(plca, when_checked(plca));
        parts_.t1s_rows.push_back(box);
    }
    for (const t1s_number& row : t1s_numbers) {
        generic_setting* number = add_uint8(row.label, find_path(t1s, {row.field}));
        number->add_write_condition(this, when_configurable());
        parts_.t1s_rows.push_back(number);
    }
    // Kept in a member because the frame priority rows below take a condition from it.
    if (t1s_options & t1s_disable_decoder) {
        disable_t1s_decoder =
            add<check_box_setting>("Disable T1S Decoder", find_path(t1s, {"flags", "disable_all_decoding"}));
        disable_t1s_decoder->add_write_condition(this, when_configurable());
        parts_.t1s_rows.push_back(disable_t1s_decoder);
    }
    if (!(t1s_options & t1s_frame_priority))
        return;
    auto* high_priority =
        add<check_box_setting>("Enable 802.1Q PCP High Priority", find_path(t1s, {"vlan_cos", "high_priority_enable"}));
    high_priority->tooltip = "Requires T1S Decoder to be disabled.";
    auto* threshold =
        add<spin_box_setting<std::uint8_t>>("PCP Threshold", find_path(t1s, {"vlan_cos", "pcp_threshold"}));
    threshold->min = 0;
    threshold->max = pcp_threshold_max;
    add_write_conditions({high_priority, threshold}, this, when_configurable());
    // The threshold thus needs one tick more than the high priority box: that box's own.
    threshold->add_write_condition(high_priority, when_checked(high_priority));
    // Frame priority can be edited only while the decoder is disabled, as the tooltip tells the
    // user.
    if (disable_t1s_decoder != nullptr)
        add_write_conditions({high_priority, threshold}, disable_t1s_decoder, when_checked(disable_t1s_decoder));
    parts_.frame_priority_rows = {high_priority, threshold};
}

// Takes the switches in their fixed header order and passes over those the page did not ask for.
void ethernet2_settings::fill_header(form_header* header) const
{
    for (generic_setting* s : {parts_.tcp_ip, parts_.device_hosting, parts_.link_mode, parts_.mac_spoofing}) {
        if (s != nullptr)
            header->add_setting(s, false);
    }
}

void ethernet2_settings::add_body(form* card)
{
    if (link_speed != nullptr)
        card->add_setting(link_speed);
    card->add_settings(parts_.ip_rows);
    if (parts_.spoof_mac != nullptr)
        card->add_setting(parts_.spoof_mac);
    // These may still point into a page drawn earlier, so they are cleared before the early
    // return.
    t1s_row = nullptr;
    frame_priority_row = nullptr;
    if (t1s == nullptr)
        return;
    form_row* t1s_form = card->add_row();
    t1s_form->add_form("10BASE-T1S", parts_.t1s_rows);
    t1s_row = t1s_form;
    if (!parts_.frame_priority_rows.empty()) {
        form_row* priority_form = card->add_row();
        priority_form->add_form("Frame Priority", parts_.frame_priority_rows);
        frame_priority_row = priority_form;
    }
    // The rows are hidden rather than left out, so they exist and can be shown later through the
    // public row pointers.
    for (QWidget* row : {t1s_row, frame_priority_row}) {
        if (row != nullptr && !t1s_shown)
            row->hide();
    }
}

void ethernet2_settings::add_notes(form* card)
{
    // Decided once per drawing from the stored flag; the note does not appear or vanish
    // afterwards, though the locks are checked again.
    if (in_use)
        card->add_row()->set_widget(note_label("Connect over a different interface to change link settings.", card));
    status_labels = {};
    if (!(options & status_rows))
        return;
    // Iterates by reference so that the array keeps the new labels. They start empty, ready for
    // text set through status_labels.
    for (QLabel*& label : status_labels) {
        label = note_label(QString(), card);
        card->add_row()->set_widget(label);
    }
}

} // namespace zar::zel
