#pragma once

#include "devsim/mobrel/com_lock.hpp"
#include "devsim/mobrel/device_outbox.hpp"
#include "devsim/mobrel/service_request.hpp"
#include "devsim/mobrel/stream_connection.hpp"
#include "devsim/net/socket_handle.hpp"
#include "devsim/sim/delivery.hpp"
#include "devsim/sim/reply_pump.hpp"
#include "devsim/wire/byte_order.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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
    // When set, answers in place of `answer`: each piece goes out its pause after the one before,
    // as a device on a slow or busy line sends them.
    std::function<std::vector<delivery>(byte_view)> timed_answer{};
    // When set, whether the device restarted since its present link was made: its streams close, as
    // a restarted device's line drops, and `relink` makes a fresh device for the next stream.
    std::function<bool()> restarted{};
    std::function<void()> relink{};
    // When set, is handed a way to send bytes to the device's streams later, from any thread; it
    // sends nothing once the service has gone.
    std::function<void(std::function<void(byte_view)>)> take_late_sender{};
    // When set, told on the service's thread each time a client asks to close its stream.
    std::function<void()> closed{};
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
    std::size_t wait_count() const { return 3 + streams.size(); }
    void serve(const pollfd* waits);

private:
    void serve_streams(const pollfd* waits);
    // Queues the bytes to every stream; a stream whose socket fails is marked dead in `alive`.
    void send(byte_view bytes, std::vector<bool>& alive);
    void drop_dead(const std::vector<bool>& alive);
    bool device_restarted() const;
    void send_posted();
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
    // Behind pointers, so the device stays movable; the pump goes first, as it posts to the outbox.
    std::shared_ptr<device_outbox> outbox = std::make_shared<device_outbox>();
    std::unique_ptr<reply_pump> pump;
};

} // namespace zar::devsim
