/*
 * Generates the teskkelder3_settings serializer in this translation unit, for others to link.
 */
#include "core/settings/layouts/teskkelder3_settings.hpp"

namespace zar::core {

template class settings_serializer<teskkelder3_settings>;

} // namespace zar::core
