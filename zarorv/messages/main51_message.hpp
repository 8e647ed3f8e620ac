#pragma once

#include "zarorv/messages/message.hpp"

namespace zarorv {

// A command byte and its arguments on MAIN51: what the host sends and what the device answers with.
class Main51Message : public RawMessage {
public:
    Main51Message() : RawMessage(Type::Main51) { network = Network(Network::NetID::MAIN51, true); }

    uint8_t command = 0;
    bool shortForm = false; // sent in the short packet form
};

} // namespace zarorv
