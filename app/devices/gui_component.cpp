/*
 * Finds a device's view through its GUI component; a missing component fails the cast and gives
 * null.
 */
#include "app/devices/gui_component.hpp"

#include "core/device/device.hpp"

namespace zar::zel {

device_view* view_of(const core::device& d)
{
    const auto* component = dynamic_cast<const gui_component*>(d.component(core::component_type::gui));
    return component != nullptr ? component->view : nullptr;
}

} // namespace zar::zel
