// The receive path of an open device over any byte stream, cut into chunks where the input says,
// with as much time passing between the chunks as it says.

#include "tests/support/clock/manual_clock.hpp"
#include "zarorv/link/decoder.hpp"
#include "zarorv/link/packetizer.hpp"
#include "zarorv/link/ring_buffer.hpp"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>
#include <vector>

namespace {

// Smaller than a transport's ring, so a long packet can fill it and the wrap-around is reached often.
constexpr size_t ringSize = 0x10000;

void ignore(zarorv::APIEvent::Type, zarorv::APIEvent::Severity) {}

void decodeAll(zarorv::Packetizer& packetizer, zarorv::Decoder& decoder, zarorv::RingBuffer& ring)
{
    if (!packetizer.input(ring))
        return;
    for (const auto& packet : packetizer.output()) {
        std::shared_ptr<zarorv::Message> message;
        decoder.decode(message, packet);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    // The stream is the front of the input; the cuts come from its end.
    const auto stream = input.ConsumeBytes<uint8_t>(input.ConsumeIntegral<uint16_t>());
    zarorv::RingBuffer ring(ringSize);
    const auto clock = std::make_shared<zar::test_support::manual_clock>();
    zarorv::Packetizer packetizer(ignore, clock);
    zarorv::Decoder decoder(ignore);
    size_t at = 0;
    while (at < stream.size()) {
        const size_t chunk = std::min(stream.size() - at, input.ConsumeIntegralInRange<size_t>(1, 4096));
        if (!ring.write(stream.data() + at, chunk)) {
            // A full ring with a packet still incomplete: the read loop drops its header, as it does
            // when the link goes quiet.
            packetizer.dropIncompletePacket(ring);
            decodeAll(packetizer, decoder, ring);
            continue;
        }
        at += chunk;
        decodeAll(packetizer, decoder, ring);
        if (input.ConsumeBool() && packetizer.awaitsRestOfPacket())
            packetizer.dropIncompletePacket(ring);
        clock->advance(std::chrono::milliseconds(input.ConsumeIntegralInRange<int>(0, 1200)));
    }
    return 0;
}
