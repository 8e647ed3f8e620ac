#include "zarorv/link/message_codecs.hpp"

namespace zarorv {

const MessageReaders& MessageReaders::standard() {
    static const MessageReaders readers;
    return readers;
}

const MessageWriters& MessageWriters::standard() {
    static const MessageWriters writers;
    return writers;
}

} // namespace zarorv
