/*
 * Checks the packing of an adapter index and the last three bytes of a device address into one
 * 32-bit handle, and the unpacking of both.
 */
#include "zarorv/transports/pcap_device_handle.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

TEST(PcapDeviceHandle, CarriesTheAdapterIndexAboveTheAddressesLastThreeBytes)
{
    const struct {
        size_t index;
        MacAddress device;
        uint32_t handle;
    } cases[] = {
        {0, makerMac(0x01, 0x02, 0x03), 0x00010203},
        {1, makerMac(0xAB, 0xCD, 0xEF), 0x01ABCDEF},
        {255, makerMac(0xFF, 0xFF, 0xFF), 0xFFFFFFFF},
        {128, makerMac(0x00, 0x00, 0x01), 0x80000001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const int32_t handle = makeDeviceHandle(c.index, c.device);
        // From index 128 on the top bit is set and the signed handle is negative, so it is
        // compared as unsigned. The index must still come back unextended: 0x80000001 gives 128.
        EXPECT_EQ(static_cast<uint32_t>(handle), c.handle);
        EXPECT_EQ(adapterIndexOf(handle), c.index);
        EXPECT_EQ(deviceMacOf(handle), c.device);
    }
}

} // namespace
} // namespace zarorv
