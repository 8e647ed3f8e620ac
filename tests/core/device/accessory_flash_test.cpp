/*
 * Drives the accessory flashing of `orvix_communication` against a simulated device and checks the
 * requests sent, the status lines reported and the pauses taken. The fixture wraps and opens a
 * library device, then replaces the link's clock and sleep so that long waits take no real time.
 * Tests set up the simulated accessory first, attach it, run a transfer or a whole flash and then
 * compare the recordings. The first group covers single transfers; the rest covers the order of
 * steps, erase blocks, failures, slow writes and the read-back comparison.
 */
#include "core/device/orvix/orvix_communication.hpp"
#include "tests/core/device/accessory_with.hpp"
#include "tests/core/device/library_device_test.hpp"
#include "tests/support/device/model_sim.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "zarorv/models/model_classes.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using device_tests::accessory_with;
using namespace std::chrono_literals;
using kind = zarorv::Device::OpenStatusType;
using bytes = std::vector<std::uint8_t>;

// The first four fields are the header words of a request in the order they are sent. `length` is
// the size of the whole argument buffer, which differs from `size`: a write of 4 bytes still has a
// length of 2064.
struct request {
    std::uint32_t kind;
    std::uint32_t index;
    std::uint32_t offset;
    std::uint32_t size;
    std::size_t length;
    bool operator==(const request&) const = default;
};

// Lets a failed comparison print the fields of a request instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const request& r)
{
    return out << "{" << r.kind << ", " << r.index << ", " << r.offset << ", " << r.size << ", " << r.length << "}";
}

struct flash_status_line {
    kind type;
    std::string text;
    // Empty when the line carries no progress, which is not the same as 0.0. A step reports its
    // start without progress and its completion with 1.0.
    std::optional<double> progress;
    bool operator==(const flash_status_line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const flash_status_line& s)
{
    out << "{" << static_cast<int>(s.type) << ", \"" << s.text << "\", ";
    return s.progress ? out << *s.progress << "}" : out << "none}";
}

// Reads four bytes, lowest first: 00 08 00 00 gives 2048. The top byte is widened to unsigned
// before the shift, because shifting it by 24 as a signed int could reach the sign bit. The caller
// must make sure that `offset + 4` bytes exist.
std::uint32_t u32_at(const bytes& data, std::size_t offset)
{
    return data[offset] | (data[offset + 1] << 8) | (data[offset + 2] << 16) | (std::uint32_t{data[offset + 3]} << 24);
}

// With `i * 7` alone the bytes would repeat every 256, and a chunk stored at the wrong offset
// could still match. The `i / 251` term breaks that: `image[0]` is 0, while `image[2048]` is 14336
// + 8, which is 8 as a byte.
bytes pattern(std::size_t size)
{
    bytes image(size);
    for (std::size_t i = 0; i < size; ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return image;
}

class AccessoryFlash : public device_tests::library_device_test {
protected:
    // A device of no Norrel type with `accessory`, opened, and its communication component.
    orvix_communication& attach(const devsim::accessory_memory& accessory)
    {
        auto profile = test_support::sample_profile();
        profile.serial = "A00001";
        profile.accessory = accessory;
        return attach_library(test_support::test_device::make(profile));
    }

    // Differs from `attach` in the device type, which is what decides whether the read-back
    // comparison skips a range.
    orvix_communication& attach_norrel(const devsim::accessory_memory& accessory)
    {
        return attach_library(test_support::simulatedModel<zarorv::TeskNorrel>(
            "K81234", [&](devsim::device_profile& p) { p.accessory = accessory; }));
    }

    // Each call replaces `d`, `library_` and thereby the simulator that `requests` looks at. A
    // test with several accessories therefore finishes with one link before it attaches the next.
    // The recorded `lines` and `sleeps` are kept, so loops clear them where they compare them.
    orvix_communication& attach_library(const std::shared_ptr<zarorv::Device>& library)
    {
        d = wrap(library);
        EXPECT_TRUE(d->open(ignore_status, 0));
        auto& link = dynamic_cast<orvix_communication&>(*d->component(component_type::communication));
        // Each reading moves the clock on by `clock_step`, so time passes with the number of
        // readings and a timeout can be reached without waiting. The hooks go in after the open,
        // which keeps pauses of the open itself out of `sleeps`.
        link.timing.now = [this] { return clock += clock_step; };
        // Records the pause and returns at once, without moving the clock. The pause is stored
        // before `on_sleep` runs, so the hook already counts it in `sleeps.size()`.
        link.timing.sleep = [this](std::chrono::milliseconds time) {
            sleeps.push_back(time);
            if (on_sleep)
                on_sleep();
        };
        library_ = library.get();
        return link;
    }

    // The 0xF2 requests the device received since the open.
    std::vector<request> requests() const
    {
        std::vector<request> out;
        // Other commands are passed over, so the tests can compare complete request lists. The
        // decoding needs 16 bytes of arguments for the four header words.
        for (const auto& c : test_support::simulatorOf(*library_).commands()) {
            if (c.command == 0xF2)
                out.push_back({u32_at(c.arguments, 0), u32_at(c.arguments, 4), u32_at(c.arguments, 8),
                               u32_at(c.arguments, 12), c.arguments.size()});
        }
        return out;
    }

    // Gives the raw arguments for tests that look behind the header, where the data of a write
    // starts at byte 16.
    std::vector<bytes> request_payloads() const
    {
        std::vector<bytes> out;
        for (const auto& c : test_support::simulatorOf(*library_).commands()) {
            if (c.command == 0xF2)
                out.push_back(c.arguments);
        }
        return out;
    }

    status_callback recorder()
    {
        return [this](kind type, const std::string& text, std::optional<double> progress) {
            lines.push_back({type, text, progress});
        };
    }

    std::unique_ptr<device> d;
    // Does not own the device; it only gives the tests access to its simulator and to `close`.
    zarorv::Device* library_ = nullptr;
    std::chrono::steady_clock::time_point clock{};
    std::chrono::steady_clock::duration clock_step = 1ms;
    std::vector<std::chrono::milliseconds> sleeps;
    std::function<void()> on_sleep;
    std::vector<flash_status_line> lines;
};

TEST_F(AccessoryFlash, TransfersGoInChunksOfAtMost2048Bytes)
{
    // The lengths cover no chunk, exactly one chunk and one byte more. Length 0 succeeds without
    // any request, and 2049 gives two: 2048 bytes at offset 0 and 1 byte at offset 2048.
    for (const std::uint32_t length : {0U, 2048U, 2049U}) {
        SCOPED_TRACE(length);
        auto& link = attach(accessory_with(0));
        const bytes image = pattern(length);
        ASSERT_TRUE(link.write_extended_data(11, 3, image.data(), length));
        bytes back(length, 0);
        ASSERT_TRUE(link.read_extended_data(10, 3, back.data(), length));
        EXPECT_EQ(back, image);
        std::vector<request> expected;
        // A write has 2064 bytes of arguments, 16 for the header and 2048 for data, even if the
        // chunk is shorter. A read sends the header alone, hence 16.
        for (std::uint32_t offset = 0; offset < length; offset += 2048)
            expected.push_back({11, 3, offset, std::min(length - offset, 2048U), 2064});
        for (std::uint32_t offset = 0; offset < length; offset += 2048)
            expected.push_back({10, 3, offset, std::min(length - offset, 2048U), 16});
        EXPECT_EQ(requests(), expected);
        if (length == 2049) {
            // The short last chunk keeps the bytes of the chunk before past its own.
            const bytes last = request_payloads()[1];
            EXPECT_EQ(last[16], image[2048]);
            EXPECT_EQ(bytes(last.begin() + 17, last.end()), bytes(image.begin() + 1, image.begin() + 2048));
        }
    }
}

TEST_F(AccessoryFlash, ReadsTakeTheirDataAfterTheHeaderOrTheStatusByte)
{
    // The value given to `accessory_with` comes back from a read of kind 16 as a single byte; the
    // other three bytes of the word must be zero. Kinds 8 and 15 return all four data bytes
    // instead.
    auto& link = attach(accessory_with(0xA5));
    bytes word(4);
    ASSERT_TRUE(link.read_extended_data(8, 0, word.data(), 4));
    EXPECT_EQ(word, (bytes{1, 2, 3, 4}));
    ASSERT_TRUE(link.read_extended_data(15, 0, word.data(), 4));
    EXPECT_EQ(word, (bytes{1, 2, 3, 4}));
    ASSERT_TRUE(link.read_extended_data(16, 0, word.data(), 4));
    EXPECT_EQ(word, (bytes{0xA5, 0, 0, 0}));
}

TEST_F(AccessoryFlash, UnansweredRefusedOrShortAnswersFailTheTransfer)
{
    const bytes word{9, 9, 9, 9};
    auto refused = accessory_with(0);
    refused.refused = {7, 9, 11, 12};
    auto& refusing = attach(refused);
    for (const std::uint32_t k : {7U, 9U, 11U, 12U})
        EXPECT_FALSE(refusing.write_extended_data(k, 0, word.data(), 4)) << k;

    auto silent = accessory_with(0);
    silent.unanswered = {10, 11};
    auto& silent_link = attach(silent);
    // Filled with a marker value to show that a failed read leaves the caller's buffer as it was.
    bytes out(4, 0xEE);
    EXPECT_FALSE(silent_link.write_extended_data(11, 0, word.data(), 4));
    EXPECT_FALSE(silent_link.read_extended_data(10, 0, out.data(), 4));
    EXPECT_EQ(out, bytes(4, 0xEE));

    auto cut = accessory_with(0x0F);
    cut.cut_answers = 1;
    auto& cut_link = attach(cut);
    for (const std::uint32_t k : {8U, 15U, 16U}) {
        EXPECT_FALSE(cut_link.read_extended_data(k, 0, out.data(), 4)) << k;
        EXPECT_EQ(out, bytes(4, 0xEE)) << k;
    }
}

struct sequence_case {
    std::uint32_t capabilities;
    std::vector<request> requests;
    std::vector<flash_status_line> lines;
};

TEST_F(AccessoryFlash, TheSequenceFollowsTheCapabilityBits)
{
    // An ordinary step gives two lines with the same text, the first without progress and the
    // second with 1.0.
    const auto step = [](const char* text) {
        return std::vector<flash_status_line>{{kind::Progress, text, std::nullopt}, {kind::Progress, text, 1.0}};
    };
    const auto join = [](std::initializer_list<std::vector<flash_status_line>> parts) {
        std::vector<flash_status_line> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // Erasing has no line without progress. For 3000 bytes its only block already reaches 1.0, and
    // the completion of the step adds a second 1.0.
    const std::vector<flash_status_line> erase{{kind::Progress, "Erasing accessory firmware", 1.0},
                                               {kind::Progress, "Erasing accessory firmware", 1.0}};
    const request caps{16, 2, 0, 4, 16};
    const request begin{7, 2, 0, 4, 2064};
    const request end{12, 2, 0, 4, 2064};
    // The capability read, the begin (kind 7) and the end (kind 12) are sent even with no bit set.
    // Bit 0x1 adds the erase, and 0xF runs all steps. The 3000 bytes are sent and read back as
    // 2048 + 952, the second part at offset 2048.
    const std::vector<sequence_case> cases{
        {0,
         {caps, begin, end},
         join({step("Reading accessory capabilities"), step("Initializing accessory flash"),
               step("De-initializing accessory flash")})},
        {0x1,
         {caps, begin, {9, 2, 0, 8, 2064}, end},
         join({step("Reading accessory capabilities"), step("Initializing accessory flash"), erase,
               step("De-initializing accessory flash")})},
        {0xF,
         {caps,
          begin,
          {9, 2, 0, 8, 2064},
          {11, 2, 0, 2048, 2064},
          {11, 2, 2048, 952, 2064},
          {15, 2, 0, 4, 16},
          {10, 2, 0, 2048, 16},
          {10, 2, 2048, 952, 16},
          end},
         join({step("Reading accessory capabilities"), step("Initializing accessory flash"), erase,
               step("Writing accessory firmware"), step("Verifying accessory version"),
               step("Validating accessory firmware"), step("De-initializing accessory flash")})},
    };
    const bytes image = pattern(3000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capabilities);
        lines.clear();
        sleeps.clear();
        auto& link = attach(accessory_with(c.capabilities));
        EXPECT_TRUE(link.flash_accessory_firmware(2, image, recorder(), false));
        EXPECT_EQ(requests(), c.requests);
        EXPECT_EQ(lines, c.lines);
        // Without the slow-write option, the only pause in the sequence is 100 ms, and it comes
        // with the erase.
        EXPECT_EQ(sleeps, (c.capabilities & 1) ? std::vector<std::chrono::milliseconds>{100ms}
                                               : std::vector<std::chrono::milliseconds>{});
        if (c.capabilities & 2) {
            EXPECT_EQ(test_support::simulatorOf(*library_).state().accessory->image, image);
        }
    }
    EXPECT_TRUE(log.all().empty());
}

struct erase_case {
    std::size_t size;
    // Pairs of block length and offset, in the order of the erase requests.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> blocks;
    std::vector<double> progress;
};

TEST_F(AccessoryFlash, ErasingCoversTheImageIn4KiBTo64KiBBlocks)
{
    // A block is at most 65536 and at least 4096 bytes, but is not rounded to a multiple: 5000
    // stays 5000. For 66000 the remaining 464 bytes are raised to 4096. Progress is measured
    // against the image, so the first block gives 65536 / 66000, and the raised second block is
    // held at 1.0.
    const std::vector<erase_case> cases{
        {3000, {{4096, 0}}, {1.0}},
        {5000, {{5000, 0}}, {1.0}},
        {70000, {{65536, 0}, {4464, 65536}}, {65536.0 / 70000, 1.0}},
        {66000, {{65536, 0}, {4096, 65536}}, {65536.0 / 66000, 1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        lines.clear();
        auto& link = attach(accessory_with(0x1));
        EXPECT_TRUE(link.flash_accessory_firmware(0, pattern(c.size), recorder(), false));
        std::vector<std::pair<std::uint32_t, std::uint32_t>> blocks;
        for (const auto& payload : request_payloads()) {
            // The two words after the 16-byte header hold the block's length and offset.
            if (u32_at(payload, 0) == 9)
                blocks.emplace_back(u32_at(payload, 16), u32_at(payload, 20));
        }
        EXPECT_EQ(blocks, c.blocks);
        std::vector<double> progress;
        for (const auto& line : lines) {
            if (line.text == "Erasing accessory firmware")
                progress.push_back(*line.progress);
        }
        auto expected = c.progress;
        // The completion of the step repeats 1.0 after the last block.
        expected.push_back(1.0);
        EXPECT_EQ(progress, expected);
    }
}

TEST_F(AccessoryFlash, AFailureAfterTheBeginStillEndsTheFlashing)
{
    auto refusing = accessory_with(0xF);
    refusing.refused = {9};
    auto& link = attach(refusing);
    EXPECT_FALSE(link.flash_accessory_firmware(1, pattern(3000), recorder(), false));
    const auto sent = requests();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().kind, 12u);
    // Four requests are the capability read, the begin, the refused erase and the end. No write,
    // version or read-back request may follow a failed erase, although 0xF enables them.
    EXPECT_EQ(sent.size(), 4u);
    const flash_status_line failure{kind::Finished, "Failed to erase accessory firmware", std::nullopt};
    // The failure is third from last because ending the flash adds its own two progress lines
    // after it.
    EXPECT_EQ(lines.at(lines.size() - 3), failure);
    EXPECT_EQ(log.all(), (std::vector<std::pair<std::string, event_level>>{
                             {"Failed to erase accessory firmware", event_level::info}}));
}

TEST_F(AccessoryFlash, AFailedEndIsReportedWithoutChangingTheResult)
{
    auto refusing = accessory_with(0);
    refusing.refused = {12};
    auto& link = attach(refusing);
    // The image has been dealt with by the time the end is sent, so a refused end gives a
    // `Finished` line but the call still returns true. The closing 1.0 line follows that report.
    EXPECT_TRUE(link.flash_accessory_firmware(1, pattern(10), recorder(), false));
    const std::vector<flash_status_line> tail{{kind::Progress, "De-initializing accessory flash", std::nullopt},
                                              {kind::Finished, "Failed to de-initialize accessory flash", std::nullopt},
                                              {kind::Progress, "De-initializing accessory flash", 1.0}};
    EXPECT_EQ(std::vector<flash_status_line>(lines.end() - 3, lines.end()), tail);
}

TEST_F(AccessoryFlash, ASlowWriteWaitsUntilTheAccessoryAnswersAgain)
{
    auto busy = accessory_with(0x2);
    busy.silent_reads_after_write = 2;
    auto& link = attach(busy);
    EXPECT_TRUE(link.flash_accessory_firmware(0, pattern(100), recorder(), true));
    // The first pause is 3000 ms. The accessory then leaves two reads unanswered, each followed by
    // 100 ms, and the third read is answered. No erase pause appears, as bit 0x1 is not set.
    EXPECT_EQ(sleeps, (std::vector<std::chrono::milliseconds>{3000ms, 100ms, 100ms}));
    const std::string text = "Writing accessory firmware. This may take several minutes";
    EXPECT_NE(std::find(lines.begin(), lines.end(), flash_status_line{kind::Progress, text, 1.0}), lines.end());
}

TEST_F(AccessoryFlash, ASlowWriteGivesUpAfter180SecondsAndStillEnds)
{
    auto busy = accessory_with(0x2);
    busy.silent_reads_after_write = 1000;
    // Each clock reading adds 50 s. Waits of 50, 100 and 150 s are below the limit of 180 s and
    // 200 s is above it, which gives the three short pauses expected below.
    clock_step = 50s;
    auto& link = attach(busy);
    EXPECT_FALSE(link.flash_accessory_firmware(0, pattern(100), recorder(), true));
    EXPECT_EQ(requests().back().kind, 12u);
    EXPECT_EQ(log.all(), (std::vector<std::pair<std::string, event_level>>{
                             {"Failed to write accessory firmware", event_level::info}}));
    // Every failed poll before the limit is followed by a pause.
    EXPECT_EQ(sleeps, (std::vector<std::chrono::milliseconds>{3000ms, 100ms, 100ms, 100ms}));
}

TEST_F(AccessoryFlash, AClosedLinkDoesNotSpin)
{
    auto& link = attach(accessory_with(0x2));
    // Closes the device during the first, long pause, so every later poll meets a closed link.
    on_sleep = [this] {
        if (sleeps.size() == 1)
            library_->close();
    };
    clock_step = 20s;
    EXPECT_FALSE(link.flash_accessory_firmware(0, pattern(100), recorder(), true));
    // A read on a closed link may fail at once, so the pause between polls is what keeps the loop
    // from running without a break. The upper bound shows that the time limit still ends it: at 20
    // s per reading, 180 s are used up after about nine polls.
    ASSERT_GE(sleeps.size(), 2u);
    for (std::size_t i = 1; i < sleeps.size(); ++i)
        EXPECT_EQ(sleeps[i], 100ms);
    EXPECT_LE(sleeps.size(), 12u);
}

struct compare_case {
    std::size_t size;
    // Offsets at which the simulated accessory returns a changed byte on read-back.
    std::vector<std::size_t> flipped;
    bool matches;
};

TEST_F(AccessoryFlash, TheNorrelReadBackSkipsItsOwn512Bytes)
{
    // The skipped range is 65536 to 66047. Its first and last byte may differ, while its
    // neighbours 65535 and 66048 must be noticed. With 66000 bytes the image ends inside the range
    // and the flash still succeeds; with 3000 bytes the range is never reached and the last byte,
    // 2999, counts.
    const std::vector<compare_case> cases{
        {70000, {65536, 66047}, true}, {70000, {66048}, false}, {70000, {65535}, false}, {3000, {}, true},
        {3000, {2999}, false},         {66000, {65600}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        auto accessory = accessory_with(0x6);
        accessory.flipped_on_read = c.flipped;
        lines.clear();
        auto& link = attach_norrel(accessory);
        EXPECT_EQ(link.flash_accessory_firmware(0, pattern(c.size), recorder(), false), c.matches);
        const bool reported = std::find(lines.begin(), lines.end(),
                                        flash_status_line{kind::Finished, "Accessory firmware did not match",
                                                          std::nullopt}) != lines.end();
        // The mismatch line must appear exactly when the comparison fails, so a false result for
        // another reason would not pass.
        EXPECT_EQ(reported, !c.matches);
    }
}

TEST_F(AccessoryFlash, OtherDevicesCompareTheWholeImage)
{
    auto accessory = accessory_with(0x6);
    // Offset 65600 lies inside the range that the Norrel comparison leaves out, so this flash
    // fails only if the skip is tied to the device type.
    accessory.flipped_on_read = {65600};
    auto& link = attach(accessory);
    EXPECT_FALSE(link.flash_accessory_firmware(0, pattern(70000), recorder(), false));
}

} // namespace
} // namespace zar::core
