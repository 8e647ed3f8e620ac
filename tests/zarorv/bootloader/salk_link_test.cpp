/*
 * Checks SALKCommunicationBase by itself: the bytes it writes for a command, the answers it
 * assembles from deliveries cut at arbitrary places, how a request ends, and the pause it puts on
 * the device's normal reading. A test opens a LinkedDevice, puts a Link on it and then plays the
 * bootloader, pushing answer bytes into the driver and reading the host's frames back from its
 * wire log. Tests of request() run it on a second thread against a manual clock, so they first
 * wait until the request is under way and only then answer it or let its time run out.
 */
#include "tests/support/clock/manual_clock.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/bootloader/bootloader_test_values.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/bootloader/salk_communication_base.hpp"
#include "zarorv/device/device_type.hpp"

#include <future>
#include <gtest/gtest.h>
#include <numeric>

namespace zarorv::Bootloader::test {
namespace {

using namespace std::chrono_literals;
using zar::test_support::eventually;
using zar::test_support::test_device;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t linkedChipId = 0x27;

// The link alone: the conversations built on it are tested on their own.
class Link : public SALKCommunicationBase {
public:
    using SALKCommunicationBase::SALKCommunicationBase;
    // Both overrides are stubs that report failure; no test here calls them.
    bool enterApplication() override { return false; }
    bool flash(const FWRepo&, const Device::OpenHandler&) override { return false; }
};

ChipInfo linkedChip()
{
    ChipInfo chip;
    chip.id = linkedChipId;
    chip.name = "Main chip";
    return chip;
}

// A test device of `type` whose link is open; the simulated device knows no SALK bootloader, so
// the frames are left unanswered and a test gives the answers itself.
struct LinkedDevice {
    // The type has to be in the profile before the device is made from it, since it decides the
    // padding of the frames. A failed open is only recorded, because the ASSERT macros return and
    // cannot be used in a constructor.
    explicit LinkedDevice(uint32_t type = otherType)
    {
        auto profile = zar::test_support::sample_profile();
        profile.type = type;
        device = test_device::make(std::move(profile));
        EXPECT_TRUE(device->com->open());
    }
    // A test's Link holds a plain pointer to the device, so it is declared after this object and
    // is destroyed before it.
    ~LinkedDevice() { device->com->close(); }

    // What the host wrote, one entry per write.
    std::vector<Bytes> writes() const
    {
        std::vector<Bytes> out;
        for (const auto& record : device->driver().wire_log()) {
            // The log holds both directions, so answers pushed by a test must not be counted as
            // writes.
            if (!record.from_device)
                out.push_back(record.bytes);
        }
        return out;
    }
    void answer(const Bytes& bytes) { device->driver().pushRx(bytes.data(), bytes.size()); }

    std::shared_ptr<test_device> device;
};

// Counts up from 1, so linkData(11) is 0x01 to 0x0B and a lost or swapped byte shows; past 255 the
// values wrap to 0.
Bytes linkData(size_t size)
{
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), uint8_t{1});
    return bytes;
}

Bytes joined(Bytes head, const Bytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(SALKLink, FramesEachCommandWithTheDevicesLengthParity)
{
    struct Case {
        uint32_t type;
        uint8_t command;
        Bytes data;
        Bytes frame;
    };
    // The length field, low byte first, counts the command, the data and a closing 0x55 that is
    // added only to reach the right parity: odd for otherType, even for OrvixTOVEN2. Eleven data
    // bytes and the command make 12, so otherType pads to 0x0D while OrvixTOVEN2 sends 0x0C
    // without padding. With no data the count is 1, and it is OrvixTOVEN2 that pads.
    const Case cases[] = {
        {otherType, 0x12, {}, {0xAA, linkedChipId, 0x00, 0x01, 0x00, 0x12}},
        {DeviceType::OrvixTOVEN2, 0x12, {}, {0xAA, linkedChipId, 0x00, 0x02, 0x00, 0x12, 0x55}},
        {otherType, 0x13, linkData(11),
         joined(joined({0xAA, linkedChipId, 0x00, 0x0D, 0x00, 0x13}, linkData(11)), {0x55})},
        {DeviceType::OrvixTOVEN2, 0x13, linkData(11),
         joined({0xAA, linkedChipId, 0x00, 0x0C, 0x00, 0x13}, linkData(11))},
        {otherType, 0x27, {4, 3, 2, 1}, {0xAA, linkedChipId, 0x00, 0x05, 0x00, 0x27, 4, 3, 2, 1}},
        {DeviceType::OrvixTOVEN2, 0x27, {4, 3, 2, 1}, {0xAA, linkedChipId, 0x00, 0x06, 0x00, 0x27, 4, 3, 2, 1, 0x55}},
    };
    for (const auto& c : cases) {
        LinkedDevice linked(c.type);
        Link link(linked.device.get(), linkedChip());
        ASSERT_TRUE(link.open());
        EXPECT_TRUE(link.writeFrame(c.command, c.data));
        ASSERT_TRUE(eventually([&] { return !linked.writes().empty(); }));
        // Comparing the whole list also shows that the frame went out in a single write and that
        // opening the link wrote nothing.
        EXPECT_EQ(linked.writes(), std::vector<Bytes>{c.frame}) << c.type << " " << int(c.command);
    }
}

TEST(SALKLink, RefusesABodyOverTheLengthFieldWithoutWriting)
{
    LinkedDevice linked;
    Link link(linked.device.get(), linkedChip());
    ASSERT_TRUE(link.open());
    // With the command byte this body counts 0x10000, one more than two length bytes can hold. One
    // data byte less gives 0xFFFF, which is already odd and so needs no padding for otherType.
    EXPECT_FALSE(link.writeFrame(0x14, Bytes(0xFFFF)));
    // The largest body that fits goes out, and alone.
    EXPECT_TRUE(link.writeFrame(0x14, Bytes(0xFFFE)));
    ASSERT_TRUE(eventually([&] { return !linked.writes().empty(); }));
    const auto writes = linked.writes();
    ASSERT_EQ(writes.size(), 1u);
    // Five bytes stand before the counted part: the start byte, the chip id, a zero and the two
    // length bytes.
    EXPECT_EQ(writes[0].size(), 5u + 0xFFFF);
    EXPECT_EQ(writes[0][3], 0xFF);
    EXPECT_EQ(writes[0][4], 0xFF);
}

TEST(SALKLink, AssemblesAnswersFromTheDeliveriesAsTheyCome)
{
    struct Answer {
        uint8_t code;
        Bytes data;
        bool operator==(const Answer&) const = default;
    };
    struct Case {
        const char* name;
        std::vector<Bytes> deliveries;
        // Whether a complete answer was there after each delivery.
        std::vector<bool> parsed;
        std::vector<Answer> answers;
    };
    // An answer is 0xAA, a code, a length with its low byte first, and the data; unlike a command
    // it carries no chip id. Codes other than 0x77 and 0x7F are dropped together with their 0xAA,
    // and the search goes on behind them. That is why 0xAA 0xAA 0x77 yields nothing: the second
    // 0xAA is used up as a code, and 0x77 then has no start byte.
    const Case cases[] = {
        {"an empty accepted answer", {{0xAA, 0x77, 0x00, 0x00}}, {true}, {{0x77, {}}}},
        {"leading garbage", {{0x01, 0x55, 0x00, 0xAA, 0x77, 0x01, 0x00, 0x09}}, {true}, {{0x77, {0x09}}}},
        {"a refusal", {{0xAA, 0x7F, 0x02, 0x00, 0x03, 0x04}}, {true}, {{0x7F, {0x03, 0x04}}}},
        {"another code dropped, the search resumed",
         {{0xAA, 0x12, 0x00, 0xAA, 0x77, 0x01, 0x00, 0x05}},
         {true},
         {{0x77, {0x05}}}},
        {"a code byte is not searched again", {{0xAA, 0xAA, 0x77, 0x00, 0x00}}, {false}, {}},
        {"one answer over three deliveries",
         {{0xAA, 0x77}, {0x03, 0x00, 0x01}, {0x02, 0x03}},
         {false, false, true},
         {{0x77, {0x01, 0x02, 0x03}}}},
        {"the length split", {{0xAA, 0x77, 0x01}, {0x00, 0x08}}, {false, true}, {{0x77, {0x08}}}},
        {"two answers in one delivery",
         {{0xAA, 0x77, 0x00, 0x00, 0xAA, 0x7F, 0x01, 0x00, 0x04}},
         {true},
         {{0x77, {}}, {0x7F, {0x04}}}},
        {"a complete answer and the start of the next",
         {{0xAA, 0x77, 0x01, 0x00, 0x01, 0xAA, 0x77, 0x02}, {0x00, 0x02, 0x03}},
         {true, true},
         {{0x77, {0x02, 0x03}}}},
    };
    for (const auto& c : cases) {
        LinkedDevice linked;
        Link link(linked.device.get(), linkedChip());
        ASSERT_TRUE(link.open());
        for (size_t i = 0; i < c.deliveries.size(); ++i) {
            // Parsing takes what has been delivered so far, so an unfinished answer must survive
            // to the next call. Answers completed by an earlier call do not: in the last case the
            // second call leaves only the answer it finished itself.
            linked.answer(c.deliveries[i]);
            EXPECT_EQ(link.parseReplies(), c.parsed[i]) << c.name << " delivery " << i;
        }
        std::vector<Answer> answers;
        for (const auto& reply : link.getReplies()) {
            EXPECT_TRUE(reply.complete);
            EXPECT_EQ(reply.length, reply.data.size());
            answers.push_back({reply.code, reply.data});
        }
        EXPECT_EQ(answers, c.answers) << c.name;
    }
}

class SALKLinkRequest : public testing::Test {
protected:
    // The clock is installed outside any link, so it has to be in place before a request starts,
    // and TearDown takes it out again before the fixture is destroyed.
    void SetUp() override { setBootloaderClock(clock); }
    void TearDown() override { setBootloaderClock(nullptr); }

    // Runs the request and gives `answer` once its frame has gone out.
    bool exchange(Link& link, const Bytes& answer, bool clearReplies = false)
    {
        // The log keeps growing over a test with several exchanges, so a new frame is recognised
        // by the count going up.
        const auto before = linked.writes().size();
        auto done = std::async(std::launch::async, [&] { return link.request(0x12, {}, 1s, clearReplies); });
        // The answer must not come before the request is waiting, or it could be discarded with
        // the bytes left from earlier. The expectation cannot be an ASSERT, as this function
        // returns a value.
        EXPECT_TRUE(eventually([&] { return linked.writes().size() > before && !clock->deadlines().empty(); }));
        linked.answer(answer);
        return done.get();
    }

    std::shared_ptr<zar::test_support::manual_clock> clock = std::make_shared<zar::test_support::manual_clock>();
    LinkedDevice linked;
};

TEST_F(SALKLinkRequest, JudgesTheFirstAnswerAndKeepsThemAllUnlessAskedToClear)
{
    Link link(linked.device.get(), linkedChip());
    ASSERT_TRUE(link.open());
    // The accepted answer comes first and decides the result, although a refusal follows; in the
    // next exchange the order is reversed and the request fails.
    EXPECT_TRUE(exchange(link, {0xAA, 0x77, 0x00, 0x00, 0xAA, 0x7F, 0x00, 0x00}));
    EXPECT_EQ(link.getReplies().size(), 2u);
    EXPECT_FALSE(exchange(link, {0xAA, 0x7F, 0x00, 0x00, 0xAA, 0x77, 0x00, 0x00}));
    EXPECT_TRUE(exchange(link, {0xAA, 0x77, 0x01, 0x00, 0x01}, true));
    EXPECT_TRUE(link.getReplies().empty());
}

TEST_F(SALKLinkRequest, IgnoresWhatTheRingHeldBeforeTheRequest)
{
    Link link(linked.device.get(), linkedChip());
    ASSERT_TRUE(link.open());
    // This refusal is stale. If it were not dropped, it would be the first answer judged and the
    // request would fail.
    linked.answer({0xAA, 0x7F, 0x00, 0x00});
    EXPECT_TRUE(exchange(link, {0xAA, 0x77, 0x00, 0x00}));
    ASSERT_EQ(link.getReplies().size(), 1u);
    EXPECT_EQ(link.getReplies()[0].code, 0x77);
}

TEST_F(SALKLinkRequest, FailsWhenNoAnswerComesInTime)
{
    Link link(linked.device.get(), linkedChip());
    ASSERT_TRUE(link.open());
    auto done = std::async(std::launch::async, [&] { return link.request(0x12, {}, 1s, false); });
    // Advancing before the wait has begun would move the time its deadline is counted from, and
    // the request would then wait on with nobody to advance the clock again.
    ASSERT_TRUE(eventually([&] { return clock->waits_for(1s); }));
    clock->advance(1s);
    EXPECT_FALSE(done.get());
}

TEST_F(SALKLinkRequest, AnAnswerCutOffByATimeOutDoesNotSwallowTheNextOne)
{
    Link link(linked.device.get(), linkedChip());
    ASSERT_TRUE(link.open());
    auto cut = std::async(std::launch::async, [&] { return link.request(0x12, {}, 1s, false); });
    ASSERT_TRUE(eventually([&] { return clock->waits_for(1s); }));
    // An accepted answer announcing 24 bytes, of which two arrive.
    linked.answer({0xAA, 0x77, 0x18, 0x00, 0x01, 0x02});
    // The two bytes must have been taken out of the ring before time runs out; otherwise they
    // would be discarded as old input and no half-read answer would exist.
    ASSERT_TRUE(eventually([&] { return linked.device->driver().readBuffer.size() == 0; }));
    clock->advance(1s);
    EXPECT_FALSE(cut.get());
    // If the cut answer were still being filled, these five bytes would count as its data, giving
    // 7 of 24, and the request would not end. The refusal has to be read as a new answer, which
    // the checks on the replies confirm.
    EXPECT_FALSE(exchange(link, {0xAA, 0x7F, 0x01, 0x00, 0x07}));
    ASSERT_EQ(link.getReplies().size(), 1u);
    EXPECT_EQ(link.getReplies()[0].data, Bytes{0x07});
}

TEST(SALKLinkReads, PausesNormalReadingWhileOpenAndResumesItOnEveryWayOut)
{
    LinkedDevice linked;
    auto& com = *linked.device->com;
    {
        Link link(linked.device.get(), linkedChip());
        EXPECT_FALSE(com.readsArePaused());
        EXPECT_TRUE(link.open());
        EXPECT_TRUE(link.isOpen());
        EXPECT_TRUE(com.readsArePaused());
        EXPECT_TRUE(link.close());
        EXPECT_FALSE(link.isOpen());
        EXPECT_FALSE(com.readsArePaused());
        // Opened again so that the end of the scope destroys a link that is still open; the last
        // check shows that this resumes reading as close() does.
        EXPECT_TRUE(link.open());
    }
    EXPECT_FALSE(com.readsArePaused());
}

} // namespace
} // namespace zarorv::Bootloader::test
