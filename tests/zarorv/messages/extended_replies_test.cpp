/*
 * Checks the readers of replies that start with a 16-bit id and a 16-bit length, plus the table
 * that maps device indexes to networks. Small builders assemble payloads whose length field or
 * entry count can disagree with the bytes that follow, and each reader gets complete, shortened
 * and inconsistent input. The readers answer bad input in different ways: some return null, while
 * the version and feature readers return a message with an empty collection. The tests pin down
 * which way each one takes.
 */
#include "tests/zarorv/link/wire_test_support.hpp"
#include "zarorv/messages/all_mac_addresses_message.hpp"
#include "zarorv/messages/component_versions_message.hpp"
#include "zarorv/messages/device_network_index.hpp"
#include "zarorv/messages/device_status_messages.hpp"
#include "zarorv/messages/generic_api_messages.hpp"
#include "zarorv/messages/gptp_status.hpp"
#include "zarorv/messages/supported_features_message.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

using test::hex;
using Bytes = std::vector<uint8_t>;
using NetID = Network::NetID;

// An extended reply: id, a length field, then the body.
Bytes extendedReply(uint16_t id, const Bytes& body, uint16_t length)
{
    // Id and length go out low byte first, and the length is written as given. A caller can
    // therefore announce more or fewer bytes than the body has.
    Bytes payload;
    wire::appendU16(payload, id);
    wire::appendU16(payload, length);
    payload.insert(payload.end(), body.begin(), body.end());
    return payload;
}

// Derives the length from the body for replies that should be consistent; it counts neither the id
// nor the length field itself.
Bytes extendedReply(uint16_t id, const Bytes& body)
{
    return extendedReply(id, body, static_cast<uint16_t>(body.size()));
}

TEST(ComponentVersionsMessage, ReadsEveryEntry)
{
    // The body is a 16-bit count and then 16 bytes per entry. In the first entry, 01 11 02 00
    // gives true, 0x11 and 2, and three little-endian 32-bit values follow, so 03 02 01 00 becomes
    // 0x00010203.
    const auto payload = extendedReply(0x1A, hex("02 00 "
                                                 "01 11 02 00 83 00 00 00 03 02 01 00 EF BE AD DE "
                                                 "00 00 00 00 59 00 00 00 05 01 00 00 00 00 00 00"));
    const auto message = ComponentVersionsMessage::read(payload);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->versions, (std::vector<ComponentVersion>{{true, 0x11, 2, 0x83, 0x00010203, 0xDEADBEEF},
                                                                {false, 0, 0, 0x59, 0x105, 0}}));
}

TEST(ComponentVersionsMessage, HoldsNoVersionsForACountItCannotHold)
{
    // Two entries need 32 bytes after the count, but a payload of 30 bytes has only 24 there. The
    // complete first entry is not kept either: the list is empty or whole.
    Bytes twoAnnouncedInThirty = extendedReply(0x1A, hex("02 00"));
    twoAnnouncedInThirty.resize(30, 0x01);
    // The other two payloads announce zero entries and break off inside the count. All three must
    // still give a message, so a caller has to look at the list and not only at the pointer.
    for (const Bytes& payload : {twoAnnouncedInThirty, extendedReply(0x1A, hex("00 00")), hex("1A 00 00 00 01")}) {
        const auto message = ComponentVersionsMessage::read(payload);
        ASSERT_TRUE(message);
        EXPECT_TRUE(message->versions.empty()) << hex(payload);
    }
}

TEST(SupportedFeaturesMessage, KeepsTheFirst19Bits)
{
    // 40 bits in two words, every bit set.
    const auto message =
        SupportedFeaturesMessage::read(extendedReply(0x18, hex("01 00 28 00 FF FF FF FF FF FF FF FF")));
    ASSERT_TRUE(message);
    // Bits 19 to 39 are set and announced as well, but they must not appear in the result.
    std::set<uint16_t> expected;
    for (uint16_t bit = 0; bit < 19; ++bit)
        expected.insert(bit);
    EXPECT_EQ(message->features, expected);

    // Five bits are announced and 0x15 is binary 10101, which leaves features 0, 2 and 4.
    const auto few = SupportedFeaturesMessage::read(extendedReply(0x18, hex("01 00 05 00 15 00 00 00")));
    EXPECT_EQ(few->features, (std::set<uint16_t>{0, 2, 4}));
}

TEST(SupportedFeaturesMessage, EmptyWhenATestFails)
{
    // The first payload has version 2 where 1 is accepted. The second announces 0x21, or 33 bits,
    // which needs two 32-bit words, and brings one. The third breaks off inside the bit count.
    for (const Bytes& payload : {extendedReply(0x18, hex("02 00 08 00 FF 00 00 00")), // version
                                 extendedReply(0x18, hex("01 00 21 00 FF FF FF FF")), // second word missing
                                 hex("18 00 00 00 01 00 08")}) {
        const auto message = SupportedFeaturesMessage::read(payload);
        ASSERT_TRUE(message);
        EXPECT_TRUE(message->features.empty()) << hex(payload);
    }
}

// A gPTP reply whose byte i (from the payload's start) is i, with the given length field.
Bytes gptpReply(uint16_t length, size_t statusBytes = 145)
{
    // The four header bytes are part of the numbering, so the first status byte is 4 and, with 145
    // status bytes, the last is 148. An expected value thus shows the offset it was read from.
    Bytes payload(4 + statusBytes);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8_t>(i);
    // Id and length replace the counted values in bytes 0 to 3; the status bytes keep theirs.
    payload[0] = 0x19, payload[1] = 0;
    payload[2] = static_cast<uint8_t>(length), payload[3] = static_cast<uint8_t>(length >> 8);
    return payload;
}

TEST(GPTPStatus, ReadsWholeGroupsOnlyAndMarksTruncation)
{
    // A timestamp takes ten bytes and starts with the upper 16 bits of its first number: bytes 4
    // and 5 give 0x0504, bytes 6 to 9 give 0x09080706, and bytes 10 to 13 give the second number.
    const PTPTimestamp first{0x0504'09080706u, 0x0D0C0B0Au};

    // Nine bytes are one short of the first timestamp, so it stays at its default instead of being
    // filled in part.
    auto none = GPTPStatus::read(gptpReply(9));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->truncated);
    EXPECT_EQ(none->timestamp1, PTPTimestamp{});

    // 38 status bytes end at payload byte 41. The last value inside is value10, from bytes 40 and
    // 41 (0x28 and 0x29), and value11 keeps its zero.
    auto two = GPTPStatus::read(gptpReply(38));
    ASSERT_TRUE(two);
    EXPECT_TRUE(two->truncated);
    EXPECT_EQ(two->timestamp1, first);
    EXPECT_EQ(two->value1, 14);
    EXPECT_EQ(two->value4, 0x1211);
    EXPECT_EQ(two->value10, 0x2928);
    EXPECT_EQ(two->value11, 0u);

    // A length of 145 reads everything. A length of 200 claims more than arrived but must give the
    // same result, because truncation is judged by the fields that could be read and not by the
    // claim.
    for (uint16_t length : {145, 200}) {
        auto all = GPTPStatus::read(gptpReply(length));
        ASSERT_TRUE(all);
        EXPECT_FALSE(all->truncated) << length;
        EXPECT_EQ(all->timestamp1, first);
        EXPECT_EQ(all->value11, 0x31302F2E2D2C2B2Au);
        EXPECT_EQ(all->value17, 62);
        EXPECT_EQ(all->timestamp2, (PTPTimestamp{0x403F'44434241u, 0x48474645u}));
        EXPECT_EQ(all->value28, 0x78777675u);
        EXPECT_EQ(all->value37, 148);
    }
}

TEST(GPTPStatus, ALengthBeyondThePayloadCountsOnlyWhatArrived)
{
    // Here 145 bytes are announced and 40 arrive, ending at byte 43. Of the eight bytes of value11
    // (42 to 49) only two are there, so it stays 0.
    const auto message = GPTPStatus::read(gptpReply(145, 40));
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->truncated);
    EXPECT_EQ(message->value10, 0x2928);
    EXPECT_EQ(message->value11, 0u);
    // Three bytes do not even hold the length field. That is the case that gives null instead of a
    // truncated status.
    EXPECT_FALSE(GPTPStatus::read(hex("19 00 91")));
}

TEST(GenericAPIMessages, StatusAndData)
{
    // The four values sit in bytes 6 to 9. Without the last one the whole reply is refused.
    const auto status = GenericAPIStatusMessage::read(hex("1D 00 06 00 00 00 05 01 02 01"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->functionType, 5);
    EXPECT_EQ(status->status, 1);
    EXPECT_EQ(status->detail, 2);
    EXPECT_TRUE(status->finished);
    EXPECT_FALSE(GenericAPIStatusMessage::read(hex("1D 00 06 00 00 00 05 01 02")));

    // Byte 4 starts the count of data bytes, which excludes the header byte at 8. With a count of
    // 2, AA BB is kept and the trailing CC is left out; a count of 4 is refused since only three
    // bytes follow.
    const auto data = GenericAPIDataMessage::read(hex("2E 00 00 00 02 00 00 00 07 AA BB CC"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->headerByte, 7);
    EXPECT_EQ(data->data, hex("AA BB"));
    EXPECT_FALSE(GenericAPIDataMessage::read(hex("2E 00 00 00 04 00 00 00 07 AA BB CC")));
    // The header byte must be present even when the count is zero.
    EXPECT_FALSE(GenericAPIDataMessage::read(hex("2E 00 00 00 00 00 00 00")));
}

TEST(DeviceStatusMessages, FixedLayouts)
{
    Bytes binary = hex("30 00 0C 00 08 07 06 05 04 03 02 01 34 12 78 56");
    const auto status = GenericBinaryStatusMessage::read(binary);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->value64, 0x0102030405060708u);
    EXPECT_EQ(status->value16a, 0x1234);
    EXPECT_EQ(status->value16b, 0x5678);
    // One byte below the full 16, the last value would be incomplete, so nothing is decoded.
    EXPECT_FALSE(GenericBinaryStatusMessage::read(std::span(binary).first(15)));

    Bytes key = hex("3C 00 14 00 00 00 09");
    // Only the status at byte 6 is compared, but the reader demands all 24 bytes.
    key.resize(24);
    ASSERT_TRUE(SPIPortKeyMessage::read(key));
    EXPECT_EQ(SPIPortKeyMessage::read(key)->status, 9);
    EXPECT_FALSE(SPIPortKeyMessage::read(std::span(key).first(23)));

    const auto tc10 = TC10StatusMessage::read(hex("3F 00 02 00 01 02"));
    ASSERT_TRUE(tc10);
    EXPECT_EQ(tc10->status1, 1);
    EXPECT_EQ(tc10->status2, 2);
    // Length field and payload size are tested separately: first the length says 1 although both
    // status bytes are there, then it says 2 and one is missing.
    EXPECT_FALSE(TC10StatusMessage::read(hex("3F 00 01 00 01 02")));
    EXPECT_FALSE(TC10StatusMessage::read(hex("3F 00 02 00 01")));
}

TEST(DeviceNetworkIndex, MapsIndexesAndMarksGaps)
{
    // Index 74 lies between mapped neighbours, so the table has gaps and a valid index cannot be
    // told by range alone. 255 is the largest value the index type can hold.
    const std::pair<uint8_t, NetID> cases[] = {
        {0, NetID::DWCAN_01}, {4, NetID::ORVIX},    {49, NetID::UDP},      {72, NetID::SPI_01},   {73, NetID::SPI_02},
        {74, NetID::INVALID}, {100, NetID::LIN_16}, {101, NetID::INVALID}, {255, NetID::INVALID},
    };
    // The cast makes a failure print a number; a uint8_t would be streamed as a character.
    for (const auto& [index, netId] : cases)
        EXPECT_EQ(netIdOfDeviceIndex(index), netId) << int(index);
}

// The count is given apart from the entries so that a test can announce more entries than it
// supplies.
Bytes macReply(uint16_t count, const std::vector<Bytes>& entries)
{
    Bytes body;
    wire::appendU16(body, count);
    for (const auto& entry : entries)
        body.insert(body.end(), entry.begin(), entry.end());
    return extendedReply(0x40, body);
}

TEST(AllMACAddressesMessage, MapsEntriesByNetworkFirstOneStays)
{
    // An entry is a 16-bit device index followed by six address bytes. Index 0 maps to DWCAN_01
    // and 0x1D (29) to ETHERNET_01. The third entry repeats index 0 with a final 03, and the map
    // must keep the earlier address ending in 01.
    const auto message = AllMACAddressesMessage::read(
        macReply(3, {hex("00 00 02 00 5A 00 00 01"), hex("1D 00 02 00 5A 00 00 02"), hex("00 00 02 00 5A 00 00 03")}));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->macAddresses,
              (std::map<NetID, AllMACAddressesMessage::MACAddress>{{NetID::DWCAN_01, {2, 0, 0x5A, 0, 0, 1}},
                                                                   {NetID::ETHERNET_01, {2, 0, 0x5A, 0, 0, 2}}}));
}

TEST(AllMACAddressesMessage, BoundsOnTheCount)
{
    const Bytes entry = hex("1D 00 02 00 5A 00 00 02");
    // The limit applies to the announced count, not to the resulting map: these 32 entries all
    // name one network and are accepted, while 33 are refused even though every entry is present.
    EXPECT_TRUE(AllMACAddressesMessage::read(macReply(32, std::vector<Bytes>(32, entry))));
    EXPECT_FALSE(AllMACAddressesMessage::read(macReply(33, std::vector<Bytes>(33, entry))));
    // Unlike the duplicate case, a missing entry refuses the whole reply, and the entry that did
    // arrive is not returned.
    EXPECT_FALSE(AllMACAddressesMessage::read(macReply(2, {entry})));
    EXPECT_FALSE(AllMACAddressesMessage::read(hex("40 00 00 00 00")));
}

} // namespace
} // namespace zarorv
