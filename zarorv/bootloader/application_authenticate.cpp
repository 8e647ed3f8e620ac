#include "zarorv/bootloader/application.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/bootloader/challenge.hpp"
#include "zarorv/bootloader/field_bytes.hpp"
#include "zarorv/firmware/debug_print.hpp"
#include "zarorv/messages/main51_message.hpp"

#include <string>

namespace zarorv::Bootloader {
namespace {

using namespace std::chrono_literals;

constexpr uint8_t challengeCommand = 0xA2;
constexpr auto challengeTimeout = 200ms;
// The nonce's two words, then one byte more.
constexpr size_t challengeAnswerSize = 9;

} // namespace

bool Application::authenticate()
{
    bool found = false;
    const auto modelKey = getModelKey(*device, &found);
    if (!found) {
        debugPrint("Failed to get model key (not implemented)");
        return false;
    }
    uint32_t expected[2] = {};
    uint64_t challenge = 0;
    if (!makeChallenge(Device::serialTextToNumber(device->getSerial()), expected, challenge, modelKey))
        return false;
    std::vector<uint8_t> words(8);
    writeUInt32LE(words.data(), static_cast<uint32_t>(challenge));
    writeUInt32LE(words.data() + 4, static_cast<uint32_t>(challenge >> 32));
    Communication& link = *device->com;
    const auto reply = std::dynamic_pointer_cast<Main51Message>(link.waitForMessageSync(
        [&] { return link.sendCommand(challengeCommand, words); },
        std::make_shared<MessageFilter>(Message::Type::Main51), challengeTimeout, *bootloaderClock()));
    if (!reply) {
        debugPrint("No response from the device");
        return false;
    }
    if (reply->data.size() != challengeAnswerSize) {
        debugPrint("The answer to the challenge holds " + std::to_string(reply->data.size()) + " bytes, not " +
                   std::to_string(challengeAnswerSize));
        return false;
    }
    if (readUInt32LE(reply->data.data()) != expected[0] || readUInt32LE(reply->data.data() + 4) != expected[1]) {
        debugPrint("The device did not answer the challenge with its nonce");
        return false;
    }
    return true;
}

} // namespace zarorv::Bootloader
