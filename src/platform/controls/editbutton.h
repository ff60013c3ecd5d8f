#pragma once
// Edits with a button at their right end, the LCL's EditBtn unit: TEditButton (the button does
// what OnButtonClick says), TFileNameEdit (it chooses a file) and TDirectoryEdit (a folder).
// The button shows its Glyph, else its ButtonCaption, else the sign of what it chooses.

#include "platform/controls/edit.h"
#include "platform/controls/picture.h"

#include <memory>
#include <string>

class TCustomEditButton : public TCustomEdit {
    ZV_CLASS(TCustomEditButton, TCustomEdit)

    explicit TCustomEditButton(TComponent* AOwner);
    ~TCustomEditButton() override;
    const std::string& ButtonCaption() const { return FButtonCaption; }
    void SetButtonCaption(const std::string& Value) { ChangeShown(FButtonCaption, Value); }
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value) { ChangeShown(FButtonWidth, Value); }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value) { ChangeShown(FFlat, Value); }
    TPicture* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TPicture* Value) {
        FGlyph->Assign(Value);
        Invalidate();
    }
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value) { ChangeShown(FNumGlyphs, Value); }

    TNotifyEvent OnButtonClick;

private:
    std::unique_ptr<TPicture> FGlyph;
    std::string FButtonCaption;
    int FButtonWidth = 23;
    int FNumGlyphs = 1;
    bool FFlat = false;
};

class TEditButton : public TCustomEditButton {
    ZV_CLASS(TEditButton, TCustomEditButton)
    using TControl::SetText;
    using TControl::Text;
    using TCustomEditButton::TCustomEditButton;
};

class TFileNameEdit : public TCustomEditButton {
    ZV_CLASS(TFileNameEdit, TCustomEditButton)
    using TControl::SetText;
    using TControl::Text;
    using TCustomEditButton::TCustomEditButton;
    // The edit's text.
    std::string FileName() const { return Text(); }
    void SetFileName(const std::string& Value) { SetText(Value); }
    const std::string& Filter() const { return FFilter; }
    void SetFilter(const std::string& Value) { ChangeShown(FFilter, Value); }
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int Value) { ChangeShown(FFilterIndex, Value); }
    const std::string& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const std::string& Value) { ChangeShown(FInitialDir, Value); }
    const std::string& DialogTitle() const { return FDialogTitle; }
    void SetDialogTitle(const std::string& Value) { ChangeShown(FDialogTitle, Value); }
    const std::string& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const std::string& Value) { ChangeShown(FDefaultExt, Value); }

private:
    std::string FFilter;
    std::string FInitialDir;
    std::string FDialogTitle;
    std::string FDefaultExt;
    int FFilterIndex = 0;
};

class TDirectoryEdit : public TCustomEditButton {
    ZV_CLASS(TDirectoryEdit, TCustomEditButton)
    using TControl::SetText;
    using TControl::Text;
    using TCustomEditButton::TCustomEditButton;
    // The edit's text.
    std::string Directory() const { return Text(); }
    void SetDirectory(const std::string& Value) { SetText(Value); }
    const std::string& RootDir() const { return FRootDir; }
    void SetRootDir(const std::string& Value) { ChangeShown(FRootDir, Value); }
    const std::string& DialogTitle() const { return FDialogTitle; }
    void SetDialogTitle(const std::string& Value) { ChangeShown(FDialogTitle, Value); }

private:
    std::string FRootDir;
    std::string FDialogTitle;
};
