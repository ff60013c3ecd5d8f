#include "host/ide/idedialogs.h"

#include "platform/app/messagebox.h"
#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/listbox.h"
#include "platform/controls/placecontrol.h"
#include "platform/controls/radiogroup.h"
#include "platform/rtl/sysutils.h"

#include <memory>

namespace host {

namespace {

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
    TButton* ok = PlaceOnForm<TButton>(form, "btnOK", form->ClientWidth() - 166, top, 75, 25);
    ok->SetCaption("OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    TButton* cancel =
        PlaceOnForm<TButton>(form, "btnCancel", form->ClientWidth() - 83, top, 75, 25);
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
    TEdit* edit = PlaceOnForm<TEdit>(form.get(), "edFileName", 8, 8, 344, 21);
    edit->SetText(fileName);
    if (!offered.empty()) {
        TListBox* list = PlaceOnForm<TListBox>(form.get(), "lbFiles", 8, 37, 344, listHeight);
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
    TListBox* list = PlaceOnForm<TListBox>(form.get(), "lbItems", 8, 8, 224, 201);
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

namespace {

TRadioGroup* RadioGroup(TForm* form, const char* name, const char* caption, int left, int top,
                        const std::vector<std::string>& items) {
    auto* group = PlaceOnForm<TRadioGroup>(form, name, left, top, 150,
                                           20 + 20 * static_cast<int>(items.size()));
    group->SetCaption(caption);
    for (const std::string& item : items)
        group->Items()->Add(item);
    group->SetItemIndex(0);
    return group;
}

std::string Quoted(const std::string& text) {
    std::string quoted(1, '\'');
    quoted += text;
    quoted += '\'';
    return quoted;
}

// A whole number of the text from min to max; none for another text.
std::optional<int> WholeNumber(const std::string& text, int min, int max) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed.size() > 9 ||
        trimmed.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int value = std::stoi(trimmed);
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<TAlignChoice> RunAlignDialog(TComponent* owner) {
    std::unique_ptr<TForm> form = MakeDialog(owner, "dlgAlign", "Alignment", 324, 190);
    TRadioGroup* horizontal = RadioGroup(
        form.get(), "rgHorizontal", "Horizontal", 8, 8,
        {"No change", "Left sides", "Centers", "Right sides", "Space equally", "Center in window"});
    TRadioGroup* vertical = RadioGroup(
        form.get(), "rgVertical", "Vertical", 166, 8,
        {"No change", "Tops", "Centers", "Bottoms", "Space equally", "Center in window"});
    AddButtons(form.get(), 157);
    if (form->ShowModal() != mrOk)
        return std::nullopt;
    return TAlignChoice{horizontal->ItemIndex(), vertical->ItemIndex()};
}

std::optional<TSizeChoice> RunSizeDialog(TComponent* owner, int width, int height) {
    std::unique_ptr<TForm> form = MakeDialog(owner, "dlgSize", "Size", 324, 150);
    TRadioGroup* widths =
        RadioGroup(form.get(), "rgWidth", "Width", 8, 8,
                   {"No change", "Shrink to smallest", "Grow to largest", "Width:"});
    TRadioGroup* heights =
        RadioGroup(form.get(), "rgHeight", "Height", 166, 8,
                   {"No change", "Shrink to smallest", "Grow to largest", "Height:"});
    TEdit* widthEdit = PlaceOnForm<TEdit>(form.get(), "edWidth", 80, 84, 70, 21);
    widthEdit->SetText(IntToStr(width));
    TEdit* heightEdit = PlaceOnForm<TEdit>(form.get(), "edHeight", 238, 84, 70, 21);
    heightEdit->SetText(IntToStr(height));
    AddButtons(form.get(), 117);
    if (form->ShowModal() != mrOk)
        return std::nullopt;
    TSizeChoice choice{widths->ItemIndex(), 0, heights->ItemIndex(), 0};
    const std::pair<const TEdit*, int*> values[] = {
        {choice.Width == 3 ? widthEdit : nullptr, &choice.WidthValue},
        {choice.Height == 3 ? heightEdit : nullptr, &choice.HeightValue}};
    for (const auto& [edit, value] : values) {
        if (!edit)
            continue;
        const std::optional<int> number = WholeNumber(edit->Text(), 1, 32767);
        if (!number) {
            ShowMessage(Quoted(edit->Text()) + " is not a size: a whole number from 1 to 32767.");
            return std::nullopt;
        }
        *value = *number;
    }
    return choice;
}

std::optional<int> RunScaleDialog(TComponent* owner) {
    std::unique_ptr<TForm> form = MakeDialog(owner, "dlgScale", "Scale", 240, 72);
    TLabel* label = PlaceOnForm<TLabel>(form.get(), "lbFactor", 8, 12, 120, 13);
    label->SetCaption("Scaling factor (%):");
    TEdit* factor = PlaceOnForm<TEdit>(form.get(), "edFactor", 136, 8, 96, 21);
    factor->SetText("100");
    AddButtons(form.get(), 39);
    if (form->ShowModal() != mrOk)
        return std::nullopt;
    const std::optional<int> percent = WholeNumber(factor->Text(), 25, 400);
    if (!percent)
        ShowMessage(Quoted(factor->Text()) +
                    " is not a scaling factor: a whole number from 25 to 400.");
    return percent;
}

std::optional<std::vector<int>> RunOrderDialog(TComponent* owner, const std::string& name,
                                               const std::string& caption,
                                               const std::vector<std::string>& entries) {
    std::unique_ptr<TForm> form = MakeDialog(owner, name, caption, 300, 250);
    TListBox* list = PlaceOnForm<TListBox>(form.get(), "lbItems", 8, 8, 224, 201);
    std::vector<int> order;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        list->Items()->Add(entries[i]);
        order.push_back(static_cast<int>(i));
    }
    if (!entries.empty())
        list->SetItemIndex(0);
    auto move = [list, &order](int by) {
        const int from = list->ItemIndex(), to = from + by;
        if (from < 0 || to < 0 || to >= list->Items()->Count())
            return;
        const std::string text = list->Items()->Strings(from);
        list->Items()->Delete(from);
        list->Items()->Insert(to, text);
        std::swap(order[static_cast<std::size_t>(from)], order[static_cast<std::size_t>(to)]);
        list->SetItemIndex(to);
    };
    TButton* up = PlaceOnForm<TButton>(form.get(), "btnUp", 240, 8, 52, 25);
    up->SetCaption("Up");
    up->OnClick = [move](TObject*) { move(-1); };
    TButton* down = PlaceOnForm<TButton>(form.get(), "btnDown", 240, 40, 52, 25);
    down->SetCaption("Down");
    down->OnClick = [move](TObject*) { move(1); };
    AddButtons(form.get(), 217);
    if (form->ShowModal() != mrOk)
        return std::nullopt;
    return order;
}

} // namespace host
