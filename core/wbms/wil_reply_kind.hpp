#pragma once

#include "zarorv/link/message_filter.hpp"
#include "zarorv/messages/message.hpp"

#include <cstdint>
#include <memory>
#include <optional>

namespace zar::core {

// The replies a generic API or key request waits for: their message type and, for a function
// call, the function code its status reply carries.
struct wil_reply_kind {
    zarorv::Message::Type type;
    std::optional<std::uint8_t> code{};

    // Whether one reply could be taken for either kind.
    bool overlaps(const wil_reply_kind& other) const;
    std::shared_ptr<zarorv::MessageFilter> filter() const;
};

} // namespace zar::core
