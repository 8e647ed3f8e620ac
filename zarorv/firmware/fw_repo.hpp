#pragma once

#include "zarorv/firmware/device_app_version.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zarorv::Bootloader {

// Where the flashing code gets firmware images from, by name.
class FWRepo {
public:
    virtual ~FWRepo() = default;

    // On success `data` holds exactly the named image's bytes.
    virtual bool getFile(const std::string& name, std::vector<std::uint8_t>& data) = 0;
    // The application version in the named image; empty when there is none.
    virtual std::optional<DeviceAppVersion> getVersion(const std::string& name) = 0;
    // Major, minor, patch and build of the whole release; valid while the repository lives.
    virtual const std::uint8_t* version() = 0;
};

} // namespace zarorv::Bootloader
