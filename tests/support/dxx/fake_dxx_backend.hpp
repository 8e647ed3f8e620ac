#pragma once

#include "devsim/wire/byte_order.hpp"
#include "zarorv/transports/dxx/dxx_backend.hpp"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace zar::test_support {

// A stand-in for the system's USB chips. It lists the interfaces a test adds; it opens a serial-chip
// port (kind 0) as the system does, through its tty (a pseudo-terminal's slave in tests), and any
// other kind as a device in memory at a path the test serves.
class fake_dxx_backend : public zarorv::DxxBackend {
public:
    // Answers each chunk the host writes; what it returns reaches the host's reads.
    using handler = std::function<devsim::byte_vector(devsim::byte_view)>;

    // Makes the channel of a device a test serves itself.
    using channel_maker = std::function<std::unique_ptr<zarorv::DxxChannel>()>;

    void add_interface(zarorv::DxxInterface interface);
    void remove_interfaces();
    void remove_interface(const std::string& path);
    // A device in memory at `path`.
    void serve(const std::string& path, handler answer);
    void serve_channel(const std::string& path, channel_maker make);
    // The kernel refuses this process the node at `path` with `error` (EACCES, EPERM): asked or
    // opened, it answers so.
    void refuse(const std::string& path, int error);
    // The next listings fail, as when the system cannot be asked.
    void fail_listing(bool fail) { listing_fails = fail; }
    // How many chunks the devices in memory were written.
    int writes() const { return written; }

    std::optional<std::vector<zarorv::DxxInterface>> interfaces() override;
    std::unique_ptr<zarorv::DxxChannel> open(const std::string& path, uint32_t kind) override;
    int accessError(const std::string& path) override;

private:
    std::mutex lock;
    std::vector<zarorv::DxxInterface> listed;
    std::map<std::string, handler> served;
    std::map<std::string, channel_maker> served_channels;
    std::map<std::string, int> refused;
    std::atomic<bool> listing_fails{false};
    std::atomic<int> written{0};
};

// A maker's chip interface of its own: ids, serial and path.
zarorv::DxxInterface maker_chip(uint16_t pid, std::string serial, std::string path);

} // namespace zar::test_support
