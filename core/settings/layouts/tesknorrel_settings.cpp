/*
 * Emits the settings_serializer code for tesknorrel_settings that the header declares extern.
 */
#include "core/settings/layouts/tesknorrel_settings.hpp"

namespace zar::core {

template class settings_serializer<tesknorrel_settings>;

} // namespace zar::core
