// Form files: our reader and writer on a generated 10 MB form, against Free Pascal's own
// ObjectTextToBinary and ObjectBinaryToText on the same file in the same run, and the peak heap
// of reading it as a multiple of the file's size. The same for the form as the IDE holds it:
// parsed into live components, and written back from them.
//
// Free Pascal's conversions run as a subprocess (the program fpc_text2bin beside this file,
// built by this folder's CMake); the time of converting a one-line form is subtracted as the
// process's start-up. Each of our benchmarks reports "fpc_ratio": Free Pascal's time divided by
// ours, so above 1 means we are faster.

#include "formtext/formbinary.h"
#include "formtext/formreader.h"
#include "formtext/formwriter.h"
#include "host/formfile/formbinding.h"

#include "platform/controls/dbedit.h"
#include "platform/controls/form.h"

#include "ratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <new>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// ---- heap accounting: every allocation of this program, current and peak --------------------

namespace {
std::atomic<size_t> gHeapNow{0};
std::atomic<size_t> gHeapPeak{0};

void* Allocate(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    size_t now = gHeapNow.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) +
                 malloc_usable_size(p);
    size_t peak = gHeapPeak.load(std::memory_order_relaxed);
    while (now > peak && !gHeapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return p;
}

void Release(void* p) {
    if (!p)
        return;
    gHeapNow.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

// Peak heap in use while `work` runs, above what was in use before it.
template <class F> size_t PeakHeapOf(F&& work) {
    size_t before = gHeapNow.load();
    gHeapPeak.store(before);
    work();
    return gHeapPeak.load() - before;
}
} // namespace

void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, size_t) noexcept {
    Release(p);
}

namespace {

using Clock = std::chrono::steady_clock;

// ---- the generated form ------------------------------------------------------------------------

// A data-entry form of the usual kind, repeated: panels of group boxes of labelled, bound edits,
// buttons with glyphs, queries with SQL, grids with columns.
std::string GenerateForm(size_t targetSize) {
    FormDocument doc(FormObjectKind::Object, "frmBench", "TfrmBench");
    FormObject& root = doc.Root();
    root.SetProperty("Left", FormValue::Integer(192));
    root.SetProperty("Top", FormValue::Integer(107));
    root.SetProperty("Caption", FormValue::String("Orders"));
    root.SetProperty("Font.Name", FormValue::String("Tahoma"));
    root.SetProperty("OldCreateOrder", FormValue::Boolean(false));
    std::vector<uint8_t> glyph(666);
    for (size_t i = 0; i < glyph.size(); ++i)
        glyph[i] = static_cast<uint8_t>((i * 7919) >> 3);
    size_t approx = 0;
    for (int p = 0; approx < targetSize; ++p) {
        std::string pn = std::to_string(p);
        FormObject& panel = root.AddChild(FormObjectKind::Object, "pnl" + pn, "TPanel");
        panel.SetProperty("Left", FormValue::Integer(0));
        panel.SetProperty("Top", FormValue::Integer(p * 41));
        panel.SetProperty("Width", FormValue::Integer(785));
        panel.SetProperty("Height", FormValue::Integer(41));
        panel.SetProperty("Align", FormValue::Identifier("alTop"));
        panel.SetProperty("BevelOuter", FormValue::Identifier("bvNone"));
        panel.SetProperty("TabOrder", FormValue::Integer(p));
        for (int g = 0; g < 4; ++g) {
            std::string gn = pn + "_" + std::to_string(g);
            FormObject& box = panel.AddChild(FormObjectKind::Object, "grp" + gn, "TGroupBox");
            box.SetProperty("Left", FormValue::Integer(8 + g * 190));
            box.SetProperty("Top", FormValue::Integer(4));
            box.SetProperty("Caption", FormValue::String("Group " + gn));
            box.SetProperty("Font.Style", FormValue::Set({"fsBold"}));
            box.SetProperty("Anchors", FormValue::Set({"akLeft", "akTop", "akRight"}));
            for (int f = 0; f < 6; ++f) {
                std::string fn = gn + "_" + std::to_string(f);
                FormObject& label = box.AddChild(FormObjectKind::Object, "lbl" + fn, "TLabel");
                label.SetProperty("Left", FormValue::Integer(8));
                label.SetProperty("Top", FormValue::Integer(16 + f * 40));
                label.SetProperty("Width", FormValue::Integer(60));
                label.SetProperty("Height", FormValue::Integer(13));
                label.SetProperty("Caption", FormValue::String("Field " + fn + ":"));
                label.SetProperty("FocusControl", FormValue::Identifier("dbe" + fn));
                FormObject& edit = box.AddChild(FormObjectKind::Object, "dbe" + fn, "TDBEdit");
                edit.SetProperty("Left", FormValue::Integer(8));
                edit.SetProperty("Top", FormValue::Integer(32 + f * 40));
                edit.SetProperty("Width", FormValue::Integer(121));
                edit.SetProperty("Height", FormValue::Integer(21));
                edit.SetProperty("DataField", FormValue::String("FIELD_" + fn));
                edit.SetProperty("DataSource", FormValue::Identifier("dmData.dsOrders"));
                edit.SetProperty("Scale", FormValue::Float(1.25 + f));
                edit.SetProperty("TabOrder", FormValue::Integer(f));
            }
            FormObject& button = box.AddChild(FormObjectKind::Object, "btn" + gn, "TBitBtn");
            button.SetProperty("Caption", FormValue::String("&Post"));
            button.SetProperty("Glyph.Data", FormValue::Binary(glyph));
            FormObject& query = box.AddChild(FormObjectKind::Object, "qry" + gn, "TQuery");
            std::vector<FormValue> sql;
            sql.push_back(FormValue::String("SELECT O.ORDERNO, O.CUSTNO, O.SALEDATE, O.SHIPDATE, "
                                            "O.EMPNO, O.SHIPTOCONTACT, O.ITEMSTOTAL"));
            sql.push_back(FormValue::String("FROM ORDERS O"));
            sql.push_back(FormValue::String("WHERE O.CUSTNO = :CUSTNO AND O.NOTE = 'it''s'"));
            query.SetProperty("SQL.Strings", FormValue::List(std::move(sql)));
            query.SetProperty("Amount", FormValue::Float(12.25, 'c'));
            FormObject& grid = box.AddChild(FormObjectKind::Object, "grd" + gn, "TDBGrid");
            std::vector<FormCollectionItem> columns;
            for (int c = 0; c < 3; ++c)
                columns.emplace_back(std::vector<FormProperty>{
                    FormProperty("Expanded", FormValue::Boolean(false)),
                    FormProperty("FieldName", FormValue::String("COL" + std::to_string(c))),
                    FormProperty("Width", FormValue::Integer(64)),
                    FormProperty("Visible", FormValue::Boolean(true))});
            grid.SetProperty("Columns", FormValue::Collection(std::move(columns)));
        }
        approx += 23000; // roughly one panel's text; the loop ends on the real size below
        if (approx >= targetSize) {
            size_t real = WriteFormText(doc).size();
            if (real < targetSize)
                approx = real;
        }
    }
    return WriteFormText(doc);
}

struct Fixture {
    std::filesystem::path dir;
    std::filesystem::path text; // the 10 MB form
    std::filesystem::path tiny; // a one-line form, for the start-up time
    std::filesystem::path bin;  // Free Pascal's binary form of `text`
    std::filesystem::path out;  // scratch output
    std::string content;

    Fixture() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zvbenchXXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        dir = tmpl;
        text = dir / "Bench.dfm";
        tiny = dir / "Tiny.dfm";
        bin = dir / "Bench.bin";
        out = dir / "Out.dfm";
        content = GenerateForm(10 * 1000 * 1000);
        std::ofstream(text, std::ios::binary) << content;
        std::ofstream(tiny, std::ios::binary) << "object A: T\r\nend\r\n";
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Fixture& Data() {
    static Fixture f;
    return f;
}

// ---- Free Pascal -------------------------------------------------------------------------------

#ifdef ZV_FPC_TEXT2BIN
constexpr const char* kFpcProgram = ZV_FPC_TEXT2BIN;
#else
constexpr const char* kFpcProgram = "";
#endif

// Seconds the program took, or a negative number when it failed.
double RunFpc(const char* mode, const std::filesystem::path& in, const std::filesystem::path& out) {
    std::string program = kFpcProgram, m = mode, i = in.string(), o = out.string();
    char* argv[] = {program.data(), m.data(), i.data(), o.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    auto start = Clock::now();
    pid_t pid;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The median time of the conversion of the big file less that of the tiny one; negative when
// Free Pascal is not there or refuses the file.
double FpcSeconds(const char* mode) {
    Fixture& d = Data();
    std::filesystem::path tinyOut = d.dir / "tiny.out";
    std::filesystem::path in = std::string(mode) == "text2bin" ? d.text : d.bin;
    std::filesystem::path tinyIn = d.tiny;
    if (std::string(mode) == "bin2text") {
        tinyIn = d.dir / "tiny.bin";
        if (RunFpc("text2bin", d.tiny, tinyIn) < 0)
            return -1;
    }
    std::filesystem::path out = std::string(mode) == "text2bin" ? d.bin : d.dir / "back.txt";
    std::vector<double> big, small;
    for (int i = 0; i < 5; ++i) {
        double b = RunFpc(mode, in, out), s = RunFpc(mode, tinyIn, tinyOut);
        if (b < 0 || s < 0)
            return -1;
        big.push_back(b);
        small.push_back(s);
    }
    return std::max(Median(big) - Median(small), 1e-9);
}

double CachedFpcSeconds(const char* mode) {
    static double text2bin = FpcSeconds("text2bin"); // also makes the binary file bin2text reads
    static double bin2text = FpcSeconds("bin2text");
    return std::string(mode) == "text2bin" ? text2bin : bin2text;
}

void ReportAgainstFpc(benchmark::State& state, double ourSeconds, const char* mode) {
    double fpc = CachedFpcSeconds(mode);
    if (fpc > 0) {
        state.counters["fpc_ms"] = fpc * 1e3;
        state.counters["fpc_ratio"] = fpc / ourSeconds;
    }
}

void SetBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Data().content.size()));
    state.counters["file_MB"] = static_cast<double>(Data().content.size()) / 1e6;
}

// ---- our side ----------------------------------------------------------------------------------

void BM_Parse(benchmark::State& state) {
    const std::string& text = Data().content;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string copy = text; // the document takes the text over
        state.ResumeTiming();
        auto start = Clock::now();
        FormDocument doc = ReadFormText(std::move(copy), "Bench.dfm");
        total += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(doc.Root().ChildCount());
        state.PauseTiming(); // freeing the tree is not reading
        { FormDocument gone = std::move(doc); }
        state.ResumeTiming();
    }
    SetBytes(state);
    ReportAgainstFpc(state, total / static_cast<double>(state.iterations()), "text2bin");

    size_t peak = PeakHeapOf([&] {
        FormDocument doc = ReadFormText(std::string(text), "Bench.dfm");
        benchmark::DoNotOptimize(doc.Root().ChildCount());
    });
    state.counters["peak_heap_x_file"] =
        static_cast<double>(peak) / static_cast<double>(text.size());
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

// As Free Pascal's side does: from the file, which is read as well.
void BM_ParseFile(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        FormDocument doc = ReadFormFile(Data().text);
        total += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(doc.Root().ChildCount());
        state.PauseTiming();
        { FormDocument gone = std::move(doc); }
        state.ResumeTiming();
    }
    SetBytes(state);
    ReportAgainstFpc(state, total / static_cast<double>(state.iterations()), "text2bin");
}
BENCHMARK(BM_ParseFile)->Unit(benchmark::kMillisecond);

// The same form as a binary file: the stream turned into the text it stands for, which is then
// read as text is. Free Pascal's side converts the stream to text.
const std::string& BinaryContent() {
    static const std::string bytes = WriteFormBinary(ReadFormText(Data().content, "Bench.dfm"));
    return bytes;
}

void BM_ParseBinary(benchmark::State& state) {
    const std::string& bytes = BinaryContent();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string copy = bytes;
        state.ResumeTiming();
        auto start = Clock::now();
        FormDocument doc = ReadFormText(std::move(copy), "Bench.dfm");
        total += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(doc.Root().ChildCount());
        state.PauseTiming();
        { FormDocument gone = std::move(doc); }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    ReportAgainstFpc(state, total / static_cast<double>(state.iterations()), "bin2text");
    size_t peak = PeakHeapOf([&] {
        FormDocument doc = ReadFormText(std::string(bytes), "Bench.dfm");
        benchmark::DoNotOptimize(doc.Root().ChildCount());
    });
    state.counters["peak_heap_x_file"] =
        static_cast<double>(peak) / static_cast<double>(bytes.size());
}
BENCHMARK(BM_ParseBinary)->Unit(benchmark::kMillisecond);

// A binary form saved after an edit: everything but the edit is copied from the bytes read.
void BM_WriteBinaryUnchanged(benchmark::State& state) {
    FormDocument doc = ReadFormText(BinaryContent(), "Bench.dfm");
    doc.Root().AddChild(FormObjectKind::Object, "dbeNew", "TDBEdit");
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteFormBinary(doc).data());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BinaryContent().size()));
}
BENCHMARK(BM_WriteBinaryUnchanged)->Unit(benchmark::kMillisecond);

// A form saved after an edit: everything but the edit is copied from the text read.
void BM_WriteUnchanged(benchmark::State& state) {
    FormDocument doc = ReadFormText(Data().content, "Bench.dfm");
    doc.Root().AddChild(FormObjectKind::Object, "dbeNew", "TDBEdit");
    double total = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        std::string text = WriteFormText(doc);
        total += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(text.data());
    }
    SetBytes(state);
    ReportAgainstFpc(state, total / static_cast<double>(state.iterations()), "bin2text");
    size_t peak = PeakHeapOf([&] { benchmark::DoNotOptimize(WriteFormText(doc).size()); });
    state.counters["peak_heap_x_file"] =
        static_cast<double>(peak) / static_cast<double>(Data().content.size());
}
BENCHMARK(BM_WriteUnchanged)->Unit(benchmark::kMillisecond);

// Every property formatted anew, as for a form made in the designer rather than read.
void BM_WriteAllAnew(benchmark::State& state) {
    FormDocument doc = ReadFormText(Data().content, "Bench.dfm");
    auto touch = [](auto& self, FormObject& obj) -> void {
        for (FormProperty& p : obj.Properties())
            p.SetValue(FormValue(p.Value()));
        for (FormObject& c : obj.Children())
            self(self, c);
    };
    touch(touch, doc.Root());
    double total = 0;
    bool identical = false;
    for (auto _ : state) {
        auto start = Clock::now();
        std::string text = WriteFormText(doc);
        total += std::chrono::duration<double>(Clock::now() - start).count();
        identical = text == Data().content;
        benchmark::DoNotOptimize(text.data());
    }
    SetBytes(state);
    // The form was generated by this writer, so writing it all anew must give the same text.
    state.counters["identical"] = identical ? 1 : 0;
    ReportAgainstFpc(state, total / static_cast<double>(state.iterations()), "bin2text");
}
BENCHMARK(BM_WriteAllAnew)->Unit(benchmark::kMillisecond);

// Saving streams the text to a temporary file: the peak is the document's, not twice it.
void BM_Save(benchmark::State& state) {
    FormDocument doc = ReadFormText(Data().content, "Bench.dfm");
    doc.Root().AddChild(FormObjectKind::Object, "dbeNew", "TDBEdit");
    for (auto _ : state)
        SaveFormFile(doc, Data().out);
    SetBytes(state);
    size_t peak = PeakHeapOf([&] { SaveFormFile(doc, Data().out); });
    state.counters["peak_heap_x_file"] =
        static_cast<double>(peak) / static_cast<double>(Data().content.size());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// ---- our side, into components -----------------------------------------------------------------

struct TLoadedForm {
    std::unique_ptr<TFormBinding> Binding;
    std::unique_ptr<TComponent> Root;
};

TLoadedForm LoadIntoComponents(std::string text) {
    TLoadedForm form;
    form.Binding =
        TFormBinding::Load(ReadFormText(std::move(text), "Bench.dfm"), TForm::ClassInfo(), nullptr);
    form.Root = form.Binding->TakeRoot();
    return form;
}

// What the IDE does when it opens the form: the text parsed and every object built as a
// component through the property tables, references resolved, Loaded run. Free Pascal's side
// parses into its binary stream, which is less work.
void BM_ParseIntoComponents(benchmark::State& state) {
    const std::string& text = Data().content;
    double total = 0;
    size_t components = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string copy = text;
        state.ResumeTiming();
        auto start = Clock::now();
        TLoadedForm form = LoadIntoComponents(std::move(copy));
        total += std::chrono::duration<double>(Clock::now() - start).count();
        components = static_cast<size_t>(form.Root->ComponentCount());
        state.PauseTiming(); // nor is freeing the components
        { TLoadedForm gone = std::move(form); }
        state.ResumeTiming();
    }
    SetBytes(state);
    state.counters["components"] = static_cast<double>(components);
    ReportAgainstFpc(state, total / static_cast<double>(state.iterations()), "text2bin");
    size_t peak = PeakHeapOf([&] {
        TLoadedForm form = LoadIntoComponents(text);
        benchmark::DoNotOptimize(form.Root->ComponentCount());
    });
    state.counters["peak_heap_x_file"] =
        static_cast<double>(peak) / static_cast<double>(text.size());
}
BENCHMARK(BM_ParseIntoComponents)->Unit(benchmark::kMillisecond);

// What the IDE does when it saves the form after an edit: every component's streamed properties
// compared with what was loaded, the edit written into the document, the text written out.
void BM_WriteFromComponents(benchmark::State& state) {
    TLoadedForm form = LoadIntoComponents(Data().content);
    auto* edit = dynamic_cast<TDBEdit*>(form.Root->FindComponent("dbe0_0_0"));
    int width = 121;
    double total = 0;
    for (auto _ : state) {
        if (edit)
            edit->SetWidth(++width);
        auto start = Clock::now();
        form.Binding->Sync();
        std::string text = WriteFormText(form.Binding->Document());
        total += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(text.data());
    }
    SetBytes(state);
    const double ours = total / static_cast<double>(state.iterations());
    ReportAgainstFpc(state, ours, "bin2text");
    if (double text2bin = CachedFpcSeconds("text2bin"); text2bin > 0)
        state.counters["fpc_text2bin_ratio"] = text2bin / ours;
    size_t peak = PeakHeapOf([&] {
        form.Binding->Sync();
        benchmark::DoNotOptimize(WriteFormText(form.Binding->Document()).size());
    });
    state.counters["peak_heap_x_file"] =
        static_cast<double>(peak) / static_cast<double>(Data().content.size());
}
BENCHMARK(BM_WriteFromComponents)->Unit(benchmark::kMillisecond);

// ---- Free Pascal's side, on its own lines of the report -------------------------------------

void FpcBenchmark(benchmark::State& state, const char* mode) {
    if (!*kFpcProgram) {
        state.SkipWithError("fpc_text2bin was not built (is Free Pascal installed?)");
        return;
    }
    CachedFpcSeconds("text2bin"); // the binary file must exist before bin2text
    Fixture& d = Data();
    bool text2bin = std::string(mode) == "text2bin";
    double tiny = -1;
    std::filesystem::path tinyIn = d.tiny, tinyOut = d.dir / "tiny.out";
    if (!text2bin) {
        tinyIn = d.dir / "tiny.bin";
        RunFpc("text2bin", d.tiny, tinyIn);
    }
    tiny = RunFpc(mode, tinyIn, tinyOut);
    for (auto _ : state) {
        double t = RunFpc(mode, text2bin ? d.text : d.bin, d.dir / "fpc.out");
        if (t < 0 || tiny < 0) {
            state.SkipWithError("Free Pascal failed on the generated form");
            return;
        }
        state.SetIterationTime(std::max(t - tiny, 1e-9));
    }
    SetBytes(state);
    state.counters["startup_ms"] = tiny * 1e3;
}

void BM_FpcObjectTextToBinary(benchmark::State& state) {
    FpcBenchmark(state, "text2bin");
}
BENCHMARK(BM_FpcObjectTextToBinary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FpcObjectBinaryToText(benchmark::State& state) {
    FpcBenchmark(state, "bin2text");
}
BENCHMARK(BM_FpcObjectBinaryToText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- peak memory of a fresh process ------------------------------------------------------------

// The resident set of a process that only reads the form, measured by the kernel: everything
// the reader costs, allocator slack included, above the process's own start-up.
void BM_ReadPeakRss(benchmark::State& state) {
    for (auto _ : state) {
        std::string self = "/proc/self/exe", flag = "--zv-read-peak-rss",
                    file = Data().text.string();
        char* argv[] = {self.data(), flag.data(), file.data(), nullptr};
        int fds[2];
        if (::pipe(fds) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        pid_t pid;
        int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        char buf[128] = {};
        ssize_t n = rc == 0 ? ::read(fds[0], buf, sizeof buf - 1) : -1;
        ::close(fds[0]);
        if (rc == 0)
            ::waitpid(pid, nullptr, 0);
        long before = 0, after = 0;
        if (n <= 0 || std::sscanf(buf, "%ld %ld", &before, &after) != 2) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        state.counters["rss_growth_x_file"] = static_cast<double>(after - before) * 1024.0 /
                                              static_cast<double>(Data().content.size());
    }
}
BENCHMARK(BM_ReadPeakRss)->Iterations(1)->Unit(benchmark::kMillisecond);

// The process's peak resident set in kB. Not getrusage's ru_maxrss: that one starts from the
// parent's peak, which a spawned process inherits.
long PeakRssKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
            break;
    std::fclose(f);
    return kb;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--zv-read-peak-rss") {
        long before = PeakRssKb();
        FormDocument doc = ReadFormFile(argv[2]);
        benchmark::DoNotOptimize(doc.Root().ChildCount());
        std::printf("%ld %ld\n", before, PeakRssKb());
        return 0;
    }
    // A binary file is read through the text it stands for: that text's reading, and making
    // the text (of twice the binary file's size) first.
    return zvbench::RunWithRatios(
        argc, argv, {{"binary form read / text form read", "BM_ParseBinary", "BM_Parse", 3.0}});
}
