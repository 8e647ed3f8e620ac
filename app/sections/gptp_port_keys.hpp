#pragma once

#include <string>
#include <unordered_map>

namespace zar::zel {

// A gPTP port's network name to its member of the record's multiple-master port flags.
extern const std::unordered_map<std::string, std::string> gptp_port_keys;

} // namespace zar::zel
