/*
 * Answers firmware lookups from a public map that a test fills, matching names exactly.
 */
#pragma once

#include "zarorv/firmware/fw_repo.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zar::test_support {

// A firmware repository of images held in memory by name, with a release version.
class image_repo : public zarorv::Bootloader::FWRepo {
public:
    bool getFile(const std::string& name, std::vector<std::uint8_t>& data) override
    {
        const auto found = images.find(name);
        if (found == images.end())
            return false;
        // A copy, so a caller may change its buffer without touching the stored image; a miss
        // leaves the buffer as it was.
        data = found->second;
        return true;
    }
    std::optional<zarorv::DeviceAppVersion> getVersion(const std::string& name) override
    {
        if (!images.contains(name))
            return std::nullopt;
        return zarorv::DeviceAppVersion{1, 0};
    }
    // Points into this object, so it must not outlive the repository.
    const std::uint8_t* version() override { return release.data(); }

    std::map<std::string, std::vector<std::uint8_t>> images;
    std::array<std::uint8_t, 4> release{};
};

} // namespace zar::test_support
