/*
 * Remembers, under one mutex, which live devices were last found without firmware; expired entries
 * are dropped whenever either method runs, so the list needs no other cleanup.
 */
#include "core/device/orvix/recovery_warnings.hpp"

#include <algorithm>

namespace zar::core {
namespace {

bool same_device(const std::weak_ptr<const zarorv::Device>& warned, const zarorv::Device& device)
{
    // An expired entry locks to null, which never equals the address of a live device.
    return warned.lock().get() == &device;
}

} // namespace

bool recovery_warnings::first_without(const zarorv::Device& device)
{
    std::lock_guard lock(mutex_);
    std::erase_if(warned_, [](const auto& warned) { return warned.expired(); });
    if (std::ranges::any_of(warned_, [&device](const auto& warned) { return same_device(warned, device); }))
        return false;
    warned_.push_back(device.weak_from_this());
    return true;
}

void recovery_warnings::found_with(const zarorv::Device& device)
{
    std::lock_guard lock(mutex_);
    std::erase_if(warned_, [&device](const auto& warned) { return warned.expired() || same_device(warned, device); });
}

} // namespace zar::core
