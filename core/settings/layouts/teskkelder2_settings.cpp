/*
 * Explicitly instantiates the teskkelder2_settings serializer, which gives its members one home.
 */
#include "core/settings/layouts/teskkelder2_settings.hpp"

namespace zar::core {

template class settings_serializer<teskkelder2_settings>;

} // namespace zar::core
