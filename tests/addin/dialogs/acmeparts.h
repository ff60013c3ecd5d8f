#pragma once
// A package of third-party components as a user might have installed them in the IDE, beside
// the platform's own: what the option dialogs find on the palette, and what they must pass
// over. The palette gets them on the page "Acme" while an IdeWithAcmeParts lives.

#include "host/ide/ide.h"

#include "platform/controls/edit.h"
#include "platform/controls/label.h"
#include "platform/controls/wincontrol.h"

#include <optional>

class TDataSource;

// Publishes DataSource: data-aware.
class TAcmeDBEdit : public TCustomEdit {
    ZV_CLASS(TAcmeDBEdit, TCustomEdit)
    using TCustomEdit::TCustomEdit;
    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* Value) { FDataSource = Value; }

private:
    TDataSource* FDataSource = nullptr;
};

// DataSource and ListSource: data-aware and a lookup control.
class TAcmeDBLookup : public TAcmeDBEdit {
    ZV_CLASS(TAcmeDBLookup, TAcmeDBEdit)
    using TAcmeDBEdit::TAcmeDBEdit;
};

// DataSource and the older family's LookupSource.
class TAcmeOldLookup : public TAcmeDBEdit {
    ZV_CLASS(TAcmeOldLookup, TAcmeDBEdit)
    using TAcmeDBEdit::TAcmeDBEdit;
};

// ListSource alone: a lookup control that is not data-aware.
class TAcmeListPicker : public TWinControl {
    ZV_CLASS(TAcmeListPicker, TWinControl)
    using TWinControl::TWinControl;
    TDataSource* ListSource() const { return FListSource; }
    void SetListSource(TDataSource* Value) { FListSource = Value; }

private:
    TDataSource* FListSource = nullptr;
};

// DataSource and ListSource on a component that is no control.
class TAcmeDataLink : public TComponent {
    ZV_CLASS(TAcmeDataLink, TComponent)
    using TComponent::TComponent;
    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* Value) { FDataSource = Value; }

private:
    TDataSource* FDataSource = nullptr;
};

// A label class derived from TLabel.
class TAcmeCaption : public TLabel {
    ZV_CLASS(TAcmeCaption, TLabel)
    using TLabel::TLabel;
};

// A label of the label base class that is no TLabel.
class TAcmeStaticText : public TCustomLabel {
    ZV_CLASS(TAcmeStaticText, TCustomLabel)
    using TCustomLabel::TCustomLabel;
};

// Puts the Acme package's components on the IDE's palette, TAcmeDBEdit twice (on the page
// "Acme" and on "Acme Data"), with the platform's TLabel and TEdit registered too.
void InstallAcmeParts(host::TIde& Ide);

// The stand-in IDE with the Acme package installed.
class IdeWithAcmeParts {
public:
    IdeWithAcmeParts();
    host::TIde& Ide() { return *FIde; }

private:
    std::optional<host::TIde> FIde;
};
