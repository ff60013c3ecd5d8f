#pragma once
// Memos bound to a field: TDBMemo and TDBRichEdit. Their text comes from the field, so they
// publish no Lines and their text does not follow their name.

#include "platform/controls/dataaware.h"
#include "platform/controls/memo.h"

class TDBMemo : public TDataAware<TCustomMemo> {
    ZV_CLASS(TDBMemo, TDataAware<TCustomMemo>)
    explicit TDBMemo(TComponent* AOwner);
    bool AutoDisplay() const { return FAutoDisplay; }
    void SetAutoDisplay(bool Value) { ChangeShown(FAutoDisplay, Value); }

private:
    bool FAutoDisplay = true;
};

class TDBRichEdit : public TDataAware<TCustomRichEdit> {
    ZV_CLASS(TDBRichEdit, TDataAware<TCustomRichEdit>)
    explicit TDBRichEdit(TComponent* AOwner);
};
