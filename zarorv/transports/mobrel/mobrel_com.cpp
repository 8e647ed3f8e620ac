/*
 * Counts, in a number kept by the service, the clients that have enabled a device, so that one
 * client's disabling does not cut off the others. Each change runs as lock, load, store and
 * unlock, because the service's clients share the number. This object remembers whether it is
 * counted itself.
 */
#include "zarorv/events/event_manager.hpp"
#include "zarorv/transports/mobrel.hpp"
#include "zarorv/transports/mobrel/mobrel_text.hpp"
#include "zarorv/transports/transport_error.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace zarorv {
namespace {

using Type = APIEvent::Type;
using namespace std::chrono_literals;

constexpr size_t lockReplySize = 1;
constexpr size_t countReplySize = 20;
constexpr size_t comIgnoredReplySize = 1;
constexpr auto lockPatience = 1000ms;
constexpr auto lockRetryPause = 100ms;

} // namespace

// `sendCommand` is set only once the count has been read; after a failed lock or load it keeps the
// caller's value.
bool Mobrel::enableCommunication(bool enable, bool& sendCommand)
{
    if (!lockCom())
        return false;
    const bool updated = updateComCount(enable, sendCommand);
    std::string reply;
    // Also after a failed update, so the other clients need not wait for the lock to expire.
    if (!request(" unlock com", reply, comIgnoredReplySize)) {
        // A failed update has already reported its own event.
        if (updated)
            addTransportError(Type::MobrelSendError);
        return false;
    }
    return updated;
}

bool Mobrel::lockCom()
{
    const auto start = std::chrono::steady_clock::now();
    while (true) {
        std::string reply;
        if (!request(" lock com 1000", reply, lockReplySize))
            return false;
        if (reply == "1")
            return true;
        std::this_thread::sleep_for(lockRetryPause);
        // Checked after the pause, so the lock is asked for at least once and at most ten times.
        if (std::chrono::steady_clock::now() - start >= lockPatience) {
            addTransportError(Type::MobrelMutexError);
            return false;
        }
    }
}

bool Mobrel::updateComCount(bool enable, bool& sendCommand)
{
    std::string reply;
    if (!request(" load com", reply, countReplySize)) {
        addTransportError(Type::MobrelIOError);
        return false;
    }
    // An empty reply means nothing is stored yet and counts as zero; text that is no number is an
    // error.
    const std::optional<long long> count = reply.empty() ? 0LL : mobrel::readDecimal(reply);
    if (!count) {
        addTransportError(Type::MobrelUnexpectedResponse);
        return false;
    }
    const long long clients = *count;
    // Enabling always sends. Disabling sends at a count of 0, or of 1 when that one is this
    // client; with 2 clients, or 1 that is another, the device stays enabled.
    sendCommand = enable || clients == 0 || (clients == 1 && enabledByThisClient != enable);
    // Repeating the same request leaves the count alone, so a client is not counted twice.
    if (enable != enabledByThisClient) {
        // A count that went wrong elsewhere is never stored below zero.
        const long long stored = enable ? clients + 1 : std::max(clients - 1, 0LL);
        if (!request(" store com " + std::to_string(stored), reply, comIgnoredReplySize)) {
            addTransportError(Type::MobrelSendError);
            return false;
        }
    }
    // Reached only after any store succeeded, so a retry after a failure still adjusts the count.
    enabledByThisClient = enable;
    return true;
}

} // namespace zarorv
