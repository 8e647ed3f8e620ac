#pragma once

#include "devsim/net/socket_handle.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zarorv::test {

// A device-sharing service that answers each UDP request as its script says, for the client's
// parsing and exchange tables. It also listens for streams and keeps the ones clients open.
class ScriptedMobrel {
public:
    // The datagrams sent back for one request, in order; none leaves the request unanswered. A
    // datagram that is exactly streamToken is replaced by the endpoint of the stream listener.
    static constexpr const char* streamToken = "<stream>";
    using Script = std::function<std::vector<std::string>(const std::string& request)>;

    explicit ScriptedMobrel(Script script);
    ~ScriptedMobrel();
    ScriptedMobrel(const ScriptedMobrel&) = delete;
    ScriptedMobrel& operator=(const ScriptedMobrel&) = delete;

    Mobrel::Endpoint endpoint() const;
    std::vector<std::string> requests() const;
    // The client ends of the accepted streams, as "address port".
    std::vector<std::string> streamPeers() const;

private:
    std::string streamReply() const;
    void run();
    void answer();
    void accept();

    Script script;
    zar::devsim::socket_handle socket;
    zar::devsim::socket_handle listener;
    zar::devsim::socket_handle wake;
    mutable std::mutex lock;
    std::vector<std::string> received;
    std::vector<std::string> peers;
    std::vector<zar::devsim::socket_handle> streams;
    std::thread thread;
};

// A loopback UDP port that nobody listens on (it was free a moment ago).
uint16_t unusedUdpPort();

} // namespace zarorv::test
