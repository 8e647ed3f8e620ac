/*
 * Hands out one mutex per device from a process-wide registry that holds both weakly, so the
 * registry keeps neither alive.
 */
#include "core/wbms/wil_sequence_lock.hpp"

#include <map>

namespace zar::core {

std::shared_ptr<std::mutex> wil_sequence_lock(const std::shared_ptr<zarorv::Device>& device)
{
    if (!device)
        return std::make_shared<std::mutex>();
    using device_key = std::weak_ptr<zarorv::Device>;
    static std::mutex registry_lock;
    static std::map<device_key, std::weak_ptr<std::mutex>, std::owner_less<device_key>> locks;

    const std::lock_guard hold(registry_lock);
    // Clearing dead entries on each call keeps the map from growing as devices come and go.
    std::erase_if(locks, [](const auto& entry) { return entry.first.expired() || entry.second.expired(); });
    auto& slot = locks[device];
    auto lock = slot.lock();
    if (!lock) {
        lock = std::make_shared<std::mutex>();
        slot = lock;
    }
    return lock;
}

} // namespace zar::core
