#pragma once

#include <filesystem>
#include <string>

namespace zar::test_support {

// Which certificate a test HTTPS server shows.
enum class server_identity {
    trusted,     // 127.0.0.1, signed by the test CA
    self_signed, // 127.0.0.1, signed by itself
    wrong_host,  // another host name, signed by the test CA
    expired,     // 127.0.0.1, signed by the test CA, past its end date
};

struct identity_files {
    std::filesystem::path certificate;
    std::filesystem::path key;
};

// A throwaway CA and server certificates, made with the openssl command in a temporary folder that
// is removed with the object.
class test_certificates {
public:
    test_certificates();
    ~test_certificates();
    test_certificates(const test_certificates&) = delete;
    test_certificates& operator=(const test_certificates&) = delete;

    // One set per test process, made on first use.
    static const test_certificates& shared();

    std::filesystem::path ca_file() const;
    identity_files files(server_identity identity) const;

private:
    void openssl(const std::string& arguments) const;
    void sign(const std::string& name, const std::string& alt_name, int days) const;

    std::filesystem::path dir_;
};

} // namespace zar::test_support
