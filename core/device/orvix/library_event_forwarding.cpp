/*
 * Keeps one process-wide registration that passes library events on to an application event
 * manager. The stored callback id doubles as the sign that a registration exists, and both
 * functions test and change it under the same lock, so two threads cannot register or remove
 * twice.
 */
#include "core/device/orvix/library_event_forwarding.hpp"

#include "zarorv/events/event_manager.hpp"

#include <mutex>
#include <optional>

namespace zar::core {
namespace {

struct forwarding {
    std::mutex lock;
    std::optional<int> callback_id;
};

forwarding& current()
{
    static forwarding state;
    return state;
}

} // namespace

void forward_library_events(event_manager* events)
{
    auto& state = current();
    std::lock_guard hold(state.lock);
    if (state.callback_id)
        return;
    // The callback keeps the raw pointer of the call that registered it; a later call with another
    // event manager does not replace it.
    state.callback_id = zarorv::EventManager::GetInstance().addEventCallback(zarorv::EventCallback{
        [events](std::shared_ptr<zarorv::APIEvent> event) { events->log(event->describe(), event_level::info); },
        std::make_shared<zarorv::EventFilter>()});
}

void stop_library_event_forwarding()
{
    auto& state = current();
    std::lock_guard hold(state.lock);
    if (!state.callback_id)
        return;
    zarorv::EventManager::GetInstance().removeEventCallback(*state.callback_id);
    state.callback_id.reset();
}

} // namespace zar::core
