#pragma once

#include "core/device/components/settings.hpp"
#include "core/options/sfp_options.hpp"
#include "core/settings/isettings_serializer.hpp"
#include "core/sfp/sfp_module.hpp"

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace zar::core {

// An SFP module's settings block, read from and written to its controller: the six PHY bytes, and
// on the 10BASE-T1S module the sixteen profile bytes after them.
class sfp_settings : public settings {
public:
    // Reads the block once; a module whose kind has no layout gets neither serializer nor block.
    explicit sfp_settings(sfp_module* module);

    std::uint8_t* data() override { return block.empty() ? nullptr : block.data(); }
    const std::uint8_t* data() const override { return block.empty() ? nullptr : block.data(); }
    std::uint32_t size() const override { return static_cast<std::uint32_t>(block.size()); }
    bool refresh() override;
    bool apply_defaults(bool temporary) override;
    // Encodes `settings` and writes it; the cached tree stays as it is.
    bool set(const value& settings, bool temporary) override;
    bool apply(bool temporary) override;
    std::optional<value> fetch() override;
    std::optional<value> store(bool temporary) override;
    std::optional<value> store_defaults(bool temporary) override;
    void adopt(value& decoded) override;
    value read() override;
    value* get() override;
    // After any successful read, while the module is reachable.
    bool available() override;
    // The SerDes rate a module that stores "Auto" runs at, as of the last read; nothing when it
    // stores a rate of its own or names none. Any thread may ask.
    std::optional<sfp_serdes_link_speed> running_serdes() const;

private:
    bool read_block();
    bool read_head();
    bool write_block();
    std::optional<value> decode();
    bool encode(const value& tree);
    void log(const std::string& message) const;

    sfp_module* module;
    std::unique_ptr<isettings_serializer> serializer;
    std::vector<std::uint8_t> block;
    // The running SerDes rate's number, 0 when there is none to tell.
    std::atomic<std::uint8_t> running_serdes_{0};
    value cache;
    bool was_read = false;
};

} // namespace zar::core
