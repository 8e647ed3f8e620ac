/*
 * Builds the shared tables of reader and writer functions. Each standard() call returns a
 * function-local static, which is built on first use, once even when threads race for it. The bus
 * entries are set first and the table then goes through the reply step.
 */
#include "zarorv/link/message_codecs.hpp"

#include "zarorv/link/kline_writer.hpp"
#include "zarorv/link/reply_codecs.hpp"
#include "zarorv/messages/a2b_codec.hpp"
#include "zarorv/messages/can_codec.hpp"
#include "zarorv/messages/ethernet_codec.hpp"
#include "zarorv/messages/flexray_codec.hpp"
#include "zarorv/messages/i2c_codec.hpp"
#include "zarorv/messages/lin_codec.hpp"
#include "zarorv/messages/mdio_codec.hpp"
#include "zarorv/messages/spi_codec.hpp"

namespace zarorv {
namespace {

MessageReaders withBusReaders(MessageReaders readers)
{
    readers.can = readCAN;
    readers.lin = readLIN;
    readers.flexRay = readFlexRay;
    readers.ethernet = readEthernet;
    readers.i2c = readI2C;
    readers.a2b = readA2B;
    readers.spi = readSPI;
    readers.mdio = readMDIO;
    readers.kLine = readKLine;
    return readers;
}

MessageWriters withBusWriters(MessageWriters writers)
{
    writers.can = writeCAN;
    writers.ethernet = writeEthernet;
    writers.lin = writeLIN;
    writers.i2c = writeI2C;
    writers.a2b = writeA2B;
    writers.mdio = writeMDIO;
    writers.spi = writeSPI;
    writers.kLine = writeKLine;
    return writers;
}

} // namespace

const MessageReaders& MessageReaders::standard()
{
    // The empty braces apply the default member initialisers, so slots start as refusing functions
    // and not as null pointers; an entry nobody sets can still be called.
    static const MessageReaders readers = withReplyReaders(withBusReaders({}));
    return readers;
}

const MessageWriters& MessageWriters::standard()
{
    // After the bus step ethPhy and liveData still hold writesNothing; the reply step receives the
    // table in that state.
    static const MessageWriters writers = withReplyWriters(withBusWriters({}));
    return writers;
}

} // namespace zarorv
