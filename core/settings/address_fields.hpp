#pragma once

#include <map>
#include <string>

namespace zar::core {

enum class address_kind { ipv4, mac };

// Every address field of a layout by its path in the tree ("ethernet_2.ip"), with its kind.
using address_fields = std::map<std::string, address_kind>;

} // namespace zar::core
