#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zar::core {

// Stands for a stored number that a table does not name; no table has it as a label, and writing it
// back leaves the stored number alone.
inline constexpr const char* no_option_label = "N/A";

template <typename E>
concept option_enum = std::is_enum_v<E> && std::unsigned_integral<std::underlying_type_t<E>> &&
    (sizeof(E) == 1 || sizeof(E) == 2 || sizeof(E) == 4);

// The constant two-way table between the stored numbers of one enumerated setting and their labels,
// with the order in which the labels are offered. Built once from its list and only read afterwards,
// so any thread may read it without a lock.
template <option_enum E>
class option_table {
public:
    // Pairs in display order. A repeated label or value keeps the partner of its first occurrence;
    // every label still takes its place in the display order.
    option_table(std::initializer_list<std::pair<E, const char*>> entries)
    {
        ordered_labels_.reserve(entries.size());
        for (const auto& [value, text] : entries) {
            std::string label(text);
            by_label_.try_emplace(label, value);
            by_value_.try_emplace(value, label);
            ordered_labels_.push_back(std::move(label));
        }
    }

    // One instance per enumeration: readers hold references, never copies.
    option_table(const option_table&) = delete;
    option_table& operator=(const option_table&) = delete;

    bool contains(E value) const { return by_value_.contains(value); }
    bool contains(const std::string& label) const { return by_label_.contains(label); }

    std::string label_of(E value) const
    {
        const auto it = by_value_.find(value);
        return it == by_value_.end() ? std::string(no_option_label) : it->second;
    }

    // 0 is a valid value of many tables: ask contains() to tell a missing label from it.
    E value_of(const std::string& label) const
    {
        const auto it = by_label_.find(label);
        return it == by_label_.end() ? E{} : it->second;
    }

    const std::vector<std::string>& labels() const { return ordered_labels_; }

private:
    std::unordered_map<std::string, E> by_label_;
    std::unordered_map<E, std::string> by_value_;
    std::vector<std::string> ordered_labels_;
};

// The one table of an enumeration. Each enumeration's header declares the specialisation beside the
// enumeration; using an enumeration that has no table fails to link.
template <option_enum E>
const option_table<E>& options_of();

} // namespace zar::core
