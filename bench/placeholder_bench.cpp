// Reading a form whose containers are of classes the stand-in lacks (a third-party library's
// group boxes and panels, nested) against the same form with the stand-in's own panels: what
// deciding and building the placeholders costs on top of building known controls.

#include "ratio.h"

#include "formtext/formreader.h"
#include "host/formfile/formbinding.h"

#include "platform/controls/form.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Groups of nested containers, the innermost holding edits: as deep as real forms nest their
// panels, and wide enough to weigh.
std::string NestedForm(const char* containerClass, int groups, int depth, int edits) {
    std::string text = "object frmBench: TfrmBench\r\n  ClientHeight = 600\r\n"
                       "  ClientWidth = 800\r\n";
    int id = 0;
    for (int g = 0; g < groups; ++g) {
        std::string indent = "  ";
        for (int d = 0; d < depth; ++d) {
            text += indent + "object box" + std::to_string(id++) + ": " + containerClass + "\r\n";
            text += indent + "  Left = 4\r\n" + indent + "  Top = 4\r\n" + indent +
                    "  Width = 300\r\n" + indent + "  Height = 200\r\n";
            indent += "  ";
        }
        for (int e = 0; e < edits; ++e) {
            text += indent + "object ed" + std::to_string(id++) + ": TEdit\r\n";
            text += indent + "  Left = 8\r\n" + indent + "  Top = " + std::to_string(8 + 24 * e) +
                    "\r\n" + indent + "  Width = 121\r\n" + indent + "  Height = 21\r\n";
            text += indent + "end\r\n";
        }
        for (int d = depth; d > 0; --d) {
            indent.resize(indent.size() - 2);
            text += indent + "end\r\n";
        }
    }
    return text + "end\r\n";
}

void Load(benchmark::State& state, const char* containerClass) {
    const std::string text = NestedForm(containerClass, 100, 8, 5);
    for (auto _ : state) {
        std::unique_ptr<TFormBinding> binding =
            TFormBinding::Load(ReadFormText(text, "Bench.dfm"), TForm::ClassInfo(), nullptr);
        std::unique_ptr<TComponent> root = binding->TakeRoot();
        benchmark::DoNotOptimize(root->ComponentCount());
        state.PauseTiming();
        root.reset();
        binding.reset();
        state.ResumeTiming();
    }
}

void BM_LoadKnownContainers(benchmark::State& state) {
    Load(state, "TPanel");
}
BENCHMARK(BM_LoadKnownContainers)->Unit(benchmark::kMillisecond);

void BM_LoadPlaceholderContainers(benchmark::State& state) {
    Load(state, "TcxGroupBox");
}
BENCHMARK(BM_LoadPlaceholderContainers)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return zvbench::RunWithRatios(
        argc, argv,
        {
            {"a form of unknown nested containers against the same of panels",
             "BM_LoadPlaceholderContainers", "BM_LoadKnownContainers", 1.5},
        });
}
