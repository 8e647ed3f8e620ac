#pragma once

#include "zarorv/events/event_manager.hpp"

namespace zarorv {

// Error downgrading for the calling thread while the scope lives, so a library thread's errors
// reach the callbacks as warnings and a later thread with the same id does not inherit the flag.
class ErrorDowngradeScope {
public:
    ErrorDowngradeScope() { EventManager::GetInstance().beginThreadErrorDowngrade(); }
    ~ErrorDowngradeScope() { EventManager::GetInstance().endThreadErrorDowngrade(); }
    ErrorDowngradeScope(const ErrorDowngradeScope&) = delete;
    ErrorDowngradeScope& operator=(const ErrorDowngradeScope&) = delete;
};

} // namespace zarorv
