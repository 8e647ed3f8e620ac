/*
 * Provides the salk2_settings serializer code that the header's extern declaration promises.
 */
#include "core/settings/layouts/salk2_settings.hpp"

namespace zar::core {

template class settings_serializer<salk2_settings>;

} // namespace zar::core
