/*
 * Turns a byte stream into SALK replies with a state machine that keeps its place between calls,
 * so an answer may be split at any byte. Header bytes pass through take() singly, while data is
 * copied in blocks by takeData(). In every state but sync, the last element of pending is the
 * reply being built, so state and pending have to change together.
 */
#include "zarorv/bootloader/salk_reply_parser.hpp"

#include "zarorv/link/ring_buffer.hpp"

#include <algorithm>
#include <iterator>

namespace zarorv::Bootloader {

bool SALKReplyParser::parse(RingBuffer& ring)
{
    while (ring.size() > 0)
        take(ring);
    return std::any_of(pending.begin(), pending.end(), [](const SALKReply& reply) { return reply.complete; });
}

void SALKReplyParser::take(RingBuffer& ring)
{
    if (state == State::data) {
        takeData(ring);
        return;
    }
    const uint8_t byte = ring.at(0);
    ring.popFront();
    switch (state) {
    case State::sync:
        if (byte == sync) {
            pending.push_back({});
            state = State::code;
        }
        break;
    case State::code:
        if (byte == accepted || byte == refused) {
            pending.back().code = byte;
            state = State::lengthLow;
        } else {
            // The rejected byte is not tried as a new sync: in AA AA 77 the second AA drops the
            // reply and 77 is then skipped.
            pending.pop_back();
            state = State::sync;
        }
        break;
    case State::lengthLow:
        pending.back().length = byte;
        state = State::lengthHigh;
        break;
    case State::lengthHigh:
        pending.back().length = static_cast<uint16_t>(pending.back().length | (byte << 8));
        // Without data the reply ends here; in the data state it would stay incomplete until
        // another byte came.
        if (pending.back().length == 0)
            finish();
        else
            state = State::data;
        break;
    case State::data:
        break;
    }
}

void SALKReplyParser::takeData(RingBuffer& ring)
{
    auto& reply = pending.back();
    // With length 10, 4 bytes held and 9 in the ring, this takes 6 and leaves 3 for the next
    // reply.
    const size_t count = std::min(ring.size(), size_t{reply.length} - reply.data.size());
    const size_t start = reply.data.size();
    reply.data.resize(start + count);
    ring.read(reply.data.data() + start, 0, count);
    ring.pop(count);
    if (reply.data.size() == reply.length)
        finish();
}

void SALKReplyParser::finish()
{
    pending.back().complete = true;
    state = State::sync;
}

std::vector<SALKReply> SALKReplyParser::takeComplete()
{
    std::vector<SALKReply> complete;
    // The stable order also keeps an unfinished reply last, where back() expects it.
    const auto firstIncomplete =
        std::stable_partition(pending.begin(), pending.end(), [](const SALKReply& reply) { return reply.complete; });
    std::move(pending.begin(), firstIncomplete, std::back_inserter(complete));
    pending.erase(pending.begin(), firstIncomplete);
    return complete;
}

void SALKReplyParser::reset()
{
    pending.clear();
    state = State::sync;
}

} // namespace zarorv::Bootloader
