/*
 * Moves settings between the device, the library's raw working block and a cached value tree.
 * Fetching and storing exchange the block with the device and return a fresh decode without
 * changing the cache; adopting merges such a decode into it, and the refresh and apply calls hand
 * their result on for that. A tree must be encoded into the block before the block is written.
 * Failures come back as false or an empty result, and reach the log only when an owning device has
 * an event manager.
 */
#include "core/device/orvix/orvix_settings.hpp"

#include "core/device/device.hpp"
#include "core/device/orvix/library_failure.hpp"
#include "core/device/orvix/serializer_lock.hpp"
#include "zarorv/device/device_settings.hpp"

#include <exception>
#include <mutex>
#include <utility>

namespace zar::core {

orvix_settings::orvix_settings(const std::shared_ptr<zarorv::Device>& library_device,
                               std::unique_ptr<isettings_serializer>&& serializer)
    : library_device(library_device), serializer(std::move(serializer))
{}

std::uint8_t* orvix_settings::data()
{
    auto& working = block().workingBlock;
    return working.empty() ? nullptr : working.data();
}

const std::uint8_t* orvix_settings::data() const
{
    const auto& working = block().workingBlock;
    return working.empty() ? nullptr : working.data();
}

std::uint32_t orvix_settings::size() const
{
    return static_cast<std::uint32_t>(block().workingBlock.size());
}

bool orvix_settings::refresh()
{
    return adopt_result(fetch());
}

bool orvix_settings::apply_defaults(bool temporary)
{
    return adopt_result(store_defaults(temporary));
}

bool orvix_settings::set(const value& settings, bool temporary)
{
    // A missing serializer, an empty value or a failed encode ends the call before anything is
    // sent. The cache is not touched, so it may differ from the block after a success.
    if (!serializer || !settings.has_value() || !encode(settings))
        return false;
    return write(temporary, false);
}

bool orvix_settings::apply(bool temporary)
{
    return adopt_result(store(temporary));
}

std::optional<value> orvix_settings::fetch()
{
    if (!block().refresh()) {
        log_error("Reading the settings failed: " + take_library_failure());
        return std::nullopt;
    }
    return decoded_block();
}

std::optional<value> orvix_settings::store(bool temporary)
{
    // Checked before encoding, so that on a read-only device the cached edits do not reach the
    // working block either.
    if (!writable())
        return std::nullopt;
    // Without a cached tree the working copy goes out unchanged.
    if (serializer && cache.has_value() && !encode(cache))
        return std::nullopt;
    if (!write(temporary, false))
        return std::nullopt;
    return decoded_block();
}

std::optional<value> orvix_settings::store_defaults(bool temporary)
{
    if (!writable() || !write(temporary, true))
        return std::nullopt;
    // Defaults are read back from the device instead of decoded from the working block, as store
    // does. A failed read gives an empty result even though the defaults were written.
    return fetch();
}

void orvix_settings::adopt(value& decoded)
{
    // An import merges into the same tree on the GUI thread.
    adopt_decoded(cache, decoded);
}

value orvix_settings::read()
{
    if (!serializer)
        return {};
    // This failure is not logged and the library's error is not taken. A failed decode below gives
    // the same bool false, but is logged.
    if (!block().refresh())
        return value(false);
    auto decoded = decode();
    return decoded ? std::move(*decoded) : value(false);
}

value* orvix_settings::get()
{
    // Decodes the working block as it stands, without asking the device. A failed decode leaves
    // the cache empty, so the next call tries again; a filled cache is returned as it is. The
    // pointer refers to the member and must not outlive this object.
    if (serializer && !cache.has_value()) {
        if (auto decoded = decode())
            cache = std::move(*decoded);
    }
    return cache.has_value() ? &cache : nullptr;
}

bool orvix_settings::available()
{
    const auto& settings = block();
    return !settings.unavailable && settings.loaded && data() != nullptr;
}

zarorv::IDeviceSettings& orvix_settings::block() const
{
    return *library_device->settings;
}

std::optional<value> orvix_settings::decode()
{
    try {
        // The same lock is taken by encode, so a decode and an encode cannot run at once. It
        // covers only the serializer call and is released before a failure is logged.
        const std::lock_guard hold(serializer_lock());
        return serializer->get(data(), size());
    } catch (const std::exception& e) {
        log_error(std::string("Reading the settings failed: ") + e.what());
        return std::nullopt;
    }
}

bool orvix_settings::encode(const value& tree)
{
    try {
        const std::lock_guard hold(serializer_lock());
        // Writes into the working block in place and sends nothing; write does the sending. An
        // empty block is passed as null with size 0.
        return serializer->set(tree, data(), size());
    } catch (const std::exception& e) {
        log_error(std::string("Writing the settings failed: ") + e.what());
        return false;
    }
}

std::optional<value> orvix_settings::decoded_block()
{
    // An optional holding an empty value means success without a tree, while an empty optional
    // means failure. Callers must test the optional first.
    return serializer ? decode() : value();
}

bool orvix_settings::writable()
{
    if (!block().readOnly)
        return true;
    log_error("The settings of " + library_device->describe() + " are read-only");
    return false;
}

bool orvix_settings::write(bool temporary, bool defaults)
{
    try {
        auto& settings = block();
        // The library can fail by answering false, with the reason in its last error, or by
        // throwing, with the reason in the exception. Both end as a log entry and false.
        if (defaults ? settings.applyDefaults(temporary) : settings.apply(temporary))
            return true;
        log_error("Writing the settings failed: " + take_library_failure());
        return false;
    } catch (const std::exception& e) {
        log_error(std::string("Writing the settings failed: ") + e.what());
        return false;
    }
}

void orvix_settings::log_error(const std::string& message) const
{
    if (device && device->events())
        device->events()->log(message, event_level::error);
}

} // namespace zar::core
