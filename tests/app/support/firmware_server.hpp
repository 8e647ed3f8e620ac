#pragma once

#include "core/firmware/fw_version.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/support/core/http/http_test_server.hpp"
#include "tests/support/firmware/bytes.hpp"

#include <string>

namespace zar::zel {
class fw_manager;
}

namespace zar::test_support {

// A loopback HTTPS firmware server for the application's next run: a user folder whose settings
// point "FwDistRepo" at it, and an HTTP client that trusts its certificate.
class firmware_server {
public:
    firmware_server();
    ~firmware_server();
    firmware_server(const firmware_server&) = delete;
    firmware_server& operator=(const firmware_server&) = delete;

    void manifest(const std::string& json);
    // The package of `key` at `version`, on the release or beta channel as the version says.
    void package(const std::string& key, const core::fw_version& version, const bytes& content);
    void route(const std::string& key, const core::fw_version& version, http_test_response response);
    // The requests of packages, "METHOD <channel>/<version>/<key>", in order.
    std::vector<std::string> package_requests() const;

    user_folder home;
    http_test_server server{server_identity::trusted};
};

// Points "FwDistRepo" of `home` at a loopback HTTPS server that has stopped; its address.
std::string unreachable_firmware_server(const user_folder& home);

// Waits until the manager's fetch of the server's list, or its download run, has ended.
bool manager_idle(const zel::fw_manager& manager);

} // namespace zar::test_support
