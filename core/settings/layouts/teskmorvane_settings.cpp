/*
 * Emits the settings_serializer code for teskmorvane_settings that the header declares extern.
 */
#include "core/settings/layouts/teskmorvane_settings.hpp"

namespace zar::core {

template class settings_serializer<teskmorvane_settings>;

} // namespace zar::core
