// Cost of loading the table set: LoadTableSet (parse of each asset, merge, typed rows
// of all 62 tables) against a plain nlohmann::json::parse of the same bytes.
//
// Data: content/NewJson/common when it holds assets, else a synthetic set made here (every table
// with the same number of default rows, one asset per table).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/tables/JsonData_Total.hpp"
#include "foundation/tables/TableLoader.hpp"
#include "platform/io/Resources.hpp"

using namespace qm;

namespace {

using Json = nlohmann::json;

std::vector<platform::TextAsset> SyntheticAssets(int rowsPerTable) {
    JsonData_Total set;
    set.ForEachTable([&](const char*, auto& list) { list.resize(rowsPerTable); });
    std::vector<platform::TextAsset> assets;
    Json all = set;
    for (auto& [key, rows] : all.items()) {
        // Vary the numbers a little so rows are not all alike.
        int i = 0;
        for (auto& row : rows)
            for (auto& [column, value] : row.items())
                if (value.is_number_integer()) value = (i++ * 7) % 1000;
        assets.push_back({key, Json{{key, rows}}.dump(1)});
    }
    return assets;
}

const std::vector<platform::TextAsset>& Assets() {
    static const std::vector<platform::TextAsset> assets = [] {
        std::string root = QM_SOURCE_DIR "/content";
        if (const char* env = std::getenv("QM_CONTENT_DIR")) root = env;
        auto found = platform::Resources(root).LoadAllText("NewJson/common");
        if (!found.empty() && LoadTableSet(found).ok()) return found;
        return SyntheticAssets(200);
    }();
    return assets;
}

void SetCounters(benchmark::State& state) {
    std::size_t bytes = 0;
    for (const auto& a : Assets()) bytes += a.text.size();
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["assets"] = static_cast<double>(Assets().size());
}

void BM_LoadTableSet(benchmark::State& state) {
    for (auto _ : state) {
        TableLoadResult result = LoadTableSet(Assets());
        if (!result.ok()) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(result.tables);
    }
    SetCounters(state);
}
BENCHMARK(BM_LoadTableSet)->Unit(benchmark::kMillisecond);

void BM_PlainJsonParse(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& asset : Assets()) {
            std::string_view text = asset.text;
            if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
            Json parsed = Json::parse(text.begin(), text.end());
            benchmark::DoNotOptimize(parsed);
        }
    }
    SetCounters(state);
}
BENCHMARK(BM_PlainJsonParse)->Unit(benchmark::kMillisecond);

}  // namespace
