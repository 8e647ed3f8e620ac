/*
 * Edits an Ethernet record through three enum lists, one bound to the record itself and two to its
 * nested flags. The lists are created on the first init_ui call and reused afterwards.
 */
#include "app/networks/tesklusk2_ethernet.hpp"

#include "app/editor/enum_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/form_settings.hpp"
#include "core/options/ethernet_options.hpp"

namespace zar::zel {

tesklusk2_ethernet::tesklusk2_ethernet(const std::string& id, core::value* record)
    : group_settings(id, value_type::object, record)
{}

QWidget* tesklusk2_ethernet::init_ui(QWidget* parent)
{
    if (children.empty()) {
        core::value* record = generic_setting::value.get();
        add<enum_setting<core::ae_mode>>("Link Mode", value("mode"));
        add<enum_setting<core::ae_link_speed>>("Link Speed", find_path(record, {"flags", "link_speed"}));
        add<enum_setting<core::ae_phy_mode>>("PHY Mode", find_path(record, {"flags", "phy_mode"}));
    }

    // The rows are looked up by label, so these texts must match those given to add above. The
    // drawing order differs from the order of creation.
    return card_page(this, parent, {find("Link Speed"), find("Link Mode"), find("PHY Mode")});
}

} // namespace zar::zel
