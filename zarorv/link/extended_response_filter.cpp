/*
 * Narrows the base filter to extended responses and then compares command and response code, each
 * ignored while its optional is empty; the constructor sets only the command and leaves the
 * response open.
 */
#include "zarorv/link/extended_response_filter.hpp"

#include "zarorv/messages/extended_response_message.hpp"

namespace zarorv {

ExtendedResponseFilter::ExtendedResponseFilter(uint16_t command)
    : MessageFilter(Message::Type::ExtendedResponse), command(command)
{}

bool ExtendedResponseFilter::match(const std::shared_ptr<Message>& message) const
{
    if (!MessageFilter::match(message))
        return false;
    const auto* reply = dynamic_cast<const ExtendedResponseMessage*>(message.get());
    return reply && (!command || *command == reply->command) && (!response || *response == reply->response);
}

} // namespace zarorv
