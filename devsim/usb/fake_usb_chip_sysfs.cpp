/*
 * Builds a folder tree that looks like the kernel's view of USB devices, with attribute files,
 * interface folders and the symbolic links between them. Both public add methods go through
 * add_device() and then add_interface(), which needs the folder the first one returns. Serial
 * chips also get a tty folder per port and an entry in the tty class. Two counters shared by all
 * added devices keep the device and tty names unique within one object.
 */
#include "devsim/usb/fake_usb_chip_sysfs.hpp"

#include "devsim/usb/fake_usb_sysfs.hpp"

#include <cstdio>
#include <fstream>

namespace zar::devsim {
namespace {

namespace fs = std::filesystem;

void write_attribute(const fs::path& file, const std::string& text)
{
    std::ofstream(file) << text << '\n';
}

// As printf would format `number`, for the few attribute and node names that need padding.
std::string formatted(const char* format, int number)
{
    char text[16];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

} // namespace

// The parameter hides the member of the same name and has been moved from, so the body reaches the
// path through sysfs() and dev(). The folder should be fresh: numbering starts again at 1-1, and
// creating a link that already exists throws.
fake_usb_chip_sysfs::fake_usb_chip_sysfs(fs::path root) : root(std::move(root))
{
    fs::create_directories(sysfs() / "class" / "tty");
    fs::create_directories(sysfs() / "bus" / "usb" / "devices");
    fs::create_directories(sysfs() / "bus" / "usb" / "drivers" / "any");
    fs::create_directories(dev());
}

fs::path fake_usb_chip_sysfs::add_device(const usb_chip& chip, int interfaces)
{
    const std::string name = "1-" + std::to_string(++devices);
    const fs::path device = sysfs() / "devices" / "usb1" / name;
    fs::create_directories(device);
    write_attribute(device / "idVendor", fake_usb_sysfs::vendor_text(chip.vendor));
    write_attribute(device / "idProduct", fake_usb_sysfs::vendor_text(chip.product));
    if (!chip.serial.empty())
        write_attribute(device / "serial", chip.serial);
    // The kernel pads the interface count to two places.
    write_attribute(device / "bNumInterfaces", formatted("%2d", interfaces));
    write_attribute(device / "busnum", "1");
    // Device numbers run one ahead of the names, as on Linux, where the root hub holds number 1:
    // device 1-1 gets devnum 2 and the node bus/usb/001/002.
    write_attribute(device / "devnum", std::to_string(devices + 1));
    // A relative link target is resolved from the folder that holds the link, so three steps up
    // from bus/usb/devices lead back to the sysfs root.
    fs::create_directory_symlink(fs::path("../../../devices/usb1") / name, sysfs() / "bus" / "usb" / "devices" / name);
    last_node = dev() / "bus" / "usb" / "001" / formatted("%03d", devices + 1);
    fs::create_directories(last_node.parent_path());
    // Opening the stream creates the empty file. The braces matter: with parentheses this
    // statement would declare a local variable named last_node and create nothing.
    std::ofstream{last_node};
    return device;
}

fs::path fake_usb_chip_sysfs::add_interface(const fs::path& device, int number, bool claimed)
{
    const std::string name = device.filename().string() + ":1." + std::to_string(number);
    const fs::path interface = device / name;
    fs::create_directories(interface);
    write_attribute(interface / "bInterfaceNumber", formatted("%02x", number));
    // The driver link is the only mark of a claimed interface; an unclaimed one simply lacks it.
    if (claimed)
        fs::create_directory_symlink(fs::path("../../../../bus/usb/drivers/any"), interface / "driver");
    fs::create_directory_symlink(fs::path("../../../devices/usb1") / device.filename() / name,
                                 sysfs() / "bus" / "usb" / "devices" / name);
    return interface;
}

void fake_usb_chip_sysfs::add_serial_chip(const usb_chip& chip, int ports, const fs::path& node)
{
    const fs::path device = add_device(chip, ports);
    for (int number = 0; number < ports; ++number) {
        // The tty counter runs on across chips: after a chip with two ports, the next one starts
        // at ttyUSB2.
        const std::string tty = "ttyUSB" + std::to_string(tty_ports++);
        const fs::path port = add_interface(device, number, true) / tty;
        fs::create_directories(port / "tty" / tty);
        // Leads from the tty folder back to the port's folder, whose parent is the interface and
        // whose grandparent is the device with the ids.
        fs::create_directory_symlink("../..", port / "tty" / tty / "device");
        fs::create_directory_symlink(fs::relative(port / "tty" / tty, sysfs() / "class" / "tty"),
                                     sysfs() / "class" / "tty" / tty);
        if (number == 0 && !node.empty())
            fs::create_symlink(node, dev() / tty);
    }
}

void fake_usb_chip_sysfs::add_usb_device(const usb_chip& chip, bool claimed)
{
    add_interface(add_device(chip, 1), 0, claimed);
}

} // namespace zar::devsim
