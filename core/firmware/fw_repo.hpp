#pragma once

#include "core/firmware/fw_version.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace zar::core {

// A source of firmware images by name, filled once and read afterwards.
class fw_repo {
public:
    virtual ~fw_repo() = default;

    // Copies the named image into `data`; false (and `data` untouched) when there is none.
    virtual bool get_file(const std::string& name, std::vector<std::uint8_t>& data) const = 0;
    // The named image's version; false (and `version` untouched) when there is none.
    virtual bool get_version(const std::string& name, fw_version& version) const = 0;
    // The version of the whole source.
    virtual const fw_version& version() const = 0;
};

} // namespace zar::core
