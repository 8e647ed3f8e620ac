/*
 * Imports a long list of scalar texts and requires the tree that by_conversions builds from the
 * same node. No expected results are written down: a text passes when both ways agree on kind and
 * value.
 */
#include "core/value/value_yaml.hpp"
#include "tests/support/core/value/same_tree.hpp"
#include "tests/support/core/value/yaml_conversions.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zar::core {
namespace {

TEST(value_yaml_scalar, import_gives_the_kind_and_value_of_the_conversions)
{
    // Many texts sit on both sides of a limit, such as 18446744073709551615 and the next number,
    // which no longer fits uint64, or differ from a valid number or word by a sign, blank or
    // letter case.
    std::vector<std::string> texts = {
        "0",
        "00",
        "07",
        "08",
        "1",
        "12",
        "-0",
        "-00",
        "-1",
        "-12",
        "+1",
        "- 1",
        "1 ",
        "0x1F",
        "-0x1F",
        "0o7",
        "18446744073709551615",
        "18446744073709551616",
        "99999999999999999999999",
        "9223372036854775807",
        "-9223372036854775808",
        "-9223372036854775809",
        "-18446744073709551615",
        "0.0",
        "-0.0",
        "2.5",
        "-0.25",
        "0.1",
        "00.5",
        "01.5",
        "1.",
        ".5",
        "-.5",
        "1.5.2",
        "1.5e3",
        "1e3",
        "1E3",
        "-1e-3",
        "1e999",
        "-1e999",
        "1.7976931348623157",
        "4.9406564584124654e-324",
        "123456789012345678901234567890.5",
        ".inf",
        "-.inf",
        ".nan",
        ".NaN",
        "+.inf",
        "inf",
        "nan",
        "NaN",
        "Infinity",
        "y",
        "Y",
        "n",
        "N",
        "yes",
        "Yes",
        "YES",
        "yEs",
        "no",
        "NO",
        "true",
        "True",
        "TRUE",
        "tRUE",
        "false",
        "False",
        "on",
        "On",
        "ON",
        "off",
        "OFF",
        "Normal Mode",
        "N/A",
        "e5",
        "x1",
        "a",
        "Z",
        "_1",
        "10Mbps",
        "192.168.1.1",
        "1-2",
        "-",
        "--1",
        "1-",
        "\xc3\xa9",
    };
    // Adds plain decimals without padding the fraction: i = 1 gives "7919.729" and i = 11 gives
    // "87109.19".
    for (int i = 0; i < 200; ++i)
        texts.push_back(std::to_string(i * 7919) + "." + std::to_string(i * 104729 % 1000));
    for (const auto& text : texts) {
        // Building the node from a string makes a scalar without parsing. YAML::Load would read "-
        // 1" as a list and drop the blank of "1 ".
        const YAML::Node node(text);
        value imported;
        imported.from_yaml(node);
        const value expected = test_support::by_conversions(node);
        // The texts include .nan, and two NaN values are never equal under ==, so plain equality
        // would not do.
        EXPECT_TRUE(test_support::same_tree(imported, expected)) << "'" << text << "'";
    }
}

} // namespace
} // namespace zar::core
