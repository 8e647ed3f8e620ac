/*
 * Instantiates the tesklusk2_settings serializer once, matching the header's extern declaration.
 */
#include "core/settings/layouts/tesklusk2_settings.hpp"

namespace zar::core {

template class settings_serializer<tesklusk2_settings>;

} // namespace zar::core
