/*
 * Takes the library's last error and returns its description, or a fixed sentence when there is
 * none.
 */
#include "core/device/orvix/library_failure.hpp"

#include "zarorv/events/event_manager.hpp"

namespace zar::core {

std::string take_library_failure()
{
    const auto error = zarorv::EventManager::GetInstance().takeLastError();
    return error ? error->getDescription() : "the device library gave no reason";
}

} // namespace zar::core
