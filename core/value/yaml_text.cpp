#include "core/value/yaml_text.hpp"

#include "core/value/value_yaml.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string_view>

namespace zar::core {
namespace {

// yaml-cpp writes a key longer than this in the explicit "? " form; such trees take the emitter's path.
constexpr std::size_t long_key = 1024;

struct too_long {};

bool plain_start(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool plain_inner(char c)
{
    return plain_start(c) || c == ' ' || c == '.' || c == '/' || c == '-' || c == '+' || c == '(' || c == ')';
}

// Texts the emitter writes plain for certain: a letter, digit or underscore first, then those, blanks
// and a few punctuation marks, a colon only inside a word, no blank last and not a null word.
bool surely_plain(std::string_view text)
{
    if (text.empty() || !plain_start(text.front()) || text.back() == ' ' || text.back() == ':')
        return false;
    if (text == "null" || text == "Null" || text == "NULL")
        return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':' ? text[i + 1] == ' ' : !plain_inner(c))
            return false;
    }
    return true;
}

class writer {
public:
    std::string text;

    // A node at `indent` whose first line already sits after "- " or at the start of a line.
    void node(const value& v, std::size_t indent)
    {
        if (v.is_object() && !v.get_object().empty())
            members(v.get_object(), indent);
        else if (v.is_array() && !v.get_array().empty())
            elements(v.get_array(), indent);
        else
            scalar(v);
    }

private:
    // A member holding a list or an object, empty ones too, starts on the next line.
    void members(const value::object_type& object, std::size_t indent)
    {
        bool first = true;
        for (const auto& [key, member] : object) {
            if (key.size() > long_key)
                throw too_long{};
            if (!first)
                line(indent);
            first = false;
            string(key);
            text += ':';
            if (member.is_object() || member.is_array()) {
                line(indent + 2);
                node(member, indent + 2);
            } else {
                text += ' ';
                scalar(member);
            }
        }
    }

    // An element that is a list, empty or not, starts on the next line; an object follows the dash.
    void elements(const value::array_type& array, std::size_t indent)
    {
        bool first = true;
        for (const value& element : array) {
            if (!first)
                line(indent);
            first = false;
            if (element.is_array()) {
                text += '-';
                line(indent + 2);
            } else {
                text += "- ";
            }
            node(element, indent + 2);
        }
    }

    void line(std::size_t indent)
    {
        text += '\n';
        text.append(indent, ' ');
    }

    template <class Number>
    void number(Number n)
    {
        std::array<char, 32> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
        text.append(digits.data(), end);
    }

    // What yaml-cpp's encoding of a double gives: 17 significant digits, or its words for the rest.
    void real(double d)
    {
        if (std::isnan(d)) {
            text += ".nan";
        } else if (std::isinf(d)) {
            text += std::signbit(d) ? "-.inf" : ".inf";
        } else {
            std::array<char, 40> digits{};
            const auto end =
                std::to_chars(digits.data(), digits.data() + digits.size(), d, std::chars_format::general, 17).ptr;
            text.append(digits.data(), end);
        }
    }

    void string(const std::string& s)
    {
        if (s.size() > long_key)
            throw too_long{};
        if (surely_plain(s)) {
            text += s;
            return;
        }
        // Quoting and escaping as the emitter decides them; rare in a settings tree.
        YAML::Emitter out;
        out << s;
        text += out.c_str();
    }

    void scalar(const value& v)
    {
        if (v.is_integer())
            number(v.get_integer());
        else if (v.is_unsigned())
            number(v.get_unsigned());
        else if (v.is_f64())
            real(v.get_f64());
        else if (v.is_bool())
            text += v.get_bool() ? "true" : "false";
        else if (v.is_string())
            tagged_string(v.get_string());
        else if (v.is_object())
            text += "{}";
        else if (v.is_array())
            text += "[]";
        else
            text += '~';
    }

    void tagged_string(const std::string& s)
    {
        if (looks_like_number(s))
            text += "!<!str> ";
        string(s);
    }
};

} // namespace

std::string to_yaml_text(const value& tree)
{
    try {
        writer w;
        // The emitter writes nothing at all for a tree without content.
        if (tree.has_value())
            w.node(tree, 0);
        return std::move(w.text);
    } catch (const too_long&) {
        std::ostringstream out;
        out << tree.to_yaml();
        return out.str();
    }
}

} // namespace zar::core
