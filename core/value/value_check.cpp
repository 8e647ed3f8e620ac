#include "core/value/value_check.hpp"

#include "core/value/number_range.hpp"
#include "core/value/value_conversions.hpp"
#include "core/value/value_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace zar::core {
namespace {

bool is_number(const value& v)
{
    return v.is_integer() || v.is_unsigned() || v.is_f64();
}

// A finite real that is no whole number; NaN and the infinities are judged elsewhere.
bool has_fraction(const value& v)
{
    return v.is_f64() && std::isfinite(v.get_f64()) && std::trunc(v.get_f64()) != v.get_f64();
}

// The numbers an on/off field takes from a file besides true and false: 0 and 1 of any kind.
bool is_flag_number(const value& v)
{
    if (v.is_unsigned())
        return v.get_unsigned() <= 1;
    if (v.is_integer())
        return v.get_integer() == 0 || v.get_integer() == 1;
    return v.is_f64() && (v.get_f64() == 0.0 || v.get_f64() == 1.0);
}

// A number stands for its text where the tree holds a text, as the option converters read it: a
// label such as 500000 may be written bare. The field's own check judges the text.
bool number_for_text(const value& file, const value& tree)
{
    return tree.is_string() && is_number(file);
}

const char* whole_number_mismatch(const value& file, const value& tree)
{
    if (has_fraction(file))
        return "expected a whole number";
    if (tree.is_unsigned())
        return is_number(file) && is_uint64_convertible(file) ? nullptr : "expected an unsigned number";
    return is_number(file) && !is_nan(file) ? nullptr : "expected a signed number";
}

// What the tree's scalar needs of the file's scalar: a whole number for a whole-number field, true,
// false, 0 or 1 for an on/off field; null when it fits.
const char* scalar_mismatch(const value& file, const value& tree)
{
    if (tree.is_string())
        return file.is_string() || number_for_text(file, tree) ? nullptr : "expected a text";
    if (tree.is_unsigned() || tree.is_integer())
        return whole_number_mismatch(file, tree);
    if (tree.is_f64())
        return is_number(file) ? nullptr : "expected a number";
    if (tree.is_bool())
        return file.is_bool() || is_flag_number(file) ? nullptr : "expected a bool";
    return nullptr;
}

std::string member_path(const std::string& path, const std::string& key)
{
    return path.empty() ? key : path + "." + key;
}

std::optional<value_mismatch> mismatch(const std::string& path, std::string reason)
{
    return value_mismatch{path, std::move(reason)};
}

std::optional<value_mismatch> check(const value& file, const value& tree, const std::string& path, std::size_t depth);

std::optional<value_mismatch> check_object(const value& file, const value& tree, const std::string& path,
                                           std::size_t depth)
{
    if (!file.is_object())
        return mismatch(path, "expected a mapping");
    const auto& members = tree.get_object();
    for (const auto& [key, member] : file.get_object()) {
        const auto found = members.find(key);
        if (found == members.end())
            continue;
        if (auto failed = check(member, found->second, member_path(path, key), depth + 1))
            return failed;
    }
    return std::nullopt;
}

std::optional<value_mismatch> check_array(const value& file, const value& tree, const std::string& path,
                                          std::size_t depth)
{
    if (!file.is_array())
        return mismatch(path, "expected a list");
    const auto& wanted = tree.get_array();
    const auto& given = file.get_array();
    if (given.size() != wanted.size()) {
        return mismatch(path, "expected a list of " + std::to_string(wanted.size()) + " elements, found " +
                                  std::to_string(given.size()));
    }
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (auto failed = check(given[i], wanted[i], path + "[" + std::to_string(i) + "]", depth + 1))
            return failed;
    }
    return std::nullopt;
}

std::optional<value_mismatch> check(const value& file, const value& tree, const std::string& path, std::size_t depth)
{
    if (depth > value_check_depth_limit)
        return mismatch(path, "nested deeper than " + std::to_string(value_check_depth_limit) + " levels");
    if (tree.is_object())
        return check_object(file, tree, path, depth);
    if (tree.is_array())
        return check_array(file, tree, path, depth);
    if (file.is_object())
        return mismatch(path, "expected a scalar, found a mapping");
    if (file.is_array())
        return mismatch(path, "expected a scalar, found a list");
    // The value is named as the file gives it, so the user finds it there.
    if (const char* why = scalar_mismatch(file, tree))
        return mismatch(path, std::string(why) + ", found " + scalar_text(file));
    return std::nullopt;
}

} // namespace

std::optional<value_mismatch> first_mismatch(const value& file, const value& tree) noexcept
{
    return check(file, tree, std::string(), 0);
}

namespace {

// A number the kind cannot hold (2^64 - 1 in a signed place, -1e30 in either) keeps the file's
// kind and number, so that the field's range check names the number the file gives.
void conform_scalar(value& file, const value& tree)
{
    if (!(is_number(file) || file.is_bool()) || scalar_mismatch(file, tree) != nullptr)
        return;
    if (number_for_text(file, tree)) {
        file = value(*number_text(file));
    } else if (tree.is_unsigned()) {
        if (!outside_range(file, range_of<std::uint64_t>()))
            file = to_uint64(file);
    } else if (tree.is_integer()) {
        if (!outside_range(file, range_of<std::int64_t>()))
            file = to_int64(file);
    } else if (tree.is_f64()) {
        file = to_double(file);
    } else if (tree.is_bool()) {
        file = to_bool(file);
    }
}

void conform(value& file, const value& tree, std::size_t depth)
{
    if (depth > value_check_depth_limit)
        return;
    if (file.is_object() && tree.is_object()) {
        for (auto& [key, member] : file.get_object()) {
            if (const value* found = tree.find(key))
                conform(member, *found, depth + 1);
        }
    } else if (file.is_array() && tree.is_array()) {
        auto& given = file.get_array();
        const auto& wanted = tree.get_array();
        for (std::size_t i = 0; i < std::min(given.size(), wanted.size()); ++i)
            conform(given[i], wanted[i], depth + 1);
    } else {
        conform_scalar(file, tree);
    }
}

} // namespace

void conform_kinds(value& file, const value& tree)
{
    conform(file, tree, 0);
}

namespace {

void collect_missing(const value& file, const value& tree, const std::string& path, std::size_t depth,
                     std::vector<std::string>& missing)
{
    if (depth > value_check_depth_limit || !file.is_object() || !tree.is_object())
        return;
    const auto& members = tree.get_object();
    for (const auto& [key, member] : file.get_object()) {
        const auto found = members.find(key);
        if (found == members.end())
            missing.push_back(member_path(path, key));
        else
            collect_missing(member, found->second, member_path(path, key), depth + 1, missing);
    }
}

} // namespace

std::vector<std::string> members_missing_from(const value& file, const value& tree)
{
    std::vector<std::string> missing;
    collect_missing(file, tree, std::string(), 0, missing);
    return missing;
}

bool shares_a_member(const value& file, const value& tree) noexcept
{
    if (!file.is_object() || !tree.is_object())
        return false;
    const auto& members = tree.get_object();
    for (const auto& [key, member] : file.get_object()) {
        if (members.contains(key))
            return true;
    }
    return false;
}

} // namespace zar::core
