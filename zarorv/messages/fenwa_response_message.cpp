/*
 * Decodes a reply by the u16 form code at its start, then hands the whole payload to the reader
 * for that form. Each reader checks its own minimum size before loading from fixed offsets and
 * builds the message only once its checks have passed, so the caller gets a filled message or
 * null. Only the result form sets `success`; the other three leave it true and fill their own
 * optional field.
 */
#include "zarorv/messages/fenwa_response_message.hpp"

#include <algorithm>

namespace zarorv::Fenwa {
namespace {

using Reply = std::shared_ptr<ResponseMessage>;

constexpr uint16_t infoForm = 0x10;
constexpr uint16_t valueForm = 0x13;
constexpr uint16_t resultForm = 0x14;
constexpr uint16_t textForm = 0x16;

constexpr size_t recordsOffset = 10;
constexpr size_t fenwaRecordSize = std::tuple_size_v<ResponseMessage::Record>;

Reply readInfo(wire::Bytes payload)
{
    if (payload.size() < recordsOffset)
        return nullptr;
    const size_t count = wire::loadU16(&payload[8]);
    // The count comes from the payload, so the whole record area is checked before `entries` is
    // sized. Two records need 10 + 38 * 2 = 86 bytes, and the tail byte at 86 is then taken only
    // if at least 88 arrived.
    const size_t recordsEnd = recordsOffset + fenwaRecordSize * count;
    if (payload.size() < recordsEnd)
        return nullptr;
    ResponseMessage::Info info{payload[5], wire::loadU16(&payload[6]), {}, 0};
    info.entries.resize(count);
    for (size_t i = 0; i < count; ++i)
        std::copy_n(payload.begin() + recordsOffset + fenwaRecordSize * i, fenwaRecordSize, info.entries[i].begin());
    // The tail byte counts only when a further byte follows it.
    if (payload.size() >= recordsEnd + 2)
        info.infoTail = payload[recordsEnd];
    auto message = std::make_shared<ResponseMessage>();
    message->responseTo = infoForm;
    message->info = std::move(info);
    return message;
}

Reply readValue(wire::Bytes payload)
{
    if (payload.size() < 14)
        return nullptr;
    auto message = std::make_shared<ResponseMessage>();
    message->responseTo = valueForm;
    message->value = wire::loadU32(&payload[10]);
    return message;
}

Reply readResult(wire::Bytes payload)
{
    if (payload.size() < 8)
        return nullptr;
    auto message = std::make_shared<ResponseMessage>();
    // The code answered is read from the payload here, whereas the other readers store their own
    // form code.
    message->responseTo = wire::loadU16(&payload[4]);
    message->success = wire::loadU16(&payload[6]) != 0;
    return message;
}

Reply readFenwaText(wire::Bytes payload)
{
    if (payload.size() < 22)
        return nullptr;
    const auto text = payload.subspan(4);
    // The search stops at the payload's end, so a missing zero is refused instead of being read
    // past.
    const auto end = std::find(text.begin(), text.end(), 0);
    if (end == text.end())
        return nullptr;
    auto message = std::make_shared<ResponseMessage>();
    message->responseTo = textForm;
    message->text = std::string(text.begin(), end);
    return message;
}

} // namespace

std::shared_ptr<ResponseMessage> ResponseMessage::read(wire::Bytes payload)
{
    if (payload.size() < 4)
        return nullptr;
    switch (wire::loadU16(&payload[0])) {
    case infoForm:
        return readInfo(payload);
    case valueForm:
        return readValue(payload);
    case resultForm:
        return readResult(payload);
    case textForm:
        return readFenwaText(payload);
    default:
        return nullptr;
    }
}

} // namespace zarorv::Fenwa
