#pragma once
// TDataModule: a designed container of non-visual components. Not a control and without a
// window; the designer's position and size of it are kept as plain values.

#include "platform/classes/changegeneration.h"
#include "platform/classes/component.h"
#include "platform/windows/wintypes.h"

class TDesignerHook;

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

    // The designer of a designed data module, which checks the names of its components as a
    // form's designer does; none outside design.
    TDesignerHook* Designer() const { return FDesigner; }
    void SetDesigner(TDesignerHook* Value) { FDesigner = Value; }

protected:
    void ValidateRename(TComponent* AComponent, const std::string& CurName,
                        const std::string& NewName) override;

private:
    TDesignerHook* FDesigner = nullptr;
    TPoint FDesignOffset{};
    TPoint FDesignSize{215, 150};
    bool FOldCreateOrder = false;
    bool FCreated = false;
    bool FDestroyed = false;
};
