#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/link/decoder.hpp"
#include "zarorv/link/driver.hpp"
#include "zarorv/link/encoder.hpp"
#include "zarorv/link/message_callback.hpp"
#include "zarorv/link/message_filter.hpp"
#include "zarorv/link/packetizer.hpp"
#include "zarorv/messages/component_versions_message.hpp"
#include "zarorv/messages/logical_disk_info_message.hpp"
#include "zarorv/messages/serial_number_message.hpp"
#include "zarorv/messages/version_message.hpp"
#include "zarorv/util/clock.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zarorv {

// A device's link: it owns the transport and the wire codec, turns received bytes into messages on
// its read thread, hands them to the message callbacks, and sends commands. Requests that wait for
// an answer run one at a time.
class Communication {
public:
    using PacketizerFactory = std::function<std::unique_ptr<Packetizer>()>;

    // The packetizer is installed afterwards, from the factory, before the link opens.
    Communication(ReportFunction report, std::unique_ptr<Driver> driver, PacketizerFactory makeConfiguredPacketizer,
                  std::unique_ptr<Encoder> encoder, std::unique_ptr<Decoder> decoder);
    virtual ~Communication();
    Communication(const Communication&) = delete;
    Communication& operator=(const Communication&) = delete;

    virtual bool open();
    // How many times the link has opened: another count is another connection.
    uint64_t openCount() const { return opens; }
    // Also closes a link whose device has gone away.
    bool close();
    bool isOpen();
    bool isDisconnected();

    virtual void startThreads();
    // Ends a pause too. On the read thread itself (a callback closing the link) the thread is not
    // joined: it ends once the callback returns.
    virtual void stopThreads();

    // Returns once the read loop is parked: a pass that has begun handling input finishes first,
    // so the caller may then read the driver's receive buffer itself.
    void pauseReads();
    void resumeReads();
    bool readsArePaused();

    virtual bool writeBytes(const std::vector<uint8_t>& bytes);
    virtual bool sendCommand(uint8_t command, std::vector<uint8_t> arguments = {});
    virtual bool sendCommandByte(uint8_t command, uint8_t argument);
    // Command 0xF0 carrying the id, the data's length and the data; false for more than 0xFFFF bytes.
    bool sendExtendedCommand(uint16_t extendedCommand, std::vector<uint8_t> data = {});

    int addMessageCallback(const std::shared_ptr<MessageCallback>& callback);
    bool removeMessageCallback(int id);
    // Hands the message to every callback in id order; the callbacks run on the calling thread.
    void dispatchMessage(const std::shared_ptr<Message>& message);

    // Runs `onceWaitingDo` (which sends the request) and waits for a message the filter passes; the
    // last one that arrived, or empty when the send failed, nothing came in time or the transport
    // lost the link or the link was closed meanwhile (then at once).
    std::shared_ptr<Message> waitForMessageSync(const std::function<bool()>& onceWaitingDo,
                                                std::shared_ptr<MessageFilter> filter,
                                                std::chrono::milliseconds timeout);
    // The same, timed by `clock`.
    std::shared_ptr<Message> waitForMessageSync(const std::function<bool()>& onceWaitingDo,
                                                std::shared_ptr<MessageFilter> filter,
                                                std::chrono::milliseconds timeout, Clock& clock);

    std::shared_ptr<SerialNumberMessage> getSerialNumberSync(std::chrono::milliseconds timeout);
    // The main chip's version followed by the further chip's versions, when the device gives them.
    std::optional<std::vector<std::optional<DeviceAppVersion>>> getVersionsSync(std::chrono::milliseconds timeout);
    // The settings reply's bytes into `data`.
    bool getSettingsSync(std::vector<uint8_t>& data, std::chrono::milliseconds timeout);
    std::optional<std::vector<ComponentVersion>> getComponentVersionsSync(std::chrono::milliseconds timeout);
    std::shared_ptr<LogicalDiskInfoMessage> getLogicalDiskInfoSync(std::chrono::milliseconds timeout);
    std::optional<uint32_t> getClientIDSync();

    PacketizerFactory makeConfiguredPacketizer;
    std::unique_ptr<Packetizer> packetizer;
    std::unique_ptr<Encoder> encoder;
    std::unique_ptr<Decoder> decoder;
    std::unique_ptr<Driver> driver;

protected:
    // Runs the packetizer over `bytes` and dispatches every packet that decodes.
    void handleInput(RingBuffer& bytes);

    ReportFunction report;
    uint64_t readTaskWakeLimit = 1;
    std::chrono::milliseconds readTaskWakeTimeout{1000};
    std::atomic<bool> closing{false};
    std::thread readTaskThread;
    std::mutex messageCallbacksLock;
    std::map<int, std::shared_ptr<MessageCallback>> messageCallbacks;

private:
    void readTask();
    // Marks the read loop running on the calling thread, or ended.
    void markReadLoop(bool running);
    void waitWhilePaused();
    // Waits for bytes the last pass has not seen; `seen` is the ring's written count when it began.
    bool waitForNewBytes(uint64_t seen);
    bool beginPass();
    // `handled`: the ring's written count up to which the pass has handed its input on.
    void endPass(uint64_t handled);
    // After a request's time-out: waits until the read loop has handed on the bytes that arrived
    // in time, unless the loop cannot (paused, closing, or this is its own thread); `lock` (the
    // pending request's) is released meanwhile.
    void awaitBytesArrived(std::unique_lock<std::mutex>& lock, Clock& clock);
    // Joins a read thread that was told to close, unless it is the calling thread.
    void joinReadTask();
    // Waits until the pending request has its reply, the timeout passes or the link is lost.
    void waitForReply(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds timeout, Clock& clock);
    // Hands the message to the pending request when its filter passes it.
    void offerToPendingRequest(const std::shared_ptr<Message>& message);

    std::atomic<uint64_t> opens{0};
    std::mutex pauseReadTaskLock;
    std::condition_variable pauseReadTask;
    std::atomic<bool> readsPaused{false};
    // A pass of the read loop is handling input, on `passThread`; guarded by pauseReadTaskLock.
    bool passUnderWay = false;
    std::thread::id passThread;
    std::condition_variable passEnded;
    // The ring's written count up to which the read loop has handed input on, and the loop's
    // thread while it runs; guarded by pauseReadTaskLock.
    uint64_t handedOn = 0;
    std::optional<std::thread::id> readLoop;

    std::mutex syncMessageLock;
    // The one request that waits for a reply: requests run one at a time, so one slot serves them
    // all without a callback registered per request.
    struct PendingRequest {
        std::shared_ptr<MessageFilter> filter;
        std::shared_ptr<Message> reply;
    };
    std::mutex pendingLock;
    std::condition_variable replyArrived;
    std::optional<PendingRequest> pending;
};

} // namespace zarorv
