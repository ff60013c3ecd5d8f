#pragma once
// The root component of a module whose form comes from a form file: a form or data module of
// the class the file names (TForm1), derived from the ancestor the unit declares (TForm or
// TDataModule). As the original IDE makes a class for each designed form, the root reports the
// designed class's name; its properties are those of the ancestor.
//
// The root tells its binding (formbinding.h) when a component it owns leaves it and when it is
// destroyed itself: an owner hears of each removal anyway, so the binding learns of deletions
// without a free notification per component.

#include "platform/controls/datamodule.h"
#include "platform/controls/form.h"
#include "platform/controls/frame.h"

#include <string_view>

class TFormBinding;

// What both kinds of designed root share.
class TDesignedRoot {
public:
    TFormBinding* Binding() const { return FBinding; }
    // The binding detaches itself before it goes; none detaches.
    void SetBinding(TFormBinding* binding) { FBinding = binding; }

protected:
    TDesignedRoot() = default;
    ~TDesignedRoot() = default;
    void Removed(TComponent* component) const;
    void Destroyed();

private:
    TFormBinding* FBinding = nullptr;
};

class TDesignedForm : public TForm, public TDesignedRoot {
public:
    // cls comes from DesignedClass with TForm as ancestor.
    explicit TDesignedForm(TClass cls);
    ~TDesignedForm() override;
    TClass ClassType() const override { return FClass; }
    // The designer shows the window of the form it designs where the form was designed, as
    // the original designer does whatever Position says: showing it does not move it.
    void SetVisible(bool Value) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TClass FClass;
};

class TDesignedDataModule : public TDataModule, public TDesignedRoot {
public:
    // cls comes from DesignedClass with TDataModule as ancestor.
    explicit TDesignedDataModule(TClass cls);
    ~TDesignedDataModule() override;
    TClass ClassType() const override { return FClass; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TClass FClass;
};

// A frame on a designed form (`inline Frame1: TFrame1`): of the frame's designed class, owning
// the components of the frame's file. The binding of the form it is on hears when one of them
// goes, as it hears of the form's own.
class TDesignedFrame : public TFrame {
public:
    // cls comes from DesignedClass with TFrame as ancestor.
    TDesignedFrame(TComponent* AOwner, TClass cls);
    ~TDesignedFrame() override;
    TClass ClassType() const override { return FClass; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // The binding of the root above; none once it has let go.
    TFormBinding* Binding() const;
    // Tells the binding of each component the frame owns, and of theirs, before they go
    // unheard with it.
    static void ReportGone(TComponent* owner, TFormBinding& binding);

    TClass FClass;
    bool FReported = false;
};

// The class of a designed form or data module: named className, child of ancestor (TForm or
// TDataModule), without factory and never registered. One per name and ancestor for the life
// of the process.
TClass DesignedClass(std::string_view className, TClass ancestor);

// The root as a designed root; none for any other component.
TDesignedRoot* AsDesignedRoot(TComponent* root);
