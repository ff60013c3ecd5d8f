/*
 * Turns the names a script writes into live components, raising ECommandError with a readable
 * message when a name leads nowhere. A path is cut at its first dot: the left part goes through
 * FindWindowNamed, the right part is looked up in the window found, and RequireControl narrows
 * that result to a control. RequireDesignedComponent takes the other route and asks a given
 * designer.
 */
#include "app/script/targets.h"

#include "host/designer/designer.h"
#include "host/ide/ide.h"

#include "platform/controls/control.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/form.h"
#include "platform/controls/screen.h"
#include "platform/rtl/sysutils.h"

namespace app {

TComponent* FindWindowNamed(std::string_view name) {
    const std::string wanted(name);
    TScreen* screen = ScreenInstance();
    // Forms are asked first, so a form hides a data module of the same name.
    if (TCustomForm* form = screen->FindForm(wanted))
        return form;
    for (int i = 0; i < screen->DataModuleCount(); ++i)
        if (SameText(screen->DataModules(i)->Name(), wanted))
            return screen->DataModules(i);
    return nullptr;
}

// A data module passes too if the IDE has a designer holding it and that designer has a window.
TCustomForm& RequireForm(std::string_view name) {
    TComponent* window = FindWindowNamed(name);
    if (!window)
        throw ECommandError("no window named '" + std::string(name) + "'");
    if (auto* form = dynamic_cast<TCustomForm*>(window))
        return *form;
    // A data module's window is its designer's.
    if (host::TIde* ide = host::TIde::Instance())
        if (host::TFormDesigner* designer = ide->DesignerHolding(window))
            if (TCustomForm* shown = designer->Window())
                return *shown;
    throw ECommandError("'" + std::string(name) + "' is a data module, which has no window");
}

TComponent& RequireComponent(std::string_view path) {
    const std::size_t dot = path.find('.');
    // "A.B" gives "A" and "B". Without a dot, npos makes substr take the whole path, and "A.B.C"
    // looks for "B.C" in A.
    const std::string_view windowName = path.substr(0, dot);
    TComponent* window = FindWindowNamed(windowName);
    if (!window)
        throw ECommandError("no window named '" + std::string(windowName) + "'");
    if (dot == std::string_view::npos)
        return *window;
    const std::string name(path.substr(dot + 1));
    TComponent* component = window->FindComponent(name);
    if (!component)
        throw ECommandError("'" + window->Name() + "' has no component named '" + name + "'");
    return *component;
}

TControl& RequireControl(std::string_view path) {
    TComponent& component = RequireComponent(path);
    auto* control = dynamic_cast<TControl*>(&component);
    if (!control)
        throw ECommandError(Describe(component) + " is not a control");
    return *control;
}

TComponent& RequireDesignedComponent(host::TFormDesigner& designer, std::string_view name) {
    const std::string wanted(name);
    TComponent& root = designer.Root();
    // The root is compared before the lookup, so its name wins over an equal one below it.
    if (SameText(wanted, root.Name()))
        return root;
    if (TComponent* c = designer.FindComponent(wanted))
        return *c;
    throw ECommandError("'" + root.Name() + "' has no component named '" + wanted + "'");
}

std::string Describe(const TComponent& component) {
    return component.GetNamePath() + " (" + component.ClassName() + ")";
}

} // namespace app
