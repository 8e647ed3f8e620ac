/*
 * Emits the settings_serializer code for tesksennet_settings that the header declares extern.
 */
#include "core/settings/layouts/tesksennet_settings.hpp"

namespace zar::core {

template class settings_serializer<tesksennet_settings>;

} // namespace zar::core
