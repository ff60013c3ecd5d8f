#include "platform/controls/treeview.h"

#include "platform/classes/changegeneration.h"
#include "platform/controls/defaultsizes.h"
#include "platform/controls/imagelist.h"
#include "platform/controls/publishing.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/unicode.h"

#include <cstdint>
#include <optional>

namespace {

// Reads an item view's stream, little-endian as every library writes it.
class TNodeStream {
public:
    explicit TNodeStream(std::string_view Bytes) : FBytes(Bytes) {}
    bool AtEnd() const { return FPos == FBytes.size(); }
    size_t Left() const { return FBytes.size() - FPos; }
    std::optional<int32_t> Int(size_t Size = 4) {
        if (Left() < Size)
            return std::nullopt;
        uint32_t v = 0;
        for (size_t i = 0; i < Size; ++i)
            v |= uint32_t{static_cast<unsigned char>(FBytes[FPos + i])} << (8 * i);
        FPos += Size;
        if (Size == 2)
            return static_cast<int32_t>(static_cast<int16_t>(v));
        return static_cast<int32_t>(v);
    }
    std::optional<std::string_view> Take(size_t Size) {
        if (Left() < Size)
            return std::nullopt;
        const std::string_view s = FBytes.substr(FPos, Size);
        FPos += Size;
        return s;
    }

private:
    std::string_view FBytes;
    size_t FPos = 0;
};

// Deeper than this is no tree a form holds: the stream is taken as damaged.
constexpr int kMaxLevel = 64;

// The Lazarus library's stream (after its mark -7 and version 2): per node its indexes, its
// child count, height, expanded flag and text length, then the text and its children.
bool ReadLazarusNodes(TNodeStream& in, int Count, int Level, std::vector<TTreeNodeInfo>& Nodes) {
    for (int i = 0; i < Count; ++i) {
        TTreeNodeInfo node;
        node.Level = Level;
        const auto image = in.Int(), selected = in.Int();
        in.Take(8); // state and overlay indexes
        const auto children = in.Int();
        in.Take(4); // height
        const auto expanded = in.Int(1), length = in.Int();
        if (!image || !selected || !children || !expanded || !length || *length < 0 ||
            *children < 0 || static_cast<size_t>(*children) > in.Left())
            return false;
        const auto text = in.Take(static_cast<size_t>(*length));
        if (!text || Level >= kMaxLevel)
            return false;
        node.Text = std::string(*text);
        node.ImageIndex = *image;
        node.SelectedIndex = *selected;
        node.Expanded = *expanded != 0;
        node.HasChildren = *children > 0;
        Nodes.push_back(std::move(node));
        if (!ReadLazarusNodes(in, *children, Level + 1, Nodes))
            return false;
    }
    return true;
}

// Delphi's streams: per node the size of its record, then its image, selected, state and
// overlay indexes, its data, its child count and its text; the children follow. Data's old
// records end in a short string; NodeData's in a length byte and as many UTF-16 units, the
// record a version longer or shorter by the fields later versions added after the count, so
// the text is found from the record's end.
bool ReadDelphiNodes(TNodeStream& in, int Count, int Level, bool Wide,
                     std::vector<TTreeNodeInfo>& Nodes) {
    for (int i = 0; i < Count; ++i) {
        const auto size = in.Int();
        if (!size || *size < 25)
            return false;
        const auto record = in.Take(static_cast<size_t>(*size));
        if (!record || Level >= kMaxLevel)
            return false;
        TNodeStream fields(*record);
        TTreeNodeInfo node;
        node.Level = Level;
        node.ImageIndex = *fields.Int();
        node.SelectedIndex = *fields.Int();
        fields.Int(); // state
        fields.Int(); // overlay
        fields.Int(); // data
        const int children = *fields.Int();
        if (children < 0 || static_cast<size_t>(children) > in.Left())
            return false;
        if (Wide) {
            // The length byte stands just before the text, which fills the record's rest.
            size_t at = 0;
            for (size_t l = 24; l < record->size(); ++l)
                if (l + 1 + 2 * static_cast<unsigned char>((*record)[l]) == record->size()) {
                    at = l;
                    break;
                }
            if (at == 0)
                return false;
            node.Text = Utf16LEToUtf8(record->substr(at + 1));
        } else {
            const size_t length = static_cast<unsigned char>((*record)[24]);
            node.Text = std::string(record->substr(25, std::min(length, record->size() - 25)));
        }
        node.HasChildren = children > 0;
        Nodes.push_back(std::move(node));
        if (!ReadDelphiNodes(in, children, Level + 1, Wide, Nodes))
            return false;
    }
    return true;
}

// A string of a list view's stream: Lazarus's with a 32-bit length, Delphi's old a byte.
std::optional<std::string> ReadItemText(TNodeStream& in, bool Lazarus) {
    const auto length = in.Int(Lazarus ? 4 : 1);
    if (!length || *length < 0)
        return std::nullopt;
    const auto text = in.Take(static_cast<size_t>(*length));
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// The size of the whole and the count of items, then per item its image, state and overlay
// indexes and the count of its sub-items (Delphi's a data word more), its caption and the
// sub-items' texts; the sub-items' images may follow.
std::vector<TListItemInfo> ReadListItems(bool Lazarus, std::string_view Bytes) {
    std::vector<TListItemInfo> items;
    TNodeStream in(Bytes);
    const auto size = in.Int(), count = in.Int();
    if (!size || !count || *count < 0 || static_cast<size_t>(*count) > in.Left())
        return {};
    for (int i = 0; i < *count; ++i) {
        TListItemInfo item;
        const auto image = in.Int();
        in.Take(8); // state and overlay indexes
        const auto subs = in.Int();
        if (!Lazarus)
            in.Take(4); // data
        auto caption = ReadItemText(in, Lazarus);
        if (!image || !subs || !caption || *subs < 0 || static_cast<size_t>(*subs) > in.Left())
            return {};
        item.Caption = std::move(*caption);
        item.ImageIndex = *image;
        for (int j = 0; j < *subs; ++j) {
            auto sub = ReadItemText(in, Lazarus);
            if (!sub)
                return {};
            item.SubItems.push_back(std::move(*sub));
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<TTreeNodeInfo> ReadNodes(std::string_view Name, std::string_view Bytes) {
    std::vector<TTreeNodeInfo> nodes;
    TNodeStream in(Bytes);
    bool read = false;
    if (SameText(Name, "NodeData")) {
        // Later versions start with a version byte before the count of top nodes; earlier
        // ones with the count.
        for (const size_t skip : {size_t{1}, size_t{0}}) {
            nodes.clear();
            TNodeStream from(Bytes);
            from.Take(skip);
            if (const auto count = from.Int(); count && *count >= 0)
                read = ReadDelphiNodes(from, *count, 0, true, nodes) && from.AtEnd();
            if (read)
                break;
        }
    } else if (const auto mark = in.Int(); mark && *mark == -7) {
        const auto version = in.Int(2);
        const auto count = in.Int();
        read = version && *version == 2 && count && *count >= 0 &&
               ReadLazarusNodes(in, *count, 0, nodes) && in.AtEnd();
    } else if (mark && *mark >= 0) {
        read = ReadDelphiNodes(in, *mark, 0, false, nodes) && in.AtEnd();
    }
    if (!read)
        nodes.clear();
    return nodes;
}

// Built once, on the first call; the names must keep the order of TViewStyle.
const TTypeInfo* ViewStyleInfo() {
    static const TTypeInfo* t =
        EnumTypeInfo("TViewStyle", {"vsIcon", "vsSmallIcon", "vsList", "vsReport"});
    return t;
}

// The classes share no base that holds these properties, so T must itself offer BorderStyle,
// HideSelection and ReadOnly with their setters. A default changed here changes for both views,
// and both classes' fields must follow.
template <class T> void PublishItemView(TClassBuilder<T>& b) {
    PublishAlign(b);
    PublishAnchors(b);
    b.Enum("BorderStyle", zv_types::BorderStyle(), &T::BorderStyle, &T::SetBorderStyle, bsSingle);
    PublishColor(b, clWindow);
    PublishEnabled(b);
    PublishFont(b);
    b.Bool("HideSelection", &T::HideSelection, &T::SetHideSelection, true);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false);
    PublishTabs(b, true);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishKeyEvents(b);
    PublishMouseEvents(b);
}

} // namespace

ZV_IMPLEMENT_CLASS(TTreeView, [](auto& b) {
    using T = TTreeView;
    PublishItemView(b);
    b.template Object<TCustomImageList>("Images", &T::Images, &T::SetImages);
    b.Int("Indent", &T::Indent, &T::SetIndent, 19);
    b.template Object<TTreeNodes>("Items", &T::Items, &T::SetItems);
    b.Bool("ShowButtons", &T::ShowButtons, &T::SetShowButtons, true);
    b.Bool("ShowLines", &T::ShowLines, &T::SetShowLines, true);
    b.Bool("ShowRoot", &T::ShowRoot, &T::SetShowRoot, true);
})

ZV_IMPLEMENT_CLASS(TTreeNodes)

void TTreeNodes::Assign(TPersistent* Source) {
    if (auto* nodes = dynamic_cast<TTreeNodes*>(Source)) {
        NoteShownChange();
        FNodes = nodes->FNodes;
        if (OnChange)
            OnChange();
        return;
    }
    TPersistent::Assign(Source);
}

bool TTreeNodes::ReadDefinedData(std::string_view Name, std::string Bytes) {
    if (!SameText(Name, "Data") && !SameText(Name, "NodeData") && !SameText(Name, "TreeData"))
        return false;
    NoteShownChange();
    FNodes = ReadNodes(Name, Bytes);
    if (OnChange)
        OnChange();
    return true;
}

TTreeView::TTreeView(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TTreeNodes>()) {
    FItems->OnChange = [this] { Invalidate(); };
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks);
    constexpr TDefaultSize size = DefaultSizeOf("TTreeView");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clWindow);
    SetTabStop(true);
}

void TTreeView::SetImages(TCustomImageList* Value) {
    if (ChangeReference(FImages, Value))
        ShownChanged();
}

void TTreeView::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages)
        FImages = nullptr;
}

// The result holds four margins, not a rectangle's corners: a single border takes 2 pixels from
// each side, any other style 0.
TRect TTreeView::NonClientInsets() const {
    const int e = FBorderStyle == bsSingle ? 2 : 0;
    return Rect(e, e, e, e);
}

ZV_IMPLEMENT_CLASS(TListColumn, [](auto& b) {
    using T = TListColumn;
    b.Enum("Alignment", zv_types::Alignment(), &T::Alignment, &T::SetAlignment, taLeftJustify);
    b.Bool("AutoSize", &T::AutoSize, &T::SetAutoSize, false);
    b.Str("Caption", &T::Caption, &T::SetCaption);
    b.Int("ImageIndex", &T::ImageIndex, &T::SetImageIndex, -1);
    b.Int("Width", &T::Width, &T::SetWidth, 50);
})

ZV_IMPLEMENT_CLASS(TListView, [](auto& b) {
    using T = TListView;
    b.template Object<TCollection>("Columns", &T::Columns, nullptr);
    PublishItemView(b);
    b.Bool("GridLines", &T::GridLines, &T::SetGridLines, false);
    b.template Object<TListItems>("Items", &T::Items, &T::SetItems);
    b.template Object<TCustomImageList>("LargeImages", &T::LargeImages, &T::SetLargeImages);
    b.Bool("MultiSelect", &T::MultiSelect, &T::SetMultiSelect, false);
    b.Bool("RowSelect", &T::RowSelect, &T::SetRowSelect, false);
    b.Bool("ShowColumnHeaders", &T::ShowColumnHeaders, &T::SetShowColumnHeaders, true);
    b.template Object<TCustomImageList>("SmallImages", &T::SmallImages, &T::SetSmallImages);
    b.Enum("ViewStyle", ViewStyleInfo(), &T::ViewStyle, &T::SetViewStyle, vsIcon);
})

ZV_IMPLEMENT_CLASS(TListItems)

void TListItems::Assign(TPersistent* Source) {
    if (auto* items = dynamic_cast<TListItems*>(Source)) {
        NoteShownChange();
        FItems = items->FItems;
        if (OnChange)
            OnChange();
        return;
    }
    TPersistent::Assign(Source);
}

bool TListItems::ReadDefinedData(std::string_view Name, std::string Bytes) {
    const bool lazarus = SameText(Name, "LazData");
    if (!lazarus && !SameText(Name, "Data"))
        return false;
    NoteShownChange();
    FItems = ReadListItems(lazarus, Bytes);
    if (OnChange)
        OnChange();
    return true;
}

TListView::TListView(TComponent* AOwner)
    : TWinControl(AOwner), FColumns(std::make_unique<TCollection>(TListColumn::ClassInfo())),
      FItems(std::make_unique<TListItems>()) {
    FColumns->OnChanged = [this] { Invalidate(); };
    FItems->OnChange = [this] { Invalidate(); };
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks);
    constexpr TDefaultSize size = DefaultSizeOf("TListView");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clWindow);
    SetTabStop(true);
}

void TListView::SetImageList(TCustomImageList*& List, TCustomImageList* Value) {
    if (List == Value)
        return;
    // The other list may be the same one and still want its notice.
    const TCustomImageList* other = &List == &FLargeImages ? FSmallImages : FLargeImages;
    if (List && List != other)
        List->RemoveFreeNotification(this);
    ChangeShown(List, Value);
    if (Value)
        Value->FreeNotification(this);
}

void TListView::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FLargeImages)
        FLargeImages = nullptr;
    if (AComponent == FSmallImages)
        FSmallImages = nullptr;
}

// The same margins as the tree view's, worked out from this class's own border field.
TRect TListView::NonClientInsets() const {
    const int e = FBorderStyle == bsSingle ? 2 : 0;
    return Rect(e, e, e, e);
}
