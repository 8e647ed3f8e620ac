#pragma once

#include "zarorv/events/api_event.hpp"
#include "zarorv/events/event_filter.hpp"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zarorv {

// The store of library events. Warnings and infos go to a bounded list and to the callbacks; an
// error becomes its thread's last error, unless that thread downgrades its errors to warnings.
class EventManager {
public:
    static constexpr size_t eventLimit = 10000;

    // The process-wide instance, never destroyed so that it outlives every reporter.
    static EventManager& GetInstance();

    // Separate instances serve tests; the library reports only to GetInstance().
    EventManager() = default;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    void addEvent(APIEvent event);
    void add(APIEvent::Type type, APIEvent::Severity severity, std::weak_ptr<const DeviceIdentity> device = {});
    // For a device reporting about itself: takes no reference to it (see APIEvent).
    void add(APIEvent::Type type, APIEvent::Severity severity, std::weak_ptr<const DeviceIdentity> device,
             const DeviceIdentity& reporter);

    // Callbacks run on the reporting thread in id order; they must not report or (un)register.
    int addEventCallback(const EventCallback& callback);
    bool removeEventCallback(int id);

    void beginThreadErrorDowngrade();
    void endThreadErrorDowngrade();
    bool threadErrorDowngradeActive();

    // A copy of the stored list, oldest first.
    std::vector<APIEvent> getEvents();
    // The calling thread's last error, if it had one.
    std::optional<APIEvent> getLastError();
    // The same, which the thread then no longer has.
    std::optional<APIEvent> takeLastError();

private:
    void printIfWanted(const APIEvent& event);
    void store(const APIEvent& event);
    void runCallbacks(const APIEvent& event);

    std::once_flag printLevelRead;
    std::optional<uint8_t> printLevel;

    std::mutex eventsLock;
    std::deque<APIEvent> events;

    std::mutex lastErrorsLock;
    std::unordered_map<uint32_t, APIEvent> lastErrors;

    std::mutex downgradeLock;
    std::unordered_map<uint32_t, bool> downgradedThreads;

    std::mutex callbacksLock;
    std::map<int, EventCallback> callbacks;

    std::mutex callbackIdLock;
    int nextCallbackId = 1;
};

} // namespace zarorv
