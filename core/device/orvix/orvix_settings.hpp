#pragma once

#include "core/device/components/settings.hpp"
#include "core/settings/isettings_serializer.hpp"
#include "zarorv/device/device.hpp"

#include <memory>
#include <optional>
#include <string>

namespace zar::core {

// The settings component of a device of the device library: the library's raw block, the model's
// serializer and the cached tree the settings page edits. Once the cache holds an object every
// later decode is merged into it, so the nodes that widgets point at stay valid.
class orvix_settings : public settings {
public:
    // `serializer` may be null: the block is then read and written as it is.
    orvix_settings(const std::shared_ptr<zarorv::Device>& library_device,
                   std::unique_ptr<isettings_serializer>&& serializer);

    // The library's working copy of the block, without the reply header; null while it is empty.
    std::uint8_t* data() override;
    const std::uint8_t* data() const override;
    std::uint32_t size() const override;
    bool refresh() override;
    bool apply_defaults(bool temporary) override;
    bool set(const value& settings, bool temporary) override;
    bool apply(bool temporary) override;
    std::optional<value> fetch() override;
    std::optional<value> store(bool temporary) override;
    std::optional<value> store_defaults(bool temporary) override;
    void adopt(value& decoded) override;
    // Empty without a serializer; the bool false when the device did not answer.
    value read() override;
    value* get() override;
    bool available() override;

private:
    zarorv::IDeviceSettings& block() const;
    // A decode of the working copy, or nothing after a failure (logged).
    std::optional<value> decode();
    // Encodes into the working copy; false after a failure (logged by the serializer or here).
    bool encode(const value& tree);
    // A decode after a transfer: an empty value without a serializer.
    std::optional<value> decoded_block();
    // Logs and refuses a write to a device whose settings cannot be written.
    bool writable();
    bool write(bool temporary, bool defaults);
    void log_error(const std::string& message) const;

    std::shared_ptr<zarorv::Device> library_device;
    value cache;
    std::unique_ptr<isettings_serializer> serializer;
};

} // namespace zar::core
