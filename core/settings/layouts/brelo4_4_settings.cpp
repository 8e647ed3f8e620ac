/*
 * Instantiates the serializer that the brelo4_4_settings header only declares extern.
 */
#include "core/settings/layouts/brelo4_4_settings.hpp"

namespace zar::core {

template class settings_serializer<brelo4_4_settings>;

} // namespace zar::core
