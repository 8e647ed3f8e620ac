/*
 * Lists and opens HID devices through hidapi and carries their reports. hidInterfaces copies
 * hidapi's enumeration into interfaces whose serial sits on the parent, and openHidChannel wraps a
 * device opened by its path. A read waits in short slices and looks at the woken flag before each;
 * writes and feature reports go straight to hidapi without looking at it.
 */
#include "zarorv/transports/dxx/hid_channel.hpp"

#include <atomic>
#include <hidapi/hidapi.h>

namespace zarorv {
namespace {

// hidapi cannot end a waiting read from another thread: each waits this long at a time and then
// looks whether it was woken.
constexpr int hidWakeCheckMs = 100;

bool hidReady()
{
    // The static makes hid_init run once, even when several threads ask first at the same time.
    // Its answer is kept, so after a failure later calls fail without another try.
    static const bool ready = hid_init() == 0;
    return ready;
}

// hidapi hands out UTF-32 texts on Linux.
std::string utf8(const wchar_t* text)
{
    std::string out;
    for (; text != nullptr && *text != L'\0'; ++text) {
        const auto c = static_cast<char32_t>(*text);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes, for example U+20AC: 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82
            // AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

class HidChannel : public DxxChannel {
public:
    explicit HidChannel(hid_device* device) : device(device) {}
    ~HidChannel() override { hid_close(device); }

    int read(uint8_t* buffer, size_t& size, int timeoutMs) override
    {
        const DxxDeadline deadline(timeoutMs);
        for (;;) {
            if (woken)
                return dxx_aborted;
            // Gives 0 when no report came within the slice, which sends the loop round again
            // unless the deadline has passed.
            const int got = hid_read_timeout(device, buffer, size, deadline.slice(hidWakeCheckMs));
            if (got < 0)
                return dxx_system_error;
            if (got > 0) {
                size = static_cast<size_t>(got);
                return dxx_ok;
            }
            if (deadline.passed())
                return dxx_timed_out;
        }
    }

    int write(const uint8_t* buffer, size_t& size) override { return counted(hid_write(device, buffer, size), size); }

    int getFeature(uint8_t* report, size_t& size) override
    {
        return counted(hid_get_feature_report(device, report, size), size);
    }

    int setFeature(const uint8_t* report, size_t size) override
    {
        return hid_send_feature_report(device, report, size) < 0 ? dxx_system_error : dxx_ok;
    }

    void wake() override { woken = true; }

private:
    static int counted(int result, size_t& size)
    {
        // hidapi puts failure and byte count into one int; on failure `size` keeps the caller's
        // value.
        if (result < 0)
            return dxx_system_error;
        size = static_cast<size_t>(result);
        return dxx_ok;
    }

    hid_device* device;
    std::atomic<bool> woken{false};
};

} // namespace

std::unique_ptr<DxxChannel> openHidChannel(const std::string& path)
{
    hid_device* device = hidReady() ? hid_open_path(path.c_str()) : nullptr;
    if (device == nullptr)
        return nullptr;
    return std::make_unique<HidChannel>(device);
}

std::vector<DxxInterface> hidInterfaces()
{
    std::vector<DxxInterface> found;
    if (!hidReady())
        return found;
    hid_device_info* all = hid_enumerate(0, 0);
    for (const hid_device_info* info = all; info != nullptr; info = info->next) {
        DxxInterface interface;
        interface.path = info->path != nullptr ? info->path : "";
        interface.vid = info->vendor_id;
        interface.pid = info->product_id;
        // The parent gets the interface's own ids, so dxx_find goes by the parent's serial and the
        // function number: of functions 0 and 1 of one device, only 0 is listed.
        interface.parent = DxxParent{info->vendor_id, info->product_id, utf8(info->serial_number)};
        // hidapi gives -1 when it knows no interface number. That becomes function 0, so such a
        // device is still listed.
        interface.function = info->interface_number > 0 ? static_cast<unsigned>(info->interface_number) : 0;
        found.push_back(std::move(interface));
    }
    // The texts were copied into `found` above, so nothing there points into the freed list.
    hid_free_enumeration(all);
    return found;
}

} // namespace zarorv
