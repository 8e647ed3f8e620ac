/*
 * Holds the one explicit instantiation that users of the marlo_settings serializer link against.
 */
#include "core/settings/layouts/marlo_settings.hpp"

namespace zar::core {

template class settings_serializer<marlo_settings>;

} // namespace zar::core
