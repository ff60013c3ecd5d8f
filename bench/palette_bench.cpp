// The component palette against the field list, measured side by side in one run on the real
// stand-in IDE with the field list's package code: 200 buttons made from the palette, each a
// click on the form with the class kept (Shift) and so each its own undo step, and all 200
// undone (in two rounds of 100: the history keeps 100 steps); against the field list's Add Fields
// on a dataset of 200 fields (200 data-aware edits and 200 labels in one step). Target: at most 1x.

#include "addin/fieldlist/fldsxprt.h"
#include "addin/ide/exnotif.h"

#include "host/designer/designer.h"
#include "host/designer/undohistory.h"
#include "host/ide/ide.h"
#include "host/palette/palettebar.h"

#include "platform/app/application.h"
#include "platform/app/userinput.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/form.h"
#include "platform/controls/listbox.h"
#include "platform/controls/speedbutton.h"
#include "platform/db/dataset.h"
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

constexpr int kCount = 200;

// A private registry store for the whole run: the field list keeps its settings there.
struct TStore {
    std::filesystem::path Dir;
    TStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zvpalettebench-XXXXXX").string();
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
// designed form active, and a data module whose dataset of kCount fields is listed.
class TSession {
public:
    TSession() {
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
        for (int i = 0; i < kCount; ++i) {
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
    ~TSession() {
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
    int Components() const { return FForm->Root()->ComponentCount(); }

    // The field list's Add Fields on every field: one queued action, one step.
    bool Add() {
        TListBox* list = frFieldList->lsFieldList;
        for (int i = 0; i < list->Items()->Count(); ++i)
            list->SetSelected(i, true);
        UserInput::RunPopupItem(list, frFieldList->mnAddFields);
        Application->ProcessMessages();
        return Components() == 2 * kCount;
    }

    // TButton kept on the palette, then a click for each of count buttons on the form's client
    // area, clear of the field list that lies over the form's left part; each click its own
    // step.
    bool CreateFromPalette(int count) {
        const std::size_t steps = History().UndoCount();
        UserInput::ClickControl(Ide->PaletteBar().ButtonOf("TButton"), ssShift);
        auto* form = static_cast<TForm*>(FForm->Root());
        for (int i = 0; i < count; ++i)
            UserInput::Click(form->ClientToScreen(Point(120 + (i % 20) * 20, 8 + (i / 20) * 40)));
        UserInput::ClickControl(Ide->PaletteBar().PointerButton());
        Application->ProcessMessages();
        return Components() == count &&
               History().UndoCount() == steps + static_cast<std::size_t>(count);
    }
    void UndoAll() {
        while (History().CanUndo())
            History().Undo();
    }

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
};

void BM_AddFields(benchmark::State& state) {
    TSession s;
    for (auto _ : state) {
        if (!s.Add())
            state.SkipWithError("the add did not make every control");
        state.PauseTiming();
        s.UndoAll();
        s.History().Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddFields)->Unit(benchmark::kMillisecond);

void BM_PaletteCreateAndUndo(benchmark::State& state) {
    TSession s;
    // The history keeps its last 100 steps: the 200 come in two rounds, each made and undone.
    constexpr int kRound = static_cast<int>(host::TUndoHistory::kMaxSteps);
    static_assert(kCount % kRound == 0);
    for (auto _ : state) {
        bool made = true;
        for (int round = 0; round < kCount / kRound; ++round) {
            made = s.CreateFromPalette(kRound) && made;
            s.UndoAll();
            made = s.Components() == 0 && made;
        }
        state.PauseTiming();
        s.History().Clear();
        state.ResumeTiming();
        if (!made) {
            state.SkipWithError("the palette did not make and undo every button, each a step");
            break;
        }
    }
}
BENCHMARK(BM_PaletteCreateAndUndo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return zvbench::RunWithRatios(argc, argv,
                                  {{"200 components made from the palette and undone, against "
                                    "the field list's add of 200 fields",
                                    "BM_PaletteCreateAndUndo", "BM_AddFields", 1.0}});
}
