#pragma once

#include "zarorv/transports/dxx/dxx_access.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zarorv {

// The USB device an interface belongs to, when it is known.
struct DxxParent {
    uint16_t vid = 0;
    uint16_t pid = 0;
    std::string serial;
};

// One device interface as the system lists it.
struct DxxInterface {
    std::string path;
    uint16_t vid = 0;
    uint16_t pid = 0;
    std::string serial; // the interface's own serial text, empty when none
    std::optional<DxxParent> parent;
    unsigned function = 0; // its number among its parent's functions
};

// What is left of a read's time-out, for channels that wait in slices.
class DxxDeadline {
public:
    // A negative `timeoutMs` never passes.
    explicit DxxDeadline(int timeoutMs);
    // -1 without a time-out, else the milliseconds left, 0 once it has passed.
    int remainingMs() const;
    bool passed() const { return remainingMs() == 0; }
    // The smaller of `sliceMs` and what is left.
    int slice(int sliceMs) const;

private:
    bool bounded;
    std::chrono::steady_clock::time_point end;
};

// One open device. A reading and a writing thread may use it at once; wake may come from a third.
class DxxChannel {
public:
    virtual ~DxxChannel() = default;
    // Waits until bytes arrive, or `timeoutMs` when it is not negative (then dxx_timed_out); the
    // layer's result codes.
    virtual int read(uint8_t* buffer, size_t& size, int timeoutMs) = 0;
    virtual int write(const uint8_t* buffer, size_t& size) = 0;
    // HID feature reports; a channel of another kind has none (code 5).
    virtual int getFeature(uint8_t* report, size_t& size);
    virtual int setFeature(const uint8_t* report, size_t size);
    // Ends the transfer in progress and every later one with code 2.
    virtual void wake() = 0;
};

// Where the access layer finds and opens devices: the system's drivers, or a stand-in in tests.
class DxxBackend {
public:
    virtual ~DxxBackend() = default;
    // Every interface of the serial-chip ports, then of the FIFO chips, then of the HID devices;
    // empty when the system cannot be asked.
    virtual std::optional<std::vector<DxxInterface>> interfaces() = 0;
    // Null, errno telling why, when the device cannot be opened as `kind`.
    virtual std::unique_ptr<DxxChannel> open(const std::string& path, uint32_t kind) = 0;
    // Without opening it: 0 when this process may use the node at `path`, else the errno that the
    // kernel answers (EACCES or EPERM when it refuses).
    virtual int accessError(const std::string& path) = 0;
};

std::shared_ptr<DxxBackend> dxxBackend();
// For tests: a stand-in for the system's backend; null puts the system's back.
void setDxxBackend(std::shared_ptr<DxxBackend> backend);

} // namespace zarorv
