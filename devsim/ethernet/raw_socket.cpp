/*
 * Opens a packet socket for one ethertype, binds it to one interface and moves whole frames
 * through it, link header included. Failures to open, bind or send throw. Receiving gives nothing
 * for a timeout, a wake-up or a read error alike, so a caller cannot tell them apart and has to
 * keep its own stop flag.
 */
#include "devsim/ethernet/raw_socket.hpp"

#include "devsim/net/errno_failure.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <linux/if_packet.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zar::devsim {
namespace {

constexpr std::size_t max_frame = 65536;

} // namespace

raw_socket::raw_socket(const std::string& interface_name, std::uint16_t ethertype)
{
    const unsigned index = if_nametoindex(interface_name.c_str());
    if (index == 0)
        throw_errno("raw socket: no such interface");
    fd = socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC, htons(ethertype));
    if (fd < 0)
        throw_errno("raw socket");
    sockaddr_ll address{};
    address.sll_family = AF_PACKET;
    address.sll_protocol = htons(ethertype);
    address.sll_ifindex = static_cast<int>(index);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Kept because close may overwrite errno; the descriptor is closed by hand because no
        // destructor runs for an object whose constructor throws.
        const int error = errno;
        ::close(fd);
        errno = error;
        throw_errno("raw socket: bind");
    }
}

raw_socket::~raw_socket()
{
    ::close(fd);
}

void raw_socket::send(byte_view frame)
{
    if (::send(fd, frame.data(), frame.size(), 0) != static_cast<ssize_t>(frame.size()))
        throw_errno("raw socket: send");
}

std::optional<byte_vector> raw_socket::receive(int wake_fd, std::chrono::milliseconds timeout)
{
    pollfd fds[] = {{fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    // The wake-up is checked before the frame, so a frame waiting at that moment stays unread in
    // the socket's queue.
    if (poll(fds, 2, static_cast<int>(timeout.count())) <= 0 || fds[1].revents != 0 || !(fds[0].revents & POLLIN))
        return std::nullopt;
    byte_vector frame(max_frame);
    sockaddr_ll from{};
    socklen_t from_size = sizeof from;
    const ssize_t size = recvfrom(fd, frame.data(), frame.size(), 0, reinterpret_cast<sockaddr*>(&from), &from_size);
    // Frames the interface itself sends are seen too; only arrivals count.
    if (size < 0 || from.sll_pkttype == PACKET_OUTGOING)
        return std::nullopt;
    frame.resize(static_cast<std::size_t>(size));
    return frame;
}

} // namespace zar::devsim
