/*
 * Serves images and versions from a parsed container through the fw_repo calls, once load has
 * filled container_ and version_.
 */
#include "core/firmware/fw_bin.hpp"

namespace zar::core {

bool fw_bin::load(const std::string& path)
{
    if (!container_.parse(path))
        return false;
    const std::uint8_t* numbers = container_.version();
    // The container's four numbers carry no beta flag, so it is set to false here.
    version_ = fw_version{numbers[0], numbers[1], numbers[2], numbers[3], false};
    return true;
}

bool fw_bin::get_file(const std::string& name, std::vector<std::uint8_t>& data) const
{
    return container_.getFile(name, data);
}

bool fw_bin::get_version(const std::string& name, fw_version& version) const
{
    const auto found = container_.getVersion(name);
    if (!found)
        return false;
    version.major = found->major;
    version.minor = found->minor;
    version.patch = 0;
    version.build = 0;
    return true;
}

const fw_version& fw_bin::version() const
{
    return version_;
}

} // namespace zar::core
