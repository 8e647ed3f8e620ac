/*
 * Sets up a loopback firmware server and the settings that lead the application to it.
 * Construction writes the address and the trusted certificate, tests then add routes, and the
 * server's request log shows what was fetched. Routes and the log filter share the prefix
 * "/fw/2/".
 */
#include "tests/app/support/firmware_server.hpp"

#include "app/application/application.hpp"
#include "app/firmware/fw_manager.hpp"
#include "tests/app/support/settle.hpp"

#include <QSettings>

namespace zar::test_support {
namespace {

std::string package_path(const std::string& key, const core::fw_version& version)
{
    return std::string(version.beta ? "beta/" : "release/") + version.to_string() + "/" + key;
}

http_test_response answering(std::string body)
{
    http_test_response response;
    response.body = std::move(body);
    return response;
}

} // namespace

firmware_server::firmware_server()
{
    QSettings(home.ini(), QSettings::IniFormat).setValue("FwDistRepo", QString::fromStdString(server.url("/")));
    // These options belong to the one application instance and outlive this object, so the
    // destructor puts the defaults back.
    zel::application::instance().set_http_client_options({.ca_file = test_certificates::shared().ca_file()});
}

firmware_server::~firmware_server()
{
    zel::application::instance().set_http_client_options({});
}

void firmware_server::manifest(const std::string& json)
{
    server.route("/fw/2/manifest.json", answering(json));
}

void firmware_server::package(const std::string& key, const core::fw_version& version, const bytes& content)
{
    // The bytes travel as a string built from both iterators, so zero bytes inside a package do
    // not cut it short.
    route(key, version, answering(std::string(content.begin(), content.end())));
}

void firmware_server::route(const std::string& key, const core::fw_version& version, http_test_response response)
{
    server.route("/fw/2/" + package_path(key, version), std::move(response));
}

std::string unreachable_firmware_server(const user_folder& home)
{
    std::string address;
    {
        // The server gets a real address and stops at the end of this block, so the address is
        // copied out first.
        const http_test_server gone(server_identity::trusted);
        address = gone.url("/");
    }
    QSettings(home.ini(), QSettings::IniFormat).setValue("FwDistRepo", QString::fromStdString(address));
    return address;
}

std::vector<std::string> firmware_server::package_requests() const
{
    std::vector<std::string> found;
    for (const std::string& request : server.requests()) {
        // The match is seven characters long and starts at the space after the method: in "GET
        // /fw/2/beta/1/x" it is at 3, so "GET" and the text from 10 on give "GET beta/1/x".
        // Manifest requests are left out.
        const auto at = request.find(" /fw/2/");
        if (at != std::string::npos && request.find("manifest.json") == std::string::npos)
            found.push_back(request.substr(0, at) + " " + request.substr(at + 7));
    }
    return found;
}

bool manager_idle(const zel::fw_manager& manager)
{
    return eventually_gui([&] { return !manager.busy(); });
}

} // namespace zar::test_support
