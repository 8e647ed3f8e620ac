/*
 * Places the tesklusk3_settings serializer code here instead of in each including source.
 */
#include "core/settings/layouts/tesklusk3_settings.hpp"

namespace zar::core {

template class settings_serializer<tesklusk3_settings>;

} // namespace zar::core
