#include "app/devices/device_work.hpp"

namespace zar::zel {

device_work& device_work::instance()
{
    static device_work counter;
    return counter;
}

void device_work::ended()
{
    if (--running_ == 0)
        emit idle();
}

} // namespace zar::zel
