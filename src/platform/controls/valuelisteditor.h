#pragma once
// TValueListEditor: a grid of two columns editing "name=value" lines, the names under the first
// title and the values under the second.

#include "platform/classes/strings.h"
#include "platform/controls/grids.h"

#include <memory>

class TValueListEditor : public TCustomGrid {
    ZV_CLASS(TValueListEditor, TCustomGrid)

    explicit TValueListEditor(TComponent* AOwner);
    ~TValueListEditor() override;
    // The "name=value" lines.
    TStrings* Strings() const { return FStrings.get(); }
    void SetStrings(TStrings* Value) { FStrings->Assign(Value); }
    // The two columns' titles.
    TStrings* TitleCaptions() const { return FTitleCaptions.get(); }
    void SetTitleCaptions(TStrings* Value) { FTitleCaptions->Assign(Value); }

private:
    std::unique_ptr<TStringList> FStrings;
    std::unique_ptr<TStringList> FTitleCaptions;
};
