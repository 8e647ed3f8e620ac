// Raw Ethernet frames from anywhere, put together into the device byte stream.

#include "zarorv/transports/raw_ethernet_framer.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    zarorv::RawEthernetFramer framer;
    framer.acceptAnySource = input.ConsumeBool();
    size_t total = 0;
    while (input.remaining_bytes() > 0) {
        const auto frame = input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<size_t>(0, 1600));
        if (framer.addIncomingFrame(frame))
            total += framer.takeIncomingBytes().size();
    }
    // Nothing comes out that did not come in.
    if (total > size)
        std::abort();
    return 0;
}
