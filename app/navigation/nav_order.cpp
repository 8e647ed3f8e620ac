/*
 * Ranks page names for display and gathers numbered names into groups. nav_order_less looks up
 * each name's place in a fixed table and falls back on the text, while group_page_names puts names
 * that differ only in their last two digits under one shared key. Both work from the names alone
 * and change no shared state.
 */
#include "app/navigation/nav_order.hpp"

#include <optional>
#include <tuple>

namespace zar::zel {

// Names that share a place are ordered by their text, so "Communication Settings" comes before
// "Linux Settings". Numbered pages are listed without their number.
const std::unordered_map<std::string, int> nav_order = {
    {"Info", 0},
    {"Firmware", 1},
    {"Kinlet Script", 2},
    {"Communication Settings", 3},
    {"Linux Settings", 3},
    {"Storage Disk", 4},
    {"MACsec", 5},
    {"Network Enables", 6},
    {"DW CAN", 7},
    {"LSFT CAN", 8},
    {"SW CAN", 9},
    {"CAN Terminations", 10},
    {"FlexRay", 11},
    {"LIN", 12},
    {"ISO9141/KeyWord 2000/K-Line", 13},
    {"Selectable Network", 14},
    {"Ethernet Tap", 15},
    {"AE", 16},
    {"Ethernet", 17},
    {"Ethernet 10G", 18},
    {"SFP Ethernet", 18},
    {"ISO15765-2", 19},
};

namespace {

// The number suffix of a numbered name: a blank and two more characters, the first a digit.
constexpr std::size_t suffix_length = 3;

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

std::optional<int> place_of(const std::string& name)
{
    // The whole name is tried before its suffix is cut: "LIN 02" is not in the table, but "LIN" is
    // and gives 12.
    if (const auto found = nav_order.find(name); found != nav_order.end())
        return found->second;
    const std::size_t n = name.size();
    // The length test comes first, as it keeps n - 3 from wrapping below zero.
    if (n < suffix_length || !is_digit(name[n - 2]) || name[n - 3] != ' ')
        return std::nullopt;
    if (const auto found = nav_order.find(name.substr(0, n - suffix_length)); found != nav_order.end())
        return found->second;
    return std::nullopt;
}

// Same length, more than one character, equal but for the last two, which are digits in both.
bool numbered_siblings(const std::string& a, const std::string& b)
{
    const std::size_t n = a.size();
    if (n <= 1 || b.size() != n)
        return false;
    return a.compare(0, n - 2, b, 0, n - 2) == 0 && is_digit(a[n - 2]) && is_digit(a[n - 1]) && is_digit(b[n - 2]) &&
           is_digit(b[n - 1]);
}

std::string group_key(const std::string& name)
{
    return name.size() < suffix_length ? name : name.substr(0, name.size() - suffix_length);
}

} // namespace

bool nav_order_less(const std::string& a, const std::string& b)
{
    const std::optional<int> place_a = place_of(a);
    const std::optional<int> place_b = place_of(b);
    // Compares three keys in turn: names with a place go before those without, then the lower
    // place wins, then the text, which puts "LIN 01" before "LIN 02".
    return std::forward_as_tuple(!place_a, place_a.value_or(0), a) <
           std::forward_as_tuple(!place_b, place_b.value_or(0), b);
}

nav_groups group_page_names(const std::vector<std::string>& names)
{
    // The set drops duplicates and yields names in text order. "Info", "LIN 01" and "LIN 02" end
    // up as an empty group "Info" and a group "LIN" with two members.
    std::set<std::string> remaining(names.begin(), names.end());
    nav_groups groups;
    while (!remaining.empty()) {
        const std::string name = *remaining.begin();
        remaining.erase(remaining.begin());
        // Siblings are collected apart, since erasing them from remaining inside the loop would
        // invalidate its iterator.
        std::set<std::string> members;
        for (const std::string& other : remaining) {
            if (numbered_siblings(name, other))
                members.insert(other);
        }
        if (members.empty()) {
            groups.try_emplace(name);
            continue;
        }
        for (const std::string& member : members)
            remaining.erase(member);
        members.insert(name);
        // Adds to a group that may exist already: a page named just "LIN" sorts earlier and has
        // left an empty one.
        groups[group_key(name)].insert(members.begin(), members.end());
    }
    return groups;
}

} // namespace zar::zel
