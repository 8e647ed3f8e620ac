#pragma once

#include "core/wbms/wil_reply_kind.hpp"
#include "zarorv/device/device.hpp"
#include "zarorv/link/commands.hpp"
#include "zarorv/util/clock.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace zar::core {

// How long every generic API and key request waits for its reply.
inline constexpr std::chrono::milliseconds wil_reply_timeout{500};
// How long after its request timed out a reply may still come in.
inline constexpr std::chrono::milliseconds wil_late_reply_limit{2000};

// Sends a generic API request, extended command `command` carrying `payload`.
bool send_wil_request(zarorv::Device& device, zarorv::ExtendedCommand command,
                      const std::vector<std::uint8_t>& payload);

// The requests to one gateway and their replies. A reply names nothing of the request it answers
// but its kind, and the gateway answers in the order it is asked. So a request that timed out may
// still be answered, by a reply that would pass for the answer to a later request of its kind;
// but once any later request is answered, every earlier reply has come in ahead of it. Until then
// a request of a kind a late reply could pass for goes only after a request of another kind that
// no late reply can answer has been answered first, or once every late reply has had time to come.
// What a connection left unanswered ends with it.
class wil_replies {
public:
    // The reply of `kind` to what `send` sends, timed by `clock`; null when there is no link, the
    // send failed, nothing came in time, or the gateway answered none of the other kinds first.
    std::shared_ptr<zarorv::Message> exchange(zarorv::Device* device, const wil_reply_kind& kind,
                                              const std::function<bool()>& send, zarorv::Clock& clock);

private:
    // Forgets the requests of the connections before the device's current one.
    void follow_connection(zarorv::Device& device);
    // Asks the gateway, by each kind no late reply can pass for in turn, until one is answered;
    // when a late reply could pass for every kind, waits until none can come any more.
    bool catch_up(zarorv::Device& device, zarorv::Clock& clock);
    void outwait_late_replies(zarorv::Clock& clock);
    std::shared_ptr<zarorv::Message> ask(zarorv::Device& device, const wil_reply_kind& kind,
                                         const std::function<bool()>& send, zarorv::Clock& clock);
    bool may_come_late(const wil_reply_kind& kind) const;

    std::mutex lock_;
    // The kinds of the requests that timed out since the gateway last answered, on the connection
    // counted `connection_`, and when the last of them timed out.
    std::vector<wil_reply_kind> unanswered_;
    std::uint64_t connection_ = 0;
    zarorv::Clock::TimePoint last_timeout_{};
};

} // namespace zar::core
