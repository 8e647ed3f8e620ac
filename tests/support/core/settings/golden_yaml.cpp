/*
 * Compares a tree's YAML with a golden file through two export paths that must both give the
 * file's text, or rewrites that file on request. Loading runs the other way, from file to tree,
 * through yaml-cpp.
 */
#include "tests/support/core/settings/golden_yaml.hpp"

#include "core/value/value_yaml.hpp"
#include "core/value/yaml_text.hpp"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>

namespace zar::test_support {
namespace {

bool updating()
{
    // Only the exact text 1 switches to rewriting; an unset variable or "true" still compares.
    const char* update = std::getenv("ZAR_UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

} // namespace

std::string read_text(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void expect_golden_yaml(const core::value& tree, const std::filesystem::path& golden)
{
    std::ostringstream out;
    out << tree.to_yaml() << '\n';
    if (updating()) {
        std::ofstream(golden) << out.str();
        // The skip returns from this function alone, so the caller's next statements still run.
        GTEST_SKIP() << "rewrote " << golden;
    }
    EXPECT_EQ(out.str(), read_text(golden));
    // The export writes the same text straight from the tree.
    EXPECT_EQ(core::to_yaml_text(tree) + '\n', read_text(golden));
}

core::value load_golden_yaml(const std::filesystem::path& golden)
{
    core::value imported;
    imported.from_yaml(YAML::LoadFile(golden.string()));
    return imported;
}

} // namespace zar::test_support
