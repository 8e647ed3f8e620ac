#pragma once

#include "core/firmware/fw_repo.hpp"
#include "core/firmware/fw_version.hpp"
#include "zarorv/firmware/fw_bin.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace zar::core {

// The FW.bin container the application can be locked to, served as a firmware source.
class fw_bin : public fw_repo {
public:
    // Parses the container; on success takes its release version, else leaves the version alone.
    bool load(const std::string& path);

    bool get_file(const std::string& name, std::vector<std::uint8_t>& data) const override;
    // Only major and minor are known per image; patch and build are 0.
    bool get_version(const std::string& name, fw_version& version) const override;
    const fw_version& version() const override;

private:
    // Reading an image moves the container's file position, which is no change to its content.
    mutable zarorv::Bootloader::FWBin container_;
    fw_version version_;
};

} // namespace zar::core
