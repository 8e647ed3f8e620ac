#pragma once

#include "core/device/components/settings.hpp"
#include "core/device/device.hpp"
#include "core/value/value.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zar::test_support {

// A settings component over a tree in memory. Each transfer answers `succeed` and counts itself; a
// read that succeeds merges a copy of `device_tree` into the cache, as the device layer merges what
// it read, or hands the copy back (fetch) for adopt to merge.
class memory_settings : public zar::core::settings {
public:
    explicit memory_settings(zar::core::value tree) : cache(tree), device_tree(std::move(tree)) {}

    std::uint8_t* data() override { return nullptr; }
    const std::uint8_t* data() const override { return nullptr; }
    std::uint32_t size() const override { return 0; }
    bool refresh() override;
    bool apply_defaults(bool) override;
    bool set(const zar::core::value&, bool) override { return succeed; }
    bool apply(bool) override;
    std::optional<zar::core::value> fetch() override;
    std::optional<zar::core::value> store(bool) override;
    std::optional<zar::core::value> store_defaults(bool) override;
    void adopt(zar::core::value& decoded) override
    {
        if (decoded.has_value())
            cache.merge(decoded);
    }
    // A fresh decode of what the device holds; nothing while `succeed` is false.
    zar::core::value read() override;
    zar::core::value* get() override { return &cache; }
    bool available() override { return true; }

    zar::core::value cache;
    // What the "device" holds; a successful write copies the cache here.
    zar::core::value device_tree;
    std::atomic<bool> succeed = true;
    // While set, a transfer waits before it starts, so a test sees it running.
    std::atomic<bool> held = false;
    std::atomic<int> reads = 0;
    std::atomic<int> fresh_reads = 0;
    std::atomic<int> writes = 0;
    std::atomic<int> defaults = 0;

private:
    void wait_while_held() const;
};

// The tree of a factory-fresh TOVEN 2, decoded from the simulator's default block by the real
// serializer.
zar::core::value toven2_default_tree();

// The tree the real serializer of the settings code decodes from `block`.
zar::core::value decoded_tree(int code, const std::vector<std::uint8_t>& block);

// A device of the given settings code with a memory_settings component over `tree`.
std::unique_ptr<zar::core::device> settings_device(int code, zar::core::value tree, std::string serial = "X60001");

memory_settings& settings_of(zar::core::device& device);

} // namespace zar::test_support
