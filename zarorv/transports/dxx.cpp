/*
 * Finds interface chips by their product ids and serves an opened one with a reader and a writer
 * thread on top of the dxx calls. The reader passes each block to pushRx, and the writer takes
 * operations from writeQueue. Both look at stopping() after a blocking call and before its result
 * code, so a transfer cut short by close is not reported as a loss. After a loss chip stays set,
 * so close must run before the next open.
 */
#include "zarorv/transports/dxx.hpp"

#include "zarorv/events/error_downgrade_scope.hpp"
#include "zarorv/events/event_manager.hpp"
#include "zarorv/link/serial_field.hpp"
#include "zarorv/transports/access_refusal.hpp"
#include "zarorv/transports/dxx/dxx_backend.hpp"
#include "zarorv/transports/dxx/dxx_handle.hpp"
#include "zarorv/transports/usb_vendor_id.hpp"

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace zarorv {
namespace {

using Type = APIEvent::Type;
using Severity = APIEvent::Severity;

constexpr size_t dxxReadChunk = 0x80000;

constexpr dxx_filter maker(uint32_t kind, uint16_t pid)
{
    return {kind, makerUsbVendorId, pid};
}

// Seven entries of kind 0, serial, and ten of kind 1, FIFO. The size is written out, so it must
// change with the list: too few entries would leave zeroed filters at the end.
constexpr std::array<dxx_filter, 17> makerChips = {
    maker(0, 0x0005), maker(0, 0x0006), maker(0, 0x0601), maker(0, 0x0701), maker(0, 0x0801), maker(0, 0x0901),
    maker(0, 0x1000), maker(1, 0x1201), maker(1, 0x1202), maker(1, 0x1205), maker(1, 0x1203), maker(1, 0x1204),
    maker(1, 0x1206), maker(1, 0x1207), maker(1, 0x1208), maker(1, 0x1209), maker(1, 0x1210)};

void reportCode(int code, Severity severity = Severity::Error)
{
    // Codes 1 to 5 count as known, which includes aborted and timed out; a code outside them
    // becomes UnknownError.
    const bool known = code >= dxx_system_error && code <= dxx_invalid_argument;
    EventManager::GetInstance().add(known ? Type::DXXSystemError : Type::UnknownError, severity);
}

// The list dxx_find hands out, released on every path.
struct FoundList {
    // Starts as null because the destructor passes it on even when dxx_find fails.
    dxx_found_device** records = nullptr;
    size_t count = 0;
    ~FoundList() { dxx_free_list(records); }
};

// The first six characters of a chip's serial: the device's serial number.
std::string_view deviceSerial(const char (&serial)[16])
{
    // The result points into the caller's array and is valid only as long as that array.
    return serialFieldText(serial).substr(0, serialLength);
}

void appendRecord(const dxx_found_device& record, DxxBackend& backend, std::vector<FoundDevice>& found)
{
    char serial[16];
    uint16_t ids[2];
    uint32_t kind = 0;
    // All three calls run, in this order, before the first code is checked. The first failure is
    // reported and the record is skipped, so the values below are used only when all three
    // succeeded.
    for (const int code : {dxx_get_serial(&record, serial), dxx_get_ids(&record, ids), dxx_get_kind(&record, &kind)}) {
        if (code != dxx_ok) {
            reportCode(code);
            return;
        }
    }
    FoundDevice device;
    copySerialField(device.serial, deviceSerial(serial));
    // strnlen stops at the end of the array even if no terminator is found.
    device.address = std::string(record.path, strnlen(record.path, sizeof record.path));
    // The found list is freed when Find ends, so the product id, ids[1], and the kind are captured
    // by value. The `record` here is the one passed in when the driver is made, not the chip
    // record above.
    device.makeDriver = [pid = ids[1], kind](ReportFunction report, orvdevice_t& record) -> std::unique_ptr<Driver> {
        return std::make_unique<DXX>(std::move(report), record, pid, kind);
    };
    found.push_back(std::move(device));
    // A chip refused to this user is still listed: the device is there, only access is missing.
    noteNodeRefusal(record.path, backend.accessError(record.path));
}

} // namespace

void DXX::Find(std::vector<FoundDevice>& found)
{
    FoundList list;
    if (const int code = dxx_find(makerChips.data(), makerChips.size(), &list.records, &list.count); code != dxx_ok) {
        reportCode(code);
        return;
    }
    const auto backend = dxxBackend();
    for (size_t i = 0; i < list.count; ++i)
        appendRecord(*list.records[i], *backend, found);
}

// Keeps its own copy of the device record, whose serial open compares later.
DXX::DXX(ReportFunction report, orvdevice_t& device, uint16_t pid, uint32_t kind)
    : Driver(std::move(report)), deviceRecord(device), pid(pid), kind(kind)
{}

DXX::~DXX()
{
    if (isOpen())
        close();
}

bool DXX::open()
{
    if (isOpen()) {
        EventManager::GetInstance().add(Type::DeviceCurrentlyOpen, Severity::Error);
        return false;
    }
    // One filter entry limits the search to this model's chips; the serial then tells devices of
    // the same model apart.
    const dxx_filter wanted{kind, makerUsbVendorId, pid};
    FoundList list;
    if (const int code = dxx_find(&wanted, 1, &list.records, &list.count); code != dxx_ok) {
        reportCode(code);
        return false;
    }
    for (size_t i = 0; i < list.count; ++i) {
        char serial[16];
        if (const int code = dxx_get_serial(list.records[i], serial); code != dxx_ok) {
            // Only a warning, because a later record may still be the wanted device.
            reportCode(code, Severity::Warning);
            continue;
        }
        if (deviceSerial(serial) != serialFieldText(deviceRecord.serial))
            continue;
        if (const int code = dxx_open(list.records[i], &chip); code != dxx_ok) {
            // isOpen tests this pointer, so it must be null after a failed open.
            chip = nullptr;
            reportCode(code);
            return false;
        }
        // Cleared before the threads start, or a loss from the previous session would end both
        // loops immediately.
        disconnected = false;
        readThread = std::thread(&DXX::readLoop, this);
        writeThread = std::thread(&DXX::writeLoop, this);
        return true;
    }
    // Reached when no listed chip has the wanted serial, including when the list is empty.
    EventManager::GetInstance().add(Type::DeviceDisconnected, Severity::Error);
    return false;
}

bool DXX::close()
{
    if (!isOpen())
        return true;
    // Comes before the wake-ups, so that threads released by them see that they should stop.
    closing = true;
    wakeBlockedWriters();
    // Ends transfers in progress while the handle stays allocated. dxx_close would free it, so
    // that call has to wait until both threads are joined.
    wakeDxxTransfers(chip);
    // The writer may be waiting on the queue and not in a transfer; this empty operation releases
    // it.
    writeQueue.enqueue(WriteOperation{});
    readThread.join();
    writeThread.join();
    dxx_close(std::exchange(chip, nullptr));
    // Writes left behind by a lost chip, and the wake-up above, must not reach the next open.
    WriteOperation dropped;
    while (writeQueue.try_dequeue(dropped)) {
    }
    closing = false;
    return true;
}

void DXX::lose(int code)
{
    // exchange tests and sets in one step, so only one of two failing threads reports.
    if (!disconnected.exchange(true))
        reportCode(code);
}

void DXX::readLoop()
{
    const ErrorDowngradeScope downgrade;
    std::vector<uint8_t> chunk(dxxReadChunk);
    while (!stopping()) {
        // dxx_read overwrites size with the count received, so it is reset to the full capacity on
        // each pass. Otherwise a 10-byte read would limit the next one to 10.
        size_t size = chunk.size();
        const int code = dxx_read(chip, chunk.data(), &size, 0);
        if (stopping())
            return;
        if (code != dxx_ok) {
            lose(code);
            return;
        }
        // The ring takes the bytes whole once the link has read enough of it.
        while (!pushRx(chunk.data(), size)) {
            // Without this check a full ring that nobody reads would keep the thread here and
            // block the join in close.
            if (stopping())
                return;
            std::this_thread::yield();
        }
    }
}

void DXX::writeLoop()
{
    const ErrorDowngradeScope downgrade;
    while (!stopping()) {
        WriteOperation operation;
        writeQueue.wait_dequeue(operation);
        wakeBlockedWriters();
        if (stopping() || !writeAll(operation.bytes))
            return;
    }
}

bool DXX::writeAll(const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // Holds the bytes still to send on entry and the bytes sent on return: of 100 bytes, a
        // call that sends 64 moves done to 64, and the next call offers 36.
        size_t size = bytes.size() - done;
        const int code = dxx_write(chip, bytes.data() + done, &size, 0);
        if (stopping())
            return false;
        if (code != dxx_ok) {
            lose(code);
            // Ends writeLoop as well; operations still queued remain there until close discards
            // them.
            return false;
        }
        done += size;
    }
    return true;
}

} // namespace zarorv
