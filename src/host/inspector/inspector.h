#pragma once
// The Object Inspector: it shows what the active designer has selected, and the published
// properties of the first selected object, as text.

#include <string>
#include <utility>
#include <vector>

class TComponent;

namespace host {

class TIdeSite;
class TFormDesigner;

class TObjectInspector {
public:
    explicit TObjectInspector(TIdeSite& ide) : FIde(ide) {}

    // The designer it follows: the active one; none when no designer is active.
    TFormDesigner* Designer() const;
    // That designer's selection, in order; empty without a designer.
    std::vector<TComponent*> Selection() const;
    // The selection as the inspector's title shows it: names joined by ", ", a component by its
    // name path ("Form1.DBEdit1") when it is not the root.
    std::string SelectionText() const;
    // The first selected object's published properties with their values as text, in
    // declaration order; objects and events by name.
    std::vector<std::pair<std::string, std::string>> Properties() const;

private:
    TIdeSite& FIde;
};

// A property's value as the inspector writes it.
std::string PropertyText(TComponent* component, const std::string& name);

} // namespace host
