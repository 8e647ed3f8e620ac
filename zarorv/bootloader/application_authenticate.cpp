/*
 * Checks that the device can undo the double encryption of a challenge. The challenge is made from
 * the device's serial number and model key and sent as command 0xA2. The reply must carry the
 * plain nonce back within 200 ms, and each failure short of that ends in false.
 */
#include "zarorv/bootloader/application.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/bootloader/challenge.hpp"
#include "zarorv/firmware/debug_print.hpp"
#include "zarorv/messages/main51_message.hpp"

#include <string>

namespace zarorv::Bootloader {
namespace {

using namespace std::chrono_literals;

constexpr uint8_t applicationChallengeCommand = 0xA2;
constexpr auto applicationChallengeTimeout = 200ms;
// The nonce's two words, then one byte more.
constexpr size_t challengeAnswerSize = 9;

} // namespace

bool Application::authenticate()
{
    const auto challenge = challengeFor(*device, Device::serialTextToNumber(device->getSerial()));
    if (!challenge)
        return false;
    const auto words = challenge->bytes();
    Communication& link = *device->com;
    // The cast gives null both when nothing arrived in time and when the message is of another
    // class, so one test covers both.
    const auto reply = std::dynamic_pointer_cast<Main51Message>(link.waitForMessageSync(
        [&] {
            return link.sendCommand(applicationChallengeCommand, {words.begin(), words.end()});
        },
        std::make_shared<MessageFilter>(Message::Type::Main51), applicationChallengeTimeout, *bootloaderClock()));
    if (!reply) {
        debugPrint("No response from the device");
        return false;
    }
    // This check must come before answeredBy, which reads eight bytes from a bare pointer and
    // knows no length. The ninth byte is required but not compared.
    if (reply->data.size() != challengeAnswerSize) {
        debugPrint("The answer to the challenge holds " + std::to_string(reply->data.size()) + " bytes, not " +
                   std::to_string(challengeAnswerSize));
        return false;
    }
    if (!challenge->answeredBy(reply->data.data())) {
        debugPrint("The device did not answer the challenge with its nonce");
        return false;
    }
    return true;
}

} // namespace zarorv::Bootloader
