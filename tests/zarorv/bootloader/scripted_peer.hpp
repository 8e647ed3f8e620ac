#pragma once

#include "devsim/wire/host_command.hpp"
#include "devsim/wire/host_packet_parser.hpp"
#include "tests/support/device/test_device.hpp"
#include "zarorv/link/driver.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zarorv::Bootloader::test {

using zar::devsim::byte_vector;
using zar::devsim::host_command;

// The device end of a link that a test scripts packet by packet: it keeps every command the host
// sent, exactly as it arrived, and answers each with the packets the script gives.
class ScriptedPeer : public Driver {
public:
    using Script = std::function<std::vector<byte_vector>(const host_command&)>;

    ScriptedPeer(ReportFunction report, Script script);
    ~ScriptedPeer() override;

    bool open() override;
    bool isOpen() override { return opened; }
    bool close() override;
    std::function<void(std::vector<FoundDevice>&)> getFindFunction() override;

    // Bytes the device sends of its own accord.
    void deviceSends(const byte_vector& bytes) { pushRx(bytes.data(), bytes.size()); }

    std::vector<host_command> commands() const;
    // The data of every extended command 0x1B, in order.
    std::vector<byte_vector> updateRequests() const;

private:
    void writeLoop();
    void stop();

    const Script script;
    mutable std::mutex lock;
    zar::devsim::host_packet_parser parser;
    std::vector<host_command> received;
    std::atomic<bool> opened{false};
    std::thread writer;
};

// A test device whose link ends in a scripted peer; the link is open.
struct PeerDevice {
    explicit PeerDevice(ScriptedPeer::Script script, uint8_t productId = 36, const char* serial = "XQ0042");
    ~PeerDevice();

    std::shared_ptr<zar::test_support::test_device> device;
    ScriptedPeer* peer = nullptr;
};

// The fields of an update request (the data of extended command 0x1B) as the device reads them.
struct UpdateFields {
    uint32_t chip = 0;
    uint8_t update = 0;
    uint8_t target = 0;
    uint32_t value = 0;
    uint32_t total = 0;
    byte_vector data;

    bool operator==(const UpdateFields&) const = default;
};

UpdateFields fieldsOf(const byte_vector& request);

// An update script: the answers to each update request; other commands stay unanswered.
ScriptedPeer::Script answerUpdates(std::function<std::vector<byte_vector>(const UpdateFields&)> answers);

// Answers as the device's firmware sends them: a generic return for command 0x1B with `code`, a
// command header response whose `total` carries `progress`, and a command reply of `data`.
byte_vector updateAnswer(int32_t code);
byte_vector progressAnswer(uint32_t progress, uint16_t lengthField = 14, size_t headerBytes = 14);
byte_vector genericReturn(uint16_t command, int32_t code);
byte_vector commandReply(uint8_t command, const byte_vector& data);

} // namespace zarorv::Bootloader::test
