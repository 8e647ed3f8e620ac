/*
 * Forwards the flashing library's image requests to the shared source and converts versions to the
 * library's forms.
 */
#include "core/firmware/zarorv_repo.hpp"

#include <utility>

namespace zar::core {

zarorv_repo::zarorv_repo(std::shared_ptr<const fw_repo> source) : source_(std::move(source)) {}

bool zarorv_repo::getFile(const std::string& name, std::vector<std::uint8_t>& data)
{
    return source_->get_file(name, data);
}

std::optional<zarorv::DeviceAppVersion> zarorv_repo::getVersion(const std::string& name)
{
    fw_version v;
    if (!source_->get_version(name, v))
        return std::nullopt;
    return zarorv::DeviceAppVersion{v.major, v.minor};
}

const std::uint8_t* zarorv_repo::version()
{
    const fw_version& v = source_->version();
    version_[0] = v.major;
    version_[1] = v.minor;
    version_[2] = v.patch;
    version_[3] = v.build;
    // Points into this adapter, so it dies with it and the next call rewrites it.
    return version_;
}

} // namespace zar::core
