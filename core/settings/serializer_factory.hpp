#pragma once

#include "core/diagnostics/event_manager.hpp"
#include "core/settings/isettings_serializer.hpp"
#include "core/settings/settings_code.hpp"

#include <memory>

namespace zar::core {

// The serializer of the code's layout, reporting to `events`, or an empty pointer for a code without
// one (code 8, codes out of range, layouts not built yet). A model without a serializer simply has
// no settings component. `events` must not be null: the serializer reports through it on every call,
// so a null one throws std::invalid_argument here rather than failing on the first read.
std::unique_ptr<isettings_serializer> create_settings_serializer(settings_code code, event_manager* events);

} // namespace zar::core
