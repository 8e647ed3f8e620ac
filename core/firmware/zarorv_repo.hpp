#pragma once

#include "core/firmware/fw_repo.hpp"
#include "zarorv/firmware/fw_repo.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zar::core {

// Presents a firmware source of the application to the device library's flashing code. The
// adapter shares ownership of the source, so the library's bootloader extension can keep it after
// the device object that found the source is gone.
class zarorv_repo : public zarorv::Bootloader::FWRepo {
public:
    explicit zarorv_repo(std::shared_ptr<const fw_repo> source);

    bool getFile(const std::string& name, std::vector<std::uint8_t>& data) override;
    std::optional<zarorv::DeviceAppVersion> getVersion(const std::string& name) override;
    const std::uint8_t* version() override;

private:
    std::shared_ptr<const fw_repo> source_;
    std::uint8_t version_[4] = {};
};

} // namespace zar::core
