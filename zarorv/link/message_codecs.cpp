#include "zarorv/link/message_codecs.hpp"

#include "zarorv/messages/reply_codecs.hpp"

namespace zarorv {

const MessageReaders& MessageReaders::standard() {
    static const MessageReaders readers = withReplyReaders({});
    return readers;
}

const MessageWriters& MessageWriters::standard() {
    static const MessageWriters writers = withReplyWriters({});
    return writers;
}

} // namespace zarorv
