#pragma once
// TDataModule: a designed container of non-visual components. Not a control and without a
// window; the designer's position and size of it are kept as plain values.

#include "platform/classes/changegeneration.h"
#include "platform/classes/component.h"
#include "platform/windows/wintypes.h"

class TDataModule : public TComponent {
    ZV_CLASS(TDataModule, TComponent)

    explicit TDataModule(TComponent* AOwner);
    ~TDataModule() override;

    // Runs OnCreate once; an exception there goes to Application.HandleException.
    void AfterConstruction();
    // Runs OnDestroy once.
    void BeforeDestruction();

    TPoint DesignOffset() const { return FDesignOffset; }
    void SetDesignOffset(TPoint Value) { ChangeShown(FDesignOffset, Value); }
    TPoint DesignSize() const { return FDesignSize; }
    void SetDesignSize(TPoint Value) { ChangeShown(FDesignSize, Value); }
    bool OldCreateOrder() const { return FOldCreateOrder; }
    void SetOldCreateOrder(bool Value) { ChangeShown(FOldCreateOrder, Value); }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

private:
    TPoint FDesignOffset{};
    TPoint FDesignSize{215, 150};
    bool FOldCreateOrder = false;
    bool FCreated = false;
    bool FDestroyed = false;
};
