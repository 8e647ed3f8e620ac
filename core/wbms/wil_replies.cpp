/*
 * Lets one request at a time reach the gateway and keeps a late reply from being taken for the
 * answer to a newer request. Each exchange first drops what an older connection left unanswered,
 * then, if its own kind is in doubt, gets a harmless probe answered or waits, and only then sends.
 */
#include "core/wbms/wil_replies.hpp"

#include "core/wbms/wil_requests.hpp"
#include "zarorv/link/commands.hpp"

#include <algorithm>
#include <array>

namespace zar::core {
namespace {

// A request that changes nothing on the gateway, with the kind of its reply.
struct wil_probe {
    wil_reply_kind kind;
    bool (*send)(zarorv::Device& device);
};

// Tried in this order when catching up. With only a status call outstanding, the first probe is
// skipped and the data request goes out.
const std::array<wil_probe, 3> wil_probes{{
    {{zarorv::Message::Type::GenericAPIStatus},
     [](zarorv::Device& device) {
         return send_wil_request(device, zarorv::ExtendedCommand::GenericAPI, wil_status_request());
     }},
    {{zarorv::Message::Type::GenericAPIData},
     [](zarorv::Device& device) {
         return send_wil_request(device, zarorv::ExtendedCommand::GenericAPIData, wil_data_request(0));
     }},
    {{zarorv::Message::Type::SPIPortKey},
     [](zarorv::Device& device) {
         return device.setSPIPortKey(0, static_cast<std::uint8_t>(wil_key_operation::check), {});
     }},
}};

} // namespace

bool send_wil_request(zarorv::Device& device, zarorv::ExtendedCommand command, const std::vector<std::uint8_t>& payload)
{
    return device.com->sendExtendedCommand(static_cast<std::uint16_t>(command), payload);
}

std::shared_ptr<zarorv::Message> wil_replies::exchange(zarorv::Device* device, const wil_reply_kind& kind,
                                                       const std::function<bool()>& send, zarorv::Clock& clock)
{
    if (device == nullptr || !device->com)
        return nullptr;
    const std::lock_guard turn(lock_);
    // Must come before the check below, or timeouts from a closed connection would force needless
    // probes on the new one.
    follow_connection(*device);
    if (may_come_late(kind) && !catch_up(*device, clock))
        return nullptr;
    return ask(*device, kind, send, clock);
}

// A reply to a request of an earlier connection never comes in on this one.
void wil_replies::follow_connection(zarorv::Device& device)
{
    const std::uint64_t current = device.com->openCount();
    if (current == connection_)
        return;
    connection_ = current;
    unanswered_.clear();
}

bool wil_replies::catch_up(zarorv::Device& device, zarorv::Clock& clock)
{
    const auto outstanding = [this](const wil_probe& probe) { return may_come_late(probe.kind); };
    if (std::all_of(wil_probes.begin(), wil_probes.end(), outstanding)) {
        outwait_late_replies(clock);
        return true;
    }
    // The kind is checked again on each pass because a probe that times out joins the unanswered
    // list itself. If all of them fail, the caller's request is not sent.
    for (const wil_probe& probe : wil_probes) {
        if (!may_come_late(probe.kind) && ask(
                                              device, probe.kind, [&] { return probe.send(device); }, clock))
            return true;
    }
    return false;
}

// No request could tell a late reply from its own answer, so none goes until no late reply can come.
void wil_replies::outwait_late_replies(zarorv::Clock& clock)
{
    // A timeout 500 ms ago leaves 1500 ms to wait; one more than 2000 ms ago leaves a negative
    // value and no wait.
    const auto left = last_timeout_ + wil_late_reply_limit - clock.now();
    if (left > zarorv::Clock::TimePoint::duration::zero())
        clock.sleepFor(left);
    unanswered_.clear();
}

std::shared_ptr<zarorv::Message> wil_replies::ask(zarorv::Device& device, const wil_reply_kind& kind,
                                                  const std::function<bool()>& send, zarorv::Clock& clock)
{
    bool sent = false;
    auto reply = device.com->waitForMessageSync(
        [&] {
            // Remembers the outcome because a null reply alone does not tell a failed send from a
            // timeout, and only a request that went out can be answered late.
            sent = send();
            return sent;
        },
        kind.filter(), wil_reply_timeout, clock);
    if (reply) {
        unanswered_.clear();
    } else if (sent) {
        unanswered_.push_back(kind);
        last_timeout_ = clock.now();
    }
    return reply;
}

bool wil_replies::may_come_late(const wil_reply_kind& kind) const
{
    return std::any_of(unanswered_.begin(), unanswered_.end(),
                       [&](const wil_reply_kind& late) { return late.overlaps(kind); });
}

} // namespace zar::core
