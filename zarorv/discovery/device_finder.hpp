#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/transports/access_refusal.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace zarorv {

// Finds the maker's attached devices as objects of their models. It remembers the objects it
// made, weakly: a device still reported and still held by someone comes back as the same object,
// told where it was found now, any other gets a new one. Each finder remembers only its own
// objects; one finder runs on one thread at a time.
class DeviceFinder {
public:
    using FindFunction = std::function<void(std::vector<FoundDevice>&)>;

    // Where a finder gathers records: the device-sharing service alone while it is enabled, else
    // the direct transports in order (raw Ethernet, USB serial ports, then USB interface chips).
    struct Transports {
        FindFunction sharingService;
        std::vector<FindFunction> direct;
    };

    explicit DeviceFinder(Transports transports);

    // Every device found, kept ones first in their earlier order, then the new ones in record order.
    // Throws std::runtime_error, knowing the same devices as before, when the sharing service of
    // the default transports takes the requests but does not answer in time.
    std::vector<std::shared_ptr<Device>> findAll();

    // findAll of the process-wide finder, on the transports set last.
    static std::vector<std::shared_ptr<Device>> FindAll();

    // The device nodes and adapters that the kernel refused in this finder's searches since the
    // last call, each only the first time it was met: a refusal met at every search is handed out
    // once in the finder's life.
    std::vector<AccessRefusal> takeAccessRefusals();
    // takeAccessRefusals of the process-wide finder: once per run.
    static std::vector<AccessRefusal> TakeAccessRefusals();

    // The real transports; the sharing service is asked where Mobrel::serviceEndpoint points at
    // the time of each search.
    static Transports defaultTransports();
    // The real transports, asking the sharing service at `serviceEndpoint`.
    static Transports defaultTransports(const Mobrel::Endpoint& serviceEndpoint);
    // For tests: stand-ins for the process-wide finder's transports. It keeps the devices it knows.
    static void setTransports(Transports transports);

private:
    static DeviceFinder& processFinder();
    std::vector<std::shared_ptr<Device>> findAll(const Transports& from);
    void keepNewRefusals(const std::vector<AccessRefusal>& met);

    Transports transports;
    std::vector<FoundDevice> records;
    std::vector<std::weak_ptr<Device>> knownDevices;
    std::vector<AccessRefusal> refusalsMet;
    std::vector<AccessRefusal> refusalsToHandOut;
};

// The library's one discovery entry: the process-wide finder's search.
std::vector<std::shared_ptr<Device>> FindAllDevices();

} // namespace zarorv
