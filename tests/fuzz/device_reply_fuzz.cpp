// Every reader of device replies and bus records, each given the payload its first input byte picks.

#include "zarorv/link/message_codecs.hpp"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

namespace {

using zarorv::MessageReaders;

// These point to members of MessageReaders that are themselves callable. The order decides which
// first byte picks which reader, so inserting an entry shifts the meaning of saved inputs.
constexpr MessageReaders::BusReader MessageReaders::*busReaders[] = {
    &MessageReaders::can, &MessageReaders::lin, &MessageReaders::flexRay, &MessageReaders::ethernet,
    &MessageReaders::i2c, &MessageReaders::a2b, &MessageReaders::spi,     &MessageReaders::mdio,
};

// Kept apart from the bus readers because these also take an event callback.
constexpr MessageReaders::Reader MessageReaders::*replyReaders[] = {
    &MessageReaders::ethernetStatus,    &MessageReaders::serialNumber,    &MessageReaders::version,
    &MessageReaders::hardwareInfo,      &MessageReaders::resetStatus,     &MessageReaders::appError,
    &MessageReaders::logData,           &MessageReaders::logicalDiskInfo, &MessageReaders::fenwaResponse,
    &MessageReaders::scriptStatus,      &MessageReaders::ethPhy,          &MessageReaders::flexRayControl,
    &MessageReaders::supportedFeatures, &MessageReaders::gptpStatus,      &MessageReaders::componentVersions,
    &MessageReaders::genericAPIStatus,  &MessageReaders::genericAPIData,  &MessageReaders::genericBinaryStatus,
    &MessageReaders::liveData,          &MessageReaders::spiPortKey,      &MessageReaders::tc10Status,
    &MessageReaders::allMACAddresses,
};

constexpr size_t busCount = std::size(busReaders);
// The extra one is the K-line reader, which has no table entry: 8 + 1 + 22 = 31.
constexpr size_t readerCount = busCount + 1 + std::size(replyReaders);

void ignore(zarorv::APIEvent::Type, zarorv::APIEvent::Severity) {}

// K-line frames span records: the rest of the input is cut into records at each length byte.
void readKLineRecords(zarorv::wire::Bytes bytes)
{
    zarorv::KLineAssembly assembly;
    while (!bytes.empty()) {
        // The length is cut to what is left: the bytes 5, 1, 2 give one record of two. A zero
        // length passes an empty record and still moves on by one byte, so the loop ends.
        const size_t length = std::min<size_t>(bytes[0], bytes.size() - 1);
        MessageReaders::standard().kLine(bytes.subspan(1, length), assembly);
        bytes = bytes.subspan(1 + length);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // Picks 0 to 7 are bus readers, 8 is K-line and 9 to 30 are reply readers. A first byte of 40
    // gives 9, the first reply reader.
    const size_t pick = data[0] % readerCount;
    const zarorv::wire::Bytes payload(data + 1, size - 1);
    const auto& readers = MessageReaders::standard();
    if (pick < busCount)
        (readers.*busReaders[pick])(payload);
    else if (pick == busCount)
        readKLineRecords(payload);
    else
        (readers.*replyReaders[pick - busCount - 1])(payload, ignore);
    return 0;
}
