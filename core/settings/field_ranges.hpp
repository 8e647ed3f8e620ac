#pragma once

#include "core/value/number_range.hpp"

#include <map>
#include <string>
#include <string_view>

namespace zar::core {

// Every whole-number field of a layout by its path in the tree ("dwcan_1.tdc",
// "kline_1.init_table[3].time_ms"), with the numbers it holds. Bools, options and addresses have
// no entry.
using field_ranges = std::map<std::string, number_range>;

inline std::string field_path(const std::string& path, std::string_view member)
{
    return path.empty() ? std::string(member) : path + "." + std::string(member);
}

} // namespace zar::core
