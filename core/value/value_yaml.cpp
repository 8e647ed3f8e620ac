#include "core/value/value_yaml.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace zar::core {
namespace {

const std::string string_tag = "!str";

// Whether `parse` (strtoll or strtod) takes the whole text. A number out of range still counts:
// yaml-cpp reads such a text as some number, so the string must be tagged all the same.
template <typename Parse>
bool parses_whole(const std::string& text, Parse parse)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    parse(begin, &end);
    return end != begin && end == begin + text.size();
}

template <typename T>
bool decode_as(const YAML::Node& node, T& out)
{
    return YAML::convert<T>::decode(node, out);
}

bool all_digits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Decimal digits without a leading zero, which yaml-cpp would read as octal.
bool decimal_digits(std::string_view text)
{
    return all_digits(text) && (text.size() == 1 || text.front() != '0');
}

template <typename T>
bool parse_whole(std::string_view text, T& out)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}

} // namespace

// The scalars a settings file is made of, read once with the result yaml-cpp's conversions give:
// "12" unsigned, "-12" signed, "-2.5" real, and a text that begins with a letter a flag or a string.
// Anything else (hexadecimal, octal, signs, exponents, out of range) takes the conversions themselves.
bool value::read_common_scalar(const YAML::Node& node)
{
    const std::string& text = node.Scalar();
    const std::string_view digits = text.starts_with('-') ? std::string_view(text).substr(1) : text;
    if (decimal_digits(digits)) {
        std::uint64_t magnitude = 0;
        std::int64_t signed_number = 0;
        if (&digits.front() == text.data() && parse_whole(digits, magnitude)) {
            *this = magnitude;
            return true;
        }
        if (&digits.front() != text.data() && parse_whole(text, signed_number)) {
            *this = signed_number;
            return true;
        }
        return false;
    }
    const auto point = digits.find('.');
    if (point != std::string_view::npos && decimal_digits(digits.substr(0, point)) &&
        all_digits(digits.substr(point + 1))) {
        double real = 0.0;
        if (!parse_whole(text, real))
            return false;
        *this = real;
        return true;
    }
    const bool letter =
        !text.empty() && ((text.front() >= 'a' && text.front() <= 'z') || (text.front() >= 'A' && text.front() <= 'Z'));
    if (!letter)
        return false;
    bool flag = false;
    if (decode_as(node, flag))
        *this = flag;
    else
        *this = text;
    return true;
}

struct value::yaml_walk {
    std::size_t nodes = 0;
    // The sequences and maps being filled, outermost first.
    std::vector<YAML::Node> open;

    void enter(const YAML::Node& node)
    {
        if (++nodes > yaml_node_limit)
            throw yaml_refused(node.Mark(), "more than " + std::to_string(yaml_node_limit) + " nodes");
        if (node.Type() != YAML::NodeType::Sequence && node.Type() != YAML::NodeType::Map)
            return;
        for (const YAML::Node& outer : open) {
            if (outer.is(node))
                throw yaml_refused(node.Mark(), "an alias refers to a node that contains it");
        }
        if (open.size() == yaml_depth_limit)
            throw yaml_refused(node.Mark(), "nested deeper than " + std::to_string(yaml_depth_limit) + " levels");
        open.push_back(node);
    }
};

bool looks_like_number(const std::string& text)
{
    return parses_whole(text, [](const char* s, char** end) { return std::strtoll(s, end, 10); }) ||
           parses_whole(text, [](const char* s, char** end) { return std::strtod(s, end); });
}

YAML::Node value::to_yaml() const
{
    switch (kind_) {
    case kind::null:
        return YAML::Node(YAML::NodeType::Null);
    case kind::integer:
        return YAML::Node(static_cast<long long>(payload_.integer));
    case kind::unsigned_integer:
        return YAML::Node(static_cast<unsigned long long>(payload_.unsigned_integer));
    case kind::f64:
        return YAML::Node(payload_.f64);
    case kind::string: {
        YAML::Node node;
        if (looks_like_number(*payload_.string))
            node.SetTag(string_tag);
        node = *payload_.string;
        return node;
    }
    case kind::boolean:
        return YAML::Node(payload_.boolean);
    case kind::array: {
        YAML::Node node(YAML::NodeType::Sequence);
        for (const value& element : *payload_.array)
            node.push_back(element.to_yaml());
        return node;
    }
    case kind::object: {
        YAML::Node node(YAML::NodeType::Map);
        for (const auto& [key, member] : *payload_.object)
            node[key] = member.to_yaml();
        return node;
    }
    case kind::empty:
        break;
    }
    return YAML::Node();
}

void value::from_yaml(const YAML::Node& node)
{
    yaml_walk walk;
    from_yaml(node, walk);
}

void value::from_yaml(const YAML::Node& node, yaml_walk& walk)
{
    if (!node.IsDefined()) {
        *this = value();
        return;
    }
    walk.enter(node);
    switch (node.Type()) {
    case YAML::NodeType::Sequence:
        set_array(array_type{});
        for (const auto& element : node) {
            value converted;
            converted.from_yaml(element, walk);
            payload_.array->push_back(std::move(converted));
        }
        walk.open.pop_back();
        return;
    case YAML::NodeType::Null:
        replace(kind::null, {.unsigned_integer = 0});
        return;
    case YAML::NodeType::Map:
        set_object(object_type{});
        // A sequence or map as key throws YAML::BadConversion out of here, keeping the members so far.
        for (const auto& pair : node)
            (*payload_.object)[pair.first.as<std::string>()].from_yaml(pair.second, walk);
        walk.open.pop_back();
        return;
    default:
        break;
    }

    // A scalar: the first reading that yaml-cpp accepts, in this order, unless tagged as a string.
    if (node.Tag() == string_tag) {
        *this = node.Scalar();
        return;
    }
    if (read_common_scalar(node))
        return;
    unsigned long long unsigned_number = 0;
    long long signed_number = 0;
    double real = 0.0;
    bool flag = false;
    if (decode_as(node, unsigned_number))
        *this = unsigned_number;
    else if (decode_as(node, signed_number))
        *this = signed_number;
    else if (decode_as(node, real))
        *this = real;
    else if (decode_as(node, flag))
        *this = flag;
    else
        *this = node.Scalar();
}

} // namespace zar::core
