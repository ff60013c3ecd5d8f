#include "platform/controls/screen.h"
#include "platform/classes/changegeneration.h"

#include "platform/classes/published.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/form.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

ZV_IMPLEMENT_CLASS(TScreen)

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

TScreen::~TScreen() = default;

void TScreen::SetSize(int AWidth, int AHeight) {
    if (AWidth <= 0 || AHeight <= 0)
        throw EInvalidOperation("The screen cannot be " + IntToStr(AWidth) + " x " +
                                IntToStr(AHeight) + " pixels");
    FWidth = AWidth;
    FHeight = AHeight;
    // A form's move may reorder the list (activation): walk a copy.
    const std::vector<TCustomForm*> forms = FForms;
    for (TCustomForm* f : forms) {
        f->FillWorkArea();
        f->KeepOnScreen();
    }
}

TCustomForm* TScreen::Forms(int Index) const {
    // The check comes before the cast, as -1 would turn into a huge unsigned index.
    if (Index < 0 || Index >= FormCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FForms[static_cast<std::size_t>(Index)];
}

TDataModule* TScreen::DataModules(int Index) const {
    if (Index < 0 || Index >= DataModuleCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FDataModules[static_cast<std::size_t>(Index)];
}

TCustomForm* TScreen::FindForm(const std::string& Name) const {
    for (TCustomForm* f : FForms)
        if (SameText(f->Name(), Name))
            return f;
    return nullptr;
}

TWinControl* TScreen::ActiveControl() const {
    return FActiveForm ? FActiveForm->ActiveControl() : nullptr;
}

void TScreen::AddForm(TCustomForm* Form) {
    FForms.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form) {
    // Taken out first, so that a handler of OnActiveFormChange no longer finds the form in the
    // list.
    std::erase(FForms, Form);
    if (FActiveForm == Form)
        SetActiveForm(nullptr);
}

void TScreen::AddDataModule(TDataModule* Module) {
    FDataModules.push_back(Module);
}

void TScreen::RemoveDataModule(TDataModule* Module) {
    std::erase(FDataModules, Module);
}

void TScreen::SetActiveForm(TCustomForm* Form) {
    // A form's caption bar shows whether it is the active one.
    if (FActiveForm != Form) {
        NoteDamage(FActiveForm);
        NoteDamage(Form);
    }
    if (Form) {
        std::erase(FForms, Form);
        FForms.insert(FForms.begin(), Form);
    }
    if (FActiveForm == Form)
        return;
    FActiveForm = Form;
    if (OnActiveFormChange)
        OnActiveFormChange(this);
}
