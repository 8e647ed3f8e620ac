/*
 * Runs one update step from request to final result. The first extended response decides the path:
 * ok ends the step, pending hands over to the polling in finishPendingStep, and other codes fail
 * it. A handler registered before the request goes out collects later answers in a shared
 * UpdateAnswers, so a completion that arrives between the first response and the polling is not
 * lost. Steps on one link must therefore run one after another.
 */
#include "zarorv/bootloader/application.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/bootloader/update_answers.hpp"
#include "zarorv/device/lifetime.hpp"
#include "zarorv/firmware/debug_print.hpp"
#include "zarorv/messages/extended_response_message.hpp"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <set>
#include <string>

namespace zarorv::Bootloader {
namespace {

using namespace std::chrono_literals;

// Limits the wait for one progress answer and is counted from each poll. It is not cut to the
// step's deadline, so a poll sent just before the deadline can still wait its full five seconds.
constexpr auto progressAnswerTimeout = 5000ms;

std::shared_ptr<MessageFilter> everyExtendedResponse()
{
    return std::make_shared<MessageFilter>(Message::Type::ExtendedResponse);
}

// Each step's handler takes every update answer of its link, so two steps on one link would steal
// each other's answers. Debug builds check that none overlap.
#ifndef NDEBUG
class OneStepPerLink {
public:
    explicit OneStepPerLink(const Communication* link) : link(link)
    {
        std::lock_guard guard(lock());
        // The second member of insert's result is false when the link is already in the set, which
        // means another step on it has not ended yet.
        [[maybe_unused]] const bool first = running().insert(link).second;
        assert(first && "two update steps overlap on one device");
    }
    ~OneStepPerLink()
    {
        std::lock_guard guard(lock());
        running().erase(link);
    }
    OneStepPerLink(const OneStepPerLink&) = delete;
    OneStepPerLink& operator=(const OneStepPerLink&) = delete;

private:
    static std::mutex& lock()
    {
        // A function-local static is built on first use, and the language makes that safe when
        // several threads get here together.
        static std::mutex mutex;
        return mutex;
    }
    static std::set<const Communication*>& running()
    {
        static std::set<const Communication*> links;
        return links;
    }

    const Communication* const link;
};
#else
// Without assertions the guard keeps the same constructor but tracks nothing, so sendCommand reads
// the same in both builds.
class OneStepPerLink {
public:
    explicit OneStepPerLink(const Communication*) {}
};
#endif

} // namespace

bool Application::sendCommand(Update update, uint32_t value, uint32_t total, const Progress& progress,
                              std::chrono::milliseconds timeout, std::vector<uint8_t> data)
{
    // In front of the data in place: a caller that left room for the header spares a copy.
    const auto header = makeUpdateRequest({chip.id, update, target, value, total});
    auto request = std::move(data);
    request.insert(request.begin(), header.begin(), header.end());
    // Measured after the header went in, so the limit covers header and data together. Nothing has
    // been sent or registered at this point.
    if (request.size() > maxUpdateRequestSize) {
        debugPrint("An update request of " + std::to_string(request.size()) + " bytes does not fit extended command " +
                   std::to_string(updateCommand));
        return false;
    }
    Communication& link = *device->com;
    const OneStepPerLink oneStep(&link);
    const auto clock = bootloaderClock();
    // Shared with the callback, whose copy of the pointer keeps the collector alive for as long as
    // the callback itself exists.
    const auto answers = std::make_shared<UpdateAnswers>();
    const int handler = link.addMessageCallback(std::make_shared<MessageCallback>(
        [answers](std::shared_ptr<Message> message) { answers->handle(message); }, everyExtendedResponse()));
    // Covers every return below. It is declared after oneStep and so destroyed first: the handler
    // is gone before the link counts as free for the next step.
    const Lifetime unregister([&] { link.removeMessageCallback(handler); });
    // The send callback moves the request out, so it can deliver the bytes only once; a second
    // call would send an emptied vector.
    const auto first = std::dynamic_pointer_cast<ExtendedResponseMessage>(
        link.waitForMessageSync([&] { return link.sendExtendedCommand(updateCommand, std::move(request)); },
                                everyExtendedResponse(), timeout, *clock));
    if (!first) {
        debugPrint("No response from the device");
        return false;
    }
    if (first->command != updateCommand) {
        debugPrint("Unexpected command response");
        return false;
    }
    if (first->response == ExtendedResponseMessage::ok)
        return true;
    if (first->response != ExtendedResponseMessage::pending) {
        debugPrint("Update step " + std::to_string(int(update)) + " for " + chip.name + " refused with code " +
                   std::to_string(first->response));
        return false;
    }
    return finishPendingStep({update, total, timeout}, *answers, progress, *clock);
}

// Entered only after a pending answer. Most updates are polled for progress until they are done or
// out of time, while WriteData and ValidateComponent go straight to the final wait.
bool Application::finishPendingStep(const PendingStep& step, UpdateAnswers& answers, const Progress& progress,
                                    Clock& clock)
{
    // The step's time counts again from the pending answer.
    const auto deadline = clock.now() + step.timeout;
    // Data writes and validation finish on their own; asking them for progress would only slow them.
    if (step.update != Update::WriteData && step.update != Update::ValidateComponent) {
        // Value and total are zero in a poll, and the same bytes serve every round.
        const auto poll = makeUpdateRequest({chip.id, Update::Progress, target, 0, 0});
        while (!answers.isDone() && clock.now() < deadline) {
            // Comes before the send, so that an answer returning at once is already expected.
            answers.expectProgress();
            if (!device->com->sendExtendedCommand(updateCommand, poll)) {
                debugPrint("Failed to send progress request to the device");
                return false;
            }
            // Progress is reported as a fraction capped at 1: with a total of 200, a value of 50
            // gives 0.25 and a value of 300 gives 1.0.
            const auto value = answers.waitForProgress(clock, clock.now() + progressAnswerTimeout);
            // Without a total there is no fraction to show.
            if (value && step.total != 0)
                progress(std::min(1.0, double(*value) / double(step.total)));
            // Tested before the missing value, because the step may finish without answering the
            // last poll. In the other order a finished step would be reported as failed.
            if (answers.isDone())
                break;
            if (!value) {
                debugPrint("No progress response from device");
                return false;
            }
        }
    }
    // Being done is not yet success: the result comes from here, also when the loop above ended
    // early.
    return answers.waitForDone(clock, deadline);
}

} // namespace zarorv::Bootloader
