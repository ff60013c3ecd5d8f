#pragma once
// The IDE's form store for real projects: each unit's form comes from the text form file beside
// it (Unit1.pas with Unit1.dfm, else Unit1.lfm), built into live components, and goes back into
// that file on save, losslessly (formbinding.h). The unit's declaration of the form class gains
// and loses its published fields with the components the designer adds and deletes.
//
// A form file that does not parse keeps its module from opening (EFormReadError, with the file,
// line and column); nothing is written. A unit that the project declares with a form but that
// has no form file yet opens with an empty form, written anew on save.

#include "host/project/formresource.h"
#include "host/project/formstore.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TFormBinding;
class FormDocument;

namespace host {

class TFormAncestryFinder;

class TFormFileStore : public TFormStore {
public:
    TFormFileStore();
    // The roots it loaded may outlive it: they are let go, and saved anew by any other store.
    ~TFormFileStore() override;

    std::unique_ptr<TComponent> LoadForm(const TProjectUnit& unit) override;
    void SaveForm(TComponent& root, const TProjectUnit& unit, TFileSaveSet& files) override;
    bool FormFileDiffers(TComponent& root, const TProjectUnit& unit) override;
    std::string UnitSourceToSave(TComponent& root, const TProjectUnit& unit,
                                 const std::string& source) override;
    std::vector<std::string> TakeNotes() override { return std::exchange(FNotes, {}); }
    std::string ReadOnlyReason(const TComponent& root) const override;
    void BeginProjectLoad() override;
    void EndProjectLoad() override;
    TFilePlace FilePlaceOf(const TComponent& component) const override;
    std::vector<TComponent*> BuiltOn(TComponent& root) override;
    std::unique_ptr<TComponent> Rebuild(TComponent& root, const TProjectUnit& unit) override;
    void Rebuilt(TComponent& root) override;
    std::string HandlerName(const TComponent& component, std::string_view event) const override;
    bool SetHandlerName(TComponent& component, std::string_view event, const std::string& handler,
                        bool made) override;
    bool IsLazarusForm(const TComponent& root) const override;
    std::vector<TComponent*> NameSharers(TComponent& root) override;

    // The next load that reads `file` (a unit or a form file) takes this text in its place, once:
    // how work kept from an earlier session is opened as changes to the files it belongs to.
    void ReadInstead(const std::filesystem::path& file, std::string text);

    // The binding of a root this store loaded or saved; none for any other component.
    TFormBinding* BindingOf(const TComponent* root);

    // The form file of a unit: the one its resource directive names, else beside it of the
    // same name, .dfm else .lfm (formresource.h), whatever the project; a form file itself for a
    // form file. None when there is none.
    static std::optional<std::filesystem::path> FormFileOf(const std::filesystem::path& unitFile);
    // The form file of a unit for the open project's compiler: of a unit's conditional
    // alternatives, the one the project builds, as opening the unit takes it.
    std::optional<std::filesystem::path> FormFileFor(const std::filesystem::path& unitFile) const {
        return UnitFormFile(unitFile, ProjectKind());
    }

private:
    struct TEntry {
        std::unique_ptr<TFormBinding> Binding;
        std::string Extension;  // of the form file, as spelled there: ".dfm", ".DFM", ".lfm"
        bool Referring = false; // in FReferring
        // The form file's name without extension, as spelled where it was read; empty for a
        // form written anew.
        std::string Stem;
        // The handlers the designer made, which go on save while their bodies are empty: the
        // empty ones the unit had when it was read stay, so that an unchanged form saves as read.
        std::vector<std::string> MadeHandlers = {};
        // The units that saves added to the unit's uses clause for new components; one that no
        // component needs any more (the add was undone) is taken out again.
        std::vector<std::string> AddedUnits = {};
        // Why the form may not change; empty for one that may.
        std::string ReadOnly = {};
    };
    TEntry* EntryOf(const TComponent* root);
    TEntry& Bind(TComponent& root, const TProjectUnit& unit);
    std::optional<std::string> TakeInstead(const std::filesystem::path& file);
    static std::filesystem::path SaveTarget(const TEntry& entry, const TProjectUnit& unit);
    // Raises when the IDE using the store may not read or write the file.
    void CheckFile(const std::filesystem::path& file) const;
    // Lets go of the bindings whose roots are gone, once there are enough entries to make the
    // walk worth it.
    void Purge();
    // Puts the entry's binding among those told of each module that opens: when it refers to
    // other modules, or always, for one handed out to be synced by others.
    void NoteReferring(TEntry& entry, bool always);
    TComponent* FindModuleRoot(std::string_view name) const;
    // The unit's form file for the open project's compiler (formresource.h), the folder listed
    // once while a project loads. named tells whether the unit's directives name one; unitText,
    // when given, is the unit's text, read already.
    std::optional<std::filesystem::path> FindFormFile(const std::filesystem::path& unitFile,
                                                      bool* named = nullptr,
                                                      const std::string* unitText = nullptr);
    TProjectKind ProjectKind() const;
    // What finds the files an inherited form or frame of the unit is built from: one for the
    // whole of a project's load, which then reads each ancestor once.
    TFormAncestryFinder& AncestryFinder(const TProjectUnit& unit);
    // The binding of the unit's form document, built on its ancestry; formFile names it in
    // messages.
    // readOnly, when given, gets why the form may not change: an ancestor whose unit is
    // nowhere, so that the form is built from its own file alone.
    std::unique_ptr<TFormBinding> Build(FormDocument doc, const TProjectUnit& unit,
                                        const std::string& unitText,
                                        const std::filesystem::path& formFile,
                                        std::string* readOnly = nullptr);
    // The form of the class as an open module has it now; none when none has it.
    std::shared_ptr<const FormDocument> OpenDocument(std::string_view className);

    std::vector<TEntry> FEntries;
    std::map<std::filesystem::path, std::string> FInstead;
    std::size_t FPurgeAt = 0;
    // The bindings with references to other modules: only these hear of a module that opens,
    // rather than every form of the project for each one that loads.
    std::vector<TFormBinding*> FReferring;
    int FProjectLoads = 0;
    // While a project loads: the form files of each folder looked in, by upper-case name.
    std::map<std::filesystem::path, std::multimap<std::string, std::filesystem::path>> FListings;
    std::unique_ptr<TFormAncestryFinder> FFinder;
    std::vector<std::string> FNotes;
};

} // namespace host
