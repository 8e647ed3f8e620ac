/*
 * Makes a CA and four server certificates by running the openssl command in a fresh temporary
 * folder. The constructor creates the CA, then one server key and request, and signs that request
 * once for each CA-issued identity. All identities share the one server key, so files() only
 * varies the certificate path.
 */
#include "tests/support/core/http/test_certificates.hpp"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace zar::test_support {
namespace {

// `-nodes` leaves the keys unencrypted, so no command or server has to ask for a passphrase.
const std::string new_key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
constexpr int valid_days = 2;

std::filesystem::path make_temp_dir()
{
    // mkdtemp overwrites the X's in place, so the string must be writable, and afterwards it holds
    // the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "zar-tls-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    return pattern;
}

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string file_name(server_identity identity)
{
    switch (identity) {
    case server_identity::trusted:
        return "trusted";
    case server_identity::self_signed:
        return "self_signed";
    case server_identity::wrong_host:
        return "wrong_host";
    case server_identity::expired:
        return "expired";
    }
    throw std::invalid_argument("unknown server identity");
}

} // namespace

test_certificates::test_certificates() : dir_(make_temp_dir())
{
    try {
        openssl("req -x509 " + new_key +
                " -keyout ca.key -out ca.pem -days 2 -subj /CN=zar-test-ca"
                " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign");
        openssl("req -new " + new_key + " -keyout server.key -out server.csr -subj /CN=127.0.0.1");
        sign("trusted", "IP:127.0.0.1", valid_days);
        sign("wrong_host", "DNS:wrong-host.invalid", valid_days);
        // A negative validity puts the end date a day before the start.
        sign("expired", "IP:127.0.0.1", -1);
        openssl("req -x509 -key server.key -out self_signed.pem -days 2 -subj /CN=127.0.0.1"
                " -addext subjectAltName=IP:127.0.0.1");
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the folder is
        // removed here. The error code overload keeps a failed removal from replacing the original
        // exception.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        throw;
    }
}

test_certificates::~test_certificates()
{
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

const test_certificates& test_certificates::shared()
{
    // If construction throws, the static stays uninitialised and the next call tries again.
    static const test_certificates certificates;
    return certificates;
}

std::filesystem::path test_certificates::ca_file() const
{
    return dir_ / "ca.pem";
}

identity_files test_certificates::files(server_identity identity) const
{
    return {dir_ / (file_name(identity) + ".pem"), dir_ / "server.key"};
}

void test_certificates::sign(const std::string& name, const std::string& alt_name, int days) const
{
    std::ofstream(dir_ / (name + ".ext")) << "subjectAltName=" << alt_name << "\n"
                                          << "basicConstraints=CA:FALSE\n"
                                          << "extendedKeyUsage=serverAuth\n";
    openssl("x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days " + std::to_string(days) +
            " -extfile " + name + ".ext -out " + name + ".pem");
}

void test_certificates::openssl(const std::string& arguments) const
{
    // The `cd` lets arguments use bare file names. The log is appended to, so a failure message
    // also shows the output of the commands before it.
    const std::string command = "cd '" + dir_.string() + "' && openssl " + arguments + " >>openssl.log 2>&1";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("openssl " + arguments + " failed:\n" + read_file(dir_ / "openssl.log"));
}

} // namespace zar::test_support
