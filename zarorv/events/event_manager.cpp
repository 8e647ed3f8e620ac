/*
 * Takes in events, prints them if the environment asks for it, then either keeps an error as its
 * thread's last error or stores the event and hands it to the callbacks. Each kind of state has
 * its own mutex. An error keeps downgradeLock held while the other locks are taken, and
 * registering takes callbacksLock before callbackIdLock, so new code must keep these orders to
 * avoid a deadlock.
 */
#include "zarorv/events/event_manager.hpp"

#include "zarorv/events/print_level.hpp"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <unistd.h>
#include <utility>

namespace zarorv {
namespace {

// The kernel's thread id keys both per-thread maps.
uint32_t currentThreadId()
{
    return static_cast<uint32_t>(gettid());
}

bool isMarker(const APIEvent& event)
{
    return event.getType() == APIEvent::Type::TooManyEvents;
}

void reportCallbackFailure(const char* what)
{
    std::cerr << std::string("zarorv: an event callback threw and was skipped: ") + what + '\n' << std::flush;
}

} // namespace

EventManager& EventManager::GetInstance()
{
    static auto* const instance = new EventManager;
    return *instance;
}

void EventManager::addEvent(APIEvent event)
{
    // Printing comes before any downgrade, so a downgraded error is still compared with the print
    // level as an error.
    printIfWanted(event);
    if (event.getSeverity() == APIEvent::Severity::Error) {
        std::lock_guard downgrade(downgradeLock);
        const auto thread = currentThreadId();
        // Ending a downgrade leaves the entry in place with false, so finding the thread is not
        // enough.
        if (const auto flag = downgradedThreads.find(thread); flag != downgradedThreads.end() && flag->second) {
            event.downgradeToWarning();
            store(event);
            runCallbacks(event);
            return;
        }
        std::lock_guard errors(lastErrorsLock);
        // A newer error replaces one that was not fetched yet, and it reaches neither the list nor
        // the callbacks.
        lastErrors.insert_or_assign(thread, std::move(event));
        return;
    }
    store(event);
    runCallbacks(event);
}

void EventManager::add(APIEvent::Type type, APIEvent::Severity severity, std::weak_ptr<const DeviceIdentity> device)
{
    addEvent(APIEvent(type, severity, std::move(device)));
}

void EventManager::add(APIEvent::Type type, APIEvent::Severity severity, std::weak_ptr<const DeviceIdentity> device,
                       const DeviceIdentity& reporter)
{
    addEvent(APIEvent(type, severity, std::move(device), reporter));
}

void EventManager::printIfWanted(const APIEvent& event)
{
    // The variable is read at the first event of this manager; changing it later has no effect.
    std::call_once(printLevelRead, [this] { printLevel = parsePrintLevel(std::getenv(printEventsVariable)); });
    if (printLevel && static_cast<uint8_t>(event.getSeverity()) >= *printLevel)
        std::cerr << event.describe() + '\n' << std::flush;
}

void EventManager::store(const APIEvent& event)
{
    std::lock_guard lock(eventsLock);
    // Taking the marker off first keeps it last and single, and leaves only real events to count
    // below.
    while (!events.empty() && isMarker(events.back()))
        events.pop_back();
    if (events.size() >= eventLimit)
        events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(events.size() - eventLimit + 1));
    // With 9999 real events the oldest leaves, the new one enters and the marker makes 10000
    // again; with 9998 the event is simply appended.
    if (events.size() == eventLimit - 1) {
        // The last place goes to the marker, so the newest event pushes out the oldest.
        if (!isMarker(event)) {
            events.pop_front();
            events.push_back(event);
        }
        events.emplace_back(APIEvent::Type::TooManyEvents, APIEvent::Severity::Warning);
    } else if (!isMarker(event)) {
        events.push_back(event);
    }
}

void EventManager::runCallbacks(const APIEvent& event)
{
    std::lock_guard lock(callbacksLock);
    for (const auto& [id, entry] : callbacks) {
        // Each callback gets its own copy, so what one does to the event cannot reach the next
        // callback or the stored list.
        auto copy = std::make_shared<APIEvent>(event);
        if (entry.filter && !entry.filter->match(*copy))
            continue;
        // A throwing callback must not take the reporting thread (often a library thread) down.
        try {
            entry.callback(std::move(copy));
        } catch (const std::exception& e) {
            reportCallbackFailure(e.what());
        } catch (...) {
            reportCallbackFailure("unknown exception");
        }
    }
}

int EventManager::addEventCallback(const EventCallback& callback)
{
    std::lock_guard lock(callbacksLock);
    std::lock_guard idLock(callbackIdLock);
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a later
    // callback.
    const int id = nextCallbackId++;
    callbacks.emplace(id, callback);
    return id;
}

bool EventManager::removeEventCallback(int id)
{
    // The same lock is held for a whole round of callbacks, so this waits for a running round, and
    // the callback is not called after it returns.
    std::lock_guard lock(callbacksLock);
    return callbacks.erase(id) > 0;
}

void EventManager::beginThreadErrorDowngrade()
{
    std::lock_guard lock(downgradeLock);
    downgradedThreads[currentThreadId()] = true;
}

void EventManager::endThreadErrorDowngrade()
{
    std::lock_guard lock(downgradeLock);
    if (const auto flag = downgradedThreads.find(currentThreadId()); flag != downgradedThreads.end())
        flag->second = false;
}

bool EventManager::threadErrorDowngradeActive()
{
    std::lock_guard lock(downgradeLock);
    const auto flag = downgradedThreads.find(currentThreadId());
    return flag != downgradedThreads.end() && flag->second;
}

std::vector<APIEvent> EventManager::getEvents()
{
    std::lock_guard lock(eventsLock);
    return {events.begin(), events.end()};
}

std::optional<APIEvent> EventManager::getLastError()
{
    std::lock_guard lock(lastErrorsLock);
    const auto found = lastErrors.find(currentThreadId());
    if (found == lastErrors.end())
        return std::nullopt;
    return found->second;
}

std::optional<APIEvent> EventManager::takeLastError()
{
    std::lock_guard lock(lastErrorsLock);
    const auto found = lastErrors.find(currentThreadId());
    if (found == lastErrors.end())
        return std::nullopt;
    // The event is moved out before the erase, which destroys the map's element.
    auto taken = std::move(found->second);
    lastErrors.erase(found);
    return taken;
}

} // namespace zarorv
