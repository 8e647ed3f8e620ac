/*
 * Checks the requests that `Application` sends for its update steps and how it handles the
 * answers, against a peer whose script maps each request to its replies. Where a step blocks on an
 * answer or a deadline, it runs through std::async while the test thread plays the device or moves
 * a manual clock. Before sending or advancing, the test waits until the step has got far enough,
 * so the outcome does not depend on thread timing. Tables of cases get a new peer per case, which
 * keeps their recorded requests apart.
 */
#include "tests/support/clock/manual_clock.hpp"
#include "tests/support/eventually.hpp"
#include "tests/zarorv/bootloader/scripted_peer.hpp"
#include "tests/zarorv/firmware/debug_capture.hpp"
#include "zarorv/bootloader/application.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <string>

namespace zarorv::Bootloader::test {
namespace {

using namespace std::chrono_literals;
using zar::test_support::eventually;
using zar::test_support::manual_clock;

constexpr uint8_t start = 1;
constexpr uint8_t progressCode = 2;

// The fixed name matters to the progress tests, which look for lines beginning with "Preparing
// Main chip".
ChipInfo chipNamed(uint8_t id)
{
    ChipInfo chip;
    chip.id = id;
    chip.name = "Main chip";
    chip.imageName = "main.ief";
    return chip;
}

// What a status handler was told, in order.
struct ProgressLog {
    // The returned handler points at this log, which must outlive the step. It tells the step to
    // proceed each time, so a failure in these tests does not come from the handler.
    Device::OpenHandler handler()
    {
        return [this](Device::OpenStatusType type, const std::string& text, std::optional<double> fraction) {
            EXPECT_EQ(type, Device::OpenStatusType::Progress);
            lines.emplace_back(text, fraction);
            return Device::OpenDirective::Proceed;
        };
    }
    // A matching line without a fraction stays in the result as an empty optional, so a test can
    // tell it from a line that was not reported.
    std::vector<std::optional<double>> fractionsOf(const std::string& prefix) const
    {
        std::vector<std::optional<double>> found;
        for (const auto& [text, fraction] : lines) {
            if (text.starts_with(prefix))
                found.push_back(fraction);
        }
        return found;
    }

    std::vector<std::pair<std::string, std::optional<double>>> lines;
};

class ApplicationRequest : public testing::Test {
protected:
    // Runs after a failed assertion too, so a manual clock set by one test does not stay in place
    // for the next.
    void TearDown() override { setBootloaderClock(nullptr); }
};

// The arguments hold the extended command and the length of what follows, both as two bytes with
// the low one first. An update request then has the chip in four bytes, the update code, the
// target, a four-byte offset, a four-byte size and the data. Without data the length is 14;
// entering the application uses 0x1C with length 0 and no such header.
TEST_F(ApplicationRequest, SendsTheHeaderAndDataInsideExtendedCommand0x1B)
{
    struct Case {
        const char* name;
        uint8_t chip;
        uint8_t target;
        std::function<bool(Application&)> act;
        std::vector<byte_vector> arguments; // of each 0xF0 command, in order
    };
    const Case cases[] = {
        {"finalize",
         0x52,
         0,
         [](Application& a) { return a.finalize(); },
         {{0x1B, 0, 14, 0, 0x52, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
        {"validate component",
         0x61,
         3,
         [](Application& a) { return a.validateComponent(); },
         {{0x1B, 0, 14, 0, 0x61, 0, 0, 0, 6, 3, 0, 0, 0, 0, 0, 0, 0, 0}}},
        {"validate firmware",
         0xC4,
         0,
         [](Application& a) {
             // Two bytes of firmware data give size 2 and length 14 + 2 = 16.
             return a.validateFirmware({2, 7});
         },
         {{0x1B, 0, 16, 0, 0xC4, 0, 0, 0, 9, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 7}}},
        {"contiguous software",
         0x7F,
         1,
         [](Application& a) {
             // One call sends three requests: start (1) with the total size 3, the data (0) with
             // length 14 + 3 = 17, and validation (6) with size 0.
             std::vector<uint8_t> data{0xDE, 0xAD, 0xBE};
             return a.sendSoftware(data, {});
         },
         {{0x1B, 0, 14, 0, 0x7F, 0, 0, 0, 1, 1, 0, 0, 0, 0, 3, 0, 0, 0},
          {0x1B, 0, 17, 0, 0x7F, 0, 0, 0, 0, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0xDE, 0xAD, 0xBE},
          {0x1B, 0, 14, 0, 0x7F, 0, 0, 0, 6, 1, 0, 0, 0, 0, 0, 0, 0, 0}}},
        {"sector software",
         0x52,
         0,
         [](Application& a) {
             const std::vector<uint8_t> bytes{1, 2, 3, 4, 5};
             // The offset is the sector number times the sector size: 0x10203 * 0x100 = 0x1020300,
             // sent as 00 03 02 01.
             return a.sendSoftware({{0x10203, {bytes.data(), bytes.size()}}}, 0x100, {});
         },
         {{0x1B, 0, 14, 0, 0x52, 0, 0, 0, 1, 0, 0, 0, 0, 0, 5, 0, 0, 0},
          {0x1B, 0, 19, 0, 0x52, 0, 0, 0, 0, 0, 0x00, 0x03, 0x02, 0x01, 5, 0, 0, 0, 1, 2, 3, 4, 5},
          {0x1B, 0, 14, 0, 0x52, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
        {"enter application", 0x52, 0, [](Application& a) { return a.enterApplication(); }, {{0x1C, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        PeerDevice peer(answerUpdates([](const UpdateFields&) { return std::vector<byte_vector>{updateAnswer(0)}; }));
        Application application(peer.device.get(), chipNamed(c.chip), false, false, c.target);
        EXPECT_TRUE(c.act(application)) << c.name;
        // Must stop the test on a mismatch, because the loop below indexes the expected arguments
        // by the position of the received command.
        ASSERT_TRUE(eventually([&] { return peer.peer->commands().size() == c.arguments.size(); })) << c.name;
        const auto commands = peer.peer->commands();
        for (size_t i = 0; i < commands.size(); ++i) {
            EXPECT_EQ(commands[i].command, 0xF0) << c.name;
            EXPECT_EQ(commands[i].arguments, c.arguments[i]) << c.name << " command " << i;
        }
    }
}

TEST_F(ApplicationRequest, AnImmediateOkCompletesTheStepWithoutPolling)
{
    for (const bool sectors : {false, true}) {
        PeerDevice peer(answerUpdates([](const UpdateFields&) { return std::vector<byte_vector>{updateAnswer(0)}; }));
        Application application(peer.device.get(), chipNamed(0x52), false, false);
        std::vector<uint8_t> data(10, 0x5A);
        EXPECT_TRUE(sectors ? application.sendSoftware({{0, {data.data(), data.size()}}}, 10, {})
                            : application.sendSoftware(data, {}));
        // The peer keeps a request once it has answered it.
        ASSERT_TRUE(eventually([&] { return peer.peer->updateRequests().size() == 3; }));
        std::vector<uint8_t> codes;
        for (const auto& request : peer.peer->updateRequests())
            codes.push_back(fieldsOf(request).update);
        // Start, data and validation, with no progress request (2) between them, for both forms of
        // `sendSoftware`.
        EXPECT_EQ(codes, (std::vector<uint8_t>{1, 0, 6}));
    }
}

// A pending Start whose polls are answered in turn by these answers.
struct PolledStart {
    std::vector<byte_vector> pollAnswers;
    std::vector<UpdateFields> polls;
    // Sent behind each poll answer.
    byte_vector behind{};

    // The script refers to this object, so the object must outlive the peer; the tests declare it
    // first for that reason.
    ScriptedPeer::Script script()
    {
        return answerUpdates([this](const UpdateFields& fields) -> std::vector<byte_vector> {
            // -4 means pending and makes the step poll; a later data or validation request gets 0
            // at once, so polling happens for the start alone.
            if (fields.update == start)
                return {updateAnswer(-4)};
            if (fields.update != progressCode)
                return {updateAnswer(0)};
            polls.push_back(fields);
            // A poll beyond the listed answers gets silence, which leaves the step to its progress
            // deadline.
            if (polls.size() > pollAnswers.size())
                return {};
            return {pollAnswers[polls.size() - 1], behind};
        });
    }
};

TEST_F(ApplicationRequest, PollsAPendingStepAndReportsItsProgressWithinZeroToOne)
{
    struct Case {
        const char* name;
        size_t size; // of the data sent
        std::vector<byte_vector> pollAnswers;
        std::vector<std::optional<double>> fractions; // of the preparing line
    };
    // The first, empty fraction comes from the line reported before any poll. After that a
    // fraction is progress over data size: 100 / 400 = 0.25, while 800 / 400 = 2 is held to 1. A
    // pending generic return counts as progress 0, and with size 0 there is nothing to divide by,
    // so no further line appears. The final ok adds no line either.
    const Case cases[] = {
        {"rising progress then ok",
         400,
         {progressAnswer(100), progressAnswer(400), updateAnswer(0)},
         {std::nullopt, 0.25, 1.0}},
        {"progress past the total", 400, {progressAnswer(800), updateAnswer(0)}, {std::nullopt, 1.0}},
        {"pending generic return as progress", 400, {updateAnswer(-4), updateAnswer(0)}, {std::nullopt, 0.0}},
        {"no fraction without a total", 0, {progressAnswer(5), updateAnswer(0)}, {std::nullopt}},
    };
    for (const auto& c : cases) {
        PolledStart device{c.pollAnswers, {}, {}};
        PeerDevice peer(device.script());
        // Target 4 has to come back in each poll, whose offset and size are 0.
        Application application(peer.device.get(), chipNamed(0x52), false, false, 4);
        ProgressLog log;
        std::vector<uint8_t> data(c.size, 1);
        EXPECT_TRUE(application.sendSoftware(data, log.handler())) << c.name;
        EXPECT_EQ(log.fractionsOf("Preparing Main chip"), c.fractions) << c.name;
        ASSERT_EQ(device.polls.size(), c.pollAnswers.size()) << c.name;
        for (const auto& poll : device.polls)
            EXPECT_EQ(poll, (UpdateFields{0x52, progressCode, 4, 0, 0, {}})) << c.name;
    }
}

// Counts requests the peer has already answered, as it keeps a request after answering it.
size_t requestsOf(const ScriptedPeer& peer, uint8_t code)
{
    size_t count = 0;
    for (const auto& request : peer.updateRequests())
        count += fieldsOf(request).update == code;
    return count;
}

// A pending answer to a data or validation request makes the step wait for a later answer that the
// device sends unasked. Polling is kept for the start request, which is answered with 0 here so
// that the step gets past it.
TEST_F(ApplicationRequest, PendingDataWritesAndValidationAreNeverPolled)
{
    PeerDevice peer(answerUpdates([](const UpdateFields& fields) {
        return std::vector<byte_vector>{updateAnswer(fields.update == start ? 0 : -4)};
    }));
    Application application(peer.device.get(), chipNamed(0x52), false, false);
    const std::vector<uint8_t> bytes(8, 3);
    auto step = std::async(std::launch::async, [&] {
        return application.sendSoftware({{0, {bytes.data(), bytes.size()}}}, 8, {});
    });
    // Data goes out before validation. Waiting for the request to be recorded puts the ok behind
    // the pending answer that it has to follow.
    for (const uint8_t update : {uint8_t(0), uint8_t(6)}) {
        ASSERT_TRUE(eventually([&] { return requestsOf(*peer.peer, update) == 1; })) << int(update);
        peer.peer->deviceSends(updateAnswer(0));
    }
    EXPECT_TRUE(step.get());
    EXPECT_EQ(requestsOf(*peer.peer, progressCode), 0u);
}

// Silence, a reply to another command and a negative code other than pending each end the step
// with its own message. Silence alone needs the clock to move; the other two fail as soon as the
// answer is in.
TEST_F(ApplicationRequest, AFirstAnswerThatIsNeitherOkNorPendingFailsTheStep)
{
    struct Case {
        const char* name;
        std::vector<byte_vector> answers;
        std::string line;
    };
    const Case cases[] = {
        {"no answer", {}, "No response from the device\n"},
        {"another command", {genericReturn(0x1C, 0)}, "Unexpected command response\n"},
        {"a failure code", {updateAnswer(-1)}, "refused with code -1\n"},
    };
    for (const auto& c : cases) {
        const auto clock = std::make_shared<manual_clock>();
        setBootloaderClock(clock);
        PeerDevice peer(answerUpdates([&](const UpdateFields&) { return c.answers; }));
        Application application(peer.device.get(), chipNamed(0x52), false, false);
        const auto printed = captureDebug([&] {
            auto step = std::async(std::launch::async, [&] { return application.finalize(); });
            if (c.answers.empty()) {
                // The deadline must exist before the clock moves; a deadline set afterwards would
                // lie 3000 ms beyond the new time and the step would go on waiting.
                ASSERT_TRUE(eventually([&] { return !clock->deadlines().empty(); })) << c.name;
                clock->advance(3000ms);
            }
            EXPECT_FALSE(step.get()) << c.name;
        });
        EXPECT_TRUE(printed.ends_with(c.line)) << c.name << ": " << printed;
        // A single request shows that the failed step was not tried again.
        EXPECT_TRUE(eventually([&] { return peer.peer->updateRequests().size() == 1; })) << c.name;
    }
}

// Both malformed answers are reported and dropped without ending the wait, so the step fails when
// 5000 ms have passed with no usable progress.
TEST_F(ApplicationRequest, AProgressAnswerOfTheWrongShapeIsIgnoredUntilTheProgressWaitEnds)
{
    struct Case {
        const char* name;
        byte_vector answer;
    };
    const Case cases[] = {
        {"length field 13", progressAnswer(5, 13)},
        {"header cut short", progressAnswer(5, 14, 6)},
    };
    for (const auto& c : cases) {
        const auto clock = std::make_shared<manual_clock>();
        setBootloaderClock(clock);
        // A command reply behind the answer shows when the link has handled the answer.
        PolledStart device{{c.answer}, {}, commandReply(0x99, {})};
        std::atomic<int> markers = 0;
        PeerDevice peer(device.script());
        peer.device->com->addMessageCallback(std::make_shared<MessageCallback>(
            [&](std::shared_ptr<Message>) { ++markers; }, std::make_shared<MessageFilter>(Message::Type::Main51)));
        Application application(peer.device.get(), chipNamed(0x52), false, false);
        ProgressLog log;
        const auto printed = captureDebug([&] {
            auto step = std::async(std::launch::async, [&] {
                std::vector<uint8_t> data(4, 1);
                return application.sendSoftware(data, log.handler());
            });
            // Needs both conditions: the marker shows that the bad answer has been handled, and
            // the full 5000 ms wait shows that the step is waiting for progress.
            ASSERT_TRUE(eventually([&] { return markers == 1 && clock->waits_for(5000ms); })) << c.name;
            clock->advance(5000ms);
            EXPECT_FALSE(step.get()) << c.name;
        });
        EXPECT_EQ(printed, "Expected command header response\nNo progress response from device\n") << c.name;
        // The lone empty fraction is from before the poll; the 5 in the malformed answer was not
        // used.
        EXPECT_EQ(log.fractionsOf("Preparing"), std::vector<std::optional<double>>{std::nullopt}) << c.name;
    }
}

// After 40 s of silence the pending answer opens a full 45 s wait; counted from the request, 5 s
// would be left. At 44999 ms the step still waits for its last millisecond, and passing that one
// fails it.
TEST_F(ApplicationRequest, ThePendingDeadlineCountsFromThePendingAnswer)
{
    const auto clock = std::make_shared<manual_clock>();
    setBootloaderClock(clock);
    // The script stays silent so that the test can choose the moment of the pending answer.
    PeerDevice peer([](const host_command&) { return std::vector<byte_vector>{}; });
    Application application(peer.device.get(), chipNamed(0x52), false, false);
    auto step = std::async(std::launch::async, [&] { return application.validateComponent(); });
    ASSERT_TRUE(eventually([&] { return peer.peer->commands().size() == 1 && !clock->deadlines().empty(); }));
    clock->advance(40s);
    peer.peer->deviceSends(updateAnswer(-4));
    ASSERT_TRUE(eventually([&] { return clock->waits_for(45s); }));
    clock->advance(44999ms);
    ASSERT_TRUE(eventually([&] { return clock->waits_for(1ms); }));
    clock->advance(1ms);
    EXPECT_FALSE(step.get());
}

TEST_F(ApplicationRequest, ARequestLongerThanAnExtendedCommandHoldsFailsAtOnce)
{
    // The USB link's packet carries a sector of up to 65511 bytes; past 65521 the request itself
    // is too long for an extended command.
    for (const size_t size : {size_t(65504), size_t(65522)}) {
        PeerDevice peer(answerUpdates([](const UpdateFields&) { return std::vector<byte_vector>{updateAnswer(0)}; }));
        Application application(peer.device.get(), chipNamed(0x52), false, false);
        const std::vector<uint8_t> bytes(size, 7);
        // With the 14-byte header, 65504 bytes make a request of 65518, which fits the 16-bit
        // length; 65522 bytes make 65536, one more than 65535.
        const bool fits = size == 65504;
        const auto printed = captureDebug([&] {
            EXPECT_EQ(application.sendSoftware({{0, {bytes.data(), bytes.size()}}}, 0, {}), fits) << size;
        });
        EXPECT_EQ(printed, fits ? "" : "An update request of 65536 bytes does not fit extended command 27\n");
        // The size check stops the data request before it is sent, so the peer sees none of it.
        EXPECT_EQ(requestsOf(*peer.peer, 0), fits ? 1u : 0u) << size;
        if (fits) {
            // Index 0 is the start request, so the data is at index 1.
            EXPECT_EQ(fieldsOf(peer.peer->updateRequests().at(1)).data, bytes);
        }
    }
}

#ifndef NDEBUG
// The peer does not answer, so the first step is still waiting when the second begins, and the
// first command's arrival proves that it is under way. The overlap check exists in debug builds,
// hence the guard around the test.
TEST_F(ApplicationRequest, TwoStepsOnOneDeviceMustNotOverlap)
{
    // The statement starts threads, so the death test runs it in a freshly executed process rather
    // than in a plain fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            PeerDevice peer([](const host_command&) { return std::vector<byte_vector>{}; });
            Application application(peer.device.get(), chipNamed(0x52), false, false);
            auto first = std::async(std::launch::async, [&] { return application.validateComponent(); });
            if (eventually([&] { return peer.peer->commands().size() == 1; }))
                application.finalize();
        },
        "two update steps overlap on one device");
}
#endif

} // namespace
} // namespace zarorv::Bootloader::test
