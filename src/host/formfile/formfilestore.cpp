#include "host/formfile/formfilestore.h"

#include "host/formfile/usesclause.h"
#include "host/palette/classunits.h"

#include "formtext/formbinary.h"
#include "formtext/formreader.h"
#include "formtext/formwriter.h"
#include "host/formfile/designedroot.h"
#include "host/formfile/formancestry.h"
#include "host/formfile/formbinding.h"
#include "host/formfile/unitsource.h"
#include "host/project/formresource.h"
#include "host/project/idesite.h"

#include "platform/classes/changegeneration.h"
#include "platform/classes/component.h"
#include "platform/controls/control.h"
#include "platform/rtl/filetext.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

namespace host {

namespace fs = std::filesystem;

namespace {

// A root whose file says nothing of its ancestor looks like a form when it has a form's
// client size or caption, or holds a control; a data module has none of these.
bool LooksLikeForm(const FormObject& root) {
    for (const char* p : {"ClientHeight", "ClientWidth", "Caption"})
        if (root.FindProperty(p))
            return true;
    for (const FormObject& child : root.Children()) {
        TClass cls = GetClass(child.ClassName());
        if (cls && cls->InheritsFrom(TControl::ClassInfo()))
            return true;
    }
    return false;
}

TClass FamilyOf(TClass cls) {
    if (cls && cls->InheritsFrom(TDataModule::ClassInfo()))
        return TDataModule::ClassInfo();
    if (cls && cls->InheritsFrom(TCustomForm::ClassInfo()))
        return TForm::ClassInfo();
    return nullptr;
}

// TForm or TDataModule: what the unit declares the form's class to derive from, or, for an
// ancestor the stand-in does not have (a form of the project's own, a web module) or a unit that
// does not say, what the project and the file suggest.
TClass AncestorOf(std::string_view className, const std::string& unitText, const TProjectUnit& unit,
                  const FormObject* root) {
    if (!unitText.empty())
        if (auto decl = unitsource::FindClass(unitText, className))
            if (TClass family = FamilyOf(GetClass(decl->Ancestor)))
                return family;
    if (unit.IsDataModule())
        return TDataModule::ClassInfo();
    if (root && !LooksLikeForm(*root))
        return TDataModule::ClassInfo();
    return TForm::ClassInfo();
}

} // namespace

namespace {

// A document of its own with what the document holds now, in its format: a binary form stays
// binary when the copy is saved.
FormDocument CopyOf(const FormDocument& doc) {
    if (doc.Format() == FormFileFormat::Binary)
        return ReadFormBinary(WriteFormBinary(doc), doc.FileName(), doc.Flavour());
    return ReadFormText(WriteFormText(doc), doc.FileName(), doc.Flavour());
}

} // namespace

TFormFileStore::TFormFileStore() = default;

TFormFileStore::~TFormFileStore() = default;

namespace {

// Not only regular files: a FIFO or a device of a form file's name is the form file, which the
// reader then refuses with a message, rather than a missing one that the first save replaces.
bool IsFormFileEntry(const fs::file_status& status) {
    return fs::exists(status) && !fs::is_directory(status);
}

} // namespace

std::optional<fs::path> TFormFileStore::FormFileOf(const fs::path& unitFile) {
    return UnitFormFile(unitFile, TProjectKind::Unknown);
}

TProjectKind TFormFileStore::ProjectKind() const {
    const TProject* project = Site() ? Site()->OpenedProject() : nullptr;
    return project ? ProjectKindOf(project->FileName()) : TProjectKind::Unknown;
}

std::optional<fs::path> TFormFileStore::FindFormFile(const fs::path& unitFile, bool* named,
                                                     const std::string* unitText) {
    if (FProjectLoads == 0 || IsFormFileExtension(unitFile.extension().string()))
        return UnitFormFile(unitFile, ProjectKind(), named);
    std::vector<std::string> names =
        NamedFormFiles(unitText ? *unitText : ReadFileText(unitFile).value_or(std::string()),
                       unitFile.stem().string(), ProjectKind());
    if (named)
        *named = !names.empty();
    if (names.empty())
        for (const char* ext : {".dfm", ".lfm"})
            names.push_back(unitFile.stem().string() + ext);
    std::error_code ec;
    for (const std::string& name : names)
        if (const fs::path exact = unitFile.parent_path() / name;
            IsFormFileEntry(fs::status(exact, ec)))
            return exact;
    // A project's units mostly share a folder, and most have no form: listing that folder for
    // each of them would cost the square of their number.
    auto listing = FListings.find(unitFile.parent_path());
    if (listing == FListings.end()) {
        listing =
            FListings.emplace(unitFile.parent_path(), decltype(FListings)::mapped_type()).first;
        for (const auto& e : fs::directory_iterator(unitFile.parent_path(), ec))
            if (IsFormFileEntry(e.status(ec)) && IsFormFileExtension(e.path().extension().string()))
                listing->second.emplace(UpperCase(e.path().filename().string()), e.path());
    }
    // Among spellings of one name, the first by name.
    for (const std::string& name : names) {
        std::optional<fs::path> found;
        auto [from, to] = listing->second.equal_range(UpperCase(name));
        for (auto it = from; it != to; ++it)
            if (!found || it->second < *found)
                found = it->second;
        if (found)
            return found;
    }
    return std::nullopt;
}

void TFormFileStore::BeginProjectLoad() {
    if (++FProjectLoads == 1)
        FFinder.reset(); // one made for a file opened alone knows another project
}

void TFormFileStore::EndProjectLoad() {
    if (--FProjectLoads == 0) {
        FListings.clear();
        FFinder.reset();
    }
}

TFormAncestryFinder& TFormFileStore::AncestryFinder(const TProjectUnit& unit) {
    if (FFinder && FProjectLoads > 0)
        return *FFinder;
    std::vector<fs::path> units, folders;
    const TProject* project = Site() ? Site()->OpenedProject() : nullptr;
    if (project) {
        for (const TProjectUnit& u : project->Units())
            units.push_back(u.FileName);
        // A Lazarus project's shared ancestors live in the folders of its search path, which
        // are looked in before the project's own folder.
        folders = project->SearchPath();
        folders.push_back(project->Folder());
    }
    if (!project || unit.FileName.parent_path() != project->Folder())
        folders.push_back(unit.FileName.parent_path());
    TFileFilter mayRead;
    if (Site())
        mayRead = [site = Site()](const fs::path& file) {
            try {
                site->CheckFile(file);
                return true;
            } catch (const EFileAccessError&) {
                return false;
            }
        };
    FFinder = std::make_unique<TFormAncestryFinder>(
        TClassUnits(std::move(units), std::move(folders), std::move(mayRead)),
        [this](const fs::path& unitFile) {
            std::optional<fs::path> file = FindFormFile(unitFile);
            if (file)
                CheckFile(*file);
            return file;
        },
        // While a project loads, what its modules have is what their files have.
        [this](std::string_view className) {
            return FProjectLoads > 0 ? nullptr : OpenDocument(className);
        });
    return *FFinder;
}

void TFormFileStore::Purge() {
    // A binding whose root is gone finds nothing and is found by nothing, so keeping it a while
    // changes nothing but memory; purging at every load would walk all the project's forms.
    if (FEntries.size() < FPurgeAt)
        return;
    std::erase_if(FReferring, [](const TFormBinding* b) { return !b->Root(); });
    std::erase_if(FEntries, [](const TEntry& e) { return !e.Binding->Root(); });
    FPurgeAt = 2 * FEntries.size() + 16;
}

void TFormFileStore::NoteReferring(TEntry& entry, bool always) {
    if (!entry.Referring && (always || entry.Binding->RefersToOtherModules())) {
        entry.Referring = true;
        FReferring.push_back(entry.Binding.get());
    }
}

TFormFileStore::TEntry* TFormFileStore::EntryOf(const TComponent* root) {
    Purge();
    auto it = std::find_if(FEntries.begin(), FEntries.end(),
                           [root](const TEntry& e) { return e.Binding->Root() == root; });
    return it == FEntries.end() ? nullptr : &*it;
}

TFilePlace TFormFileStore::FilePlaceOf(const TComponent& component) const {
    const TComponent* root = component.Owner();
    // Without the purge: a look-up that changes nothing, asked for every icon drawn.
    auto it = std::find_if(FEntries.begin(), FEntries.end(),
                           [root](const TEntry& e) { return root && e.Binding->Root() == root; });
    if (it == FEntries.end())
        return {};
    const TFormBinding& binding = *it->Binding;
    TFilePlace place;
    place.Held = binding.FileHolderOf(&component) != nullptr;
    const FormObject* object = binding.ObjectOf(&component);
    const FormProperty* left = object ? object->FindProperty("Left") : nullptr;
    const FormProperty* top = object ? object->FindProperty("Top") : nullptr;
    if (left && top && left->Value().Kind() == FormValueKind::Integer &&
        top->Value().Kind() == FormValueKind::Integer)
        place.Position = TPoint{static_cast<int>(left->Value().AsInteger()),
                                static_cast<int>(top->Value().AsInteger())};
    return place;
}

std::vector<TComponent*> TFormFileStore::NameSharers(TComponent& root) {
    TEntry* mine = EntryOf(&root);
    if (!mine)
        return {};
    const std::vector<std::string> ancestors = mine->Binding->AncestorClasses();
    const std::string className = root.ClassName();
    auto among = [](const std::vector<std::string>& classes, std::string_view name) {
        return std::any_of(classes.begin(), classes.end(),
                           [name](const std::string& c) { return SameText(c, name); });
    };
    std::vector<TComponent*> sharers;
    for (const TEntry& e : FEntries)
        if (TComponent* other = e.Binding->Root(); other && other != &root)
            if (among(ancestors, other->ClassName()) ||
                among(e.Binding->AncestorClasses(), className))
                sharers.push_back(other);
    return sharers;
}

TFormBinding* TFormFileStore::BindingOf(const TComponent* root) {
    TEntry* entry = EntryOf(root);
    if (!entry)
        return nullptr;
    NoteReferring(*entry, true);
    return entry->Binding.get();
}

TComponent* TFormFileStore::FindModuleRoot(std::string_view name) const {
    for (const TEntry& e : FEntries)
        if (TComponent* root = e.Binding->Root(); root && SameText(root->Name(), name))
            return root;
    return Site() ? Site()->FindModuleRoot(name) : nullptr;
}

std::unique_ptr<TComponent> TFormFileStore::LoadForm(const TProjectUnit& unit) {
    Purge();
    auto find = [this](std::string_view name) { return FindModuleRoot(name); };
    CheckFile(unit.FileName);
    std::optional<std::string> unitInstead = TakeInstead(unit.FileName);
    const std::string unitText =
        unitInstead ? std::move(*unitInstead) : ReadFileText(unit.FileName).value_or(std::string());
    bool named = false;
    std::optional<fs::path> formFile = FindFormFile(unit.FileName, &named, &unitText);
    if (formFile)
        CheckFile(*formFile);
    if (!formFile && named) {
        // Nothing stands in for a form file the unit names: a save would write one the user
        // never had, of another library's kind perhaps.
        FNotes.push_back(
            unit.FileName.filename().string() + ": the form file it names (" +
            NamedFormFiles(unitText, unit.FileName.stem().string(), ProjectKind()).front() +
            ") is not in its folder; the unit opens without a form");
        return nullptr;
    }
    if (!formFile) {
        if (!unit.HasForm())
            return nullptr;
        // Declared with a form that has no file yet: an empty one, written on the first save.
        const std::string className = "T" + unit.FormName;
        TClass ancestor = AncestorOf(className, unitText, unit, nullptr);
        std::unique_ptr<TComponent> root;
        if (ancestor == TDataModule::ClassInfo()) {
            root = std::make_unique<TDesignedDataModule>(DesignedClass(className, ancestor));
        } else {
            auto form = std::make_unique<TDesignedForm>(DesignedClass(className, ancestor));
            form->SetCaption(unit.FormName);
            root = std::move(form);
        }
        root->SetName(unit.FormName);
        if (auto* form = dynamic_cast<TCustomForm*>(root.get()))
            form->AfterConstruction();
        else if (auto* module = dynamic_cast<TDataModule*>(root.get()))
            module->AfterConstruction();
        FEntries.push_back(
            {TFormBinding::Adopt(*root, FormFlavour::Delphi, className, find), ".dfm", false, {}});
        return root;
    }
    std::optional<std::string> formInstead = TakeInstead(*formFile);
    std::string readOnly;
    std::unique_ptr<TFormBinding> binding =
        Build(formInstead ? ReadFormText(std::move(*formInstead), formFile->string())
                          : ReadFormFile(*formFile),
              unit, unitText, *formFile, &readOnly);
    std::unique_ptr<TComponent> root = binding->TakeRoot();
    if (!readOnly.empty())
        FNotes.push_back(readOnly);
    for (std::string& note : binding->TakeNotes())
        FNotes.push_back(std::move(note));
    for (TFormBinding* referring : FReferring)
        referring->ModuleOpened(*root);
    FEntries.push_back({std::move(binding),
                        formFile->extension().string(),
                        false,
                        formFile->stem().string(),
                        {},
                        {},
                        std::move(readOnly)});
    NoteReferring(FEntries.back(), false);
    return root;
}

std::unique_ptr<TFormBinding> TFormFileStore::Build(FormDocument doc, const TProjectUnit& unit,
                                                    const std::string& unitText,
                                                    const fs::path& formFile,
                                                    std::string* readOnly) {
    auto find = [this](std::string_view name) { return FindModuleRoot(name); };
    TClass ancestor = AncestorOf(doc.Root().ClassName(), unitText, unit, &doc.Root());
    TFormAncestry ancestry;
    ancestry.ForeignClasses = IsFireMonkeyFormFile(formFile);
    // A form file read without its unit says nothing of its ancestry: its `inherited` entries
    // and frames are kept as they are.
    std::optional<unitsource::TClassDecl> decl;
    if (!unitText.empty())
        decl = unitsource::FindClass(unitText, doc.Root().ClassName());
    if (decl) {
        TFormAncestryFinder& finder = AncestryFinder(unit);
        if (doc.Root().Kind() == FormObjectKind::Inherited) {
            TClass base = nullptr;
            try {
                ancestry.Ancestors = finder.Ancestors(doc.Root().ClassName(), decl->Ancestor, base);
            } catch (const EAncestorNotFound& e) {
                // Drawn from its own entries, which are not all it has: written back, it would
                // lose what the ancestor gives it.
                if (readOnly)
                    *readOnly = formFile.filename().string() + ": " + e.what() +
                                "; the form opens read-only, and changes to it are refused";
                ancestry.Ancestors.clear();
            } catch (const EFormLoadError& e) {
                throw EFormLoadError(doc.PlaceOf(doc.Root().SourceText().data()) + ": " + e.what());
            }
            if (TClass family = FamilyOf(base))
                ancestor = family;
        }
        ancestry.FrameFiles = [&finder](std::string_view frameClass) {
            return finder.FrameFiles(frameClass);
        };
    }
    return TFormBinding::Load(std::move(doc), ancestor, find, std::move(ancestry));
}

std::shared_ptr<const FormDocument> TFormFileStore::OpenDocument(std::string_view className) {
    for (TEntry& e : FEntries) {
        if (!e.Binding->Root() || !SameText(e.Binding->Document().Root().ClassName(), className))
            continue;
        e.Binding->Sync();
        NoteReferring(e, false);
        // A copy: the module goes on changing its own.
        const FormDocument& now = e.Binding->Document();
        return std::make_shared<const FormDocument>(CopyOf(now));
    }
    return nullptr;
}

std::vector<TComponent*> TFormFileStore::BuiltOn(TComponent& root) {
    TEntry* changed = EntryOf(&root);
    if (!changed)
        return {};
    // A sync in the middle of an add would write the new components' properties in another
    // order than the save after it does: only a form that others are built on is synced here.
    const std::string className(changed->Binding->Document().Root().ClassName());
    if (std::none_of(FEntries.begin(), FEntries.end(), [&](const TEntry& e) {
            return e.Binding->Root() && e.Binding.get() != changed->Binding.get() &&
                   e.Binding->BuiltOnOtherThan(className, nullptr);
        }))
        return {};
    changed->Binding->Sync();
    NoteReferring(*changed, false);
    const FormDocument& now = changed->Binding->Document();
    std::vector<TComponent*> roots;
    for (const TEntry& e : FEntries)
        if (TComponent* other = e.Binding->Root();
            other && other != &root && e.Binding->BuiltOnOtherThan(className, &now))
            roots.push_back(other);
    return roots;
}

std::unique_ptr<TComponent> TFormFileStore::Rebuild(TComponent& root, const TProjectUnit& unit) {
    TEntry* entry = EntryOf(&root);
    if (!entry)
        return nullptr;
    TFormBinding& old = *entry->Binding;
    old.Sync();
    // The text the module would save now: its own changes against what it was built on.
    FormDocument doc = CopyOf(old.Document());
    const fs::path formFile = FindFormFile(unit.FileName).value_or(SaveTarget(*entry, unit));
    const std::string unitText = ReadFileText(unit.FileName).value_or(std::string());
    std::string readOnly;
    std::unique_ptr<TFormBinding> binding =
        Build(std::move(doc), unit, unitText, formFile, &readOnly);
    entry->ReadOnly = std::move(readOnly);
    // What the old one still had to write into the unit on save is the new one's to write.
    binding->KeepFieldChanges(old.TakeFieldChanges());
    std::unique_ptr<TComponent> rebuilt = binding->TakeRoot();
    std::erase(FReferring, &old);
    entry->Binding = std::move(binding);
    entry->Referring = false;
    NoteReferring(*entry, false);
    return rebuilt;
}

void TFormFileStore::Rebuilt(TComponent& root) {
    // The other forms' references into the old root went with it.
    for (TFormBinding* referring : FReferring)
        if (referring->Root() != &root)
            referring->ModuleOpened(root);
}

TFormFileStore::TEntry& TFormFileStore::Bind(TComponent& root, const TProjectUnit& unit) {
    if (TEntry* entry = EntryOf(&root))
        return *entry;
    // A form this store did not load: written anew, in the flavour of the file it replaces.
    std::string ext = ".dfm";
    std::string stem;
    if (std::optional<fs::path> existing = FormFileOf(unit.FileName)) {
        ext = existing->extension().string();
        stem = existing->stem().string();
    }
    FormFlavour flavour = FormFlavourOf(ext);
    const std::string className =
        root.ClassType() == TForm::ClassInfo() || root.ClassType() == TDataModule::ClassInfo()
            ? "T" + root.Name()
            : root.ClassName();
    FEntries.push_back(
        {TFormBinding::Adopt(root, flavour, className,
                             [this](std::string_view n) { return FindModuleRoot(n); }),
         ext, false, std::move(stem)});
    return FEntries.back();
}

namespace {

// The component's root and the entry that binds it, without the purge (a look-up).
const TComponent* RootOf(const TComponent& component) {
    return component.Owner() ? component.Owner() : &component;
}

} // namespace

std::string TFormFileStore::HandlerName(const TComponent& component, std::string_view event) const {
    const TComponent* root = RootOf(component);
    for (const TEntry& e : FEntries)
        if (e.Binding->Root() == root)
            return e.Binding->HandlerName(&component, event);
    return {};
}

bool TFormFileStore::SetHandlerName(TComponent& component, std::string_view event,
                                    const std::string& handler, bool made) {
    TEntry* entry = EntryOf(RootOf(component));
    if (!entry || !entry->Binding->SetHandlerName(&component, event, handler))
        return false;
    // The handler shows in the Object Inspector as the component's.
    NoteDamage(&component);
    if (made)
        entry->MadeHandlers.push_back(handler);
    return true;
}

bool TFormFileStore::IsLazarusForm(const TComponent& root) const {
    for (const TEntry& e : FEntries)
        if (e.Binding->Root() == &root)
            return FormFlavourOf(e.Extension) == FormFlavour::Lazarus;
    return false;
}

std::string TFormFileStore::ReadOnlyReason(const TComponent& root) const {
    for (const TEntry& e : FEntries)
        if (e.Binding->Root() == &root)
            return e.ReadOnly;
    return {};
}

std::string TFormFileStore::UnitSourceToSave(TComponent& root, const TProjectUnit& unit,
                                             const std::string& source) {
    TEntry& entry = Bind(root, unit);
    if (!entry.ReadOnly.empty())
        throw EFileAccessError(entry.ReadOnly);
    TFormBinding& binding = *entry.Binding;
    binding.Sync();
    NoteReferring(entry, false);
    const std::string className(binding.Document().Root().ClassName());
    // Handlers whose bodies are still empty go, from the unit and the form, as both IDEs do.
    std::vector<std::string> empty;
    for (const std::string& name : unitsource::EmptyMethods(source, className))
        if (std::any_of(entry.MadeHandlers.begin(), entry.MadeHandlers.end(),
                        [&](const std::string& made) { return SameText(made, name); }))
            empty.push_back(name);
    binding.RemoveHandlers(empty);
    const std::string kept = unitsource::RemoveMethods(source, className, empty);
    std::vector<unitsource::TFieldChange> changes = binding.TakeFieldChanges();
    if (changes.empty() || kept.empty())
        return kept;
    // The units that declare the new components' classes, for the unit to compile.
    const TUnitFlavour flavour = FormFlavourOf(entry.Extension) == FormFlavour::Lazarus
                                     ? TUnitFlavour::Lazarus
                                     : TUnitFlavour::Delphi;
    std::vector<std::string> needed;
    for (const unitsource::TFieldChange& change : changes)
        if (change.Kind == unitsource::TFieldChange::Add)
            needed.push_back(DeclaringUnit(change.Value, flavour));
    const std::string changed = unitsource::ApplyFieldChanges(kept, className, changes);
    const std::vector<std::string> before = usesclause::UsedUnits(changed);
    std::string text = usesclause::AddUsedUnits(changed, needed);
    auto among = [](const std::vector<std::string>& units, const std::string& unit) {
        return std::any_of(units.begin(), units.end(),
                           [&unit](const std::string& u) { return SameText(u, unit); });
    };
    for (const std::string& unit : usesclause::UsedUnits(text))
        if (!among(before, unit) && !among(entry.AddedUnits, unit))
            entry.AddedUnits.push_back(unit);
    if (entry.AddedUnits.empty())
        return text;
    std::vector<std::string> stillNeeded;
    for (int i = 0; i < root.ComponentCount(); ++i)
        stillNeeded.push_back(DeclaringUnit(root.Components(i)->ClassName(), flavour));
    std::vector<std::string> stale;
    for (const std::string& unit : entry.AddedUnits)
        if (!among(stillNeeded, unit))
            stale.push_back(unit);
    if (stale.empty())
        return text;
    // Last added first: each one's separator is then the text's last.
    std::reverse(stale.begin(), stale.end());
    std::erase_if(entry.AddedUnits, [&](const std::string& u) { return among(stale, u); });
    return usesclause::RemoveUsedUnits(text, stale);
}

void TFormFileStore::SaveForm(TComponent& root, const TProjectUnit& unit, TFileSaveSet& files) {
    TEntry& entry = Bind(root, unit);
    if (!entry.ReadOnly.empty())
        throw EFileAccessError(entry.ReadOnly);
    const fs::path target = SaveTarget(entry, unit);
    CheckFile(target);
    entry.Binding->Sync();
    NoteReferring(entry, false);
    SaveFormFile(entry.Binding->Document(), target, files);
}

void TFormFileStore::ReadInstead(const fs::path& file, std::string text) {
    FInstead[file] = std::move(text);
}

std::optional<std::string> TFormFileStore::TakeInstead(const fs::path& file) {
    const auto it = FInstead.find(file);
    if (it == FInstead.end())
        return std::nullopt;
    std::string text = std::move(it->second);
    FInstead.erase(it);
    return text;
}

bool TFormFileStore::FormFileDiffers(TComponent& root, const TProjectUnit& unit) {
    TEntry& entry = Bind(root, unit);
    entry.Binding->Sync();
    const FormDocument& doc = entry.Binding->Document();
    const std::string bytes =
        doc.Format() == FormFileFormat::Text ? WriteFormText(doc) : WriteFormBinary(doc);
    return ReadFileText(SaveTarget(entry, unit)) != bytes;
}

fs::path TFormFileStore::SaveTarget(const TEntry& entry, const TProjectUnit& unit) {
    const fs::path& target = unit.FileName;
    if (IsFormFileExtension(target.extension().string()))
        return target;
    // A form file whose name differs from its unit's only in case (uproduto.pas beside
    // UProduto.lfm, as projects from Windows come) keeps its spelling: saved in place, it
    // replaces itself rather than gaining a twin beside it.
    std::string stem = target.stem().string();
    if (!entry.Stem.empty() && SameText(entry.Stem, stem))
        stem = entry.Stem;
    return target.parent_path() / (stem + entry.Extension);
}

void TFormFileStore::CheckFile(const fs::path& file) const {
    if (Site())
        Site()->CheckFile(file);
}

} // namespace host
