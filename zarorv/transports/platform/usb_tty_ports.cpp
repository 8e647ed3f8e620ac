/*
 * Finds one vendor's USB serial ports by going from tty names to USB devices. findUsbTtyPorts
 * lists and sorts the ttyACM entries, then makerPort resolves each to its device folder, checks
 * the vendor and reads the serial. A port failing one of these steps is left out, while a tty
 * class that cannot be listed fails the whole search.
 */
#include "zarorv/transports/platform/usb_tty_ports.hpp"

#include "zarorv/link/serial_field.hpp"
#include "zarorv/transports/platform/usb_sysfs.hpp"

#include <algorithm>

namespace zarorv {
namespace {

namespace fs = std::filesystem;

// The tty's interface lies below its USB device: the first folder upwards with a vendor id.
std::optional<fs::path> usbDeviceOf(const fs::path& ttyEntry, const fs::path& sysfsRoot)
{
    std::error_code error;
    // The class entry's "device" is a link into the device tree. It must be resolved first, since
    // folderAbove climbs by path text and would otherwise climb the class folder.
    const fs::path dir = fs::canonical(ttyEntry / "device", error);
    if (error)
        return std::nullopt;
    return folderAbove(dir, sysfsRoot, "idVendor");
}

bool hasVendor(const fs::path& usbDevice, uint16_t vendorId)
{
    // An unreadable or malformed id is an empty optional, which never equals vendorId.
    return readUsbId(usbDevice / "idVendor") == vendorId;
}

std::optional<UsbTtyPort> makerPort(const SerialSearchPaths& paths, const fs::path& sysfsRoot, const std::string& name,
                                    uint16_t vendorId)
{
    const auto usbDevice = usbDeviceOf(paths.sysfs / "class" / "tty" / name, sysfsRoot);
    if (!usbDevice || !hasVendor(*usbDevice, vendorId))
        return std::nullopt;
    const auto serial = readAttribute(*usbDevice / "serial");
    if (!serial || serial->size() < serialLength)
        return std::nullopt;
    return UsbTtyPort{serial->substr(0, serialLength), (paths.dev / name).string()};
}

} // namespace

std::optional<std::vector<std::string>> ttyPortNames(const std::filesystem::path& ttyClass, std::string_view prefix)
{
    std::error_code error;
    fs::directory_iterator entry(ttyClass, error);
    if (error)
        return std::nullopt;
    std::vector<std::string> names;
    // A failed increment ends the loop, and the names read so far are still returned.
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::string name = entry->path().filename().string();
        if (name.starts_with(prefix))
            names.push_back(std::move(name));
    }
    // Shorter names first puts ttyACM2 before ttyACM10.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

std::optional<std::vector<UsbTtyPort>> findUsbTtyPorts(const SerialSearchPaths& paths, uint16_t vendorId)
{
    const auto names = ttyPortNames(paths.sysfs / "class" / "tty", "ttyACM");
    if (!names)
        return std::nullopt;
    std::error_code error;
    // Resolved like the device paths it is compared with; were paths.sysfs itself a link, no
    // device would count as below it.
    const fs::path sysfsRoot = fs::canonical(paths.sysfs, error);
    std::vector<UsbTtyPort> ports;
    for (const auto& name : *names) {
        if (auto port = makerPort(paths, sysfsRoot, name, vendorId))
            ports.push_back(std::move(*port));
    }
    return ports;
}

} // namespace zarorv
