/*
 * Stands in for the firmware parts of a device: a call counts or records itself and then answers
 * from values the test has set. Values that can change while a worker is inside a call are read
 * under the object's mutex.
 */
#include "tests/app/support/fake_firmware.hpp"

#include "tests/support/eventually.hpp"

#include <chrono>

namespace zar::test_support {

bool fake_updater::flash(const zar::core::fw_repo& repo, zar::core::status_callback status)
{
    ++flashes_;
    // The body is copied under the lock and run outside it, so a long flash does not block
    // `set_flash`, `component_versions` or `failure`.
    flash_body body;
    {
        std::lock_guard lock(mutex_);
        body = body_;
    }
    return body ? body(repo, status) : true;
}

std::string fake_updater::failure() const
{
    std::lock_guard lock(mutex_);
    return failure_;
}

void fake_updater::set_failure(std::string failure)
{
    std::lock_guard lock(mutex_);
    failure_ = std::move(failure);
}

std::vector<zar::core::component_info> fake_updater::component_versions()
{
    ++reads_;
    // Waiting comes before locking, so chips set while a read is held are the ones it returns. The
    // read is already counted, which lets a test see that it has begun.
    eventually([this] { return !hold_read; }, std::chrono::minutes(5));
    std::lock_guard lock(mutex_);
    return chips_;
}

void fake_updater::set_chips(std::vector<zar::core::component_info> chips)
{
    std::lock_guard lock(mutex_);
    chips_ = std::move(chips);
}

void fake_updater::set_flash(flash_body body)
{
    std::lock_guard lock(mutex_);
    body_ = std::move(body);
}

bool fake_accessory_flasher::flash(std::uint32_t id, const std::vector<std::uint8_t>& image,
                                   zar::core::status_callback status)
{
    // Recorded before the body runs, so a flash that fails is listed too.
    flashed.emplace_back(id, image);
    status(zarorv::Device::OpenStatusType(2), "Writing accessory", 0.5);
    return body ? body(id, image) : true;
}

std::string fake_accessory_flasher::version(std::uint32_t id)
{
    // An id that is not among the accessories throws std::out_of_range.
    return std::string(accessories_.at(id).name) + " 1.0";
}

void fake_variant_selector::select(std::uint32_t value)
{
    // A choice is only recorded; `current` still gives the running variant from construction.
    std::lock_guard lock(mutex_);
    selected_.push_back(value);
}

std::vector<std::uint32_t> fake_variant_selector::selected() const
{
    std::lock_guard lock(mutex_);
    return selected_;
}

zar::core::component_info chip(std::string name, std::string id, zar::core::fw_version version)
{
    zar::core::component_info info;
    info.name = std::move(name);
    info.id = std::move(id);
    info.version = version;
    return info;
}

} // namespace zar::test_support
