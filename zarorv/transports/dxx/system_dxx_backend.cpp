/*
 * Gathers USB devices from the kernel's tty ports, unclaimed USB devices, the HID lister and an
 * optional simulator into one list, and opens a listed path again by its kind. The tty and
 * simulator sources can say that they do not know, which leaves the whole listing empty-handed;
 * the other two just add what they found. The simulator is named by an environment variable that
 * listing and opening each read for themselves, so no state passes between the two calls.
 */
#include "zarorv/transports/dxx/system_dxx_backend.hpp"

#include "zarorv/transports/dxx/fifo_chip_channel.hpp"
#include "zarorv/transports/dxx/hid_socket_channel.hpp"
#include "zarorv/transports/dxx/tty_chip_channel.hpp"
#include "zarorv/transports/platform/usb_sysfs.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace zarorv {
namespace {

namespace fs = std::filesystem;

// The ids decide whether a folder counts as a USB device at all; a missing serial only becomes an
// empty string.
std::optional<DxxParent> usbDevice(const fs::path& dir)
{
    const auto vid = readUsbId(dir / "idVendor");
    const auto pid = readUsbId(dir / "idProduct");
    if (!vid || !pid)
        return std::nullopt;
    return DxxParent{*vid, *pid, readAttribute(dir / "serial").value_or("")};
}

// sysfs writes interface numbers in hexadecimal, counts and bus addresses in decimal.
unsigned readNumber(const fs::path& file, int base)
{
    const auto text = readAttribute(file);
    // A missing file reads as 0, as does text without digits. The base matters: "10" is 16 as an
    // interface number but 10 as a bus address.
    return text ? static_cast<unsigned>(std::strtoul(text->c_str(), nullptr, base)) : 0;
}

// A USB device whose interfaces no kernel driver has claimed is left to user space.
bool unclaimed(const fs::path& device)
{
    std::error_code error;
    // Interface folders carry the device's name and a colon, as "1-2:1.0" under "1-2". The colon
    // keeps out a device plugged into a hub, such as "1-2.3", whose drivers say nothing about the
    // hub itself.
    const std::string prefix = device.filename().string() + ":";
    for (fs::directory_iterator entry(device, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        if (entry->path().filename().string().starts_with(prefix) && fs::exists(entry->path() / "driver", error))
            return false;
    }
    return true;
}

} // namespace

std::optional<std::vector<DxxInterface>> SystemDxxBackend::interfaces()
{
    auto found = serialChipPorts();
    if (!found)
        return std::nullopt;
    auto fifo = fifoChips();
    found->insert(found->end(), fifo.begin(), fifo.end());
    auto hid = listHid();
    found->insert(found->end(), hid.begin(), hid.end());
    // Read at every listing, so a simulator started later is found.
    if (const char* socketPath = std::getenv(hidSocketVariable); socketPath != nullptr && *socketPath != '\0') {
        auto simulated = hidSocketInterfaces(socketPath);
        // An incomplete answer fails the listing, so that a caller does not take the simulated
        // devices for unplugged.
        if (!simulated)
            return std::nullopt;
        found->insert(found->end(), simulated->begin(), simulated->end());
    }
    return found;
}

std::optional<std::vector<DxxInterface>> SystemDxxBackend::serialChipPorts() const
{
    const auto names = ttyPortNames(paths.sysfs / "class" / "tty", "ttyUSB");
    if (!names)
        return std::nullopt;
    std::error_code error;
    // The class entries are symbolic links, so root and port are both resolved before one is
    // sought above the other.
    const fs::path sysfsRoot = fs::canonical(paths.sysfs, error);
    std::vector<DxxInterface> found;
    for (const auto& name : *names) {
        const fs::path port = fs::canonical(paths.sysfs / "class" / "tty" / name / "device", error);
        // Each step passes on the emptiness of the one before, so the single check of the parent
        // below covers a port that does not resolve, has no interface folder or has no readable
        // ids.
        const auto function = error ? std::nullopt : folderAbove(port, sysfsRoot, "bInterfaceNumber");
        // The search starts one folder above the interface, since the ids belong to the device
        // that holds it.
        const auto device = function ? folderAbove(function->parent_path(), sysfsRoot, "idVendor") : std::nullopt;
        const auto parent = device ? usbDevice(*device) : std::nullopt;
        if (!parent)
            continue;
        DxxInterface ttyPort{(paths.dev / name).string(), parent->vid, parent->pid, parent->serial, {}, 0};
        // Each port of a chip with several is one function of a composite device.
        if (readNumber(*device / "bNumInterfaces", 10) > 1) {
            ttyPort.parent = parent;
            // Tells apart ports that share one parent's ids and serial; a chip with one interface
            // keeps function 0 and no parent.
            ttyPort.function = readNumber(*function / "bInterfaceNumber", 16);
        }
        found.push_back(std::move(ttyPort));
    }
    return found;
}

std::vector<DxxInterface> SystemDxxBackend::fifoChips() const
{
    std::vector<DxxInterface> found;
    std::error_code error;
    for (fs::directory_iterator entry(paths.sysfs / "bus" / "usb" / "devices", error);
         !error && entry != fs::directory_iterator(); entry.increment(error)) {
        // Kept apart from the loop's own error code: a device unplugged during the listing is
        // skipped without ending the loop.
        std::error_code unreadable;
        const fs::path device = fs::canonical(entry->path(), unreadable);
        // The folder also lists interfaces, which have no idVendor and so drop out here.
        const auto ids = unreadable ? std::nullopt : usbDevice(device);
        if (!ids || !unclaimed(device))
            continue;
        char node[32];
        // Bus 1, address 12 gives "bus/usb/001/012". The remainder keeps each number to three
        // digits, so the text fits the buffer, and the zero padding lets a sort by text put 002
        // before 010.
        std::snprintf(node, sizeof node, "bus/usb/%03u/%03u", readNumber(device / "busnum", 10) % 1000,
                      readNumber(device / "devnum", 10) % 1000);
        found.push_back({(paths.dev / node).string(), ids->vid, ids->pid, ids->serial, {}, 0});
    }
    // The folder lists its devices in no set order; by node they come in bus and address order.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return found;
}

// Only the HID kind looks at the path to choose between simulator and hidraw. The failures decided
// here set errno beside the null result, as the channel openers do.
std::unique_ptr<DxxChannel> SystemDxxBackend::open(const std::string& path, uint32_t kind)
{
    switch (kind) {
    case dxx_kind_serial:
        return openTtyChipChannel(path);
    case dxx_kind_fifo:
        return openFifoChipChannel(path);
    case dxx_kind_hid:
        if (path.starts_with(hidSocketPrefix)) {
            const char* socketPath = std::getenv(hidSocketVariable);
            if (socketPath == nullptr) {
                errno = ENOENT;
                return nullptr;
            }
            return openHidSocketChannel(socketPath, path);
        }
        return openHidChannel(path);
    default:
        errno = EINVAL;
        return nullptr;
    }
}

} // namespace zarorv
