/*
 * Defines the teskluskt1s_settings serializer instantiation that sources including the header rely
 * on.
 */
#include "core/settings/layouts/teskluskt1s_settings.hpp"

namespace zar::core {

template class settings_serializer<teskluskt1s_settings>;

} // namespace zar::core
