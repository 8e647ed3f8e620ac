/*
 * Tests an event against type, device, severity and serial in turn; a field left at its default is
 * skipped and the first mismatch rejects.
 */
#include "zarorv/events/event_filter.hpp"

namespace zarorv {

bool EventFilter::match(const APIEvent& event) const
{
    if (type != static_cast<APIEvent::Type>(0) && type != event.getType())
        return false;
    if (matchOnDevicePtr && !event.isAbout(device))
        return false;
    if (severity != APIEvent::Severity::Any && severity != event.getSeverity())
        return false;
    return serial.empty() || event.matchesSerial(serial);
}

} // namespace zarorv
