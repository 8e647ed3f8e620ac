#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace zar::zel {

// The place of each page or group name in the navigation list.
extern const std::unordered_map<std::string, int> nav_order;

// Names with a place come first, by place; equal places and names without one go by name. A
// numbered name such as "LIN 01" takes the place of its kind ("LIN").
bool nav_order_less(const std::string& a, const std::string& b);

struct nav_order_compare {
    bool operator()(const std::string& a, const std::string& b) const { return nav_order_less(a, b); }
};

// Group name (or the page's own name) to the pages under it; a name alone has no members.
using nav_groups = std::map<std::string, std::set<std::string>, nav_order_compare>;

// Numbered pages of one kind ("DW CAN 01", "DW CAN 02") gather under their kind ("DW CAN"); a
// numbered page without a sibling stays alone under its own name.
nav_groups group_page_names(const std::vector<std::string>& names);

} // namespace zar::zel
