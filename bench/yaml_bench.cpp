// YAML export and import of a settings-sized value tree (about 2,000 leaves in nested objects), and of
// a quarter and four times that tree to show how the time grows with the leaves. The references beside
// them go through yaml-cpp's node tree: the export through its emitter, which writes the same text, and
// the import loading the node tree and walking it, which reads the same tree. Then the settings file
// round trip of a whole Orvix TOVEN 2 tree: export, and import with the check that the file fits
// before it is merged.

#include "core/diagnostics/event_manager.hpp"
#include "core/settings/serializer_factory.hpp"
#include "core/value/value_check.hpp"
#include "core/value/value_yaml.hpp"
#include "core/value/yaml_text.hpp"
#include "devsim/models/toven2_defaults.hpp"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

using zar::core::value;

constexpr int section_count = 40;
constexpr int leaves_per_section = 50;
constexpr int fields_per_section = 26;
constexpr int fields_per_record = 8;

// A leaf of one of the kinds a serializer produces: numbers, flags, option labels, numeric labels.
value leaf(int i)
{
    switch (i % 5) {
    case 0:
        return value(static_cast<std::uint64_t>(i * 1000));
    case 1:
        return value(i % 2 == 0);
    case 2:
        return value("Normal Mode");
    case 3:
        return value("500000");
    default:
        return value(-0.25 * i);
    }
}

value record(int seed)
{
    value::object_type members;
    for (int i = 0; i < fields_per_record; ++i)
        members["field_" + std::to_string(i)] = leaf(seed + i);
    return value(std::move(members));
}

// Sections of 26 leaves, a nested record of 8 and an array of 2 records: 40 of them make 2,000 leaves.
value settings_tree(int sections_wanted = section_count)
{
    value::object_type sections;
    for (int s = 0; s < sections_wanted; ++s) {
        value::object_type fields;
        for (int f = 0; f < fields_per_section; ++f)
            fields["setting_" + std::to_string(f)] = leaf(s + f);
        fields["record"] = record(s);
        value list;
        list = value::array_type{record(s + 1), record(s + 2)};
        fields["records"] = std::move(list);
        sections["section_" + std::to_string(s)] = value(std::move(fields));
    }
    return value(std::move(sections));
}

std::string emitter_text(const value& tree)
{
    std::ostringstream out;
    out << tree.to_yaml();
    return out.str();
}

void count_trees(benchmark::State& state)
{
    state.counters["trees/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["leaves"] = static_cast<double>(state.range(0) * leaves_per_section);
}

void yaml_export(benchmark::State& state)
{
    const value tree = settings_tree(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(zar::core::to_yaml_text(tree));
    count_trees(state);
}

void yaml_export_through_emitter(benchmark::State& state)
{
    const value tree = settings_tree(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(emitter_text(tree));
    count_trees(state);
}

void yaml_import(benchmark::State& state)
{
    const std::string text = zar::core::to_yaml_text(settings_tree(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        value tree;
        tree.from_yaml_text(text);
        benchmark::DoNotOptimize(tree);
    }
    count_trees(state);
}

void yaml_import_through_nodes(benchmark::State& state)
{
    const std::string text = zar::core::to_yaml_text(settings_tree(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        value tree;
        tree.from_yaml(YAML::Load(text));
        benchmark::DoNotOptimize(tree);
    }
    count_trees(state);
}

value toven2_tree()
{
    zar::core::event_manager events;
    const auto serializer = zar::core::create_settings_serializer(zar::core::settings_codes::toven2, &events);
    auto block = zar::devsim::toven2_default_settings();
    return serializer->get(block.data(), static_cast<std::uint32_t>(block.size()));
}

void toven2_settings_export(benchmark::State& state)
{
    const value tree = toven2_tree();
    for (auto _ : state)
        benchmark::DoNotOptimize(zar::core::to_yaml_text(tree));
}

// Parse, check against the cached tree, merge: what Import Settings does with the file's text.
void toven2_settings_import(benchmark::State& state)
{
    value cached = toven2_tree();
    const std::string text = zar::core::to_yaml_text(cached);
    for (auto _ : state) {
        value file;
        file.from_yaml_text(text);
        if (zar::core::first_mismatch(file, cached) || !zar::core::shares_a_member(file, cached)) {
            state.SkipWithError("the exported file does not fit its own tree");
            return;
        }
        cached.merge(file);
    }
}

} // namespace

BENCHMARK(yaml_export)
    ->Arg(section_count / 4)
    ->Arg(section_count)
    ->Arg(section_count * 4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(yaml_export_through_emitter)
    ->Arg(section_count / 4)
    ->Arg(section_count)
    ->Arg(section_count * 4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(yaml_import)
    ->Arg(section_count / 4)
    ->Arg(section_count)
    ->Arg(section_count * 4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(yaml_import_through_nodes)
    ->Arg(section_count / 4)
    ->Arg(section_count)
    ->Arg(section_count * 4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(toven2_settings_export)->Unit(benchmark::kMillisecond);
BENCHMARK(toven2_settings_import)->Unit(benchmark::kMillisecond);
