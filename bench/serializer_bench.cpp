// Settings blocks to value trees (get) and back (set), for every layout the factory builds.

#include "core/diagnostics/event_manager.hpp"
#include "core/settings/serializer_factory.hpp"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace zar::core;

// A zero block: what a freshly erased device holds. Enumerated fields without a label at 0 read
// "N/A", which also costs their message.
std::vector<std::uint8_t> zero_block(const isettings_serializer& serializer)
{
    return std::vector<std::uint8_t>(serializer.size(), 0);
}

void count_blocks(benchmark::State& state, std::uint32_t block_size)
{
    const auto blocks = static_cast<double>(state.iterations());
    state.counters["blocks/s"] = benchmark::Counter(blocks, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * block_size);
}

void get_block(benchmark::State& state, settings_code code)
{
    event_manager events;
    const auto serializer = create_settings_serializer(code, &events);
    const auto block = zero_block(*serializer);
    for (auto _ : state)
        benchmark::DoNotOptimize(serializer->get(block.data(), serializer->size()));
    count_blocks(state, serializer->size());
}

void set_block(benchmark::State& state, settings_code code)
{
    event_manager events;
    const auto serializer = create_settings_serializer(code, &events);
    auto block = zero_block(*serializer);
    const value tree = serializer->get(block.data(), serializer->size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(serializer->set(tree, block.data(), serializer->size()));
        benchmark::ClobberMemory();
    }
    count_blocks(state, serializer->size());
}

// get then set of the same block: the figure beside the deep copy below.
void get_set_block(benchmark::State& state, settings_code code)
{
    event_manager events;
    const auto serializer = create_settings_serializer(code, &events);
    auto block = zero_block(*serializer);
    for (auto _ : state) {
        const value tree = serializer->get(block.data(), serializer->size());
        benchmark::DoNotOptimize(serializer->set(tree, block.data(), serializer->size()));
        benchmark::ClobberMemory();
    }
    count_blocks(state, serializer->size());
}

// The reference in the same run: a deep copy of the tree that get makes of the block.
void copy_tree(benchmark::State& state, settings_code code)
{
    event_manager events;
    const auto serializer = create_settings_serializer(code, &events);
    const auto block = zero_block(*serializer);
    const value tree = serializer->get(block.data(), serializer->size());
    for (auto _ : state) {
        value copy(tree);
        benchmark::DoNotOptimize(copy);
    }
}

// One get and one set benchmark per code with a layout, so a layout is measured as soon as it lands.
[[maybe_unused]] const bool registered = [] {
    event_manager events;
    for (settings_code code = 0; code <= settings_codes::last; ++code) {
        if (!create_settings_serializer(code, &events))
            continue;
        const std::string name = "code_" + std::to_string(code);
        benchmark::RegisterBenchmark(("get/" + name).c_str(), get_block, code)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("set/" + name).c_str(), set_block, code)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("get_set/" + name).c_str(), get_set_block, code)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("copy_tree/" + name).c_str(), copy_tree, code)->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
