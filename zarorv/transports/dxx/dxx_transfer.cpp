/*
 * Opens, reads, writes and closes a device through its channel, and lets one thread close a handle
 * while others are still inside a transfer. Reads and writes check their arguments, count
 * themselves in on the handle and then call the channel. dxx_close marks the handle aborted, wakes
 * the channel, waits for the count to fall to 0 and only then deletes the handle.
 */
#include "zarorv/transports/dxx/dxx_access.hpp"
#include "zarorv/transports/dxx/dxx_backend.hpp"
#include "zarorv/transports/dxx/dxx_handle.hpp"

#include <climits>
#include <new>

namespace {

bool knownKind(uint32_t kind)
{
    return kind == dxx_kind_serial || kind == dxx_kind_fifo || kind == dxx_kind_hid;
}

bool validRead(const dxx_handle& handle, const uint8_t* buffer, size_t size, int feature)
{
    if (feature == 0)
        return knownKind(handle.device.kind);
    // hidapi expects the report number in the first byte, so a feature read that leaves it 0 is
    // refused here.
    return feature == 1 && handle.device.kind == dxx_kind_hid && size == dxx_feature_size && buffer[0] != 0;
}

bool validWrite(const dxx_handle& handle, const uint8_t* buffer, size_t size, int feature)
{
    if (handle.device.kind == dxx_kind_hid) {
        // The size is tested before the first byte is read, so an empty HID write is refused
        // without touching the buffer.
        const bool sizeFits = feature == 1 ? size == dxx_feature_size : feature == 0 && size != 0;
        return sizeFits && buffer[0] != 0;
    }
    return feature == 0 && knownKind(handle.device.kind);
}

// Counts the caller in, unless the handle is closing; dxx_close waits until every caller has left.
class Transfer {
public:
    explicit Transfer(dxx_handle& handle) : handle(handle)
    {
        std::lock_guard guard(handle.lock);
        // The test and the count happen under one lock, so dxx_close cannot find the count at 0
        // while a caller is halfway in.
        entered = !handle.aborted;
        if (entered)
            ++handle.transfers;
    }
    ~Transfer()
    {
        if (!entered)
            return;
        std::lock_guard guard(handle.lock);
        // Notifies with the lock still held: once it is let go with the count at 0, dxx_close may
        // delete the handle, and `idle` with it.
        if (--handle.transfers == 0)
            handle.idle.notify_all();
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    bool admitted() const { return entered; }

private:
    dxx_handle& handle;
    bool entered = false;
};

// `inside` outlives the channel call, so the caller is counted out only after its result is there.
template <typename Call>
int transfer(dxx_handle& handle, Call call)
{
    const Transfer inside(handle);
    return inside.admitted() ? call(*handle.channel) : dxx_aborted;
}

} // namespace

namespace zarorv {

void wakeDxxTransfers(dxx_handle* handle)
{
    {
        std::lock_guard guard(handle->lock);
        handle->aborted = true;
    }
    // Comes after the flag is set: a caller is then either refused or already counted in when the
    // channel is woken.
    handle->channel->wake();
}

} // namespace zarorv

extern "C" {

int dxx_open(const dxx_found_device* device, dxx_handle** handle)
{
    if (device == nullptr || handle == nullptr)
        return dxx_invalid_argument;
    auto* made = new (std::nothrow) dxx_handle;
    if (made == nullptr)
        return dxx_system_error;
    made->device = *device;
    made->channel = zarorv::dxxBackend()->open(device->path, device->kind);
    if (!made->channel) {
        delete made;
        return dxx_system_error;
    }
    *handle = made;
    return dxx_ok;
}

int dxx_read(dxx_handle* handle, uint8_t* buffer, size_t* size, int feature)
{
    if (handle == nullptr || buffer == nullptr || size == nullptr || !validRead(*handle, buffer, *size, feature))
        return dxx_invalid_argument;
    return transfer(*handle, [&](zarorv::DxxChannel& channel) {
        return feature == 1 ? channel.getFeature(buffer, *size) : channel.read(buffer, *size, -1);
    });
}

int dxx_read_timeout(dxx_handle* handle, uint8_t* buffer, size_t* size, uint32_t timeoutMs)
{
    // A larger value would turn negative in the cast below, and a negative time-out means waiting
    // without end.
    if (handle == nullptr || buffer == nullptr || size == nullptr || !knownKind(handle->device.kind) ||
        timeoutMs > INT_MAX)
        return dxx_invalid_argument;
    return transfer(
        *handle, [&](zarorv::DxxChannel& channel) { return channel.read(buffer, *size, static_cast<int>(timeoutMs)); });
}

int dxx_write(dxx_handle* handle, const uint8_t* buffer, size_t* size, int feature)
{
    if (handle == nullptr || buffer == nullptr || size == nullptr || !validWrite(*handle, buffer, *size, feature))
        return dxx_invalid_argument;
    return transfer(*handle, [&](zarorv::DxxChannel& channel) {
        return feature == 1 ? channel.setFeature(buffer, *size) : channel.write(buffer, *size);
    });
}

int dxx_close(dxx_handle* handle)
{
    if (handle == nullptr)
        return dxx_invalid_argument;
    zarorv::wakeDxxTransfers(handle);
    {
        std::unique_lock guard(handle->lock);
        // Returns at once when no transfer is in progress.
        handle->idle.wait(guard, [handle] { return handle->transfers == 0; });
    }
    delete handle;
    return dxx_ok;
}

} // extern "C"
