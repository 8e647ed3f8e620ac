/*
 * Holds the single explicit instantiation that the header's `extern template` relies on.
 */
#include "core/settings/layouts/toven3_t1s_lin_settings.hpp"

namespace zar::core {

template class settings_serializer<toven3_t1s_lin_settings>;

} // namespace zar::core
