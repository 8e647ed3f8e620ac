// The protobuf replies (client id, network mutex) from their extended header on.

#include "zarorv/messages/protobuf/reply.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zarorv::protobuf::readReply(zarorv::wire::Bytes(data, size));
    return 0;
}
