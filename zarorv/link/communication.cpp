#include "zarorv/link/communication.hpp"

#include "zarorv/events/event_manager.hpp"
#include "zarorv/link/commands.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace zarorv {
namespace {

// Shared by every link, so an id never names callbacks of two links.
std::atomic<int> nextMessageCallbackId{1};
// Transports flag a lost link without waking a request's waiter, which looks at the flag this often.
constexpr std::chrono::milliseconds disconnectCheck{10};

// Errors that message callbacks report stay errors, also on a thread that downgrades its own.
class ErrorsStayErrors {
public:
    ErrorsStayErrors() : wasDowngrading(EventManager::GetInstance().threadErrorDowngradeActive())
    {
        if (wasDowngrading)
            EventManager::GetInstance().endThreadErrorDowngrade();
    }
    ~ErrorsStayErrors()
    {
        if (wasDowngrading)
            EventManager::GetInstance().beginThreadErrorDowngrade();
    }
    ErrorsStayErrors(const ErrorsStayErrors&) = delete;
    ErrorsStayErrors& operator=(const ErrorsStayErrors&) = delete;

private:
    const bool wasDowngrading;
};

} // namespace

Communication::Communication(ReportFunction report, std::unique_ptr<Driver> driver,
                             PacketizerFactory makeConfiguredPacketizer, std::unique_ptr<Encoder> encoder,
                             std::unique_ptr<Decoder> decoder)
    : makeConfiguredPacketizer(std::move(makeConfiguredPacketizer)), encoder(std::move(encoder)),
      decoder(std::move(decoder)), driver(std::move(driver)), report(std::move(report))
{}

Communication::~Communication()
{
    if (driver && driver->isOpen()) {
        stopThreads();
        driver->close();
    } else if (readTaskThread.joinable()) {
        stopThreads();
    }
    // Still joinable only when the last owner let go on the read thread itself, which the library
    // never does; joining would throw, so the thread is left to end on its own.
    if (readTaskThread.joinable())
        readTaskThread.detach();
}

bool Communication::open()
{
    if (driver->isOpen()) {
        report(APIEvent::Type::DeviceCurrentlyOpen, APIEvent::Severity::Error);
        return false;
    }
    // The read thread waits for bytes whenever it is not paused, so it may read them itself.
    driver->letWaitersRead();
    if (!driver->open())
        return false;
    ++opens;
    startThreads();
    return true;
}

bool Communication::close()
{
    if (!driver->isOpen() && !driver->isDisconnected()) {
        report(APIEvent::Type::DeviceCurrentlyClosed, APIEvent::Severity::Error);
        return false;
    }
    stopThreads();
    return driver->close();
}

bool Communication::isOpen()
{
    return driver->isOpen();
}

bool Communication::isDisconnected()
{
    return driver->isDisconnected();
}

void Communication::startThreads()
{
    joinReadTask();
    closing = false;
    readTaskThread = std::thread(&Communication::readTask, this);
}

void Communication::stopThreads()
{
    {
        std::lock_guard lock(pauseReadTaskLock);
        readsPaused = false;
        closing = true;
    }
    pauseReadTask.notify_all();
    if (driver)
        driver->wakeRxWaiters();
    joinReadTask();
}

void Communication::joinReadTask()
{
    if (readTaskThread.joinable() && readTaskThread.get_id() != std::this_thread::get_id())
        readTaskThread.join();
}

void Communication::pauseReads()
{
    std::unique_lock lock(pauseReadTaskLock);
    readsPaused = true;
    // A callback pausing its own read thread is inside the pass it would wait for.
    passEnded.wait(lock, [this] { return !passUnderWay || passThread == std::this_thread::get_id(); });
}

void Communication::resumeReads()
{
    std::lock_guard lock(pauseReadTaskLock);
    if (readsPaused) {
        readsPaused = false;
        pauseReadTask.notify_one();
    }
}

bool Communication::readsArePaused()
{
    std::lock_guard lock(pauseReadTaskLock);
    return readsPaused;
}

void Communication::readTask()
{
    auto& events = EventManager::GetInstance();
    events.beginThreadErrorDowngrade();
    markReadLoop(true);
    uint64_t seen = 0;
    while (!closing) {
        waitWhilePaused();
        const bool newBytes = waitForNewBytes(seen);
        if (!(newBytes || packetizer->awaitsRestOfPacket()) || !beginPass())
            continue;
        // A packet still incomplete after a whole wake timeout without a byte never completes:
        // the bytes behind its header would wait for it for good.
        if (!newBytes)
            packetizer->dropIncompletePacket(driver->readBuffer);
        seen = driver->readBuffer.written();
        handleInput(driver->readBuffer);
        driver->bytesConsumed();
        endPass(seen);
    }
    markReadLoop(false);
    events.endThreadErrorDowngrade();
}

void Communication::markReadLoop(bool running)
{
    {
        std::lock_guard lock(pauseReadTaskLock);
        readLoop = running ? std::optional(std::this_thread::get_id()) : std::nullopt;
    }
    passEnded.notify_all();
}

void Communication::waitWhilePaused()
{
    std::unique_lock lock(pauseReadTaskLock);
    pauseReadTask.wait(lock, [this] { return !readsPaused || closing; });
}

bool Communication::waitForNewBytes(uint64_t seen)
{
    // Bytes the last pass saw and left are a partial packet: waking for them again would spin.
    const RingBuffer& ring = driver->readBuffer;
    const auto woken = [&] { return closing || (ring.written() > seen && ring.size() >= readTaskWakeLimit); };
    // Only a packet left incomplete needs a time-out; an idle link sleeps until bytes or a close come.
    if (packetizer->awaitsRestOfPacket())
        return driver->waitForRxUntil(woken, readTaskWakeTimeout);
    driver->waitForRxWithoutTimeout(woken);
    return true;
}

bool Communication::beginPass()
{
    std::lock_guard lock(pauseReadTaskLock);
    if (readsPaused || closing)
        return false;
    passUnderWay = true;
    passThread = std::this_thread::get_id();
    return true;
}

void Communication::endPass(uint64_t handled)
{
    {
        std::lock_guard lock(pauseReadTaskLock);
        passUnderWay = false;
        handedOn = handled;
    }
    passEnded.notify_all();
}

void Communication::awaitBytesArrived(std::unique_lock<std::mutex>& lock, Clock& clock)
{
    const uint64_t arrived = driver->readBuffer.written();
    lock.unlock();
    {
        std::unique_lock passes(pauseReadTaskLock);
        const auto cannotGoOn = [&] {
            return !readLoop || *readLoop == std::this_thread::get_id() || readsPaused || closing;
        };
        // A loop that has not taken bytes in for a whole wake time-out is stuck, not late.
        clock.waitUntil(passes, passEnded, clock.now() + readTaskWakeTimeout,
                        [&] { return handedOn >= arrived || cannotGoOn(); });
    }
    lock.lock();
}

void Communication::handleInput(RingBuffer& bytes)
{
    if (!packetizer->input(bytes))
        return;
    for (const auto& packet : packetizer->output()) {
        std::shared_ptr<Message> message;
        if (decoder->decode(message, packet))
            dispatchMessage(message);
    }
}

bool Communication::writeBytes(const std::vector<uint8_t>& bytes)
{
    return driver->write(bytes);
}

bool Communication::sendCommand(uint8_t command, std::vector<uint8_t> arguments)
{
    std::vector<uint8_t> packet;
    if (!encoder->encodeCommand(*packetizer, packet, command, arguments))
        return false;
    return writeBytes(packet);
}

bool Communication::sendCommandByte(uint8_t command, uint8_t argument)
{
    return sendCommand(command, {argument});
}

bool Communication::sendExtendedCommand(uint16_t extendedCommand, std::vector<uint8_t> data)
{
    if (data.size() > std::numeric_limits<uint16_t>::max())
        return false;
    std::vector<uint8_t> arguments;
    arguments.reserve(4 + data.size());
    wire::appendU16(arguments, extendedCommand);
    wire::appendU16(arguments, static_cast<uint16_t>(data.size()));
    arguments.insert(arguments.end(), data.begin(), data.end());
    return sendCommand(static_cast<uint8_t>(Command::ExtendedCommand), std::move(arguments));
}

int Communication::addMessageCallback(const std::shared_ptr<MessageCallback>& callback)
{
    std::lock_guard lock(messageCallbacksLock);
    const int id = nextMessageCallbackId++;
    messageCallbacks.emplace(id, callback);
    return id;
}

bool Communication::removeMessageCallback(int id)
{
    std::lock_guard lock(messageCallbacksLock);
    messageCallbacks.erase(id);
    return true;
}

void Communication::dispatchMessage(const std::shared_ptr<Message>& message)
{
    std::lock_guard lock(messageCallbacksLock);
    const ErrorsStayErrors errorsStayErrors;
    for (const auto& [id, callback] : messageCallbacks) {
        if (closing)
            return;
        callback->callIfMatch(message);
    }
    if (!closing)
        offerToPendingRequest(message);
}

void Communication::offerToPendingRequest(const std::shared_ptr<Message>& message)
{
    {
        std::lock_guard lock(pendingLock);
        if (!pending || !pending->filter->match(message))
            return;
        pending->reply = message;
    }
    replyArrived.notify_one();
}

void Communication::waitForReply(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds timeout, Clock& clock)
{
    const auto deadline = clock.now() + timeout;
    const auto replied = [this] { return pending->reply != nullptr; };
    // A link closed meanwhile answers nothing more.
    while (!replied() && !driver->isDisconnected() && !closing) {
        const auto now = clock.now();
        if (now >= deadline) {
            // A reply that reached the host in time counts, though the read loop has yet to hand
            // it on: how busy the machine is must not decide whether a device answered.
            awaitBytesArrived(lock, clock);
            return;
        }
        clock.waitUntil(lock, replyArrived, std::min(deadline, now + disconnectCheck), replied);
    }
}

std::shared_ptr<Message> Communication::waitForMessageSync(const std::function<bool()>& onceWaitingDo,
                                                           std::shared_ptr<MessageFilter> filter,
                                                           std::chrono::milliseconds timeout)
{
    return waitForMessageSync(onceWaitingDo, std::move(filter), timeout, *Clock::steady());
}

std::shared_ptr<Message> Communication::waitForMessageSync(const std::function<bool()>& onceWaitingDo,
                                                           std::shared_ptr<MessageFilter> filter,
                                                           std::chrono::milliseconds timeout, Clock& clock)
{
    std::lock_guard oneRequestAtATime(syncMessageLock);
    std::unique_lock lock(pendingLock);
    pending.emplace(PendingRequest{filter ? std::move(filter) : std::make_shared<MessageFilter>(), nullptr});
    // Sent without the lock: a send that blocks must not hold up the read thread's dispatch.
    lock.unlock();
    const bool sent = onceWaitingDo();
    lock.lock();
    if (sent)
        waitForReply(lock, timeout, clock);
    auto reply = sent ? std::move(pending->reply) : nullptr;
    pending.reset();
    return reply;
}

} // namespace zarorv
