#include "zarorv/link/message_codecs.hpp"

namespace zarorv {

// Each message kind sets its entry here once its reader or writer exists; until then the
// placeholder yields nothing or refuses.

const MessageReaders& MessageReaders::standard() {
    static const MessageReaders readers;
    return readers;
}

const MessageWriters& MessageWriters::standard() {
    static const MessageWriters writers;
    return writers;
}

} // namespace zarorv
