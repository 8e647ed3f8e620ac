/*
 * Decodes two kinds of version reply into one message type, chosen by the command byte at the
 * start of the payload.
 */
#include "zarorv/messages/version_message.hpp"

namespace zarorv {
namespace {

constexpr uint8_t mainVersionsCommand = 0xA3;
constexpr uint8_t furtherVersionCommand = 0xA9;
constexpr size_t versionEntrySize = 3; // present, major, minor

std::shared_ptr<VersionMessage> readMainVersions(wire::Bytes payload)
{
    auto message = std::make_shared<VersionMessage>(true);
    // Entries start behind the command byte, so 7 bytes give two slots. One or two leftover bytes
    // are ignored, and a payload of the command byte alone gives an empty list.
    for (size_t offset = 1; wire::holds(payload, offset, versionEntrySize); offset += versionEntrySize) {
        // An absent chip still takes a slot, which keeps the later versions at their positions in
        // the list.
        if (payload[offset] == 0)
            message->versions.emplace_back();
        else
            message->versions.push_back(DeviceAppVersion{payload[offset + 1], payload[offset + 2]});
    }
    return message;
}

std::shared_ptr<VersionMessage> readFurtherVersion(wire::Bytes payload)
{
    // This reply has no presence byte: major and minor follow the command directly.
    if (payload.size() < 3)
        return nullptr;
    auto message = std::make_shared<VersionMessage>(false);
    message->versions.push_back(DeviceAppVersion{payload[1], payload[2]});
    return message;
}

} // namespace

std::shared_ptr<VersionMessage> VersionMessage::read(wire::Bytes payload)
{
    if (payload.empty())
        return nullptr;
    switch (payload[0]) {
    case mainVersionsCommand:
        return readMainVersions(payload);
    case furtherVersionCommand:
        return readFurtherVersion(payload);
    default:
        return nullptr;
    }
}

} // namespace zarorv
