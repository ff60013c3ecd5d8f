#include "formtext/formdoc.h"

#include "formtext/formbinarylayout.h"
#include "formtext/formcodepage.h"
#include "formtext/formsyntax.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/unicode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

using namespace formsyntax;

// ---- syntax helpers ----------------------------------------------------------------------------

bool formsyntax::IsValidDottedIdent(std::string_view s) {
    size_t start = 0;
    while (true) {
        size_t dot = s.find('.', start);
        // An npos count takes the rest of the string, so the last part is checked like the others:
        // Font.Charset is tested as Font and then as Charset.
        if (!IsValidIdent(s.substr(start, dot == std::string_view::npos ? dot : dot - start)))
            return false;
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

// Turns the output of to_chars into form syntax: 1e+20 becomes 1.0E20, and 2.5 with the suffix s
// becomes 2.5s. The .0 has to go in before the exponent, so the text is split at e first.
std::string formsyntax::FloatLiteral(std::string_view s, char suffix) {
    // The text must read back as a float, not an integer: a fraction is always present.
    size_t e = s.find('e');
    std::string mantissa(s.substr(0, e));
    if (mantissa.find('.') == std::string::npos)
        mantissa += ".0";
    if (e != std::string_view::npos) {
        std::string_view exp = s.substr(e + 1);
        if (!exp.empty() && exp[0] == '+')
            exp.remove_prefix(1);
        mantissa += 'E';
        mantissa += exp;
    }
    if (suffix)
        mantissa += suffix;
    return mantissa;
}

namespace {

const char* KindName(FormValueKind kind) {
    switch (kind) {
    case FormValueKind::Integer:
        return "an integer";
    case FormValueKind::Float:
        return "a float";
    case FormValueKind::String:
        return "a string";
    case FormValueKind::Identifier:
        return "an identifier";
    case FormValueKind::Set:
        return "a set";
    case FormValueKind::List:
        return "a list";
    case FormValueKind::Collection:
        return "a collection";
    case FormValueKind::Binary:
        return "binary data";
    }
    return "a value";
}

void CheckNesting(int depth) {
    if (depth > FormMaxNesting)
        throw EConvertError("form values nested deeper than " + std::to_string(FormMaxNesting) +
                            " levels");
}

// Whether a Delphi literal holds a character code above 255: it was written from Unicode.
bool HasWideCode(std::string_view lit) {
    // A # inside quotes is plain text, so the scan follows the quotes. The cap on code keeps long
    // digit runs from overflowing and still leaves them above 255.
    bool quoted = false;
    for (size_t i = 0; i < lit.size(); ++i) {
        char c = lit[i];
        if (c == '\'') {
            quoted = !quoted; // '' inside quotes flips twice
        } else if (c == '#' && !quoted) {
            uint32_t code = 0;
            while (i + 1 < lit.size() && IsDigit(lit[i + 1]))
                code =
                    std::min<uint32_t>(code * 10 + static_cast<uint32_t>(lit[++i] - '0'), 0x10000);
            if (code > 255)
                return true;
        }
    }
    return false;
}

// A result of 0 from DecodeUtf8 marks bytes that are no UTF-8; ASCII bytes are stepped over
// without a call. An empty string passes.
bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        int n = static_cast<uint8_t>(s[i]) < 0x80 ? 1 : DecodeUtf8(s, i, cp);
        if (n == 0)
            return false;
        i += static_cast<size_t>(n);
    }
    return true;
}

// Decodes a string literal that the reader accepted: quoted runs with '' for a quote, #n
// character codes, and + between fragments. The 8-bit characters of a Delphi literal gather
// into runs, decoded together by the code page (0: Latin-1), as a double-byte code page needs.
std::string DecodeStringLiteral(std::string_view lit, FormFlavour flavour, int codePage) {
    std::string out;
    out.reserve(lit.size());
    const bool lazarus = flavour == FormFlavour::Lazarus;
    // One code above 255 makes the whole literal Unicode: in #233#8364 the 233 is U+00E9, while
    // #233 alone is a byte that code page 1251 reads as U+0439. The literal is therefore scanned
    // before decoding starts.
    const bool wide = !lazarus && HasWideCode(lit);
    std::string run;       // 8-bit characters waiting for their code page
    bool runQuoted = true; // all of the run's bytes stood in quotes
    // Set while the run ends in a lead byte, so that the next byte joins it even if it looks like
    // ASCII.
    bool wantTrail = false;
    auto flushRun = [&] {
        if (run.empty())
            return;
        // Quoted bytes that are valid UTF-8 are kept and bypass the code page. A single #n in the
        // run rules that out, since such a code stands for a code page byte.
        if (runQuoted && IsUtf8(run))
            out += run;
        else
            out += DecodeCodePage(run, codePage);
        run.clear();
        runQuoted = true;
        wantTrail = false;
    };
    auto addToRun = [&](char byte, bool quoted) {
        run += byte;
        runQuoted = runQuoted && quoted;
        // The byte after a lead byte is its trail and is not tested as a lead itself, though its
        // value may lie in the lead range.
        wantTrail = !wantTrail && IsLeadByte(codePage, static_cast<uint8_t>(byte));
    };
    char32_t high = 0; // a UTF-16 high surrogate waiting for its partner
    auto flushHigh = [&] {
        if (high) {
            AppendUtf8(out, 0xFFFD);
            high = 0;
        }
    };
    size_t i = 0, n = lit.size();
    while (i < n) {
        char c = lit[i];
        if (c == '\'') {
            flushHigh();
            ++i;
            while (i < n) {
                size_t q = lit.find('\'', i);
                if (q == std::string_view::npos)
                    q = n;
                for (char b : lit.substr(i, q - i)) {
                    // In code page 932 the bytes 95 5C are one character, whose second byte alone
                    // would be a backslash; wantTrail sends it to the run instead of straight to
                    // out.
                    if (lazarus)
                        out += b;
                    else if (static_cast<uint8_t>(b) >= 0x80 || wantTrail)
                        addToRun(b, true);
                    else {
                        flushRun();
                        out += b;
                    }
                }
                // A second quote right after the first stands for a quote character, and the
                // quoted text goes on. A closing quote does not flush the run, because a two-byte
                // character may have its lead byte in a #n and its trail in quotes.
                i = q + 1;
                if (i < n && lit[i] == '\'') {
                    if (wantTrail)
                        addToRun('\'', true);
                    else {
                        flushRun();
                        out += '\'';
                    }
                    ++i;
                } else {
                    break;
                }
            }
        } else if (c == '#') {
            ++i;
            uint32_t code = 0;
            while (i < n && IsDigit(lit[i]))
                code = std::min<uint32_t>(code * 10 + (lit[i++] - '0'), 0x10FFFF);
            // These codes are bytes for the code page. Lazarus codes and those of a wide literal
            // take the path below instead.
            if (!lazarus && code < 0x100 && !wide && (code >= 0x80 || wantTrail)) {
                addToRun(static_cast<char>(code), false);
                continue;
            }
            flushRun();
            // Two codes can form one character: #55357#56832 is D83D and DE00, giving 10000 + (3D
            // << 10) + 200 = 1F600 in hex. Blanks and + between the two do not part them, but
            // quoted text does.
            if (code >= 0xDC00 && code <= 0xDFFF && high) {
                AppendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (code - 0xDC00));
                high = 0;
                continue;
            }
            flushHigh();
            // In a Lazarus literal a code below 256 is one byte of UTF-8, so #195#169 gives the
            // two bytes of U+00E9.
            if (code < 0x80 || (lazarus && code < 0x100))
                out += static_cast<char>(code);
            else if (code >= 0xD800 && code <= 0xDBFF)
                high = code;
            else if (code >= 0xDC00 && code <= 0xDFFF)
                AppendUtf8(out, 0xFFFD);
            else
                AppendUtf8(out, code);
        } else {
            ++i; // blanks and + between fragments
        }
    }
    // A run or a high surrogate at the very end is still waiting here and would be lost otherwise.
    flushRun();
    flushHigh();
    return out;
}

} // namespace

// ---- FormValue ---------------------------------------------------------------------------------

struct FormValue::Detail {
    const char* text = nullptr; // an array of its own with kOwned
    const char* name = nullptr; // the holder's, which owns it if anyone does
    CompactVector<FormValue> items;
    CompactVector<FormCollectionItem> entries;
};

// The layout the tree's size was cut to; a member added carelessly shows here first.
static_assert(sizeof(void*) != 8 || sizeof(FormValue) == 16);
static_assert(sizeof(void*) != 8 || sizeof(FormProperty) == 16);
static_assert(sizeof(void*) != 8 || sizeof(FormCollectionItem) == 16);
static_assert(sizeof(void*) != 8 || sizeof(FormObject) == 72);

// Keeps a view and copies nothing, so the text has to outlive the value; Owned serves for text
// that does not.
FormValue::FormValue(FormValueKind kind, std::string_view text, uint8_t flags)
    : FText(text.data()), FSize(static_cast<uint32_t>(text.size())), FKind(kind), FFlags(flags) {}

FormValue FormValue::Owned(FormValueKind kind, std::string_view text, uint8_t flags) {
    // kOwned is set before there is an array: the detail's text is null until then, and deleting
    // null does nothing if the allocation below throws.
    FormValue v(kind, {}, static_cast<uint8_t>(flags | kOwned));
    Detail& d = v.EnsureDetail(); // first, so that v frees the array whatever throws
    char* owned = new char[text.size()];
    std::copy(text.begin(), text.end(), owned);
    d.text = owned;
    v.FSize = static_cast<uint32_t>(text.size());
    return v;
}

FormValue::Detail& FormValue::EnsureDetail() {
    static_assert(sizeof(void*) != 8 || sizeof(Detail) == 32);
    // FText and FDetail share their storage, so a move that carries FText over takes the detail
    // along; kDetail tells which of them is in use. The text pointer must be saved into d before
    // FDetail is set over it.
    if (!(FFlags & kDetail)) {
        Detail* d = new Detail;
        d->text = FText;
        FDetail = d;
        FFlags |= kDetail;
    }
    return *FDetail;
}

// Leaves the holder's bits.
void FormValue::FreeDetail() noexcept {
    // The name in the detail belongs to the property around the value, which has to free it
    // beforehand, as deleting the detail loses the pointer.
    if (FFlags & kDetail) {
        if (FFlags & kOwned)
            delete[] FDetail->text;
        delete FDetail;
    }
    FFlags &= kHolderBits;
    FText = nullptr;
    FSize = 0;
    FNameBack = 0;
}

void FormValue::SetItems(std::vector<FormValue>& items) {
    EnsureDetail().items = CompactVector<FormValue>::TakeFrom(items);
}

void FormValue::SetEntries(std::vector<FormCollectionItem>& entries) {
    EnsureDetail().entries = CompactVector<FormCollectionItem>::TakeFrom(entries);
}

const char* FormValue::DetailText() const {
    return FDetail->text;
}

const char* FormValue::DetailName() const {
    return FDetail->name;
}

// A copy owns all it holds, so it may outlive the document it was read from; it is no longer
// the text as read.
FormValue::FormValue(const FormValue& other) : FKind(other.FKind), FDepth(other.FDepth) {
    bool compound = FKind == FormValueKind::Set || FKind == FormValueKind::List ||
                    FKind == FormValueKind::Collection;
    // Of the flags just kContent is carried over, since it tells whether the text is content or
    // still a literal.
    if (!compound) {
        *this = Owned(FKind, other.Text(), static_cast<uint8_t>(other.FFlags & kContent));
        return;
    }
    // Written from its items, with no text.
    if (other.FFlags & kDetail) {
        const Detail& from = *other.FDetail;
        if (!from.items.empty() || !from.entries.empty()) {
            Detail& d = EnsureDetail();
            d.items = from.items;
            d.entries = from.entries;
        }
    }
}

// The copy is complete before the old content goes, so a throwing allocation leaves the target as
// it was, and other may even be an item inside it.
FormValue& FormValue::operator=(const FormValue& other) {
    if (this != &other)
        *this = FormValue(other);
    return *this;
}

// Moves take the value and leave the holders' bits where they are.
FormValue::FormValue(FormValue&& other) noexcept
    : FText(other.FText), FSize(other.FSize), FKind(other.FKind),
      FFlags(other.FFlags & ~kHolderBits), FDepth(other.FDepth), FNameBack(other.FNameBack) {
    // With kDetail and kOwned gone from other, its destructor has nothing to free.
    other.FFlags &= kHolderBits;
    other.FNameBack = 0;
    other.FText = nullptr;
    other.FSize = 0;
}

FormValue& FormValue::operator=(FormValue&& other) noexcept {
    if (this != &other) {
        // Clears the flags except the holder's, so that the |= below adds the new value's bits
        // without mixing in old ones.
        FreeDetail();
        FText = other.FText;
        FSize = other.FSize;
        FKind = other.FKind;
        FFlags |= other.FFlags & ~kHolderBits;
        FDepth = other.FDepth;
        FNameBack = other.FNameBack;
        other.FFlags &= kHolderBits;
        other.FNameBack = 0;
        other.FText = nullptr;
        other.FSize = 0;
    }
    return *this;
}

FormValue::~FormValue() {
    FreeDetail();
}

FormValue FormValue::Integer(int64_t value) {
    return Owned(FormValueKind::Integer, std::to_string(value), 0);
}

// to_chars gives the shortest text that reads back as the same double, so 0.1 is written as 0.1.
// Infinity and NaN have no literal and throw; a suffix of 0 means none.
FormValue FormValue::Float(double value, char suffix) {
    if (!std::isfinite(value))
        throw EConvertError("a form file cannot hold the float value " + std::to_string(value));
    if (suffix != 0 && suffix != 's' && suffix != 'c' && suffix != 'd')
        throw EConvertError(std::string("invalid float suffix '") + suffix + "'");
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return Owned(FormValueKind::Float, FloatLiteral(std::string_view(buf, res.ptr), suffix), 0);
}

// kContent marks the text as the characters themselves, so AsString returns it without looking for
// quotes or codes.
FormValue FormValue::String(std::string_view utf8) {
    return Owned(FormValueKind::String, std::string(utf8), kContent);
}

FormValue FormValue::Identifier(std::string_view name) {
    if (!IsValidDottedIdent(name))
        throw EConvertError("'" + std::string(name) + "' is not a valid identifier");
    return Owned(FormValueKind::Identifier, std::string(name), 0);
}

FormValue FormValue::Boolean(bool value) {
    return Owned(FormValueKind::Identifier, value ? "True" : "False", 0);
}

FormValue FormValue::Set(const std::vector<std::string_view>& elements) {
    std::vector<FormValue> items;
    items.reserve(elements.size());
    for (std::string_view e : elements) {
        // Stricter than Identifier, which would let a dotted name through.
        if (!IsValidIdent(e))
            throw EConvertError("'" + std::string(e) + "' is not a valid set element");
        items.push_back(Identifier(e));
    }
    FormValue v(FormValueKind::Set, {}, 0);
    v.SetItems(items);
    return v;
}

// The nesting is computed here and stored, so later checks need not walk the tree: a list whose
// deepest item has nesting 1 gets 2. CheckNesting comes before the cast to 16 bits.
FormValue FormValue::List(std::vector<FormValue> items) {
    FormValue v(FormValueKind::List, {}, 0);
    int depth = 0;
    for (const FormValue& item : items)
        depth = std::max(depth, item.Nesting());
    CheckNesting(depth + 1);
    v.FDepth = static_cast<uint16_t>(depth + 1);
    v.SetItems(items);
    return v;
}

FormValue FormValue::Collection(std::vector<FormCollectionItem> items) {
    FormValue v(FormValueKind::Collection, {}, 0);
    int depth = 0;
    for (const FormCollectionItem& item : items)
        for (const FormProperty& p : item.Properties())
            depth = std::max(depth, p.Value().Nesting());
    // The collection and the property list of an item count as a level each, so a deepest value of
    // nesting 1 gives 3.
    CheckNesting(depth + 2);
    v.FDepth = static_cast<uint16_t>(depth + 2);
    v.SetEntries(items);
    return v;
}

FormValue FormValue::Binary(std::span<const uint8_t> bytes) {
    return Owned(FormValueKind::Binary, std::string(bytes.begin(), bytes.end()), kContent);
}

std::string_view FormValue::SourceText() const {
    return (FFlags & kRead) ? Text() : std::string_view();
}

void FormValue::WrongKind(const char* wanted) const {
    throw EConvertError(std::string("the form value is ") + KindName(FKind) + ", not " + wanted);
}

int64_t FormValue::AsInteger() const {
    if (FKind != FormValueKind::Integer)
        WrongKind("an integer");
    std::string_view t = Text();
    // Hex digits fill 64 bits that are then taken as signed: $FF is 255 and $FFFFFFFFFFFFFFFF is
    // -1.
    if (!t.empty() && t[0] == '$') {
        uint64_t u = 0;
        for (char c : t.substr(1))
            u = (u << 4) | static_cast<uint64_t>(HexValue(c));
        return static_cast<int64_t>(u);
    }
    int64_t v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

double FormValue::AsFloat() const {
    if (FKind == FormValueKind::Integer)
        return static_cast<double>(AsInteger());
    if (FKind != FormValueKind::Float)
        WrongKind("a float");
    std::string_view t = Text();
    // Takes off a suffix letter: 2.5s becomes 2.5. A final point belongs to the number and stays.
    if (!t.empty() && !IsDigit(t.back()) && t.back() != '.')
        t.remove_suffix(1);
    double v = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (res.ec == std::errc::result_out_of_range) // Delphi's Extended reaches further
        return (t[0] == '-' ? -1 : 1) * HUGE_VAL;
    return v;
}

char FormValue::FloatSuffix() const {
    if (FKind != FormValueKind::Float)
        WrongKind("a float");
    std::string_view t = Text();
    char last = t.empty() ? 0 : t.back();
    if (IsDigit(last) || last == '.')
        return 0;
    // Setting bit 0x20 lowers the letter, so S and s both give s.
    return static_cast<char>(last | 0x20);
}

std::string FormValue::AsString(FormFlavour flavour) const {
    return AsString(flavour, 0);
}

std::string FormValue::AsString(FormFlavour flavour, int codePage) const {
    if (FKind != FormValueKind::String)
        WrongKind("a string");
    if (FFlags & kContent)
        return std::string(Text());
    return DecodeStringLiteral(Text(), flavour, codePage);
}

std::string_view FormValue::AsIdentifier() const {
    if (FKind != FormValueKind::Identifier)
        WrongKind("an identifier");
    return Text();
}

bool FormValue::IsIdentifier(std::string_view name) const {
    return FKind == FormValueKind::Identifier && SameText(Text(), name);
}

std::vector<uint8_t> FormValue::AsBinary() const {
    if (FKind != FormValueKind::Binary)
        WrongKind("binary data");
    std::string_view t = Text();
    if (FFlags & kContent)
        return std::vector<uint8_t>(t.begin(), t.end());
    std::vector<uint8_t> out;
    out.reserve(t.size() / 2);
    // Holds the first digit of a pair and is -1 between pairs. Blanks and line breaks are skipped
    // even inside a pair, and a last digit without a partner adds no byte: 0A 1F 7 gives 0A and
    // 1F.
    int high = -1;
    for (char c : t) {
        if (!IsHexDigit(c))
            continue;
        if (high < 0) {
            high = HexValue(c);
        } else {
            out.push_back(static_cast<uint8_t>((high << 4) | HexValue(c)));
            high = -1;
        }
    }
    return out;
}

std::span<const FormValue> FormValue::Items() const {
    if (FKind != FormValueKind::Set && FKind != FormValueKind::List)
        WrongKind("a set or a list");
    // An empty set or list may have no detail at all. The span returned below views the value's
    // own array and must not outlive it.
    if (!(FFlags & kDetail))
        return {};
    return {FDetail->items.data(), FDetail->items.size()};
}

std::span<const FormCollectionItem> FormValue::CollectionItems() const {
    if (FKind != FormValueKind::Collection)
        WrongKind("a collection");
    if (!(FFlags & kDetail))
        return {};
    return {FDetail->entries.data(), FDetail->entries.size()};
}

// ---- FormProperty ------------------------------------------------------------------------------

FormProperty::FormProperty(std::string_view name, FormValue value) : FValue(std::move(value)) {
    // A keyword where a property name belongs would end the object or start a child.
    if (!IsValidDottedIdent(name) || KeywordIs(name, "object") || KeywordIs(name, "inherited") ||
        KeywordIs(name, "inline") || KeywordIs(name, "end"))
        throw EConvertError("'" + std::string(name) + "' is not a valid property name");
    OwnName(name);
}

FormProperty::FormProperty(ReadTag, std::string_view name, FormValue value)
    : FValue(std::move(value)) {
    // Name and value must view the same text, with the name in front. The distance is kept in the
    // value: for "Left = 12" it is 7, and no detail is needed. From 128 on it would not fit into
    // seven bits, so a detail takes the name pointer.
    size_t back = static_cast<size_t>(FValue.Text().data() - name.data());
    if (back < 128) // "Name = " in all but the oddest files
        FValue.FNameBack = static_cast<uint16_t>(back) & 0x7F;
    else
        FValue.EnsureDetail().name = name.data();
    SetFlags(kRead);
}

// A copy is a new property: it owns its name and is written anew wherever it is put.
FormProperty::FormProperty(const FormProperty& other) : FValue(other.FValue) {
    OwnName(other.Name());
}

FormProperty& FormProperty::operator=(const FormProperty& other) {
    if (this != &other)
        *this = FormProperty(other);
    return *this;
}

// The name moves along with the value.
FormProperty::FormProperty(FormProperty&& other) noexcept : FValue(std::move(other.FValue)) {
    // Moving a value leaves the holder's bits behind, so they are passed on by hand. Clearing them
    // on other keeps its destructor from deleting the name that now belongs here.
    SetFlags(other.Flags());
    other.SetFlags(0);
}

FormProperty& FormProperty::operator=(FormProperty&& other) noexcept {
    if (this != &other) {
        // Has to come before the value is replaced, because the name is reached through the old
        // value.
        FreeName();
        FValue = std::move(other.FValue);
        SetFlags(other.Flags());
        other.SetFlags(0);
    }
    return *this;
}

FormProperty::~FormProperty() {
    // This body runs before FValue is destroyed, while the detail with the name still exists.
    FreeName();
}

std::string_view FormProperty::Name() const {
    const char* name = NameData();
    if (!name) // moved from
        return {};
    // No length is stored, so the name is measured by scanning. In source text the blank or =
    // after it ends the scan, in an owned copy the zero byte that OwnName adds.
    const char* end = name;
    while (IsIdentChar(*end) || *end == '.')
        ++end;
    return {name, static_cast<size_t>(end - name)};
}

// Frees no earlier name, so it is for constructors. kOwnedName is set last, once there is an array
// to delete.
void FormProperty::OwnName(std::string_view name) {
    FormValue::Detail& d = FValue.EnsureDetail(); // first, so that nothing leaks if it throws
    char* owned = new char[name.size() + 1];
    std::copy(name.begin(), name.end(), owned);
    owned[name.size()] = '\0';
    FValue.FNameBack = 0;
    d.name = owned;
    SetFlags(Flags() | kOwnedName);
}

void FormProperty::FreeName() {
    if (Flags() & kOwnedName)
        delete[] NameData();
    SetFlags(Flags() & ~kOwnedName);
}

// The new value takes over where the name is, and its ownership.
void FormProperty::SetValue(FormValue value) {
    // The property's kOwnedName bit survives the move below, as it is a holder's bit; just the
    // pointer has to be handed to the new value. EnsureDetail may throw, and comes before the old
    // value is touched.
    const char* name = NameData();
    value.EnsureDetail().name = name;
    value.FNameBack = 0;
    FValue = std::move(value);
    SetFlags(Flags() | kModified);
}

std::string_view FormProperty::SourceText() const {
    if (!IsUnchanged())
        return {};
    // The result runs from the first letter of the name to the end of the value, one stretch
    // because an unchanged property still has both in the source.
    std::string_view v = FValue.SourceText();
    const char* name = NameData();
    return {name, static_cast<size_t>(v.data() + v.size() - name)};
}

// ---- FormCollectionItem ------------------------------------------------------------------------

FormCollectionItem::FormCollectionItem(std::vector<FormProperty> properties,
                                       std::optional<int32_t> index)
    : FormCollectionItem(CompactVector<FormProperty>::TakeFrom(properties), index) {}

// FHasIndex keeps an item with index 0 apart from one without an index, as both store 0.
FormCollectionItem::FormCollectionItem(CompactVector<FormProperty> properties,
                                       std::optional<int32_t> index)
    : FProperties(std::move(properties)), FIndex(index.value_or(0)), FHasIndex(index.has_value()) {}

const FormProperty* FormCollectionItem::FindProperty(std::string_view name) const {
    for (const FormProperty& p : FProperties)
        if (SameText(p.Name(), name))
            return &p;
    return nullptr;
}

// ---- FormObject --------------------------------------------------------------------------------

FormObject::FormObject(FormObject* parent, FormObjectKind kind) : FParent(parent), FKind(kind) {}

FormObject::~FormObject() {
    if (FFlags & kOwnedName)
        delete[] FName;
    if (FFlags & kOwnedClass)
        delete[] FClassName;
}

// The copy is made before the old array goes: the value may view it.
void FormObject::SetOwned(const char*& text, uint32_t& size, uint8_t flag, std::string_view value) {
    // An empty value gets no array: text becomes null and the flag is cleared, so there is nothing
    // to delete later. If the allocation throws, the object is unchanged.
    char* copy = nullptr;
    if (!value.empty()) {
        copy = new char[value.size()];
        std::copy(value.begin(), value.end(), copy);
    }
    if (FFlags & flag)
        delete[] text;
    text = copy;
    size = static_cast<uint32_t>(value.size());
    FFlags = static_cast<uint8_t>(copy ? FFlags | flag : FFlags & ~flag);
    FFlags |= kHeaderModified;
}

void FormObject::SetKind(FormObjectKind kind) {
    FKind = kind;
    FFlags |= kHeaderModified;
}

void FormObject::SetName(std::string_view name) {
    // A component may have no name; SetClassName makes no such exception for an empty text.
    if (!name.empty() && !IsValidIdent(name))
        throw EConvertError("'" + std::string(name) + "' is not a valid component name");
    SetOwned(FName, FNameSize, kOwnedName, name);
}

void FormObject::SetClassName(std::string_view className) {
    if (!IsValidIdent(className))
        throw EConvertError("'" + std::string(className) + "' is not a valid class name");
    SetOwned(FClassName, FClassNameSize, kOwnedClass, className);
}

void FormObject::SetIndex(std::optional<int32_t> index) {
    FIndex = index.value_or(0);
    // Index 0 is a real position, so kHasIndex and not the number tells whether there is one.
    FFlags = static_cast<uint8_t>(index ? FFlags | kHasIndex : FFlags & ~kHasIndex);
    FFlags |= kHeaderModified;
}

const FormProperty* FormObject::FindProperty(std::string_view name) const {
    for (const FormProperty& p : FProperties)
        if (SameText(p.Name(), name))
            return &p;
    return nullptr;
}

FormProperty* FormObject::FindProperty(std::string_view name) {
    return const_cast<FormProperty*>(std::as_const(*this).FindProperty(name));
}

FormProperty& FormObject::SetProperty(std::string_view name, FormValue value) {
    // Counts from the root: a value of nesting 2 in an object at depth 3 reaches level 5, the same
    // sum the binary writer checks.
    if (Depth() + value.Nesting() > FormMaxNesting)
        throw EInvalidOperation("form values nested deeper than " + std::to_string(FormMaxNesting) +
                                " levels");
    if (FormProperty* p = FindProperty(name)) {
        // A replaced property keeps its place and the spelling of its name; a new one goes to the
        // end, its name checked by the constructor.
        p->SetValue(std::move(value));
        return *p;
    }
    return FProperties.emplace_back(name, std::move(value));
}

bool FormObject::RemoveProperty(std::string_view name) {
    auto it = std::find_if(FProperties.begin(), FProperties.end(),
                           [&](const FormProperty& p) { return SameText(p.Name(), name); });
    if (it == FProperties.end())
        return false;
    // Removes the first match; a later property of the same name would stay.
    FProperties.erase(it);
    return true;
}

FormObject& FormObject::Child(size_t index) {
    if (index >= FChildren.size())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return *FChildren[index];
}

const FormObject& FormObject::Child(size_t index) const {
    return const_cast<FormObject*>(this)->Child(index);
}

FormObject* FormObject::FindChild(std::string_view name) {
    // Looks at direct children, not deeper ones. Unnamed children are skipped, so an empty name
    // finds nothing.
    for (auto& c : FChildren)
        if (c->FNameSize != 0 && SameText(c->Name(), name))
            return c.get();
    return nullptr;
}

const FormObject* FormObject::FindChild(std::string_view name) const {
    return const_cast<FormObject*>(this)->FindChild(name);
}

FormObject& FormObject::AddChild(FormObjectKind kind, std::string_view name,
                                 std::string_view className) {
    if (Depth() + 1 > FormMaxNesting)
        throw EInvalidOperation("form objects nested deeper than " +
                                std::to_string(FormMaxNesting) + " levels");
    // The child is held here until its names are accepted, so an invalid one throws with nothing
    // leaked and FChildren as it was.
    std::unique_ptr<FormObject> child(new FormObject(this, kind));
    child->SetName(name);
    child->SetClassName(className);
    FChildren.push_back(std::move(child));
    return *FChildren.back();
}

void FormObject::RemoveChild(size_t index) {
    if (index >= FChildren.size())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    // Destroys the child with everything it owns, so references into that subtree end here.
    FChildren.erase(FChildren.begin() + static_cast<ptrdiff_t>(index));
}

void FormObject::SwapChildren(size_t a, size_t b) {
    if (a >= FChildren.size() || b >= FChildren.size())
        throw EListError("List index out of bounds (" + std::to_string(std::max(a, b)) + ")");
    std::iter_swap(FChildren.begin() + static_cast<ptrdiff_t>(a),
                   FChildren.begin() + static_cast<ptrdiff_t>(b));
}

std::string_view FormObject::SourceText() const {
    if (!IsRead())
        return {};
    // FEndOffset is where the closing "end" begins, counted from FBegin; the 3 takes in its
    // letters.
    return {FBegin, size_t(FEndOffset) + 3};
}

int FormObject::Depth() const {
    // The root has depth 1, which matches the depth the binary writer starts from.
    int depth = 1;
    for (const FormObject* p = FParent; p; p = p->FParent)
        ++depth;
    return depth;
}

// ---- FormDocument ------------------------------------------------------------------------------

FormDocument::FormDocument(FormObjectKind rootKind, std::string_view rootName,
                           std::string_view rootClass, FormFlavour flavour,
                           std::string_view lineBreak)
    : FRoot(new FormObject(nullptr, rootKind)), FLineBreak(lineBreak), FFlavour(flavour) {
    if (FLineBreak != "\r\n" && FLineBreak != "\n" && FLineBreak != "\r")
        throw EConvertError("a form file's line break is CR LF, LF or CR");
    FRoot->SetName(rootName);
    FRoot->SetClassName(rootClass);
}

FormDocument::FormDocument() = default;
FormDocument::FormDocument(FormDocument&&) noexcept = default;
FormDocument& FormDocument::operator=(FormDocument&&) noexcept = default;
FormDocument::~FormDocument() = default;

std::string_view FormDocument::Source() const {
    return FSource ? std::string_view(*FSource) : std::string_view();
}

std::string_view FormDocument::BinarySource() const {
    return FBinary ? std::string_view(FBinary->Bytes) : std::string_view();
}

FormTextPosition FormDocument::PositionOf(const char* at) const {
    std::string_view s = Source();
    // The position just past the last character is accepted; a pointer outside the text gives a
    // default position.
    if (at < s.data() || at > s.data() + s.size())
        return {};
    return FormPositionIn(s, static_cast<size_t>(at - s.data()));
}

std::string FormDocument::PlaceOf(const char* at) const {
    std::string_view s = Source();
    if (FBinary && at >= s.data() && at <= s.data() + s.size()) {
        const auto text = static_cast<uint32_t>(at - s.data());
        // The last object or property that starts at or before the view holds it.
        uint32_t begin = FBinary->Prefix;
        for (const auto* spans : {&FBinary->Objects, &FBinary->Properties}) {
            auto it = std::upper_bound(
                spans->begin(), spans->end(), text,
                [](uint32_t t, const FormBinaryLayout::Span& span) { return t < span.Text; });
            if (it != spans->begin() && std::prev(it)->Text <= text)
                begin = std::max(begin, std::prev(it)->Begin);
        }
        return FFileName + "(byte " + std::to_string(begin) + ")";
    }
    const FormTextPosition pos = PositionOf(at);
    return FFileName + "(" + std::to_string(pos.Line) + "," + std::to_string(pos.Column) + ")";
}

FormTextPosition FormPositionIn(std::string_view text, size_t offset) {
    // Lines and columns count from 1, and an offset past the end is taken as the end.
    offset = std::min(offset, text.size());
    FormTextPosition pos{1, 1};
    size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; // editors do not show a BOM
    for (; i < offset; ++i) {
        char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++pos.Line;
            pos.Column = 1;
        } else if (c != '\r' && (static_cast<uint8_t>(c) & 0xC0) != 0x80) {
            ++pos.Column; // continuation bytes of UTF-8 do not start a character
        }
    }
    return pos;
}
