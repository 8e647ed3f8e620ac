/*
 * Builds small firmware packages and places files where the application or a test will look for
 * them, creating missing folders on the way.
 */
#include "tests/app/support/firmware_cache.hpp"

#include "core/firmware/fw_dist_repo.hpp"

namespace zar::test_support {

std::filesystem::path user_firmware_root()
{
    return core::default_fw_cache_roots().user;
}

bytes package_of(const core::fw_version& version, const std::vector<std::pair<std::string, core::fw_version>>& images)
{
    // All images carry the same four bytes, so packages differ only by the names and versions
    // given.
    package_spec spec{.version = version};
    for (const auto& [name, image_version] : images)
        spec.images.push_back({.name = name, .version = image_version, .data = {1, 2, 3, 4}});
    return build_package(spec);
}

std::filesystem::path cache_package(const std::string& key, const core::fw_version& version, const bytes& package)
{
    // The folder comes from `version` alone; the package's content is not compared with it.
    const std::filesystem::path folder = user_firmware_root() / version.to_string();
    std::filesystem::create_directories(folder);
    return write_bytes(folder / (key + ".bin"), package);
}

QString file_in(const std::filesystem::path& folder, const std::string& name, const bytes& content)
{
    std::filesystem::create_directories(folder);
    return QString::fromStdString(write_bytes(folder / name, content).string());
}

} // namespace zar::test_support
