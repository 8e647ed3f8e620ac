/*
 * Provides devices whose settings live in memory, so tests can hold, fail and count transfers. The
 * calls that fetch, read or store first wait while held is set, then count themselves, and only
 * then look at succeed. Refreshing and applying defaults pass their result to adopt_result, while
 * applying goes straight to store, which copies the cache over the device's tree. The trees come
 * from a test or from a block decoded by the serializer for its settings code.
 */
#include "tests/app/support/settings_device.hpp"

#include "core/device/catalogue/device_catalogue.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/settings/serializer_factory.hpp"
#include "core/settings/settings_code.hpp"
#include "devsim/models/toven2_defaults.hpp"

#include <thread>

namespace zar::test_support {

void memory_settings::wait_while_held() const
{
    while (held)
        std::this_thread::yield();
}

bool memory_settings::refresh()
{
    return adopt_result(fetch());
}

bool memory_settings::apply_defaults(bool temporary)
{
    return adopt_result(store_defaults(temporary));
}

bool memory_settings::apply(bool temporary)
{
    return store(temporary).has_value();
}

std::optional<zar::core::value> memory_settings::fetch()
{
    wait_while_held();
    ++reads;
    // Checked after the wait and the count: a test may change the outcome while the transfer is
    // held, and a failed transfer is counted too.
    if (!succeed)
        return std::nullopt;
    return device_tree;
}

zar::core::value memory_settings::read()
{
    wait_while_held();
    ++fresh_reads;
    return succeed ? device_tree : zar::core::value();
}

std::optional<zar::core::value> memory_settings::store(bool)
{
    wait_while_held();
    ++writes;
    if (!succeed)
        return std::nullopt;
    device_tree = cache;
    // What was written is what the cache holds: nothing to merge.
    return zar::core::value();
}

std::optional<zar::core::value> memory_settings::store_defaults(bool)
{
    wait_while_held();
    ++defaults;
    if (!succeed)
        return std::nullopt;
    // Going through fetch makes one successful call raise both defaults and reads by one. The
    // device's tree is handed back as it stands; no separate default tree exists here.
    return fetch();
}

zar::core::value toven2_default_tree()
{
    return decoded_tree(zar::core::settings_codes::toven2, zar::devsim::toven2_default_settings());
}

zar::core::value decoded_tree(int code, const std::vector<std::uint8_t>& block)
{
    // Declared before the serializer, which gets a pointer to it, so it is destroyed after it.
    zar::core::event_manager events;
    auto serializer = zar::core::create_settings_serializer(static_cast<zar::core::settings_code>(code), &events);
    return serializer->get(block.data(), static_cast<std::uint32_t>(block.size()));
}

std::unique_ptr<zar::core::device> settings_device(int code, zar::core::value tree, std::string serial)
{
    const zar::core::device_info* info = zar::core::device_infos().at(code);
    auto made =
        std::make_unique<zar::core::device>(info, nullptr, std::string(info->name) + " " + serial, serial, nullptr);
    made->add_component(std::make_unique<memory_settings>(std::move(tree)));
    return made;
}

memory_settings& settings_of(zar::core::device& device)
{
    // The cast is unchecked: the device's settings component must be a memory_settings, as
    // settings_device installs.
    return *static_cast<memory_settings*>(device.component(zar::core::component_type::settings));
}

} // namespace zar::test_support
