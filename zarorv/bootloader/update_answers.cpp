#include "zarorv/bootloader/update_answers.hpp"

#include "zarorv/bootloader/update_request.hpp"
#include "zarorv/firmware/debug_print.hpp"
#include "zarorv/messages/extended_response_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <string>
#include <utility>

namespace zarorv::Bootloader {
namespace {

// {u16 type, u16 length} in front of every answer's data.
constexpr size_t responseHeaderSize = 4;
constexpr uint16_t genericReturnType = 0;
// A command header response: the response header, then the 14-byte header with `total` at its end.
constexpr size_t headerResponseSize = responseHeaderSize + CommandHeader::size;
constexpr size_t headerResponseTotalOffset = responseHeaderSize + 10;

} // namespace

void UpdateAnswers::handle(const std::shared_ptr<Message>& message)
{
    {
        std::lock_guard guard(lock);
        if (std::exchange(skipFirst, false))
            return;
    }
    const auto* answer = dynamic_cast<const ExtendedResponseMessage*>(message.get());
    if (!answer)
        return;
    if (answer->command != updateCommand) {
        debugPrint("Ignored an answer to extended command " + std::to_string(answer->command) +
                   " while an update step runs");
        return;
    }
    if (answer->response == ExtendedResponseMessage::ok) {
        {
            std::lock_guard guard(lock);
            done = true;
        }
        changed.notify_all();
        return;
    }
    if (answer->response != ExtendedResponseMessage::pending) {
        debugPrint("Unexpected response from the device: Not ok or pending");
        return;
    }
    const auto& data = answer->data;
    if (data.size() < responseHeaderSize) {
        debugPrint("Message data size shorter than ResponseHeader");
        return;
    }
    const uint16_t type = wire::loadU16(data.data());
    if (type == updateCommand) {
        // The length field is the device's word; the bytes actually there decide what is read.
        if (wire::loadU16(data.data() + 2) != CommandHeader::size || data.size() < headerResponseSize) {
            debugPrint("Expected command header response");
            return;
        }
        setProgress(wire::loadU32(data.data() + headerResponseTotalOffset));
    } else if (type == genericReturnType) {
        setProgress(0);
    } else {
        debugPrint("Expected generic return response");
    }
}

void UpdateAnswers::setProgress(uint32_t value)
{
    {
        std::lock_guard guard(lock);
        progress = value;
    }
    changed.notify_all();
}

void UpdateAnswers::expectProgress()
{
    std::lock_guard guard(lock);
    progress.reset();
}

std::optional<uint32_t> UpdateAnswers::waitForProgress(Clock& clock, Clock::TimePoint deadline)
{
    std::unique_lock held(lock);
    // A final ok may answer a progress request in place of a progress value.
    waitUntil(held, clock, deadline, [this] { return progress || done; });
    return progress;
}

bool UpdateAnswers::waitForDone(Clock& clock, Clock::TimePoint deadline)
{
    std::unique_lock held(lock);
    return waitUntil(held, clock, deadline, [this] { return done; });
}

bool UpdateAnswers::isDone()
{
    std::lock_guard guard(lock);
    return done;
}

bool UpdateAnswers::waitUntil(std::unique_lock<std::mutex>& held, Clock& clock, Clock::TimePoint deadline,
                              const std::function<bool()>& ready)
{
    // A clock's wait may end early; only the deadline ends the wait.
    while (!ready() && clock.now() < deadline)
        clock.waitUntil(held, changed, deadline, ready);
    return ready();
}

} // namespace zarorv::Bootloader
