#pragma once
// The document model of a text form file (.dfm, .lfm): a tree of objects, each with its
// properties and children in file order. A document that was read keeps the text it came from,
// and every object and property read keeps its place in that text, so that what is left
// untouched is written back byte for byte (see formwriter.h).
//
// The model knows nothing of components: class and property names are plain text here.

#include "formtext/compactvector.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The two dialects of the format share their syntax; they differ in how text is written.
// Delphi: strings wrap at 64 characters, quotes and all non-ASCII characters as #n (UTF-16
// code units). Lazarus: strings on one line, UTF-8 kept as it is, quotes doubled.
enum class FormFlavour : uint8_t { Delphi, Lazarus };

// How a form file is stored: the text of the syntax in formreader.h, or the binary component
// stream that begins "TPF0" (formbinary.h), which is read into the same document.
enum class FormFileFormat : uint8_t { Text, Binary };

// `object`, `inherited` (the object comes from the ancestor form) or `inline` (a frame).
enum class FormObjectKind : uint8_t { Object, Inherited, Inline };

enum class FormValueKind : uint8_t {
    Integer,    // 42, -7, $1F
    Float,      // 1.5, 2.5E-3, 12.25c (currency), 45000.5d (date), 1.5s (single)
    String,     // 'It'#39's' + ... , #13#10
    Identifier, // True, False, nil, clWindow, Button1Click, dmData.tblOrders
    Set,        // [akLeft, akTop]
    List,       // ( ... )
    Collection, // < item ... end ... >
    Binary,     // { 0A1B ... }
};

// The deepest nesting of objects, lists, collections and collection items, counted together,
// that is read or written. It keeps the recursive reader, writer and destructors off the end of
// the stack for any input; no real form comes near it.
inline constexpr int FormMaxNesting = 256;

class FormProperty;
class FormCollectionItem;
class FormParser;
struct FormBinaryLayout;

// A property value. Values read from a file are views of the document's text, decoded on
// demand; values made here, and copies of any value, own their content. A value never
// changes: a property changes by taking another value. Accessors of the wrong kind raise
// EConvertError.
class FormValue {
public:
    static FormValue Integer(int64_t value);
    // suffix: 0, or 's' (single), 'c' (currency), 'd' (date). Raises EConvertError for NaN or
    // infinity, which the format cannot hold.
    static FormValue Float(double value, char suffix = 0);
    static FormValue String(std::string_view utf8);
    // A name, or a dotted reference to a component of another module (dmData.tblOrders).
    // Raises EConvertError unless each part is a valid identifier.
    static FormValue Identifier(std::string_view name);
    static FormValue Boolean(bool value);
    static FormValue Set(const std::vector<std::string_view>& elements);
    static FormValue List(std::vector<FormValue> items);
    static FormValue Collection(std::vector<FormCollectionItem> items);
    static FormValue Binary(std::span<const uint8_t> bytes);

    FormValue(const FormValue& other);
    FormValue& operator=(const FormValue& other);
    FormValue(FormValue&&) noexcept;
    FormValue& operator=(FormValue&&) noexcept;
    ~FormValue();

    FormValueKind Kind() const { return FKind; }
    // The value exactly as it stands in the file (with continuation lines); empty when the
    // value was made here rather than read.
    std::string_view SourceText() const;
    bool IsRead() const { return (FFlags & kRead) != 0; }

    int64_t AsInteger() const;
    double AsFloat() const; // also accepts an integer
    char FloatSuffix() const;
    // The text as UTF-8. A character code #n above 255 is a UTF-16 code unit (pairs joined);
    // #128..#255 is U+0080..U+00FF for Delphi and a raw byte for Lazarus, as each writes them.
    // Quoted bytes stay as they are, except Delphi's that are not UTF-8: Latin-1 characters.
    std::string AsString(FormFlavour flavour = FormFlavour::Delphi) const;
    // The same, with the 8-bit characters of a Delphi string (bytes in quotes and #128..#255)
    // decoded by a Windows code page (FormCodePageOf in formcodepage.h; 0: none known, as
    // above). A string that also holds a code above 255 was written from Unicode, so its
    // #128..#255 are Unicode too; quoted bytes that are well-formed UTF-8 stay UTF-8.
    std::string AsString(FormFlavour flavour, int codePage) const;
    std::string_view AsIdentifier() const;
    // Identifier comparison without regard to case ("true" is True).
    bool IsIdentifier(std::string_view name) const;
    std::vector<uint8_t> AsBinary() const;
    // The elements of a set (identifiers) or the items of a list.
    std::span<const FormValue> Items() const;
    std::span<const FormCollectionItem> CollectionItems() const;
    // Levels of lists, collections and items below this value (0 for a scalar).
    int Nesting() const { return FDepth; }

private:
    friend class FormParser;
    friend class FormWriterImpl;
    friend class FormBinaryWriterImpl;
    friend class FormProperty;
    struct Detail;

    enum : uint8_t {
        kRead = 1,    // the text is the literal in the document's text
        kOwned = 2,   // the text is an array of the detail's own
        kContent = 4, // the text is decoded content (string bytes, binary bytes), not a literal
        kDetail = 8,  // FDetail rather than FText: the text's place, and items or owned text
        // The bits of the property that holds the value: they stay with the property when
        // another value moves in, and no copy takes them.
        kHolderBits = 0xF0,
    };

    FormValue(FormValueKind kind, std::string_view text, uint8_t flags);
    static FormValue Owned(FormValueKind kind, std::string_view text, uint8_t flags);
    Detail& EnsureDetail();
    void FreeDetail() noexcept;
    // Both leave `items` empty, keeping its capacity for the next value.
    void SetItems(std::vector<FormValue>& items);
    void SetEntries(std::vector<FormCollectionItem>& entries);
    // Inline for the values that are only a view, as nearly all are.
    std::string_view Text() const { return {(FFlags & kDetail) ? DetailText() : FText, FSize}; }
    // The name of the property holding the value, when the value knows where it is.
    const char* HolderName() const {
        if (FNameBack)
            return Text().data() - FNameBack;
        return (FFlags & kDetail) ? DetailName() : nullptr;
    }
    const char* DetailText() const;
    const char* DetailName() const;
    [[noreturn]] void WrongKind(const char* wanted) const;

    // Most values are read scalars, a view of the document's text and nothing more: only the
    // others pay for a detail, which then holds the text's place too.
    union {
        const char* FText = nullptr;
        Detail* FDetail;
    };
    uint32_t FSize = 0; // of the text, wherever it is
    FormValueKind FKind = FormValueKind::Identifier;
    uint8_t FFlags = 0;
    uint16_t FDepth : 9 = 0; // FormMaxNesting fits
    // For a value read, how far before its text the holder's name starts (0: not known this
    // way, when the detail holds it); it moves with the value, no copy takes it.
    uint16_t FNameBack : 7 = 0;
};

// A property: a (possibly dotted) name such as Font.Name, and its value. A copy of a property
// is a new property, written anew wherever it is put.
class FormProperty {
public:
    // Raises EConvertError unless each part of the name is a valid identifier, and for the
    // keywords object, inherited, inline and end, which cannot name a property.
    FormProperty(std::string_view name, FormValue value);
    FormProperty(const FormProperty& other);
    FormProperty& operator=(const FormProperty& other);
    FormProperty(FormProperty&& other) noexcept;
    FormProperty& operator=(FormProperty&& other) noexcept;
    ~FormProperty();

    std::string_view Name() const;
    const FormValue& Value() const { return FValue; }
    // The property is written anew on save; its neighbours are not.
    void SetValue(FormValue value);

    // Read from a file and not changed since: written back as it was read.
    bool IsUnchanged() const { return (Flags() & (kRead | kModified)) == kRead; }
    bool IsRead() const { return (Flags() & kRead) != 0; }
    // "Name = value" as read; empty when the property is new or changed.
    std::string_view SourceText() const;

private:
    friend class FormParser;
    friend class FormWriterImpl;
    friend class FormBinaryWriterImpl;
    // kOwnedName: the name is an array of this property's own, not a view of the document's text.
    enum : uint8_t { kRead = 0x10, kModified = 0x20, kOwnedName = 0x40 };
    struct ReadTag {};
    FormProperty(ReadTag, std::string_view name, FormValue value);
    uint8_t Flags() const { return FValue.FFlags & FormValue::kHolderBits; }
    void SetFlags(uint8_t flags) {
        FValue.FFlags = static_cast<uint8_t>((FValue.FFlags & ~FormValue::kHolderBits) | flags);
    }
    const char* NameData() const { return FValue.HolderName(); }
    void OwnName(std::string_view name);
    void FreeName();

    // A form has hundreds of thousands of properties, so a property is its value alone: its
    // flags live in the value's spare bits, the value knows where the name starts (a read name
    // a few characters before the value's text, others in the value's detail), and the name
    // ends where its characters do (a name read is followed by blanks or '=', an owned one by
    // a NUL).
    FormValue FValue;
};

// One `item ... end` of a collection. The optional [n] after `item` is the item's order index,
// which Delphi reads but Free Pascal's reader does not.
class FormCollectionItem {
public:
    explicit FormCollectionItem(std::vector<FormProperty> properties = {},
                                std::optional<int32_t> index = std::nullopt);
    std::span<const FormProperty> Properties() const {
        return {FProperties.data(), FProperties.size()};
    }
    const FormProperty* FindProperty(std::string_view name) const;
    std::optional<int32_t> Index() const {
        return FHasIndex ? std::optional<int32_t>(FIndex) : std::nullopt;
    }

private:
    friend class FormParser;
    FormCollectionItem(CompactVector<FormProperty> properties, std::optional<int32_t> index);

    CompactVector<FormProperty> FProperties;
    int32_t FIndex = 0;
    bool FHasIndex = false;
};

// An object of the form: `object Name: TClass [n]`, its properties, its children, `end`.
// Objects live in their document's tree and are made by AddChild or by reading.
class FormObject {
public:
    FormObject(const FormObject&) = delete;
    FormObject& operator=(const FormObject&) = delete;
    ~FormObject();

    FormObjectKind Kind() const { return FKind; }
    std::string_view Name() const { return {FName, FNameSize}; } // empty for an unnamed object
    std::string_view ClassName() const { return {FClassName, FClassNameSize}; }
    // The [n] after the class: the position of an inherited or inline child in its ancestor.
    std::optional<int32_t> Index() const {
        return (FFlags & kHasIndex) ? std::optional<int32_t>(FIndex) : std::nullopt;
    }
    FormObject* Parent() const { return FParent; }

    // These change the header line only; the body stays as read. Names must be valid
    // identifiers (an empty name makes the object unnamed), else EConvertError.
    void SetKind(FormObjectKind kind);
    void SetName(std::string_view name);
    void SetClassName(std::string_view className);
    void SetIndex(std::optional<int32_t> index);

    // In file order. A property changed through these spans is written anew.
    std::span<const FormProperty> Properties() const {
        return {FProperties.data(), FProperties.size()};
    }
    std::span<FormProperty> Properties() { return {FProperties.data(), FProperties.size()}; }
    // Names are compared without regard to case, as the component library does.
    const FormProperty* FindProperty(std::string_view name) const;
    FormProperty* FindProperty(std::string_view name);
    // Changes the value of the property of that name, or appends it as the last property.
    FormProperty& SetProperty(std::string_view name, FormValue value);
    bool RemoveProperty(std::string_view name);

    size_t ChildCount() const { return FChildren.size(); }
    // Raises EListError for a bad index.
    FormObject& Child(size_t index);
    // Each child keeps its own text where it goes. Raises EListError for a bad index.
    void SwapChildren(size_t a, size_t b);
    const FormObject& Child(size_t index) const;
    // The children as objects: for (const FormObject& c : obj.Children()).
    template <class T, class It> class ChildRange {
    public:
        class iterator {
        public:
            using value_type = T;
            using difference_type = std::ptrdiff_t;
            using reference = T&;
            using pointer = T*;
            using iterator_category = std::forward_iterator_tag;
            iterator() = default;
            explicit iterator(It it) : FIt(it) {}
            T& operator*() const { return **FIt; }
            T* operator->() const { return FIt->get(); }
            iterator& operator++() {
                ++FIt;
                return *this;
            }
            iterator operator++(int) {
                iterator old = *this;
                ++FIt;
                return old;
            }
            bool operator==(const iterator&) const = default;

        private:
            It FIt{};
        };
        ChildRange(It begin, It end) : FBegin(begin), FEnd(end) {}
        iterator begin() const { return iterator(FBegin); }
        iterator end() const { return iterator(FEnd); }
        size_t size() const { return static_cast<size_t>(FEnd - FBegin); }

    private:
        It FBegin, FEnd;
    };
    using ChildList = CompactVector<std::unique_ptr<FormObject>>;
    ChildRange<const FormObject, ChildList::const_iterator> Children() const {
        return {FChildren.begin(), FChildren.end()};
    }
    ChildRange<FormObject, ChildList::iterator> Children() {
        return {FChildren.begin(), FChildren.end()};
    }
    // A direct child by name, without regard to case; none when there is no such child.
    FormObject* FindChild(std::string_view name);
    const FormObject* FindChild(std::string_view name) const;
    // Appends a new object as the last child. Raises EConvertError for an invalid name or class,
    // EInvalidOperation when the tree would nest deeper than FormMaxNesting.
    FormObject& AddChild(FormObjectKind kind, std::string_view name, std::string_view className);
    // Destroys the child and everything below it. Raises EListError for a bad index.
    void RemoveChild(size_t index);

    // Read from a file (not made by AddChild).
    bool IsRead() const { return FBegin != nullptr; }
    // Whether the header line is written as it was read.
    bool IsHeaderUnchanged() const { return IsRead() && !(FFlags & kHeaderModified); }
    // The whole object as read, `object` to `end`; empty for a new object.
    std::string_view SourceText() const;
    // Levels from the root (the root is 1).
    int Depth() const;

private:
    friend class FormParser;
    friend class FormDocument;
    friend class FormWriterImpl;
    friend class FormBinaryWriterImpl;

    // kOwnedName, kOwnedClass: FName, FClassName are arrays of this object's own, set here
    // rather than read; an object read and not renamed, as nearly all are, has none.
    enum : uint8_t { kHeaderModified = 1, kHasIndex = 2, kOwnedName = 4, kOwnedClass = 8 };

    FormObject(FormObject* parent, FormObjectKind kind);
    std::string_view HeaderText() const { return {FBegin, FHeaderSize}; }
    const char* EndKeyword() const { return FBegin + FEndOffset; } // the `end` closing it
    void SetOwned(const char*& text, uint32_t& size, uint8_t flag, std::string_view value);

    // A form has tens of thousands of objects: sizes and offsets take 32 bits, which the
    // reader's limit on the text's size allows.
    FormObject* FParent;
    const char* FBegin = nullptr; // the header keyword in the document's text
    const char* FName = nullptr;
    const char* FClassName = nullptr;
    CompactVector<FormProperty> FProperties;
    ChildList FChildren;
    uint32_t FNameSize = 0;
    uint32_t FClassNameSize = 0;
    uint32_t FEndOffset = 0;
    uint32_t FHeaderSize = 0;
    int32_t FIndex = 0;
    FormObjectKind FKind;
    uint8_t FFlags = 0;
};

// A 1-based line and column (in characters) of the document's text.
struct FormTextPosition {
    int Line = 0;
    int Column = 0;
};

// A whole form file: one root object, the text it was read from, and how to write text anew.
// Documents are read by ReadFormText / ReadFormFile (formreader.h); this constructor makes a
// new one. Moving a document keeps every view into its text valid.
class FormDocument {
public:
    FormDocument(FormObjectKind rootKind, std::string_view rootName, std::string_view rootClass,
                 FormFlavour flavour = FormFlavour::Delphi, std::string_view lineBreak = "\r\n");
    FormDocument(FormDocument&&) noexcept;
    FormDocument& operator=(FormDocument&&) noexcept;
    ~FormDocument();

    FormObject& Root() { return *FRoot; }
    const FormObject& Root() const { return *FRoot; }
    FormFlavour Flavour() const { return FFlavour; }
    // The line break of the text read (its first one), used for all text written anew.
    std::string_view LineBreak() const { return FLineBreak; }
    const std::string& FileName() const { return FFileName; }
    // The text as read; empty for a new document.
    std::string_view Source() const;
    // Where a view into Source() starts.
    FormTextPosition PositionOf(const char* at) const;
    // The file and the place in it of a view into Source(), for a message: "Main.dfm(3,5)" for
    // a text file, "Main.dfm(byte 17)" for a binary one, where lines and columns would name a
    // text the user never saw (the offset of the object or property that holds the view).
    std::string PlaceOf(const char* at) const;

    // Text, or Binary for a document read from a binary file: its Source() is then the text
    // that the stream stands for, and SaveFormFile writes it back in binary (formbinary.h).
    FormFileFormat Format() const {
        return FBinary ? FormFileFormat::Binary : FormFileFormat::Text;
    }
    // The bytes of the binary file read; empty for a text document.
    std::string_view BinarySource() const;

private:
    friend class FormParser;
    friend class FormWriterImpl;
    friend class FormBinaryReaderImpl;
    friend class FormBinaryWriterImpl;
    FormDocument();

    std::unique_ptr<std::string> FSource;
    // Where each object and property read stands in the binary file; none for text.
    std::unique_ptr<FormBinaryLayout> FBinary;
    std::unique_ptr<FormObject> FRoot;
    std::string FFileName;
    std::string FLineBreak;
    FormFlavour FFlavour = FormFlavour::Delphi;
};

// A text position in a string, for error messages: 1-based line and column in characters.
FormTextPosition FormPositionIn(std::string_view text, size_t offset);
