/*
 * One thread accepts connections and starts a thread for each, which answers packets in turn until
 * the peer leaves or sends something invalid. A connection first lists devices or opens one; once
 * it has opened a carrier, its packets are reports for that carrier. One mutex guards the
 * carriers, the clients and the opened names. Other threads end a connection by shutting its
 * socket down, and the serving thread then closes the descriptor itself.
 */
#include "devsim/sfp/hid_socket_server.hpp"

#include "devsim/sfp/hid_sim_codec.hpp"
#include "devsim/usb/usb_vendor_id.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zar::devsim {
namespace {

// Longer than the largest valid request, a kind byte and a 64-byte report, so an oversized packet
// still has a wrong size after recv() cuts it to the buffer.
constexpr std::size_t largest_packet = 256;

bool send_packet(int fd, byte_view packet)
{
    // MSG_NOSIGNAL makes a send to a departed peer fail with an error rather than raise SIGPIPE,
    // which would end the process by default.
    return ::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(packet.size());
}

} // namespace

struct hid_socket_server::connection {
    int fd = -1;
    std::string opened; // the carrier's serial once opened
};

hid_socket_server::hid_socket_server(std::string path) : socket_path(std::move(path))
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as the field is refused too, because the terminating zero is copied along
    // with it.
    if (socket_path.size() >= sizeof address.sun_path)
        throw std::runtime_error("the HID socket path is too long: " + socket_path);
    std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
    ::unlink(socket_path.c_str());
    listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    stop_event = ::eventfd(0, EFD_CLOEXEC);
    if (listener < 0 || stop_event < 0 ||
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 16) != 0) {
        // Turned into text before the closes, which may change errno. They are needed here because
        // the destructor does not run when a constructor throws.
        const std::string why = std::strerror(errno);
        if (listener >= 0)
            ::close(listener);
        if (stop_event >= 0)
            ::close(stop_event);
        throw std::runtime_error("cannot serve HID devices at " + socket_path + ": " + why);
    }
    acceptor = std::thread(&hid_socket_server::accept_loop, this);
}

hid_socket_server::~hid_socket_server()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(stop_event, &one, sizeof one);
    // Joined first, so that client_threads no longer grows while it is walked below without the
    // lock.
    acceptor.join();
    {
        // The shutdown wakes threads blocked in recv(). The lock has to be released before they
        // are joined, since serve() takes it on its way out and the two would wait for each other.
        std::lock_guard guard(lock);
        for (const auto& client : clients)
            ::shutdown(client->fd, SHUT_RDWR);
    }
    for (auto& thread : client_threads)
        thread.join();
    ::close(listener);
    ::close(stop_event);
    ::unlink(socket_path.c_str());
}

void hid_socket_server::add(std::shared_ptr<simulated_carrier> carrier)
{
    std::lock_guard guard(lock);
    const std::string serial = carrier->serial();
    // A carrier with a known serial replaces the old one, and connections that opened that serial
    // reach the new one with their next packet.
    carriers[serial] = std::move(carrier);
}

void hid_socket_server::remove(const std::string& serial)
{
    std::lock_guard guard(lock);
    carriers.erase(serial);
    for (const auto& client : clients)
        if (client->opened == serial)
            ::shutdown(client->fd, SHUT_RDWR);
}

std::shared_ptr<simulated_carrier> hid_socket_server::find(const std::string& serial)
{
    std::lock_guard guard(lock);
    const auto found = carriers.find(serial);
    // The caller shares ownership, so a carrier removed meanwhile lives until the exchange that
    // uses it is over.
    return found == carriers.end() ? nullptr : found->second;
}

void hid_socket_server::accept_loop()
{
    for (;;) {
        pollfd waits[2] = {{listener, POLLIN, 0}, {stop_event, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0 && errno != EINTR)
            return;
        // The array is set up anew each round, so after an interrupted poll nothing is marked and
        // the loop waits again.
        if (waits[1].revents != 0)
            return;
        if ((waits[0].revents & POLLIN) == 0)
            continue;
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        auto client = std::make_shared<connection>();
        client->fd = fd;
        std::lock_guard guard(lock);
        clients.push_back(client);
        client_threads.emplace_back(&hid_socket_server::serve, this, client);
    }
}

void hid_socket_server::serve(const std::shared_ptr<connection>& client)
{
    std::array<std::uint8_t, largest_packet> packet{};
    for (;;) {
        const ssize_t got = ::recv(client->fd, packet.data(), packet.size(), 0);
        // An empty read ends the connection, so answer() can rely on at least one byte.
        if (got <= 0 || !answer(*client, byte_view(packet.data(), static_cast<std::size_t>(got))))
            break;
    }
    // Closing and dropping the client under one lock keeps remove() from shutting down a
    // descriptor number that has since been reused.
    std::lock_guard guard(lock);
    ::close(client->fd);
    std::erase(clients, client);
}

// False closes the connection: a packet of a wrong kind or size, or a carrier gone.
bool hid_socket_server::answer(connection& client, byte_view packet)
{
    const char kind = static_cast<char>(packet[0]);
    if (client.opened.empty()) {
        if (kind == 'L' && packet.size() == 1) {
            // Copied under the lock and sent after it, so a slow client does not hold up the
            // others.
            std::vector<hid_sim::listed_device> listed;
            {
                std::lock_guard guard(lock);
                for (const auto& [serial, carrier] : carriers)
                    listed.push_back({maker_usb_vendor_id, kappo_sfp_product_id, serial, serial});
            }
            for (const auto& device : listed)
                if (!send_packet(client.fd, hid_sim::device_packet(device)))
                    return false;
            return send_packet(client.fd, hid_sim::bare_packet('E'));
        }
        if (kind != 'O' || packet.size() < 2 || packet.size() > 1 + hid_sim::name_size)
            return false;
        const std::string name(packet.begin() + 1, packet.end());
        // An unknown name leaves the connection unopened, and the client may list or try again.
        if (!find(name))
            return send_packet(client.fd, hid_sim::bare_packet('N'));
        {
            // remove() reads this name from other threads. This thread is its only writer, so its
            // own reads need no lock.
            std::lock_guard guard(lock);
            client.opened = name;
        }
        return send_packet(client.fd, hid_sim::bare_packet('K'));
    }
    const auto carrier = find(client.opened);
    if (!carrier)
        return false;
    // The server's lock is free while the carrier works, so a read held back there does not stall
    // other connections. A write gets no acknowledgement, only the input reports it causes.
    if (const auto report = hid_sim::report_of(packet, 'W')) {
        for (const auto& input : carrier->output_report(*report))
            if (!send_packet(client.fd, hid_sim::report_packet('I', input)))
                return false;
        return true;
    }
    if (const auto report = hid_sim::report_of(packet, 'G')) {
        const auto feature = carrier->get_feature((*report)[0]);
        return send_packet(client.fd, feature ? hid_sim::report_packet('F', *feature) : hid_sim::bare_packet('X'));
    }
    if (const auto report = hid_sim::report_of(packet, 'S'))
        return send_packet(client.fd, hid_sim::bare_packet(carrier->set_feature(*report) ? 'A' : 'X'));
    return false;
}

} // namespace zar::devsim
