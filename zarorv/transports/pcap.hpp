#pragma once

#include "zarorv/link/driver.hpp"
#include "zarorv/link/orvdevice.hpp"
#include "zarorv/transports/pcap_adapter_list.hpp"
#include "zarorv/transports/pcap_capture.hpp"
#include "zarorv/transports/raw_ethernet_framer.hpp"
#include "zarorv/transports/send_queue.hpp"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zarorv {

// The transport for devices on an Ethernet adapter that speak the device protocol in frames of
// their own ethertype. A reader captures and reassembles, a writer packs queued writes into frames
// and batches, and a transmitter sends the full batches.
class PCAP : public Driver {
public:
    using Adapter = PcapAdapter;

    // Broadcasts a serial-number request on every usable adapter and lists the devices answering
    // within the listening window. An adapter whose capture the kernel refuses this process is
    // noted (see AccessRefusalScope) and the others are still searched.
    static void Find(std::vector<FoundDevice>& found);
    // For tests: only the named system adapters are searched; an empty list searches all.
    static void allowAdapters(std::vector<std::string> systemNames);

    PCAP(ReportFunction report, orvdevice_t& device);
    ~PCAP() override;

    bool open() override;
    bool isOpen() override;
    bool close() override;
    std::function<void(std::vector<FoundDevice>&)> getFindFunction() override;
    bool isEthernet() override { return true; }

private:
    void readLoop();
    void writeLoop();
    void transmitLoop();
    // Gives the reader's bytes to the receive buffer, waiting for room rather than dropping them.
    void deliver(const std::vector<uint8_t>& bytes);
    void queueFrames(SendQueue*& current);
    // Hands the batch to the transmitter, waiting for it to finish the one before, unless it is
    // still busy and the batch has room left; the other batch becomes the one to fill. False when
    // closing stopped the wait.
    bool handOver(SendQueue*& current, bool full);
    void transmit(const SendQueue& batch);
    void stopThreads();

    MacAddress deviceAddress{};
    bool adapterFound = false;
    Adapter adapter;
    RawEthernetFramer framer;
    PcapHandle capture;
    std::atomic<bool> opened{false};
    std::thread readThread;
    std::thread writeThread;
    std::thread transmitThread;
    std::mutex transmitMutex;
    std::condition_variable transmitCondition;
    SendQueue sendQueues[2];
    SendQueue* pendingQueue = nullptr;
};

} // namespace zarorv
