#include "app/networks/a2b_settings.hpp"

#include "app/editor/enum_setting.hpp"
#include "app/editor/spin_box_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/form_settings.hpp"
#include "core/options/media_options.hpp"

namespace zar::zel {
namespace {

// The layout takes any byte, but the bus has 32 slots: a stored number beyond them shows marked
// and stays stored until the user picks another.
class a2b_channel_offset : public spin_box_setting<std::uint8_t> {
public:
    a2b_channel_offset(const std::string& id, core::value* value) : spin_box_setting(id, value)
    {
        min = 0;
        max = a2b_settings::max_channel_offset;
    }
};

} // namespace

a2b_settings::a2b_settings(const std::string& id, core::value* value, bool monitor)
    : network_settings(id, value_type::object, value), monitor(monitor)
{
    // Made here, so an import is checked against the offsets' range before the page was ever shown.
    make_parts();
}

QWidget* a2b_settings::init_ui(QWidget* parent)
{
    // Rows in the order they were made; the network's enable box is the page's, not a row.
    return card_page(this, parent);
}

void a2b_settings::make_parts()
{
    core::value* record = generic_setting::value.get();
    if (!monitor)
        add<enum_setting<core::a2b_node_type>>("Node", find_path(record, {"node_type"}));
    add<enum_setting<core::a2b_tdm_mode>>("TDM Mode", find_path(record, {"tdm"}));
    add<enum_setting<core::a2b_channel_size>>("Channel Size", find_path(record, {"flags", "channel_size"}));
    add<a2b_channel_offset>("Upstream Channel Offset (0-31)", find_path(record, {"upstream_channel_offset"}));
    add<a2b_channel_offset>("Downstream Channel Offset (0-31)", find_path(record, {"downstream_channel_offset"}));
}

} // namespace zar::zel
