// Costs that must grow in proportion to the input, each pair measured side by side in one run:
//   open a project: a project file of 10,000 units against one of 2,500, opened by the real
//     stand-in IDE from files, with the add-in tracking the modules; every other unit has a
//     form, and one in ten of those has its form file spelled .DFM (target: at most 5x);
//   type a text: 1 MB typed into a memo (and into an edit) against 256 KB, key by key through
//     the message loop (target: at most 5x).

#include "addin/fieldlist/fldsxprt.h"
#include "addin/ide/exnotif.h"

#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"

#include "platform/app/application.h"
#include "platform/app/userinput.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/memo.h"
#include "toolsapi/toolservices.h"

#include "ratio.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The projects and a private registry store, made once for the whole run.
struct Projects {
    fs::path Dir;
    std::map<int, fs::path> ByUnits; // project file by its number of units

    Projects() {
        std::string pattern = (fs::temp_directory_path() / "zvscalebench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        Dir = pattern;
        ::setenv("ZIVUZED_REGISTRY", (Dir / "user.reg").c_str(), 1);
        for (int units : {2500, 10000})
            ByUnits[units] = Make(units);
    }
    ~Projects() {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }

    fs::path Make(int units) const {
        const fs::path folder = Dir / std::to_string(units);
        fs::create_directory(folder);
        std::ofstream dpr(folder / "Big.dpr", std::ios::binary);
        dpr << "program Big;\r\n\r\nuses\r\n  Forms,\r\n";
        for (int i = 1; i <= units; ++i) {
            const std::string unit = "Unit" + std::to_string(i);
            const bool hasForm = i % 2 == 0;
            dpr << "  " << unit << " in '" << unit << ".pas'";
            if (hasForm)
                dpr << " {Form" << i << "}";
            dpr << (i == units ? ";\r\n" : ",\r\n");
            std::ofstream pas(folder / (unit + ".pas"), std::ios::binary);
            pas << "unit " << unit << ";\r\n\r\ninterface\r\n\r\n";
            if (hasForm)
                pas << "uses Forms;\r\n\r\ntype\r\n  TForm" << i
                    << " = class(TForm)\r\n  end;\r\n\r\nvar\r\n  Form" << i << ": TForm" << i
                    << ";\r\n\r\nimplementation\r\n\r\n{$R *.dfm}\r\n\r\nend.\r\n";
            else
                pas << "implementation\r\n\r\nend.\r\n";
            if (hasForm) {
                std::ofstream dfm(folder / (unit + (i % 20 == 0 ? ".DFM" : ".dfm")),
                                  std::ios::binary);
                dfm << "object Form" << i << ": TForm" << i << "\r\n  Left = " << i % 300
                    << "\r\n  Top = " << i % 200
                    << "\r\n  Width = 320\r\n  Height = 240\r\n  Caption = 'Form" << i
                    << "'\r\nend\r\n";
            }
        }
        dpr << "\r\nbegin\r\nend.\r\n";
        return folder / "Big.dpr";
    }
};

Projects& TheProjects() {
    static Projects projects;
    return projects;
}

// The IDE reading forms from their files, with the field list shown and module tracking on,
// as the add-in's expert leaves them; torn down in the expert's order.
class Session {
public:
    Session() {
        TheProjects();
        host::TIdeOptions options;
        options.FormStore = std::make_shared<host::TFormFileStore>();
        Ide.emplace(std::move(options));
        new TfrFieldList(nullptr);
        auto* notifier = new TToolsNotifier();
        if (!ToolServices->AddNotifier(notifier))
            notifier->Free();
        frFieldList->Show();
    }
    ~Session() {
        Ide->CloseProject();
        delete frFieldList;
        if (TToolsNotifier* notifier = TlNotif) {
            ToolServices->RemoveNotifier(notifier);
            notifier->Free();
        }
        Ide.reset();
        Application->Reset();
        UserInput::ResetState();
    }

    std::optional<host::TIde> Ide;
};

void BM_OpenProject(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    const fs::path& project = TheProjects().ByUnits.at(units);
    Session session;
    for (auto _ : state) {
        session.Ide->OpenProject(project);
        state.PauseTiming();
        if (session.Ide->Modules().size() != static_cast<size_t>(units) ||
            frFieldList->ModuleItems()->Count() != units / 2)
            state.SkipWithError("the project did not open whole");
        session.Ide->CloseProject();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenProject)
    ->ArgName("units")
    ->Arg(2500)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Words, digits and punctuation, a line break every few words for a memo.
std::string TextOf(size_t size, bool breaks) {
    const char* const words[] = {"Field", "list", "of", "the", "form,", "TDBEdit", "42", "x:y"};
    std::string text;
    for (size_t i = 0; text.size() < size; ++i) {
        text += words[i * 7 % 8];
        text += breaks && i % 12 == 11 ? '\r' : ' ';
    }
    text.resize(size);
    return text;
}

template <class TControlClass> void TypeInto(benchmark::State& state, bool breaks) {
    const std::string text = TextOf(static_cast<size_t>(state.range(0)), breaks);
    TForm form(nullptr);
    form.SetBounds(100, 100, 500, 400);
    auto* control = new TControlClass(&form);
    control->SetParent(&form);
    form.Show();
    for (auto _ : state) {
        state.PauseTiming();
        control->SetText("");
        state.ResumeTiming();
        UserInput::TypeInto(control, text);
        Application->ProcessMessages();
        state.PauseTiming();
        if (control->Text().size() < text.size())
            state.SkipWithError("the text did not arrive");
        state.ResumeTiming();
    }
    Application->Reset();
    UserInput::ResetState();
}

void BM_TypeIntoMemo(benchmark::State& state) {
    TypeInto<TMemo>(state, true);
}
BENCHMARK(BM_TypeIntoMemo)
    ->ArgName("bytes")
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_TypeIntoEdit(benchmark::State& state) {
    TypeInto<TEdit>(state, false);
}
BENCHMARK(BM_TypeIntoEdit)
    ->ArgName("bytes")
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return zvbench::RunWithRatios(
        argc, argv,
        {
            {"open a project of 10,000 units against 2,500",
             "BM_OpenProject/units:10000/iterations:3", "BM_OpenProject/units:2500/iterations:3",
             5.0},
            {"type 1 MB into a memo against 256 KB", "BM_TypeIntoMemo/bytes:1048576/iterations:3",
             "BM_TypeIntoMemo/bytes:262144/iterations:3", 5.0},
            {"type 1 MB into an edit against 256 KB", "BM_TypeIntoEdit/bytes:1048576/iterations:3",
             "BM_TypeIntoEdit/bytes:262144/iterations:3", 5.0},
        });
}
