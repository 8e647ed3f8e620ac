/*
 * Instantiates both SFP profile serializers, one for each struct in the shared header.
 */
#include "core/settings/layouts/sfp_profile_settings.hpp"

namespace zar::core {

template class settings_serializer<sfp_t1_profile_settings>;
template class settings_serializer<sfp_t1s_profile_settings>;

} // namespace zar::core
