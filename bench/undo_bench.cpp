// The designer's undo history against what it undoes, measured side by side in one run on the
// real stand-in IDE:
//   undo and redo of an add of 200 fields (200 data-aware edits and 200 labels, made, named,
//     bound and placed in one step, as the field list's add makes them), each against the add
//     itself (target: at most 1x);
//   memory of one step: one control moved on a form of 10,000 components, reported as the
//     counter step_bytes (bytes, not megabytes).

#include "host/designer/designchange.h"
#include "host/designer/designer.h"
#include "host/designer/undohistory.h"
#include "host/ide/ide.h"

#include "platform/controls/dbedit.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"

#include "ratio.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kFields = 200;

struct TSession {
    std::optional<host::TIde> Ide{
        std::in_place, host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = {}}};
    host::TFormDesigner* Designer = nullptr;

    explicit TSession(int components = 0) {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetName("frmMain");
        form->SetBounds(0, 0, 800, 600);
        for (int i = 0; i < components; ++i) {
            auto* edit = new TDBEdit(form.get());
            edit->SetName("ed" + std::to_string(i));
            edit->SetParent(form.get());
            edit->SetBounds(i % 700, i % 500, 64, 21);
        }
        Ide->OpenModule({"Main", "Main.pas", "frmMain", ""}, std::move(form));
        Designer = Ide->FindModule("Main.pas")->Designer();
    }

    void Add() {
        host::TUndoStep step(Ide->UndoHistory());
        for (int i = 0; i < kFields; ++i) {
            auto* edit = static_cast<TDBEdit*>(
                Designer->CreateComponent("TDBEdit", nullptr, 120, 8 + 26 * i, -1, -1));
            edit->SetName("ed_dsOrders_Field" + std::to_string(i));
            edit->SetDataField("Field" + std::to_string(i));
            auto* label = static_cast<TLabel*>(
                Designer->CreateComponent("TLabel", nullptr, 8, 12 + 26 * i, -1, -1));
            label->SetName("lb_dsOrders_Field" + std::to_string(i));
            label->SetCaption("Field" + std::to_string(i));
        }
    }
};

void BM_AddFields(benchmark::State& state) {
    TSession s;
    for (auto _ : state) {
        s.Add();
        state.PauseTiming();
        s.Ide->UndoHistory().Undo();
        s.Ide->UndoHistory().Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddFields)->Unit(benchmark::kMillisecond);

void BM_UndoAddFields(benchmark::State& state) {
    TSession s;
    for (auto _ : state) {
        state.PauseTiming();
        s.Add();
        state.ResumeTiming();
        s.Ide->UndoHistory().Undo();
        state.PauseTiming();
        s.Ide->UndoHistory().Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoAddFields)->Unit(benchmark::kMillisecond);

void BM_RedoAddFields(benchmark::State& state) {
    TSession s;
    for (auto _ : state) {
        state.PauseTiming();
        s.Add();
        s.Ide->UndoHistory().Undo();
        state.ResumeTiming();
        s.Ide->UndoHistory().Redo();
        state.PauseTiming();
        s.Ide->UndoHistory().Undo();
        s.Ide->UndoHistory().Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RedoAddFields)->Unit(benchmark::kMillisecond);

void BM_MoveStepMemory(benchmark::State& state) {
    TSession s(10000);
    auto* control = static_cast<TControl*>(s.Designer->FindComponent("ed5000"));
    int x = 0;
    for (auto _ : state) {
        auto change = std::make_unique<host::TPropertyChange>(*s.Designer, control);
        control->SetBounds(++x % 400, 40, 64, 21);
        if (change->Capture())
            s.Ide->UndoHistory().Record(std::move(change));
    }
    state.counters["step_bytes"] = static_cast<double>(s.Ide->UndoHistory().LastStepBytes());
}
BENCHMARK(BM_MoveStepMemory);

} // namespace

int main(int argc, char** argv) {
    return zvbench::RunWithRatios(
        argc, argv,
        {{"undo of an add of 200 fields against the add", "BM_UndoAddFields", "BM_AddFields", 1.0},
         {"redo of an add of 200 fields against the add", "BM_RedoAddFields", "BM_AddFields",
          1.0}});
}
