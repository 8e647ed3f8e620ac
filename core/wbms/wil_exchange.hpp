#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/message_filter.hpp"
#include "zarorv/util/clock.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace zar::core {

// How long every generic API request waits for its reply.
inline constexpr std::chrono::milliseconds wil_reply_timeout{500};

// Passes the status replies of one function code only, so a late reply to an earlier call cannot
// answer the next one.
class function_status_filter : public zarorv::MessageFilter {
public:
    explicit function_status_filter(std::uint8_t code);

    bool match(const std::shared_ptr<zarorv::Message>& message) const override;

private:
    std::uint8_t code_;
};

// Runs `send` and waits for a reply `filter` passes, timed by `clock`; the reply cast to `Reply`,
// or null when there is no device, the send failed or nothing came in time.
template <class Reply>
std::shared_ptr<Reply> wil_exchange(zarorv::Device* device, const std::function<bool()>& send,
                                    std::shared_ptr<zarorv::MessageFilter> filter, zarorv::Clock& clock)
{
    if (device == nullptr || !device->com)
        return nullptr;
    return std::dynamic_pointer_cast<Reply>(
        device->com->waitForMessageSync(send, std::move(filter), wil_reply_timeout, clock));
}

} // namespace zar::core
