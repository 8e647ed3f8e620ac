#include "app/transfers/import_check.hpp"

#include "app/editor/generic_setting.hpp"
#include "core/device/components/settings.hpp"
#include "core/device/device.hpp"
#include "core/device/orvix/serializer_lock.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/diagnostics/first_error.hpp"
#include "core/settings/serializer_factory.hpp"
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

// A node of the merged tree and its path, by the node of the cached tree at the same place.
struct merged_node {
    const core::value* node;
    std::string path;
};
using node_pairs = std::unordered_map<const core::value*, merged_node>;

std::string joined_path(const std::string& path, const std::string& member)
{
    if (member.empty())
        return path;
    return path.empty() ? member : path + "." + member;
}

void pair_nodes(const core::value& tree, const core::value& merged, const std::string& path, node_pairs& pairs)
{
    pairs[&tree] = {&merged, path};
    if (tree.is_object() && merged.is_object()) {
        for (const auto& [key, member] : tree.get_object()) {
            if (const core::value* other = merged.find(key))
                pair_nodes(member, *other, joined_path(path, key), pairs);
        }
    } else if (tree.is_array() && merged.is_array() && tree.get_array().size() == merged.get_array().size()) {
        for (std::size_t i = 0; i < tree.get_array().size(); ++i)
            pair_nodes(tree.get_array()[i], merged.get_array()[i], path + "[" + std::to_string(i) + "]", pairs);
    }
}

std::optional<QString> node_refusal(const generic_setting& s, const node_pairs& pairs)
{
    if (s.value != nullptr) {
        const auto found = pairs.find(s.value.get());
        if (found != pairs.end()) {
            if (const auto why = s.refusal(*found->second.node))
                return QString::fromStdString(joined_path(found->second.path, why->path) + ": " + why->reason);
        }
    }
    for (const auto& child : s.children) {
        if (auto why = node_refusal(*child, pairs))
            return why;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> last_block(const core::settings& settings)
{
    if (settings.data() == nullptr)
        return {};
    return {settings.data(), settings.data() + settings.size()};
}

std::optional<QString> serializer_refusal(const core::device& device, const core::settings& settings,
                                          const core::value& merged)
{
    // A listener of its own, so the trial's messages stay out of the log.
    core::event_manager events;
    const auto serializer = core::create_settings_serializer(device.model(), &events);
    if (!serializer)
        return std::nullopt;
    const core::first_error failure(events);
    std::vector<std::uint8_t> block = last_block(settings);
    bool encoded = false;
    {
        const std::lock_guard hold(core::serializer_lock());
        encoded = serializer->set(merged, block.data(), static_cast<std::uint32_t>(block.size()));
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
    block.resize(std::max<std::size_t>(block.size(), serializer->size()), 0);
    core::value decoded = serializer->get(block.data(), static_cast<std::uint32_t>(block.size()));
    kinds.merge(decoded);
    return kinds;
}

std::optional<QString> import_refusal(const core::device& device, const core::settings& settings,
                                      const generic_setting& page, const core::value& tree, const core::value& merged)
{
    if (auto why = serializer_refusal(device, settings, merged))
        return why;
    node_pairs pairs;
    pair_nodes(tree, merged, std::string(), pairs);
    return node_refusal(page, pairs);
}

} // namespace zar::zel
