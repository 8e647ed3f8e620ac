/*
 * Emits the brelo4_industrial_settings serializer once, for every source that includes the header.
 */
#include "core/settings/layouts/brelo4_industrial_settings.hpp"

namespace zar::core {

template class settings_serializer<brelo4_industrial_settings>;

} // namespace zar::core
