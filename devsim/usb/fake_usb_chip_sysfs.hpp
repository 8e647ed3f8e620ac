#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace zar::devsim {

// The ids and serial of one USB device behind an interface chip.
struct usb_chip {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    std::string serial;
};

// A stand-in, in a folder of its own, for the parts of sysfs and /dev where the host finds USB
// interface chips: serial chips whose ports the kernel serves as ttyUSB devices, and USB devices
// that no kernel driver claims, reached through their usbfs node.
class fake_usb_chip_sysfs {
public:
    explicit fake_usb_chip_sysfs(std::filesystem::path root);

    std::filesystem::path sysfs() const { return root / "sys"; }
    std::filesystem::path dev() const { return root / "dev"; }

    // A serial chip with `ports` ports, each on an interface of its own and named ttyUSB<n> in the
    // order added; the first port's node links to `node` when one is given.
    void add_serial_chip(const usb_chip& chip, int ports, const std::filesystem::path& node = {});
    // A USB device with one interface, claimed by a kernel driver or not; its usbfs node exists.
    void add_usb_device(const usb_chip& chip, bool claimed);

    // The usbfs node of the device added last.
    std::filesystem::path last_usb_node() const { return last_node; }

private:
    // The device's folder, with its attributes and its links in the bus listing.
    std::filesystem::path add_device(const usb_chip& chip, int interfaces);
    std::filesystem::path add_interface(const std::filesystem::path& device, int number, bool claimed);

    std::filesystem::path root;
    int devices = 0;
    int tty_ports = 0;
    std::filesystem::path last_node;
};

} // namespace zar::devsim
