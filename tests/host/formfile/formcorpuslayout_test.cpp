// How many controls of real forms stand where they belong once the stand-in IDE has read them:
// a Lazarus form's where the Lazarus component library itself puts them (its layout run on the
// same files under a virtual X server), a Delphi form's where its file puts them. Over the
// shared corpus and project; the share is printed (ZIVUZED_LIST_MISPLACED=1 lists the controls
// that stand elsewhere).

#include "formtext/formreader.h"
#include "host/formfile/formbinding.h"
#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"
#include "host/project/project.h"
#include "support/formtestutil.h"

#include "platform/controls/control.h"
#include "platform/controls/form.h"
#include "platform/controls/wincontrol.h"
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using formtest::TPlace;

struct TFileBounds {
    std::optional<int> Left, Top, Width, Height;
};

const FormObject* FindObject(const FormObject& object, std::string_view name) {
    for (const FormObject& child : object.Children()) {
        if (SameText(child.Name(), name))
            return &child;
        if (const FormObject* found = FindObject(child, name))
            return found;
    }
    return nullptr;
}

std::optional<int> IntegerOf(const FormObject& object, std::string_view name) {
    const FormProperty* p = object.FindProperty(name);
    if (!p || p->Value().Kind() != FormValueKind::Integer)
        return std::nullopt;
    return static_cast<int>(p->Value().AsInteger());
}

// What the files say of a component's bounds, each later file over the earlier ones.
TFileBounds FileBoundsOf(const std::vector<const FormDocument*>& files, std::string_view name) {
    TFileBounds b;
    for (const FormDocument* doc : files)
        if (const FormObject* o = FindObject(doc->Root(), name)) {
            for (auto [prop, slot] : {std::pair{"Left", &b.Left}, std::pair{"Top", &b.Top},
                                      std::pair{"Width", &b.Width}, std::pair{"Height", &b.Height}})
                if (auto v = IntegerOf(*o, prop))
                    *slot = v;
        }
    return b;
}

bool Near(int a, int b) {
    return std::abs(a - b) <= 2;
}

bool Agrees(const TFileBounds& file, const TPlace& place) {
    return (!file.Left || Near(*file.Left, place.Left)) &&
           (!file.Top || Near(*file.Top, place.Top)) &&
           (!file.Width || Near(*file.Width, place.Width)) &&
           (!file.Height || Near(*file.Height, place.Height));
}

// Where a control stands on its form, and its size: the Left and Top that give it differ where
// parents measure their client areas differently (a Lazarus tab sheet lies at 0,0 in its page
// control's).
bool Agrees(const TPlace& a, const TPlace& b) {
    return Near(a.Width, b.Width) && Near(a.Height, b.Height) && Near(a.X, b.X) && Near(a.Y, b.Y);
}

std::string Text(const TPlace& p) {
    return std::to_string(p.Left) + "," + std::to_string(p.Top) + " " + std::to_string(p.Width) +
           "x" + std::to_string(p.Height) + " at " + std::to_string(p.X) + "," +
           std::to_string(p.Y);
}

// Our controls of a form by name, each with its place.
std::map<std::string, TPlace, std::less<>> PlacesOf(TComponent* root) {
    std::map<std::string, TPlace, std::less<>> places;
    auto* form = dynamic_cast<TWinControl*>(root);
    if (!form)
        return places;
    const TPoint origin = form->ClientOrigin();
    for (int i = 0; i < root->ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(root->Components(i));
        if (!c || !c->Parent())
            continue;
        const TPoint p = c->Parent()->ClientOrigin();
        places[UpperCase(c->Name())] = {c->Left(),
                                        c->Top(),
                                        c->Width(),
                                        c->Height(),
                                        p.X - origin.X + c->Left(),
                                        p.Y - origin.Y + c->Top()};
    }
    return places;
}

struct TLaidOutForm {
    fs::path File;
    std::vector<const FormDocument*> Files; // base first, its own last
    std::map<std::string, TPlace, std::less<>> Ours;
};

struct TCount {
    int Standing = 0;
    int Counted = 0;
    std::vector<std::string> Misplaced;
    void Add(bool standing, const std::string& what) {
        ++Counted;
        if (standing)
            ++Standing;
        else
            Misplaced.push_back(what);
    }
    double Share() const { return Counted ? 100.0 * Standing / Counted : 100.0; }
};

TEST(FormCorpusLayout, ControlsStandWhereTheirFileAndTheLibrarysRulesPutThem) {
    ZV_SKIP_WITHOUT_CORPUS();
    const fs::path project =
        (testsupport::SharedDir() / "projects/t2ti-erp-lazarus").lexically_normal();
    auto store = std::make_shared<host::TFormFileStore>();
    host::TIde ide(host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = store});
    std::vector<FormDocument> corpus;
    std::vector<TLaidOutForm> forms;
    for (const fs::path& file : formtest::CorpusFiles()) {
        fs::path unit = file;
        unit.replace_extension(".pas");
        host::TModule* module = ide.OpenFile(unit);
        if (!module || !module->Root())
            continue;
        corpus.push_back(ReadFormFile(file));
        forms.push_back({file, {}, PlacesOf(module->Root())});
    }
    if (fs::is_directory(project)) {
        ide.OpenProject(project / "Retaguarda/Cliente/Cadastros/T2TiERP_Cadastros.lpi");
        // The forms of the project's other programs too, each beside its unit.
        for (const auto& e : fs::recursive_directory_iterator(project)) {
            if (!SameText(e.path().extension().string(), ".lfm"))
                continue;
            fs::path unit = e.path();
            unit.replace_extension(".pas");
            if (fs::exists(unit) && !ide.FindModule(unit))
                ide.OpenFile(unit);
        }
    }
    std::vector<std::vector<fs::path>> lazarus;
    size_t next = 0;
    for (TLaidOutForm& form : forms)
        form.Files = {&corpus[next++]};
    for (const auto& module : ide.Modules()) {
        TComponent* root = module->Root();
        TFormBinding* binding = root ? store->BindingOf(root) : nullptr;
        if (!binding || module->FileName().string().find("t2ti-erp-lazarus") == std::string::npos)
            continue;
        TLaidOutForm form{
            *host::TFormFileStore::FormFileOf(module->FileName()), {}, PlacesOf(root)};
        for (const auto& doc : binding->Ancestry())
            form.Files.push_back(doc.get());
        form.Files.push_back(&binding->Document());
        forms.push_back(std::move(form));
    }
    for (const TLaidOutForm& form : forms)
        if (SameText(form.File.extension().string(), ".lfm")) {
            std::vector<fs::path> files;
            for (const FormDocument* doc : form.Files)
                files.push_back(doc->FileName());
            lazarus.push_back(std::move(files));
        }
    const formtest::CheckResult run = formtest::RunLclBounds(lazarus);
    if (run.ExitCode == 3)
        GTEST_SKIP() << "skipped: the Lazarus component library or Xvfb is not installed";
    const auto reference = formtest::ParseLclBounds(run.Output);

    TCount lfm, dfm;
    for (const TLaidOutForm& form : forms) {
        const bool isLazarus = SameText(form.File.extension().string(), ".lfm");
        const auto found = reference.find(fs::path(form.Files.back()->FileName()));
        // A data module has no controls to lay out.
        if (isLazarus && found == reference.end() && form.Ours.empty())
            continue;
        if (isLazarus && found == reference.end()) {
            ADD_FAILURE() << "the library did not lay out " << form.File.string();
            continue;
        }
        for (const auto& [name, ours] : form.Ours) {
            const TFileBounds file = FileBoundsOf(form.Files, name);
            const std::string where = form.File.filename().string() + " " + name + ": ";
            if (!isLazarus) {
                if (file.Left && file.Top)
                    dfm.Add(Agrees(file, ours), where + Text(ours));
                continue;
            }
            const auto lcl = found->second.find(name);
            // Counted where the library keeps the control at its file's bounds.
            if (lcl == found->second.end() || !Agrees(file, lcl->second))
                continue;
            lfm.Add(Agrees(ours, lcl->second),
                    where + Text(ours) + ", the library: " + Text(lcl->second));
        }
    }
    const int standing = lfm.Standing + dfm.Standing, counted = lfm.Counted + dfm.Counted;
    const double share = counted ? 100.0 * standing / counted : 100.0;
    std::printf("controls standing where they belong: Lazarus %d of %d (%.1f %%), Delphi %d of %d "
                "(%.1f %%), all %d of %d (%.1f %%)\n",
                lfm.Standing, lfm.Counted, lfm.Share(), dfm.Standing, dfm.Counted, dfm.Share(),
                standing, counted, share);
    if (std::getenv("ZIVUZED_LIST_MISPLACED"))
        for (const TCount* c : {&lfm, &dfm})
            for (const std::string& m : c->Misplaced)
                std::printf("  %s\n", m.c_str());
    EXPECT_GT(lfm.Counted, 1000);
    EXPECT_GT(dfm.Counted, 300);
    // The share reached so far, kept from falling back; the aim is 99 %.
    EXPECT_GE(share, 99.9);
}

} // namespace
