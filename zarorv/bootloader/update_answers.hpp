#pragma once

#include "zarorv/messages/message.hpp"
#include "zarorv/util/clock.hpp"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace zarorv::Bootloader {

// What the device has said about one pending update step: handed from the link's read thread,
// which sees every extended response, to the thread waiting for the step.
class UpdateAnswers {
public:
    // Called for every extended response while the step runs. The first one is the answer to the
    // request itself, which the requesting thread evaluates, so it is skipped here.
    void handle(const std::shared_ptr<Message>& message);

    // Forgets the last progress value before the next progress request.
    void expectProgress();
    // The progress value that arrived since expectProgress; empty when none came by `deadline` or
    // the step completed without one.
    std::optional<uint32_t> waitForProgress(Clock& clock, Clock::TimePoint deadline);
    // Whether the step completed by `deadline`.
    bool waitForDone(Clock& clock, Clock::TimePoint deadline);
    bool isDone();

private:
    void setProgress(uint32_t value);
    bool waitUntil(std::unique_lock<std::mutex>& held, Clock& clock, Clock::TimePoint deadline,
                   const std::function<bool()>& ready);

    std::mutex lock;
    std::condition_variable changed;
    bool skipFirst = true;
    bool done = false;
    std::optional<uint32_t> progress;
};

} // namespace zarorv::Bootloader
