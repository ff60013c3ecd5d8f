#include "host/formfile/placeholder.h"

#include "platform/classes/typinfo.h"
#include "platform/controls/publishing.h"
#include "platform/rtl/sysutils.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

TClass TPlaceholderComponent::ClassInfo() {
    // Built on the first call and kept for the process, so its address can serve as the parent of
    // the metaclasses PlaceholderClass makes.
    static const TMetaClass meta("TPlaceholderComponent", TComponent::ClassInfo(), nullptr, {});
    return &meta;
}

TPlaceholderComponent::TPlaceholderComponent(TComponent* AOwner, TClass fileClass)
    : TComponent(AOwner), FClass(fileClass) {}

TClass TPlaceholderControl::ClassInfo() {
    // The lambda fills the property list step by step and still initialises the static just once.
    // The metaclasses made for unknown controls have empty lists and this one as parent, so what
    // is published here is what they add to TCustomControl.
    static const TMetaClass meta = [] {
        // What the box honours; every other property of the file stays there as read.
        TClassBuilder<TPlaceholderControl> b;
        PublishAlign(b);
        PublishAnchors(b);
        PublishVisible(b);
        // Its place among its windowed siblings, which new controls beside it follow.
        b.Int("TabOrder", &TPlaceholderControl::TabOrder, &TPlaceholderControl::SetTabOrder, -1);
        return TMetaClass("TPlaceholderControl", TCustomControl::ClassInfo(), nullptr, b.Take());
    }();
    return &meta;
}

TPlaceholderControl::TPlaceholderControl(TComponent* AOwner, TClass fileClass, bool acceptsControls)
    : TCustomControl(AOwner), FClass(fileClass) {
    TControlStyle style = csCaptureMouse | csClickEvents | csOpaque | csDoubleClicks;
    if (acceptsControls)
        style |= csAcceptsControls;
    SetControlStyle(style);
}

TClass TPlaceholderDataSet::ClassInfo() {
    static const TMetaClass meta("TPlaceholderDataSet", TDataSet::ClassInfo(), nullptr, {});
    return &meta;
}

TPlaceholderDataSet::TPlaceholderDataSet(TComponent* AOwner, TClass fileClass)
    : TDataSet(AOwner), FClass(fileClass) {}

TClass TPlaceholderField::ClassInfo() {
    static const TMetaClass meta("TPlaceholderField", TField::ClassInfo(), nullptr, {});
    return &meta;
}

// fileClass must not be null, since its name is read here to find the data type. "TIBStringField"
// gives ftString and size 20, a "GuidField" ending gives 38, and the other types keep the size
// TField starts with.
TPlaceholderField::TPlaceholderField(TComponent* AOwner, TClass fileClass)
    : TField(AOwner), FClass(fileClass), FDataType(FieldTypeOfClassName(fileClass->ClassName())) {
    // The size the libraries' string fields have until the file says otherwise.
    if (FDataType == ftString || FDataType == ftWideString || FDataType == ftFixedChar ||
        FDataType == ftGuid)
        FSize = FDataType == ftGuid ? 38 : 20;
}

// Text types are as wide as their size, so a fresh string field gives 20 and one of size 0 falls
// back to 10. Other types give 10 whatever their size, which need not count characters: for a BCD
// field it counts decimals.
int TPlaceholderField::GetDefaultWidth() const {
    return Size() > 0 && (FDataType == ftString || FDataType == ftWideString ||
                          FDataType == ftFixedChar || FDataType == ftGuid)
               ? Size()
               : 10;
}

namespace {

// The length test has to come first: with a tail longer than the text the subtraction would wrap
// around and substr would throw. For "TIBQuery" and "Query" it compares from 8 - 5 = 3.
bool EndsWithText(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && SameText(text.substr(text.size() - tail.size()), tail);
}

// The endings of the dataset classes of the common libraries: TADOQuery, TFDMemTable,
// TIBDataSet, TZReadOnlyQuery, TSQLStoredProc, TkbmMemTable, TBufDataset, TMemDataset...
constexpr std::array kDataSetEndings = {"Query", "Table", "DataSet", "Dataset", "StoredProc"};
// Classes with one of those endings that are no datasets.
constexpr std::array kNotDataSets = {"TDataSetProvider", "TFDUpdateSQL", "TIBUpdateSQL",
                                     "TDBLookupComboBox"};
// Datasets whose names tell nothing.
constexpr std::array kDataSets = {
    "TDbf",          "TSdfDataSet", "TFixedFormatDataSet", "TInstantSelector", "TInstantExposer",
    "TSimpleDataSet"};

// The order decides: a name among the exclusions stays out whatever its ending, then the exact
// names are tried, and the endings come last.
bool ReadsAsDataSetClass(std::string_view className) {
    for (const char* name : kNotDataSets)
        if (SameText(className, name))
            return false;
    for (const char* name : kDataSets)
        if (SameText(className, name))
            return true;
    for (const char* ending : kDataSetEndings)
        if (EndsWithText(className, ending))
            return true;
    return false;
}

// A registered class that cannot be created counts as unknown, so callers fall back on its name or
// content.
TClass KnownClass(std::string_view className) {
    TClass cls = GetClass(className);
    return cls && cls->CanCreate() ? cls : nullptr;
}

// Works from the name alone. ReadsAsFieldClass relies on that when it asks about a parent: a call
// to PlaceholderKindOf there could come back down to the same child and never end.
bool IsDataSetClassName(std::string_view className) {
    if (TClass cls = KnownClass(className))
        return cls->InheritsFrom(TDataSet::ClassInfo());
    return ReadsAsDataSetClass(className);
}

// A class whose name tells a field's data type, or any "...Field" inside a dataset; not the
// other "...Field" classes of the libraries (TLinkControlToField binds a control).
bool ReadsAsFieldClass(const FormObject& object) {
    const std::string_view className = object.ClassName();
    if (FieldTypeOfClassName(className) != ftUnknown)
        return true;
    // A "TMyField" directly inside a "TIBQuery" passes; the same object without a parent does not.
    return EndsWithText(className, "Field") && object.Parent() &&
           IsDataSetClassName(object.Parent()->ClassName());
}

// An image list's Width and Height are its pictures' size; it has no place of its own.
bool HasSize(const FormObject& object) {
    // FireMonkey's controls have a Position and a Size of fractional pixels.
    return (object.FindProperty("Width") || object.FindProperty("Height") ||
            object.FindProperty("Size.Width") || object.FindProperty("Size.Height") ||
            object.FindProperty("Position.X") || object.FindProperty("Position.Y")) &&
           !EndsWithText(object.ClassName(), "ImageList");
}

// For an unknown class this goes back into PlaceholderKindOf, so the two walk down the tree
// together. Each step goes to a child, which ends the descent.
bool IsControlObject(const FormObject& object) {
    if (TClass cls = KnownClass(object.ClassName()))
        return cls->InheritsFrom(TControl::ClassInfo());
    return PlaceholderKindOf(object) == TPlaceholderKind::Control;
}

bool IsFieldObject(const FormObject& object) {
    if (TClass cls = KnownClass(object.ClassName()))
        return cls->InheritsFrom(TField::ClassInfo());
    return ReadsAsFieldClass(object);
}

} // namespace

// The order of the tests matters: a field's name wins over a size, and a control among the
// children wins over fields and over a dataset's name. An unknown "TMyFrame" without a size that
// holds an unknown "TMyGrid" with a Width is therefore a Control.
TPlaceholderKind PlaceholderKindOf(const FormObject& object) {
    const std::string_view className = object.ClassName();
    if (ReadsAsFieldClass(object))
        return TPlaceholderKind::Field;
    // A size decides before the children are looked at: most boxes have one, and a look at
    // the children looks at theirs in turn.
    if (HasSize(object))
        return TPlaceholderKind::Control;
    bool fields = false;
    for (const FormObject& child : object.Children()) {
        // One control settles the kind at once, even after fields were seen; fields count only
        // when the whole list holds no control.
        if (IsControlObject(child))
            return TPlaceholderKind::Control;
        fields = fields || IsFieldObject(child);
    }
    if (fields || ReadsAsDataSetClass(className))
        return TPlaceholderKind::DataSet;
    return TPlaceholderKind::Component;
}

bool IsContainerClassName(std::string_view className) {
    // The endings of the container classes of both libraries and of their usual third-party
    // kin: TPanel, TFlowPanel, TGridPanel, TJvPanel; TGroupBox, TcxGroupBox; TScrollBox,
    // TVertScrollBox; TFrame; TTabSheet, TcxTabSheet; TPage; TPageControl; TTabControl,
    // TTabItem; TNotebook; TLayout, TGridPanelLayout, TFlowLayout; TExpander; TToolBar, TCoolBar.
    static constexpr std::array kEndings = {
        "Panel",      "GroupBox", "ScrollBox", "Frame",  "TabSheet", "Page",    "PageControl",
        "TabControl", "TabItem",  "Notebook",  "Layout", "Expander", "ToolBar", "CoolBar"};
    for (const char* ending : kEndings)
        if (EndsWithText(className, ending))
            return true;
    return false;
}

TComponent* CreatePlaceholder(TComponent* AOwner, const FormObject& object, bool childrenBuilt) {
    const TPlaceholderKind kind = PlaceholderKindOf(object);
    TClass cls = PlaceholderClass(object.ClassName(), kind);
    switch (kind) {
    case TPlaceholderKind::Control: {
        // Only what is known to hold controls takes new ones: a drop on an unknown grid or edit
        // goes beside it, into its parent.
        bool holds = IsContainerClassName(object.ClassName());
        if (childrenBuilt)
            for (const FormObject& child : object.Children())
                holds = holds || IsControlObject(child);
        return new TPlaceholderControl(AOwner, cls, holds);
    }
    case TPlaceholderKind::DataSet:
        return new TPlaceholderDataSet(AOwner, cls);
    case TPlaceholderKind::Field:
        return new TPlaceholderField(AOwner, cls);
    case TPlaceholderKind::Component:
        break;
    }
    return new TPlaceholderComponent(AOwner, cls);
}

// The raw pointer stays valid because entries are never removed and each metaclass has its own
// allocation. The lock covers lookup and insertion together, so two threads cannot make two
// metaclasses for one key.
TClass PlaceholderClass(std::string_view className, TPlaceholderKind kind) {
    static std::mutex lock;
    static std::map<std::pair<TPlaceholderKind, std::string>, std::unique_ptr<TMetaClass>,
                    std::less<>>
        classes;
    std::lock_guard guard(lock);
    // Upper case serves the lookup only; the metaclass keeps the spelling of the first call.
    // "TIBQuery" and then "tibquery" share one metaclass named "TIBQuery", while another kind
    // under that name gets its own.
    auto key = std::make_pair(kind, UpperCase(className));
    auto it = classes.find(key);
    if (it == classes.end()) {
        TClass parent = TPlaceholderComponent::ClassInfo();
        switch (kind) {
        case TPlaceholderKind::Control:
            parent = TPlaceholderControl::ClassInfo();
            break;
        case TPlaceholderKind::DataSet:
            parent = TPlaceholderDataSet::ClassInfo();
            break;
        case TPlaceholderKind::Field:
            parent = TPlaceholderField::ClassInfo();
            break;
        case TPlaceholderKind::Component:
            break;
        }
        it = classes
                 .emplace(std::move(key),
                          std::make_unique<TMetaClass>(std::string(className), parent, nullptr,
                                                       std::vector<TPropInfo>{}))
                 .first;
    }
    return it->second.get();
}

TFieldType FieldTypeOfClassName(std::string_view className) {
    // Longest ending first where one ends another: "DateTime" before "Time", "FMTBCD" before
    // "BCD", "WideMemo" before "Memo", "WideString" before "String".
    static constexpr std::pair<const char*, TFieldType> kEndings[] = {
        {"SQLTimeStampOffsetField", ftTimeStamp},
        {"SQLTimeStampField", ftTimeStamp},
        {"TimeStampField", ftTimeStamp},
        {"DateTimeField", ftDateTime},
        {"WideStringField", ftWideString},
        {"WideMemoField", ftWideMemo},
        {"FixedCharField", ftFixedChar},
        {"FmtMemoField", ftFmtMemo},
        {"FMTBCDField", ftFMTBcd},
        {"LargeIntField", ftLargeint},
        {"LongWordField", ftLongWord},
        {"SmallIntField", ftSmallint},
        {"ShortIntField", ftShortint},
        {"LongIntField", ftInteger},
        {"IntegerField", ftInteger},
        {"AutoIncField", ftAutoInc},
        {"VarBytesField", ftVarBytes},
        {"CurrencyField", ftCurrency},
        {"ExtendedField", ftExtended},
        {"BooleanField", ftBoolean},
        {"GraphicField", ftGraphic},
        {"DataSetField", ftDataSet},
        {"ReferenceField", ftReference},
        {"StringField", ftString},
        {"SingleField", ftSingle},
        {"FloatField", ftFloat},
        {"BytesField", ftBytes},
        {"MemoField", ftMemo},
        {"BlobField", ftBlob},
        {"DateField", ftDate},
        {"TimeField", ftTime},
        {"GuidField", ftGuid},
        {"WordField", ftWord},
        {"ByteField", ftByte},
        {"ArrayField", ftArray},
        {"BCDField", ftBCD},
        {"ADTField", ftADT},
    };
    // The first match wins. "TVarBytesField" also ends in "BytesField" and "TLongWordField" in
    // "WordField", so a new entry must stand before any shorter ending that it ends in itself.
    for (const auto& [ending, type] : kEndings)
        if (EndsWithText(className, ending))
            return type;
    return ftUnknown;
}

// Asks for the C++ type, because the class an instance reports is the file's. Null gives false.
bool IsPlaceholder(const TObject* object) {
    return dynamic_cast<const TPlaceholderComponent*>(object) ||
           dynamic_cast<const TPlaceholderControl*>(object) ||
           dynamic_cast<const TPlaceholderDataSet*>(object) ||
           dynamic_cast<const TPlaceholderField*>(object);
}

bool KeepsPropertiesAsRead(const TObject* object) {
    return dynamic_cast<const TPlaceholderComponent*>(object) != nullptr;
}

namespace {

// How a control of this alignment stands to one aligned another way: whether that one is laid
// out after it in the room it leaves (an alTop's room is what every other but alBottom takes).
bool ComesAfter(TAlign mine, TAlign other, bool sameSideFurther) {
    switch (mine) {
    case alTop:
    case alBottom:
        return other == alClient || other == alLeft || other == alRight ||
               (other == mine && sameSideFurther);
    case alLeft:
    case alRight:
        return other == alClient || (other == mine && sameSideFurther);
    default:
        return false;
    }
}

// The least room a placeholder needs to be seen and taken hold of in the designer.
constexpr int kLeastRoom = 16;

} // namespace

void GiveEmptyPlaceholdersRoom(TComponent* root) {
    for (int i = 0; i < root->ComponentCount(); ++i) {
        auto* box = dynamic_cast<TPlaceholderControl*>(root->Components(i));
        // The Lazarus library lays a class it lacks out at the size its file gives.
        if (!box || !box->Parent() || box->LclLayout() || (box->Width() > 0 && box->Height() > 0))
            continue;
        const TAlign align = box->Align();
        const bool vertical = align == alTop || align == alBottom;
        const bool across = align == alLeft || align == alRight;
        // Where the room runs out: the nearest side of a neighbour laid out after it.
        int room = -1;
        if ((vertical && box->Height() == 0) || (across && box->Width() == 0)) {
            const TWinControl* parent = box->Parent();
            const int start = align == alTop      ? box->Top()
                              : align == alBottom ? box->Top() + box->Height()
                              : align == alLeft   ? box->Left()
                                                  : box->Left() + box->Width();
            for (int k = 0; k < parent->ControlCount(); ++k) {
                const TControl* c = parent->Controls(k);
                if (c == box || c->Align() == alNone)
                    continue;
                int edge;
                switch (align) {
                case alTop:
                    edge = c->Top() - start;
                    break;
                case alBottom:
                    edge = start - (c->Top() + c->Height());
                    break;
                case alLeft:
                    edge = c->Left() - start;
                    break;
                default:
                    edge = start - (c->Left() + c->Width());
                }
                if (edge > 0 && ComesAfter(align, c->Align(), true) && (room < 0 || edge < room))
                    room = edge;
            }
        }
        const int width = box->Width() > 0 ? box->Width() : across && room > 0 ? room : kLeastRoom;
        const int height = box->Height() > 0      ? box->Height()
                           : vertical && room > 0 ? room
                                                  : kLeastRoom;
        const int left = align == alRight ? box->Left() + box->Width() - width : box->Left();
        const int top = align == alBottom ? box->Top() + box->Height() - height : box->Top();
        box->SetBounds(left, top, width, height);
    }
}
