#pragma once
// A form file's text bound to live components, as the IDE opens a form: what the binding tests
// start from.

#include "formtext/formreader.h"
#include "formtext/formwriter.h"
#include "host/formfile/formbinding.h"

#include "platform/controls/form.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace formtest {

struct TLoadedForm {
    std::unique_ptr<TFormBinding> Binding;
    std::unique_ptr<TComponent> Root; // goes first, telling its binding
    template <class T = TComponent> T* Find(const char* name) const {
        return dynamic_cast<T*>(Root->FindComponent(name));
    }
    TForm* Form() const { return dynamic_cast<TForm*>(Root.get()); }
    // The file as the binding writes it once it has taken in the components' changes.
    std::string Written() {
        Binding->Sync();
        return WriteFormText(Binding->Document());
    }
};

// The text read as a file of that name, whose ending tells which library's file it is; the root
// made as rootClass, the roots of other modules found through findRoot.
inline TLoadedForm LoadForm(std::string_view text, const char* fileName,
                            TClass rootClass = TForm::ClassInfo(),
                            TFormBinding::TFindModuleRoot findRoot = nullptr) {
    TLoadedForm l;
    l.Binding = TFormBinding::Load(ReadFormText(std::string(text), fileName), rootClass,
                                   std::move(findRoot));
    l.Root = l.Binding->TakeRoot();
    return l;
}

// Where a control's top-left corner lies in its form's client area.
inline TPoint OnForm(const TControl* c) {
    const TPoint parent = c->Parent()->ClientOrigin();
    const TPoint form = GetParentForm(c)->ClientOrigin();
    return Point(parent.X - form.X + c->Left(), parent.Y - form.Y + c->Top());
}

} // namespace formtest
