/*
 * Keeps firmware packages in two folder trees and fills the user one from a server or a local
 * file. The server's manifest is compared with a fresh folder scan, so only what is missing is
 * offered. Downloads and imports both write a ".part" file beside the target and rename it as the
 * last step, so a half-written package never carries the final name. Scans read only package
 * headers, while downloads, imports and get_extract load and check the whole file. The one scan
 * result kept between calls is program_root_version_, which decides the root get_extract reads.
 */
#include "core/firmware/fw_dist_repo.hpp"

#include "core/device/catalogue/device_catalogue.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/firmware/fw_channel.hpp"
#include "core/http/http_client.hpp"
#include "core/paths/program_paths.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

namespace zar::core {
namespace {

namespace fs = std::filesystem;

constexpr const char* manifest_path = "fw/2/manifest.json";
constexpr const char* package_prefix = "fw/2/";
constexpr long http_ok = 200;
// Only these statuses are reported as a move; another one such as 304 counts as an ordinary error
// status.
constexpr long http_redirects[] = {301, 302, 303, 307, 308};
// How much of an answer that is no manifest the reason quotes.
constexpr std::size_t quoted_length = 80;

bool is_key(const char* key)
{
    // The null test comes first, so a null key is refused before the name check sees it.
    return key != nullptr && is_family_key(key);
}

bool is_folder(const fs::path& path)
{
    // The error_code overload does not throw for a missing or unreadable path; it just counts as
    // no folder, and scan then skips it without a log line.
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

// A package whose CRC and images check out and whose header carries `version`.
bool load_package(const fs::path& path, fw_extract& extract)
{
    try {
        return extract.load(path);
    } catch (const fs::filesystem_error&) {
        // A file-system exception becomes a plain failed load, which callers handle like a bad
        // package.
        return false;
    }
}

bool holds_package_of(const fs::path& path, const fw_version& version)
{
    fw_extract extract;
    return load_package(path, extract) && extract.version() == version;
}

// The keys one manifest version lists that the cache lacks; every key when the version is not cached.
std::unordered_set<std::string> keys_missing(const nlohmann::json& listed, const fw_version_map& cached,
                                             const fw_version& version)
{
    const auto found = cached.find(version);
    std::unordered_set<std::string> kept;
    // A single key given as a plain string is iterated as one element. An element that is no
    // string makes get throw, which remote_versions reports as malformed. With family keys a and b
    // listed and a cached, only b is kept.
    for (const auto& element : listed) {
        auto key = element.get<std::string>();
        if (found == cached.end() || (is_family_key(key) && !found->second.contains(key)))
            kept.insert(std::move(key));
    }
    return kept;
}

bool is_redirect(long status)
{
    return std::find(std::begin(http_redirects), std::end(http_redirects), status) != std::end(http_redirects);
}

// Why a transfer that did not complete failed: a slow answer, one cut short, or none at all.
fw_manifest_failure::kind transfer_failure(const http_response& response)
{
    using kind = fw_manifest_failure::kind;
    // Status 0 is tested first, so a time-out before any status arrived counts as unreachable
    // rather than too slow.
    if (response.status == 0)
        return kind::unreachable;
    return response.timed_out ? kind::too_slow : kind::cut_short;
}

std::string header_value(const http_response& response, const std::string& name)
{
    for (const auto& [field, value] : response.headers) {
        // HTTP field names ignore case, and the four-iterator form also compares lengths. The
        // unsigned char parameters matter because tolower is undefined for negative values. The
        // first matching field wins.
        if (std::equal(field.begin(), field.end(), name.begin(), name.end(),
                       [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); }))
            return value;
    }
    return {};
}

// Channels, each mapping versions to lists of keys (or a single key); a list that holds other than
// keys is a broken manifest rather than none.
bool is_manifest(const nlohmann::json& manifest)
{
    const auto lists_only = [](const nlohmann::json& channel) {
        return channel.is_object() && std::all_of(channel.begin(), channel.end(), [](const nlohmann::json& keys) {
                   return keys.is_array() || keys.is_string();
               });
    };
    return manifest.is_object() && std::all_of(manifest.begin(), manifest.end(), lists_only);
}

std::string quoted(const nlohmann::json& answer)
{
    std::string text = answer.dump();
    if (text.size() > quoted_length)
        text = text.substr(0, quoted_length) + "...";
    return text;
}

} // namespace

fw_cache_roots default_fw_cache_roots()
{
    return {user_resource_dir() / "firmware", program_resource_dir() / "firmware"};
}

fw_dist_repo::fw_dist_repo(http_client* http, event_manager* events, std::string base_address)
    : fw_dist_repo(http, events, std::move(base_address), default_fw_cache_roots())
{}

fw_dist_repo::fw_dist_repo(http_client* http, event_manager* events, std::string base_address, fw_cache_roots roots)
    : http_(http), events_(events), roots_(std::move(roots)), base_address_(std::move(base_address))
{
    // A failure here is only logged, so the repository can still read the program root. A folder
    // that already exists is no error.
    std::error_code error;
    fs::create_directories(roots_.user, error);
    if (error)
        log_fs_error(roots_.user, error);
    // The program root is scanned once for this version and the first entry in map order is taken.
    // With nothing found, program_root_version_ keeps its default value.
    fw_version_map program;
    scan(roots_.program, program);
    if (!program.empty())
        program_root_version_ = program.begin()->first;
}

fw_version_map fw_dist_repo::local_versions() const
{
    fw_version_map versions;
    // scan_version adds with emplace, which keeps an existing entry. The order therefore matters:
    // for a version found in both roots, the key set from the user root stands.
    scan(roots_.user, versions);
    scan(roots_.program, versions);
    return versions;
}

void fw_dist_repo::scan(const fs::path& root, fw_version_map& versions) const
{
    if (!is_folder(root))
        return;
    std::error_code error;
    // increment(error) is used instead of ++ because ++ would throw. A failure ends the loop and
    // is logged below, and the versions found so far stay in the map.
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        fw_version version;
        if (version.parse(it->path().filename().string()) && is_folder(it->path()))
            scan_version(it->path(), version, versions);
    }
    if (error)
        log_fs_error(root, error);
}

void fw_dist_repo::scan_version(const fs::path& folder, fw_version version, fw_version_map& versions) const
{
    std::unordered_set<std::string> keys;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::uint8_t header[package_header_size];
        // The header bytes are uninitialised until the read succeeds, so the read has to come
        // first. A package whose header disagrees with its folder's version is left out.
        if (!read_package_header(it->path(), header) || !(package_header_version(header) == version))
            continue;
        // The flag comes from the package header, whatever the folder name gave. The last matching
        // file read sets it for the whole folder, which is why version is a by-value parameter.
        version.beta = package_header_version(header).beta;
        const std::string name = it->path().stem().string();
        if (is_family_key(name))
            keys.insert(name);
    }
    if (error)
        log_fs_error(folder, error);
    // A folder without a usable package gets no entry, so each version added here has at least one
    // key.
    if (!keys.empty())
        versions.emplace(version, std::move(keys));
}

fw_version_map fw_dist_repo::remote_versions(fw_manifest_failure* failure)
{
    using kind = fw_manifest_failure::kind;
    // Every failing path returns through this helper, so the caller gets an empty map together
    // with the reason. An empty map with `failure` untouched means that nothing new is offered.
    const auto fail = [failure](kind what, std::string reason) {
        if (failure != nullptr)
            *failure = {what, std::move(reason)};
        return fw_version_map{};
    };
    const std::string address = base_address_ + manifest_path;
    const http_response response = http_->get(address, [](std::uint64_t, std::uint64_t) {});
    if (!response.ok) {
        log("Failed to retrieve manifest");
        log("Curl error: " + response.error);
        return fail(transfer_failure(response), "Failed to retrieve manifest: " + response.error);
    }
    // An error page or a redirect is no manifest, whatever it holds.
    if (response.status != http_ok) {
        std::string status = "HTTP status " + std::to_string(response.status);
        const bool moved = is_redirect(response.status);
        if (moved)
            status += ", moved to " + header_value(response, "Location");
        log("Failed to retrieve manifest");
        log(status + " from " + address);
        return fail(moved ? kind::moved : kind::error_status, "Failed to retrieve manifest: " + status);
    }
    // Scanned once, before the loop, so all manifest entries are compared with the same state of
    // the cache.
    const fw_version_map cached = local_versions();
    fw_version_map offered;
    try {
        const auto manifest = nlohmann::json::parse(response.body.begin(), response.body.end());
        if (!is_manifest(manifest)) {
            const std::string reason = "The answer is no firmware list: " + quoted(manifest);
            log(reason);
            return fail(kind::not_manifest, reason);
        }
        for (const auto& channel : manifest.items()) {
            const bool beta = fw_channel_from_name(channel.key()) == fw_channel::beta;
            for (const auto& listed : channel.value().items()) {
                fw_version version;
                if (!version.parse(listed.key() + (beta ? " (beta)" : "")))
                    continue;
                auto keys = keys_missing(listed.value(), cached, version);
                if (!keys.empty())
                    offered.emplace(version, std::move(keys));
            }
        }
    } catch (const nlohmann::json::exception& e) {
        // The throw may come from the parser or from a key that is no string. In either case the
        // versions gathered so far are dropped, not offered in part.
        const std::string reason = std::string("Malformed manifest JSON error: ") + e.what();
        log(reason);
        return fail(kind::malformed, reason);
    }
    return offered;
}

bool fw_dist_repo::remote_size(const char* key, const fw_version& version, std::uint64_t& length)
{
    if (!is_key(key))
        return false;
    // The length goes to a local first, so the caller's `length` changes only on success.
    std::uint64_t announced = 0;
    const http_response response = http_->head(package_url(key, version), announced);
    if (!response.ok) {
        log("Curl error: " + response.error);
        return false;
    }
    // An error page announces its own length, not the package's.
    if (response.status != http_ok) {
        log("Firmware size request failed with HTTP status " + std::to_string(response.status));
        return false;
    }
    length = announced;
    return true;
}

bool fw_dist_repo::download(const char* key, const fw_version& version,
                            std::function<void(std::uint64_t, std::uint64_t)> progress)
{
    if (!is_key(key))
        return false;
    const fs::path target = package_path(roots_.user, key, version);
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error) {
        log_fs_error(target.parent_path(), error);
        return false;
    }
    // Never a name the scan counts: its stem is "<key>.bin".
    fs::path part = target;
    // += extends the file name, where / would add a path level. The temporary file thus shares the
    // target's folder, and the rename need not cross file systems.
    part += ".part";
    bool done = fetch_verified(key, version, part, progress);
    if (done) {
        fs::rename(part, target, error);
        if (error)
            log_fs_error(target, error);
        // The package counts as downloaded only if the rename worked too; otherwise the temporary
        // file is removed below.
        done = !error;
    }
    // This also covers a file that was never created. The result of the removal is not looked at,
    // since the download has failed already.
    if (!done)
        fs::remove(part, error);
    return done;
}

bool fw_dist_repo::fetch_verified(const std::string& key, const fw_version& version, const fs::path& part,
                                  const std::function<void(std::uint64_t, std::uint64_t)>& progress)
{
    http_response response;
    {
        // The inner scope closes the stream before the checks below, so buffered bytes reach the
        // file before holds_package_of reads it.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) {
            log("Could not write firmware file " + part.string());
            return false;
        }
        response = http_->get_to_stream(package_url(key, version), out, progress);
    }
    if (!response.ok) {
        log("Curl error: " + response.error);
        return false;
    }
    // The body of an error answer has gone into the part file by now; returning false makes
    // download delete it.
    if (response.status != http_ok) {
        log("Firmware download failed with HTTP status " + std::to_string(response.status));
        return false;
    }
    if (!holds_package_of(part, version)) {
        log("Downloaded firmware is not a valid package of version " + version.to_string());
        return false;
    }
    return true;
}

int fw_dist_repo::import_file(const fs::path& source, bool overwrite, std::string* key, fw_version* version,
                              std::string* error)
{
    std::uint8_t header[package_header_size];
    fw_extract extract;
    // Both reads are needed: the load checks CRC and images but does not take over the beta byte,
    // which is read from the header.
    if (!read_package_header(source, header) || !load_package(source, extract))
        return 1;
    const std::string name = source.stem().string();
    if (!is_family_key(name))
        return 2;
    const fw_version found = package_header_version(header);
    const fs::path target = package_path(roots_.user, name, found);
    // Filled in before the checks that follow, so the caller can name the package for results 3
    // and 4 as well.
    if (key != nullptr)
        *key = name;
    if (version != nullptr)
        *version = found;

    std::error_code failure;
    // If exists itself fails it returns false with `failure` set, and each later step is then
    // skipped, so the first error is the one reported.
    if (!overwrite && fs::exists(target, failure))
        return 3;
    fs::path part = target;
    part += ".part";
    if (!failure)
        fs::create_directories(target.parent_path(), failure);
    // Overwriting here concerns a ".part" file left from earlier; the cached package is replaced
    // only by the rename.
    if (!failure)
        fs::copy_file(source, part, fs::copy_options::overwrite_existing, failure);
    if (!failure)
        fs::rename(part, target, failure);
    if (!failure)
        return 0;
    log_fs_error(target, failure);
    // A separate code keeps the clean-up from overwriting `failure`, whose message is still to be
    // returned.
    std::error_code ignored;
    fs::remove(part, ignored);
    if (error != nullptr)
        *error = failure.message();
    return 4;
}

void fw_dist_repo::remove_version(const char* key, const fw_version& version)
{
    if (!is_key(key))
        return;
    const fs::path path = package_path(roots_.user, key, version);
    std::error_code error;
    // symlink_status does not follow links, so a link or folder at this path is left in place. The
    // version folder stays even when its last package goes.
    if (fs::is_regular_file(fs::symlink_status(path, error)))
        fs::remove(path, error);
    // A package that is already gone needs no log line.
    if (error && error != std::errc::no_such_file_or_directory)
        log_fs_error(path, error);
}

fw_version fw_dist_repo::newest_version_with(const char* key) const
{
    if (!is_key(key))
        return {};
    // The result rests on the map's order: the first version that holds the key is returned.
    for (const auto& [version, keys] : local_versions()) {
        if (keys.contains(key))
            return version;
    }
    return {};
}

fw_extract fw_dist_repo::get_extract(const char* key, const fw_version& version) const
{
    fw_extract extract;
    if (!is_key(key))
        return extract;
    // The version alone picks the root, and the other root is not tried when the package is
    // missing there.
    const fs::path& root = version == program_root_version_ ? roots_.program : roots_.user;
    // The result can be ignored because a failed load leaves `extract` empty, which the caller
    // sees through valid().
    load_package(package_path(root, key, version), extract);
    return extract;
}

const fw_version& fw_dist_repo::program_root_version() const
{
    return program_root_version_;
}

fs::path fw_dist_repo::package_path(const fs::path& root, const std::string& key, const fw_version& version) const
{
    return root / version.to_string() / (key + ".bin");
}

std::string fw_dist_repo::package_url(const std::string& key, const fw_version& version) const
{
    const fw_channel channel = version.beta ? fw_channel::beta : fw_channel::release;
    // The base address is joined as it stands, so it must end in a slash. A beta package is at
    // "<base>fw/2/beta/<version>/<key>", without the ".bin" of the cached file.
    return base_address_ + package_prefix + fw_channel_names.at(channel) + "/" + version.to_string() + "/" + key;
}

void fw_dist_repo::log(const std::string& line) const
{
    // Logged as info, so a first_error listener, which takes only errors, does not pick up these
    // lines.
    if (events_ != nullptr)
        events_->log(line, event_level::info);
}

void fw_dist_repo::log_fs_error(const fs::path& path, const std::error_code& error) const
{
    log("Firmware cache: " + path.string() + ": " + error.message());
}

} // namespace zar::core
