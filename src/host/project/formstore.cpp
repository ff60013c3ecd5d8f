#include "host/project/formstore.h"

#include "platform/classes/component.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/form.h"
#include "platform/rtl/sysutils.h"

namespace host {

std::vector<TComponent*> TFormStore::BuiltOn(TComponent&) {
    return {};
}

std::unique_ptr<TComponent> TFormStore::Rebuild(TComponent&, const TProjectUnit&) {
    return nullptr;
}

void TFormStore::Rebuilt(TComponent&) {}

std::vector<TComponent*> TFormStore::NameSharers(TComponent&) {
    return {};
}

void TCodeFormStore::SetBuilder(const std::string& unitName, TBuilder builder) {
    // Upper-casing here and in LoadForm makes 'unit1' and 'Unit1' one key; a second builder for
    // the same unit replaces the first.
    FBuilders[UpperCase(unitName)] = std::move(builder);
}

std::unique_ptr<TComponent> TCodeFormStore::LoadForm(const TProjectUnit& unit) {
    // A builder takes precedence even for a unit that declares no form.
    if (auto it = FBuilders.find(UpperCase(unit.UnitName)); it != FBuilders.end())
        return it->second(unit);
    return unit.HasForm() ? BlankRoot(unit) : nullptr;
}

void TCodeFormStore::SaveForm(TComponent&, const TProjectUnit&, TFileSaveSet&) {}

std::unique_ptr<TComponent> TCodeFormStore::BlankRoot(const TProjectUnit& unit) {
    if (unit.IsDataModule()) {
        auto module = std::make_unique<TDataModule>(nullptr);
        module->SetName(unit.FormName);
        // The name is set first, so whatever AfterConstruction runs already sees it.
        module->AfterConstruction();
        return module;
    }
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName(unit.FormName);
    form->SetCaption(unit.FormName);
    form->AfterConstruction();
    return form;
}

} // namespace host
