// Time from process start to the first shown main window, offscreen: zar-zel's real start-up
// beside a bare Qt Widgets program with one empty QMainWindow. Each runs as a child process and
// reports its first show; the time it takes to exit is not counted.

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

long long monotonic_ns()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

fs::path sibling(const char* name)
{
    return fs::read_symlink("/proc/self/exe").parent_path() / name;
}

// A fresh user folder for the application's configuration, kept for the whole run.
const std::string& appdata()
{
    static const std::string folder = [] {
        std::string pattern = (fs::temp_directory_path() / "zar-startup-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        return pattern;
    }();
    return folder;
}

// Starts the program and returns the seconds from its spawn to its first shown window.
double seconds_to_shown(const fs::path& program)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("APPDATA", appdata().c_str(), 1);
    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string path = program.string();
    char* arguments[] = {const_cast<char*>(path.c_str()), nullptr};

    ::setenv("ZAR_SPAWN_NS", std::to_string(monotonic_ns()).c_str(), 1);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        throw std::runtime_error("cannot start " + path);
    }
    FILE* report = ::fdopen(out[0], "r");
    long long shown_ns = -1;
    const bool read = std::fscanf(report, "shown %lld", &shown_ns) == 1;
    std::fclose(report);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!read)
        throw std::runtime_error(path + " reported no shown window");
    return static_cast<double>(shown_ns) / 1e9;
}

void run_startup(benchmark::State& state, const char* program)
{
    const fs::path path = sibling(program);
    double total = 0;
    for (auto _ : state) {
        const double seconds = seconds_to_shown(path);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["ms_to_shown"] = 1000.0 * total / static_cast<double>(state.iterations());
}

void bare_qt_window_startup(benchmark::State& state)
{
    run_startup(state, "bare_qt_window");
}

void zar_zel_startup(benchmark::State& state)
{
    run_startup(state, "zar_zel_startup");
}

// Both in one iteration, so their ratio is taken under the same load.
void zar_zel_against_bare(benchmark::State& state)
{
    const fs::path bare = sibling("bare_qt_window");
    const fs::path application = sibling("zar_zel_startup");
    double bare_total = 0;
    double application_total = 0;
    for (auto _ : state) {
        bare_total += seconds_to_shown(bare);
        const double seconds = seconds_to_shown(application);
        application_total += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ratio_to_bare"] = application_total / bare_total;
}

} // namespace

BENCHMARK(bare_qt_window_startup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(zar_zel_startup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(zar_zel_against_bare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
