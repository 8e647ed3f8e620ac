#pragma once

#include "core/device/components/settings.hpp"
#include "core/device/device.hpp"
#include "core/settings/isettings_serializer.hpp"
#include "core/value/value.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zar::test_support {

// A settings component over a raw block in memory, decoded and encoded by the model's real
// serializer through the application's event manager, as the device layer does with a device's
// block. A read decodes the block again and merges it into the cache; a write encodes the cache
// into the block.
class block_settings : public zar::core::settings {
public:
    block_settings(int code, std::vector<std::uint8_t> block);
    ~block_settings() override;

    std::uint8_t* data() override { return block.data(); }
    const std::uint8_t* data() const override { return block.data(); }
    std::uint32_t size() const override { return static_cast<std::uint32_t>(block.size()); }
    bool refresh() override { return adopt_result(fetch()); }
    bool apply_defaults(bool) override { return refresh(); }
    bool set(const zar::core::value& settings, bool) override;
    bool apply(bool) override { return set(cache, false); }
    std::optional<zar::core::value> fetch() override;
    std::optional<zar::core::value> store(bool) override;
    std::optional<zar::core::value> store_defaults(bool) override { return fetch(); }
    void adopt(zar::core::value& decoded) override;
    zar::core::value read() override;
    zar::core::value* get() override { return &cache; }
    bool available() override { return true; }

    std::vector<std::uint8_t> block;
    zar::core::value cache;
    std::unique_ptr<zar::core::isettings_serializer> serializer;
    std::atomic<int> reads = 0;
};

// A device of the given settings code whose settings component is a block_settings over `block`.
std::unique_ptr<zar::core::device> block_device(int code, std::vector<std::uint8_t> block,
                                                std::string serial = "X60001");

block_settings& block_settings_of(zar::core::device& device);

} // namespace zar::test_support
