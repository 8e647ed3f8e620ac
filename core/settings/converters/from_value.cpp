#include "core/settings/converters/from_value.hpp"

namespace zar::core {

bool refuse_value(event_manager* events, const std::string& message)
{
    events->log(message, event_level::error);
    return false;
}

} // namespace zar::core
