/*
 * Emits the settings_serializer code for teskulver2_settings that the header declares extern.
 */
#include "core/settings/layouts/teskulver2_settings.hpp"

namespace zar::core {

template class settings_serializer<teskulver2_settings>;

} // namespace zar::core
