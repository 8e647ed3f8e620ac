/*
 * Instantiates the teska2b_settings serializer, so that including sources need not generate it.
 */
#include "core/settings/layouts/teska2b_settings.hpp"

namespace zar::core {

template class settings_serializer<teska2b_settings>;

} // namespace zar::core
