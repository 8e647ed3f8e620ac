#pragma once

#include "zarorv/events/error_downgrade_scope.hpp"
#include "zarorv/events/event_manager.hpp"

#include <mutex>
#include <vector>

namespace zarorv::test {

// Every library event reported while it lives, from any thread. The creating thread's errors are
// downgraded meanwhile, so they reach the callbacks instead of only becoming its last error.
class LibraryEvents {
public:
    LibraryEvents()
    {
        id = EventManager::GetInstance().addEventCallback({[this](std::shared_ptr<APIEvent> event) {
                                                               std::lock_guard guard(lock);
                                                               seen.push_back(event->getType());
                                                           },
                                                           nullptr});
    }
    ~LibraryEvents() { EventManager::GetInstance().removeEventCallback(id); }
    LibraryEvents(const LibraryEvents&) = delete;
    LibraryEvents& operator=(const LibraryEvents&) = delete;

    std::vector<APIEvent::Type> types() const
    {
        std::lock_guard guard(lock);
        return seen;
    }

private:
    ErrorDowngradeScope downgrade;
    mutable std::mutex lock;
    std::vector<APIEvent::Type> seen;
    int id = 0;
};

} // namespace zarorv::test
