/*
 * Registers the types Qt must copy when it queues them.
 */
#include "app/application/meta_types.hpp"

namespace zar::zel {

void register_meta_types()
{
    qRegisterMetaType<zarorv::Device::OpenStatusType>();
    qRegisterMetaType<std::optional<double>>();
}

} // namespace zar::zel
