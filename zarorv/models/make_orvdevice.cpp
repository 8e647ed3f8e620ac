#include "zarorv/models/make_orvdevice.hpp"

#include "zarorv/link/serial_field.hpp"

namespace zarorv {

orvdevice_t makeOrvdevice(const FoundDevice& record, uint32_t type)
{
    orvdevice_t descriptor;
    descriptor.handle = record.handle;
    descriptor.type = type;
    // Both fields have the same size; a record without a terminating zero leaves the serial empty.
    copySerialField(descriptor.serial, serialFieldText(record.serial));
    return descriptor;
}

} // namespace zarorv
