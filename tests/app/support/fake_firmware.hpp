#pragma once

#include "core/device/components/accessory_flasher.hpp"
#include "core/device/components/software_updater.hpp"
#include "core/device/components/software_variant_selector.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace zar::test_support {

// A software updater whose chips and flash the test sets; its calls come from the thread pool and
// the flash worker.
class fake_updater : public zar::core::software_updater {
public:
    using flash_body = std::function<bool(const zar::core::fw_repo&, const zar::core::status_callback&)>;

    explicit fake_updater(std::vector<zar::core::component_info> chips = {}) : chips_(std::move(chips)) {}

    bool flash(const zar::core::fw_repo& repo, zar::core::status_callback status) override;
    bool update_required(const zar::core::fw_repo&) override { return false; }
    std::string failure() const override;
    std::vector<zar::core::component_info> component_versions() override;

    void set_chips(std::vector<zar::core::component_info> chips);
    void set_flash(flash_body body);
    // What a failed flash tells beyond its failure.
    void set_failure(std::string failure);
    int flashes() const { return flashes_; }
    int reads() const { return reads_; }

    // A read of the chips waits while this is set, as a device holds its answer.
    std::atomic<bool> hold_read{false};

private:
    mutable std::mutex mutex_;
    std::vector<zar::core::component_info> chips_;
    flash_body body_;
    std::string failure_;
    std::atomic<int> flashes_{0};
    std::atomic<int> reads_{0};
};

// An accessory flasher with fixed accessories; each reports "<name> 1.0" as its version.
class fake_accessory_flasher : public zar::core::accessory_flasher {
public:
    using flash_body = std::function<bool(std::uint32_t, const std::vector<std::uint8_t>&)>;

    fake_accessory_flasher(std::unordered_map<std::uint32_t, accessory_info> accessories, bool user_flashable = true)
        : accessories_(std::move(accessories)), user_flashable_(user_flashable)
    {}

    bool flash(std::uint32_t id, const std::vector<std::uint8_t>& image, zar::core::status_callback status) override;
    std::string version(std::uint32_t id) override;
    const std::unordered_map<std::uint32_t, accessory_info>& accessories() override { return accessories_; }
    bool user_flashable() override { return user_flashable_; }

    // What a flash does; without one it succeeds. Flashes are recorded as {id, image}.
    flash_body body;
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> flashed;

private:
    std::unordered_map<std::uint32_t, accessory_info> accessories_;
    bool user_flashable_;
};

// A variant selector whose running variant the test sets; choices are recorded in order.
class fake_variant_selector : public zar::core::software_variant_selector {
public:
    explicit fake_variant_selector(std::map<std::string, std::uint32_t> variants, std::uint32_t running)
        : variants_(std::move(variants)), running_(running)
    {}

    const std::map<std::string, std::uint32_t>& variants() override { return variants_; }
    void select(std::uint32_t value) override;
    std::uint32_t current() override { return running_; }

    std::vector<std::uint32_t> selected() const;

private:
    std::map<std::string, std::uint32_t> variants_;
    std::atomic<std::uint32_t> running_;
    mutable std::mutex mutex_;
    std::vector<std::uint32_t> selected_;
};

// A chip record with its image id.
zar::core::component_info chip(std::string name, std::string id, zar::core::fw_version version);

} // namespace zar::test_support
