#pragma once

#include "zarorv/link/message_codecs.hpp"

namespace zarorv {

// `readers` with the reader of every device reply filled in.
MessageReaders withReplyReaders(MessageReaders readers);

// `writers` with the live-data and Ethernet PHY request writers filled in.
MessageWriters withReplyWriters(MessageWriters writers);

} // namespace zarorv
