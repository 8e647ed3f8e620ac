#pragma once

#include "zarorv/messages/flexray_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <memory>

namespace zarorv {

// A FlexRay frame or symbol. Nothing without bit 63 of the timestamp word, below 24 bytes, for a
// frame below 28 bytes, or when a frame's payload is not all in the record. FlexRay frames are not
// written here: they go through the FlexRay controller.
std::shared_ptr<RawMessage> readFlexRay(wire::Bytes record);

} // namespace zarorv
