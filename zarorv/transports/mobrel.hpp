#pragma once

#include "zarorv/link/driver.hpp"
#include "zarorv/transports/platform/unique_fd.hpp"
#include "zarorv/transports/platform/wake_event.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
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
    // search with an event; a malformed line is reported and skipped. False when the service took a
    // request but did not answer it in time: nothing is known of its devices then.
    static bool findAt(const Endpoint& service, std::vector<FoundDevice>& found);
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
    // Sends the bytes on the caller's thread, waiting while the stream takes no more; a failed
    // stream is reported as lost, and a close drops what is unsent.
    bool pushWrite(const std::vector<uint8_t>& bytes) override;
    // The link's read thread then reads the stream itself: no stream thread is started.
    void letWaitersRead() override;
    void wakeRxWaiters() override;
    void bytesConsumed() override;

protected:
    // With waiters that read, one of them at a time polls the stream and moves its bytes into the
    // ring while the others wait for it.
    bool awaitRx(std::unique_lock<std::mutex>& lock, const std::function<bool()>& predicate,
                 std::optional<Clock::TimePoint> deadline, Clock& clock) override;

private:
    bool request(const std::string& command, std::string& reply, size_t largestReply);
    bool connectStream(const Endpoint& stream);
    // The stream thread's wake events, made once and unsignalled for each open.
    bool makeEvents();
    bool lockCom();
    bool updateComCount(bool enable, bool& sendCommand);
    // The stream thread of a driver whose waiters do not read: it receives until close or loss.
    void streamLoop();
    // Ends stream reading on every thread, waiting for a waiter in the middle of a read.
    void stopReading();
    // Whether the ring can take bytes; when it cannot, the reader asks to be woken once it can.
    bool roomToReceive();
    // Waits in poll up to `timeoutMs` (-1: without a time-out) for the stream's bytes (while the
    // ring has room), a wake-up or close, and moves what arrived into the ring; false once the
    // stream has ended or failed.
    bool receiveOnce(int timeoutMs);
    // Moves what the stream holds into the ring; false once the stream has ended or failed.
    bool receive();
    // Sends every byte unless the stream fails or closes meanwhile.
    void sendAll(const std::vector<uint8_t>& bytes);
    void lose(APIEvent::Type type);

    // The record this driver serves; nothing of it is read yet.
    [[maybe_unused]] orvdevice_t& device;
    bool waitersRead = false;
    std::thread streamThread;
    // Made at the first open and kept: a writer on another thread may signal them at any time.
    WakeEvent stopStream;
    WakeEvent streamWork;
    std::atomic<bool> waitingForRoom{false};
    // Guarded by rxMutex: whether the stream may be read, and whether a waiter is reading it.
    bool streamReadable = false;
    bool reading = false;
    // Used by the one thread that reads the stream at a time.
    std::unique_ptr<uint8_t[]> chunk;
    // Serialises senders, and close against them.
    std::mutex sendLock;
    UniqueFd requestSocket;
    // Read by writers on any thread.
    std::atomic<bool> streamOpen{false};
    bool enabledByThisClient = false;
    UniqueFd streamSocket;
};

} // namespace zarorv
