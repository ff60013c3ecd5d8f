#include "host/ide/idedialogs.h"

#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/listbox.h"
#include "platform/rtl/sysutils.h"

#include <memory>

namespace host {

namespace {

template <class T>
T* Place(TCustomForm* form, const char* name, int left, int top, int width, int height) {
    T* control = new T(form);
    // Named as a form file names it: the text does not take the name.
    const TControlStyle style = control->ControlStyle();
    control->SetControlStyle(style & ~csSetCaption);
    control->SetName(name);
    control->SetControlStyle(style);
    control->SetParent(form);
    control->SetBounds(left, top, width, height);
    return control;
}

std::unique_ptr<TForm> MakeDialog(TComponent* owner, const std::string& name,
                                  const std::string& caption, int width, int height) {
    std::unique_ptr<TForm> form(CreateForm<TForm>(owner));
    form->SetName(name);
    form->SetCaption(caption);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    form->SetClientWidth(width);
    form->SetClientHeight(height);
    return form;
}

void AddButtons(TForm* form, int top) {
    TButton* ok = Place<TButton>(form, "btnOK", form->ClientWidth() - 166, top, 75, 25);
    ok->SetCaption("OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    TButton* cancel = Place<TButton>(form, "btnCancel", form->ClientWidth() - 83, top, 75, 25);
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
}

} // namespace

std::optional<std::string> RunFileNameDialog(TComponent* owner, const std::string& caption,
                                             const std::string& fileName,
                                             const std::vector<std::string>& offered) {
    const int listHeight = offered.empty() ? 0 : 160;
    std::unique_ptr<TForm> form =
        MakeDialog(owner, "dlgFileName", caption, 360, 72 + (listHeight ? listHeight + 8 : 0));
    TEdit* edit = Place<TEdit>(form.get(), "edFileName", 8, 8, 344, 21);
    edit->SetText(fileName);
    if (!offered.empty()) {
        TListBox* list = Place<TListBox>(form.get(), "lbFiles", 8, 37, 344, listHeight);
        for (const std::string& name : offered)
            list->Items()->Add(name);
        list->OnClick = [list, edit](TObject*) {
            if (list->ItemIndex() >= 0)
                edit->SetText(list->Items()->Strings(list->ItemIndex()));
        };
        list->OnDblClick = [f = form.get()](TObject*) { f->SetModalResult(mrOk); };
    }
    AddButtons(form.get(), 39 + (listHeight ? listHeight + 8 : 0));
    if (form->ShowModal() != mrOk)
        return std::nullopt;
    std::string typed = Trim(edit->Text());
    if (typed.empty())
        return std::nullopt;
    return typed;
}

std::optional<int> RunListDialog(TComponent* owner, const std::string& name,
                                 const std::string& caption,
                                 const std::vector<std::string>& entries) {
    std::unique_ptr<TForm> form = MakeDialog(owner, name, caption, 240, 250);
    TListBox* list = Place<TListBox>(form.get(), "lbItems", 8, 8, 224, 201);
    for (const std::string& entry : entries)
        list->Items()->Add(entry);
    if (!entries.empty())
        list->SetItemIndex(0);
    // A double-click on an entry chooses it, as the original's does.
    list->OnDblClick = [f = form.get()](TObject*) { f->SetModalResult(mrOk); };
    AddButtons(form.get(), 217);
    if (form->ShowModal() != mrOk || list->ItemIndex() < 0)
        return std::nullopt;
    return list->ItemIndex();
}

} // namespace host
