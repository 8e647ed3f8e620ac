/*
 * Passes Main51Message objects with the wanted command; the base is built with type Any, which
 * admits internal types and networks too, and the cast then sorts out other messages.
 */
#include "zarorv/link/main51_message_filter.hpp"

#include "zarorv/messages/main51_message.hpp"

namespace zarorv {

Main51MessageFilter::Main51MessageFilter(uint8_t command) : MessageFilter(Message::Type::Any), command(command) {}

bool Main51MessageFilter::match(const std::shared_ptr<Message>& message) const
{
    if (!MessageFilter::match(message))
        return false;
    const auto* reply = dynamic_cast<const Main51Message*>(message.get());
    return reply && (command == anyCommand || command == reply->command);
}

} // namespace zarorv
