/*
 * Holds the single explicit instantiation that the header's `extern template` relies on.
 */
#include "core/settings/layouts/toven3_settings.hpp"

namespace zar::core {

template class settings_serializer<toven3_settings>;

} // namespace zar::core
