/*
 * Supplies the teskhadrel_settings serializer that its header declares as extern template.
 */
#include "core/settings/layouts/teskhadrel_settings.hpp"

namespace zar::core {

template class settings_serializer<teskhadrel_settings>;

} // namespace zar::core
