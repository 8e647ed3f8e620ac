#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zar::devsim {

// The attribute files of a USB device; an absent one is left out of the tree.
struct usb_attributes {
    std::optional<std::string> id_vendor; // as the kernel writes it, four lower-case hex digits
    std::optional<std::string> serial;
};

// A stand-in, in a folder of its own, for the parts of sysfs and /dev where the host finds USB
// serial ports: each port is a tty on interface 0 of its own USB device, linked as the kernel links it.
class fake_usb_sysfs {
public:
    explicit fake_usb_sysfs(std::filesystem::path root);

    std::filesystem::path sysfs() const { return root / "sys"; }
    std::filesystem::path dev() const { return root / "dev"; }

    // Adds tty `name`; its device node links to `node` when one is given.
    void add_port(const std::string& name, const usb_attributes& attributes, const std::filesystem::path& node = {});
    // A port of one of the maker's devices with `serial`, reached through `node` (a pty's slave).
    void add_maker_port(const std::string& name, const std::string& serial, const std::filesystem::path& node);

    static std::string vendor_text(std::uint16_t id);

private:
    std::filesystem::path root;
    int devices = 0;
};

} // namespace zar::devsim
