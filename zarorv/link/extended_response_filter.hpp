#pragma once

#include "zarorv/link/message_filter.hpp"

#include <cstdint>
#include <optional>

namespace zarorv {

// The device's answer to one extended command, with a given response code when one is asked for.
class ExtendedResponseFilter : public MessageFilter {
public:
    explicit ExtendedResponseFilter(uint16_t command);

    bool match(const std::shared_ptr<Message>& message) const override;

    std::optional<uint16_t> command;
    std::optional<int32_t> response;
};

} // namespace zarorv
