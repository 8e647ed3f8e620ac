/*
 * Talks to a HID device simulator over a Unix seqpacket socket, where one packet is one message.
 * hidSocketInterfaces asks for the device list on a short-lived connection, while
 * openHidSocketChannel opens one device by name and keeps that connection for the channel. Input
 * reports may arrive there ahead of the answer to a feature request, so reads and feature calls
 * share one receiving lock and one queue of reports. Writes take neither.
 */
#include "zarorv/transports/dxx/hid_socket_channel.hpp"

#include "zarorv/transports/platform/unique_fd.hpp"
#include "zarorv/transports/platform/wake_event.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace zarorv {
namespace {

// Packets: the kind byte, then its body. 'D' {vid, pid little-endian, serial 16, name 32};
// reports 64 bytes after the kind.
constexpr size_t reportSize = 64;
constexpr size_t reportPacketSize = 1 + reportSize;
constexpr size_t serialSize = 16;
constexpr size_t nameSize = 32;
// 53 bytes: the ids at 1 to 4, the serial from 5 and the name from 21.
constexpr size_t devicePacketSize = 1 + 4 + serialSize + nameSize;
// recv drops whatever part of a seqpacket message does not fit, so a longer packet arrives as 256
// bytes and fails the exact size tests for reports and device entries.
constexpr size_t largestPacket = 256;
// An answer that the simulator does not give within this long is given up, as is a request it
// leaves no room for: a simulator that stops answering fails what waits on it.
constexpr int answerTimeoutMs = 2000;

using Packet = std::vector<uint8_t>;

UniqueFd connectTo(const std::string& socketPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The closing zero needs room too, so a path exactly as long as sun_path is refused; the copy
    // below takes size + 1 bytes.
    if (socketPath.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return UniqueFd();
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (fd && ::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        fd.reset();
    return fd;
}

bool socketReady(int fd, short events, int timeoutMs)
{
    pollfd wait{fd, events, 0};
    int result = 0;
    while ((result = ::poll(&wait, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    // Also true when the peer hung up or the socket failed; the send or recv that follows then
    // reports it.
    return result > 0;
}

bool sendPacket(int fd, const Packet& packet)
{
    // MSG_NOSIGNAL turns a closed connection into an error instead of a SIGPIPE that would end the
    // process. MSG_DONTWAIT keeps send from blocking when another thread has used up the room
    // since the poll.
    return socketReady(fd, POLLOUT, answerTimeoutMs) &&
           ::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL | MSG_DONTWAIT) == static_cast<ssize_t>(packet.size());
}

// One packet, or nothing on a closed connection, an error or `timeoutMs`.
std::optional<Packet> receivePacket(int fd, int timeoutMs)
{
    if (!socketReady(fd, POLLIN, timeoutMs))
        return std::nullopt;
    std::array<uint8_t, largestPacket> buffer{};
    const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
    // An empty packet counts as a closed connection, so a packet that is returned has at least its
    // kind byte and callers may read it unchecked.
    if (got <= 0)
        return std::nullopt;
    return Packet(buffer.begin(), buffer.begin() + got);
}

Packet reportPacket(char kind, const uint8_t* report, size_t size)
{
    // The packet has its full 65 bytes whatever the report's size: a report of 10 bytes fills 1 to
    // 10 and the rest stays 0, while anything past 64 bytes is cut off.
    Packet packet(reportPacketSize, 0);
    packet[0] = static_cast<uint8_t>(kind);
    std::memcpy(packet.data() + 1, report, std::min(size, reportSize));
    return packet;
}

std::string fieldText(const Packet& packet, size_t offset, size_t width)
{
    const auto* start = reinterpret_cast<const char*>(packet.data() + offset);
    // A field that fills its whole width has no closing zero, so the search stops at `width`. The
    // caller must have checked that the packet reaches that far.
    return std::string(start, strnlen(start, width));
}

class HidSocketChannel : public DxxChannel {
public:
    HidSocketChannel(UniqueFd socket, WakeEvent wakeEvent) : socket(std::move(socket)), wakeEvent(std::move(wakeEvent))
    {}

    int read(uint8_t* buffer, size_t& size, int timeoutMs) override
    {
        // Held through the whole wait, so one thread at a time takes packets; a feature request
        // from another thread starts after this read has ended.
        std::lock_guard guard(receiving);
        const DxxDeadline deadline(timeoutMs);
        // Reports that a feature exchange queued are handed out first, oldest first, without
        // looking at the socket.
        while (inputs.empty()) {
            short revents = 0;
            switch (waitReady(socket.get(), POLLIN, wakeEvent, revents, deadline.remainingMs())) {
            case Readiness::Woken:
                return dxx_aborted;
            case Readiness::Failed:
                return dxx_system_error;
            case Readiness::TimedOut:
                return dxx_timed_out;
            case Readiness::Ready:
                break;
            }
            // No place for a reply is given, so an answer that arrives here, where no request is
            // waiting, ends the read with an error.
            if (!takeOne())
                return dxx_system_error;
        }
        // One call hands out one report. What does not fit is dropped with it: with room for 16
        // bytes, the other 48 are gone.
        size = std::min(size, inputs.front().size());
        std::memcpy(buffer, inputs.front().data(), size);
        inputs.pop_front();
        return dxx_ok;
    }

    int write(const uint8_t* buffer, size_t& size) override
    {
        // Waits for no answer and does not take `receiving`, so it can go on while a read is
        // waiting. `size` stays as the caller gave it, even when the report was padded or cut.
        return sendPacket(socket.get(), reportPacket('W', buffer, size)) ? dxx_ok : lost();
    }

    int getFeature(uint8_t* report, size_t& size) override
    {
        const auto reply = exchange(reportPacket('G', report, size));
        if (!reply || (*reply)[0] == 'X')
            return lost();
        std::memcpy(report, reply->data() + 1, reportSize);
        size = reportSize;
        return dxx_ok;
    }

    int setFeature(const uint8_t* report, size_t size) override
    {
        const auto reply = exchange(reportPacket('S', report, size));
        return reply && (*reply)[0] == 'A' ? dxx_ok : lost();
    }

    void wake() override { wakeEvent.signal(); }

private:
    static int lost()
    {
        // A refusal by the simulator and a broken exchange both end here; whatever errno an
        // earlier system call left is replaced.
        errno = EIO;
        return dxx_system_error;
    }

    // Reads the packet waiting: an input report is queued; false on anything that breaks the connection.
    bool takeOne(Packet* reply = nullptr)
    {
        // The callers have already waited for the socket to be readable, so this does not wait
        // again.
        const auto packet = receivePacket(socket.get(), 0);
        if (!packet)
            return false;
        const char kind = static_cast<char>((*packet)[0]);
        if (kind == 'I' && packet->size() == reportPacketSize) {
            // The kind byte is left out, so a queued report holds just its 64 bytes.
            inputs.emplace_back(packet->begin() + 1, packet->end());
            return true;
        }
        const bool answer = (kind == 'F' && packet->size() == reportPacketSize) ||
                            ((kind == 'A' || kind == 'X') && packet->size() == 1);
        if (!answer || reply == nullptr)
            return false;
        *reply = *packet;
        return true;
    }

    // Sends a feature request and waits for its answer, keeping the input reports that come first.
    std::optional<Packet> exchange(const Packet& request)
    {
        // Held from the request to its answer, so no second request can go out in between and the
        // next answer belongs to this one.
        std::lock_guard guard(receiving);
        if (!sendPacket(socket.get(), request))
            return std::nullopt;
        const DxxDeadline deadline(answerTimeoutMs);
        Packet reply;
        // An input report leaves `reply` empty and the loop goes on. The deadline covers the whole
        // exchange, so a stream of input reports cannot stretch it past 2000 ms.
        while (reply.empty()) {
            short revents = 0;
            if (waitReady(socket.get(), POLLIN, wakeEvent, revents, deadline.remainingMs()) != Readiness::Ready ||
                !takeOne(&reply)) {
                // Reached on a time-out, a failure or an unexpected packet, and also when wake
                // ends the wait.
                giveUp();
                return std::nullopt;
            }
        }
        return reply;
    }

    // An answer that came late would be taken for the next request's: the connection is done with.
    void giveUp() { ::shutdown(socket.get(), SHUT_RDWR); }

    UniqueFd socket;
    WakeEvent wakeEvent;
    std::mutex receiving;
    std::deque<Packet> inputs;
};

} // namespace

std::optional<std::vector<DxxInterface>> hidSocketInterfaces(const std::string& socketPath)
{
    std::vector<DxxInterface> found;
    const UniqueFd fd = connectTo(socketPath);
    // No simulator to connect to means an empty list, a valid result; one that breaks off or sends
    // a malformed entry gives nullopt instead, and the entries read so far are dropped.
    if (!fd)
        return found;
    if (!sendPacket(fd.get(), Packet{'L'}))
        return std::nullopt;
    for (;;) {
        const auto packet = receivePacket(fd.get(), answerTimeoutMs);
        if (!packet)
            return std::nullopt;
        if ((*packet)[0] == 'E')
            break;
        if ((*packet)[0] != 'D' || packet->size() != devicePacketSize)
            return std::nullopt;
        DxxInterface interface;
        // Low byte first: 0x34 then 0x12 gives 0x1234.
        interface.vid = static_cast<uint16_t>((*packet)[1] | ((*packet)[2] << 8));
        interface.pid = static_cast<uint16_t>((*packet)[3] | ((*packet)[4] << 8));
        interface.serial = fieldText(*packet, 5, serialSize);
        // The prefix is taken off again in openHidSocketChannel, which sends the bare name.
        interface.path = hidSocketPrefix + fieldText(*packet, 5 + serialSize, nameSize);
        found.push_back(std::move(interface));
    }
    return found;
}

std::unique_ptr<DxxChannel> openHidSocketChannel(const std::string& socketPath, const std::string& path)
{
    const std::string prefix = hidSocketPrefix;
    UniqueFd fd = connectTo(socketPath);
    WakeEvent wakeEvent;
    if (!fd || !wakeEvent.create())
        return nullptr;
    Packet open{'O'};
    // The prefix is cut off by its length alone, without a comparison, so `path` must be one that
    // begins with it, as hidSocketInterfaces makes them.
    open.insert(open.end(), path.begin() + static_cast<std::ptrdiff_t>(prefix.size()), path.end());
    const auto reply = sendPacket(fd.get(), open) ? receivePacket(fd.get(), answerTimeoutMs) : std::nullopt;
    if (!reply || reply->size() != 1 || (*reply)[0] != 'K') {
        // Set for a refusal as well as for a lost or late answer, so the caller sees one errno for
        // all of them. The socket closes with `fd`.
        errno = ENOENT;
        return nullptr;
    }
    return std::make_unique<HidSocketChannel>(std::move(fd), std::move(wakeEvent));
}

} // namespace zarorv
