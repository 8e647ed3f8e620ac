/*
 * Matches a generic API status reply to its call: the base filter decides first, then the function
 * code in the reply must equal the one given at construction.
 */
#include "core/wbms/wil_exchange.hpp"

#include "zarorv/messages/generic_api_messages.hpp"

namespace zar::core {

function_status_filter::function_status_filter(std::uint8_t code)
    : MessageFilter(zarorv::Message::Type::GenericAPIStatus), code_(code)
{}

bool function_status_filter::match(const std::shared_ptr<zarorv::Message>& message) const
{
    if (!MessageFilter::match(message))
        return false;
    const auto* status = dynamic_cast<const zarorv::GenericAPIStatusMessage*>(message.get());
    return status != nullptr && status->functionType == code_;
}

} // namespace zar::core
