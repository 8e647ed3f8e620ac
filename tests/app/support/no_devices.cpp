/*
 * Supplies an empty device list and a main window setup that discovers through it.
 */
#include "tests/app/support/no_devices.hpp"

namespace zar::test_support {

zel::device_list no_devices()
{
    return {};
}

zel::main_window_setup without_devices()
{
    zel::main_window_setup setup;
    setup.discovery = no_devices;
    return setup;
}

} // namespace zar::test_support
