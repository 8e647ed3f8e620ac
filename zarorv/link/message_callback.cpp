/*
 * Ties a function to a filter and runs it on the calling thread when the filter matches; an empty
 * function is rejected and a null filter replaced at construction, so callIfMatch tests for
 * neither.
 */
#include "zarorv/link/message_callback.hpp"

#include <utility>

namespace zarorv {
namespace {

MessageCallback::Function checked(MessageCallback::Function callback)
{
    if (!callback)
        throw std::bad_function_call();
    return callback;
}

} // namespace

MessageCallback::MessageCallback(Function callback, std::shared_ptr<MessageFilter> filter)
    : callback(checked(std::move(callback))), filter(filter ? std::move(filter) : std::make_shared<MessageFilter>())
{}

bool MessageCallback::callIfMatch(const std::shared_ptr<Message>& message) const
{
    const bool matches = filter->match(message);
    if (matches)
        callback(message);
    return matches;
}

} // namespace zarorv
