#include "host/designer/controlops.h"

#include "platform/controls/datamodule.h"
#include "platform/controls/form.h"

namespace host::controlops {

bool IsControl(const TObject* object) {
    return ClassCast<TControl>(object) != nullptr;
}

bool IsContainer(const TObject* object) {
    const auto* w = ClassCast<TWinControl>(object);
    return w && (w->ControlStyle() & csAcceptsControls) != 0;
}

TComponent* ParentOf(TComponent* control) {
    const auto* c = ClassCast<TControl>(control);
    return c ? c->Parent() : nullptr;
}

bool AcceptsControls(const TComponent* root) {
    return IsContainer(root);
}

bool IsRootClass(const TMetaClass* cls) {
    return cls->InheritsFrom(TCustomForm::ClassInfo()) ||
           cls->InheritsFrom(TDataModule::ClassInfo());
}

void Place(TComponent* control, TComponent* container, int left, int top, int width, int height) {
    auto* c = static_cast<TControl*>(control);
    c->SetParent(static_cast<TWinControl*>(container));
    // Any negative size keeps the control's own: on a 75 by 25 control, -1 and 40 give 75 by 40.
    c->SetBounds(left, top, width < 0 ? c->Width() : width, height < 0 ? c->Height() : height);
}

int ChildCount(TObject* object) {
    const auto* w = ClassCast<TWinControl>(object);
    return w ? w->ControlCount() : 0;
}

TComponent* Child(TObject* object, int index) {
    const auto* w = ClassCast<TWinControl>(object);
    return w ? w->Controls(index) : nullptr;
}

void BringToFront(TComponent* root) {
    if (auto* form = ClassCast<TCustomForm>(root)) {
        form->Show();
        form->Activate();
    }
}

} // namespace host::controlops
