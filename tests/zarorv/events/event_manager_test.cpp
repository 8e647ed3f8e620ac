/*
 * Exercises an event manager that keeps a bounded list of events, passes them to filtered
 * callbacks, prints them to standard error, and holds errors back per thread. An error normally
 * becomes just the reporting thread's last error; while that thread has a downgrade active it goes
 * to the callbacks and the list as a warning instead. Apart from the singleton check, the tests
 * build their own managers, so ids, lists and print levels start fresh. The printing tests share
 * the process environment and therefore unset the variable when they finish.
 */
#include "tests/zarorv/events/fake_device.hpp"
#include "zarorv/events/event_manager.hpp"
#include "zarorv/events/print_level.hpp"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zarorv {
namespace {

using test::makeDevice;
using Type = APIEvent::Type;
using Severity = APIEvent::Severity;

// Counts overflow markers by adding each comparison's result, true counting as 1.
int markers(const std::vector<APIEvent>& events)
{
    int count = 0;
    for (const auto& event : events)
        count += event.getType() == Type::TooManyEvents;
    return count;
}

// Stored events carry their position in the order they were added as their type.
void addNumbered(EventManager& manager, uint32_t from, uint32_t count)
{
    // Covers from up to, but not including, from + count. The numbers must not coincide with
    // Type::TooManyEvents, which add does not store as an ordinary event and which markers() would
    // count.
    for (uint32_t i = from; i < from + count; ++i)
        manager.add(static_cast<Type>(i), Severity::Info);
}

// Undoes the cast in addNumbered, so a stored event tells which position it was added at.
uint32_t number(const APIEvent& event)
{
    return static_cast<uint32_t>(event.getType());
}

TEST(EventManager, boundsTheListWithOneMarkerAtTheEnd)
{
    // Steps are cumulative: each one adds to what the earlier steps left in the same manager. The
    // oldest and newest fields are event numbers, with the marker left out.
    struct Step {
        uint32_t add;
        size_t size;
        bool marker;
        uint32_t oldest;
        uint32_t newest;
    };
    // At 9999 events the list is still free of a marker. Event 10000 pushes out event 1 and brings
    // the marker, leaving events 2 to 10000 plus the marker, 10000 entries in all. From then on
    // each new event costs the oldest one: 100 more move the front from 3 to 103.
    const std::vector<Step> steps = {
        {9998, 9998, false, 1, 9998}, {1, 9999, false, 1, 9999},      {1, 10000, true, 2, 10000},
        {1, 10000, true, 3, 10001},   {100, 10000, true, 103, 10101},
    };
    EventManager manager;
    uint32_t next = 1;
    for (const auto& step : steps) {
        addNumbered(manager, next, step.add);
        next += step.add;
        const auto events = manager.getEvents();
        // Stops the test on a wrong size, because front() and the index size() - 2 below need a
        // filled list. Reading the list does not empty it, or later steps would come up short.
        ASSERT_EQ(events.size(), step.size) << "after event " << next - 1;
        EXPECT_EQ(markers(events), step.marker ? 1 : 0);
        EXPECT_EQ(number(events.front()), step.oldest);
        // The marker stays behind the real events, so the newest real event is then the last but
        // one.
        const auto& newest = step.marker ? events[events.size() - 2] : events.back();
        EXPECT_EQ(number(newest), step.newest);
        if (step.marker) {
            EXPECT_EQ(events.back().getSeverity(), Severity::Warning);
            EXPECT_EQ(events.back().lockDevice(), nullptr);
        }
    }
}

// On an empty list a reported marker disappears. One place short of the limit the same report
// leaves exactly one marker in the list and event 1 still at the front, where an ordinary event
// would have pushed event 1 out.
TEST(EventManager, neverStoresAMarkerFromOutside)
{
    EventManager manager;
    manager.add(Type::TooManyEvents, Severity::Warning);
    EXPECT_TRUE(manager.getEvents().empty());

    addNumbered(manager, 1, EventManager::eventLimit - 1);
    manager.add(Type::TooManyEvents, Severity::Warning);
    const auto events = manager.getEvents();
    ASSERT_EQ(events.size(), EventManager::eventLimit);
    EXPECT_EQ(number(events.front()), 1u); // nothing dropped for the outside marker
    EXPECT_EQ(markers(events), 1);
}

// Collects what a callback receives. The callback holds a pointer to this object, so the recorder
// must stay in place and alive for as long as the manager may still call it.
struct Recorder {
    std::vector<std::shared_ptr<APIEvent>> events;

    // The default is a null filter, which lets every event through.
    EventCallback callback(std::shared_ptr<EventFilter> filter = {})
    {
        return {[this](std::shared_ptr<APIEvent> event) { events.push_back(std::move(event)); }, std::move(filter)};
    }
};

// With no downgrade active, an error bypasses both callbacks and list and is found through
// getLastError alone. A later error replaces the earlier one.
TEST(EventManager, keepsAnErrorAsTheThreadsLastErrorOnly)
{
    EventManager manager;
    Recorder recorder;
    manager.addEventCallback(recorder.callback());
    manager.add(Type::FailedToWrite, Severity::Error);

    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(manager.getEvents().empty());
    const auto last = manager.getLastError();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->getType(), Type::FailedToWrite);
    EXPECT_EQ(last->getSeverity(), Severity::Error);

    manager.add(Type::FailedToRead, Severity::Error);
    EXPECT_EQ(manager.getLastError()->getType(), Type::FailedToRead);
    // A fresh thread has no last error although this one does. Joining at once keeps the captured
    // manager alive while the thread runs.
    std::thread([&] { EXPECT_FALSE(manager.getLastError().has_value()); }).join();
}

// The downgrade belongs to the thread that began it: a second thread sees it inactive while it is
// active here. During it the error arrives as a warning and leaves no last error.
TEST(EventManager, downgradedErrorReachesCallbacksAndListAsWarning)
{
    EventManager manager;
    Recorder recorder;
    manager.addEventCallback(recorder.callback());
    EXPECT_FALSE(manager.threadErrorDowngradeActive());
    manager.beginThreadErrorDowngrade();
    EXPECT_TRUE(manager.threadErrorDowngradeActive());
    std::thread([&] { EXPECT_FALSE(manager.threadErrorDowngradeActive()); }).join();

    manager.add(Type::FailedToWrite, Severity::Error);
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0]->getSeverity(), Severity::Warning);
    ASSERT_EQ(manager.getEvents().size(), 1u);
    EXPECT_EQ(manager.getEvents()[0].getSeverity(), Severity::Warning);
    EXPECT_FALSE(manager.getLastError().has_value());

    manager.endThreadErrorDowngrade();
    EXPECT_FALSE(manager.threadErrorDowngradeActive());
    // With the downgrade over, the same error is withheld again, so the recorder stays at one
    // event.
    manager.add(Type::FailedToWrite, Severity::Error);
    EXPECT_EQ(recorder.events.size(), 1u);
}

// An unmatched end must not unbalance the state; a plain counter, for instance, would drop to -1
// and read as active.
TEST(EventManager, endingADowngradeThatNeverBeganChangesNothing)
{
    EventManager manager;
    manager.endThreadErrorDowngrade();
    EXPECT_FALSE(manager.threadErrorDowngradeActive());
}

TEST(EventManager, callbacksGetConsecutiveIdsAndRunInThatOrder)
{
    EventManager manager;
    std::vector<int> calls;
    // The empty braces in second place give the callback no filter.
    const int first = manager.addEventCallback({[&](auto) { calls.push_back(1); }, {}});
    const int second = manager.addEventCallback({[&](auto) { calls.push_back(2); }, {}});
    EXPECT_EQ(second, first + 1);
    manager.add(Type::FailedToRead, Severity::Info);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    EXPECT_TRUE(manager.removeEventCallback(first));
    // The id is gone after the first removal, so a second attempt reports failure.
    EXPECT_FALSE(manager.removeEventCallback(first));
    EXPECT_EQ(manager.addEventCallback({[](auto) {}, {}}), second + 1); // ids are never reused
    manager.add(Type::FailedToRead, Severity::Info);
    // The second event adds a single 2, since callback 1 was removed and the newest callback
    // records nothing.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

// Of the three events, the first matches the filter in type and serial, the second has another
// serial and the third another type. The unfiltered recorder gets all three.
TEST(EventManager, eachCallbackGetsItsOwnCopyThroughItsFilter)
{
    EventManager manager;
    const auto device = makeDevice("XQ0001");
    Recorder all;
    Recorder disconnects;
    manager.addEventCallback(all.callback());
    manager.addEventCallback(disconnects.callback(
        std::make_shared<EventFilter>(EventFilter{Type::DeviceDisconnected, Severity::Any, false, nullptr, "XQ0001"})));

    manager.add(Type::DeviceDisconnected, Severity::Warning, device);
    manager.add(Type::DeviceDisconnected, Severity::Warning, makeDevice("XQ0002"));
    manager.add(Type::FailedToRead, Severity::Info, device);

    EXPECT_EQ(all.events.size(), 3u);
    ASSERT_EQ(disconnects.events.size(), 1u);
    // The addresses differ, so a callback that changes or keeps its event does not affect what
    // another one received.
    EXPECT_NE(disconnects.events[0].get(), all.events[0].get());
    EXPECT_EQ(disconnects.events[0]->getSerialText(), "XQ0001");
}

// An exception must not leave add or stop the callbacks behind the one that threw. A
// std::exception is reported with its what() text, while a thrown int has none and is reported as
// unknown.
TEST(EventManager, throwingCallbackIsSkippedAndReported)
{
    EventManager manager;
    Recorder after;
    manager.addEventCallback({[](auto) { throw std::runtime_error("boom"); }, {}});
    manager.addEventCallback({[](auto) { throw 42; }, {}});
    manager.addEventCallback(after.callback());

    ::testing::internal::CaptureStderr();
    manager.add(Type::FailedToRead, Severity::Info);
    const std::string printed = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(after.events.size(), 1u);
    EXPECT_NE(printed.find("boom"), std::string::npos);
    EXPECT_NE(printed.find("unknown exception"), std::string::npos);
}

TEST(EventManager, parsesThePrintLevel)
{
    struct Case {
        const char* value;
        // An empty optional means no usable level and differs from 0, which prints everything.
        std::optional<uint8_t> level;
    };
    // Leading white space and a sign are accepted, and text after the digits is ignored, but
    // without a digit there is no level. The number is cut to eight bits: 288 - 256 gives 32, and
    // -1 gives 255.
    const std::vector<Case> cases = {
        {nullptr, std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"0", 0},
        {"16", 16},
        {"32", 32},
        {"48", 48},
        {"64", 64},
        {" +32x", 32},
        {"\t48 errors", 48},
        {"288", 32},
        {"-1", 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsePrintLevel(c.value), c.level) << (c.value ? c.value : "unset");
}

TEST(EventManager, printsEventsAtOrAboveTheLevelFromTheEnvironment)
{
    const std::string info = "API Info: A read operation failed.\n";
    const std::string warning = "API Warning: A read operation failed.\n";
    const std::string error = "API Error: A read operation failed.\n";
    struct Case {
        const char* value;
        std::string printed;
    };
    // Each case reports an info, a warning, an error and a downgraded error, hence error twice. An
    // event is printed when its severity reaches the level, so 32 drops the info, 48 the warning
    // too, and 64 everything.
    const std::vector<Case> cases = {
        {nullptr, ""},
        {"abc", ""},
        {"0", info + warning + error + error},
        {"16", info + warning + error + error},
        {"32", warning + error + error},
        {"48", error + error},
        {"64", ""},
        {" +32x", warning + error + error},
    };
    for (const auto& c : cases) {
        if (c.value)
            setenv(printEventsVariable, c.value, 1);
        else
            unsetenv(printEventsVariable);
        // A manager settles its level at its first event, so each case needs a new one, built
        // after the variable is set.
        EventManager manager;
        ::testing::internal::CaptureStderr();
        manager.add(Type::FailedToRead, Severity::Info);
        manager.add(Type::FailedToRead, Severity::Warning);
        manager.add(Type::FailedToRead, Severity::Error);
        // A downgraded error is still printed as an error.
        manager.beginThreadErrorDowngrade();
        manager.add(Type::FailedToRead, Severity::Error);
        manager.endThreadErrorDowngrade();
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed, c.printed) << (c.value ? c.value : "unset");
    }
    // The environment outlives the test, and a leftover level would make other tests print.
    unsetenv(printEventsVariable);
}

// Level 64 silences errors and level 0 would let them through, so the second error would show up
// if the variable were read again.
TEST(EventManager, readsThePrintLevelOnceAtTheFirstEvent)
{
    setenv(printEventsVariable, "64", 1);
    EventManager manager;
    ::testing::internal::CaptureStderr();
    manager.add(Type::FailedToRead, Severity::Error);
    setenv(printEventsVariable, "0", 1);
    manager.add(Type::FailedToRead, Severity::Error);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    unsetenv(printEventsVariable);
}

TEST(EventManager, instanceIsOneAndTheSame)
{
    EXPECT_EQ(&EventManager::GetInstance(), &EventManager::GetInstance());
}

// Even threads downgrade their errors and have everything delivered; odd threads have their errors
// withheld. Checking exact totals shows that no report is lost or doubled under contention.
TEST(EventManager, takesReportsFromManyThreads)
{
    constexpr int threads = 8;
    constexpr int perThread = 500;
    EventManager manager;
    // Atomic, so the count does not depend on the manager running callbacks one at a time.
    std::atomic<int> delivered{0};
    manager.addEventCallback({[&](auto) { ++delivered; }, {}});

    std::vector<std::thread> reporters;
    for (int t = 0; t < threads; ++t) {
        // The thread number is captured by value because the loop changes it while the threads
        // run.
        reporters.emplace_back([&, t] {
            if (t % 2 == 0)
                manager.beginThreadErrorDowngrade();
            for (int i = 0; i < perThread; ++i)
                manager.add(i % 2 ? Type::FailedToRead : Type::FailedToWrite, i % 3 ? Severity::Info : Severity::Error);
            if (t % 2 == 1) {
                EXPECT_TRUE(manager.getLastError().has_value());
            }
        });
    }
    // The threads use locals of this test by reference, and the totals are final only once all
    // have ended.
    for (auto& reporter : reporters)
        reporter.join();

    // Errors of the odd threads (one in three of their reports) reach neither callbacks nor list.
    const int errorsPerThread = (perThread + 2) / 3;
    // Every third index from 0 to 498 is an error, 502 / 3 = 167 per thread, which gives 4000 - 4
    // * 167 = 3332. That is below the list's limit, so nothing is dropped and the list size must
    // match the deliveries.
    const int expected = threads * perThread - (threads / 2) * errorsPerThread;
    EXPECT_EQ(delivered.load(), expected);
    EXPECT_EQ(manager.getEvents().size(), static_cast<size_t>(expected));
}

} // namespace
} // namespace zarorv
