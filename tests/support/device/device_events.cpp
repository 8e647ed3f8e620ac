/*
 * Registers a callback filtered to one device, which appends each event with its arrival time
 * under a mutex and then wakes the waiters. The queries work on a copy taken under that mutex, so
 * they hold no lock while they go through it. Waiting searches the whole record, not just new
 * arrivals.
 */
#include "tests/support/device/device_events.hpp"

#include <algorithm>
#include <memory>

namespace zar::test_support {

device_events::device_events(const zarorv::DeviceIdentity& device)
{
    auto filter = std::make_shared<zarorv::EventFilter>();
    filter->matchOnDevicePtr = true;
    filter->device = &device;
    const auto record = [this](std::shared_ptr<zarorv::APIEvent> event) {
        {
            // The inner scope releases the mutex before the notification, so a woken waiter need
            // not block on it.
            std::lock_guard guard(lock);
            entries.push_back({event->getType(), event->getSeverity(), std::chrono::steady_clock::now()});
        }
        arrived.notify_all();
    };
    callback_id = zarorv::EventManager::GetInstance().addEventCallback({record, filter});
}

device_events::~device_events()
{
    zarorv::EventManager::GetInstance().removeEventCallback(callback_id);
}

std::vector<device_events::entry> device_events::all() const
{
    std::lock_guard guard(lock);
    return entries;
}

std::vector<zarorv::APIEvent::Type> device_events::types() const
{
    std::vector<zarorv::APIEvent::Type> out;
    for (const auto& e : all())
        out.push_back(e.type);
    return out;
}

size_t device_events::count(zarorv::APIEvent::Type type) const
{
    const auto events = all();
    return static_cast<size_t>(
        std::count_if(events.begin(), events.end(), [&](const entry& e) { return e.type == type; }));
}

std::optional<device_events::entry> device_events::wait_for(zarorv::APIEvent::Type type,
                                                            std::chrono::milliseconds timeout) const
{
    std::unique_lock guard(lock);
    std::optional<entry> found;
    // The condition is tested before any waiting, so an event recorded earlier returns at once;
    // after a timeout `found` stays empty.
    arrived.wait_for(guard, timeout, [&] {
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const entry& e) { return e.type == type; });
        if (it != entries.end())
            found = *it;
        return found.has_value();
    });
    return found;
}

} // namespace zar::test_support
