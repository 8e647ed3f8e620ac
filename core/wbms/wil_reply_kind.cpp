/*
 * Describes which reply a request waits for and turns it into a message filter: by message type
 * alone or, once a function code is set, by that code inside a generic API status.
 */
#include "core/wbms/wil_reply_kind.hpp"

#include "zarorv/messages/generic_api_messages.hpp"

namespace zar::core {
namespace {

// Passes the status replies of one function code only.
class function_status_filter : public zarorv::MessageFilter {
public:
    explicit function_status_filter(std::uint8_t code)
        : MessageFilter(zarorv::Message::Type::GenericAPIStatus), code_(code)
    {}

    bool match(const std::shared_ptr<zarorv::Message>& message) const override
    {
        if (!MessageFilter::match(message))
            return false;
        const auto* status = dynamic_cast<const zarorv::GenericAPIStatusMessage*>(message.get());
        return status != nullptr && status->functionType == code_;
    }

private:
    std::uint8_t code_;
};

} // namespace

bool wil_reply_kind::overlaps(const wil_reply_kind& other) const
{
    // A missing code stands for any code: a status kind without one overlaps a status kind with
    // code 12, while codes 12 and 13 do not overlap.
    return type == other.type && (!code || !other.code || *code == *other.code);
}

std::shared_ptr<zarorv::MessageFilter> wil_reply_kind::filter() const
{
    if (code)
        return std::make_shared<function_status_filter>(*code);
    return std::make_shared<zarorv::MessageFilter>(type);
}

} // namespace zar::core
