// Data modules over a database: opening one of 100 active SQLite tables, each dataset
// connecting read-only and describing its table, against opening the same module with the
// same fields spelled out as persistent fields in the form file, side by side in one run.

#include "formtext/formreader.h"
#include "host/formfile/formbinding.h"

#include "platform/controls/datamodule.h"
#include "platform/db/dbengine.h"

#include "ratio.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Times loading a generated data module of tables, once with each table active and once with its
// fields written out. A temporary folder holding one SQLite database is created on first use and
// shared by both runs. Each run builds its module text once, then parses it and builds the
// components anew in every iteration. The column table drives both the SQL schema and the field
// objects, so the two variants describe the same columns.
constexpr int kTables = 100;

struct TColumn {
    const char* Name;
    const char* Sql;
    const char* FieldClass;
    // Appended verbatim, so each line carries its own indentation and newline; an empty string
    // adds nothing.
    const char* Extra; // persistent field's own lines
};
// Sql and the field's class and size must agree within a row: varchar(30) goes with Size = 30,
// numeric(10, 2) with Precision = 10 and Size = 2.
const TColumn kColumns[] = {
    {"Id", "integer primary key", "TIntegerField", ""},
    {"Name", "varchar(30)", "TStringField", "      Size = 30\n"},
    {"Since", "date", "TDateField", ""},
    {"Amount", "numeric(10, 2)", "TBCDField", "      Precision = 10\n      Size = 2\n"},
    {"Notes", "text", "TMemoField", "      BlobType = ftMemo\n"},
    {"Parent", "integer", "TIntegerField", ""},
};

struct TBenchFolder {
    fs::path Dir;
    TBenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "zivuzed-dbbench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so afterwards pattern holds the real path.
        if (!::mkdtemp(pattern.data()))
            std::abort();
        Dir = pattern;
        sqlite3* db = nullptr;
        sqlite3_open((Dir / "bench.sqlite").c_str(), &db);
        std::string script;
        for (int t = 0; t < kTables; ++t) {
            script += "create table t" + std::to_string(t) + " (";
            // The comma is dropped after index 5, the last column, so adding a column means
            // changing that index. The foreign key clause brings its own leading comma; t0 has
            // none, and t7 refers to t6.
            for (const TColumn& c : kColumns)
                script += std::string(c.Name) + " " + c.Sql + (&c == &kColumns[5] ? "" : ", ");
            if (t > 0)
                script += ", foreign key (Parent) references t" + std::to_string(t - 1) + "(Id)";
            script += ");\n";
        }
        sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        SetDatabaseFolder(Dir);
    }
    ~TBenchFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(Dir, ec);
    }
};

TBenchFolder& Folder() {
    static TBenchFolder folder;
    return folder;
}

std::string ModuleText(bool active) {
    std::string text = "object dmBench: TDataModule\n  Height = 480\n  Width = 640\n";
    for (int t = 0; t < kTables; ++t) {
        const std::string name = "tbl" + std::to_string(t);
        text += "  object " + name + ": TTable\n";
        if (active)
            text += "    Active = True\n";
        text += "    DatabaseName = 'bench.sqlite'\n    TableName = 't" + std::to_string(t) + "'\n";
        // The table name prefixes each field's name, giving tbl0Id and tbl1Id, because all tables
        // share the same column names.
        if (!active)
            for (const TColumn& c : kColumns)
                text += std::string("    object ") + name + c.Name + ": " + c.FieldClass +
                        "\n      FieldName = '" + c.Name + "'\n" + c.Extra + "    end\n";
        text += "  end\n";
    }
    return text + "end\n";
}

void OpenModule(benchmark::State& state, bool active) {
    // Creates the database before the timed loop.
    Folder();
    const std::string text = ModuleText(active);
    for (auto _ : state) {
        std::unique_ptr<TFormBinding> binding = TFormBinding::Load(
            ReadFormText(std::string(text), "Bench.dfm"), TDataModule::ClassInfo(), nullptr);
        // Declared after binding, so the components are destroyed before it, within the timed
        // iteration.
        std::unique_ptr<TComponent> root = binding->TakeRoot();
        benchmark::DoNotOptimize(root->ComponentCount());
    }
}

void BM_OpenActiveSqliteTables(benchmark::State& state) {
    OpenModule(state, true);
}
void BM_OpenPersistentFields(benchmark::State& state) {
    OpenModule(state, false);
}
BENCHMARK(BM_OpenActiveSqliteTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPersistentFields)->Unit(benchmark::kMillisecond);

} // namespace

// The benchmarks are matched by name strings, so renaming either function means changing its
// string here.
int main(int argc, char** argv) {
    return zvbench::RunWithRatios(
        argc, argv,
        {
            {"100 active SQLite tables against the same persistent fields",
             "BM_OpenActiveSqliteTables", "BM_OpenPersistentFields", 2.0},
        });
}
