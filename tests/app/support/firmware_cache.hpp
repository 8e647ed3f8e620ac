#pragma once

#include "core/firmware/fw_version.hpp"
#include "tests/support/core/firmware/package_writer.hpp"

#include <QString>
#include <filesystem>
#include <string>
#include <vector>

namespace zar::test_support {

// The user's firmware cache of the application's present run (below APPDATA).
std::filesystem::path user_firmware_root();

// A package of `version` whose images are {name, version} with a few bytes each.
bytes package_of(const core::fw_version& version, const std::vector<std::pair<std::string, core::fw_version>>& images);

// Puts a package into the user's cache as the repository keeps it: <root>/<version>/<key>.bin.
std::filesystem::path cache_package(const std::string& key, const core::fw_version& version, const bytes& package);

// A file named `name` in `folder` holding `content`, as the text a file dialog answers.
QString file_in(const std::filesystem::path& folder, const std::string& name, const bytes& content);

} // namespace zar::test_support
