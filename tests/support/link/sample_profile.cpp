/*
 * Builds one fixed device profile and returns it by value, so a test can change its own copy, for
 * instance by adding a bootloader, without affecting another test.
 */
#include "tests/support/link/sample_profile.hpp"

namespace zar::test_support {

devsim::device_profile sample_profile()
{
    devsim::device_profile profile;
    profile.serial = "TV1234";
    profile.model = "sample device";
    profile.mac = {0x02, 0x00, 0x5A, 0x12, 0x34, 0x56};
    profile.pcb_serial = "PCB-0042";
    profile.versions = {devsim::app_version{4, 2}};
    profile.further_version = devsim::app_version{3, 7};
    // The second component leaves at zero three fields that the first one fills.
    profile.components = {{true, 0x11, 2, 0x83, 0x00010203, 0xDEADBEEF}, {true, 0, 0, 0x84, 7, 0}};
    profile.settings = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80};
    profile.disk = devsim::logical_disk{true, 1, 2, 3};
    profile.client_id = 0x1234;
    return profile;
}

} // namespace zar::test_support
