/*
 * Instantiates the serializer for this layout once, matching the header's `extern template`, so
 * that other sources link to this copy.
 */
#include "core/settings/layouts/brelo4_2_settings.hpp"

namespace zar::core {

template class settings_serializer<brelo4_2_settings>;

} // namespace zar::core
