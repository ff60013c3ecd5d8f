// Reading a project information file's XML: an element with very many attributes costs in
// proportion to their number (the complexity fit at the end says so).

#include "host/project/xmlreader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string ManyAttributes(std::int64_t count) {
    std::string text = "<CONFIG";
    for (std::int64_t i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"1\"";
    return text + "/>";
}

void BM_AttributesOfOneElement(benchmark::State& state) {
    const std::string text = ManyAttributes(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(host::ParseXml(text, "p.lpi"));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AttributesOfOneElement)
    ->RangeMultiplier(10)
    ->Range(300, 300'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
