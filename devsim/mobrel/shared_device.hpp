#pragma once

#include "devsim/mobrel/com_lock.hpp"
#include "devsim/mobrel/service_request.hpp"
#include "devsim/mobrel/stream_connection.hpp"
#include "devsim/net/socket_handle.hpp"
#include "devsim/wire/byte_order.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <poll.h>
#include <string>
#include <vector>

namespace zar::devsim {

// A device the stand-in service offers: its serial as find reports it, and what answers the bytes
// its clients write.
struct served_device {
    std::string serial;
    std::function<byte_vector(byte_view)> answer;
};

// One device inside the stand-in service: its own request endpoint, a listener for the streams of
// the clients that open it, and the lock and count those clients share. What the device sends goes
// to every open stream.
class shared_device {
public:
    // Binds its sockets on loopback; throws std::system_error when it cannot.
    explicit shared_device(served_device served);

    // The device's line in the answer to find.
    std::string find_line() const;

    // Appends what the device waits for; serve takes the results in the same order.
    void add_waits(std::vector<pollfd>& waits) const;
    std::size_t wait_count() const { return 2 + streams.size(); }
    void serve(const pollfd* waits);

private:
    void serve_streams(const pollfd* waits);
    void accept_clients();
    void serve_request();
    std::optional<std::string> answer(const service_request& request, const std::string& client);
    void close_stream(const std::string& client_end);
    bool backlogged() const;

    served_device served;
    socket_handle requests;
    socket_handle listener;
    std::vector<stream_connection> streams;
    com_lock lock;
    std::int64_t enablers = 0;
};

} // namespace zar::devsim
