#pragma once
// Where a module's form comes from when the module opens, and where it goes when the module is
// saved. The form-file reader and writer plug in here; until then forms are built in code.

#include "host/project/project.h"

#include "platform/windows/wintypes.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TComponent;
class TFileSaveSet;

namespace host {

class TIdeSite;

// How a component that is no control sits in its form's file, for what the live component
// cannot tell (a placeholder of an unknown class keeps no properties of its own).
struct TFilePlace {
    // The file writes its object inside another component's object (an action inside its
    // action list): it belongs to that one, not to the form's surface.
    bool Held = false;
    // Its Left and Top as the file has them; none when the file gives none.
    std::optional<TPoint> Position;
};

class TFormStore {
public:
    virtual ~TFormStore() = default;
    // The IDE that uses the store, set by it while it does; can be none.
    void SetSite(TIdeSite* site) { FSite = site; }
    TIdeSite* Site() const { return FSite; }

    // The root component of the unit's form with everything it owns and parents; none when the
    // unit has no form. Raising keeps the module from opening.
    virtual std::unique_ptr<TComponent> LoadForm(const TProjectUnit& unit) = 0;
    // Called when a module with a form is saved; unit names the file it is saved as. A store
    // that keeps forms in files adds them to `files`, which the IDE commits together with the
    // unit, so that a failure leaves neither changed.
    virtual void SaveForm(TComponent& root, const TProjectUnit& unit, TFileSaveSet& files) = 0;
    // The unit's text to write when a module with a form is saved, from the text it has now,
    // before SaveForm: a store that keeps the unit's declaration of the form class in step with
    // the form returns it changed. Unchanged by default.
    virtual std::string UnitSourceToSave(TComponent& root, const TProjectUnit& unit,
                                         const std::string& source) {
        (void)root;
        (void)unit;
        return source;
    }
    // Whether a save now would write the form file with other bytes than it has (or write one
    // where there is none). False by default: a store without files has nothing to compare.
    virtual bool FormFileDiffers(TComponent& root, const TProjectUnit& unit) {
        (void)root;
        (void)unit;
        return false;
    }
    // What the form file of the component's module says of its place; nothing by default.
    virtual TFilePlace FilePlaceOf(const TComponent& component) const {
        (void)component;
        return {};
    }
    // Why the form of the root may not change (its file cannot be written back whole); empty,
    // by default, when it may.
    virtual std::string ReadOnlyReason(const TComponent& root) const {
        (void)root;
        return {};
    }
    // What loading forms found that the user should hear but is not wrong, since the last
    // call; each is told once. None by default.
    virtual std::vector<std::string> TakeNotes() { return {}; }
    // The handler an event of a component of an open form names ("Button1Click"), as its form
    // file says; empty when none, and always for a store that keeps no files.
    virtual std::string HandlerName(const TComponent& component, std::string_view event) const {
        (void)component;
        (void)event;
        return {};
    }
    // Makes the event name that handler (empty: none); made says that the designer has just
    // made the handler, which a save takes out again while its body is empty. False when the
    // store keeps no file for the component's form.
    virtual bool SetHandlerName(TComponent& component, std::string_view event,
                                const std::string& handler, bool made) {
        (void)component;
        (void)event;
        (void)handler;
        (void)made;
        return false;
    }
    // Whether the form's file is of the Lazarus kind (.lfm).
    virtual bool IsLazarusForm(const TComponent& root) const {
        (void)root;
        return false;
    }
    // Opening a project loads the forms of all its units between these two calls: a store may
    // keep what it learns of the project's folders until the end. Nothing by default.
    virtual void BeginProjectLoad() {}
    virtual void EndProjectLoad() {}

    // A form changed (in its designer, or saved): the roots of the other open forms built on
    // it (inherited from it, or holding it as a frame) that do not show what it has now. None
    // by default.
    virtual std::vector<TComponent*> BuiltOn(TComponent& root);
    // The form of the root built anew, on what the forms it is built on have now, with the
    // root's own changes kept; the caller puts it in the old root's place and then calls
    // Rebuilt. None when the store cannot (by default).
    virtual std::unique_ptr<TComponent> Rebuild(TComponent& root, const TProjectUnit& unit);
    // The root of Rebuild is in its module now, the old one gone.
    virtual void Rebuilt(TComponent& root);
    // The roots of the other open forms whose component names the root's must not meet: those
    // inherited from it (at any depth) and those it inherits from. A name one of them has would
    // clash when the descendant's form is next built. None by default.
    virtual std::vector<TComponent*> NameSharers(TComponent& root);

private:
    TIdeSite* FSite = nullptr;
};

// Forms built in code: a builder per unit name (compared without regard to case), and for a
// unit with a declared form but no builder, an empty form or data module of the declared name.
// Saving keeps nothing.
class TCodeFormStore : public TFormStore {
public:
    using TBuilder = std::function<std::unique_ptr<TComponent>(const TProjectUnit& unit)>;

    void SetBuilder(const std::string& unitName, TBuilder builder);

    std::unique_ptr<TComponent> LoadForm(const TProjectUnit& unit) override;
    void SaveForm(TComponent& root, const TProjectUnit& unit, TFileSaveSet& files) override;

    // The empty root that a declared form starts as: a TDataModule or a TForm, named.
    static std::unique_ptr<TComponent> BlankRoot(const TProjectUnit& unit);

private:
    std::map<std::string, TBuilder> FBuilders; // upper-case unit name
};

} // namespace host
