/*
 * Keeps queuedBytes in step with the held frames and within capacity, so the unsigned subtraction
 * in freeBytes cannot wrap.
 */
#include "zarorv/transports/send_queue.hpp"

#include <utility>

namespace zarorv {

bool SendQueue::queue(std::vector<uint8_t> frame)
{
    if (frame.size() > freeBytes())
        return false;
    queuedBytes += frame.size();
    queued.push_back(std::move(frame));
    return true;
}

void SendQueue::clear()
{
    queued.clear();
    queuedBytes = 0;
}

} // namespace zarorv
