/*
 * Converts value trees to yaml-cpp nodes and back, and defines the number test and the import
 * bounds that the event import and the text writer also use. Both directions recurse depth first,
 * but only the import is bounded, since aliases can make a node repeat or contain itself. One
 * yaml_walk goes by reference through the whole import: a defined value is entered before it is
 * converted, and a container is popped once filled. A refusal throws from where the walk stands,
 * leaving the target partly filled.
 */
#include "core/value/value_yaml.hpp"

#include "core/value/yaml_scalar.hpp"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace zar::core {
namespace {

// Whether `parse` (strtoll or strtod) takes the whole text. A number out of range still counts:
// yaml-cpp reads such a text as some number, so the string must be tagged all the same.
template <typename Parse>
bool parses_whole(const std::string& text, Parse parse)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    parse(begin, &end);
    // The first test rejects empty text, where nothing is consumed and the second would hold. The
    // second rejects a rest, as in "12 V", and text cut short by an embedded null character.
    return end != begin && end == begin + text.size();
}

} // namespace

struct value::yaml_walk {
    std::size_t nodes = 0;
    // The sequences and maps being filled, outermost first.
    std::vector<YAML::Node> open;

    void enter(const YAML::Node& node)
    {
        count_yaml_node(nodes, node.Mark());
        if (node.Type() != YAML::NodeType::Sequence && node.Type() != YAML::NodeType::Map)
            return;
        // Only open ancestors are compared, so an alias to a finished sibling passes and is
        // counted again. This comes before the depth test, so a cycle is reported as one even at
        // the limit.
        for (const YAML::Node& outer : open) {
            if (outer.is(node))
                refuse_yaml_cycle(node.Mark());
        }
        check_yaml_depth(open.size(), node.Mark());
        open.push_back(node);
    }
};

void count_yaml_node(std::size_t& nodes, const YAML::Mark& mark)
{
    // The 100,000th node passes and the next one throws.
    if (++nodes > yaml_node_limit)
        throw yaml_refused(mark, "more than " + std::to_string(yaml_node_limit) + " nodes");
}

void check_yaml_depth(std::size_t open, const YAML::Mark& mark)
{
    // Tested before the push: with 64 containers open, a 65th is refused.
    if (open == yaml_depth_limit)
        throw yaml_refused(mark, "nested deeper than " + std::to_string(yaml_depth_limit) + " levels");
}

void refuse_yaml_cycle(const YAML::Mark& mark)
{
    throw yaml_refused(mark, "an alias refers to a node that contains it");
}

bool looks_like_number(const std::string& text)
{
    // strtod also takes "1e5", "0x1F", "inf" and "nan", so those strings get the tag too.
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
            node.SetTag(std::string(yaml_string_tag));
        // Assigning a string sets the scalar in place, so a tag set before it stays.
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
            // Converted aside and appended once complete, so a throw drops the unfinished element
            // and keeps the earlier ones.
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
        // Keys are not counted as nodes. A repeated key fills the same member again, so its last
        // value stands.
        set_object(object_type{});
        // A sequence or map as key throws YAML::BadConversion out of here, keeping the members so far.
        for (const auto& pair : node)
            (*payload_.object)[pair.first.as<std::string>()].from_yaml(pair.second, walk);
        walk.open.pop_back();
        return;
    default:
        break;
    }

    *this = yaml_scalar(node.Tag(), node.Scalar());
}

} // namespace zar::core
