#pragma once
// What the IDE's lower parts (modules, form designers, the Object Inspector, the form store)
// need of the IDE that holds them, and nothing more. TIde implements it; the lower parts never
// include the IDE itself, so they can be read, and built on, without it.

#include "platform/windows/wintypes.h"

#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TComponent;
class TControl;

namespace host {

class TFormDesigner;
class TFormStore;
class TModule;
class TUndoHistory;
class TProject;

class TIdeSite {
public:
    // Brings the designer's form to the front and makes it the active designer.
    virtual void ActivateDesigner(TFormDesigner* designer) = 0;
    // The designer is being destroyed: nothing may refer to it any more.
    virtual void DesignerGone(TFormDesigner* designer) = 0;
    // The module's form changed, through its designer or by a save.
    virtual void FormChanged(TModule& module) = 0;
    // The designer whose root is the component or owns it; none when no open module holds it.
    // Constant time; the component must be alive.
    virtual TFormDesigner* DesignerHolding(const TComponent* component) const = 0;
    // The designer whose form was activated last; can be none.
    virtual TFormDesigner* ActiveDesigner() const = 0;
    // An exception that escaped a handler, reported as the IDE reports errors.
    virtual void HandleException(std::exception_ptr error) = 0;
    // The root of the open module of that name (compared without regard to case); can be none.
    virtual TComponent* FindModuleRoot(std::string_view name) const = 0;
    // The roots of the open modules, in the order they were opened.
    virtual std::vector<TComponent*> OpenRoots() const = 0;
    // Whether a notifier may be registered with the module, or with the IDE itself for none.
    virtual bool AcceptsNotifier(const TModule* module) const = 0;
    // Raises EFileAccessError (fileaccess.h) when the IDE may not read or write the file.
    virtual void CheckFile(const std::filesystem::path& file) const = 0;
    // The session's undo history, shared by every designer.
    virtual TUndoHistory& UndoHistory() = 0;
    // The designers of the open modules, in the order the modules opened.
    virtual std::vector<TFormDesigner*> Designers() const = 0;
    // A key pressed over a designed form that its designer does not take: runs the IDE's menu
    // command with that shortcut (shortcut.h), as a user choosing it; false when none has it
    // or it is disabled.
    virtual bool RunShortCut(int shortCut) = 0;
    // The project open now; none without one.
    virtual const TProject* OpenedProject() const = 0;
    // Where the open modules' forms come from.
    virtual TFormStore& FormStore() const = 0;
    // The designer's selection, or a component of it, changed.
    virtual void SelectionChanged(TFormDesigner* designer) = 0;
    // The designer changed its form: the windows that show part of it follow.
    virtual void DesignerChanged(const TFormDesigner* designer) = 0;
    // The class the component palette has chosen for the next creation on a designed form;
    // empty for none (the pointer).
    virtual std::string PaletteChoice() const = 0;
    // A component of the chosen class was made: the palette goes back to the pointer, unless
    // the user chose to keep the class.
    virtual void PaletteUsed() = 0;
    // Escape over a designed form: the palette goes back to the pointer, kept class or not.
    virtual void PaletteCancel() = 0;
    // A double click on a designed component: its default editor runs (a handler for its
    // default event, made when it has none).
    virtual void EditComponent(TFormDesigner* designer, TComponent* component) = 0;
    // A right click on a designed form (at: the control under it, the form itself for its own
    // area): the designer's context menu opens at the screen point.
    virtual void DesignerContextMenu(TFormDesigner* designer, TControl* at, TPoint screen) = 0;

protected:
    ~TIdeSite() = default;
};

} // namespace host
