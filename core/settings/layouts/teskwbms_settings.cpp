/*
 * Emits the settings_serializer code for teskwbms_settings that the header declares extern.
 */
#include "core/settings/layouts/teskwbms_settings.hpp"

namespace zar::core {

template class settings_serializer<teskwbms_settings>;

} // namespace zar::core
