/*
 * Plays the device end of a link for tests. A writer thread takes what the host queued for
 * sending, parses it into commands, asks the script for answers and pushes those back as received
 * bytes. The parser and the list of answered commands sit behind one mutex, because tests read the
 * list while the writer runs. PeerDevice builds a test device on top of such a peer and opens the
 * link. The functions at the end take update requests apart and build the packets a script can
 * return.
 */
#include "tests/zarorv/bootloader/scripted_peer.hpp"

#include "devsim/sim/network_mutex.hpp"
#include "devsim/sim/replies.hpp"
#include "devsim/wire/device_packet.hpp"

#include <utility>

namespace zarorv::Bootloader::test {
namespace {

constexpr uint16_t updateCommandId = 0x1B;

} // namespace

ScriptedPeer::ScriptedPeer(ReportFunction report, Script script) : Driver(std::move(report)), script(std::move(script))
{}

ScriptedPeer::~ScriptedPeer()
{
    // The writer uses the script, the parser and the list, so it has to be joined before those
    // members are destroyed. A std::thread that is still joinable when destroyed would also end
    // the program.
    stop();
}

bool ScriptedPeer::open()
{
    // Both conditions matter: assigning a new thread to a writer that was not joined would
    // terminate the program.
    if (opened || writer.joinable())
        return false;
    writer = std::thread(&ScriptedPeer::writeLoop, this);
    opened = true;
    return true;
}

bool ScriptedPeer::close()
{
    if (!writer.joinable())
        return false;
    stop();
    return true;
}

void ScriptedPeer::stop()
{
    // Runs for both close() and the destructor, so a second call finds no joinable writer and
    // returns early.
    opened = false;
    if (!writer.joinable())
        return;
    // Must be set before the empty write. The writer looks at it just after each dequeue, so in
    // the other order it could take the empty write, miss the flag and wait again while join()
    // blocks.
    closing = true;
    // An empty write wakes the writer, which then sees `closing`.
    pushWrite({});
    writer.join();
    // Reset only after the join, so that a later open() starts a writer that does not quit at its
    // first operation.
    closing = false;
}

std::function<void(std::vector<FoundDevice>&)> ScriptedPeer::getFindFunction()
{
    return [](std::vector<FoundDevice>&) {};
}

std::vector<host_command> ScriptedPeer::commands() const
{
    // Returns a copy made under the lock, so the caller can walk it while the writer appends.
    std::lock_guard guard(lock);
    return received;
}

std::vector<byte_vector> ScriptedPeer::updateRequests() const
{
    std::vector<byte_vector> requests;
    for (const auto& command : commands()) {
        const auto extended = zar::devsim::extended_of(command);
        if (extended && extended->id == updateCommandId)
            requests.push_back(extended->data);
    }
    return requests;
}

void ScriptedPeer::writeLoop()
{
    while (true) {
        WriteOperation operation;
        writeQueue.wait_dequeue(operation);
        if (closing)
            return;
        std::vector<host_command> commands;
        {
            // The lock covers the parsing but not the script call below, so a script may itself
            // call commands() without a deadlock. The parser outlives the loop round, so a packet
            // split over two writes is completed by the later one.
            std::lock_guard guard(lock);
            parser.feed(operation.bytes);
            for (const auto& packet : parser.take()) {
                if (const auto command = zar::devsim::command_of(packet))
                    commands.push_back(*command);
            }
        }
        // Kept only once answered, so a test that sees a command also knows its answer is on its way.
        for (const auto& command : commands) {
            for (const auto& answer : script(command))
                pushRx(answer.data(), answer.size());
            std::lock_guard guard(lock);
            received.push_back(command);
        }
    }
}

PeerDevice::PeerDevice(ScriptedPeer::Script script, uint8_t productId, const char* serial)
{
    auto profile = zar::devsim::device_profile{};
    profile.serial = serial;
    device = zar::test_support::test_device::make(std::move(profile));
    device->product_id = productId;
    auto owned = std::make_unique<ScriptedPeer>(device->report, std::move(script));
    // The communication takes ownership of the peer below; this plain pointer only lets tests
    // reach it.
    peer = owned.get();
    auto encoder = device->makeEncoder();
    device->configureEncoder(*encoder);
    auto decoder = device->makeDecoder();
    device->configureDecoder(*decoder);
    // A plain pointer, because the function goes to a communication that the device itself owns,
    // and a shared_ptr kept there would form a cycle.
    auto* built = device.get();
    device->com = device->makeCommunication(
        std::move(owned),
        [built] {
            auto packetizer = built->makePacketizer();
            built->configurePacketizer(*packetizer);
            return packetizer;
        },
        std::move(encoder), std::move(decoder));
    device->configureCommunication(*device->com);
    device->com->packetizer = device->com->makeConfiguredPacketizer();
    device->com->open();
}

PeerDevice::~PeerDevice()
{
    device->com->close();
}

UpdateFields fieldsOf(const byte_vector& request)
{
    // Reads four bytes, lowest first: 52 00 00 00 gives 0x52. A request shorter than the 14 header
    // bytes throws from at(). The braces below evaluate from left to right, so that happens before
    // begin() + 14 is formed.
    const auto u32 = [&](size_t at) {
        return uint32_t(request.at(at)) | uint32_t(request.at(at + 1)) << 8 | uint32_t(request.at(at + 2)) << 16 |
               uint32_t(request.at(at + 3)) << 24;
    };
    return {u32(0), request.at(4), request.at(5), u32(6), u32(10), byte_vector(request.begin() + 14, request.end())};
}

ScriptedPeer::Script answerUpdates(std::function<std::vector<byte_vector>(const UpdateFields&)> answers)
{
    // The script runs on the peer's writer thread, so state that `answers` shares with the test
    // needs its own synchronization.
    return [answers = std::move(answers)](const host_command& command) -> std::vector<byte_vector> {
        const auto extended = zar::devsim::extended_of(command);
        if (!extended || extended->id != updateCommandId)
            return {};
        return answers(fieldsOf(extended->data));
    };
}

byte_vector updateAnswer(int32_t code)
{
    return genericReturn(updateCommandId, code);
}

byte_vector genericReturn(uint16_t command, int32_t code)
{
    return zar::devsim::long_packet(zar::devsim::extended_command_network, zar::devsim::generic_return(command, code));
}

byte_vector progressAnswer(uint32_t progress, uint16_t lengthField, size_t headerBytes)
{
    // Progress fills bytes 10 to 13, where fieldsOf() reads `total`. The resize then cuts the
    // header or pads it with zeros: with headerBytes at 10, no progress byte is left. lengthField
    // is written as given, so the stated length can differ from the bytes that follow.
    byte_vector header(14);
    header[10] = uint8_t(progress);
    header[11] = uint8_t(progress >> 8);
    header[12] = uint8_t(progress >> 16);
    header[13] = uint8_t(progress >> 24);
    header.resize(headerBytes);
    byte_vector body{uint8_t(updateCommandId), 0, uint8_t(lengthField), uint8_t(lengthField >> 8)};
    body.insert(body.end(), header.begin(), header.end());
    return zar::devsim::long_packet(zar::devsim::extended_command_network, body);
}

byte_vector commandReply(uint8_t command, const byte_vector& data)
{
    byte_vector payload{command};
    payload.insert(payload.end(), data.begin(), data.end());
    return zar::devsim::device_packet(zar::devsim::command_network, payload);
}

} // namespace zarorv::Bootloader::test
