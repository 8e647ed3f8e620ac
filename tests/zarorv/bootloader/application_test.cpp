/*
 * Checks the application-chip updater request by request against a scripted peer that answers in
 * place of a device and records what it is sent. ChallengedDevice supplies the script, solving
 * challenges with the simulator's XTEA and the same generated keys the fixture puts in the key
 * store. A test typically builds a peer and an Application, runs an operation, then calls
 * everyRequest, which sends a closing finalize as a marker and returns the decoded requests ahead
 * of it. StatusLog collects what the progress handler is told, and a manual clock serves the test
 * of the pause after a start.
 */
#include "devsim/bootloader/sim_xtea.hpp"
#include "devsim/wire/byte_order.hpp"
#include "tests/support/bootloader/generated_keys.hpp"
#include "tests/support/bootloader/image_repo.hpp"
#include "tests/support/clock/manual_clock.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/firmware/ief_writer.hpp"
#include "tests/zarorv/bootloader/bootloader_test_values.hpp"
#include "tests/zarorv/bootloader/scripted_peer.hpp"
#include "tests/zarorv/firmware/debug_capture.hpp"
#include "zarorv/bootloader/application.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"

#include <future>
#include <gtest/gtest.h>

namespace zarorv::Bootloader::test {
namespace {

using namespace std::chrono_literals;
using zar::test_support::build_ief;
using zar::test_support::eventually;
using zar::test_support::generated_keys;
using zar::test_support::ief_spec;
using zar::test_support::image_repo;

constexpr uint8_t mainChipId = 0x52;
// Both the peer's script and the check of enciphered sectors turn this text into a number to get
// the serial key, so they match only if the device carries the same serial.
constexpr const char* deviceSerial = "XQ0042";

// The id is a parameter because the pause after a start depends on it; the image name must stay
// the one repoWith stores under.
ChipInfo mainChip(uint8_t id = mainChipId)
{
    ChipInfo chip;
    chip.id = id;
    chip.name = "Main chip";
    chip.imageName = "main.ief";
    return chip;
}

// A device that answers every update request ok and the challenge as its bootloader would, with
// the nonce it recovers; `answerSize` and `spoilNonce` make the answer wrong.
struct ChallengedDevice {
    // The script captures `this`, so the object has to outlive every peer using it. In return,
    // each answer reads `answerSize` and `spoilNonce` afresh.
    ScriptedPeer::Script script()
    {
        return [this](const host_command& command) -> std::vector<byte_vector> {
            // Everything but a challenge goes to an update script that is built and called on the
            // spot and answers with code 0, the ok.
            if (command.command != challengeCommand)
                return answerUpdates([](const UpdateFields&) { return std::vector<byte_vector>{updateAnswer(0)}; })(
                    command);
            // The 8 argument bytes of the challenge are the two 32-bit words of one XTEA block.
            std::array<uint32_t, 2> block{zar::devsim::get_u32(command.arguments, 0),
                                          zar::devsim::get_u32(command.arguments, 4)};
            // The order matters: the layer under the serial key comes off first, then the one
            // under the model key, the reverse of how the sender has to apply them. What remains
            // is the nonce.
            zar::devsim::xtea_decipher(block, keys.serial_key(Device::serialTextToNumber(deviceSerial)));
            zar::devsim::xtea_decipher(block, keys.model_keys.at(product));
            // XOR with 0 keeps the nonce intact, while 0x100 flips one bit of its second word.
            block[1] ^= spoilNonce;
            byte_vector answer;
            zar::devsim::put_u32(answer, block[0]);
            zar::devsim::put_u32(answer, block[1]);
            // The two words fill 8 bytes, so a size of 9 appends one zero byte, 10 appends two,
            // and 8 leaves the bare nonce.
            answer.resize(answerSize);
            return {commandReply(challengeCommand, answer)};
        };
    }

    const generated_keys& keys;
    size_t answerSize = 9;
    uint32_t spoilNonce = 0;
};

// Teardown also undoes what a test replaces by itself, such as a key store without data-key words
// or a manual clock.
class ApplicationFlash : public testing::Test {
protected:
    void SetUp() override { setKeyStore(keys.store()); }
    void TearDown() override
    {
        setKeyStore(nullptr);
        setBootloaderClock(nullptr);
    }

    // The image is stored under the name mainChip() asks for. The release {3, 2, 1, 0} is what an
    // authenticated flash is expected to announce.
    image_repo repoWith(const ief_spec& image)
    {
        image_repo repo;
        repo.images["main.ief"] = build_ief(image);
        repo.release = {3, 2, 1, 0};
        return repo;
    }

    // Every update request the device was sent, once all it was sent has been answered: the
    // final finalize goes behind anything sent before it.
    static std::vector<UpdateFields> everyRequest(PeerDevice& peer, Application& application)
    {
        EXPECT_TRUE(application.finalize());
        // Update 7 is the finalize sent just above; once it is the last recorded request,
        // everything sent earlier has been recorded too.
        EXPECT_TRUE(eventually([&] {
            const auto requests = peer.peer->updateRequests();
            return !requests.empty() && fieldsOf(requests.back()).update == 7;
        }));
        std::vector<UpdateFields> fields;
        for (const auto& request : peer.peer->updateRequests())
            fields.push_back(fieldsOf(request));
        // Drops only the marker of this call. The marker of an earlier call on the same peer stays
        // in the list and shifts the indexes after it by one.
        fields.pop_back();
        return fields;
    }

    // Must stay declared before `bootloader`, which binds a reference to it, since members are
    // constructed in order of declaration.
    const generated_keys keys = generated_keys::draw();
    ChallengedDevice bootloader{keys};
};

// What a status handler was told, in order.
struct StatusLog {
    // The handler writes into this log through `this`, so the log has to outlive the operation it
    // is passed to.
    Device::OpenHandler handler()
    {
        return [this](Device::OpenStatusType, const std::string& text, std::optional<double> fraction) {
            lines.emplace_back(text, fraction);
            return Device::OpenDirective::Proceed;
        };
    }
    // Entries without a fraction are kept as nullopt, so a test can also check the line that comes
    // before the first number.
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

TEST_F(ApplicationFlash, WritesEachSectorAtItsNumberTimesTheFirstSectorsSize)
{
    PeerDevice peer(bootloader.script(), product, deviceSerial);
    Application application(peer.device.get(), mainChip(), false, false);
    const ief_spec image{.product = product,
                         .chip = mainChipId,
                         .sectors = {{0, pattern(4096, 1)}, {1, pattern(4096, 2)}, {5, pattern(4096, 3)}}};
    auto repo = repoWith(image);
    StatusLog log;
    ASSERT_TRUE(application.flash(repo, log.handler()));
    // Each row starts with the chip id and the update code: 1 starts, 0 writes, 6 validates. It
    // ends with offset, length and data. The start announces 3 x 4096 = 12288 bytes, which is the
    // data sent and not the span it covers, while sector 5 is written at 5 x 4096 = 20480.
    const std::vector<UpdateFields> expected{
        {mainChipId, 1, 0, 0, 12288, {}},
        {mainChipId, 0, 0, 0, 4096, pattern(4096, 1)},
        {mainChipId, 0, 0, 4096, 4096, pattern(4096, 2)},
        {mainChipId, 0, 0, 20480, 4096, pattern(4096, 3)},
        {mainChipId, 6, 0, 0, 0, {}},
    };
    EXPECT_EQ(everyRequest(peer, application), expected);
    // With authentication off no challenge may appear, so each command has to be 0xF0, the
    // finalize from everyRequest included.
    for (const auto& command : peer.peer->commands())
        EXPECT_EQ(command.command, 0xF0);
    // One line without a fraction opens the writing, then each of the three sectors adds a third.
    EXPECT_EQ(log.fractionsOf("Writing the firmware of Main chip"),
              (std::vector<std::optional<double>>{std::nullopt, 1.0 / 3, 2.0 / 3, 1.0}));
    for (const auto& [text, fraction] : log.lines)
        EXPECT_NE(text.find("Main chip"), std::string::npos) << text;
}

TEST_F(ApplicationFlash, AuthenticatesAndAnnouncesThePackageVersionFirst)
{
    PeerDevice peer(bootloader.script(), product, deviceSerial);
    Application application(peer.device.get(), mainChip(), true, false);
    auto repo = repoWith({.product = product, .chip = mainChipId, .sectors = {{0, pattern(64, 9)}}});
    ASSERT_TRUE(application.flash(repo, {}));
    const auto requests = everyRequest(peer, application);
    const auto commands = peer.peer->commands();
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[0].command, challengeCommand);
    EXPECT_EQ(commands[0].arguments.size(), 8u);
    // The four are the version, the start, the single write and the validation.
    ASSERT_EQ(requests.size(), 4u);
    // Update 5 carries the four release bytes as its data, hence the length of 4, and it has to
    // come before the start.
    EXPECT_EQ(requests[0], (UpdateFields{mainChipId, 5, 0, 0, 4, {3, 2, 1, 0}}));
    EXPECT_EQ(requests[1].update, 1);
}

TEST_F(ApplicationFlash, EnciphersTheSectorsUnderTheDevicesDataKey)
{
    PeerDevice peer(bootloader.script(), product, deviceSerial);
    Application application(peer.device.get(), mainChip(), false, true);
    const auto sector = pattern(16, 0x40);
    auto repo = repoWith({.product = product, .chip = mainChipId, .sectors = {{0, sector}}});
    ASSERT_TRUE(application.flash(repo, {}));
    const auto requests = everyRequest(peer, application);
    ASSERT_EQ(requests.size(), 3u);
    // Index 0 is the start, so the only write is at index 1.
    auto written = requests[1].data;
    ASSERT_EQ(written.size(), 16u);
    EXPECT_NE(written, sector);
    const auto dataKey = keys.serial_key(Device::serialTextToNumber(deviceSerial));
    // The 16 bytes are two XTEA blocks of 8. Each is deciphered by itself under the same key, so
    // the sender must not chain them.
    zar::devsim::xtea_decipher_bytes(written.data(), dataKey);
    zar::devsim::xtea_decipher_bytes(written.data() + 8, dataKey);
    EXPECT_EQ(written, sector);
}

TEST_F(ApplicationFlash, SendsNothingForAnImageItCannotSendWhole)
{
    struct Case {
        const char* name;
        ief_spec image;
        bool authenticate;
        bool encrypt;
        std::string line;
        // Differs from `product` only where the device itself has to be a model without a key.
        uint8_t deviceProduct = product;
        bool withoutDataKeyWords = false;
    };
    // An image for another product or chip is refused without a printed line. A sector of 12 bytes
    // leaves 4 over after one 8-byte block, so it cannot be enciphered. When the bad sector is the
    // second one, it still has to be found before the first is sent, and even before the
    // challenge, as that case authenticates.
    const Case cases[] = {
        {"another product", {.product = 35, .chip = mainChipId, .sectors = {{0, pattern(8, 0)}}}, false, false, ""},
        {"another chip", {.product = product, .chip = 0x53, .sectors = {{0, pattern(8, 0)}}}, false, false, ""},
        {"no data",
         {.product = product, .chip = mainChipId, .sectors = {{0, {}}, {1, {}}}},
         true,
         false,
         "The image for Main chip holds no data\n"},
        {"a first sector of 12 bytes with encryption",
         {.product = product, .chip = mainChipId, .sectors = {{0, pattern(12, 0)}}},
         false,
         true,
         "Sector 0 cannot be enciphered: its length 12 is not a multiple of 8\n"},
        {"a later sector of 12 bytes with encryption",
         {.product = product, .chip = mainChipId, .sectors = {{0, pattern(16, 0)}, {1, pattern(12, 0)}}},
         true,
         true,
         "Sector 1 cannot be enciphered: its length 12 is not a multiple of 8\n"},
        {"a model without a key",
         {.product = 13, .chip = mainChipId, .sectors = {{0, pattern(8, 0)}}},
         true,
         false,
         "Failed to get model key (not implemented)\n",
         13},
        {"no data-key words",
         {.product = product, .chip = mainChipId, .sectors = {{0, pattern(8, 0)}}},
         false,
         true,
         "The bootloader data-key words are not set in the key setting\n",
         product,
         true},
    };
    for (const auto& c : cases) {
        // The store is set in each pass because an earlier case may have left one without data-key
        // words.
        if (c.withoutDataKeyWords) {
            auto store = std::make_shared<KeyStore>();
            store->setModelKey(product, keys.model_keys.at(product));
            setKeyStore(store);
        } else {
            setKeyStore(keys.store());
        }
        PeerDevice peer(bootloader.script(), c.deviceProduct, deviceSerial);
        Application application(peer.device.get(), mainChip(), c.authenticate, c.encrypt);
        auto repo = repoWith(c.image);
        const auto printed = captureDebug([&] { EXPECT_FALSE(application.flash(repo, {})) << c.name; });
        EXPECT_EQ(printed, c.line) << c.name;
        // everyRequest sends one finalize and leaves it out of its result. An empty list together
        // with exactly one command in all therefore shows that the flash sent nothing, not even a
        // challenge.
        EXPECT_TRUE(everyRequest(peer, application).empty()) << c.name;
        EXPECT_EQ(peer.peer->commands().size(), 1u) << c.name;
    }
}

TEST_F(ApplicationFlash, AcceptsOnlyANineByteAnswerThatHoldsTheNonce)
{
    struct Case {
        size_t answerSize;
        uint32_t spoilNonce;
        std::string line; // none when accepted
    };
    const Case cases[] = {
        {8, 0, "The answer to the challenge holds 8 bytes, not 9\n"},
        {9, 0, ""},
        {10, 0, "The answer to the challenge holds 10 bytes, not 9\n"},
        {9, 0x100, "The device did not answer the challenge with its nonce\n"},
    };
    for (const auto& c : cases) {
        // These have to be set before the challenge arrives, as the script reads them when it
        // answers.
        bootloader.answerSize = c.answerSize;
        bootloader.spoilNonce = c.spoilNonce;
        PeerDevice peer(bootloader.script(), product, deviceSerial);
        Application application(peer.device.get(), mainChip(), true, false);
        // A refusal prints its line and acceptance prints nothing, so an empty `line` also stands
        // for the expected result true.
        const auto printed =
            captureDebug([&] { EXPECT_EQ(application.authenticate(), c.line.empty()) << c.answerSize; });
        EXPECT_EQ(printed, c.line);
    }
}

TEST_F(ApplicationFlash, SharesAKeyBetweenModelsThatShareIt)
{
    // 57 uses 36's key: the device answers under 36's key.
    PeerDevice peer(bootloader.script(), 57, deviceSerial);
    Application application(peer.device.get(), mainChip(), true, false);
    // The script deciphers with the key stored for `product`, so this holds only if the
    // Application picks that same key for model 57.
    EXPECT_TRUE(application.authenticate());
}

TEST_F(ApplicationFlash, SendsContiguousSoftwareInChunksOf2048Bytes)
{
    PeerDevice peer(bootloader.script(), product, deviceSerial);
    Application application(peer.device.get(), mainChip(), false, false);
    auto data = pattern(5000, 7);
    StatusLog log;
    ASSERT_TRUE(application.sendSoftware(data, log.handler()));
    const auto requests = everyRequest(peer, application);
    // 5000 bytes split into 2048 + 2048 + 904, at offsets 0, 2048 and 4096; the last chunk is sent
    // at its own length without padding.
    const std::vector<UpdateFields> expected{
        {mainChipId, 1, 0, 0, 5000, {}},
        {mainChipId, 0, 0, 0, 2048, {data.begin(), data.begin() + 2048}},
        {mainChipId, 0, 0, 2048, 2048, {data.begin() + 2048, data.begin() + 4096}},
        {mainChipId, 0, 0, 4096, 904, {data.begin() + 4096, data.end()}},
        {mainChipId, 6, 0, 0, 0, {}},
    };
    EXPECT_EQ(requests, expected);
    // The fractions are bytes sent over the total: 2048/5000 = 0.4096, 4096/5000 = 0.8192, then
    // 1.0.
    EXPECT_EQ(log.fractionsOf("Writing"), (std::vector<std::optional<double>>{std::nullopt, 0.4096, 0.8192, 1.0}));

    // Empty software still gets a start, with length 0, and a validation, but no write between
    // them.
    std::vector<uint8_t> none;
    ASSERT_TRUE(application.sendSoftware(none, {}));
    const auto empty = everyRequest(peer, application);
    // The peer's record continues from the first send: its 5 requests, the finalize of the first
    // everyRequest at index 5, then the start and validation of the empty send at 6 and 7.
    ASSERT_EQ(empty.size(), 8u);
    EXPECT_EQ(empty[6], (UpdateFields{mainChipId, 1, 0, 0, 0, {}}));
    EXPECT_EQ(empty[7].update, 6);
}

TEST_F(ApplicationFlash, PausesAfterTheStartOnlyForChipsThatNeedIt)
{
    for (const uint8_t id : {97, 122, 124, 127, 132})
        EXPECT_TRUE(needsSettleDelay(id)) << int(id);
    // These include direct neighbours of the ids above, such as 96, 123, 126 and 128, so a test
    // for a range of ids would fail here.
    for (const uint8_t id : {0, 96, 123, 126, 128, 255})
        EXPECT_FALSE(needsSettleDelay(id)) << int(id);

    for (const uint8_t id : {uint8_t(127), uint8_t(126)}) {
        const auto clock = std::make_shared<zar::test_support::manual_clock>();
        setBootloaderClock(clock);
        PeerDevice peer(bootloader.script(), product, deviceSerial);
        Application application(peer.device.get(), mainChip(id), false, false);
        // Passed on as a pointer and a size, so it is declared before `flashing`, whose destructor
        // waits for the call to end.
        const auto sector = pattern(8, 1);
        auto flashing = std::async(std::launch::async, [&] {
            return application.sendSoftware({{0, {sector.data(), sector.size()}}}, 8, {});
        });
        if (id == 127) {
            // A pending wait of 4000 ms with one request recorded places the pause between the
            // start and the first write. After 3999 ms a wait of 1 ms must remain, and the last
            // step releases it.
            ASSERT_TRUE(eventually([&] { return clock->waits_for(4000ms); }));
            EXPECT_EQ(peer.peer->updateRequests().size(), 1u);
            clock->advance(3999ms);
            ASSERT_TRUE(eventually([&] { return clock->waits_for(1ms); }));
            clock->advance(1ms);
        }
        // For id 126 the clock is never moved, so the flash can finish only if it does not pause.
        ASSERT_TRUE(eventually([&] { return flashing.wait_for(0s) == std::future_status::ready; })) << int(id);
        EXPECT_TRUE(flashing.get());
    }
}

} // namespace
} // namespace zarorv::Bootloader::test
