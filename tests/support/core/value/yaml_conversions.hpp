#pragma once

#include "core/value/value.hpp"

#include <string>
#include <yaml-cpp/yaml.h>

namespace zar::test_support {

// The kind rules of the import as yaml-cpp's conversions state them: the first that takes the text of
// unsigned, signed, real and flag, else the text itself.
inline core::value by_conversions(const YAML::Node& node)
{
    unsigned long long unsigned_number = 0;
    long long signed_number = 0;
    double real = 0.0;
    bool flag = false;
    if (YAML::convert<unsigned long long>::decode(node, unsigned_number))
        return core::value(unsigned_number);
    if (YAML::convert<long long>::decode(node, signed_number))
        return core::value(signed_number);
    if (YAML::convert<double>::decode(node, real))
        return core::value(real);
    if (YAML::convert<bool>::decode(node, flag))
        return core::value(flag);
    return core::value(std::string(node.Scalar()));
}

// The tree of a YAML text, read through yaml-cpp's node loader.
inline core::value from_text(const std::string& text)
{
    core::value v;
    v.from_yaml(YAML::Load(text));
    return v;
}

} // namespace zar::test_support
