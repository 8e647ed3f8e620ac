/*
 * Feeds message readers with good, shortened and randomly damaged payloads. seeds() pairs a
 * pointer to a reader member with a payload that reader accepts; the test applies the pointer to
 * one set of readers, then runs the good payload, its cuts and its damaged copies in turn. Only
 * the good payload has its result checked: for the others it is enough that the reader returns
 * without a crash or a sanitizer report.
 */
#include "tests/zarorv/link/wire_test_support.hpp"
#include "zarorv/link/reply_codecs.hpp"

#include <gtest/gtest.h>
#include <random>

namespace zarorv {
namespace {

using test::hex;
using Bytes = std::vector<uint8_t>;

struct Seed {
    const char* name;
    // Points to a member of MessageReaders, not to a reader, so the table can be built before any
    // readers exist.
    MessageReaders::Reader MessageReaders::*reader;
    Bytes payload;
};

// Pads with 01: sized(hex("A1"), 31) gives A1 and thirty bytes of 01. A head longer than size
// would be cut.
Bytes sized(Bytes head, size_t size)
{
    head.resize(size, 0x01);
    return head;
}

// A payload each reader accepts, so that mutations of it reach past the first length tests.
std::vector<Seed> seeds()
{
    using R = MessageReaders;
    return {
        {"ethernetStatus", &R::ethernetStatus, hex("01 00 01 5D 00 00")},
        {"serialNumber", &R::serialNumber, sized(hex("A1"), 31)},
        {"version", &R::version, hex("A3 01 04 02 00 00 00 01 05")},
        {"hardwareInfo", &R::hardwareInfo, sized(hex("B7"), 11)},
        {"resetStatus", &R::resetStatus, sized({}, 26)},
        {"appError", &R::appError, sized({}, 12)},
        {"logData", &R::logData, hex("48 00 69 00")},
        {"logicalDiskInfo", &R::logicalDiskInfo, sized({}, 14)},
        {"fenwaInfo", &R::fenwaResponse, sized(hex("10 00 00 00 00 07 34 12 01 00"), 50)},
        {"fenwaText", &R::fenwaResponse, sized(hex("16 00 00 00 6F 6B 00"), 22)},
        {"scriptStatus", &R::scriptStatus, sized({}, 66)},
        {"ethPhy", &R::ethPhy, hex("01 00 01 08 05 A3 05 01 34 12 EF BE")},
        {"flexRayControl", &R::flexRayControl, sized(hex("00 04"), 34)},
        {"supportedFeatures", &R::supportedFeatures, hex("18 00 08 00 01 00 28 00 FF FF FF FF FF FF FF FF")},
        {"gptpStatus", &R::gptpStatus, sized(hex("19 00 91 00"), 149)},
        {"componentVersions", &R::componentVersions, sized(hex("1A 00 12 00 01 00"), 22)},
        {"genericAPIStatus", &R::genericAPIStatus, sized(hex("1D 00"), 10)},
        {"genericAPIData", &R::genericAPIData, hex("2E 00 00 00 02 00 00 00 07 AA BB")},
        {"genericBinaryStatus", &R::genericBinaryStatus, sized(hex("30 00"), 16)},
        {"liveDataStatus", &R::liveData, sized(hex("35 00 14 00 01 00 00 00 00 00 00 00 07 00 00 00"), 24)},
        {"liveDataValues", &R::liveData, sized(hex("35 00 20 00 01 00 00 00 03 00 00 00 07 00 00 00 01 00 00 00"), 32)},
        {"spiPortKey", &R::spiPortKey, sized(hex("3C 00"), 24)},
        {"tc10Status", &R::tc10Status, hex("3F 00 02 00 01 02")},
        {"allMACAddresses", &R::allMACAddresses, hex("40 00 0A 00 01 00 1D 00 02 00 5A 00 00 02")},
    };
}

// Every reader takes every cut of a good payload and random damage to it without reading past
// the end (the sanitizer build turns such a read into a failure).
TEST(ReaderRobustness, CutAndDamagedPayloads)
{
    const auto readers = withReplyReaders({});
    const ReportFunction quiet = [](APIEvent::Type, APIEvent::Severity) {};
    // A fixed seed, so that a failing round comes back on the next run with the same standard
    // library.
    std::mt19937 random(20240611);
    for (const auto& seed : seeds()) {
        SCOPED_TRACE(seed.name);
        const auto reader = readers.*seed.reader;
        EXPECT_TRUE(reader(seed.payload, quiet));
        for (size_t size = 0; size < seed.payload.size(); ++size) {
            // The cut gets a vector of its own, so a read beyond it leaves that vector's storage
            // instead of landing in the rest of the payload.
            const Bytes cut(seed.payload.begin(), seed.payload.begin() + static_cast<ptrdiff_t>(size));
            reader(cut, quiet);
        }
        for (int round = 0; round < 300; ++round) {
            Bytes damaged = seed.payload;
            // The new length lies between 0 and 8 more than the original, so a 6-byte payload
            // becomes 0 to 14 bytes long. Added bytes start as FF, and about a quarter of all
            // bytes are then overwritten.
            damaged.resize(std::uniform_int_distribution<size_t>(0, damaged.size() + 8)(random), 0xFF);
            for (auto& byte : damaged) {
                if (random() % 4 == 0)
                    byte = static_cast<uint8_t>(random());
            }
            reader(damaged, quiet);
        }
    }
}

} // namespace
} // namespace zarorv
