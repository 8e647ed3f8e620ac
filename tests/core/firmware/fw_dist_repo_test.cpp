/*
 * Runs the firmware repository on temporary folders and a local HTTPS server, so scans, manifests,
 * downloads, imports and removals work on real files and requests. The fixture holds the two cache
 * roots, the server, its client and a log recorder. A test puts packages on disk or serves them
 * under a route, builds a repository over the same roots, then compares the version list, the
 * files, the requests and the log. Many tests build a new repository for each call, so what one
 * step leaves for the next passes through the disk.
 */
#include "core/diagnostics/event_manager.hpp"
#include "core/firmware/fw_dist_repo.hpp"
#include "core/http/http_client.hpp"
#include "tests/core/device/log_recorder.hpp"
#include "tests/support/core/firmware/package_writer.hpp"
#include "tests/support/core/firmware/version_of.hpp"
#include "tests/support/core/http/http_test_server.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_folder.hpp"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using test_support::text_of;
using test_support::version_of;

namespace fs = std::filesystem;
using device_tests::log_recorder;
using test_support::bytes;
using test_support::http_test_response;
using test_support::http_test_server;
using test_support::server_identity;
using test_support::test_certificates;

// The fill byte lets a test tell two packages of the same version apart by their content.
bytes package_of(const fw_version& version, std::uint8_t fill = 0x5A)
{
    return test_support::build_package({.version = version, .images = {{"image", version, bytes(300, fill)}}});
}

// Inverting all bits of the last byte changes it whatever its value was. The package is taken by
// value, so the caller's copy stays intact.
bytes with_bad_crc(bytes package)
{
    package.back() ^= 0xFF;
    return package;
}

// Binary mode and stream buffer iterators keep every byte, white space included. A file that can't
// be opened gives an empty result, not an error.
bytes read_all(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// "2.0.0.0 beta: a b" per version, newest first, keys sorted.
std::vector<std::string> lines_of(const fw_version_map& versions)
{
    std::vector<std::string> lines;
    // The map's own order is kept, so newest first is checked by the expectations and not produced
    // here.
    for (const auto& [version, keys] : versions) {
        std::string line = version.to_string() + (version.beta ? " beta:" : ":");
        for (const auto& key : std::set<std::string>(keys.begin(), keys.end()))
            line += " " + key;
        lines.push_back(line);
    }
    return lines;
}

// Every file below a folder, as paths relative to it.
std::set<std::string> files_below(const fs::path& folder)
{
    std::set<std::string> files;
    // This iterator throws when the folder is missing. The tests call it on the user root after
    // building a repository, which creates that folder.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Folders are left out, so an empty version folder doesn't count as a cached file.
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), folder).string());
    }
    return files;
}

struct cached_file {
    bool program = false;
    std::string folder;
    std::string name;
    fw_version header;
};

class fw_dist_repo_test : public testing::Test {
protected:
    fw_dist_repo_test() : recorder_(events_) {}

    fw_cache_roots roots() const { return {temp_.path() / "user", temp_.path() / "program"}; }
    fs::path user() const { return roots().user; }
    fs::path program() const { return roots().program; }

    // Creates the folders it needs and overwrites a file of the same name. A folder of "." puts
    // the file directly into the root.
    fs::path put(const fs::path& root, const std::string& folder, const std::string& name, const bytes& content)
    {
        fs::create_directories(root / folder);
        return test_support::write_bytes(root / folder / name, content);
    }

    void put(const cached_file& file)
    {
        put(file.program ? program() : user(), file.folder, file.name, package_of(file.header));
    }

    // A repository on the test roots whose client trusts the test server.
    std::unique_ptr<fw_dist_repo> repo(const std::string& base = "https://127.0.0.1:1/")
    {
        // The default address is for tests that need no answer from a server; those that do pass
        // base().
        return std::make_unique<fw_dist_repo>(&client_, &events_, base, roots());
    }

    // Serving a path again replaces its earlier answer, which the loops over manifests and pages
    // rely on.
    void serve(const std::string& path, const bytes& body, int status = 200)
    {
        http_test_response response;
        response.status = status;
        response.body = text_of(body);
        server_.route(path, response);
    }

    std::string base() const { return server_.url("/"); }

    // Also fails the calling test if a line was recorded at another level than info, since the
    // repository reports even its failures as info.
    std::vector<std::string> logged() const
    {
        std::vector<std::string> lines;
        for (const auto& [line, level] : recorder_.all()) {
            EXPECT_EQ(level, event_level::info) << line;
            lines.push_back(line);
        }
        return lines;
    }

    bool logged_starting(const std::string& prefix) const
    {
        const auto lines = logged();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
    }

    static http_client_options options()
    {
        http_client_options options;
        options.ca_file = test_certificates::shared().ca_file();
        // Bounds the stalled download case, where the server stops sending without closing the
        // connection.
        options.stall_timeout = std::chrono::seconds{1};
        return options;
    }

    test_support::temp_folder temp_;
    // Must stay ahead of recorder_ and client_, which are both built with it. Members are
    // destroyed in reverse order, so it also outlives them.
    event_manager events_;
    log_recorder recorder_;
    http_test_server server_{server_identity::trusted};
    http_client client_{&events_, options()};
};

// Expected lines have the form lines_of gives, and an empty list means that the scan found nothing
// usable.
struct scan_case {
    const char* what;
    std::vector<cached_file> files;
    std::vector<std::string> expected;
};

TEST_F(fw_dist_repo_test, the_cache_scan_lists_versions_by_folder_header_and_name)
{
    const std::vector<scan_case> cases{
        {"the user root wins a version both hold; sets are not merged",
         {{false, "2.0.0.0", "toven2.bin", version_of(2, 0, 0, 0)},
          {true, "2.0.0.0", "tesklusk2.bin", version_of(2, 0, 0, 0)}},
         {"2.0.0.0: toven2"}},
        {"a two-number folder counts as four numbers",
         {{false, "2.0", "toven2.bin", version_of(2, 0, 0, 0)}},
         {"2.0.0.0: toven2"}},
        {"a header that differs from its folder is ignored",
         {{false, "2.0.0.1", "toven2.bin", version_of(2, 0, 0, 0)}},
         {}},
        {"the extension plays no part, a name that is no family key does",
         {{false, "1.0.0.0", "toven2.old", version_of(1, 0, 0, 0)},
          {false, "1.0.0.0", "toven9.bin", version_of(1, 0, 0, 0)}},
         {"1.0.0.0: toven2"}},
        {"an all-beta folder is beta",
         {{false, "3.0.0.0", "toven2.bin", version_of(3, 0, 0, 0, true)},
          {false, "3.0.0.0", "tesklusk2.bin", version_of(3, 0, 0, 0, true)}},
         {"3.0.0.0 beta: tesklusk2 toven2"}},
        {"newest first across both roots",
         {{false, "1.0.0.0", "toven2.bin", version_of(1, 0, 0, 0)},
          {true, "3.0.0.0", "toven2.bin", version_of(3, 0, 0, 0)},
          {false, "10.0.0.0", "tesklusk2.bin", version_of(10, 0, 0, 0)}},
         {"10.0.0.0: tesklusk2", "3.0.0.0: toven2", "1.0.0.0: toven2"}},
        {"a folder name that is no version is skipped", {{false, "notes", "toven2.bin", version_of(1, 0, 0, 0)}}, {}},
    };
    for (const auto& c : cases) {
        // Both roots start empty for each case; removing a folder that isn't there is no error.
        fs::remove_all(user());
        fs::remove_all(program());
        for (const auto& file : c.files)
            put(file);
        EXPECT_EQ(lines_of(repo()->local_versions()), c.expected) << c.what;
    }
}

TEST_F(fw_dist_repo_test, a_file_named_like_a_version_at_the_root_is_skipped)
{
    // A valid package whose name, 4.0, would pass as a two-number version folder. It is skipped
    // because it is a file and not a folder.
    put(user(), ".", "4.0", package_of(version_of(4, 0, 0, 0)));
    put({false, "1.0.0.0", "toven2.bin", version_of(1, 0, 0, 0)});
    EXPECT_EQ(lines_of(repo()->local_versions()), std::vector<std::string>{"1.0.0.0: toven2"});
}

TEST_F(fw_dist_repo_test, construction_makes_the_user_root_and_takes_the_newest_program_version)
{
    put({true, "1.0.0.0", "toven2.bin", version_of(1, 0, 0, 0)});
    put({true, "3.1.0.0", "toven2.bin", version_of(3, 1, 0, 0)});
    put({false, "9.0.0.0", "toven2.bin", version_of(9, 0, 0, 0)});
    EXPECT_EQ(repo()->program_root_version().to_string(), "3.1.0.0");
    fs::remove_all(temp_.path());
    fs::create_directories(temp_.path());
    EXPECT_EQ(repo()->program_root_version().to_string(), "0.0.0.0");
    EXPECT_TRUE(fs::is_directory(user()));
}

struct manifest_case {
    const char* what;
    std::string manifest;
    std::vector<std::string> expected;
};

TEST_F(fw_dist_repo_test, the_manifest_offers_what_the_cache_lacks)
{
    put({false, "2.0.0.0", "toven2.bin", version_of(2, 0, 0, 0)});
    const std::vector<manifest_case> cases{
        {"beta comes before release",
         R"({"release":{"1.5.0.0":["tesklusk2"]},"beta":{"1.5.0.0":["toven2"]}})",
         {"1.5.0.0 beta: toven2"}},
        {"a cached version keeps only missing family keys",
         R"({"release":{"2.0.0.0":["toven2","tesklusk2","nokey"]}})",
         {"2.0.0.0: tesklusk2"}},
        {"an uncached version keeps every key",
         R"({"release":{"3.0.0.0":["toven2","nokey"]}})",
         {"3.0.0.0: nokey toven2"}},
        {"an unknown channel counts as release", R"({"nightly":{"3.1":["toven2"]}})", {"3.1.0.0: toven2"}},
        {"three numbers are skipped", R"({"release":{"3.0.0":["toven2"],"4.0.0.1":"toven2"}})", {"4.0.0.1: toven2"}},
        {"a cached version with nothing new is left out", R"({"release":{"2.0":["toven2"]}})", {}},
    };
    for (const auto& c : cases) {
        serve("/fw/2/manifest.json", bytes(c.manifest.begin(), c.manifest.end()));
        EXPECT_EQ(lines_of(repo(base())->remote_versions()), c.expected) << c.what;
    }
    // Skipped versions, unknown channels and unknown keys are passed over without a log line.
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(server_.requests().front(), "GET /fw/2/manifest.json");
}

TEST_F(fw_dist_repo_test, a_malformed_manifest_gives_nothing_and_says_why)
{
    // The first text is valid JSON, but the number 7 stands among the keys. That one bad item
    // voids the whole manifest, and toven2 is not offered either.
    for (const std::string manifest : {R"({"release":{"3.0.0.0":["toven2",7]}})", "not json"}) {
        serve("/fw/2/manifest.json", bytes(manifest.begin(), manifest.end()));
        EXPECT_TRUE(repo(base())->remote_versions().empty()) << manifest;
    }
    const auto lines = logged();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines)
        EXPECT_TRUE(line.starts_with("Malformed manifest JSON error: ")) << line;
}

TEST_F(fw_dist_repo_test, an_error_page_is_no_manifest_and_says_its_status)
{
    // A page that would read as an empty manifest, and one that would read as malformed.
    const std::vector<std::pair<int, std::string>> pages{{404, "{}"}, {503, "<html><body>Busy</body></html>"}};
    for (const auto& [status, page] : pages) {
        serve("/fw/2/manifest.json", bytes(page.begin(), page.end()), status);
        fw_manifest_failure failure;
        EXPECT_TRUE(repo(base())->remote_versions(&failure).empty()) << status;
        EXPECT_EQ(failure.what, fw_manifest_failure::kind::error_status) << status;
        EXPECT_EQ(failure.reason, "Failed to retrieve manifest: HTTP status " + std::to_string(status));
    }
    // Each failed request logs two lines, the general one and then the status with the full
    // address, while the failure's reason joins the message and the status without the address.
    EXPECT_EQ(logged(), (std::vector<std::string>{
                            "Failed to retrieve manifest", "HTTP status 404 from " + base() + "fw/2/manifest.json",
                            "Failed to retrieve manifest", "HTTP status 503 from " + base() + "fw/2/manifest.json"}));

    // With status 200 the body is parsed, so the same kind of unreadable text now counts as
    // malformed and not as an error status.
    const std::string broken = "not json";
    serve("/fw/2/manifest.json", bytes(broken.begin(), broken.end()));
    fw_manifest_failure failure;
    EXPECT_TRUE(repo(base())->remote_versions(&failure).empty());
    EXPECT_EQ(failure.what, fw_manifest_failure::kind::malformed);
    EXPECT_TRUE(failure.reason.starts_with("Malformed manifest JSON error: ")) << failure.reason;
}

TEST_F(fw_dist_repo_test, an_unreachable_server_logs_the_transport_error)
{
    // The address outlives its server: the block ends the server, which leaves a port that was
    // just in use with nobody listening.
    std::string closed;
    {
        http_test_server gone(server_identity::trusted);
        closed = gone.url("/");
    }
    fw_manifest_failure failure;
    EXPECT_TRUE(repo(closed)->remote_versions(&failure).empty());
    EXPECT_EQ(failure.what, fw_manifest_failure::kind::unreachable);
    EXPECT_EQ(failure.reason, "Failed to retrieve manifest: Couldn't connect to server");
    std::uint64_t length = 0;
    EXPECT_FALSE(repo(closed)->remote_size("toven2", version_of(1, 0, 0, 0), length));
    EXPECT_FALSE(repo(closed)->download("toven2", version_of(1, 0, 0, 0), {}));
    const auto lines = logged();
    // The manifest request logs two lines, its general message and the transport error. The size
    // request and the download log one each.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Failed to retrieve manifest");
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].starts_with("Curl error: ")) << lines[i];
    EXPECT_EQ(files_below(user()), std::set<std::string>{});
}

TEST_F(fw_dist_repo_test, a_download_lands_in_the_user_root_by_channel)
{
    // The two versions differ in their last number as well as their channel, so they get separate
    // folders.
    for (const fw_version& version : {version_of(1, 2, 3, 4), version_of(1, 2, 3, 5, true)}) {
        // The channel appears in the request path but not in the cache folder. The final scan
        // still tells beta from release because it reads the package header.
        const std::string channel = version.beta ? "beta" : "release";
        const bytes package = package_of(version);
        serve("/fw/2/" + channel + "/" + version.to_string() + "/toven2", package);
        std::uint64_t last = 0;
        // Keeps the last progress value, which must reach the full package size.
        ASSERT_TRUE(repo(base())->download("toven2", version, [&](std::uint64_t now, std::uint64_t) { last = now; }));
        EXPECT_EQ(read_all(user() / version.to_string() / "toven2.bin"), package);
        EXPECT_EQ(last, package.size());
    }
    // The exact list also shows that a download sends no size request first.
    EXPECT_EQ(server_.requests(),
              (std::vector<std::string>{"GET /fw/2/release/1.2.3.4/toven2", "GET /fw/2/beta/1.2.3.5/toven2"}));
    EXPECT_EQ(files_below(user()), (std::set<std::string>{"1.2.3.4/toven2.bin", "1.2.3.5/toven2.bin"}));
    EXPECT_EQ(lines_of(repo()->local_versions()),
              (std::vector<std::string>{"1.2.3.5 beta: toven2", "1.2.3.4: toven2"}));
}

TEST_F(fw_dist_repo_test, a_failed_download_leaves_the_cache_as_it_was)
{
    const fw_version version = version_of(1, 2, 3, 4);
    const bytes good = package_of(version, 0x11);
    // Half of the body is sent, so the transfer ends early and surfaces as a curl error, before
    // the package itself is judged.
    auto truncated = [&] {
        http_test_response r;
        r.body = text_of(package_of(version, 0x22));
        r.sent_bytes = r.body.size() / 2;
        return r;
    };
    // Sends the same half and then goes quiet; the client's one-second stall timeout ends the
    // wait.
    auto stalled = [&] {
        http_test_response r = truncated();
        r.stall = true;
        return r;
    };
    auto plain = [&](const bytes& body, int status) {
        http_test_response r;
        r.status = status;
        r.body = text_of(body);
        return r;
    };
    struct failure_case {
        const char* what;
        http_test_response response;
        std::string log_prefix;
    };
    const std::vector<failure_case> cases{
        {"not found, even with a package as the page", plain(package_of(version, 0x33), 404),
         "Firmware download failed with HTTP status 404"},
        {"truncated", truncated(), "Curl error: "},
        {"stalled", stalled(), "Curl error: "},
        {"bad CRC", plain(with_bad_crc(package_of(version, 0x44)), 200), "Downloaded firmware is not a valid"},
        {"another version", plain(package_of(version_of(1, 2, 3, 3)), 200), "Downloaded firmware is not a valid"},
    };
    // Each failure runs twice: with no cached file, where nothing may appear, and with a good one,
    // which must survive unchanged.
    for (const bool existing : {false, true}) {
        for (const auto& c : cases) {
            fs::remove_all(user());
            if (existing)
                put(user(), "1.2.3.4", "toven2.bin", good);
            server_.route("/fw/2/release/1.2.3.4/toven2", c.response);
            // The recorder keeps the lines of earlier runs. Without this count, a failure that
            // logs nothing could pass on the last line of the run before.
            const std::size_t before = recorder_.all().size();
            EXPECT_FALSE(repo(base())->download("toven2", version, {})) << c.what;
            ASSERT_GT(recorder_.all().size(), before) << c.what;
            EXPECT_TRUE(recorder_.all().back().first.starts_with(c.log_prefix)) << c.what;
            // Comparing the whole file list also catches a partial or temporary file left beside
            // the package.
            EXPECT_EQ(files_below(user()),
                      existing ? std::set<std::string>{"1.2.3.4/toven2.bin"} : std::set<std::string>{})
                << c.what;
            if (existing) {
                EXPECT_EQ(read_all(user() / "1.2.3.4" / "toven2.bin"), good) << c.what;
            }
            EXPECT_EQ(lines_of(repo()->local_versions()),
                      existing ? std::vector<std::string>{"1.2.3.4: toven2"} : std::vector<std::string>{})
                << c.what;
        }
    }
}

TEST_F(fw_dist_repo_test, remote_size_reads_the_announced_length)
{
    // The body is no package at all, since a size request goes by the announced length and
    // verifies nothing.
    serve("/fw/2/beta/2.0.0.0/toven2", bytes(1234, 1));
    std::uint64_t length = 0;
    ASSERT_TRUE(repo(base())->remote_size("toven2", version_of(2, 0, 0, 0, true), length));
    EXPECT_EQ(length, 1234u);
    EXPECT_EQ(server_.requests(), std::vector<std::string>{"HEAD /fw/2/beta/2.0.0.0/toven2"});
}

TEST_F(fw_dist_repo_test, a_missing_package_has_no_size)
{
    serve("/fw/2/release/2.0.0.0/toven2", bytes(10, 1), 404);
    // A marker value: a failed request must leave the caller's length alone, even though the 404
    // answer has a body of its own.
    std::uint64_t length = 77;
    EXPECT_FALSE(repo(base())->remote_size("toven2", version_of(2, 0, 0, 0), length));
    EXPECT_EQ(length, 77u);
    EXPECT_EQ(logged(), std::vector<std::string>{"Firmware size request failed with HTTP status 404"});
}

TEST_F(fw_dist_repo_test, keys_outside_the_catalogue_never_reach_a_path_or_request)
{
    const fw_version version = version_of(1, 0, 0, 0);
    put(user(), ".", "x.bin", package_of(version));
    put(user(), "1.0.0.0", "nokey.bin", package_of(version));
    // Covers path steps, an unknown name, a family key with a path behind it, the empty key and
    // wrong case. Each is tried on all four calls that take a key.
    for (const char* key : {"../x", "nokey", "toven2/../x", "", ".", "..", "TOVEN2"}) {
        std::uint64_t length = 0;
        auto r = repo(base());
        EXPECT_FALSE(r->download(key, version, {})) << key;
        EXPECT_FALSE(r->remote_size(key, version, length)) << key;
        EXPECT_FALSE(r->get_extract(key, version).valid()) << key;
        r->remove_version(key, version);
    }
    // A null key is refused like an unknown one.
    EXPECT_FALSE(repo()->download(nullptr, version, {}));
    EXPECT_TRUE(server_.requests().empty());
    EXPECT_EQ(files_below(user()), (std::set<std::string>{"x.bin", "1.0.0.0/nokey.bin"}));
}

struct import_case {
    const char* what;
    std::string name;
    bytes content;
    bool overwrite;
    // 0 means imported, 1 not a valid package, 2 a file name that is no family key, 3 already
    // cached and kept. The next test covers 4, a failed copy.
    int code;
};

TEST_F(fw_dist_repo_test, import_verifies_and_files_by_the_header_version)
{
    const fw_version version = version_of(1, 2, 3, 4, true);
    const bytes cached = package_of(version, 0x01);
    const bytes fresh = package_of(version, 0x02);
    const std::vector<import_case> cases{
        {"a fresh package", "toven2.bin", fresh, false, 0},
        {"a corrupt CRC", "toven2.bin", with_bad_crc(fresh), false, 1},
        {"no package at all", "toven2.bin", bytes{'F', 'W', 0, 0}, false, 1},
        {"a name that is no family key", "toven9.bin", fresh, false, 2},
        {"already cached, keep it", "toven2.bin", fresh, false, 3},
        {"already cached, replace it", "toven2.bin", fresh, true, 0},
    };
    for (const auto& c : cases) {
        fs::remove_all(user());
        // Read from the description, so a case needs the word "already" at its start to find a
        // cached file in place.
        const bool preexisting = std::string(c.what).starts_with("already");
        if (preexisting)
            put(user(), "1.2.3.4", "toven2.bin", cached);
        const fs::path source = put(temp_.path(), "9.9.9.9", c.name, c.content);
        std::string key;
        fw_version found;
        std::string error;
        EXPECT_EQ(repo()->import_file(source, c.overwrite, &key, &found, &error), c.code) << c.what;
        // The error text stays empty for codes 1 to 3 as well; the code alone tells those results
        // apart.
        EXPECT_TRUE(error.empty()) << c.what;
        const bytes expected = c.code == 0 ? fresh : cached;
        // Key and version are also filled in for code 3, so a caller that gets it knows which
        // cached package is in the way.
        if (c.code == 0 || preexisting) {
            EXPECT_EQ(key, "toven2") << c.what;
            EXPECT_EQ(found.to_string(), "1.2.3.4") << c.what;
            EXPECT_TRUE(found.beta) << c.what;
            EXPECT_EQ(files_below(user()), std::set<std::string>{"1.2.3.4/toven2.bin"}) << c.what;
            EXPECT_EQ(read_all(user() / "1.2.3.4" / "toven2.bin"), expected) << c.what;
        } else {
            EXPECT_EQ(files_below(user()), std::set<std::string>{}) << c.what;
        }
    }
}

TEST_F(fw_dist_repo_test, a_failed_import_copy_gives_code_four_and_the_reason)
{
    // A regular file takes the name that the version folder needs, so the folder can't be made and
    // the copy fails.
    put(user(), ".", "1.2.3.4", bytes{1});
    const fs::path source = put(temp_.path(), "in", "toven2.bin", package_of(version_of(1, 2, 3, 4)));
    std::string error;
    EXPECT_EQ(repo()->import_file(source, false, nullptr, nullptr, &error), 4);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(logged_starting("Firmware cache: "));
    // Overwriting doesn't get past the blocked folder, and all three output pointers may be null.
    EXPECT_EQ(repo()->import_file(source, true, nullptr, nullptr, nullptr), 4);
}

TEST_F(fw_dist_repo_test, get_extract_reads_the_program_root_only_for_its_version)
{
    put({true, "2.0.0.0", "toven2.bin", version_of(2, 0, 0, 0)});
    put({true, "1.0.0.0", "toven2.bin", version_of(1, 0, 0, 0)});
    put({false, "2.0.0.0", "tesklusk2.bin", version_of(2, 0, 0, 0)});
    put({false, "3.0.0.0", "tesklusk2.bin", version_of(3, 0, 0, 0)});
    const auto r = repo();
    EXPECT_EQ(lines_of(r->local_versions()),
              (std::vector<std::string>{"3.0.0.0: tesklusk2", "2.0.0.0: tesklusk2", "1.0.0.0: toven2"}));
    // Found in the program root, although the list above shows only tesklusk2 for 2.0.0.0.
    EXPECT_TRUE(r->get_extract("toven2", version_of(2, 0, 0, 0)).valid());
    EXPECT_FALSE(r->get_extract("tesklusk2", version_of(2, 0, 0, 0)).valid());
    EXPECT_FALSE(r->get_extract("toven2", version_of(1, 0, 0, 0)).valid());
    const fw_extract newest = r->get_extract("tesklusk2", version_of(3, 0, 0, 0));
    ASSERT_TRUE(newest.valid());
    EXPECT_EQ(newest.version().to_string(), "3.0.0.0");
    EXPECT_EQ(r->newest_version_with("tesklusk2").to_string(), "3.0.0.0");
    EXPECT_EQ(r->newest_version_with("toven2").to_string(), "1.0.0.0");
    EXPECT_EQ(r->newest_version_with("teskbms").to_string(), "0.0.0.0");
}

TEST_F(fw_dist_repo_test, get_extract_of_a_corrupt_package_is_empty)
{
    put(user(), "2.0.0.0", "toven2.bin", with_bad_crc(package_of(version_of(2, 0, 0, 0))));
    const auto r = repo();
    // The scan doesn't verify the whole package, so a corrupt one is still listed; get_extract is
    // the step that refuses it.
    EXPECT_EQ(lines_of(r->local_versions()), std::vector<std::string>{"2.0.0.0: toven2"});
    EXPECT_FALSE(r->get_extract("toven2", version_of(2, 0, 0, 0)).valid());
}

TEST_F(fw_dist_repo_test, remove_version_deletes_only_a_regular_user_file)
{
    put({false, "2.0.0.0", "toven2.bin", version_of(2, 0, 0, 0)});
    put({true, "2.0.0.0", "tesklusk2.bin", version_of(2, 0, 0, 0)});
    // A folder with the name of a package, to show that removal touches regular files only.
    fs::create_directories(user() / "3.0.0.0" / "toven2.bin");
    const auto r = repo();
    r->remove_version("toven2", version_of(2, 0, 0, 0));
    // The repeat finds nothing to delete and must pass quietly, with no log line.
    r->remove_version("toven2", version_of(2, 0, 0, 0));
    r->remove_version("tesklusk2", version_of(2, 0, 0, 0));
    r->remove_version("toven2", version_of(3, 0, 0, 0));
    EXPECT_FALSE(fs::exists(user() / "2.0.0.0" / "toven2.bin"));
    // The version folder stays behind when its last package goes.
    EXPECT_TRUE(fs::is_directory(user() / "2.0.0.0"));
    EXPECT_TRUE(fs::is_directory(user() / "3.0.0.0" / "toven2.bin"));
    EXPECT_TRUE(fs::exists(program() / "2.0.0.0" / "tesklusk2.bin"));
    EXPECT_TRUE(logged().empty());
}

TEST_F(fw_dist_repo_test, the_default_roots_are_the_resource_folders_and_the_address_is_a_placeholder)
{
    // Has to be set before the default roots are asked for. It keeps the folder made by the
    // repository below inside the temporary folder and out of the real profile.
    const test_support::scoped_env appdata{"APPDATA", temp_.path().string()};
    const fw_cache_roots roots = default_fw_cache_roots();
    EXPECT_EQ(roots.user, temp_.path() / ".zar" / "zel" / "res" / "firmware");
    EXPECT_EQ(roots.program.filename(), "firmware");
    // The .invalid domain is reserved and never resolves, so the built-in address reaches no
    // server.
    EXPECT_TRUE(std::string(built_in_fw_dist_url).ends_with(".invalid/"));
    // Client and event manager may both be null when only the cache is used, and the user root is
    // still created.
    const fw_dist_repo cache_only(nullptr, nullptr, built_in_fw_dist_url);
    EXPECT_TRUE(fs::is_directory(roots.user));
}

} // namespace
} // namespace zar::core
