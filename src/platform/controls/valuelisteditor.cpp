#include "platform/controls/valuelisteditor.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

ZV_IMPLEMENT_CLASS(TValueListEditor, [](auto& b) {
    using T = TValueListEditor;
    PublishAlign(b);
    PublishAnchors(b);
    b.Enum("BorderStyle", zv_types::BorderStyle(), &T::BorderStyle, &T::SetBorderStyle, bsSingle);
    PublishColor(b, clWindow);
    b.Int("DefaultColWidth", &T::DefaultColWidth, &T::SetDefaultColWidth, 150);
    b.Int("DefaultRowHeight", &T::DefaultRowHeight, &T::SetDefaultRowHeight, 18);
    PublishEnabled(b);
    PublishFont(b);
    b.Int("GridLineWidth", &T::GridLineWidth, &T::SetGridLineWidth, 1);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Enum("ScrollBars", zv_types::ScrollStyle(), &T::ScrollBars, &T::SetScrollBars, ssBoth);
    b.template Object<TStrings>("Strings", &T::Strings, &T::SetStrings);
    PublishTabs(b, true);
    b.template Object<TStrings>("TitleCaptions", &T::TitleCaptions, &T::SetTitleCaptions);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishKeyEvents(b);
    PublishMouseEvents(b);
})

TValueListEditor::TValueListEditor(TComponent* AOwner)
    : TCustomGrid(AOwner), FStrings(std::make_unique<TStringList>()),
      FTitleCaptions(std::make_unique<TStringList>()) {
    constexpr TDefaultSize size = DefaultSizeOf("TValueListEditor");
    SetBounds(0, 0, size.Width, size.Height);
    SetColCount(2);
    SetFixedCols(0);
    SetDefaultColWidth(150);
    SetDefaultRowHeight(18);
    FTitleCaptions->Add("Key");
    FTitleCaptions->Add("Value");
    FStrings->OnChange = [this](TObject*) { Invalidate(); };
    FTitleCaptions->OnChange = [this](TObject*) { Invalidate(); };
}

TValueListEditor::~TValueListEditor() = default;
