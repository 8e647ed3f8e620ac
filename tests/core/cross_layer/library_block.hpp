#pragma once

#include "core/diagnostics/event_manager.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/settings_serializer.hpp"
#include "core/value/value.hpp"
#include "tests/zarorv/device/settings_test_device.hpp"
#include "zarorv/device/device_settings.hpp"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

// A model's block seen through the library's accessors and core's layout at once, for the tests
// that tie the two: what one writes, the other reads under the matching name.
namespace zar::core::library_block {

// A zeroed block of the core layout's size, seen through both sides.
template <class LibrarySettings, settings_struct Layout>
struct model_block {
    model_block() { zarorv::test::loadBlock(settings, std::vector<std::uint8_t>(sizeof(Layout), 0)); }

    value tree() { return settings_serializer<Layout>(&events).get(settings.workingBlock.data(), sizeof(Layout)); }

    // Writes `changes` over the working block and loads it as if the device had sent it.
    void write(const value& changes)
    {
        std::vector<std::uint8_t> block = settings.workingBlock;
        ASSERT_TRUE(settings_serializer<Layout>(&events).set(changes, block.data(), sizeof(Layout)));
        zarorv::test::loadBlock(settings, std::move(block));
    }

    event_manager events;
    zarorv::test::SettingsTestDevice device;
    LibrarySettings settings{device};
};

struct library_change {
    const char* what;
    std::function<bool(zarorv::IDeviceSettings&)> change;
    std::vector<std::string> path;
    value shown;
};

// A list's items are stepped into by their index.
inline const value& at_path(const value& tree, const std::vector<std::string>& path)
{
    const value* node = &tree;
    for (const std::string& key : path)
        node = node->is_array() ? &node->get_array().at(std::stoul(key)) : &node->at(key);
    return *node;
}

template <class Block>
void expect_changes_show_in_the_tree(const std::vector<library_change>& cases)
{
    for (const auto& [what, change, path, shown] : cases) {
        SCOPED_TRACE(what);
        Block block;
        ASSERT_TRUE(change(block.settings));
        EXPECT_EQ(at_path(block.tree(), path), shown);
    }
}

inline std::function<bool(zarorv::IDeviceSettings&)> baud_rate(zarorv::Network::NetID net, std::int64_t rate)
{
    return [=](zarorv::IDeviceSettings& s) { return s.setBaudrateFor(zarorv::Network(net), rate); };
}

inline std::function<bool(zarorv::IDeviceSettings&)> fd_baud_rate(zarorv::Network::NetID net, std::int64_t rate)
{
    return [=](zarorv::IDeviceSettings& s) { return s.setFDBaudrateFor(zarorv::Network(net), rate); };
}

inline std::function<bool(zarorv::IDeviceSettings&)> t1s_local_id(zarorv::Network::NetID net, std::uint8_t id)
{
    return [=](zarorv::IDeviceSettings& s) { return s.setT1SLocalIdFor(zarorv::Network(net), id); };
}

} // namespace zar::core::library_block
