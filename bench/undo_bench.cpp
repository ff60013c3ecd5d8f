// The designer's undo history against what it undoes, measured side by side in one run on the
// real stand-in IDE with the field list's package code:
//   undo and redo of an add of 200 fields (the field list's Add Fields command on a dataset of
//     200 fields: 200 data-aware edits and 200 labels, made, named, bound and placed in one
//     step), each against the add itself (target: at most 1x);
//   the undo of an add of 1,600 fields against that of 200 (target: at most 10x, linear);
//   closing a form of 50,000 components against one of 1,000 (target: at most 100x, twice
//     linear: the larger form's tables no longer fit the caches);
//   deleting one component from the middle of a form of 50,000 components against one of 1,000
//     (target: at most 2x: a delete costs what it takes away, not what stays);
//   memory of one step: one control moved on a form of 10,000 components, reported as the
//     counter step_bytes (bytes, not megabytes).

#include "addin/fieldlist/fldsxprt.h"
#include "addin/ide/exnotif.h"

#include "host/designer/designchange.h"
#include "host/designer/designer.h"
#include "host/designer/undohistory.h"
#include "host/ide/ide.h"

#include "platform/app/application.h"
#include "platform/app/userinput.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/dbedit.h"
#include "platform/controls/form.h"
#include "platform/controls/listbox.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "toolsapi/toolservices.h"

#include "ratio.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

// A private registry store for the whole run: the field list keeps its settings there.
struct TStore {
    std::filesystem::path Dir;
    TStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zvundobench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        Dir = pattern;
        ::setenv("ZIVUZED_REGISTRY", (Dir / "user.reg").c_str(), 1);
    }
    ~TStore() {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
};

TStore& TheStore() {
    static TStore store;
    return store;
}

// The IDE with the field list shown and module tracking started, as the expert leaves them; a
// designed form active and a data module whose dataset of kFields fields is listed.
class TAddSession {
public:
    explicit TAddSession(int fields) : FFields(fields) {
        TheStore();
        Ide.emplace();
        new TfrFieldList(nullptr);
        auto* notifier = new TToolsNotifier();
        if (!ToolServices->AddNotifier(notifier))
            notifier->Free();
        frFieldList->Show();

        auto form = std::make_unique<TForm>(nullptr);
        form->SetName("frmTarget");
        form->SetBounds(300, 100, 600, 500);
        FForm = Open(std::move(form), "Target");
        auto dm = std::make_unique<TDataModule>(nullptr);
        dm->SetName("dmData");
        auto* table = new TTable(dm.get());
        table->SetName("tblData");
        for (int i = 0; i < fields; ++i) {
            auto* field = new TStringField(dm.get());
            field->SetName("fld" + std::to_string(i));
            field->SetFieldName("FIELD" + std::to_string(i));
            field->SetDataSet(table);
        }
        auto* source = new TDataSource(dm.get());
        source->SetName("dsData");
        source->SetDataSet(table);
        Open(std::move(dm), "Data");
        FForm->Designer()->Activate();
        frFieldList->SetModuleText("dmData");
        frFieldList->CmbModuleChange(nullptr);
    }
    ~TAddSession() {
        delete frFieldList;
        if (TToolsNotifier* notifier = TlNotif) {
            ToolServices->RemoveNotifier(notifier);
            notifier->Free();
        }
        Ide.reset();
        Application->Reset();
        UserInput::ResetState();
    }

    host::TUndoHistory& History() { return Ide->UndoHistory(); }

    // The user's Add Fields on every field, from the list's popup menu: one queued action, so
    // one undo step. False when it did not make every control in one step.
    bool Add() {
        TListBox* list = frFieldList->lsFieldList;
        for (int i = 0; i < list->Items()->Count(); ++i)
            list->SetSelected(i, true);
        const std::size_t steps = History().UndoCount();
        UserInput::RunPopupItem(list, frFieldList->mnAddFields);
        Application->ProcessMessages();
        return Components() == 2 * FFields && History().UndoCount() == steps + 1;
    }
    int Components() const { return FForm->Root()->ComponentCount(); }

    std::optional<host::TIde> Ide;

private:
    host::TModule* Open(std::unique_ptr<TComponent> root, const std::string& unitName) {
        host::TProjectUnit unit;
        unit.UnitName = unitName;
        unit.FileName = TheStore().Dir / (unitName + ".pas");
        unit.FormName = root->Name();
        if (dynamic_cast<TDataModule*>(root.get()))
            unit.FormKind = "TDataModule";
        return Ide->OpenModule(unit, std::move(root));
    }

    host::TModule* FForm = nullptr;
    int FFields;
};

void BM_AddFields(benchmark::State& state) {
    TAddSession s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!s.Add())
            state.SkipWithError("the add did not make every control in one step");
        state.PauseTiming();
        s.History().Undo();
        s.History().Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddFields)->ArgName("fields")->Arg(200)->Arg(1600)->Unit(benchmark::kMillisecond);

void BM_UndoAddFields(benchmark::State& state) {
    TAddSession s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        if (!s.Add())
            state.SkipWithError("the add did not make every control in one step");
        state.ResumeTiming();
        s.History().Undo();
        state.PauseTiming();
        if (s.Components() != 0)
            state.SkipWithError("the undo left controls behind");
        s.History().Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoAddFields)->ArgName("fields")->Arg(200)->Arg(1600)->Unit(benchmark::kMillisecond);

void BM_RedoAddFields(benchmark::State& state) {
    const int fields = static_cast<int>(state.range(0));
    TAddSession s(fields);
    for (auto _ : state) {
        state.PauseTiming();
        if (!s.Add())
            state.SkipWithError("the add did not make every control in one step");
        s.History().Undo();
        state.ResumeTiming();
        s.History().Redo();
        state.PauseTiming();
        if (s.Components() != 2 * fields)
            state.SkipWithError("the redo did not bring back every control");
        s.History().Undo();
        s.History().Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RedoAddFields)->ArgName("fields")->Arg(200)->Unit(benchmark::kMillisecond);

// A form of components data-aware edits, open in the IDE without the package.
struct TBigForm {
    std::optional<host::TIde> Ide{
        std::in_place, host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = {}}};
    host::TFormDesigner* Designer = nullptr;

    explicit TBigForm(int components) {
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
};

void BM_MoveStepMemory(benchmark::State& state) {
    TBigForm s(10000);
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

// Closing a designed form: every component goes, each telling what refers to it.
void BM_CloseForm(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<TBigForm>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        s->Ide->CloseModule(s->Ide->FindModule("Main.pas"));
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloseForm)
    ->ArgName("components")
    ->Arg(1000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

// The designer's delete of one edit from the middle of the form, the way the user's Delete key
// runs it; each undone, untimed, so that the next deletes the same.
void BM_DeleteOne(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    TBigForm s(components);
    const std::string name = "ed" + std::to_string(components / 2);
    for (auto _ : state) {
        TComponent* doomed = s.Designer->FindComponent(name);
        if (!doomed || !s.Designer->DeleteComponent(doomed))
            state.SkipWithError("the delete took nothing away");
        state.PauseTiming();
        s.Ide->UndoHistory().Undo();
        s.Ide->UndoHistory().Clear();
        if (s.Designer->Root().ComponentCount() != components)
            state.SkipWithError("the undo did not bring the edit back");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteOne)
    ->ArgName("components")
    ->Arg(1000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return zvbench::RunWithRatios(
        argc, argv,
        {{"undo of an add of 200 fields against the add", "BM_UndoAddFields/fields:200",
          "BM_AddFields/fields:200", 1.0},
         {"undo of an add of 1,600 fields against the add", "BM_UndoAddFields/fields:1600",
          "BM_AddFields/fields:1600", 1.0},
         {"undo of an add of 1,600 fields against one of 200", "BM_UndoAddFields/fields:1600",
          "BM_UndoAddFields/fields:200", 10.0},
         {"redo of an add of 200 fields against the add", "BM_RedoAddFields/fields:200",
          "BM_AddFields/fields:200", 1.0},
         {"closing a form of 50,000 components against one of 1,000",
          "BM_CloseForm/components:50000", "BM_CloseForm/components:1000", 100.0},
         {"deleting one component of 50,000 against one of 1,000", "BM_DeleteOne/components:50000",
          "BM_DeleteOne/components:1000", 2.0}});
}
