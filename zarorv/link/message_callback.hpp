#pragma once

#include "zarorv/link/message_filter.hpp"

#include <functional>
#include <memory>

namespace zarorv {

// A function that wants the messages its filter passes.
class MessageCallback {
public:
    using Function = std::function<void(std::shared_ptr<Message>)>;

    // Without a filter it sees what a default filter passes; throws std::bad_function_call when
    // `callback` is empty.
    explicit MessageCallback(Function callback, std::shared_ptr<MessageFilter> filter = nullptr);
    virtual ~MessageCallback() = default;

    // Calls the function when the filter passes the message; whether it did.
    virtual bool callIfMatch(const std::shared_ptr<Message>& message) const;

    const Function callback;
    const std::shared_ptr<MessageFilter> filter;
};

} // namespace zarorv
