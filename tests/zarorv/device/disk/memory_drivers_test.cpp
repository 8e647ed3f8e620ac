/*
 * Runs the disk drivers against a simulated device and checks the bytes they return, the requests
 * they put on the wire and the events they report. The fixture owns the open link and filters the
 * device's command log, while expected contents come from a fresh storage object. Failures are
 * staged by silencing the device, dropping a reply, or having a second thread hand the link a
 * message once the request has been written. The logs grow during a test, so the expected counts
 * are running totals.
 */
#include "devsim/sim/storage.hpp"
#include "tests/zarorv/link/open_link.hpp"
#include "zarorv/device/disk/durnal_disk_read_driver.hpp"
#include "zarorv/device/disk/ext_extractor_disk_read_driver.hpp"
#include "zarorv/device/disk/null_driver.hpp"
#include "zarorv/device/disk/orv_memory_disk_driver.hpp"
#include "zarorv/messages/memory_messages.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

namespace zarorv::Disk {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using Type = APIEvent::Type;
using zar::devsim::memory_kind;
using zar::test_support::reported_event;

constexpr auto replyBudget = zarorv::test::replyWait;

// The aligned transfers, open to the tests.
template <class Driver>
class Exposed : public Driver {
public:
    using Driver::readLogicalDiskAligned;
};

// A new storage object yields the same bytes as the device's own memory where nothing has been
// written, so tests need no stored copy. The kind matters, since SD and flash contents differ.
Bytes unwritten(memory_kind kind, uint64_t pos, size_t count)
{
    return zar::devsim::storage(kind).read(pos, count);
}

class MemoryDrivers : public ::testing::Test {
protected:
    explicit MemoryDrivers(zar::devsim::device_profile profile = zar::test_support::sample_profile())
        : sim(std::move(profile))
    {}

    ReportFunction report() { return sim.recorder.function(); }

    // Gives the matching commands in the order sent, counted from the start of the test and not
    // from the previous call.
    std::vector<zar::devsim::host_command> commandsOf(uint8_t command)
    {
        std::vector<zar::devsim::host_command> out;
        for (const auto& c : sim.driver().commands()) {
            if (c.command == command)
                out.push_back(c);
        }
        return out;
    }

    std::vector<zar::devsim::extended_command> extendedReads()
    {
        std::vector<zar::devsim::extended_command> out;
        for (const auto& c : sim.driver().commands()) {
            const auto extended = zar::devsim::extended_of(c);
            if (extended && extended->id == 0x15)
                out.push_back(*extended);
        }
        return out;
    }

    // The device stops answering but still logs what it receives, so tests can count the requests
    // made in vain.
    void silence()
    {
        zar::devsim::reply_faults silent;
        silent.silent = true;
        sim.driver().set_faults(silent);
    }

    // Once the host writes a packet starting with `first` after the sync byte, or raw bytes
    // starting with it, the link takes `message` as if it had come from the device.
    std::jthread dispatchAfterWrite(uint8_t first, std::shared_ptr<Message> message)
    {
        // Taken on the caller's thread before the new one starts: a request written right after
        // the return is noticed, and one from an earlier round is not mistaken for it.
        const size_t seen = sim.driver().wire_log().size();
        return std::jthread([this, first, message, seen](std::stop_token stop) {
            const auto written = [&] {
                const auto log = sim.driver().wire_log();
                // The size check keeps both index reads in range. Index 0 matches a raw request,
                // index 2 the command byte of a framed packet.
                return std::any_of(log.begin() + static_cast<std::ptrdiff_t>(seen), log.end(), [&](const auto& record) {
                    return !record.from_device && record.bytes.size() > 2 &&
                           (record.bytes[0] == first || record.bytes[2] == first);
                });
            };
            // The returned jthread must be kept in a named variable during the read, because its
            // destructor requests a stop and joins. Waiting on the stop as well lets that join
            // finish early when no request was written, and the second check keeps the message
            // from being sent in that case.
            if (zar::test_support::eventually([&] { return stop.stop_requested() || written(); }) &&
                !stop.stop_requested())
                sim.link().dispatchMessage(message);
        });
    }

    // The position goes out as a sector number, not as bytes: reading at 1020 asks for sector 1020
    // / 512 = 1. The memory type is 1 for SD and 0 for flash.
    static Bytes readArguments(uint8_t memType, uint32_t sector)
    {
        Bytes out{memType};
        zar::devsim::put_u32(out, sector);
        zar::devsim::put_u32(out, 256);
        return out;
    }

    zarorv::test::OpenLink<> sim;
    Bytes into;
};

using OrvMemory = MemoryDrivers;

TEST_F(OrvMemory, ReadsSectorsAndServesTheCachedOne)
{
    OrvMemoryDiskDriver driver;
    into.assign(10, 0);
    // Bytes 1020 to 1029 cross the sector edge at 1024, hence one request for sector 1 and one for
    // sector 2.
    EXPECT_EQ(driver.readLogicalDisk(sim.link(), report(), 1020, into.data(), 10, replyBudget, MemoryType::SD), 10u);
    EXPECT_EQ(into, unwritten(memory_kind::sd, 1020, 10));
    const auto reads = commandsOf(0x40);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].arguments, readArguments(1, 1));
    EXPECT_EQ(reads[1].arguments, readArguments(1, 2));

    // Bytes 1030 to 1039 lie in sector 2, which the previous read left in the cache, so the
    // request count stays at 2.
    EXPECT_EQ(driver.readLogicalDisk(sim.link(), report(), 1030, into.data(), 10, replyBudget, MemoryType::SD), 10u);
    EXPECT_EQ(into, unwritten(memory_kind::sd, 1030, 10));
    EXPECT_EQ(commandsOf(0x40).size(), 2u);

    // The flash memory's bytes are its own.
    EXPECT_EQ(driver.readLogicalDisk(sim.link(), report(), 1030, into.data(), 10, replyBudget, MemoryType::Flash), 10u);
    EXPECT_EQ(into, unwritten(memory_kind::flash, 1030, 10));
    // The cached sector 2 belongs to the SD card; the same position in flash needs its own
    // request.
    EXPECT_EQ(commandsOf(0x40).back().arguments, readArguments(0, 2));
    EXPECT_TRUE(sim.events().empty());
}

TEST_F(OrvMemory, AWriteInsideASectorReadsItFirst)
{
    OrvMemoryDiskDriver driver;
    const Bytes bytes(100, 0xAB);
    // The 100 bytes cover part of sector 0, so the driver fetches that sector, replaces bytes 100
    // to 199 and writes all 512 back.
    EXPECT_EQ(driver.writeLogicalDisk(sim.link(), report(), driver, 100, bytes.data(), bytes.size(), replyBudget,
                                      MemoryType::Flash),
              100u);
    ASSERT_EQ(commandsOf(0x40).size(), 1u);
    EXPECT_EQ(commandsOf(0x40)[0].arguments, readArguments(0, 0));
    const auto writes = commandsOf(0x41);
    ASSERT_EQ(writes.size(), 1u);
    // The header before the data is the memory type, the sector in four bytes and 256 in two
    // bytes, low byte first.
    Bytes expected{0x00, 0, 0, 0, 0, 0x00, 0x01};
    auto sector = unwritten(memory_kind::flash, 0, 512);
    std::fill_n(sector.begin() + 100, 100, 0xAB);
    expected.insert(expected.end(), sector.begin(), sector.end());
    EXPECT_EQ(writes[0].arguments, expected);
    EXPECT_EQ(sim.driver().state().flash.read(0, 512), sector);
}

TEST_F(OrvMemory, OnlyWholeAlignedSectors)
{
    Exposed<OrvMemoryDiskDriver> driver;
    into.assign(1024, 0);
    // The first call starts inside a sector and the second asks for two sectors at once. Both are
    // turned down before anything is sent, and the aligned transfer itself reports no event.
    EXPECT_EQ(driver.readLogicalDiskAligned(sim.link(), report(), 100, into.data(), 512, replyBudget, MemoryType::SD),
              std::nullopt);
    EXPECT_EQ(driver.readLogicalDiskAligned(sim.link(), report(), 512, into.data(), 1024, replyBudget, MemoryType::SD),
              std::nullopt);
    EXPECT_TRUE(sim.driver().commands().empty());
    EXPECT_TRUE(sim.events().empty());
}

TEST_F(OrvMemory, AnUnansweredFirstSectorIsReported)
{
    OrvMemoryDiskDriver driver;
    silence();
    into.assign(10, 0);
    EXPECT_EQ(driver.readLogicalDisk(sim.link(), report(), 0, into.data(), 10, 50ms, MemoryType::SD), std::nullopt);
    const auto events = sim.events();
    ASSERT_FALSE(events.empty());
    // Which event comes depends on whether the 50 ms have been overrun by the time the failure is
    // judged, so both are accepted.
    EXPECT_TRUE(events.back().type == Type::ParameterOutOfRange || events.back().type == Type::Timeout);
}

TEST_F(OrvMemory, AnAnswerOfTheWrongKindIsADecodingError)
{
    Exposed<OrvMemoryDiskDriver> driver;
    silence();
    // The message carries the network id of an SD read and 512 bytes but is a plain RawMessage, so
    // its type is what is wrong with it. The device is silenced so that its real reply cannot
    // arrive first.
    const auto notASector =
        std::make_shared<RawMessage>(Network(Network::NetID::ORV_MEMORY_SD_READ, true), Bytes(512, 0));
    // Must be set up before the read, which blocks this thread while it waits for the answer.
    const auto answer = dispatchAfterWrite(0x40, notASector);
    into.assign(512, 0);
    EXPECT_EQ(driver.readLogicalDiskAligned(sim.link(), report(), 0, into.data(), 512, replyBudget, MemoryType::SD),
              std::nullopt);
    EXPECT_EQ(sim.events(), (std::vector<reported_event>{{Type::PacketDecodingError, APIEvent::Severity::Error}}));
}

using ExtExtractor = MemoryDrivers;

TEST_F(ExtExtractor, ReadsUpTo256KiBAtOnce)
{
    Exposed<ExtExtractorDiskReadDriver> driver;
    // 0x40200 is one 512-byte sector more than the limit of 0x40000, and the refusal comes before
    // a request is sent.
    into.assign(0x40200, 0);
    EXPECT_EQ(
        driver.readLogicalDiskAligned(sim.link(), report(), 512, into.data(), 0x40200, replyBudget, MemoryType::SD),
        std::nullopt);
    EXPECT_TRUE(extendedReads().empty());

    into.assign(0x40000, 0);
    EXPECT_EQ(
        driver.readLogicalDiskAligned(sim.link(), report(), 512, into.data(), 0x40000, replyBudget, MemoryType::SD),
        0x40000u);
    const auto reads = extendedReads();
    ASSERT_EQ(reads.size(), 1u);
    // Eight bytes of start sector, 512 / 512 = 1, then four bytes of sector count, 0x40000 / 512 =
    // 0x200, both low byte first.
    EXPECT_EQ(reads[0].data, (Bytes{0x01, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x02, 0, 0}));
    EXPECT_EQ(into, unwritten(memory_kind::sd, 512, 0x40000));
}

TEST_F(ExtExtractor, TriesFourTimes)
{
    Exposed<ExtExtractorDiskReadDriver> driver;
    zar::devsim::reply_faults faults;
    // The first reply is lost, so the second attempt delivers the data and two requests are
    // logged.
    faults.drop = {0};
    sim.driver().set_faults(faults);
    into.assign(1024, 0);
    EXPECT_EQ(driver.readLogicalDiskAligned(sim.link(), report(), 0, into.data(), 1024, 1000ms, MemoryType::SD), 1024u);
    EXPECT_EQ(extendedReads().size(), 2u);
    EXPECT_EQ(into, unwritten(memory_kind::sd, 0, 1024));

    silence();
    EXPECT_EQ(driver.readLogicalDiskAligned(sim.link(), report(), 0, into.data(), 1024, 20ms, MemoryType::SD),
              std::nullopt);
    // The two requests from before plus four unanswered attempts.
    EXPECT_EQ(extendedReads().size(), 6u);
}

TEST_F(ExtExtractor, UnalignedReadsAcrossItsBlocks)
{
    ExtExtractorDiskReadDriver driver;
    into.assign(1000, 0);
    EXPECT_EQ(driver.readLogicalDisk(sim.link(), report(), 100, into.data(), 1000, replyBudget, MemoryType::SD), 1000u);
    EXPECT_EQ(into, unwritten(memory_kind::sd, 100, 1000));
    // Bytes 100 to 1099 touch three sectors, yet a single request covers them because this driver
    // reads in larger blocks.
    EXPECT_EQ(extendedReads().size(), 1u);
}

class DurnalMemory : public MemoryDrivers {
protected:
    // Static because it runs in the constructor's initialiser list, before the base class exists.
    static zar::devsim::device_profile rawReader()
    {
        auto profile = zar::test_support::sample_profile();
        profile.raw_sd_reads = true;
        return profile;
    }

    DurnalMemory() : MemoryDrivers(rawReader()) {}
};

TEST_F(DurnalMemory, ReadsSectorsWithARawRequest)
{
    Exposed<DurnalDiskReadDriver> driver;
    into.assign(1024, 0);
    // Flash is asked for, but the bytes that come back are those of the SD card: the raw request
    // has no field for the memory type.
    EXPECT_EQ(
        driver.readLogicalDiskAligned(sim.link(), report(), 512, into.data(), 1024, replyBudget, MemoryType::Flash),
        1024u);
    EXPECT_EQ(into, unwritten(memory_kind::sd, 512, 1024));
    const auto log = sim.driver().wire_log();
    ASSERT_FALSE(log.empty());
    // After 0x51 come the sector in four bytes, 512 / 512 = 1, and the byte count in two, 1024 =
    // 0x0400, low byte first.
    EXPECT_EQ(log[0].bytes, (Bytes{0x51, 0x01, 0, 0, 0, 0x00, 0x04}));
}

TEST_F(DurnalMemory, RefusesWhatTheRequestCannotCarry)
{
    Exposed<DurnalDiskReadDriver> driver;
    // 0xFE00 is the largest multiple of 512 that fits the 16-bit byte count; one sector more makes
    // 0x10000.
    into.assign(0xFE00 + 512, 0);
    EXPECT_EQ(
        driver.readLogicalDiskAligned(sim.link(), report(), 0, into.data(), 0xFE00 + 512, replyBudget, MemoryType::SD),
        std::nullopt);
    EXPECT_EQ(driver.readLogicalDiskAligned(sim.link(), report(), 100, into.data(), 512, replyBudget, MemoryType::SD),
              std::nullopt);
    // This position is sector 2^32, one past what the four-byte sector field holds. The ull suffix
    // makes the shift 64 bits wide.
    EXPECT_EQ(driver.readLogicalDiskAligned(sim.link(), report(), 512ull << 32, into.data(), 512, replyBudget,
                                            MemoryType::SD),
              std::nullopt);
    EXPECT_TRUE(sim.driver().wire_log().empty());
}

TEST_F(DurnalMemory, AMessageThatDoesNotFitFailsTheRead)
{
    Exposed<DurnalDiskReadDriver> driver;
    silence();
    // The first message has the expected type but 1024 bytes for a 512-byte read; the second has
    // the right size but the wrong type.
    const std::shared_ptr<Message> messages[] = {
        std::make_shared<OrvReadMemorySDMessage>(Network(Network::NetID::ORV_MEMORY_SD_READ, true), Bytes(1024, 1)),
        std::make_shared<RawMessage>(Network(Network::NetID::ORV_MEMORY_SD_READ, true), Bytes(512, 1)),
    };
    for (const auto& message : messages) {
        // A new thread per round marks the log afresh, so the first round's request cannot release
        // the second message.
        const auto answer = dispatchAfterWrite(0x51, message);
        into.assign(512, 0);
        EXPECT_EQ(driver.readLogicalDiskAligned(sim.link(), report(), 0, into.data(), 512, replyBudget, MemoryType::SD),
                  std::nullopt);
    }
}

TEST(NullDriver, RefusesEverything)
{
    zarorv::test::OpenLink<> sim;
    Exposed<NullDriver> driver;
    EXPECT_EQ(driver.getAccess(), Access::None);
    Bytes bytes(512, 0);
    const auto report = sim.recorder.function();
    EXPECT_EQ(driver.readLogicalDisk(sim.link(), report, 0, bytes.data(), 512, replyBudget, MemoryType::SD),
              std::nullopt);
    EXPECT_EQ(driver.readLogicalDiskAligned(sim.link(), report, 0, bytes.data(), 512, replyBudget, MemoryType::SD),
              std::nullopt);
    EXPECT_EQ(driver.writeLogicalDisk(sim.link(), report, driver, 0, bytes.data(), 512, replyBudget, MemoryType::SD),
              std::nullopt);
    // One event for each of the three calls, the aligned read included, and nothing reaches the
    // device.
    EXPECT_EQ(sim.events(), (std::vector<reported_event>(3, {Type::DiskNotSupported, APIEvent::Severity::Error})));
    EXPECT_TRUE(sim.driver().commands().empty());
}

} // namespace
} // namespace zarorv::Disk
