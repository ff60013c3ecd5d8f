#pragma once
// The form designer of one module: its root component, the ordered selection, and every change
// made through it, each reported to the module's notifiers as "form modified".

#include "host/designer/componenticons.h"
#include "host/project/hosted.h"

#include "toolsapi/components.h"

#include "platform/classes/component.h"
#include "platform/classes/object.h"
#include "platform/windows/wintypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TComponent;
class TObject;
class TCustomForm;
class TWinControl;

namespace host {

class TModule;
class TFormIntf;
class TComponentIntf;
class TDesignerWatch;
class TUndoHistory;
class TDesignerInput;
class TDataModuleWindow;
class TNamingHook;

class TFormDesigner {
public:
    TFormDesigner(TModule& module, TComponent& root);
    ~TFormDesigner();
    TFormDesigner(const TFormDesigner&) = delete;
    TFormDesigner& operator=(const TFormDesigner&) = delete;

    TModule& Module() const { return FModule; }
    TComponent& Root() const { return FRoot; }
    // The designer of a root, in constant time; none when nothing designs it.
    static TFormDesigner* OfRoot(const TComponent* root);
    TIFormInterface* FormInterface() const;

    // The selection in the order it was made. With nothing selected the root counts as the
    // selection, as in the original designer.
    std::vector<TComponent*> Selection() const;
    // The selection as made, without a copy: empty when the root only counts as selected.
    const std::vector<TComponent*>& SelectionMade() const { return FSelection; }
    void Select(TComponent* component);
    void AddToSelection(TComponent* component);
    void RemoveFromSelection(TComponent* component);
    void ClearSelection();
    // What the user's mouse and keys do over the designed form (none for a data module).
    TDesignerInput* Input() const { return FInput.get(); }
    // The window the designer shows: the designed form, or a data module's designer window.
    TCustomForm* Window() const;
    // The data module's designer window; none for a form.
    TDataModuleWindow* DataModuleWindow() const { return FDataModuleWindow.get(); }
    // Where the icons of the components that are no controls lie: the form's client area, or
    // the data module window's; none for a root that has neither.
    TWinControl* IconSurface() const;
    // Those icons now, in the surface's client coordinates.
    std::vector<componenticons::TComponentIcon> Icons() const;
    std::vector<componenticons::TComponentIcon> Icons(int clientWidth) const;
    // The component whose icon lies under the screen point; none when no icon does.
    TComponent* IconAt(TPoint screen) const;

    // The root or a component the root owns; the object is compared, never touched.
    bool Holds(const TObject* object) const;
    // Whether the component, one this designer created or was told of, still exists; compared
    // only, never touched.
    bool IsAlive(const TComponent* component) const { return FWatched.contains(component); }
    // A component the root owns, by name without regard to case.
    TComponent* FindComponent(const std::string& name) const;

    // The one naming rule of the designer, for its own default names, pastes, renames and an
    // add-in's: a name is taken when a component of the root, of an open form inherited from it
    // or of an open form it inherits from has it, without regard to case. A component's own
    // name, in another case, is no clash for it.
    bool NameTaken(const std::string& name, const TComponent* self = nullptr) const;
    // Raises EComponentError, as TComponent::SetName does, when component may not be named
    // newName: an invalid identifier, or a name taken by that rule.
    void ValidateName(const TComponent* component, const std::string& newName) const;
    // The name a new component of the class gets: its name without the leading T, with the
    // first number that makes it free; names that `taken` (when given) tells of count too.
    using TNameTest = std::function<bool(const std::string&)>;
    std::string UniqueName(const std::string& className, const TNameTest& taken = {}) const;

    // Creates a component of the registered class; none for an unknown or abstract class, a
    // class that is itself a form or data module, or a control on a root that has no window.
    // The placement rules are those of TIFormInterface::CreateComponent; container none lets the
    // selection choose.
    TComponent* CreateComponent(const std::string& className, TComponent* container, int left,
                                int top, int width, int height);
    // As CreateComponent, but a control goes into container itself, whatever is selected: the
    // root or a container control the designer holds; none when container can take no control.
    TComponent* CreateComponentIn(const std::string& className, TComponent* container, int left,
                                  int top, int width, int height);
    // What a creation would make, worked out without creating anything.
    struct TCreation {
        TClass Class = nullptr;
        std::string Name;
        // The control that takes it; none for a component that is no control.
        TWinControl* Parent = nullptr;
        // In the parent's client coordinates; a component that is no control has its designer
        // position and no size.
        TRect Bounds;
        // The stand-alone copy that planning measured, when it made one: no owner, no parent.
        std::unique_ptr<TComponent> Copy;
    };
    // What CreateComponentIn would make now (inside: true) or CreateComponent (false); names
    // that `taken` tells of count as taken too. False when it would make nothing.
    bool PlanCreation(const std::string& className, TComponent* container, bool inside, int left,
                      int top, int width, int height, const TNameTest& taken,
                      TCreation& creation) const;
    // The root itself cannot be deleted.
    bool DeleteComponent(TComponent* component);
    // Deletes the components with everything they hold (a panel's controls, a dataset's
    // fields), one undoable step; references to them from other components, in every open
    // module, are cleared and come back with an undo. The root and what the designer does not
    // hold are passed over. Raises EComponentError, deleting nothing, when one of them was
    // introduced by an ancestor form. The number deleted, holders only.
    int DeleteComponents(const std::vector<TComponent*>& components);
    // Destroys the component and what it holds without recording a step (an undo's own work).
    void DestroyQuietly(TComponent* component);
    // Raises as TComponent::SetName does.
    void RenameComponent(TComponent* component, const std::string& newName);
    // Property changes made through the designer: see TIComponentInterface. Each set is
    // undoable; anchor is the component the object belongs to (itself for a component).
    bool GetProperty(TObject* object, const TComponent* anchor, const std::string& name,
                     TPropValue& value);
    bool SetProperty(TObject* object, const TComponent* anchor, const std::string& name,
                     const TPropValue& value);
    bool SetProperty(TObject* object, const std::string& name, const TPropValue& value);

    // The IDE's undo history, which this designer's changes go into (undohistory.h).
    TUndoHistory& History() const;

    // Brings the form's window to the front, makes this the IDE's active designer (its module's
    // notifiers hear form selected) and selects the component.
    void ShowAndSelect(TComponent* component);
    // What a user's activating the form does: to the front, and form selected.
    void Activate();

    // Reports a change to the module's notifiers.
    void Modified();
    // Raises EComponentError, with the form store's reason, when the form may not change (one
    // built without an ancestor that is nowhere): every change checks first.
    void CheckChangeable() const;

    // A new interface on object, kept valid until anchor (the component the object belongs to,
    // itself for a component) goes away.
    IntfPtr<TIComponentInterface> InterfaceOf(TObject* object, TComponent* anchor);
    IntfPtr<TIComponentInterface> InterfaceOf(TComponent* component);

    // Called by the watcher: a component the designer knows of is being destroyed.
    void ComponentGone(TComponent* component);
    // The selection changed: the IDE hears of it (the Object Inspector follows it).
    void SelectionChanged();

private:
    friend class TComponentIntf;
    void Watch(TComponent* component);
    void Forget(TComponentIntf* intf);
    TComponent* PlacementContainer(TComponent* container) const;
    bool TakenIn(const std::string& name, const TComponent* self,
                 const std::vector<TComponent*>& sharers) const;
    // The class, parent and name of a creation; false when it would make nothing.
    bool Resolve(const std::string& className, TComponent* container, bool inside,
                 const TNameTest& taken, TCreation& creation) const;
    TComponent* Create(const TCreation& creation, int left, int top, int width, int height);
    bool SetPropertyValue(TObject* object, const std::string& name, const TPropValue& value);

    TModule& FModule;
    TComponent& FRoot;
    std::vector<TComponent*> FSelection;
    // The live ones, unowned; a set, as an add holds hundreds and lets them go in any order.
    std::unordered_set<TComponentIntf*> FInterfaces;
    std::unique_ptr<TDesignerWatch> FWatch;
    std::unique_ptr<TDesignerInput> FInput;
    // Addresses of the components the watch hears of: alive while listed.
    std::unordered_set<const void*> FWatched;
    TKept<TFormIntf> FFormIntf;
    // The default width and height of the classes PlanCreation made a copy of, when no autosize
    // makes them follow the name and the font.
    mutable std::unordered_map<TClass, TSize> FDefaultSizes;
    // UniqueName's first number worth trying for a prefix (its case as the class has it), valid
    // while the root's NamesReleased is Released.
    struct TNumberHint {
        std::uint64_t Released = 0;
        int Next = 1;
    };
    mutable std::unordered_map<std::string, TNumberHint> FNumberHints;
    std::unique_ptr<TDataModuleWindow, void (*)(TDataModuleWindow*)> FDataModuleWindow;
    // A data module's: it asks this designer about every name given to a component of it.
    std::unique_ptr<TNamingHook> FNaming;
};

} // namespace host
