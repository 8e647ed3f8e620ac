#pragma once

#include "zarorv/events/event_manager.hpp"

namespace zarorv {

// Error downgrading for the calling thread while the scope lives, so a library thread's errors
// reach the callbacks as warnings and a later thread with the same id does not inherit the flag.
// A thread that downgrades already keeps doing so after the scope.
class ErrorDowngradeScope {
public:
    ErrorDowngradeScope() : began(!EventManager::GetInstance().threadErrorDowngradeActive())
    {
        if (began)
            EventManager::GetInstance().beginThreadErrorDowngrade();
    }
    ~ErrorDowngradeScope()
    {
        if (began)
            EventManager::GetInstance().endThreadErrorDowngrade();
    }
    ErrorDowngradeScope(const ErrorDowngradeScope&) = delete;
    ErrorDowngradeScope& operator=(const ErrorDowngradeScope&) = delete;

private:
    const bool began;
};

} // namespace zarorv
