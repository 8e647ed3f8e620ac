/*
 * Drives one E-Ray through register reads and writes sent as device commands. Reads wait for a
 * reply, writes only send, and POC commands are built from both by changing the low bits of SUCC1
 * and watching its busy bit. On top of these, enterConfig, makeReady and start move the controller
 * step by step towards running, and transmit fills buffers that writeConfiguration has numbered
 * before. A multi-step call measures one time limit from its beginning and hands what is left to
 * the next step.
 */
#include "zarorv/flexray/controller.hpp"

#include "zarorv/device/device.hpp"
#include "zarorv/flexray/time_left.hpp"
#include "zarorv/link/commands.hpp"
#include "zarorv/messages/flexray_control_message.hpp"
#include "zarorv/messages/flexray_message.hpp"

namespace zarorv::FlexRay {
namespace {

using std::chrono::milliseconds;

// One millisecond above lastRequestWindow, so that an accepted read starts with enough time to
// send its request.
constexpr milliseconds shortestRead{21};
// A read repeats its request no sooner than this after the last one, and never in its last 20 ms.
constexpr milliseconds repeatInterval{40};
constexpr milliseconds lastRequestWindow{20};
constexpr milliseconds pollRead{50};
constexpr uint8_t readOpcode = 1;
constexpr uint32_t commandField = 0x0F;
constexpr uint32_t pocBusy = 0x80;
constexpr uint32_t pocStateField = 0x3F;
constexpr uint32_t endnValue = 0x87654321;
// These two values go to LCK one after the other, in this order.
constexpr uint32_t unlockFirst = 0xCE;
constexpr uint32_t unlockSecond = 0x31;

// Every message passes it; the reply is picked out by the read itself.
std::shared_ptr<MessageFilter> replyFilter()
{
    // One filter object serves all controllers, so it must not be narrowed to a single controller
    // or network.
    static const auto filter = [] {
        auto made = std::make_shared<MessageFilter>(Message::Type::Any);
        made->networkType = Network::Type::Any;
        made->netid = Network::NetID::ANY;
        return made;
    }();
    filter->includeInternalInAny = true;
    return filter;
}

// Null and other message types fail the cast and count as no reply. The register is not compared,
// which is why readLock lets only one read of a controller run at a time.
bool isReplyFor(const std::shared_ptr<Message>& message, uint8_t index)
{
    const auto control = std::dynamic_pointer_cast<FlexRayControlMessage>(message);
    return control && control->decoded && control->controller == index && control->opcode == readOpcode;
}

} // namespace

// The device is kept as a plain pointer and has to outlive the controller.
Controller::Controller(Device& device, uint8_t index, Network network, std::shared_ptr<Clock> clock)
    : device(&device), index(index), network(network), clock(std::move(clock))
{}

bool Controller::send(const std::vector<uint8_t>& request) const
{
    return device->com->sendCommand(static_cast<uint8_t>(Command::FlexRayControl), request);
}

std::pair<bool, uint32_t> Controller::readRegister(ERAYRegister reg, milliseconds limit) const
{
    if (limit < shortestRead)
        return {false, 0};
    std::lock_guard lock(readLock);
    const auto filter = replyFilter();
    std::optional<Clock::TimePoint> lastSent;
    bool sendFailed = false;
    milliseconds left = limit;
    std::shared_ptr<Message> reply;
    // A wait can end with an unrelated message, since the filter lets everything through. The loop
    // then waits again with the time that remains.
    while (!reply && !sendFailed && left >= milliseconds(1)) {
        const auto waitStart = clock->now();
        // Returning true without sending keeps the wait going. In a 50 ms read the first request
        // goes out at once; after 30 ms it is too soon for a second, and after 40 ms only 10 ms
        // are left, so none follows. In a 100 ms read, a wait begun after 45 ms does repeat the
        // request.
        const auto sendStep = [&] {
            const auto now = clock->now();
            if (left < lastRequestWindow || (lastSent && now - *lastSent < repeatInterval))
                return true;
            sendFailed = !send(FlexRayControlMessage::buildReadRegister(index, static_cast<uint16_t>(reg), 1));
            if (!sendFailed)
                lastSent = now;
            return !sendFailed;
        };
        auto message = device->com->waitForMessageSync(sendStep, filter, left, *clock);
        if (isReplyFor(message, index))
            reply = std::move(message);
        left -= std::chrono::duration_cast<milliseconds>(clock->now() - waitStart);
    }
    // The static cast relies on isReplyFor having checked the type. A reply without words counts
    // as a failed read.
    const auto words = reply ? std::static_pointer_cast<FlexRayControlMessage>(reply)->words : std::vector<uint32_t>{};
    if (words.empty())
        return {false, 0};
    return {true, words.front()};
}

// The time is checked after the read, so at least one read is tried even when nothing is left, and
// the limit can be overrun by about one read. A failed read is treated like a set bit and tried
// again.
bool Controller::waitUntilClear(ERAYRegister reg, uint32_t mask, const TimeLeft& left) const
{
    for (;;) {
        const auto [read, value] = readRegister(reg, pollRead);
        if (read && (value & mask) == 0)
            return true;
        if (left() <= milliseconds(0))
            return false;
    }
}

bool Controller::waitUntilNotBusy(milliseconds limit) const
{
    return waitUntilClear(ERAYRegister::SUCC1, pocBusy, TimeLeft(*clock, limit));
}

// The limit bounds the wait for the busy bit. True means that the request was sent, not that the
// register was seen to hold the value.
bool Controller::writeRegister(ERAYRegister reg, uint32_t value, bool waitNotBusy, milliseconds limit)
{
    if (limit < milliseconds(1))
        return false;
    if (waitNotBusy && !waitUntilNotBusy(limit))
        return false;
    return send(FlexRayControlMessage::buildWriteRegister(index, static_cast<uint16_t>(reg), value));
}

// With mask 0x0F and value 2, an old content of 0x0C000301 becomes 0x0C000302. If the old content
// can't be read nothing is written, because the bits outside the mask would be lost.
bool Controller::modifyRegister(ERAYRegister reg, uint32_t value, uint32_t mask, bool waitNotBusy, milliseconds limit)
{
    const TimeLeft left(*clock, limit);
    if (waitNotBusy && !waitUntilNotBusy(limit))
        return false;
    if (mask != 0xFFFFFFFF) {
        const auto [read, old] = readRegister(reg, left());
        if (!read)
            return false;
        value = (old & ~mask) | (value & mask);
    }
    return writeRegister(reg, value, waitNotBusy, left());
}

// Without `wait`, true only says that the command was sent; with it, the E-Ray must also have
// accepted it.
bool Controller::sendPOCCommand(POCCommand command, bool wait, milliseconds limit)
{
    const TimeLeft left(*clock, limit);
    if (!modifyRegister(ERAYRegister::SUCC1, static_cast<uint32_t>(command), commandField, true, limit))
        return false;
    return !wait || waitForPOCCommand(left());
}

bool Controller::waitForPOCCommand(milliseconds limit)
{
    const TimeLeft left(*clock, limit);
    if (!waitUntilNotBusy(limit))
        return false;
    const auto [read, value] = readRegister(ERAYRegister::SUCC1, left());
    // A command field that reads zero once the busy bit is clear means the command was refused.
    return read && (value & commandField) != 0;
}

std::optional<POCState> Controller::readState(milliseconds limit) const
{
    const auto [read, value] = readRegister(ERAYRegister::CCSV, limit);
    if (!read)
        return std::nullopt;
    // The result may be a state without an enumerator, so compare it with the named ones and don't
    // assume the list is complete.
    return static_cast<POCState>(value & pocStateField);
}

bool Controller::enterConfig(milliseconds limit)
{
    const TimeLeft left(*clock, limit);
    const auto state = readState(limit);
    if (!state)
        return false;
    // CONFIG is sent directly from these states. Any other, such as a running controller, is
    // frozen first, which takes it to halt.
    const bool settled = *state == POCState::DefaultConfig || *state == POCState::Ready || *state == POCState::Halt ||
                         *state == POCState::Config;
    if (!settled && !sendPOCCommand(POCCommand::FREEZE, true, left()))
        return false;
    // From halt the first CONFIG only reaches the default config state.
    return sendPOCCommand(POCCommand::CONFIG, true, left()) && sendPOCCommand(POCCommand::CONFIG, true, left());
}

// The E-Ray leaves its config state only after this pair of writes, so makeReady sends READY
// directly behind it.
bool Controller::unlock(const TimeLeft& left)
{
    if (!writeRegister(ERAYRegister::LCK, unlockFirst, true, left()))
        return false;
    if (left() <= milliseconds(0))
        return false;
    return writeRegister(ERAYRegister::LCK, unlockSecond, true, left());
}

bool Controller::makeReady(milliseconds limit)
{
    const TimeLeft left(*clock, limit);
    // Reading the known content of ENDN first shows that the E-Ray answers properly before any
    // command changes its state.
    const auto [read, endn] = readRegister(ERAYRegister::ENDN, limit);
    if (!read || endn != endnValue)
        return false;
    const auto state = readState(left());
    if (!state)
        return false;
    // A pending configuration forces the way through the config state even if the E-Ray is ready.
    const bool ready = *state == POCState::Ready && !configurationPending;
    if (!ready) {
        if (*state != POCState::Config) {
            // The order matters: configuration registers are written only after the config state
            // is reached.
            if (!enterConfig(left()) || (configurationPending && !writeConfiguration(left())))
                return false;
        }
        if (!unlock(left) || !sendPOCCommand(POCCommand::READY, true, left()))
            return false;
    }
    return !allowColdstart || sendPOCCommand(POCCommand::ALLOW_COLDSTART, true, left());
}

bool Controller::start(milliseconds limit)
{
    // makeReady is repeated here even if the caller has run it; from the ready state with nothing
    // pending it skips the configuration.
    const TimeLeft left(*clock, limit);
    if (!makeReady(limit))
        return false;
    if (wakeup && !sendPOCCommand(POCCommand::WAKEUP, true, left()))
        return false;
    // Whether the E-Ray took RUN is not awaited.
    return modifyRegister(ERAYRegister::SUCC1, static_cast<uint32_t>(POCCommand::RUN), commandField, true, left());
}

bool Controller::halt(milliseconds limit)
{
    return sendPOCCommand(POCCommand::HALT, true, limit);
}

// Slot, cycle code and channels must all be equal. A frame for channel A alone does not go into a
// buffer set for both channels.
bool Controller::transmit(const std::shared_ptr<FlexRayMessage>& frame)
{
    const uint8_t frameCycle = cycleCode(frame->cycle, frame->cycleRepetition);
    const auto frameChannels = static_cast<uint8_t>(frame->channel);
    bool sent = false;
    for (const auto& buffer : messageBuffers) {
        if (!buffer->isTransmit || buffer->frameId != frame->slotId ||
            cycleCode(buffer->baseCycle, buffer->cycleRepetition) != frameCycle ||
            channelMask(buffer->channelA, buffer->channelB) != frameChannels)
            continue;
        // bufferIndex is assigned by writeBuffer, so the configuration has to be written before
        // frames are sent.
        const auto request = FlexRayControlMessage::buildWriteMessageBuffer(
            index, static_cast<uint8_t>(buffer->bufferIndex), frame->data, buffer->payloadLength);
        // send stands first so that an earlier success does not short-circuit it and skip further
        // matching buffers.
        sent = send(request) || sent;
    }
    return sent;
}

} // namespace zarorv::FlexRay
