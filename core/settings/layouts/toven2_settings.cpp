/*
 * Emits the settings_serializer code for toven2_settings that the header declares extern.
 */
#include "core/settings/layouts/toven2_settings.hpp"

namespace zar::core {

template class settings_serializer<toven2_settings>;

} // namespace zar::core
