#include "app/networks/tq_timing_settings.hpp"

#include "app/editor/numeric_setting.hpp"

#include <cstdint>

namespace zar::zel {

tq_timing_settings::tq_timing_settings(const std::string& id, core::value* record) : form_container_settings(id, record)
{
    add<numeric_setting<std::uint8_t>>("TQ Segment 1", value("segment_1"));
    add<numeric_setting<std::uint8_t>>("TQ Segment 2", value("segment_2"));
    add<numeric_setting<std::uint8_t>>("TQ Prop", value("prop"));
    add<numeric_setting<std::uint8_t>>("Sync", value("sync"));
    add<numeric_setting<std::uint16_t>>("BRP-1", value("brp_1"));
}

} // namespace zar::zel
