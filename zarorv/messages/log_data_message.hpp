#pragma once

#include "zarorv/messages/message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <memory>
#include <string>

namespace zarorv {

// Text the device logs to the host on DATA_TO_HOST, in UTF-16.
class LogDataMessage : public RawMessage {
public:
    LogDataMessage() : RawMessage(Type::LogData) { network = Network(Network::NetID::DATA_TO_HOST); }

    // Nothing for an odd number of bytes.
    static std::shared_ptr<LogDataMessage> read(wire::Bytes payload);

    std::wstring text; // the 16-bit units in order
};

} // namespace zarorv
