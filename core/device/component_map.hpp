#pragma once

#include "core/device/device_component.hpp"

#include <memory>
#include <utility>
#include <vector>

namespace zar::core {

// A device's components by type, at most one per type, iterated in the order they were added.
// A device holds a handful, so a search of the list is the lookup.
class component_map {
public:
    using entry = std::pair<component_type, std::unique_ptr<device_component>>;
    using const_iterator = std::vector<entry>::const_iterator;

    component_map() = default;
    component_map(const component_map&) = delete;
    component_map& operator=(const component_map&) = delete;
    // Destroys the components in the order they were added.
    ~component_map();

    // False, leaving the map unchanged, when the type is already present.
    bool insert(std::unique_ptr<device_component>& component);
    device_component* find(component_type type) const;
    bool contains(component_type type) const { return find(type) != nullptr; }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<entry> entries_;
};

} // namespace zar::core
