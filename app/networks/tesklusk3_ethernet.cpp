#include "app/networks/tesklusk3_ethernet.hpp"

#include "app/editor/list_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/form_settings.hpp"
#include "app/networks/link_mode_setting.hpp"

#include <string>
#include <vector>

namespace zar::zel {
namespace {

const std::vector<std::string>& lusk3_link_speeds()
{
    static const std::vector<std::string> speeds = {"2.5Gbps", "5Gbps", "10Gbps"};
    return speeds;
}

// Copies `member` of `from` into `to`; nothing when either record lacks it.
void copy_member(core::value* from, core::value* to, const char* member)
{
    core::value* source = find_path(from, {member});
    core::value* target = find_path(to, {member});
    if (source != nullptr && target != nullptr)
        *target = *source;
}

} // namespace

tesklusk3_ethernet::tesklusk3_ethernet(const std::string& id, core::value* mirror, core::value* record)
    : group_settings(id, value_type::object, record), mirror(mirror)
{}

QWidget* tesklusk3_ethernet::init_ui(QWidget* parent)
{
    if (children.empty()) {
        core::value* record = generic_setting::value.get();
        auto* speed = add<list_setting>("Link Speed (Full Duplex)", lusk3_link_speeds(), value("link_speed"));
        speed->add_edit_listener([this, record](const core::value&) { copy_member(record, mirror, "link_speed"); });
        // The list maps its choice onto the two flags before this listener copies them, device-reported
        // bits included, so both records hold the same flags.
        auto* mode =
            add<link_mode_setting>(find_path(record, {"flags", "link_mode"}), find_path(record, {"flags", "mode"}));
        mode->add_edit_listener([this, record](const core::value&) { copy_member(record, mirror, "flags"); });
    }

    return card_page(this, parent);
}

} // namespace zar::zel
