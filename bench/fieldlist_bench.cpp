// The field list window's costs that must stay in proportion, each pair measured side by side in
// one run against the real stand-in IDE:
//   rebuild: the lists of a data module with 2,000 components and a dataset of 1,000 fields, and
//     of twice that; linear (target: at most 2.2x);
//   add: 200 fields, against the IDE alone creating, naming and placing the same 400 components
//     (target: at most 1.5x);
//   add onto a full form: 100 fields onto a form holding 10,000 components, against the same add
//     onto an empty form (target: at most 2x);
//   drag move: one mouse move during a drag with 100 designed forms and 50 other windows open,
//     against one form (target: at most 10x).

#include "addin/fieldlist/fldsxprt.h"
#include "addin/ide/exnotif.h"

#include "host/designer/designer.h"
#include "host/ide/ide.h"

#include "platform/app/application.h"
#include "platform/app/userinput.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/listbox.h"
#include "platform/controls/screen.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "toolsapi/toolservices.h"

#include "ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A private registry store for the whole run.
struct Store {
    std::filesystem::path Dir;
    Store() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zvflbench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        Dir = pattern;
        ::setenv("ZIVUZED_REGISTRY", (Dir / "user.reg").c_str(), 1);
    }
    ~Store() {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

// The IDE, the window shown and module tracking, as the expert leaves them; torn down in the
// expert's order.
class Session {
public:
    Session() {
        TheStore();
        Ide.emplace();
        new TfrFieldList(nullptr);
        auto* notifier = new TToolsNotifier();
        if (!ToolServices->AddNotifier(notifier))
            notifier->Free();
        frFieldList->Show();
    }
    ~Session() {
        delete frFieldList;
        if (TToolsNotifier* notifier = TlNotif) {
            ToolServices->RemoveNotifier(notifier);
            notifier->Free();
        }
        Ide.reset();
        Application->Reset();
        UserInput::ResetState();
    }

    host::TModule* Open(std::unique_ptr<TComponent> Root, const std::string& Unit) {
        host::TProjectUnit unit;
        unit.UnitName = Unit;
        unit.FileName = TheStore().Dir / (Unit + ".pas");
        unit.FormName = Root->Name();
        if (Is<TDataModule>(Root.get()))
            unit.FormKind = "TDataModule";
        return Ide->OpenModule(unit, std::move(Root));
    }
    void List(const std::string& Module) {
        TfrFieldList* w = frFieldList;
        w->SetModuleText(Module);
        w->CmbModuleChange(nullptr);
    }

    std::optional<host::TIde> Ide;
};

// A data module of Components components: a table with Components / 2 fields, Components / 4
// data sources (every other one on the table), and plain components for the rest.
std::unique_ptr<TComponent> DataModuleOf(int Components) {
    auto dm = std::make_unique<TDataModule>(nullptr);
    dm->SetName("dmData");
    auto* table = new TTable(dm.get());
    table->SetName("tblData");
    int made = 1;
    for (int i = 0; i < Components / 2; ++i, ++made) {
        auto* field = new TStringField(dm.get());
        field->SetName("fld" + std::to_string(i));
        field->SetFieldName("FIELD" + std::to_string(i));
        field->SetDataSet(table);
    }
    for (int i = 0; i < Components / 4; ++i, ++made) {
        auto* source = new TDataSource(dm.get());
        source->SetName("ds" + std::to_string((i * 7919) % (Components / 4)) + "x" +
                        std::to_string(i));
        if (i % 2 == 0)
            source->SetDataSet(table);
    }
    // The chosen data source: first in sorted order, on the table.
    auto* chosen = new TDataSource(dm.get());
    chosen->SetName("aaSource");
    chosen->SetDataSet(table);
    for (++made; made < Components; ++made)
        (new TComponent(dm.get()))->SetName("other" + std::to_string(made));
    return dm;
}

void BM_Rebuild(benchmark::State& state) {
    Session session;
    session.Open(DataModuleOf(static_cast<int>(state.range(0))), "Data");
    session.List("dmData");
    TfrFieldList* w = frFieldList;
    if (w->lsFieldList->Items()->Count() != state.range(0) / 2)
        state.SkipWithError("the lists were not filled");
    for (auto _ : state) {
        w->SetChanged();
        benchmark::DoNotOptimize(w->lsFieldList->Items()->Count());
    }
}
BENCHMARK(BM_Rebuild)->ArgName("components")->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// A designed form (with Others plain components already) active in the designer, and a data
// module of Fields string fields listed.
struct AddSetup {
    Session S;
    host::TModule* FormModule = nullptr;
    AddSetup(int Fields, int Others) {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetName("frmTarget");
        form->SetBounds(300, 100, 600, 500);
        for (int i = 0; i < Others; ++i) {
            auto* c = new TEdit(form.get());
            c->SetName("existing" + std::to_string(i));
            c->SetParent(form.get());
        }
        FormModule = S.Open(std::move(form), "Target");
        auto dm = std::make_unique<TDataModule>(nullptr);
        dm->SetName("dmData");
        auto* table = new TTable(dm.get());
        table->SetName("tblData");
        for (int i = 0; i < Fields; ++i) {
            auto* field = new TStringField(dm.get());
            field->SetName("fld" + std::to_string(i));
            field->SetFieldName("FIELD" + std::to_string(i));
            field->SetDataSet(table);
        }
        auto* source = new TDataSource(dm.get());
        source->SetName("dsData");
        source->SetDataSet(table);
        S.Open(std::move(dm), "Data");
        FormModule->Designer()->Activate();
        S.List("dmData");
    }
    TComponent* Root() const { return FormModule->Root(); }
    // Takes away what one add made, leaving Keep components.
    void Clear(int Keep) {
        host::TFormDesigner* d = FormModule->Designer();
        for (int i = Root()->ComponentCount(); i-- > Keep;)
            d->DeleteComponent(Root()->Components(i));
        d->Select(Root());
    }
};

void RunAdds(benchmark::State& state, int Fields, int Others) {
    AddSetup setup(Fields, Others);
    TfrFieldList* w = frFieldList;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < Fields; ++i)
            w->lsFieldList->SetSelected(i, true);
        state.ResumeTiming();
        // As the user runs it, from the list's popup menu: one action, so one undo step, in
        // which setting a new control's properties records nothing of its own.
        UserInput::RunPopupItem(w->lsFieldList, w->mnAddFields);
        Application->ProcessMessages();
        state.PauseTiming();
        if (setup.Root()->ComponentCount() != Others + 2 * Fields)
            state.SkipWithError("the add did not make every control");
        setup.Clear(Others);
        state.ResumeTiming();
    }
}

void BM_Add200Fields(benchmark::State& state) {
    RunAdds(state, 200, 0);
}
BENCHMARK(BM_Add200Fields)->Unit(benchmark::kMillisecond);

// What the IDE alone spends on the same 400 components: created through the form interface as
// the add creates them, named and placed.
void BM_IdeCreates400(benchmark::State& state) {
    AddSetup setup(200, 0);
    IntfPtr<TIFormInterface> form =
        IntfPtr<TIFormInterface>::Share(setup.FormModule->Designer()->FormInterface());
    IntfPtr<TIComponentInterface> root = form->GetFormComponent();
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            const std::string n = std::to_string(i);
            IntfPtr<TIComponentInterface> edit =
                form->CreateComponent(root.Get(), "TDBEdit", 15, 30, -1, -1);
            auto* e = static_cast<TControl*>(edit->GetComponentObject());
            e->SetName("ed_dsData_FIELD" + n);
            e->SetBounds(60, 30 + 26 * i, 124, 21);
            IntfPtr<TIComponentInterface> label =
                form->CreateComponent(root.Get(), "TLabel", 15, 30, -1, -1);
            auto* l = static_cast<TControl*>(label->GetComponentObject());
            l->SetName("lb_dsData_FIELD" + n);
            l->SetBounds(15, 34 + 26 * i, 40, 13);
        }
        state.PauseTiming();
        setup.Clear(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IdeCreates400)->Unit(benchmark::kMillisecond);

void BM_Add100Fields(benchmark::State& state) {
    RunAdds(state, 100, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_Add100Fields)->ArgName("existing")->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

// During a drag: Forms designed forms and 50 other windows open, the pointer moving over the
// empty desktop, where the search walks every window.
void BM_DragMove(benchmark::State& state) {
    Session session;
    const int forms = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<TForm>> others;
    for (int i = 0; i < 50; ++i) {
        auto f = std::make_unique<TForm>(nullptr);
        f->SetBounds(20 + i, 20 + i, 200, 150);
        f->Show();
        others.push_back(std::move(f));
    }
    for (int i = 0; i < forms; ++i) {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetName("frm" + std::to_string(i));
        form->SetBounds(420 + i % 10, 60 + i % 10, 300, 250);
        host::TModule* m = session.Open(std::move(form), "Unit" + std::to_string(i));
        m->Designer()->Activate();
    }
    auto dm = std::make_unique<TDataModule>(nullptr);
    dm->SetName("dmData");
    auto* table = new TTable(dm.get());
    table->SetName("tblData");
    auto* field = new TStringField(dm.get());
    field->SetName("fldA");
    field->SetFieldName("A");
    field->SetDataSet(table);
    auto* source = new TDataSource(dm.get());
    source->SetName("dsData");
    source->SetDataSet(table);
    session.Open(std::move(dm), "Data");
    session.List("dmData");

    TfrFieldList* w = frFieldList;
    TListBox* list = w->lsFieldList;
    list->SetSelected(0, true);
    const TPoint press = list->ClientToScreen(Point(10, 6));
    UserInput::MouseDown(press);
    for (int i = 0; i < 4; ++i)
        UserInput::MouseMove(Point(1000, 700 - i));
    Application->ProcessMessages();
    if (!w->DragMoved || Screen->Cursor() != crNoDrop)
        state.SkipWithError("no drag under way");
    int y = 0;
    for (auto _ : state) {
        UserInput::MouseMove(Point(1000, 600 + (++y % 100)));
        Application->ProcessMessages();
    }
    UserInput::MouseUp(Point(1000, 700));
    Application->ProcessMessages();
}
BENCHMARK(BM_DragMove)->ArgName("forms")->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return zvbench::RunWithRatios(
        argc, argv,
        {
            {"rebuild, twice the components", "BM_Rebuild/components:4000",
             "BM_Rebuild/components:2000", 2.2},
            {"add of 200 fields against the IDE's 400 components", "BM_Add200Fields",
             "BM_IdeCreates400", 1.5},
            {"add of 100 fields onto 10,000 components against an empty form",
             "BM_Add100Fields/existing:10000", "BM_Add100Fields/existing:0", 2.0},
            {"drag move, 100 forms against one", "BM_DragMove/forms:100", "BM_DragMove/forms:1",
             10.0},
        });
}
