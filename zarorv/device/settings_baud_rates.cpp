/*
 * Bit rates are read from the records of the device block and written to the working block, which
 * `toWorking` finds from the device record. The CAN kinds store a table index and LIN the rate
 * itself, so the first go through `baudIndexToRate` and `baudRateToIndex` while LIN skips them.
 * Each getter and setter checks the state of the settings, then the network type, the record and
 * the rate. A failure reports one error event and answers -1 or false, and a setter that fails has
 * written nothing.
 */
#include "zarorv/device/device_settings.hpp"
#include "zarorv/device/settings_records.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>
#include <array>

namespace zarorv {
namespace {

using Type = APIEvent::Type;
using Severity = APIEvent::Severity;
namespace Record = SettingsRecord;

// CAN, CAN FD, LSFTCAN and SWCAN records store the position of their rate in this table.
constexpr std::array<int64_t, 18> canRates{
    20000,  33000,   50000,  62000,   83000,   100000,  125000,  250000,  500000,
    800000, 1000000, 666000, 2000000, 4000000, 5000000, 6667000, 8000000, 10000000,
};

// LIN records store the rate itself, one of these.
constexpr std::array<int64_t, 12> linRates{
    4800, 9600, 10400, 10417, 10504, 10593, 10684, 10776, 10870, 10965, 11062, 19200,
};

// Classic CAN goes no faster; fault-tolerant CAN has no such limit here.
constexpr int64_t fastestClassicCanRate = 1000000;

// Only exact values count: 10400 is accepted, 10000 is not.
bool isLinRate(int64_t rate)
{
    return std::find(linRates.begin(), linRates.end(), rate) != linRates.end();
}

// A record that stores a bit-rate index, found for a setter.
struct IndexedRecord {
    // Points into the device block and may be null; it goes through `toWorking` before anything is
    // written.
    const uint8_t* record;
    // The event for a record that is absent or does not fit the working block.
    Type missing;
    // The whole record has to fit the working block, not just the bytes changed.
    size_t size;
    // Offset of the auto-baud byte, carried along because each kind names its own; the rate and
    // timing mode use the CAN offsets for all three.
    size_t autoBaud;
};

} // namespace

// Index 6 gives 125000; -1 and 18 both lie outside the table and give -1.
int64_t IDeviceSettings::baudIndexToRate(int64_t index)
{
    if (index < 0 || index >= static_cast<int64_t>(canRates.size()))
        return -1;
    return canRates[static_cast<size_t>(index)];
}

// The match is exact: 500000 gives 8, 499999 gives -1. The search is linear because the table is
// not sorted, with 666000 after 1000000, and its order cannot change without changing what stored
// indices mean.
int32_t IDeviceSettings::baudRateToIndex(int64_t rate)
{
    const auto found = std::find(canRates.begin(), canRates.end(), rate);
    return found == canRates.end() ? -1 : static_cast<int32_t>(found - canRates.begin());
}

// A 64-bit answer holds any 32-bit LIN rate and still leaves -1 free to mean failure.
int64_t IDeviceSettings::getBaudrateFor(const Network& net) const
{
    const auto fail = [this](Type type) {
        report(type, Severity::Error);
        return int64_t{-1};
    };
    if (unavailable)
        return fail(Type::SettingsNotAvailable);
    if (!loaded)
        return fail(Type::SettingsReadError);
    const uint8_t* record = nullptr;
    Type missing{};
    switch (net.getType()) {
    case Network::Type::CAN:
        record = getCANSettingsFor(net);
        missing = Type::CANSettingsNotAvailable;
        break;
    case Network::Type::LSFTCAN:
        record = getLSFTCANSettingsFor(net);
        missing = Type::LSFTCANSettingsNotAvailable;
        break;
    case Network::Type::SWCAN:
        record = getSWCANSettingsFor(net);
        missing = Type::SWCANSettingsNotAvailable;
        break;
    case Network::Type::LIN: {
        const uint8_t* lin = getLINSettingsFor(net);
        if (!lin)
            return fail(Type::LINSettingsNotAvailable);
        // The stored LIN rate is answered as it is, even when it is not in `linRates`.
        return wire::loadU32(lin + Record::Lin::baudRate);
    }
    default:
        return fail(Type::UnexpectedNetworkType);
    }
    if (!record)
        return fail(missing);
    // The index lies at the same place in all three kinds.
    const int64_t rate = baudIndexToRate(record[Record::Can::baudRate]);
    // The index is a byte from the device, so 18 to 255 are possible and end in BaudrateNotFound.
    return rate < 0 ? fail(Type::BaudrateNotFound) : rate;
}

bool IDeviceSettings::setBaudrateFor(const Network& net, int64_t rate)
{
    const auto fail = [this](Type type) {
        report(type, Severity::Error);
        return false;
    };
    if (unavailable)
        return fail(Type::SettingsNotAvailable);
    if (!loaded)
        return fail(Type::SettingsReadError);
    if (readOnly)
        return fail(Type::SettingsReadOnly);
    IndexedRecord indexed{};
    switch (net.getType()) {
    case Network::Type::CAN:
        // The table is shared with CAN FD, so 2000000 would be found at index 12; this test keeps
        // it out of a classic CAN record. 1000000 still passes.
        if (rate > fastestClassicCanRate)
            return fail(Type::CANFDSettingsNotAvailable);
        indexed = {getCANSettingsFor(net), Type::CANSettingsNotAvailable, Record::Can::size, Record::Can::autoBaud};
        break;
    case Network::Type::LSFTCAN:
        indexed = {getLSFTCANSettingsFor(net), Type::LSFTCANSettingsNotAvailable, Record::Lsftcan::size,
                   Record::Lsftcan::autoBaud};
        break;
    case Network::Type::SWCAN:
        indexed = {getSWCANSettingsFor(net), Type::SWCANSettingsNotAvailable, Record::Swcan::size,
                   Record::Swcan::autoBaud};
        break;
    case Network::Type::LIN: {
        // The record is checked before the rate, so a network without one reports the missing
        // settings even when the rate is wrong too.
        uint8_t* lin = toWorking(getLINSettingsFor(net), Record::Lin::size);
        if (!lin)
            return fail(Type::LINSettingsNotAvailable);
        if (!isLinRate(rate))
            return fail(Type::BaudrateNotFound);
        wire::storeU32(lin + Record::Lin::baudRate, static_cast<uint32_t>(rate));
        return true;
    }
    default:
        return fail(Type::UnexpectedNetworkType);
    }
    uint8_t* record = toWorking(indexed.record, indexed.size);
    if (!record)
        return fail(indexed.missing);
    // Looked up before the first write, so an unknown rate leaves the record as it was.
    const int32_t index = baudRateToIndex(rate);
    if (index < 0)
        return fail(Type::BaudrateNotFound);
    // A fixed rate: the timing mode goes back to the table's timings and auto-baud off.
    record[Record::Can::baudRate] = static_cast<uint8_t>(index);
    record[Record::Can::timingMode] = 0;
    record[indexed.autoBaud] = 0;
    return true;
}

// The FD rate lies in a record of its own but uses the same index table as the classic rate.
int64_t IDeviceSettings::getFDBaudrateFor(const Network& net) const
{
    const auto fail = [this](Type type) {
        report(type, Severity::Error);
        return int64_t{-1};
    };
    if (unavailable)
        return fail(Type::SettingsNotAvailable);
    if (!loaded)
        return fail(Type::SettingsReadError);
    if (net.getType() != Network::Type::CAN)
        return fail(Type::UnexpectedNetworkType);
    const uint8_t* record = getCANFDSettingsFor(net);
    if (!record)
        return fail(Type::CANFDSettingsNotAvailable);
    const int64_t rate = baudIndexToRate(record[Record::CanFd::fdBaudRate]);
    return rate < 0 ? fail(Type::BaudrateNotFound) : rate;
}

bool IDeviceSettings::setFDBaudrateFor(const Network& net, int64_t rate)
{
    const auto fail = [this](Type type) {
        report(type, Severity::Error);
        return false;
    };
    if (!loaded)
        return fail(Type::SettingsReadError);
    if (unavailable)
        return fail(Type::SettingsNotAvailable);
    if (readOnly)
        return fail(Type::SettingsReadOnly);
    if (net.getType() != Network::Type::CAN)
        return fail(Type::UnexpectedNetworkType);
    uint8_t* record = toWorking(getCANFDSettingsFor(net), Record::CanFd::size);
    if (!record)
        return fail(Type::CANFDSettingsNotAvailable);
    const int32_t index = baudRateToIndex(rate);
    if (index < 0)
        return fail(Type::BaudrateNotFound);
    // The classic limit does not apply here: 8000000 is stored as index 16.
    record[Record::CanFd::fdBaudRate] = static_cast<uint8_t>(index);
    return true;
}

} // namespace zarorv
