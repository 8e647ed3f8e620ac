/*
 * Extends the classic CAN form by overriding its add_transceiver step with an enum list bound to
 * the record's `transceiver_mode` member.
 */
#include "app/networks/swcan_settings.hpp"

#include "app/editor/enum_setting.hpp"
#include "core/options/can_options.hpp"

namespace zar::zel {

swcan_settings::swcan_settings(const std::string& id, core::value* record, bool embedded)
    : classic_can_settings(id, record, embedded)
{}

generic_setting* swcan_settings::add_transceiver()
{
    return add<enum_setting<core::swcan_transceiver>>("Transceiver", value("transceiver_mode"));
}

} // namespace zar::zel
