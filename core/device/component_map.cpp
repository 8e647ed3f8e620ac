/*
 * Keeps components in a vector searched linearly by type; insert moves from the caller's pointer
 * only on success, so a rejected component stays with the caller.
 */
#include "core/device/component_map.hpp"

#include <algorithm>

namespace zar::core {

component_map::~component_map()
{
    // Reset explicitly, since the vector itself promises no destruction order.
    for (auto& [type, component] : entries_)
        component.reset();
}

bool component_map::insert(std::unique_ptr<device_component>& component)
{
    const component_type type = component->type();
    if (contains(type))
        return false;
    entries_.emplace_back(type, std::move(component));
    return true;
}

device_component* component_map::find(component_type type) const
{
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [type](const entry& held) { return held.first == type; });
    return found == entries_.end() ? nullptr : found->second.get();
}

} // namespace zar::core
