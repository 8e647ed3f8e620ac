/*
 * Makes a blocking call out of message callbacks: the callback feeds messages to the request's
 * handler and stores its verdict, and the calling thread sleeps until that verdict is final or
 * time runs out. A mutex guards the verdict.
 */
#include "zarorv/device/disk/reply_collector.hpp"

#include "zarorv/link/communication.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace zarorv::Disk {

bool collectReply(Communication& com, Network::NetID netid, const std::function<Collected(const Message&)>& take,
                  const std::function<bool()>& send, std::chrono::milliseconds timeout)
{
    std::mutex lock;
    std::condition_variable ended;
    Collected state = Collected::More;
    const auto callback = std::make_shared<MessageCallback>(
        [&](const std::shared_ptr<Message>& message) {
            {
                std::lock_guard guard(lock);
                // Messages that arrive after the verdict must not reach the handler again.
                if (state != Collected::More)
                    return;
                state = take(*message);
            }
            ended.notify_all();
        },
        std::make_shared<MessageFilter>(netid));
    // Registered before the send, so that a quick answer is not missed.
    const int id = com.addMessageCallback(callback);
    if (!send()) {
        com.removeMessageCallback(id);
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool full = false;
    {
        std::unique_lock guard(lock);
        ended.wait_until(guard, deadline, [&] { return state != Collected::More; });
        full = state == Collected::Full;
    }
    // Once removed, the callback runs no more, so the locals it uses may go.
    com.removeMessageCallback(id);
    return full;
}

} // namespace zarorv::Disk
