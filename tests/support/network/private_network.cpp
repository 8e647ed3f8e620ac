/*
 * Gives a test body a network of its own by moving one new thread into a fresh network namespace.
 * That thread creates the veth pairs with `ip`, waits until both ends of each are running and then
 * calls the body. A failed step leaves its text in `reason` and skips what follows. After the join
 * the calling thread, still in the old namespace, checks that no thread and no interface was left
 * behind.
 */
#include "tests/support/network/private_network.hpp"

#include "tests/support/eventually.hpp"
#include "tests/support/process/child_process.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zar::test_support {
namespace {

// Runs `ip` with the arguments; why it failed, or an empty text.
std::string ip(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "ip");
    pid_t child = 0;
    // The child starts in the calling thread's network namespace.
    try {
        child = start_child(arguments);
    } catch (const std::runtime_error& error) {
        return std::string(error.what()) + " (iproute2)";
    }
    int status = 0;
    // A child that was killed by a signal counts as failed, just like one with a nonzero exit
    // status.
    if (waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {};
    std::string command;
    for (const auto& argument : arguments)
        command += argument + ' ';
    return command + "failed";
}

// One `ip link add` creates both ends, so the steps that bring them up must follow it; the first
// failure ends the sequence.
std::string makePair(const VethPair& pair)
{
    const std::vector<std::vector<std::string>> steps{
        {"link", "add", pair.name, "address", pair.mac, "type", "veth", "peer", "name", pair.peerName, "address",
         pair.peerMac},
        {"link", "set", pair.name, "up"},
        {"link", "set", pair.peerName, "up"},
    };
    for (const auto& step : steps)
        if (auto failure = ip(step); !failure.empty())
            return failure;
    return {};
}

bool running(int socket, const std::string& name)
{
    ifreq request{};
    // The zeroed request keeps the name terminated, as at most IFNAMSIZ - 1 characters are copied.
    name.copy(request.ifr_name, IFNAMSIZ - 1);
    return ioctl(socket, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_RUNNING);
}

// Frames sent before the kernel has brought a new link up are dropped; wait for every end.
std::string awaitLinks(const std::vector<VethPair>& pairs)
{
    using namespace std::chrono_literals;
    // A socket belongs to the network namespace of the thread that creates it, so this must run on
    // the moved thread to see the new interfaces.
    const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const bool up = eventually(
        [&] {
            return std::all_of(pairs.begin(), pairs.end(), [&](const auto& pair) {
                return running(probe, pair.name) && running(probe, pair.peerName);
            });
        },
        20s);
    close(probe);
    return up ? "" : "the veth links did not come up";
}

ino_t currentNetworkNamespace()
{
    // Reads the thread's own entry, because /proc/self stands for the main thread, which did not
    // move.
    struct stat space {};
    return ::stat("/proc/thread-self/ns/net", &space) == 0 ? space.st_ino : 0;
}

// Threads of this process in the network namespace with that inode.
size_t threadsInNetworkNamespace(ino_t space)
{
    size_t count = 0;
    std::error_code ignored;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ignored)) {
        struct stat entry {};
        // A thread that ends during the walk fails the stat and is not counted.
        if (::stat((task.path() / "ns" / "net").c_str(), &entry) == 0 && entry.st_ino == space)
            ++count;
    }
    return count;
}

void expectNothingLeft(const std::vector<VethPair>& pairs, ino_t space)
{
    EXPECT_EQ(threadsInNetworkNamespace(space), 0u) << "threads left in the private network namespace";
    for (const auto& pair : pairs) {
        EXPECT_EQ(if_nametoindex(pair.name.c_str()), 0u) << pair.name << " outside the private namespace";
        EXPECT_EQ(if_nametoindex(pair.peerName.c_str()), 0u) << pair.peerName << " outside the private namespace";
    }
}

} // namespace

std::string macText(const std::array<uint8_t, 6>& mac)
{
    // Six pairs of digits, five colons and the terminator make 18.
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

std::string runInPrivateNetwork(const std::vector<VethPair>& pairs, const std::function<void()>& body)
{
    std::string reason;
    ino_t space = 0;
    // The thread writes `reason` and `space`, and the caller reads them after the join, so they
    // need no lock. An exception leaving `body` would end the process, as nothing here catches it.
    std::thread thread([&] {
        // Only this thread moves; the rest of the test process stays where it was.
        if (unshare(CLONE_NEWNET) != 0) {
            reason = std::string("a private network namespace needs root or CAP_SYS_ADMIN: ") + std::strerror(errno);
            return;
        }
        for (const auto& pair : pairs) {
            reason = makePair(pair);
            if (!reason.empty())
                return;
        }
        space = currentNetworkNamespace();
        reason = awaitLinks(pairs);
        if (reason.empty())
            body();
    });
    thread.join();
    if (reason.empty())
        expectNothingLeft(pairs, space);
    return reason;
}

} // namespace zar::test_support
