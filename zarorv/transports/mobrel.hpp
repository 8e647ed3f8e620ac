#pragma once

#include "zarorv/link/driver.hpp"
#include "zarorv/transports/platform/unique_fd.hpp"
#include "zarorv/transports/platform/wake_event.hpp"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zarorv {

// The transport through Mobrel, the local device-sharing service: short text requests over UDP
// find, open and close devices and share the enabling of their network traffic among clients;
// each open device's byte stream runs over its own TCP connection.
class Mobrel : public Driver {
public:
    // One endpoint of the service. It is always on the loopback network: the service runs on this
    // computer, so an answer that points elsewhere is not taken.
    struct Endpoint {
        std::string ipText;
        uint16_t port = 0;
        sockaddr_in socketAddress{};

        // Empty when `ipText` is no IPv4 address in 127.0.0.0/8.
        static std::optional<Endpoint> onLoopback(std::string ipText, uint16_t port);
    };

    // 127.0.0.1 port 26741, where discovery asks the service.
    static const Endpoint& defaultEndpoint();
    // Every request starts with the client's protocol version.
    static constexpr const char* protocolVersionText = "2";

    // True unless "REVEDIZAZ_USE_MOBREL" is set to a value that does not begin with '1'.
    static bool Enabled();
    // Appends one record per device the service at serviceEndpoint() reports.
    static void Find(std::vector<FoundDevice>& found);
    // Appends one record per device the service at `service` reports. A failed exchange ends the
    // search with an event; a malformed line is reported and skipped.
    static void findAt(const Endpoint& service, std::vector<FoundDevice>& found);
    // Where Find, and so the process-wide device finder, asks: defaultEndpoint until changed.
    static void setServiceEndpoint(const Endpoint& endpoint);
    static Endpoint serviceEndpoint();

    // Talks to nobody yet: only the request socket to the device's endpoint is made.
    Mobrel(ReportFunction report, orvdevice_t& device, const Endpoint& endpoint);
    ~Mobrel() override;

    bool open() override;
    bool isOpen() override { return streamOpen; }
    // Tells the service which stream ends and closes the stream. When the service cannot be told
    // (a warning says so) the stream is closed all the same: always true.
    bool close() override;
    std::function<void(std::vector<FoundDevice>&)> getFindFunction() override { return &Mobrel::Find; }
    // Keeps the service's count of clients that enabled the device; only the last one to disable
    // sends the disable command.
    bool enableCommunication(bool enable, bool& sendCommand) override;
    // Sends the bytes at once when the stream is free, else queues them for the stream's thread.
    bool pushWrite(const std::vector<uint8_t>& bytes) override;
    void bytesConsumed() override;

private:
    bool request(const std::string& command, std::string& reply, size_t largestReply);
    bool connectStream(const Endpoint& stream);
    // The stream thread's wake events, made once and unsignalled for each open.
    bool makeEvents();
    bool lockCom();
    bool updateComCount(bool enable, bool& sendCommand);
    // The stream's one thread: it sleeps in poll until the stream is readable (while the ring has
    // room) or writable (while a write is unsent), a write is queued, room is made or close wakes it.
    void streamLoop();
    // Whether the ring can take bytes; when it cannot, the thread asks to be woken once it can.
    bool roomToReceive();
    // Moves what the stream holds into the ring; false once the stream has ended or failed.
    bool receive(std::vector<uint8_t>& chunk);
    // Sends queued writes until the stream would block; false when the stream failed. `pending`
    // tells whether a write waits for the stream to take more.
    bool sendQueued(bool& pending);
    // Sends on the caller's thread when nothing waits before these bytes, sparing the stream thread
    // a wake-up; what the stream does not take at once is left to that thread. False when the
    // bytes must be queued.
    bool sendDirectly(const std::vector<uint8_t>& bytes);
    void lose(APIEvent::Type type);
    void dropQueuedWrites();

    orvdevice_t& device;
    std::thread streamThread;
    // Made at the first open and kept: a writer on another thread may signal them at any time.
    WakeEvent stopStream;
    WakeEvent streamWork;
    std::atomic<bool> waitingForRoom{false};
    // Guards the stream's sending side: the write being sent, and how much of it has gone.
    std::mutex sendLock;
    std::vector<uint8_t> unsent;
    size_t unsentOffset = 0;
    UniqueFd requestSocket;
    // Read by writers on any thread.
    std::atomic<bool> streamOpen{false};
    bool enabledByThisClient = false;
    UniqueFd streamSocket;
};

} // namespace zarorv
