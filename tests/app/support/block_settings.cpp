/*
 * Keeps a device's settings as a raw block in memory and moves them between that block and a
 * cached tree through the real serializer. Reads decode the block, writes encode into it, and both
 * hold the serializer lock while they do. block_device wraps the component in a device, and
 * block_settings_of gets it back so that a test can look at the block, the cache and the read
 * count.
 */
#include "tests/app/support/block_settings.hpp"

#include "app/application/application.hpp"
#include "core/device/catalogue/device_catalogue.hpp"
#include "core/device/orvix/serializer_lock.hpp"
#include "core/settings/serializer_factory.hpp"
#include "tests/app/support/event_log.hpp"

#include <mutex>

namespace zar::test_support {

block_settings::block_settings(int code, std::vector<std::uint8_t> block) : block(std::move(block))
{
    // The serializer is given the application's event manager, which exists only after this call.
    start_application_once();
    serializer = zar::core::create_settings_serializer(static_cast<zar::core::settings_code>(code),
                                                       zar::zel::application::instance().event_manager());
    // In this body the name block means the moved-from parameter; read() is a member function and
    // so uses the filled member. This first decode is not counted in reads.
    cache = read();
}

block_settings::~block_settings() = default;

std::optional<zar::core::value> block_settings::fetch()
{
    ++reads;
    return read();
}

std::optional<zar::core::value> block_settings::store(bool)
{
    if (!set(cache, false))
        return std::nullopt;
    // Decodes what was just written, so the caller gets the values as the block holds them. The
    // lock is taken by set and read in turn, not around both.
    return read();
}

void block_settings::adopt(zar::core::value& decoded)
{
    const std::lock_guard hold(zar::core::serializer_lock());
    // Merges in place, so the pointer handed out by get() stays valid.
    cache.merge(decoded);
}

bool block_settings::set(const zar::core::value& settings, bool)
{
    const std::lock_guard hold(zar::core::serializer_lock());
    return serializer->set(settings, block.data(), size());
}

zar::core::value block_settings::read()
{
    const std::lock_guard hold(zar::core::serializer_lock());
    return serializer->get(block.data(), size());
}

std::unique_ptr<zar::core::device> block_device(int code, std::vector<std::uint8_t> block, std::string serial)
{
    const zar::core::device_info* info = zar::core::device_infos().at(code);
    auto made =
        std::make_unique<zar::core::device>(info, nullptr, std::string(info->name) + " " + serial, serial, nullptr);
    made->add_component(std::make_unique<block_settings>(code, std::move(block)));
    return made;
}

block_settings& block_settings_of(zar::core::device& device)
{
    // The cast is unchecked: pass only devices whose settings component is a block_settings.
    return *static_cast<block_settings*>(device.component(zar::core::component_type::settings));
}

} // namespace zar::test_support
