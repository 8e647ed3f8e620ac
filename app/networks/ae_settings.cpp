/*
 * Builds the form of one interface record: the constructor makes the settings, and init_ui only
 * lays them out. The bits in options leave rows out. What remains is split between rows_, the body
 * of the card in display order, and the two check boxes shown in its header.
 */
#include "app/networks/ae_settings.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/editor/enum_setting.hpp"
#include "app/editor/mac_address_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form_header.hpp"
#include "app/pages/settings_page.hpp"
#include "core/options/ethernet_options.hpp"

namespace zar::zel {

ae_link_speed_setting::ae_link_speed_setting(const std::string& id, core::value* value)
    : list_setting(id, {"100Mbps", "1Gbps", "Auto Negotiate"}, value)
{}

ae_settings::ae_settings(const std::string& id, core::value* value, int options)
    : network_settings(id, value_type::object, value), options(options)
{
    // Made here, so an import is checked against the rows before the page was ever shown.
    make_parts();
}

QWidget* ae_settings::init_ui(QWidget* parent)
{
    auto* made = new settings_page(this, parent);
    margined_page::section* slot = made->add_section();
    auto* card = new card_styled_form(slot);
    form_header* header = card->add_header(QString());
    header->add_setting(preemption_, false);
    header->add_setting(mac_spoofing_, false);
    card->add_settings(rows_);
    slot->set_form(card);
    return made;
}

void ae_settings::make_parts()
{
    core::value* record = generic_setting::value.get();
    rows_.push_back(add<enum_setting<core::ae_mode>>("Link Mode", find_path(record, {"mode"})));
    // Each options bit removes something, so with options at 0 all the optional rows are made.
    if (!(options & no_link_speed))
        rows_.push_back(add<ae_link_speed_setting>("Link Speed", find_path(record, {"flags", "link_speed"})));
    if (!(options & no_phy_mode))
        rows_.push_back(add<enum_setting<core::ae_phy_mode>>("PHY Mode", find_path(record, {"flags", "phy_mode"})));
    // The two boxes stay out of rows_, because init_ui places them in the header and would
    // otherwise add them a second time.
    preemption_ = add<check_box_setting>("Preemption Support (IEEE802.3br)", find_path(record, {"preemption_en"}));
    mac_spoofing_ = add<check_box_setting>("Enable MAC Spoofing", find_path(record, {"flags", "mac_spoofing_enabled"}));
    std::vector<generic_setting*> spoofing;
    // One bit drops the direction and the original address together; the spoof address is made
    // regardless, so the list is never empty.
    if (!(options & no_spoofing_source)) {
        spoofing.push_back(add<enum_setting<core::ae_spoofing_direction>>(
            "Spoofing Direction", find_path(record, {"flags", "spoofing_direction"})));
        spoofing.push_back(add<mac_address_setting>("Original MAC Address", find_path(record, {"original_addr"})));
    }
    spoofing.push_back(add<mac_address_setting>("Spoof MAC Address", find_path(record, {"spoof_addr"})));
    generic_setting* box = mac_spoofing_;
    // The condition reads the box's value when it is evaluated, so the spoofing rows follow the
    // box as it changes.
    add_write_conditions(spoofing, box, [box] { return flag_of(box->value.get()); });
    // With options at 0 the body ends up as mode, speed, PHY mode, direction, original address,
    // spoof address.
    rows_.insert(rows_.end(), spoofing.begin(), spoofing.end());
}

} // namespace zar::zel
