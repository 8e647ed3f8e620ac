/*
 * Lists USB serial ports as FoundDevice records and serves an opened port with a reader and a
 * writer thread. The reader moves bytes from the descriptor to pushRx, and the writer moves
 * operations from writeQueue to the descriptor. Both stop on the shared flags disconnected and
 * closing. A lost port ends the loops but keeps its descriptor and its joinable threads, so close
 * must run before open can succeed again.
 */
#include "zarorv/transports/cdcacm.hpp"

#include "zarorv/events/error_downgrade_scope.hpp"
#include "zarorv/events/event_manager.hpp"
#include "zarorv/link/serial_field.hpp"
#include "zarorv/transports/access_refusal.hpp"
#include "zarorv/transports/platform/serial_port.hpp"
#include "zarorv/transports/transport_error.hpp"
#include "zarorv/transports/usb_vendor_id.hpp"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <poll.h>
#include <utility>

namespace zarorv {
namespace {

using Type = APIEvent::Type;

constexpr size_t cdcacmReadChunk = 0x80000;
// How long a reader facing a full receive buffer sleeps before it looks for room again.
constexpr std::chrono::milliseconds roomPoll{1};

std::mutex searchPathsLock;
// The reference is to shared state, so callers hold searchPathsLock for as long as they use it.
SerialSearchPaths& currentSearchPaths()
{
    static SerialSearchPaths paths;
    return paths;
}

} // namespace

void CDCACM::setSearchPaths(SerialSearchPaths paths)
{
    std::lock_guard lock(searchPathsLock);
    currentSearchPaths() = std::move(paths);
}

SerialSearchPaths CDCACM::searchPaths()
{
    std::lock_guard lock(searchPathsLock);
    // Returns a copy, so a search runs without holding the lock.
    return currentSearchPaths();
}

void CDCACM::Find(std::vector<FoundDevice>& found)
{
    const auto paths = searchPaths();
    const auto ports = findUsbTtyPorts(paths, makerUsbVendorId);
    // No result means the listing itself failed; an empty list is a success that adds nothing.
    if (!ports) {
        addTransportError(Type::SyscallError);
        return;
    }
    for (const auto& port : *ports) {
        // A port refused to this user is still listed: the device is there, only access is missing.
        noteNodeRefusal(port.path, paths.nodeAccess(port.path));
        FoundDevice device;
        copySerialField(device.serial, port.serial);
        device.address = port.path;
        // The lambda owns a copy of the path because it outlives the port list of this search.
        device.makeDriver = [path = port.path](ReportFunction report, orvdevice_t&) -> std::unique_ptr<Driver> {
            return std::make_unique<CDCACM>(std::move(report), path);
        };
        found.push_back(std::move(device));
    }
}

CDCACM::CDCACM(ReportFunction report, std::string portPath) : Driver(std::move(report)), portPath(std::move(portPath))
{}

CDCACM::~CDCACM()
{
    // Destroying a std::thread that is still joinable would terminate the process.
    if (isOpen())
        close();
}

bool CDCACM::open()
{
    if (isOpen()) {
        addTransportError(Type::DeviceCurrentlyOpen);
        return false;
    }
    UniqueFd port = openSerialPort(portPath);
    // portFd is set only after both steps succeed, so a failed open leaves the driver closed.
    if (!port || !wake.create()) {
        addTransportError(Type::SyscallError);
        return false;
    }
    // A flag left by an earlier loss would end both loops at once, so it is cleared before the
    // threads start. The descriptor is stored before them for the same reason: they use it
    // immediately.
    disconnected = false;
    portFd = port.release();
    readThread = std::thread(&CDCACM::readLoop, this);
    writeThread = std::thread(&CDCACM::writeLoop, this);
    return true;
}

bool CDCACM::close()
{
    if (!isOpen())
        return true;
    // Set before the wake-ups, or a woken thread could find nothing changed and go back to
    // waiting.
    closing = true;
    wakeBlockedWriters();
    wake.signal();
    // The writer may be blocked on the queue, where the wake event does not reach it. This empty
    // operation releases it, and it checks closing before writing anything.
    writeQueue.enqueue(WriteOperation{});
    // Both threads must be gone before the descriptor is closed, since the kernel may reuse its
    // number for another file.
    readThread.join();
    writeThread.join();
    ::close(portFd.exchange(-1));
    wake.release();
    // Writes left behind by a lost port, and the wake-up above, must not reach the next open.
    dropQueuedWrites();
    closing = false;
    return true;
}

void CDCACM::dropQueuedWrites()
{
    WriteOperation dropped;
    while (writeQueue.try_dequeue(dropped)) {
    }
}

void CDCACM::lose(Type type)
{
    if (!disconnected.exchange(true))
        addTransportError(type);
}

void CDCACM::readLoop()
{
    const ErrorDowngradeScope downgrade;
    std::vector<uint8_t> chunk(cdcacmReadChunk);
    while (!disconnected && !closing) {
        const size_t room = readBuffer.capacity() - readBuffer.size();
        if (room == 0) {
            // The bytes wait in the port until the link frees room: none is dropped.
            if (waitWoken(wake, roomPoll))
                return;
            continue;
        }
        short revents = 0;
        const Readiness readiness = waitReady(portFd, POLLIN, wake, revents);
        if (readiness == Readiness::Woken)
            return;
        if (readiness == Readiness::Failed) {
            lose(Type::SyscallError);
            return;
        }
        // Asks for no more than the ring can take: with 100 bytes of room, at most 100 are read.
        const ssize_t got = ::read(portFd, chunk.data(), std::min(room, chunk.size()));
        if (got > 0) {
            // Fits whole: this thread is the ring's only producer, and room only grows meanwhile.
            pushRx(chunk.data(), static_cast<size_t>(got));
            continue;
        }
        const bool nothingYet = got < 0 && (errno == EAGAIN || errno == EINTR);
        // With an error or hang-up flagged, retrying would spin, because poll would report the
        // same condition again at once. That case counts as a loss.
        if (nothingYet && (revents & (POLLERR | POLLHUP | POLLNVAL)) == 0)
            continue;
        // End of file is the hang-up of a port whose device went away.
        lose(Type::SyscallError);
        return;
    }
}

void CDCACM::writeLoop()
{
    const ErrorDowngradeScope downgrade;
    while (!disconnected && !closing) {
        WriteOperation operation;
        writeQueue.wait_dequeue(operation);
        wakeBlockedWriters();
        // Checked again because the wait may have lasted until a close or a loss.
        if (disconnected || closing || !writeAll(operation.bytes))
            return;
    }
}

bool CDCACM::writeAll(const std::vector<uint8_t>& bytes)
{
    // A write may take only part of the bytes. If 60 of 100 are taken, the next call starts at
    // offset 60 with 40 left. An empty operation succeeds without a write.
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(portFd, bytes.data() + done, bytes.size() - done);
        if (put > 0) {
            done += static_cast<size_t>(put);
            continue;
        }
        if (put == 0) {
            lose(Type::FailedToWrite);
            return false;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN) {
            lose(Type::SyscallError);
            return false;
        }
        short revents = 0;
        // The port is full, so wait until it accepts bytes again. A close interrupts the wait, and
        // the rest of the operation is abandoned without an error.
        const Readiness readiness = waitReady(portFd, POLLOUT, wake, revents);
        if (readiness == Readiness::Woken)
            return false;
        if (readiness == Readiness::Failed) {
            lose(Type::SyscallError);
            return false;
        }
    }
    return true;
}

} // namespace zarorv
