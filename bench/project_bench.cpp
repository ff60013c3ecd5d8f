// Opening a whole project: 130 forms and data modules, about 7.5 MB of form files, half of them
// inherited forms (some two levels deep) built on their ancestors' files, every module loaded by
// the IDE into live components; against Free Pascal reading the same files with
// ObjectTextToBinary in one process (its start-up, measured on a one-line form, taken off), in
// the same run.

#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"

#include "platform/app/application.h"
#include "ratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kBaseForms = 55;
constexpr int kDataModules = 10;
constexpr int kInherited = 65; // on the base forms, the last ten on other inherited ones

std::string Indent(int depth) {
    return std::string(2 * static_cast<size_t>(depth), ' ');
}

// A panel of group boxes of labelled edits bound to a data module's sources, with a button and
// a grid in each box: the body of a data-entry form. prefix keeps the names unique.
void WritePanel(std::string& out, int depth, const std::string& prefix, int p, int dataModule) {
    const std::string pn = prefix + std::to_string(p);
    const std::string in = Indent(depth);
    out += in + "object pnl" + pn + ": TPanel\r\n";
    out += in + "  Left = 0\r\n" + in + "  Top = " + std::to_string(p * 41) + "\r\n";
    out += in + "  Width = 785\r\n" + in + "  Height = 41\r\n" + in + "  Align = alTop\r\n";
    out += in + "  BevelOuter = bvNone\r\n" + in + "  TabOrder = " + std::to_string(p) + "\r\n";
    for (int g = 0; g < 4; ++g) {
        const std::string gn = pn + "_" + std::to_string(g);
        out += in + "  object grp" + gn + ": TGroupBox\r\n";
        out += in + "    Left = " + std::to_string(8 + g * 190) + "\r\n" + in + "    Top = 4\r\n";
        out += in + "    Width = 185\r\n" + in + "    Height = 280\r\n";
        out += in + "    Caption = 'Group " + gn + "'\r\n";
        out += in + "    Font.Style = [fsBold]\r\n";
        out += in + "    Anchors = [akLeft, akTop, akRight]\r\n";
        for (int f = 0; f < 6; ++f) {
            const std::string fn = gn + "_" + std::to_string(f);
            out += in + "    object lbl" + fn + ": TLabel\r\n";
            out += in + "      Left = 8\r\n" + in + "      Top = " + std::to_string(16 + f * 40) +
                   "\r\n" + in + "      Width = 60\r\n" + in + "      Height = 13\r\n";
            out += in + "      Caption = 'Field " + fn + ":'\r\n";
            out += in + "      FocusControl = dbe" + fn + "\r\n" + in + "    end\r\n";
            out += in + "    object dbe" + fn + ": TDBEdit\r\n";
            out += in + "      Left = 8\r\n" + in + "      Top = " + std::to_string(32 + f * 40) +
                   "\r\n" + in + "      Width = 121\r\n" + in + "      Height = 21\r\n";
            out += in + "      DataField = 'FIELD_" + std::to_string(f) + "'\r\n";
            out += in + "      DataSource = dmMain" + std::to_string(dataModule) + ".dsQuery" +
                   std::to_string(g) + "\r\n";
            out += in + "      TabOrder = " + std::to_string(f) + "\r\n" + in + "    end\r\n";
        }
        out += in + "    object btn" + gn + ": TButton\r\n" + in + "      Left = 8\r\n" + in +
               "      Top = 250\r\n" + in + "      Caption = '&Post'\r\n" + in +
               "      TabOrder = 6\r\n" + in + "    end\r\n";
        out += in + "    object grd" + gn + ": TDBGrid\r\n" + in + "      Left = 8\r\n" + in +
               "      Top = 280\r\n" + in + "      Columns = <\r\n";
        for (int c = 0; c < 3; ++c)
            out += in + "        item\r\n" + in + "          Expanded = False\r\n" + in +
                   "          FieldName = 'COL" + std::to_string(c) + "'\r\n" + in +
                   "          Width = 64\r\n" + in + "          Visible = True\r\n" + in +
                   "        end" + (c == 2 ? ">\r\n" : "\r\n");
        out += in + "    end\r\n";
        out += in + "  end\r\n";
    }
    out += in + "end\r\n";
}

std::string BaseForm(int i) {
    const std::string n = std::to_string(i);
    std::string out = "object frmBase" + n + ": TfrmBase" + n + "\r\n";
    out += "  Left = 192\r\n  Top = 107\r\n  Width = 800\r\n  Height = 600\r\n";
    out += "  Caption = 'Base " + n + "'\r\n  Font.Name = 'Tahoma'\r\n";
    for (int p = 0; p < 4; ++p)
        WritePanel(out, 1, "b", p, i % kDataModules);
    out += "end\r\n";
    return out;
}

// Changes some of what the ancestor gives and adds panels of its own.
std::string InheritedForm(int i, const std::string& ancestorPrefix) {
    const std::string n = std::to_string(i);
    std::string out = "inherited frmInh" + n + ": TfrmInh" + n + "\r\n";
    out += "  Caption = 'Inherited " + n + "'\r\n";
    out += "  inherited pnlb0: TPanel\r\n    Top = 5\r\n";
    for (int g = 0; g < 4; ++g) {
        const std::string gn = "b0_" + std::to_string(g);
        out += "    inherited grp" + gn + ": TGroupBox\r\n      Caption = 'Changed " + gn + "'\r\n";
        out += "      inherited lbl" + gn + "_0: TLabel\r\n        Caption = 'Code:'\r\n";
        out += "      end\r\n    end\r\n";
    }
    out += "  end\r\n";
    for (int p = 0; p < 4; ++p)
        WritePanel(out, 1, ancestorPrefix + n + "_", p, (i + 3) % kDataModules);
    out += "end\r\n";
    return out;
}

std::string DataModule(int i) {
    const std::string n = std::to_string(i);
    std::string out = "object dmMain" + n + ": TdmMain" + n + "\r\n";
    out += "  OldCreateOrder = False\r\n  Left = 200\r\n  Top = 120\r\n";
    out += "  Height = 480\r\n  Width = 640\r\n";
    for (int q = 0; q < 24; ++q) {
        const std::string qn = std::to_string(q);
        out += "  object qryQuery" + qn + ": TQuery\r\n    SQL.Strings = (\r\n";
        out += "      'SELECT O.ORDERNO, O.CUSTNO, O.SALEDATE, O.SHIPDATE, O.EMPNO'\r\n";
        out += "      'FROM ORDERS O'\r\n      'WHERE O.CUSTNO = :CUSTNO')\r\n";
        out += "    Left = " + std::to_string(40 + q * 10) + "\r\n    Top = 24\r\n";
        for (int f = 0; f < 30; ++f) {
            const std::string fn = std::to_string(f);
            const bool number = f % 3 == 0;
            out += "    object qryQuery" + qn + "FIELD_" + fn +
                   (number ? ": TIntegerField\r\n" : ": TStringField\r\n");
            out += "      FieldName = 'FIELD_" + fn + "'\r\n";
            out += "      DisplayLabel = 'Field " + fn + "'\r\n";
            if (!number)
                out += "      Size = 40\r\n";
            out += "    end\r\n";
        }
        out += "  end\r\n";
        out += "  object dsQuery" + qn + ": TDataSource\r\n    DataSet = qryQuery" + qn +
               "\r\n    Left = " + std::to_string(40 + q * 10) + "\r\n    Top = 80\r\n  end\r\n";
    }
    out += "end\r\n";
    return out;
}

std::string UnitText(const std::string& unit, const std::string& cls, const std::string& ancestor) {
    return "unit " + unit + ";\r\n\r\ninterface\r\n\r\ntype\r\n  " + cls + " = class(" + ancestor +
           ")\r\n  end;\r\n\r\nimplementation\r\n\r\n{$R *.dfm}\r\n\r\nend.\r\n";
}

struct Fixture {
    fs::path Dir;
    fs::path Project;
    fs::path Tiny;
    std::vector<fs::path> FormFiles;
    size_t Bytes = 0;

    void Write(const std::string& unit, const std::string& cls, const std::string& ancestor,
               const std::string& form, std::string& uses, const std::string& formRef) {
        std::ofstream(Dir / (unit + ".pas"), std::ios::binary) << UnitText(unit, cls, ancestor);
        const fs::path dfm = Dir / (unit + ".dfm");
        std::ofstream(dfm, std::ios::binary) << form;
        FormFiles.push_back(dfm);
        Bytes += form.size();
        uses +=
            (uses.empty() ? "  " : ",\r\n  ") + unit + " in '" + unit + ".pas' {" + formRef + "}";
    }

    Fixture() {
        std::string tmpl = (fs::temp_directory_path() / "zvprojectXXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        Dir = tmpl;
        std::string uses;
        for (int i = 0; i < kDataModules; ++i) {
            const std::string n = std::to_string(i);
            Write("UDm" + n, "TdmMain" + n, "TDataModule", DataModule(i), uses,
                  "dmMain" + n + ": TDataModule");
        }
        for (int i = 0; i < kBaseForms; ++i) {
            const std::string n = std::to_string(i);
            Write("UBase" + n, "TfrmBase" + n, "TForm", BaseForm(i), uses, "frmBase" + n);
        }
        for (int i = 0; i < kInherited; ++i) {
            const std::string n = std::to_string(i);
            const int on = i < kBaseForms ? i : i - kBaseForms;
            const std::string ancestor =
                (i < kBaseForms ? "TfrmBase" : "TfrmInh") + std::to_string(on);
            Write("UInh" + n, "TfrmInh" + n, ancestor, InheritedForm(i, "i"), uses, "frmInh" + n);
        }
        Project = Dir / "Bench.dpr";
        std::ofstream(Project, std::ios::binary) << "program Bench;\r\n\r\nuses\r\n  Forms,\r\n"
                                                 << uses << ";\r\n\r\nbegin\r\nend.\r\n";
        Tiny = Dir / "Tiny.dfm";
        std::ofstream(Tiny, std::ios::binary) << "object A: T\r\nend\r\n";
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
};

Fixture& Data() {
    static Fixture f;
    return f;
}

void Describe(benchmark::State& state) {
    state.counters["modules"] = static_cast<double>(Data().FormFiles.size());
    state.counters["form_MB"] = static_cast<double>(Data().Bytes) / 1e6;
}

void BM_OpenProject(benchmark::State& state) {
    Fixture& d = Data();
    host::TIdeOptions options;
    options.ShowMainWindow = false;
    options.FormStore = std::make_shared<host::TFormFileStore>();
    std::optional<host::TIde> ide;
    ide.emplace(std::move(options));
    size_t components = 0;
    for (auto _ : state) {
        ide->OpenProject(d.Project);
        state.PauseTiming();
        components = 0;
        for (const auto& module : ide->Modules())
            if (module->Root())
                components += static_cast<size_t>(module->Root()->ComponentCount());
        if (ide->Modules().size() != d.FormFiles.size() || !ide->Errors().empty())
            state.SkipWithError("the project did not open whole");
        ide->CloseProject(); // closing is not reading
        state.ResumeTiming();
    }
    Describe(state);
    state.counters["components"] = static_cast<double>(components);
    ide.reset();
    Application->Reset();
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->Iterations(5);

#ifdef ZV_FPC_TEXT2BIN
constexpr const char* kFpcProgram = ZV_FPC_TEXT2BIN;
#else
constexpr const char* kFpcProgram = "";
#endif

// Seconds one run over the files took, or a negative number when it failed.
double RunFpc(const std::vector<fs::path>& files) {
    std::vector<std::string> args = {kFpcProgram, "text2bin"};
    for (const fs::path& file : files) {
        args.push_back(file.string());
        args.push_back((Data().Dir / (file.stem().string() + ".bin")).string());
    }
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid;
    const int rc = posix_spawn(&pid, kFpcProgram, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void BM_FpcObjectTextToBinary(benchmark::State& state) {
    if (!*kFpcProgram) {
        state.SkipWithError("fpc_text2bin was not built (is Free Pascal installed?)");
        return;
    }
    const double tiny = RunFpc({Data().Tiny});
    for (auto _ : state) {
        const double t = RunFpc(Data().FormFiles);
        if (t < 0 || tiny < 0) {
            state.SkipWithError("Free Pascal failed on the generated forms");
            return;
        }
        state.SetIterationTime(std::max(t - tiny, 1e-9));
    }
    Describe(state);
    state.counters["startup_ms"] = tiny * 1e3;
}
BENCHMARK(BM_FpcObjectTextToBinary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return zvbench::RunWithRatios(
        argc, argv,
        {
            {"opening a project of 130 forms and data modules against Free Pascal reading them",
             "BM_OpenProject/iterations:5", "BM_FpcObjectTextToBinary/iterations:5/manual_time",
             2.0},
        });
}
