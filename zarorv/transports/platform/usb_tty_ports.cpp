#include "zarorv/transports/platform/usb_tty_ports.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>

namespace zarorv {
namespace {

namespace fs = std::filesystem;

constexpr size_t serialLength = 6;

std::optional<std::vector<std::string>> acmPortNames(const fs::path& ttyClass)
{
    std::error_code error;
    fs::directory_iterator entry(ttyClass, error);
    if (error)
        return std::nullopt;
    std::vector<std::string> names;
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::string name = entry->path().filename().string();
        if (name.starts_with("ttyACM"))
            names.push_back(std::move(name));
    }
    // Shorter names first puts ttyACM2 before ttyACM10.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

bool isBelow(const fs::path& dir, const fs::path& root)
{
    const fs::path relative = dir.lexically_relative(root);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

// The tty's interface lies below its USB device: the first folder upwards with a vendor id.
std::optional<fs::path> usbDeviceOf(const fs::path& ttyEntry, const fs::path& sysfsRoot)
{
    std::error_code error;
    fs::path dir = fs::canonical(ttyEntry / "device", error);
    if (error)
        return std::nullopt;
    for (; isBelow(dir, sysfsRoot); dir = dir.parent_path()) {
        if (fs::exists(dir / "idVendor", error))
            return dir;
    }
    return std::nullopt;
}

std::optional<std::string> readAttribute(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line))
        return std::nullopt;
    return line;
}

bool hasVendor(const fs::path& usbDevice, uint16_t vendorId)
{
    const auto text = readAttribute(usbDevice / "idVendor");
    if (!text || text->size() != 4)
        return false;
    uint16_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value, 16);
    return error == std::errc() && end == text->data() + text->size() && value == vendorId;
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

std::optional<std::vector<UsbTtyPort>> findUsbTtyPorts(const SerialSearchPaths& paths, uint16_t vendorId)
{
    const auto names = acmPortNames(paths.sysfs / "class" / "tty");
    if (!names)
        return std::nullopt;
    std::error_code error;
    const fs::path sysfsRoot = fs::canonical(paths.sysfs, error);
    std::vector<UsbTtyPort> ports;
    for (const auto& name : *names) {
        if (auto port = makerPort(paths, sysfsRoot, name, vendorId))
            ports.push_back(std::move(*port));
    }
    return ports;
}

} // namespace zarorv
