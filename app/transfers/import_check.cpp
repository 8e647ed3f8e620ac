/*
 * Decides whether a settings file, already parsed into a value tree, may be taken for a device.
 * One step builds a reference tree from the block last read, and another gathers number ranges by
 * path. The refusal check then walks file and reference together for changed numbers, tests the
 * addresses and finally tries the encoding on a scratch copy, stopping at the first reason. Path
 * texts such as "a.b[2]" tie the steps together. Walks over the cached tree and the serializer's
 * encoding and decoding run under the serializer lock.
 */
#include "app/transfers/import_check.hpp"

#include "app/editor/generic_setting.hpp"
#include "core/device/components/settings.hpp"
#include "core/device/device.hpp"
#include "core/device/orvix/serializer_lock.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/diagnostics/first_error.hpp"
#include "core/settings/address_text.hpp"
#include "core/settings/serializer_factory.hpp"
#include "core/value/number_range.hpp"
#include "core/value/value.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace zar::zel {
namespace {

using tree_paths = std::unordered_map<const core::value*, std::string>;

// Indexes count from zero, so "rows" and 2 give "rows[2]". Ranges and addresses are looked up by
// the whole text, so a path spelled another way finds no entry and its value passes unchecked.
std::string element_path(const std::string& path, std::size_t i)
{
    return path + "[" + std::to_string(i) + "]";
}

// The keys are the addresses of the nodes inside `tree`, so the map holds only while that tree
// stays in place and unchanged. A copy of the tree has other addresses and would match no limit.
void collect_paths(const core::value& tree, const std::string& path, tree_paths& paths)
{
    paths[&tree] = path;
    if (tree.is_object()) {
        for (const auto& [key, member] : tree.get_object())
            collect_paths(member, core::field_path(path, key), paths);
    } else if (tree.is_array()) {
        for (std::size_t i = 0; i < tree.get_array().size(); ++i)
            collect_paths(tree.get_array()[i], element_path(path, i), paths);
    }
}

// A second range for a path does not replace the first: `try_emplace` leaves the entry alone and
// the two are combined, so the layout's range still counts when a page limit arrives.
void narrow(core::field_ranges& ranges, const std::string& path, const core::number_range& range)
{
    const auto [found, added] = ranges.try_emplace(path, range);
    if (!added)
        found->second = found->second.within(range);
}

void add_node_limits(const generic_setting& s, const tree_paths& paths, core::field_ranges& ranges)
{
    for (const field_limit& limit : s.limits()) {
        const auto found = paths.find(limit.field);
        if (found == paths.end())
            continue;
        const std::string& field = found->second;
        // A limit may sit on one member below the field: field "a" with member "b" narrows "a.b",
        // not "a".
        narrow(ranges, limit.member.empty() ? field : core::field_path(field, limit.member), limit.range);
    }
    for (const auto& child : s.children)
        add_node_limits(*child, paths, ranges);
}

// The same number in any kind: a file's 5 is the tree's signed 5.
bool same_scalar(const core::value& a, const core::value& b)
{
    // When just one side is a number, an empty optional meets a filled one and the two count as
    // different.
    const auto a_number = core::number_text(a);
    const auto b_number = core::number_text(b);
    if (a_number || b_number)
        return a_number == b_number;
    return a == b;
}

// Recurses through both trees in step and judges a number only where it differs from the held one.
// With a range of 0 to 255 and 300 held, a file's 300 passes while 301 is refused.
std::optional<QString> changed_number_refusal(const core::value& file, const core::value& tree, const std::string& path,
                                              const core::field_ranges& limits)
{
    if (file.is_object() && tree.is_object()) {
        for (const auto& [key, member] : file.get_object()) {
            if (const core::value* held = tree.find(key)) {
                if (auto why = changed_number_refusal(member, *held, core::field_path(path, key), limits))
                    return why;
            }
        }
        return std::nullopt;
    }
    if (file.is_array() && tree.is_array()) {
        const std::size_t rows = std::min(file.get_array().size(), tree.get_array().size());
        for (std::size_t i = 0; i < rows; ++i) {
            if (auto why =
                    changed_number_refusal(file.get_array()[i], tree.get_array()[i], element_path(path, i), limits))
                return why;
        }
        return std::nullopt;
    }
    if (same_scalar(file, tree))
        return std::nullopt;
    const auto limit = limits.find(path);
    if (limit == limits.end())
        return std::nullopt;
    if (const auto outside = core::outside_range(file, limit->second))
        return QString::fromStdString(path + ": " + *outside);
    return std::nullopt;
}

// The first address the file gives that is no whole address of its field's kind.
std::optional<QString> malformed_address(const core::value& file, const std::string& path,
                                         const core::address_fields& addresses)
{
    // No held tree is walked here: an address is tested even when the file repeats what the device
    // has.
    if (file.is_object()) {
        for (const auto& [key, member] : file.get_object()) {
            if (auto why = malformed_address(member, core::field_path(path, key), addresses))
                return why;
        }
    } else if (file.is_array()) {
        for (std::size_t i = 0; i < file.get_array().size(); ++i) {
            if (auto why = malformed_address(file.get_array()[i], element_path(path, i), addresses))
                return why;
        }
    } else if (const auto found = addresses.find(path); found != addresses.end()) {
        if (const auto why = core::address_refusal(found->second, file))
            return QString::fromStdString(path + ": " + *why);
    }
    return std::nullopt;
}

std::optional<QString> first_malformed_address(const core::device& device, const core::value& file)
{
    // Declared before the serializer, which is given its pointer, so it is destroyed after it.
    core::event_manager events;
    const auto serializer = core::create_settings_serializer(device.model(), &events);
    if (!serializer)
        return std::nullopt;
    return malformed_address(file, std::string(), serializer->addresses());
}

// Returns a copy, so the trial encoding and the padding below leave the settings' own bytes alone;
// empty while there is no block.
std::vector<std::uint8_t> last_block(const core::settings& settings)
{
    if (settings.data() == nullptr)
        return {};
    return {settings.data(), settings.data() + settings.size()};
}

std::optional<QString> serializer_refusal(const core::device& device, const core::settings& settings,
                                          const core::value& file)
{
    // A listener of its own, so the trial's messages stay out of the log.
    core::event_manager events;
    const auto serializer = core::create_settings_serializer(device.model(), &events);
    if (!serializer)
        return std::nullopt;
    // Set up before the encoding starts, so that the first error logged during it can be given as
    // the reason.
    const core::first_error failure(events);
    std::vector<std::uint8_t> block = last_block(settings);
    bool encoded = false;
    {
        const std::lock_guard hold(core::serializer_lock());
        encoded = serializer->set(file, block.data(), static_cast<std::uint32_t>(block.size()));
    }
    if (encoded)
        return std::nullopt;
    return QString::fromStdString(failure.text().value_or("the settings could not be encoded"));
}

} // namespace

core::value field_kinds(const core::device& device, const core::settings& settings, const core::value& tree)
{
    const std::lock_guard hold(core::serializer_lock());
    core::value kinds = tree;
    // A listener of its own: a stored number without a label is no news here.
    core::event_manager events;
    const auto serializer = core::create_settings_serializer(device.model(), &events);
    if (!serializer)
        return kinds;
    // Zeros past the block give the kinds of fields a short block lacks; the merge keeps only the
    // tree's members.
    std::vector<std::uint8_t> block = last_block(settings);
    // This only ever lengthens the block: 100 bytes with a serializer size of 128 gain 28 zeros,
    // while 140 bytes stay 140.
    block.resize(std::max<std::size_t>(block.size(), serializer->size()), 0);
    core::value decoded = serializer->get(block.data(), static_cast<std::uint32_t>(block.size()));
    kinds.merge(decoded);
    return kinds;
}

core::field_ranges import_limits(const core::device& device, const generic_setting& page, const core::value& tree)
{
    core::event_manager events;
    const auto serializer = core::create_settings_serializer(device.model(), &events);
    core::field_ranges ranges = serializer ? serializer->number_ranges() : core::field_ranges{};
    const std::lock_guard hold(core::serializer_lock());
    tree_paths paths;
    // `tree` must be the one the page's limits point into, and the lock stays held until the
    // collected addresses have been used.
    collect_paths(tree, std::string(), paths);
    add_node_limits(page, paths, ranges);
    return ranges;
}

std::optional<QString> import_refusal(const core::device& device, const core::settings& settings,
                                      const core::field_ranges& limits, const core::value& held,
                                      const core::value& file)
{
    std::optional<QString> why;
    {
        // The inner scope gives the lock back before the trial encoding takes it again.
        const std::lock_guard hold(core::serializer_lock());
        why = changed_number_refusal(file, held, std::string(), limits);
    }
    if (why)
        return why;
    if (auto malformed = first_malformed_address(device, file))
        return malformed;
    return serializer_refusal(device, settings, file);
}

} // namespace zar::zel
