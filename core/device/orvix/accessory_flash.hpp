#pragma once

#include "core/device/orvix/accessory_timing.hpp"
#include "core/device/status_callback.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "zarorv/device/device.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace zar::core {

// Writes one firmware image into an accessory of a device: capabilities, begin, then as the
// accessory asks erase, write, version check and read-back, and always the end once begun.
class accessory_flash {
public:
    accessory_flash(zarorv::Device& device, event_manager* events, const accessory_timing& timing,
                    std::uint8_t accessory, const std::vector<std::uint8_t>& image, const status_callback& status,
                    bool slow_write);

    bool run();

private:
    bool stages(std::uint32_t capabilities);
    bool erase();
    bool write();
    bool wait_for_slow_write();
    bool verify_version();
    bool compare();
    bool matches(const std::vector<std::uint8_t>& read_back) const;
    void end();

    bool read(std::uint32_t kind, std::uint8_t* out, std::uint32_t length);
    bool write_words(std::uint32_t kind, std::vector<std::uint32_t> words);
    void stage(const std::string& text);
    void stage_done(const std::string& text, double progress = 1.0);
    bool fail(const std::string& text);

    zarorv::Device& device_;
    event_manager* events_;
    const accessory_timing& timing_;
    std::uint8_t accessory_;
    const std::vector<std::uint8_t>& image_;
    const status_callback& status_;
    bool slow_write_;
    std::uint32_t size_;
};

} // namespace zar::core
