/*
 * Builds a small tree of USB serial ports in which a tty name can be followed through links to its
 * interface and on to the attributes of its device. Each add_port() call creates a new device with
 * a single interface, and add_maker_port() fills in the maker's vendor id for it.
 */
#include "devsim/usb/fake_usb_sysfs.hpp"

#include "devsim/usb/usb_vendor_id.hpp"

#include <cstdio>
#include <fstream>
#include <utility>

namespace zar::devsim {
namespace {

namespace fs = std::filesystem;

// An absent value leaves no file at all, while an empty string still writes a file holding just a
// newline.
void write_present_attribute(const fs::path& file, const std::optional<std::string>& text)
{
    if (text)
        std::ofstream(file) << *text << '\n';
}

} // namespace

fake_usb_sysfs::fake_usb_sysfs(fs::path root) : root(std::move(root))
{
    fs::create_directories(sysfs() / "class" / "tty");
    fs::create_directories(dev());
}

std::string fake_usb_sysfs::vendor_text(std::uint16_t id)
{
    // Four hex digits and the terminating zero fill the buffer exactly; a 16-bit id cannot need
    // more.
    char text[5];
    std::snprintf(text, sizeof text, "%04x", id);
    return text;
}

void fake_usb_sysfs::add_port(const std::string& name, const usb_attributes& attributes, const fs::path& node)
{
    const std::string usb_device = "1-" + std::to_string(++devices);
    const std::string interface = usb_device + ":1.0";
    const fs::path device_dir = sysfs() / "devices" / "usb1" / usb_device;
    const fs::path tty_dir = device_dir / interface / "tty" / name;
    // Creates the device and interface folders on the way, so it must come before the attributes
    // and links placed in them.
    fs::create_directories(tty_dir);
    write_present_attribute(device_dir / "idVendor", attributes.id_vendor);
    write_present_attribute(device_dir / "serial", attributes.serial);
    // Three steps up from the tty folder is the device folder, so the link ends at the interface,
    // one level below the attributes.
    fs::create_directory_symlink(fs::path("../../..") / interface, tty_dir / "device");
    fs::create_directory_symlink(fs::path("../../devices/usb1") / usb_device / interface / "tty" / name,
                                 sysfs() / "class" / "tty" / name);
    if (!node.empty())
        fs::create_symlink(node, dev() / name);
}

void fake_usb_sysfs::add_maker_port(const std::string& name, const std::string& serial, const fs::path& node)
{
    add_port(name, {vendor_text(maker_usb_vendor_id), serial}, node);
}

} // namespace zar::devsim
