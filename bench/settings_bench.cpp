// Loading and saving a settings file of about 1 MiB (nine large presets, an
// archive of presets and many program rules).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "core/settings/settings_file.h"
#include "core/settings/json_writer.h"
#include "core/settings/settings_document.h"

namespace tessiva {
namespace {

// Builds one large settings document in memory and times the work done on it. The first benchmark
// takes it through the disk, loading one file and saving to another, while the other three time
// parsing, normalizing and writing text separately, without files.
Json large_preset(int columns, int rows) {
    Json zones = Json::array();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            zones.push_back({{"x", c / double(columns)}, {"y", r / double(rows)}, {"w", 1.0 / columns}, {"h", 1.0 / rows}});
        }
    }
    return {{"zones", zones}, {"margins", {{"left", 2.5}, {"right", 2.5}, {"top", 1.5}, {"bottom", 3.5}}},
            {"gap", 8}, {"monitor", "\\\\.\\DISPLAY2"}, {"protect", true}, {"together", true},
            {"expand_outer", false}, {"expand_inner", true}};
}

Json large_document() {
    Json document = defaults();
    Json layouts = Json::object();
    Json slots = Json::array();
    // Counting from 1 makes the "Preset 1" selected below an existing layout, and each slot names
    // a layout added in the same pass.
    for (int i = 1; i <= MAX_PRESETS; ++i) {
        const std::string name = "Preset " + std::to_string(i);
        layouts[name] = large_preset(8, 8);
        slots.push_back(name);
    }
    document["layouts"] = layouts;
    document["slots"] = slots;
    document["selected"] = "Preset 1";
    Json archive = Json::object();
    for (int i = 0; i < 40; ++i) archive["Archived " + std::to_string(i)] = large_preset(6, 6);
    document["archived_layouts"] = archive;
    Json rules = Json::array();
    // Remainders vary the rules without random numbers: rule 13 aims at 0.3 and 6/7 with keep off,
    // and every third rule, starting with rule 0, has keep on.
    for (int i = 0; i < 3600; ++i) {
        rules.push_back({{"program", "C:\\Program Files\\Vendor " + std::to_string(i) + "\\Tool.exe"},
                         {"name", "Tool " + std::to_string(i)},
                         {"target", {(i % 10) / 10.0, (i % 7) / 7.0}},
                         {"keep", i % 3 == 0},
                         {"enabled", true}});
    }
    document["program_rules"] = rules;
    return document;
}

void LoadAndSaveLargeSettings(benchmark::State& state) {
    // The benchmark library may call this function several times while it chooses an iteration
    // count, so each call makes its own folder name and removes the folder at the end.
    const auto folder = std::filesystem::temp_directory_path() / ("tessiva-bench-" + random_name_part());
    const auto source = folder / "source.json";
    const auto target = folder / "settings.json";
    atomic_json(source, large_document());
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(source));
    for (auto _ : state) {
        // Loading from one file and saving to another gives every pass the same input.
        Json document = load_config(source);
        atomic_json(target, document);
        benchmark::DoNotOptimize(document);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(LoadAndSaveLargeSettings)->Unit(benchmark::kMillisecond);

// The parts of a load-save cycle, to see where the time goes.
void ParseLargeSettingsText(benchmark::State& state) {
    const std::string text = to_json_text(large_document());
    for (auto _ : state) benchmark::DoNotOptimize(parse_settings_text(text));
}
BENCHMARK(ParseLargeSettingsText)->Unit(benchmark::kMillisecond);

void NormalizeLargeSettings(benchmark::State& state) {
    const Json document = large_document();
    // The document is const, so no pass receives the already normalized result of the one before.
    for (auto _ : state) benchmark::DoNotOptimize(normalize_config(document));
}
BENCHMARK(NormalizeLargeSettings)->Unit(benchmark::kMillisecond);

void WriteLargeSettingsText(benchmark::State& state) {
    // Normalized before timing starts, unlike the document behind the parse benchmark's text,
    // which is used as built.
    const Json document = normalize_config(large_document());
    for (auto _ : state) benchmark::DoNotOptimize(to_json_text(document));
}
BENCHMARK(WriteLargeSettingsText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessiva
