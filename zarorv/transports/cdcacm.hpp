#pragma once

#include "zarorv/link/driver.hpp"
#include "zarorv/transports/platform/usb_tty_ports.hpp"
#include "zarorv/transports/platform/wake_event.hpp"

#include <atomic>
#include <string>
#include <thread>

namespace zarorv {

// The transport of devices that attach as a USB virtual serial port (CDC-ACM). A reader and a
// writer thread move the byte stream; both wait in poll beside one wake event, so close ends them
// at once.
class CDCACM : public Driver {
public:
    // Appends one record per present ttyACM port of a USB device with the maker's vendor id, and
    // notes each port whose node the kernel refuses this process (see AccessRefusalScope).
    static void Find(std::vector<FoundDevice>& found);
    // Where Find looks; tests give it a fake sysfs tree, device folder and node access.
    static void setSearchPaths(SerialSearchPaths paths);

    CDCACM(ReportFunction report, std::string portPath);
    // An open driver is closed first, so its threads never outlive it.
    ~CDCACM() override;

    bool open() override;
    bool isOpen() override { return portFd >= 0; }
    // Wakes and joins both threads before it releases the port, the wake event and the queue.
    bool close() override;
    std::function<void(std::vector<FoundDevice>&)> getFindFunction() override { return &CDCACM::Find; }

    const std::string& getPortPath() const { return portPath; }

private:
    static SerialSearchPaths searchPaths();
    void readLoop();
    void writeLoop();
    bool writeAll(const std::vector<uint8_t>& bytes);
    // The first thread to lose the port reports it; the other stays quiet.
    void lose(APIEvent::Type type);
    void dropQueuedWrites();

    const std::string portPath;
    std::atomic<int> portFd{-1};
    WakeEvent wake;
    std::thread readThread;
    std::thread writeThread;
};

} // namespace zarorv
