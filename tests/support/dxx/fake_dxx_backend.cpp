/*
 * Keeps a list of interfaces and, by path, the refusals, handlers and channel makers a test
 * registers, and opens channels from them. Opening checks refusals first, then sends serial-chip
 * ports to the real tty code, then tries channel makers, then handlers. A handler's channel runs
 * the handler inside each write and queues the answer for a reader on another thread or a later
 * call. One mutex guards the backend's tables, and each in-memory channel has its own for its
 * queue.
 */
#include "tests/support/dxx/fake_dxx_backend.hpp"

#include "zarorv/transports/dxx/tty_chip_channel.hpp"
#include "zarorv/transports/usb_vendor_id.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <utility>

namespace zar::test_support {
namespace {

using zarorv::DxxChannel;

// A device in memory: each write goes to the handler, its answer waits for the reader.
class memory_channel : public DxxChannel {
public:
    // The counter belongs to the backend and is held by reference, so the backend must outlive its
    // channels.
    memory_channel(fake_dxx_backend::handler answer, std::atomic<int>& written)
        : answer(std::move(answer)), written(written)
    {}

    int read(uint8_t* buffer, size_t& size, int timeoutMs) override
    {
        std::unique_lock guard(lock);
        const auto ready = [this] { return woken || !inbox.empty(); };
        if (timeoutMs < 0)
            arrived.wait(guard, ready);
        else if (!arrived.wait_for(guard, std::chrono::milliseconds(timeoutMs), ready))
            return dxx_timed_out;
        // Tested before the inbox, so a woken channel aborts even with bytes waiting. The flag is
        // never reset, so later reads abort too.
        if (woken)
            return dxx_aborted;
        // size is the buffer's capacity going in and the number of bytes read coming out. With 5
        // bytes waiting and a size of 3, this read takes 3 and the next finds 2.
        size = std::min(size, inbox.size());
        std::copy_n(inbox.begin(), size, buffer);
        inbox.erase(inbox.begin(), inbox.begin() + static_cast<std::ptrdiff_t>(size));
        return dxx_ok;
    }

    int write(const uint8_t* buffer, size_t& size) override
    {
        ++written;
        // The handler runs without the lock, so a slow one blocks neither a reader nor wake(). A
        // chunk written after wake() is still counted and handled, but its answer is dropped.
        const devsim::byte_vector reply = answer(devsim::byte_view(buffer, size));
        std::lock_guard guard(lock);
        if (woken)
            return dxx_aborted;
        inbox.insert(inbox.end(), reply.begin(), reply.end());
        arrived.notify_all();
        return dxx_ok;
    }

    // Feature reports are kept by report id and read back as written.
    int getFeature(uint8_t* report, size_t& size) override
    {
        std::lock_guard guard(lock);
        // A report id not set before gets a zero-filled entry here, so it reads back as its id
        // followed by zeros. The caller's buffer needs room for dxx_feature_size bytes.
        auto& kept = features[report[0]];
        kept[0] = report[0];
        std::copy(kept.begin(), kept.end(), report);
        size = kept.size();
        return dxx_ok;
    }

    int setFeature(const uint8_t* report, size_t size) override
    {
        std::lock_guard guard(lock);
        // size must not exceed dxx_feature_size. A shorter report replaces only its leading bytes
        // and leaves the rest as stored.
        std::copy_n(report, size, features[report[0]].begin());
        return dxx_ok;
    }

    void wake() override
    {
        std::lock_guard guard(lock);
        woken = true;
        arrived.notify_all();
    }

private:
    fake_dxx_backend::handler answer;
    std::atomic<int>& written;
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<uint8_t> inbox;
    std::map<uint8_t, std::array<uint8_t, dxx_feature_size>> features;
    bool woken = false;
};

} // namespace

void fake_dxx_backend::add_interface(zarorv::DxxInterface interface)
{
    std::lock_guard guard(lock);
    listed.push_back(std::move(interface));
}

void fake_dxx_backend::remove_interfaces()
{
    std::lock_guard guard(lock);
    listed.clear();
}

void fake_dxx_backend::remove_interface(const std::string& path)
{
    std::lock_guard guard(lock);
    std::erase_if(listed, [&path](const auto& interface) { return interface.path == path; });
}

void fake_dxx_backend::serve_channel(const std::string& path, channel_maker make)
{
    std::lock_guard guard(lock);
    served_channels[path] = std::move(make);
}

void fake_dxx_backend::serve(const std::string& path, handler answer)
{
    std::lock_guard guard(lock);
    served[path] = std::move(answer);
}

void fake_dxx_backend::refuse(const std::string& path, int error)
{
    std::lock_guard guard(lock);
    refused[path] = error;
}

int fake_dxx_backend::accessError(const std::string& path)
{
    std::lock_guard guard(lock);
    const auto refusal = refused.find(path);
    // 0 stands for no refusal, which open() relies on.
    return refusal == refused.end() ? 0 : refusal->second;
}

std::optional<std::vector<zarorv::DxxInterface>> fake_dxx_backend::interfaces()
{
    // No value means the listing failed, unlike an empty list, which means nothing is plugged in.
    if (listing_fails)
        return std::nullopt;
    std::lock_guard guard(lock);
    return listed;
}

std::unique_ptr<DxxChannel> fake_dxx_backend::open(const std::string& path, uint32_t kind)
{
    // accessError() takes the lock itself and the mutex is not recursive, so this must come before
    // open() locks.
    if (const int error = accessError(path); error != 0) {
        errno = error;
        return nullptr;
    }
    if (kind == dxx_kind_serial)
        return zarorv::openTtyChipChannel(path);
    std::lock_guard guard(lock);
    // A channel maker wins over a handler at the same path. It runs with the lock held, so it must
    // not call back into this backend.
    if (const auto own = served_channels.find(path); own != served_channels.end())
        return own->second();
    const auto device = served.find(path);
    if (device == served.end()) {
        errno = ENOENT;
        return nullptr;
    }
    // The channel gets its own copy of the handler, so serving the path anew affects only later
    // opens.
    return std::make_unique<memory_channel>(device->second, written);
}

zarorv::DxxInterface maker_chip(uint16_t pid, std::string serial, std::string path)
{
    zarorv::DxxInterface interface;
    interface.path = std::move(path);
    interface.vid = zarorv::makerUsbVendorId;
    interface.pid = pid;
    interface.serial = std::move(serial);
    return interface;
}

} // namespace zar::test_support
