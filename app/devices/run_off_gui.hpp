#pragma once

#include "app/application/log_event.hpp"
#include "app/devices/device_work.hpp"
#include "app/devices/thread_handover.hpp"

#include <QObject>
#include <QPointer>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace zar::zel {

// `work` as a task that never throws: what it throws is logged as an error and the task gives its
// result type's default, which every caller takes as failure. An exception would otherwise be
// rethrown on the GUI thread, through the event loop, and end the program.
template <typename Work>
auto without_exceptions(Work work)
{
    return [work = std::move(work)]() mutable -> std::invoke_result_t<Work> {
        try {
            return work();
        } catch (const std::exception& error) {
            log_event(QString("Device work failed: ") + error.what(), core::event_level::error);
        } catch (...) {
            log_event("Device work failed: unknown error", core::event_level::error);
        }
        return {};
    };
}

// Runs `work`, which may wait for a device, on the global thread pool and hands its result to `done`
// on the GUI thread. When `context` is destroyed first the result is dropped: `done` never runs, so
// it may use `context` freely, and it may even end with `context` gone. `work` must not touch widgets.
// The work counts as device work until `done` has returned, whatever becomes of `context`: what
// waits for the device to be idle (a detach, a list refresh, a flash) comes after the answer and
// after any work the answer starts. Asked for while a flash is pending or running, the work starts
// once the flash has ended, unless `context` is gone by then. A work that throws hands `done` its
// result type's default.
template <typename Work, typename Done>
void run_off_gui(QObject* context, Work work, Done done)
{
    using result = std::invoke_result_t<Work>;
    device_work& counter = device_work::instance();
    auto start = [work = without_exceptions(std::move(work)), receiver = QPointer<QObject>(context),
                  done = std::move(done), &counter]() mutable {
        counter.started();
        start_on_pool(
            [work = std::move(work), receiver = std::move(receiver), done = std::move(done), &counter]() mutable {
                result value = work();
                // Handed to the counter, which lives as long as the program, so the work always ends.
                post_to(&counter, [value = std::move(value), receiver = std::move(receiver), done = std::move(done),
                                   &counter]() mutable {
                    if (receiver)
                        done(std::move(value));
                    counter.ended();
                });
            });
    };
    // std::function copies what it holds.
    counter.when_free(context, [start = std::make_shared<decltype(start)>(std::move(start))] { (*start)(); });
}

} // namespace zar::zel
