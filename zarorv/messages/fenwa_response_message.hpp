#pragma once

#include "zarorv/messages/message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zarorv::Fenwa {

// A reply on FENWA_COMMAND; the u16 at its start says which of four forms it has.
class ResponseMessage : public Message {
public:
    using Record = std::array<uint8_t, 38>;
    struct Info {
        uint8_t infoKind = 0;
        uint16_t infoValue = 0;
        std::vector<Record> entries;
        uint8_t infoTail = 0;
    };

    ResponseMessage() : Message(Type::FenwaResponse) {}

    // Nothing for an unknown form, a form cut short, or text without its terminating zero.
    static std::shared_ptr<ResponseMessage> read(wire::Bytes payload);

    bool success = true;
    std::optional<uint16_t> responseTo;
    std::optional<uint32_t> value;
    std::optional<Info> info;
    std::optional<std::string> text;
};

} // namespace zarorv::Fenwa
