/*
 * Emits the settings_serializer code for tesksennet2_settings that the header declares extern.
 */
#include "core/settings/layouts/tesksennet2_settings.hpp"

namespace zar::core {

template class settings_serializer<tesksennet2_settings>;

} // namespace zar::core
