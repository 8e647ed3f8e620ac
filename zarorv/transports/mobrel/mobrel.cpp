#include "zarorv/transports/mobrel.hpp"

#include "zarorv/events/error_downgrade_scope.hpp"
#include "zarorv/events/event_manager.hpp"
#include "zarorv/transports/mobrel/mobrel_text.hpp"
#include "zarorv/transports/platform/udp_exchange.hpp"
#include "zarorv/transports/platform/udp_socket.hpp"
#include "zarorv/transports/transport_error.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <limits>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace zarorv {
namespace {

using Type = APIEvent::Type;
using namespace std::chrono_literals;

constexpr auto serviceRequestTimeout = 5000ms;
constexpr size_t openReplySize = 512;
constexpr size_t closeReplySize = 1;
constexpr int streamBufferSize = 0x400000;
constexpr size_t receiveChunk = 0x200000;
// A consumer that pops the ring without telling the driver still lets a full ring fill again
// after this long.
constexpr int roomBackstopMs = 100;

bool setOption(int socket, int level, int option, int value)
{
    return ::setsockopt(socket, level, option, &value, sizeof value) == 0;
}

// The local end of the stream as the service knows it: address and port, blank-separated.
std::optional<std::string> localEndText(int socket)
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    char address[INET_ADDRSTRLEN] = {};
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
        ::inet_ntop(AF_INET, &local.sin_addr, address, sizeof address) == nullptr)
        return std::nullopt;
    return std::string(address) + " " + std::to_string(ntohs(local.sin_port));
}

} // namespace

Mobrel::Mobrel(ReportFunction report, orvdevice_t& device, const Endpoint& endpoint)
    : Driver(std::move(report)), device(device), requestSocket(connectedUdpSocket(endpoint.socketAddress))
{}

Mobrel::~Mobrel()
{
    close();
}

bool Mobrel::request(const std::string& command, std::string& reply, size_t largestReply)
{
    return udpExchange(requestSocket.get(), protocolVersionText + command, reply, largestReply,
                       serviceRequestTimeout) == UdpExchangeOutcome::Answered;
}

bool Mobrel::open()
{
    if (streamOpen) {
        addTransportError(Type::DeviceCurrentlyOpen);
        return false;
    }
    std::string reply;
    if (!request(" open", reply, openReplySize)) {
        addTransportError(Type::MobrelIOError);
        return false;
    }
    const auto words = mobrel::splitText(reply, ' ');
    if (words.size() == 1 && words[0] == "0") {
        addTransportError(Type::DeviceDisconnected);
        return false;
    }
    if (words.size() != 2) {
        addTransportError(Type::MobrelUnexpectedResponse);
        return false;
    }
    streamSocket.reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!streamSocket || !setOption(streamSocket.get(), SOL_SOCKET, SO_RCVBUF, streamBufferSize) ||
        !setOption(streamSocket.get(), SOL_SOCKET, SO_SNDBUF, streamBufferSize)) {
        addTransportError(Type::SyscallError);
        return false;
    }
    const auto port = mobrel::readPort(words[1]);
    const auto stream = port ? Endpoint::onLoopback(std::string(words[0]), *port) : std::nullopt;
    if (!stream) {
        addTransportError(Type::MobrelUnexpectedResponse);
        return false;
    }
    if (!connectStream(*stream) || !makeEvents()) {
        addTransportError(Type::SyscallError);
        return false;
    }
    disconnected = false;
    if (!chunk)
        chunk = std::make_unique_for_overwrite<uint8_t[]>(receiveChunk);
    {
        std::lock_guard lock(rxMutex);
        streamReadable = true;
    }
    if (!waitersRead)
        streamThread = std::thread(&Mobrel::streamLoop, this);
    streamOpen = true;
    return true;
}

bool Mobrel::connectStream(const Endpoint& stream)
{
    const int socket = streamSocket.get();
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&stream.socketAddress), sizeof stream.socketAddress) != 0)
        return false;
    // Packets are small and each is awaited: none may wait for the next to fill a segment. The
    // threads wait in poll, so the socket need not block.
    const int flags = ::fcntl(socket, F_GETFL);
    return setOption(socket, IPPROTO_TCP, TCP_NODELAY, 1) && flags >= 0 &&
           ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool Mobrel::makeEvents()
{
    if (stopStream.fd() < 0 && !(stopStream.create() && streamWork.create()))
        return false;
    stopStream.reset();
    streamWork.reset();
    return true;
}

bool Mobrel::close()
{
    closing = true;
    stopReading();
    if (streamOpen) {
        const auto localEnd = localEndText(streamSocket.get());
        std::string reply;
        // A service that is gone or hangs must not keep the device open here: the local side goes
        // all the same, and the next open asks the service afresh.
        if (!localEnd || !request(" close " + *localEnd, reply, closeReplySize))
            EventManager::GetInstance().add(Type::MobrelIOError, APIEvent::Severity::Warning);
    }
    {
        std::lock_guard lock(sendLock);
        streamSocket.reset();
    }
    streamOpen = false;
    closing = false;
    return true;
}

void Mobrel::stopReading()
{
    stopStream.signal();
    if (streamThread.joinable())
        streamThread.join();
    std::unique_lock lock(rxMutex);
    streamReadable = false;
    rxCondition.wait(lock, [this] { return !reading; });
}

void Mobrel::lose(Type type)
{
    if (disconnected.exchange(true))
        return;
    {
        // Reported as the stream's own thread reports it, whichever thread met the loss.
        const ErrorDowngradeScope downgrade;
        addTransportError(type);
    }
    wakeRxWaiters();
    wakeBlockedWriters();
}

bool Mobrel::pushWrite(const std::vector<uint8_t>& bytes)
{
    std::lock_guard lock(sendLock);
    // A write that raced a close goes the way of the writes a close drops.
    if (streamSocket && !closing)
        sendAll(bytes);
    return true;
}

void Mobrel::sendAll(const std::vector<uint8_t>& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size() && !closing) {
        const ssize_t put = ::send(streamSocket.get(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (put > 0) {
            sent += static_cast<size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put == 0 || errno != EAGAIN) {
            lose(Type::MobrelSendError);
            return;
        }
        short revents = 0;
        const auto readiness = waitReady(streamSocket.get(), POLLOUT, stopStream, revents);
        if (readiness == Readiness::Failed)
            lose(Type::MobrelPollError);
        if (readiness != Readiness::Ready)
            return;
    }
}

void Mobrel::letWaitersRead()
{
    waitersRead = true;
}

void Mobrel::wakeRxWaiters()
{
    Driver::wakeRxWaiters();
    // A waiter reading the stream sleeps in poll, not on the condition.
    if (waitersRead)
        streamWork.signal();
}

void Mobrel::bytesConsumed()
{
    // Pairs with the fence in roomToReceive: either the reader sees the room or this sees its wish.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (waitingForRoom.exchange(false))
        streamWork.signal();
}

bool Mobrel::roomToReceive()
{
    if (readBuffer.size() < readBuffer.capacity())
        return true;
    waitingForRoom = true;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (readBuffer.size() == readBuffer.capacity())
        return false;
    waitingForRoom = false;
    return true;
}

bool Mobrel::awaitRx(std::unique_lock<std::mutex>& lock, const std::function<bool()>& predicate,
                     std::optional<Clock::TimePoint> deadline, Clock& clock)
{
    if (!waitersRead)
        return Driver::awaitRx(lock, predicate, deadline, clock);
    const auto mayRead = [this] { return streamReadable && !reading && !disconnected && !closing; };
    const auto wakes = [&] { return predicate() || mayRead(); };
    while (!predicate()) {
        if (!mayRead()) {
            if (!deadline)
                rxCondition.wait(lock, wakes);
            else if (!clock.waitUntil(lock, rxCondition, *deadline, wakes))
                return predicate();
            continue;
        }
        reading = true;
        lock.unlock();
        int timeoutMs = -1;
        if (deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - clock.now());
            timeoutMs = static_cast<int>(std::clamp<int64_t>(left.count(), 0, std::numeric_limits<int>::max()));
        }
        receiveOnce(timeoutMs);
        lock.lock();
        reading = false;
        // Another waiter may read now, or a close go on.
        rxCondition.notify_all();
        if (deadline && clock.now() >= *deadline)
            return predicate();
    }
    return true;
}

void Mobrel::streamLoop()
{
    const ErrorDowngradeScope downgrade;
    while (!disconnected && !closing && receiveOnce(-1)) {
    }
}

bool Mobrel::receiveOnce(int timeoutMs)
{
    // While the ring is full the bytes wait in the socket, and TCP holds the service back.
    const bool room = roomToReceive();
    if (!room)
        timeoutMs = timeoutMs < 0 ? roomBackstopMs : std::min(timeoutMs, roomBackstopMs);
    pollfd waits[3] = {{streamSocket.get(), static_cast<short>(room ? POLLIN : 0), 0},
                       {stopStream.fd(), POLLIN, 0},
                       {streamWork.fd(), POLLIN, 0}};
    const int ready = ::poll(waits, 3, timeoutMs);
    if (ready < 0 && errno != EINTR) {
        lose(Type::MobrelPollError);
        return false;
    }
    if (ready <= 0 || waits[1].revents != 0)
        return true;
    if (waits[2].revents != 0)
        streamWork.reset();
    return !room || (waits[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0 || receive();
}

bool Mobrel::receive()
{
    const size_t room = readBuffer.capacity() - readBuffer.size();
    const ssize_t got = ::recv(streamSocket.get(), chunk.get(), std::min(room, receiveChunk), 0);
    if (got > 0) {
        // Fits whole: one thread at a time fills the ring, and room only grows meanwhile.
        pushRx(chunk.get(), static_cast<size_t>(got));
        return true;
    }
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return true;
    // Zero bytes: the service ended the stream, so the device is gone for this client.
    lose(Type::MobrelReceiveError);
    return false;
}

} // namespace zarorv
