#include "platform/db/dataset.h"

#include "platform/app/application.h"
#include "platform/classes/published.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

TField* TFields::Fields(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FList[static_cast<size_t>(Index)];
}

int TFields::IndexOf(const TField* Field) const {
    const auto it = std::find(FList.begin(), FList.end(), Field);
    return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

TField* TFields::FindField(std::string_view FieldName) const {
    const auto it = std::find_if(FList.begin(), FList.end(), [FieldName](const TField* f) {
        return SameText(f->FieldName(), FieldName);
    });
    return it == FList.end() ? nullptr : *it;
}

TField* TFields::FieldByName(std::string_view FieldName) const {
    TField* field = FindField(FieldName);
    if (!field)
        DatabaseError("Field '" + std::string(FieldName) + "' not found", FDataSet);
    return field;
}

ZV_IMPLEMENT_CLASS(TDataSet,
                   [](auto& b) { b.Bool("Active", &TDataSet::Active, &TDataSet::SetActive); })

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner) {}

TDataSet::~TDataSet() {
    CloseNow();
    // The pointers are cleared directly, since SetDataSet would take fields out of the list this
    // loop walks.
    for (TField* field : FFields.FList)
        field->FDataSet = nullptr;
    FFields.FList.clear();
}

void TDataSet::GetFieldNames(TStrings* List) const {
    if (!List)
        return;
    List->BeginUpdate();
    List->Clear();
    for (const TField* field : FFields)
        List->Add(field->FieldName());
    List->EndUpdate();
}

ZV_IMPLEMENT_CLASS(TClientDataSet, [](auto& b) {
    b.Str("ProviderName", &TClientDataSet::ProviderName, &TClientDataSet::SetProviderName);
})

bool TDataSet::Reading() const {
    // The owner counts too: while it loads, sibling components such as persistent fields may not
    // have been read yet.
    return HasState(csLoading) || (Owner() && Owner()->HasState(csLoading));
}

void TDataSet::SetActive(bool Value) {
    // Stored before the Reading test, because Loaded looks at it to decide whether to open.
    FActive = Value;
    if (Reading())
        return; // Loaded opens it
    if (Value)
        OpenNow();
    else
        CloseNow();
}

void TDataSet::Loaded() {
    TComponent::Loaded();
    if (FActive)
        OpenNow();
}

void TDataSet::DesignChanged() {
    if (FActive && !Reading() && !HasState(csDestroying) &&
        !(Owner() && Owner()->HasState(csDestroying)))
        OpenNow();
}

bool TDataSet::HasColumnFields() const {
    for (const TField* field : FFields)
        if (field->Owner() == this)
            return true;
    return false;
}

void TDataSet::SourceGone() {
    CloseNow();
}

void TDataSet::OpenNow() {
    CloseNow();
    try {
        InternalOpen();
        FOpen = true;
        FOpenError.clear();
    } catch (const Exception& e) {
        // CloseNow also empties FOpenError, so the message is stored after it.
        CloseNow();
        FOpenError = e.Message;
        // The designer goes on with the dataset closed; the user hears why.
        Application->HandleException(this);
    }
}

void TDataSet::CloseNow() {
    FOpen = false;
    FOpenError.clear();
    InternalClose();
}
