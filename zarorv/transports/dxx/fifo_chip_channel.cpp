/*
 * Moves bytes to and from a USB FIFO chip with synchronous libusb bulk transfers.
 * openFifoChipChannel opens the node, wraps it in a libusb context of its own, claims interface 0
 * and hands all of it to the channel, which gives it back in reverse. Reads and writes share one
 * loop of short waits, which looks at the woken flag before each of them.
 */
#include "zarorv/transports/dxx/fifo_chip_channel.hpp"

#include "zarorv/transports/platform/unique_fd.hpp"

#include <algorithm>
#include <atomic>
#include <climits>
#include <fcntl.h>
#include <libusb.h>
#include <utility>

namespace zarorv {
namespace {

constexpr unsigned char outEndpoint = 0x02;
constexpr unsigned char inEndpoint = 0x82;
// libusb cannot end a synchronous transfer from another thread: each waits this long at a time and
// then looks whether it was woken.
constexpr unsigned int fifoWakeCheckMs = 100;

class FifoChipChannel : public DxxChannel {
public:
    FifoChipChannel(UniqueFd node, libusb_context* context, libusb_device_handle* device)
        : node(std::move(node)), context(context), device(device)
    {}
    ~FifoChipChannel() override
    {
        // The device has to be closed before its context ends. The node goes last, as a member
        // destroyed after this body, because libusb does not close a descriptor that it was given
        // to wrap.
        libusb_release_interface(device, 0);
        libusb_close(device);
        libusb_exit(context);
    }

    int read(uint8_t* buffer, size_t& size, int timeoutMs) override
    {
        return bulk(inEndpoint, buffer, size, timeoutMs);
    }
    int write(const uint8_t* buffer, size_t& size) override
    {
        // libusb takes one buffer for both directions; an out transfer only reads it.
        return bulk(outEndpoint, const_cast<uint8_t*>(buffer), size, -1);
    }
    void wake() override { woken = true; }

private:
    int bulk(unsigned char endpoint, uint8_t* buffer, size_t& size, int timeoutMs)
    {
        const int length = size > INT_MAX ? INT_MAX : static_cast<int>(size);
        const DxxDeadline deadline(timeoutMs);
        for (;;) {
            if (woken)
                return dxx_aborted;
            int moved = 0;
            // libusb reads a time-out of 0 as none, so the last slice waits at least 1 ms.
            const auto wait = static_cast<unsigned int>(std::max(1, deadline.slice(fifoWakeCheckMs)));
            const int result = libusb_bulk_transfer(device, endpoint, buffer, length, &moved, wait);
            // A time-out that moved some bytes counts as a short success: going round again would
            // overwrite what was read or send the same bytes twice.
            if (result == LIBUSB_SUCCESS || (result == LIBUSB_ERROR_TIMEOUT && moved > 0)) {
                size = static_cast<size_t>(moved);
                return dxx_ok;
            }
            if (result != LIBUSB_ERROR_TIMEOUT)
                return dxx_system_error;
            if (deadline.passed())
                return dxx_timed_out;
        }
    }

    UniqueFd node;
    libusb_context* context;
    libusb_device_handle* device;
    std::atomic<bool> woken{false};
};

} // namespace

std::unique_ptr<DxxChannel> openFifoChipChannel(const std::string& path)
{
    UniqueFd node(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    libusb_context* context = nullptr;
    if (!node || libusb_init(&context) != LIBUSB_SUCCESS)
        return nullptr;
    libusb_device_handle* device = nullptr;
    if (libusb_wrap_sys_device(context, node.get(), &device) != LIBUSB_SUCCESS) {
        libusb_exit(context);
        return nullptr;
    }
    // Has to come before the claim, which fails while a kernel driver holds the interface. The
    // result is not looked at, since the claim decides.
    libusb_set_auto_detach_kernel_driver(device, 1);
    if (libusb_claim_interface(device, 0) != LIBUSB_SUCCESS) {
        libusb_close(device);
        libusb_exit(context);
        return nullptr;
    }
    return std::make_unique<FifoChipChannel>(std::move(node), context, device);
}

} // namespace zarorv
