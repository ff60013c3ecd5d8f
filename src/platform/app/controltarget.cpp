/*
 * Turns a stored control or menu item reference back into an object when queued input is handled.
 * A target made from an object resolves by live id, one made from text through
 * ResolveComponentPath, which splits the path and walks down from a form or data module. A
 * dynamic_cast then yields null if the object found is of another kind.
 */
#include "platform/app/controltarget.h"

#include "platform/controls/control.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/form.h"
#include "platform/controls/liveobjects.h"
#include "platform/controls/menuitem.h"
#include "platform/controls/screen.h"
#include "platform/rtl/sysutils.h"

#include <vector>

namespace {

// Never returns an empty list: "Form1.Edit1" gives "Form1" and "Edit1", "Form1." gives "Form1" and
// an empty part. So parts[0] exists for any path.
std::vector<std::string> Segments(const std::string& Path) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (true) {
        std::size_t dot = Path.find('.', pos);
        parts.push_back(Path.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos));
        if (dot == std::string::npos)
            return parts;
        pos = dot + 1;
    }
}

TComponent* Walk(TComponent* Root, const std::vector<std::string>& Parts, std::size_t From) {
    TComponent* c = Root;
    for (std::size_t i = From; c && i < Parts.size(); ++i)
        c = c->FindComponent(Parts[i]);
    return c;
}

TComponent* FindRoot(const std::string& Name) {
    TScreen* screen = ScreenInstance();
    if (TCustomForm* f = screen->FindForm(Name))
        return f;
    for (int i = 0; i < screen->DataModuleCount(); ++i)
        if (SameText(screen->DataModules(i)->Name(), Name))
            return screen->DataModules(i);
    return nullptr;
}

} // namespace

TComponent* ResolveComponentPath(const std::string& Path) {
    if (Path.empty())
        return nullptr;
    const std::vector<std::string> parts = Segments(Path);
    // A first part that names a form or data module settles the root: if "Form1.Missing" fails
    // below Form1, no other form is searched.
    if (TComponent* root = FindRoot(parts[0]))
        return parts.size() == 1 ? root : Walk(root, parts, 1);
    TScreen* screen = ScreenInstance();
    if (TCustomForm* active = screen->ActiveForm())
        if (TComponent* c = Walk(active, parts, 0))
            return c;
    for (int i = 0; i < screen->FormCount(); ++i)
        if (TComponent* c = Walk(screen->Forms(i), parts, 0))
            return c;
    return nullptr;
}

// A null control leaves id 0 and an empty path, which resolves to null.
TControlTarget::TControlTarget(TControl* Control) : FLiveId(Control ? Control->LiveId() : 0) {
    if (Control)
        FPath = Control->GetNamePath();
}

TControlTarget::TControlTarget(std::string Path) : FPath(std::move(Path)) {}

TControl* TControlTarget::Resolve() const {
    // With an id the path serves only Describe. A freed control is not looked up again by name, so
    // input cannot reach a newer control that took its name.
    if (FLiveId)
        return dynamic_cast<TControl*>(FindLiveObject(FLiveId));
    return dynamic_cast<TControl*>(ResolveComponentPath(FPath));
}

std::string TControlTarget::Describe() const {
    return FPath.empty() ? std::string("(unnamed control)") : FPath;
}

TMenuItemTarget::TMenuItemTarget(TMenuItem* Item) : FLiveId(Item ? Item->LiveId() : 0) {
    if (Item)
        FPath = Item->GetNamePath();
}

TMenuItemTarget::TMenuItemTarget(std::string Path) : FPath(std::move(Path)) {}

TMenuItem* TMenuItemTarget::Resolve() const {
    if (FLiveId)
        return dynamic_cast<TMenuItem*>(FindLiveObject(FLiveId));
    return dynamic_cast<TMenuItem*>(ResolveComponentPath(FPath));
}

std::string TMenuItemTarget::Describe() const {
    return FPath.empty() ? std::string("(unnamed menu item)") : FPath;
}
