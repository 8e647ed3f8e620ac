/*
 * Instantiates the teskmorvane2_settings serializer, keeping its long field list's code in one
 * object.
 */
#include "core/settings/layouts/teskmorvane2_settings.hpp"

namespace zar::core {

template class settings_serializer<teskmorvane2_settings>;

} // namespace zar::core
