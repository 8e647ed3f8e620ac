#pragma once

#include "core/device/device_component.hpp"
#include "core/value/value.hpp"

#include <cstdint>
#include <optional>

namespace zar::core {

// A device's raw settings block and the value tree decoded from it. `temporary` asks the device to
// use settings without storing them permanently.
class settings : public device_component {
public:
    component_type type() const override { return component_type::settings; }

    // The raw block as last read.
    virtual std::uint8_t* data() = 0;
    virtual const std::uint8_t* data() const = 0;
    virtual std::uint32_t size() const = 0;
    // Reads the block and decodes it into the cached tree; later reads only update values already
    // in the tree, so pointers into it stay valid.
    virtual bool refresh() = 0;
    // Has the device restore its defaults, then refreshes.
    virtual bool apply_defaults(bool temporary) = 0;
    // Encodes `settings` into the block and writes it; the cached tree is not touched.
    virtual bool set(const value& settings, bool temporary) = 0;
    // Encodes the cached tree, writes it and reads it back.
    virtual bool apply(bool temporary) = 0;
    // A fresh decode that leaves the cache alone.
    virtual value read() = 0;
    // The same three transfers for a caller whose cached tree another thread reads (the GUI paints
    // from it): each leaves the cache alone and hands back what it decoded, for adopt() on the
    // reading thread. Nothing after a failure; an empty value where nothing is decoded.
    virtual std::optional<value> fetch() = 0;
    virtual std::optional<value> store(bool temporary) = 0;
    virtual std::optional<value> store_defaults(bool temporary) = 0;
    // Merges a decode into the cached tree, or makes it the tree when there is none.
    virtual void adopt(value& decoded) = 0;
    // The cached tree, null before the first decode.
    virtual value* get() = 0;
    virtual bool available() = 0;

protected:
    // Adopts what a transfer handed back; whether there was something.
    bool adopt_result(std::optional<value> decoded)
    {
        if (!decoded)
            return false;
        adopt(*decoded);
        return true;
    }
};

} // namespace zar::core
