#pragma once

#include "zarorv/link/driver.hpp"
#include "zarorv/link/orvdevice.hpp"
#include "zarorv/transports/dxx/dxx_access.hpp"

#include <cstdint>
#include <thread>

namespace zarorv {

// The transport of devices that attach through a USB interface chip. A reader and a writer thread
// move the byte stream through the chip access layer.
class DXX : public Driver {
public:
    // Appends one record per attached chip of the maker's product ids, and notes each chip whose
    // node the kernel refuses this process (see AccessRefusalScope).
    static void Find(std::vector<FoundDevice>& found);

    DXX(ReportFunction report, orvdevice_t& device, uint16_t pid, uint32_t kind);
    // An open driver is closed first, so its threads never outlive it.
    ~DXX() override;

    // Finds the device again by its kind, ids and serial, so a re-plugged device still opens.
    bool open() override;
    bool isOpen() override { return chip != nullptr; }
    // Wakes and joins both threads before the chip's handle is freed.
    bool close() override;
    std::function<void(std::vector<FoundDevice>&)> getFindFunction() override { return &DXX::Find; }

private:
    void readLoop();
    void writeLoop();
    bool writeAll(const std::vector<uint8_t>& bytes);
    // The first thread to lose the chip reports it; the other stays quiet.
    void lose(int code);
    bool stopping() const { return disconnected || closing; }

    orvdevice_t deviceRecord;
    uint16_t pid;
    uint32_t kind;
    dxx_handle* chip = nullptr;
    std::thread readThread;
    std::thread writeThread;
};

} // namespace zarorv
