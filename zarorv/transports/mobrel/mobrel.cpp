#include "zarorv/transports/mobrel.hpp"

#include "zarorv/events/error_downgrade_scope.hpp"
#include "zarorv/events/event_manager.hpp"
#include "zarorv/transports/mobrel/mobrel_text.hpp"
#include "zarorv/transports/platform/udp_exchange.hpp"
#include "zarorv/transports/platform/udp_socket.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace zarorv {
namespace {

using Type = APIEvent::Type;
using namespace std::chrono_literals;

constexpr auto requestTimeout = 5000ms;
constexpr size_t openReplySize = 512;
constexpr size_t ignoredReplySize = 1;
constexpr int streamBufferSize = 0x400000;
constexpr size_t receiveChunk = 0x200000;
// A consumer that pops the ring without telling the driver still lets a full ring fill again
// after this long.
constexpr int roomBackstopMs = 100;

void addError(Type type)
{
    EventManager::GetInstance().add(type, APIEvent::Severity::Error);
}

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
    return udpExchange(requestSocket.get(), protocolVersionText + command, reply, largestReply, requestTimeout);
}

bool Mobrel::open()
{
    if (streamOpen) {
        addError(Type::DeviceCurrentlyOpen);
        return false;
    }
    std::string reply;
    if (!request(" open", reply, openReplySize)) {
        addError(Type::MobrelIOError);
        return false;
    }
    const auto words = mobrel::splitText(reply, ' ');
    if (words.size() == 1 && words[0] == "0") {
        addError(Type::DeviceDisconnected);
        return false;
    }
    if (words.size() != 2) {
        addError(Type::MobrelUnexpectedResponse);
        return false;
    }
    streamSocket.reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!streamSocket || !setOption(streamSocket.get(), SOL_SOCKET, SO_RCVBUF, streamBufferSize) ||
        !setOption(streamSocket.get(), SOL_SOCKET, SO_SNDBUF, streamBufferSize)) {
        addError(Type::SyscallError);
        return false;
    }
    const auto port = mobrel::readPort(words[1]);
    const auto stream = port ? Endpoint::onLoopback(std::string(words[0]), *port) : std::nullopt;
    if (!stream) {
        addError(Type::MobrelUnexpectedResponse);
        return false;
    }
    if (!connectStream(*stream) || !makeEvents()) {
        addError(Type::SyscallError);
        return false;
    }
    disconnected = false;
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
    if (streamThread.joinable()) {
        stopStream.signal();
        streamThread.join();
    }
    if (streamOpen) {
        const auto localEnd = localEndText(streamSocket.get());
        std::string reply;
        // A service that is gone or hangs must not keep the device open here: the local side goes
        // all the same, and the next open asks the service afresh.
        if (!localEnd || !request(" close " + *localEnd, reply, ignoredReplySize))
            EventManager::GetInstance().add(Type::MobrelIOError, APIEvent::Severity::Warning);
    }
    {
        std::lock_guard lock(sendLock);
        streamSocket.reset();
        unsent.clear();
        unsentOffset = 0;
    }
    // Writes of this stream must not reach the next one.
    dropQueuedWrites();
    streamOpen = false;
    closing = false;
    return true;
}

void Mobrel::dropQueuedWrites()
{
    WriteOperation dropped;
    while (writeQueue.try_dequeue(dropped)) {
    }
}

void Mobrel::lose(Type type)
{
    if (!disconnected.exchange(true))
        addError(type);
}

bool Mobrel::pushWrite(const std::vector<uint8_t>& bytes)
{
    if (sendDirectly(bytes))
        return true;
    if (!Driver::pushWrite(bytes))
        return false;
    streamWork.signal();
    return true;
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

void Mobrel::streamLoop()
{
    const ErrorDowngradeScope downgrade;
    std::vector<uint8_t> chunk(receiveChunk);
    while (!disconnected && !closing) {
        bool pending = false;
        if (!sendQueued(pending)) {
            // A send cut short by close is no failure of the stream.
            if (!closing)
                lose(Type::MobrelSendError);
            return;
        }
        // While the ring is full the bytes wait in the socket, and TCP holds the service back.
        const bool room = roomToReceive();
        const short events = static_cast<short>((room ? POLLIN : 0) | (pending ? POLLOUT : 0));
        pollfd waits[3] = {{streamSocket.get(), events, 0}, {stopStream.fd(), POLLIN, 0}, {streamWork.fd(), POLLIN, 0}};
        const int ready = ::poll(waits, 3, room ? -1 : roomBackstopMs);
        if (ready < 0 && errno != EINTR) {
            lose(Type::MobrelPollError);
            return;
        }
        if (ready <= 0 || waits[1].revents != 0)
            continue;
        if (waits[2].revents != 0)
            streamWork.reset();
        if (room && (waits[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !receive(chunk))
            return;
    }
}

bool Mobrel::receive(std::vector<uint8_t>& chunk)
{
    const size_t room = readBuffer.capacity() - readBuffer.size();
    const ssize_t got = ::recv(streamSocket.get(), chunk.data(), std::min(room, chunk.size()), 0);
    if (got > 0) {
        // Fits whole: this thread is the ring's only producer, and room only grows meanwhile.
        pushRx(chunk.data(), static_cast<size_t>(got));
        return true;
    }
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return true;
    // Zero bytes: the service ended the stream, so the device is gone for this client.
    lose(Type::MobrelReceiveError);
    return false;
}

bool Mobrel::sendQueued(bool& pending)
{
    std::lock_guard lock(sendLock);
    while (true) {
        if (unsentOffset == unsent.size()) {
            WriteOperation operation;
            if (closing || !writeQueue.try_dequeue(operation)) {
                pending = false;
                return true;
            }
            unsent = std::move(operation.bytes);
            unsentOffset = 0;
            continue;
        }
        const ssize_t put =
            ::send(streamSocket.get(), unsent.data() + unsentOffset, unsent.size() - unsentOffset, MSG_NOSIGNAL);
        if (put > 0) {
            unsentOffset += static_cast<size_t>(put);
        } else if (put < 0 && (errno == EAGAIN || errno == EINTR)) {
            pending = true;
            return true;
        } else {
            return false;
        }
    }
}

bool Mobrel::sendDirectly(const std::vector<uint8_t>& bytes)
{
    std::unique_lock lock(sendLock, std::try_to_lock);
    if (!lock || closing || unsentOffset < unsent.size() || writeQueue.size_approx() != 0)
        return false;
    const ssize_t put = ::send(streamSocket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (put >= 0 && static_cast<size_t>(put) == bytes.size())
        return true;
    // The rest, or a failed send, is the stream thread's to finish or to report.
    unsent.assign(bytes.begin() + std::max<ssize_t>(put, 0), bytes.end());
    unsentOffset = 0;
    lock.unlock();
    streamWork.signal();
    return true;
}

} // namespace zarorv
