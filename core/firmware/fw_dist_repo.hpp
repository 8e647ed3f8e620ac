#pragma once

#include "core/firmware/fw_dist_address.hpp"
#include "core/firmware/fw_extract.hpp"
#include "core/firmware/fw_manifest_failure.hpp"
#include "core/firmware/fw_version.hpp"
#include "core/firmware/fw_version_map.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace zar::core {

class event_manager;
class http_client;

// The two cache roots: downloads, imports and removals touch only the user root.
struct fw_cache_roots {
    std::filesystem::path user;
    std::filesystem::path program;
};

// <user resource dir>/firmware and <program resource dir>/firmware.
fw_cache_roots default_fw_cache_roots();

// The local firmware cache, <root>/<a.b.c.d>/<key>.bin, and the distribution server's manifest and
// package files. Every call scans the folders again. No exception leaves it: file-system failures
// are logged and become the call's failure value.
class fw_dist_repo {
public:
    // `http` and `events` may be null for cache-only use; a repository without a client is never
    // asked for a remote operation.
    fw_dist_repo(http_client* http, event_manager* events, std::string base_address);
    fw_dist_repo(http_client* http, event_manager* events, std::string base_address, fw_cache_roots roots);

    fw_version_map local_versions() const;
    // What the server offers that the cache lacks. When the server gives no manifest, `failure` (if
    // given) says why; it is left alone otherwise.
    fw_version_map remote_versions(fw_manifest_failure* failure = nullptr);
    bool remote_size(const char* key, const fw_version& version, std::uint64_t& length);
    // Fetches into a temporary file and renames it into the user root only once it verifies as the
    // requested package; a failure leaves the cache as it was.
    bool download(const char* key, const fw_version& version,
                  std::function<void(std::uint64_t, std::uint64_t)> progress);
    // 0 imported, 1 not a valid package, 2 name not a family key, 3 already cached (overwrite off),
    // 4 copying failed with `*error` holding why.
    int import_file(const std::filesystem::path& source, bool overwrite, std::string* key, fw_version* version,
                    std::string* error);
    void remove_version(const char* key, const fw_version& version);
    // 0.0.0.0 when no cached version holds the key.
    fw_version newest_version_with(const char* key) const;
    // Empty (not valid) when the package is missing or does not load.
    fw_extract get_extract(const char* key, const fw_version& version) const;
    const fw_version& program_root_version() const;
    const std::string& base_address() const { return base_address_; }

private:
    void scan(const std::filesystem::path& root, fw_version_map& versions) const;
    void scan_version(const std::filesystem::path& folder, fw_version version, fw_version_map& versions) const;
    std::filesystem::path package_path(const std::filesystem::path& root, const std::string& key,
                                       const fw_version& version) const;
    std::string package_url(const std::string& key, const fw_version& version) const;
    bool fetch_verified(const std::string& key, const fw_version& version, const std::filesystem::path& part,
                        const std::function<void(std::uint64_t, std::uint64_t)>& progress);
    void log(const std::string& line) const;
    void log_fs_error(const std::filesystem::path& path, const std::error_code& error) const;

    http_client* http_;
    event_manager* events_;
    fw_cache_roots roots_;
    fw_version program_root_version_;
    std::string base_address_;
};

} // namespace zar::core
