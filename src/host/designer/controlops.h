#pragma once
// What the designer needs to know of controls: kept in one place so that the rest of the
// designer deals in components.

class TObject;
class TComponent;
class TMetaClass;

namespace host::controlops {

bool IsControl(const TObject* object);
// A windowed control that accepts child controls (a form, panel, group box, ...).
bool IsContainer(const TObject* object);
// The control's parent; none for a component that is no control or has no parent.
TComponent* ParentOf(TComponent* control);
// Whether controls can be placed on the root: a form can, a data module cannot.
bool AcceptsControls(const TComponent* root);
// A class that is a designer's root itself (forms, data modules), never a component on one.
bool IsRootClass(const TMetaClass* cls);
// Puts control into container at (left, top) in the container's client coordinates; -1 for a
// size keeps the class's default.
void Place(TComponent* control, TComponent* container, int left, int top, int width, int height);
// The child controls of a windowed control, in the order it holds them.
int ChildCount(TObject* object);
TComponent* Child(TObject* object, int index);
// Shows the root's window, when it has one, and brings it to the front.
void BringToFront(TComponent* root);

} // namespace host::controlops
