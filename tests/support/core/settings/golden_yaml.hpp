#pragma once

#include "core/value/value.hpp"

#include <filesystem>
#include <string>

// Reviewed YAML exports of a layout. Key names and value kinds are the settings files' format and
// the model pages bind by these keys: a change breaks users' files. ZAR_UPDATE_GOLDEN=1 rewrites the
// file instead of comparing, to be reviewed before it is committed.
namespace zar::test_support {

// Compares the YAML of `tree` with the file, or rewrites the file and skips the test.
void expect_golden_yaml(const core::value& tree, const std::filesystem::path& golden);

core::value load_golden_yaml(const std::filesystem::path& golden);

// The whole file as it lies on disk; empty when it cannot be read.
std::string read_text(const std::filesystem::path& path);

} // namespace zar::test_support
