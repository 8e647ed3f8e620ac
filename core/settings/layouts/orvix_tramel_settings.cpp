/*
 * Compiles the orvix_tramel_settings serializer here, since its header suppresses implicit
 * instantiation.
 */
#include "core/settings/layouts/orvix_tramel_settings.hpp"

namespace zar::core {

template class settings_serializer<orvix_tramel_settings>;

} // namespace zar::core
