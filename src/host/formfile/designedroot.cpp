/*
 * Passes word of removed components and destroyed roots to the binding that keeps a form file in
 * step. Forms and data modules hold the binding's pointer through TDesignedRoot, while a frame
 * holds none and climbs its owners to the root to find it. Both routes end in the binding's
 * ComponentRemoved, and a root going away also ends in RootDestroyed. The class pointers that the
 * constructors take come from DesignedClass, which hands out one class per name and ancestor.
 */
#include "host/formfile/designedroot.h"

#include "host/formfile/formbinding.h"

#include "platform/classes/typinfo.h"
#include "platform/rtl/sysutils.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

void TDesignedRoot::Removed(TComponent* component) const {
    if (FBinding)
        FBinding->ComponentRemoved(component);
}

void TDesignedRoot::Destroyed() {
    // The pointer is emptied before the call, so a removal that arrives during or after it finds
    // no binding, and a second call does nothing.
    if (TFormBinding* binding = std::exchange(FBinding, nullptr))
        binding->RootDestroyed();
}

// A root has no owner, which is what ends the climb in TDesignedFrame::Binding.
TDesignedForm::TDesignedForm(TClass cls) : TForm(nullptr), FClass(cls) {}

TDesignedForm::~TDesignedForm() {
    // Before the owned components go: the binding no longer needs to hear of each of them.
    Destroyed();
}

void TDesignedForm::SetVisible(bool Value) {
    if (!HasState(csDesigning) || HasState(csLoading)) {
        TForm::SetVisible(Value);
        return;
    }
    // The old value comes back on both ways out. A poDesigned left behind by a failed show would
    // look to the next sync like a changed property.
    const TPosition position = Position();
    SetPosition(poDesigned);
    try {
        TForm::SetVisible(Value);
    } catch (...) {
        SetPosition(position);
        throw;
    }
    SetPosition(position);
}

void TDesignedForm::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    // Notifications also come for components owned elsewhere, so only those that still name this
    // form as owner are passed on.
    if (Operation == opRemove && AComponent->Owner() == this)
        Removed(AComponent);
}

TDesignedDataModule::TDesignedDataModule(TClass cls) : TDataModule(nullptr), FClass(cls) {}

TDesignedDataModule::~TDesignedDataModule() {
    Destroyed();
}

void TDesignedDataModule::Notification(TComponent* AComponent, TOperation Operation) {
    TDataModule::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent->Owner() == this)
        Removed(AComponent);
}

TDesignedFrame::TDesignedFrame(TComponent* AOwner, TClass cls) : TFrame(AOwner), FClass(cls) {}

TDesignedFrame::~TDesignedFrame() {
    // An owner being destroyed tells no one of its components going.
    if (TFormBinding* binding = FReported ? nullptr : Binding())
        ReportGone(this, *binding);
}

// Works depth first, so a component is reported after those it owns. With Frame1 owning Frame2 and
// Frame2 owning Edit1, Frame1's destructor reports Edit1, then Frame2, but not Frame1 itself.
void TDesignedFrame::ReportGone(TComponent* owner, TFormBinding& binding) {
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* c = owner->Components(i);
        // The mark keeps the inner frame's own destructor from walking the same components again.
        if (auto* frame = dynamic_cast<TDesignedFrame*>(c))
            frame->FReported = true;
        ReportGone(c, binding);
        binding.ComponentRemoved(c);
    }
}

TFormBinding* TDesignedFrame::Binding() const {
    // A frame without an owner is its own top; it is no designed root, so the result is none.
    const TComponent* top = this;
    while (top->Owner())
        top = top->Owner();
    TDesignedRoot* root = AsDesignedRoot(const_cast<TComponent*>(top));
    return root ? root->Binding() : nullptr;
}

void TDesignedFrame::Notification(TComponent* AComponent, TOperation Operation) {
    TFrame::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent->Owner() == this)
        if (TFormBinding* binding = Binding())
            binding->ComponentRemoved(AComponent);
}

// The key holds the name in upper case, so TForm1 and TFORM1 share one class, spelled as it was
// first asked for. The ancestor is part of the key: the same name under TForm and under TFrame
// gives two classes. The map owns the classes through pointers, so an address handed out stays
// good as the map grows.
TClass DesignedClass(std::string_view className, TClass ancestor) {
    static std::mutex lock;
    static std::map<std::pair<std::string, TClass>, std::unique_ptr<TMetaClass>> classes;
    std::lock_guard guard(lock);
    auto key = std::make_pair(UpperCase(className), ancestor);
    auto it = classes.find(key);
    if (it == classes.end())
        it = classes
                 .emplace(std::move(key),
                          std::make_unique<TMetaClass>(std::string(className), ancestor, nullptr,
                                                       std::vector<TPropInfo>{}))
                 .first;
    return it->second.get();
}

TDesignedRoot* AsDesignedRoot(TComponent* root) {
    // This casts across to a base that TComponent knows nothing of, so it needs the run-time
    // check; a null root gives null.
    return dynamic_cast<TDesignedRoot*>(root);
}
