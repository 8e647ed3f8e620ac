#include "zarorv/link/message_codecs.hpp"

#include "zarorv/link/reply_codecs.hpp"

namespace zarorv {

// Each message kind sets its entry here once its reader or writer exists; until then the
// placeholder yields nothing or refuses.

const MessageReaders& MessageReaders::standard()
{
    static const MessageReaders readers = withReplyReaders({});
    return readers;
}

const MessageWriters& MessageWriters::standard()
{
    static const MessageWriters writers = withReplyWriters({});
    return writers;
}

} // namespace zarorv
