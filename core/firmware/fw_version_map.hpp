#pragma once

#include "core/firmware/fw_version.hpp"

#include <map>
#include <string>
#include <unordered_set>

namespace zar::core {

struct fw_version_newest_first {
    bool operator()(const fw_version& a, const fw_version& b) const { return fw_version::greater(a, b); }
};

// Each version with the firmware family keys it holds, newest first; versions that differ only in
// `beta` are one key.
using fw_version_map = std::map<fw_version, std::unordered_set<std::string>, fw_version_newest_first>;

} // namespace zar::core
