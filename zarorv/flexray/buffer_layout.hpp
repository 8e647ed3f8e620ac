#pragma once

#include "zarorv/flexray/configuration.hpp"
#include "zarorv/flexray/message_buffer.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zarorv::FlexRay {

// The E-Ray holds at most this many message buffers.
inline constexpr size_t maxBuffers = 128;

// The transmit buffers in E-Ray order: the static ones, key slot buffers first, then the dynamic ones.
struct BufferLayout {
    std::vector<std::shared_ptr<MessageBuffer>> staticBuffers;
    std::vector<std::shared_ptr<MessageBuffer>> dynamicBuffers;

    // Both lists in buffer order, cut after the last buffer the E-Ray holds.
    std::vector<std::shared_ptr<MessageBuffer>> written() const;
    size_t staticWritten() const;
};

// Makes the key slot buffers the configuration asks for and sorts the transmit buffers of
// `messageBuffers`. A configured buffer with a key slot's frame id takes that key slot buffer's
// place; a key slot buffer none replaced joins `messageBuffers`, so that frames find it later.
BufferLayout layOutBuffers(const Configuration& configuration,
                           std::vector<std::shared_ptr<MessageBuffer>>& messageBuffers);

// The first and second word of a buffer's header section (WRHS1, WRHS2).
uint32_t headerWord1(const MessageBuffer& buffer);
uint32_t headerWord2(const MessageBuffer& buffer);

} // namespace zarorv::FlexRay
