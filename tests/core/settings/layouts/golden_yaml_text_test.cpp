#include "core/value/value_yaml.hpp"
#include "core/value/yaml_text.hpp"
#include "tests/support/core/settings/golden_yaml.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>

namespace zar::core {
namespace {

using test_support::read_text;

// Every reviewed layout export, read back and written again straight from its tree, gives its bytes.
TEST(golden_yaml_text, every_golden_file_is_written_again_byte_for_byte)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(__FILE__).parent_path())) {
        if (!entry.path().string().ends_with(".golden.yml"))
            continue;
        ++files;
        value tree;
        tree.from_yaml(YAML::LoadFile(entry.path().string()));
        EXPECT_EQ(to_yaml_text(tree) + '\n', read_text(entry.path())) << entry.path();
    }
    EXPECT_GE(files, 10);
}

} // namespace
} // namespace zar::core
