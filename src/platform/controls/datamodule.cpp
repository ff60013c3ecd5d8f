#include "platform/controls/datamodule.h"

#include "platform/app/application.h"
#include "platform/classes/published.h"
#include "platform/controls/designerhook.h"
#include "platform/controls/screen.h"

ZV_IMPLEMENT_CLASS(TDataModule, [](auto& b) {
    b.Bool("OldCreateOrder", &TDataModule::OldCreateOrder, &TDataModule::SetOldCreateOrder);
    b.template Event<TNotifyEvent>("OnCreate", "TNotifyEvent", &TDataModule::OnCreate);
    b.template Event<TNotifyEvent>("OnDestroy", "TNotifyEvent", &TDataModule::OnDestroy);
})

TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner) {
    ScreenInstance()->AddDataModule(this);
}

void TDataModule::ValidateRename(TComponent* AComponent, const std::string& CurName,
                                 const std::string& NewName) {
    TComponent::ValidateRename(AComponent, CurName, NewName);
    if (FDesigner)
        FDesigner->ValidateRename(AComponent, CurName, NewName);
}

TDataModule::~TDataModule() {
    // OnDestroy runs while the module is still registered; after an earlier direct call this does
    // nothing.
    BeforeDestruction();
    if (Screen)
        Screen->RemoveDataModule(this);
}

void TDataModule::AfterConstruction() {
    if (FCreated)
        return;
    // Set before the handler is looked at: a nested call cannot repeat OnCreate, and a handler
    // assigned later is not run.
    FCreated = true;
    if (!OnCreate)
        return;
    try {
        OnCreate(this);
    } catch (...) {
        ApplicationInstance()->HandleException(this);
    }
}

void TDataModule::BeforeDestruction() {
    if (FDestroyed)
        return;
    FDestroyed = true;
    if (!OnDestroy)
        return;
    try {
        OnDestroy(this);
    } catch (...) {
        ApplicationInstance()->HandleException(this);
    }
}
