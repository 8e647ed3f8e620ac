/*
 * Emits the settings_serializer code for toven3_flexray_settings in this source.
 */
#include "core/settings/layouts/toven3_flexray_settings.hpp"

namespace zar::core {

template class settings_serializer<toven3_flexray_settings>;

} // namespace zar::core
