/*
 * Runs raw flash conversations against a simulated bootloader and judges them by what the
 * simulator recorded. A test scripts the bootloader's memory, moves it into a simulator, opens a
 * RawCommunication on the simulated device and flashes an image from a small repository. A
 * snapshot taken afterwards shows the stored image and the requests that arrived. The opening
 * handshake settles on a plain framing, where a request starts with its command byte, or an
 * extended one with a six-byte head, and several suites run in both. Faults and answers must be
 * scripted before the simulator takes the memory.
 */
#include "tests/support/clock/manual_clock.hpp"
#include "tests/support/eventually.hpp"
#include "tests/zarorv/bootloader/raw_flash_fixture.hpp"
#include "tests/zarorv/firmware/debug_capture.hpp"
#include "zarorv/bootloader/image_archive.hpp"
#include "zarorv/bootloader/raw_communication.hpp"

#include <array>
#include <functional>
#include <future>

namespace zarorv::Bootloader::test {
namespace {

using namespace std::chrono_literals;
using zar::devsim::chip_link_fault;
using zar::test_support::bootloader_sim;
using zar::test_support::eventually;

// Strips the framing from recorded chunk requests and leaves the image bytes each carried. A plain
// chunk has one command byte in front, so 1487 bytes count as 1486; an extended one has six head
// bytes and the command, so 1487 bytes count as 1480. The input must hold chunk requests in the
// given framing, or the subtraction is off and can wrap for a request shorter than the prefix.
std::vector<size_t> chunkLengths(const std::vector<byte_vector>& chunks, bool extended)
{
    std::vector<size_t> lengths;
    for (const auto& chunk : chunks)
        lengths.push_back(chunk.size() - (extended ? 7 : 1));
    return lengths;
}

// Every status line's fraction, in order.
struct FractionLog {
    // The returned callback keeps a pointer to this log, so the log has to outlive the flash()
    // call it is handed to and must not be moved meanwhile. Answering Proceed lets the flash run
    // to its end.
    Device::OpenHandler handler()
    {
        return [this](Device::OpenStatusType, const std::string&, std::optional<double> fraction) {
            seen.push_back(fraction);
            return Device::OpenDirective::Proceed;
        };
    }
    std::vector<std::optional<double>> seen;
};

// A clock that moves on a second every time it is read, so a wait that measures time ends after a
// known number of rounds.
class SecondPerReading : public Clock {
public:
    // The increment comes first, so the first reading is 1 s, the second 2 s and so on. The
    // counter is mutable because now() is const, and atomic so that readings from different
    // threads stay distinct.
    TimePoint now() const override { return TimePoint{} + std::chrono::seconds(++readings); }
    // Ignores the requested deadline, which lies on the counted time scale and means nothing to a
    // real condition variable. It waits for `done` for up to 30 real seconds instead, so an answer
    // that does come is still picked up without moving the counted time.
    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition, TimePoint,
                   const std::function<bool()>& done) override
    {
        return condition.wait_for(lock, 30s, done);
    }

private:
    mutable std::atomic<int64_t> readings{0};
};

// With no answer set, the script names none of its own, and the one case of that kind expects the
// extended framing. `extended` serves both as the framing the simulator speaks and as the one the
// host must settle on.
struct HandshakeCase {
    const char* name;
    std::optional<byte_vector> answer;
    bool extended;
};

class RawHandshake : public RawFlashTest, public testing::WithParamInterface<HandshakeCase> {};

// Reading is expected to be paused from a successful open() until close(), because the
// conversation then has the link to itself; the two checks on readsArePaused() hold both ends of
// that rule.
TEST_P(RawHandshake, TheAnswerChoosesTheFraming)
{
    // The simulated bootloader goes on in the framing its answer stands for.
    auto memory = rawMemory(GetParam().extended);
    memory.raw->handshake_answer = GetParam().answer;
    bootloader_sim sim(std::move(memory), rawProduct, keys);
    RawCommunication raw(sim.device.get(), rawChip());
    ASSERT_TRUE(raw.open());
    EXPECT_EQ(raw.extendedFraming(), GetParam().extended);
    EXPECT_TRUE(sim.device->com->readsArePaused());
    EXPECT_TRUE(raw.close());
    EXPECT_FALSE(sim.device->com->readsArePaused());
}

// The last two cases each break one condition. Seven bytes that begin with the extended marker AA
// AA 55 55 after A0 01 fail on length alone, and six bytes without the marker fail on content
// alone. Neither is an error: open() succeeds and falls back to the plain framing.
INSTANTIATE_TEST_SUITE_P(Answers, RawHandshake,
                         testing::Values(HandshakeCase{"SixExtendedBytes", std::nullopt, true},
                                         HandshakeCase{"SixExtendedBytesAndOneMore",
                                                       byte_vector{0xA0, 0x01, 0xAA, 0xAA, 0x55, 0x55, 0x00}, false},
                                         HandshakeCase{"SixOtherBytes", byte_vector{0xA0, 0x01, 0x00, 0x00, 0x00, 0x00},
                                                       false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RawFlashTest, ASilentHandshakeFailsOpenAndResumesReading)
{
    auto memory = rawMemory(true);
    memory.chip_faults = {.fault = chip_link_fault::silence, .only = 0};
    bootloader_sim sim(std::move(memory), rawProduct, keys);
    const auto clock = std::make_shared<zar::test_support::manual_clock>();
    // The receive clock is replaced before open() so that its waits for an answer run on manual
    // time and the test does not sit through them.
    sim.device->driver().use_rx_clock(clock);
    RawCommunication raw(sim.device.get(), rawChip());
    // open() blocks until the clock moves, so it runs on a second thread while this one steps the
    // clock by 1000 ms whenever a wait of that length is in progress. The future is declared after
    // `raw`, so it is destroyed first, and a std::async future waits for its task: the
    // conversation cannot go away under the running thread.
    auto opening = std::async(std::launch::async, [&] { return raw.open(); });
    ASSERT_TRUE(stepUntilReady(*clock, opening, 1000ms));
    EXPECT_FALSE(opening.get());
    EXPECT_FALSE(raw.isOpen());
    EXPECT_FALSE(sim.device->com->readsArePaused());
}

TEST_F(RawFlashTest, DestroyingAnOpenConversationResumesReading)
{
    bootloader_sim sim(rawMemory(false), rawProduct, keys);
    {
        // The inner scope ends without a call to close(), so only the destructor can resume
        // reading. The simulator is declared outside it and lives on, which lets the check after
        // the block look at the same link.
        RawCommunication raw(sim.device.get(), rawChip());
        ASSERT_TRUE(raw.open());
        EXPECT_TRUE(sim.device->com->readsArePaused());
    }
    EXPECT_FALSE(sim.device->com->readsArePaused());
}

TEST_F(RawFlashTest, AModelWithoutAKeyCannotOpenTheRawLink)
{
    // Replaces the store that SetUp installed with an empty one. The simulator still gets the full
    // keys, so the failure comes from the host's lack of a key and not from a bootloader that
    // cannot answer.
    setKeyStore(std::make_shared<KeyStore>());
    bootloader_sim sim(rawMemory(false), rawProduct, keys);
    RawCommunication raw(sim.device.get(), rawChip());
    const auto printed = captureDebug([&] { EXPECT_FALSE(raw.open()); });
    EXPECT_NE(printed.find("Failed to get model key (not implemented)"), std::string::npos);
    EXPECT_NE(printed.find("cannot be unlocked without the model's key"), std::string::npos);
    EXPECT_FALSE(sim.device->com->readsArePaused());
}

TEST_F(RawFlashTest, WithoutLinkPatternsNoLinkTestIsSent)
{
    // The store is rebuilt with the model keys and data key words but no link patterns, so
    // unlocking still works and the patterns are the one thing left out.
    auto store = std::make_shared<KeyStore>();
    for (const auto& [id, key] : keys.model_keys)
        store->setModelKey(id, key);
    store->setDataKeyWords(keys.data_key_words);
    setKeyStore(store);
    // The extended framing matters here. With the plain one request 10 is not sent in any case,
    // and its absence would prove nothing about the patterns.
    bootloader_sim sim(rawMemory(true), rawProduct, keys);
    RawCommunication raw(sim.device.get(), rawChip());
    const auto printed = captureDebug([&] { EXPECT_TRUE(raw.open()); });
    EXPECT_NE(printed.find("no link-test patterns"), std::string::npos);
    EXPECT_TRUE(requestsFor(sim.memory(), 10, true).empty());
}

// A fast bootloader answers before the host is back from its write: its answers must never be
// lost to the clearing of the receive ring.
TEST_F(RawFlashTest, AnAnswerThatBeatsTheWriteIsNeverLost)
{
    bootloader_sim sim(rawMemory(true), rawProduct, keys);
    // Whether an answer overtakes the return of the write depends on thread timing, so one pass
    // would show little. Each of the 100 rounds builds a new conversation on the same simulator
    // and so repeats the handshake and the unlocking.
    for (int round = 0; round < 100; ++round) {
        RawCommunication raw(sim.device.get(), rawChip());
        ASSERT_TRUE(raw.open()) << "round " << round;
        raw.close();
    }
}

// `lengths` holds the image bytes per chunk without framing, in sending order, and adds up to the
// 3000 bytes the test flashes.
struct ChunkCase {
    const char* name;
    bool extended;
    std::vector<size_t> lengths;
};

class RawChunks : public RawFlashTest, public testing::WithParamInterface<ChunkCase> {};

TEST_P(RawChunks, AnImageGoesInChunksOfTheFramingsSize)
{
    const auto& param = GetParam();
    bootloader_sim sim(rawMemory(param.extended), rawProduct, keys);
    // 3000 bytes need two full chunks and a short third in both framings, so one image covers the
    // full size and the remainder.
    const auto content = patternBytes(3000);
    auto repo = repoWith(content);
    RawCommunication raw(sim.device.get(), rawChip());
    ASSERT_TRUE(raw.open());
    FractionLog fractions;
    ASSERT_TRUE(raw.flash(repo, fractions.handler()));
    raw.close();
    const auto memory = sim.memory();
    EXPECT_EQ(memory.chips.at(rawChipId).image, content);
    // Compares the whole list, so a wrong chunk size, a missing chunk and an extra one all show,
    // while the image check above proves that the contents landed in order.
    EXPECT_EQ(chunkLengths(requestsFor(memory, 4, param.extended), param.extended), param.lengths);
    EXPECT_EQ(requestsFor(memory, 8, param.extended).size(), 2u);
    EXPECT_EQ(fractions.seen.back(), 1.0);
    // Neither the version, nor the check, nor the link test with the plain framing.
    for (uint8_t extendedOnly : {10, 11, 15})
        EXPECT_EQ(requestsFor(memory, extendedOnly, param.extended).empty(), !param.extended) << int(extendedOnly);
    // The announced version is optional on the simulator's side: it has a value just when request
    // 15 arrived. With the extended framing it must read 1.0, the same two bytes the wire test
    // expects after the command.
    const auto announced = memory.chips.at(rawChipId).announced_version;
    EXPECT_EQ(announced.has_value(), param.extended);
    if (announced) {
        EXPECT_EQ(announced->major, 1);
        EXPECT_EQ(announced->minor, 0);
    }
}

// The plain framing takes 1486 bytes a chunk, leaving 3000 - 2 * 1486 = 28. The extended one takes
// 1480, leaving 3000 - 2 * 1480 = 40. A full request is 1487 bytes long either way: 1 + 1486 or 6
// + 1 + 1480.
INSTANTIATE_TEST_SUITE_P(Framings, RawChunks,
                         testing::Values(ChunkCase{"Plain", false, {1486, 1486, 28}},
                                         ChunkCase{"Extended", true, {1480, 1480, 40}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RawFlashTest, AFullExtendedChunkCarriesItsLengthField)
{
    bootloader_sim sim(rawMemory(true), rawProduct, keys);
    auto repo = repoWith(patternBytes(3000));
    RawCommunication raw(sim.device.get(), rawChip());
    ASSERT_TRUE(raw.open());
    ASSERT_TRUE(raw.flash(repo, {}));
    const auto chunks = requestsFor(sim.memory(), 4, true);
    ASSERT_FALSE(chunks.empty());
    // The length field counts the command as well as the data: 1 + 1480 = 1481, which is 0x05C9
    // and goes out low byte first as C9 05. The command byte 04 follows it.
    EXPECT_EQ(byte_vector(chunks[0].begin(), chunks[0].begin() + 7),
              (byte_vector{0xAA, 0xAA, 0x55, 0x55, 0xC9, 0x05, 0x04}));
}

TEST_F(RawFlashTest, AChipReportedAsAcknowledgingWaitsForEveryChunkAndSkipsTheCompletionWait)
{
    // The simulator reports chip 0x6C while the ChipInfo below keeps its default id 0x52. The
    // behaviour tested here must therefore follow the id the bootloader reports.
    auto memory = rawMemory(false, 0x6C);
    // Silent from the second chunk on: only a host that waits for the answers notices.
    memory.chip_faults = {.fault = chip_link_fault::silence, .only = 4, .spare = 1};
    bootloader_sim failing(std::move(memory), rawProduct, keys);
    auto repo = repoWith(patternBytes(3000));
    RawCommunication silent(failing.device.get(), rawChip());
    ASSERT_TRUE(silent.open());
    EXPECT_EQ(silent.chipId(), 0x6C);
    const auto printed = captureDebug([&] { EXPECT_FALSE(silent.flash(repo, {})); });
    // The error has to name request 4 itself. With the default chip the same fault comes to light
    // only at request 7, when the byte counts are compared, as the LostChunk case shows.
    EXPECT_NE(printed.find("request 4"), std::string::npos) << printed;

    // A second, healthy simulator shows the other half: the flash succeeds, the image is filed
    // under the reported id 0x6C, and neither request 6 nor request 8 is sent.
    bootloader_sim sim(rawMemory(false, 0x6C), rawProduct, keys);
    RawCommunication raw(sim.device.get(), rawChip());
    ASSERT_TRUE(raw.open());
    ASSERT_TRUE(raw.flash(repo, {}));
    const auto held = sim.memory();
    EXPECT_EQ(held.chips.at(0x6C).image, patternBytes(3000));
    EXPECT_TRUE(requestsFor(held, 6, false).empty());
    EXPECT_TRUE(requestsFor(held, 8, false).empty());
}

TEST_F(RawFlashTest, AnEmptyImageCompletesWithoutProgressPolls)
{
    // The plain framing is used because it sends no image check; in the extended one an image of
    // three bytes is already refused as too short for it.
    bootloader_sim sim(rawMemory(false), rawProduct, keys);
    auto repo = repoWith({});
    RawCommunication raw(sim.device.get(), rawChip());
    ASSERT_TRUE(raw.open());
    FractionLog fractions;
    ASSERT_TRUE(raw.flash(repo, fractions.handler()));
    const auto memory = sim.memory();
    // The completion request still goes out once, but with zero bytes to wait for there is nothing
    // to poll. The final 1.0 must be reported all the same.
    EXPECT_EQ(requestsFor(memory, 6, false).size(), 1u);
    EXPECT_TRUE(requestsFor(memory, 8, false).empty());
    EXPECT_EQ(fractions.seen.back(), 1.0);
}

TEST_F(RawFlashTest, ProgressThatStaysBelowTheSizeFailsAfter180Seconds)
{
    auto memory = rawMemory(false);
    memory.chip_faults = {.fault = chip_link_fault::stall};
    bootloader_sim sim(std::move(memory), rawProduct, keys);
    auto repo = repoWith(patternBytes(3000));
    RawCommunication raw(sim.device.get(), rawChip());
    ASSERT_TRUE(raw.open());
    // Installed after open(), so the handshake and the unlocking run on the usual clock and the
    // counted seconds belong to flash() alone.
    setBootloaderClock(std::make_shared<SecondPerReading>());
    const auto printed = captureDebug([&] { EXPECT_FALSE(raw.flash(repo, {})); });
    EXPECT_NE(printed.find("did not finish within 180 s (request 8)"), std::string::npos) << printed;
    // The clock is read once at the start and once after each poll.
    EXPECT_EQ(requestsFor(sim.memory(), 8, false).size(), 180u);
}

// `printed` is a fragment that must occur in the debug output, chosen so that it names the request
// that failed; this tells a failure at the intended step from one elsewhere.
struct FailureCase {
    const char* name;
    zar::devsim::chip_link_faults faults;
    bool extended;
    std::string printed;
};

class RawFailures : public RawFlashTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(RawFailures, AFailedRequestFailsTheFlashNamingIt)
{
    auto memory = rawMemory(GetParam().extended);
    memory.chip_faults = GetParam().faults;
    bootloader_sim sim(std::move(memory), rawProduct, keys);
    auto repo = repoWith(patternBytes(3000));
    RawCommunication raw(sim.device.get(), rawChip());
    // Opening must succeed in spite of the installed fault, since the faults listed below strike
    // requests that belong to flash().
    ASSERT_TRUE(raw.open());
    const auto printed = captureDebug([&] { EXPECT_FALSE(raw.flash(repo, {})); });
    EXPECT_NE(printed.find(GetParam().printed), std::string::npos) << printed;
    raw.close();
    EXPECT_FALSE(sim.device->com->readsArePaused());
}

// `only` limits a fault to one command and `spare` lets that many requests through first, so
// LostChunk keeps chunk one and drops chunk two. A size answer that is too short is treated like
// no answer at all. RefusedImageCheck needs the extended framing, because request 11 is not sent
// in the plain one.
INSTANTIATE_TEST_SUITE_P(
    Faults, RawFailures,
    testing::Values(
        FailureCase{"StatusZeroOnBegin",
                    {.fault = chip_link_fault::status_zero, .only = 3},
                    false,
                    "Request 3 failed with status 0"},
        // The second chunk is lost: the bootloader counts fewer bytes than were sent.
        FailureCase{"LostChunk", {.fault = chip_link_fault::silence, .only = 4, .spare = 1}, false, "(request 7)"},
        FailureCase{
            "SilentAfterTheImage", {.fault = chip_link_fault::silence, .only = 5}, false, "No answer to request 5"},
        FailureCase{
            "ShortSizeAnswer", {.fault = chip_link_fault::short_answer, .only = 7}, true, "No answer to request 7"},
        FailureCase{"RefusedImageCheck", {.fault = chip_link_fault::refused}, true, "(request 11)"},
        FailureCase{"SilentProgress",
                    {.fault = chip_link_fault::silence, .only = 8},
                    false,
                    "No progress from the bootloader of Raw chip (request 8)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RawFlashTest, AnImageTooShortForItsCheckFailsBeforeAnythingIsSent)
{
    bootloader_sim sim(rawMemory(true), rawProduct, keys);
    // The image check carries the last four bytes of the image, as the wire test shows, so three
    // bytes cannot fill it. The length must be tested before request 3 opens the transfer.
    auto repo = repoWith({1, 2, 3});
    RawCommunication raw(sim.device.get(), rawChip());
    ASSERT_TRUE(raw.open());
    const auto printed = captureDebug([&] { EXPECT_FALSE(raw.flash(repo, {})); });
    EXPECT_NE(printed.find("too few for its image check"), std::string::npos) << printed;
    EXPECT_TRUE(requestsFor(sim.memory(), 3, true).empty());
}

TEST_F(RawFlashTest, ImagePartsArriveEndToEndAndABrokenPartSendsNothing)
{
    auto chip = rawChip();
    // With part names set, the image is put together from them in this order. raw.zip stays empty
    // in the repository, so none of the expected bytes can come from it.
    chip.imageNames = {"first.zip", "second.zip"};
    zar::test_support::image_repo repo;
    repo.images["raw.zip"] = {};
    repo.images["first.zip"] = zipOf(patternBytes(2000, 1));
    repo.images["second.zip"] = zipOf(patternBytes(1500, 2));
    {
        bootloader_sim sim(rawMemory(false), rawProduct, keys);
        RawCommunication raw(sim.device.get(), chip);
        ASSERT_TRUE(raw.open());
        ASSERT_TRUE(raw.flash(repo, {}));
        // The parts use different seeds and lengths, so swapped, repeated or padded parts would
        // all differ from this 2000 + 1500 byte sequence.
        auto expected = patternBytes(2000, 1);
        const auto second = patternBytes(1500, 2);
        expected.insert(expected.end(), second.begin(), second.end());
        EXPECT_EQ(sim.memory().chips.at(rawChipId).image, expected);
    }
    // A wrong CRC in the last part is found before the first chunk goes out.
    zar::test_support::patch_first_entry(repo.images["second.zip"], zar::test_support::zip_crc, 0x12345678, 4);
    bootloader_sim sim(rawMemory(false), rawProduct, keys);
    RawCommunication raw(sim.device.get(), chip);
    ASSERT_TRUE(raw.open());
    EXPECT_FALSE(raw.flash(repo, {}));
    // No request 3 at all means that the intact first part was held back too: the parts are loaded
    // and checked together before the transfer begins.
    EXPECT_TRUE(requestsFor(sim.memory(), 3, false).empty());
}

TEST_F(RawFlashTest, PartsClaimingMoreThanTheLimitTogetherAreRefused)
{
    auto chip = rawChip();
    chip.imageNames = {"first.zip", "second.zip"};
    zar::test_support::image_repo repo;
    repo.images["raw.zip"] = {};
    for (const char* name : {"first.zip", "second.zip"}) {
        // Each archive really holds 16 bytes and merely claims half the limit plus one. With a
        // limit of 100 that would be 51 each: acceptable alone, 102 together. Only a check on the
        // running total can refuse them.
        repo.images[name] = zipOf(patternBytes(16));
        zar::test_support::patch_first_entry(repo.images[name], zar::test_support::zip_uncompressed_size,
                                             uint32_t(ImageArchive::maxEntrySize / 2 + 1), 4);
    }
    bootloader_sim sim(rawMemory(false), rawProduct, keys);
    RawCommunication raw(sim.device.get(), chip);
    std::vector<uint8_t> image;
    // loadImage() is called without open(), since loading needs the repository and no link. On
    // refusal the output vector must stay empty, so a caller cannot take a part for the whole
    // image.
    const auto printed = captureDebug([&] { EXPECT_FALSE(raw.loadImage(repo, image)); });
    EXPECT_NE(printed.find("claim more than"), std::string::npos) << printed;
    EXPECT_TRUE(image.empty());
}

struct WireCase {
    const char* name;
    bool extended;
    uint8_t command;
    // The expected frame, given the image's last four bytes and the first link-test pattern.
    std::function<byte_vector(const byte_vector& tail, const std::array<uint8_t, 8>& pattern)> frame;
};

// Each case runs a full open and flash and looks at one command, so the bytes compared are those
// of a real conversation.
class RawWire : public RawFlashTest, public testing::WithParamInterface<WireCase> {};

TEST_P(RawWire, ARequestGoesOutFramedExactly)
{
    const auto& param = GetParam();
    bootloader_sim sim(rawMemory(param.extended), rawProduct, keys);
    // 100 bytes fit in a single chunk, which lets the expected chunk frame hold the complete
    // image.
    const auto content = patternBytes(100);
    auto repo = repoWith(content);
    RawCommunication raw(sim.device.get(), rawChip());
    ASSERT_TRUE(raw.open());
    ASSERT_TRUE(raw.flash(repo, {}));
    const auto memory = sim.memory();
    // The handshake 1B A0 is the first request in both framings, as it goes out before the framing
    // is known. requestsFor() skips it.
    EXPECT_EQ(memory.chip_requests.front(), (byte_vector{0x1B, 0xA0}));
    const auto sent = requestsFor(memory, param.command, param.extended);
    ASSERT_FALSE(sent.empty());
    // The tail comes from the content before compression, because the image check covers the
    // unpacked image.
    EXPECT_EQ(sent.front(), param.frame(byte_vector(content.end() - 4, content.end()), keys.link_patterns[0]));
}

// Puts the fixed marker and a 16-bit length, low byte first, in front of the body. The length
// covers the command and its data but not the six head bytes: the body {15, 1, 0} gets 03 00.
byte_vector extendedFrame(byte_vector body)
{
    byte_vector frame;
    frame.reserve(6 + body.size());
    frame.assign({0xAA, 0xAA, 0x55, 0x55, uint8_t(body.size()), uint8_t(body.size() >> 8)});
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

// Appends any container of bytes, so it takes both the image vectors and the fixed arrays of the
// link patterns. `front` is a copy, so the caller's bytes stay as they were.
byte_vector with(byte_vector front, const auto& back)
{
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

// Plain requests without data are the bare command byte. The extended entries wrap the same body,
// so a chunk of 100 bytes has a body of 101 and the length field 65 00.
INSTANTIATE_TEST_SUITE_P(
    Requests, RawWire,
    testing::Values(WireCase{"PlainInfo", false, 1, [](const auto&, const auto&) { return byte_vector{1}; }},
                    WireCase{"PlainBegin", false, 3, [](const auto&, const auto&) { return byte_vector{3}; }},
                    WireCase{"PlainEnd", false, 5, [](const auto&, const auto&) { return byte_vector{5}; }},
                    WireCase{"PlainCompletion", false, 6, [](const auto&, const auto&) { return byte_vector{6}; }},
                    WireCase{"PlainSize", false, 7, [](const auto&, const auto&) { return byte_vector{7}; }},
                    WireCase{"PlainProgress", false, 8, [](const auto&, const auto&) { return byte_vector{8}; }},
                    WireCase{"PlainChunk", false, 4,
                             [](const auto&, const auto&) { return with({4}, patternBytes(100)); }},
                    WireCase{"ExtendedInfo", true, 1, [](const auto&, const auto&) { return extendedFrame({1}); }},
                    WireCase{"ExtendedProgress", true, 8, [](const auto&, const auto&) { return extendedFrame({8}); }},
                    WireCase{"ExtendedVersion", true, 15,
                             [](const auto&, const auto&) {
                                 return extendedFrame({15, 1, 0});
                             }},
                    WireCase{"ExtendedCheck", true, 11,
                             [](const auto& tail, const auto&) { return extendedFrame(with({11}, tail)); }},
                    WireCase{"ExtendedLinkTest", true, 10,
                             [](const auto&, const auto& pattern) {
                                 // The body is command 10, a byte 1 and the eight pattern bytes,
                                 // ten in all, which gives the length field 0A 00 and a frame of
                                 // 16 bytes.
                                 return extendedFrame(with({10, 1}, pattern));
                             }},
                    WireCase{"ExtendedChunk", true, 4,
                             [](const auto&, const auto&) { return extendedFrame(with({4}, patternBytes(100))); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RawFlashTest, TheChallengeGoesOutAsRequestNineWithEightBytes)
{
    bootloader_sim sim(rawMemory(true), rawProduct, keys);
    RawCommunication raw(sim.device.get(), rawChip());
    ASSERT_TRUE(raw.open());
    const auto memory = sim.memory();
    const auto sent = requestsFor(memory, 9, true);
    // Exactly one challenge per opening: the length field 9 counts the command and eight bytes, so
    // the frame is 6 + 1 + 8 = 15 bytes long. The single nonce in the simulator's memory matches
    // it.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(byte_vector(sent[0].begin(), sent[0].begin() + 7), (byte_vector{0xAA, 0xAA, 0x55, 0x55, 9, 0, 9}));
    EXPECT_EQ(sent[0].size(), 15u);
    EXPECT_EQ(memory.nonces.size(), 1u);
}

TEST_F(RawFlashTest, EnteringTheApplicationWritesRequestTwoOnly)
{
    bootloader_sim sim(rawMemory(false), rawProduct, keys);
    RawCommunication raw(sim.device.get(), rawChip());
    ASSERT_TRUE(raw.open());
    ASSERT_TRUE(raw.enterApplication());
    // The restart is counted on the simulator's side and may come after enterApplication() has
    // returned, so the test polls for it before it reads the last request.
    ASSERT_TRUE(eventually([&] { return sim.bootloader->restarts() == 1; }));
    EXPECT_EQ(sim.memory().chip_requests.back(), byte_vector{2});
}

} // namespace
} // namespace zarorv::Bootloader::test
