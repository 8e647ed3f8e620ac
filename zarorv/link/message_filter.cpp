/*
 * Decides whether a message passes, testing its type first and its network second. A message whose
 * type carries no network passes only when the filter names neither a network type nor a NetID.
 */
#include "zarorv/link/message_filter.hpp"

namespace zarorv {
namespace {

// The message types whose messages belong to a network.
bool carriesNetwork(Message::Type type)
{
    switch (type) {
    case Message::Type::BusFrame:
    case Message::Type::RawMessage:
    case Message::Type::ReadSettings:
    case Message::Type::Main51:
        return true;
    default:
        return false;
    }
}

} // namespace

MessageFilter::MessageFilter(Message::Type type) : includeInternalInAny(true), messageType(type) {}

// messageType stays Any here, so matchType turns away types from Any upward unless the flag is
// set, which happens just for a NetID on an internal network.
MessageFilter::MessageFilter(Network::NetID netid)
    : includeInternalInAny(Network::typeOfNetId(netid) == Network::Type::Internal),
      networkType(Network::typeOfNetId(netid)), netid(netid)
{}

bool MessageFilter::match(const std::shared_ptr<Message>& message) const
{
    if (!message || !matchType(message->type))
        return false;
    if (!carriesNetwork(message->type))
        return networkType == Network::Type::Any && netid == Network::NetID::ANY;
    const auto* raw = dynamic_cast<const RawMessage*>(message.get());
    return raw && matchNetwork(raw->network);
}

bool MessageFilter::matchType(Message::Type type) const
{
    if (messageType != Message::Type::Any)
        return type == messageType;
    // Relies on the order of the enum: types below Any always pass, while Any and those after it
    // need the flag.
    return type < Message::Type::Any || includeInternalInAny;
}

bool MessageFilter::matchNetwork(const Network& network) const
{
    // The flag counts only while the network type is open; a filter naming a concrete type,
    // Internal included, is decided by comparison alone.
    if (networkType == Network::Type::Any) {
        if (network.getType() == Network::Type::Internal && !includeInternalInAny)
            return false;
    } else if (network.getType() != networkType) {
        return false;
    }
    return netid == Network::NetID::ANY || netid == network.getNetID();
}

} // namespace zarorv
