#pragma once
// Naming a control or menu item in queued input. Input is often queued before its target
// exists (the actions of a dialog that a later command opens), and a target may be gone by
// the time the input is handled; so a target is resolved only when the input is handled.
//
// By object: the control itself, as long as it exists (a freed control resolves to none).
// By path: "Form.Name" names the component Name owned by the form (or data module) named
// Form; "Name" alone names a component of the active form, else of the topmost form that
// has one. Names are compared without regard to case.

#include <cstdint>
#include <string>

class TControl;
class TMenuItem;
class TComponent;

class TControlTarget {
public:
    TControlTarget(TControl* Control);
    TControlTarget(std::string Path);
    TControlTarget(const char* Path) : TControlTarget(std::string(Path)) {}
    // None when the control is gone or the path names no control.
    TControl* Resolve() const;
    std::string Describe() const;

private:
    std::uint64_t FLiveId = 0;
    std::string FPath;
};

class TMenuItemTarget {
public:
    TMenuItemTarget(TMenuItem* Item);
    TMenuItemTarget(std::string Path);
    TMenuItemTarget(const char* Path) : TMenuItemTarget(std::string(Path)) {}
    TMenuItem* Resolve() const;
    std::string Describe() const;

private:
    std::uint64_t FLiveId = 0;
    std::string FPath;
};

// The component a path names, as above; none when there is none.
TComponent* ResolveComponentPath(const std::string& Path);
