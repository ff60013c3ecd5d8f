// Reading binary form files (see formbinary.h): the stream is turned into the form text it
// stands for, which the text reader then reads, while each object's header and each property is
// noted with the bytes it came from.

#include "formtext/formbinary.h"

#include "formtext/formbinarylayout.h"
#include "formtext/formreader.h"
#include "formtext/formsyntax.h"
#include "platform/rtl/unicode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

using namespace formsyntax;
using namespace formbinary;

namespace {

// The 16-bit resource header before a stream saved as a resource: $FF and the type RT_RCDATA
// as an ordinal, the name (an ordinal or a NUL-terminated string), 2 bytes of flags and the
// 4-byte size of the data. Returns the size field's offset, or -1 when there is no such header.
int64_t ResourceSizeField(std::string_view b) {
    // The checks run left to right, so the length is tested before any of the three bytes is read.
    if (b.size() < 3 || static_cast<uint8_t>(b[0]) != 0xFF || b[1] != 0x0A || b[2] != 0)
        return -1;
    // With the name TFORM1 the NUL stands at 9, so i becomes 10, the two flag bytes move it to 12
    // (the size field), and the signature must stand at 16. An ordinal name takes three bytes, $FF
    // and a 16-bit number, which puts the size field at 8.
    size_t i = 3;
    if (i < b.size() && static_cast<uint8_t>(b[i]) == 0xFF) {
        i += 3;
    } else {
        size_t nul = b.find('\0', i);
        if (nul == std::string_view::npos)
            return -1;
        i = nul + 1;
    }
    i += 2;
    // The length is tested first because i may already lie past the end, and substr throws when
    // its start does. A result of 0 or more therefore promises the callers that four size bytes
    // and a whole signature follow.
    if (i + 4 + kSignature.size() > b.size() || b.substr(i + 4, kSignature.size()) != kSignature)
        return -1;
    return static_cast<int64_t>(i);
}

// Reads four bytes without a bounds check, so the caller must have made sure of them. The highest
// byte goes in first: 78 56 34 12 gives $12345678. The cast to uint8_t keeps a byte above $7F from
// being sign-extended over the others.
uint32_t Le32(const char* p) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = (v << 8) | static_cast<uint8_t>(p[k]);
    return v;
}

uint64_t Le64(const char* p) {
    return Le32(p) | (uint64_t{Le32(p + 4)} << 32);
}

// An 80-bit extended float: 64 bits of mantissa with its integer bit, 15 of exponent, a sign.
double ExtendedToDouble(const char* p) {
    // The value is mantissa * 2^(exponent - 16383 - 63), as the mantissa is taken as a whole
    // number with 63 bits below its integer bit. For 1.0 the mantissa is 2^63 and the exponent
    // 16383, so ldexp(2^63, -63) gives 1. Turning 64 bits of mantissa into a double rounds to its
    // 53.
    uint64_t mantissa = Le64(p);
    unsigned top =
        static_cast<uint8_t>(p[8]) | (static_cast<unsigned>(static_cast<uint8_t>(p[9])) << 8);
    int exponent = static_cast<int>(top & 0x7FFF);
    double sign = (top & 0x8000) ? -1.0 : 1.0;
    // The largest exponent marks infinity and NaN. The shift drops the explicit integer bit, so
    // what remains is the fraction: zero for infinity, anything else for NaN.
    if (exponent == 0x7FFF)
        return (mantissa << 1) ? std::numeric_limits<double>::quiet_NaN()
                               : sign * std::numeric_limits<double>::infinity();
    if (mantissa == 0)
        return sign * 0.0;
    return sign * std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
}

} // namespace

bool IsBinaryFormData(std::string_view bytes) {
    // substr cuts at the end of the data, so input shorter than the signature, even empty,
    // compares unequal instead of throwing.
    return bytes.substr(0, kSignature.size()) == kSignature || ResourceSizeField(bytes) >= 0;
}

// Steps over the header by itself, without the reader class and without raising. Names are not
// checked here, so a result does not mean that ReadFormBinary will accept the stream. An unnamed
// root gives an empty string too.
std::string BinaryFormRootName(std::string_view b) {
    int64_t sizeField = ResourceSizeField(b);
    size_t i = sizeField >= 0 ? static_cast<size_t>(sizeField) + 4 : 0;
    if (b.substr(i, kSignature.size()) != kSignature)
        return {};
    i += kSignature.size();
    // Gives 0 past the end, so a truncated header needs no separate check at each step; the length
    // test in the loop below turns it into an empty result.
    auto at = [&](size_t k) { return k < b.size() ? static_cast<uint8_t>(b[k]) : 0; };
    // A class name's length byte stands here when there are no flags. The two can be told apart as
    // long as that length is below $F0 (240).
    if ((at(i) & 0xF0) == ffMarker) {
        bool position = (at(i) & ffChildPos) != 0;
        ++i;
        if (position) {
            // Indexed by value type: vaInt8 has 1 byte of data, vaInt16 2 and vaInt32 4. The zeros
            // for vaNull and vaList, like the 0 for types that are no integers, mean that no
            // position can be read. The 1 added below is the type byte itself.
            static constexpr size_t kSizes[] = {0, 0, 1, 2, 4};
            uint8_t type = at(i);
            size_t size = type == vaInt64 ? 8 : type < 5 ? kSizes[type] : 0;
            if (size == 0)
                return {};
            i += 1 + size;
        }
    }
    // Field 0 is the class name, which is stepped over; field 1 is the object's name, which is
    // returned.
    for (int field = 0; field < 2; ++field) {
        size_t n = at(i);
        if (i + 1 + n > b.size())
            return {};
        if (field == 1)
            return std::string(b.substr(i + 1, n));
        i += 1 + n;
    }
    return {};
}

class FormBinaryReaderImpl {
public:
    // Keeps a view of the bytes and a reference to the file name, so both must outlive the
    // reading.
    FormBinaryReaderImpl(std::string_view bytes, const std::string& fileName, FormFlavour flavour)
        : FBytes(bytes), FFileName(fileName), FFlavour(flavour),
          FLineBreak(flavour == FormFlavour::Lazarus ? "\n" : "\r\n") {
        // An estimate that saves reallocations; the text may grow beyond it.
        FText.reserve(bytes.size() * 2);
    }

    static FormDocument Read(std::string bytes, std::string fileName, FormFlavour flavour) {
        auto layout = std::make_unique<FormBinaryLayout>();
        layout->Bytes = std::move(bytes);
        FormBinaryReaderImpl reader(layout->Bytes, fileName, flavour);
        reader.ReadFile(*layout);
        try {
            FormDocument doc = ReadFormText(std::move(reader.FText), fileName, flavour);
            doc.FBinary = std::move(layout);
            return doc;
        } catch (const EFormReadError& e) {
            // A fault the text of the stream shows (a value out of range, too many objects) is
            // named by where it stands in the file, not by a line the user never saw.
            if (e.Line <= 0)
                throw;
            FormBinaryReaderImpl again(layout->Bytes, fileName, flavour);
            FormBinaryLayout spans;
            again.ReadFile(spans);
            const std::string_view text = again.FText;
            size_t at = 0;
            for (int line = 1; line < e.Line && at < text.size(); ++at)
                if (text[at] == '\n')
                    ++line;
            at = std::min(text.size(), at + static_cast<size_t>(std::max(e.Column - 1, 0)));
            size_t byte = spans.Prefix;
            for (const auto* list : {&spans.Objects, &spans.Properties})
                for (const FormBinaryLayout::Span& span : *list)
                    if (span.Text <= at)
                        byte = std::max<size_t>(byte, span.Begin);
            const std::string message = e.what();
            const size_t colon = message.find("): ");
            throw EFormReadError(fileName, byte,
                                 colon == std::string::npos ? message : message.substr(colon + 3));
        }
    }

private:
    void ReadFile(FormBinaryLayout& layout) {
        layout.SizeField = ResourceSizeField(FBytes);
        // FBytes is shortened only at its end, so FPos, the offsets in error messages and those in
        // the layout all count from the start of the file, resource header included. A size larger
        // than what is there leaves the view whole.
        if (layout.SizeField >= 0) {
            size_t streamStart = static_cast<size_t>(layout.SizeField) + 4;
            uint32_t size = Le32(FBytes.data() + layout.SizeField);
            // The header's size bounds the stream; what follows it is kept as it is.
            if (size <= FBytes.size() - streamStart)
                FBytes = FBytes.substr(0, streamStart + size);
            FPos = streamStart;
        }
        // Needed even after a resource header was recognised: a size field below 4 cuts the view
        // inside the signature.
        if (FBytes.substr(FPos, kSignature.size()) != kSignature)
            Fail("the signature TPF0 expected");
        FPos += kSignature.size();
        layout.Prefix = static_cast<uint32_t>(FPos);
        // Set before ReadObject, which notes its spans through this pointer.
        FLayout = &layout;
        ReadObject(0);
        layout.RootEnd = static_cast<uint32_t>(FPos);
        FText += FLineBreak;
    }

    // ---- bytes ----

    [[noreturn]] void Fail(const std::string& problem) const { Fail(FPos, problem); }
    [[noreturn]] void Fail(size_t at, const std::string& problem) const {
        throw EFormReadError(FFileName, at, problem);
    }

    // The single way to consume bytes with a bounds check. FPos never exceeds FBytes.size(), so
    // the subtraction cannot wrap, whereas FPos + n could with a huge n. The error names the end
    // of the stream, where the bytes ran out, and FWhat tells what was being read.
    const char* Take(size_t n) {
        if (n > FBytes.size() - FPos)
            Fail(FBytes.size(),
                 "the stream ends inside " + std::string(FWhat ? FWhat : "an object"));
        const char* p = FBytes.data() + FPos;
        FPos += n;
        return p;
    }
    uint8_t Byte() { return static_cast<uint8_t>(*Take(1)); }
    // Looks at the next byte without consuming it, so that loops can test for the 0 that ends a
    // list. Running out of bytes is an error here too, hence a missing terminator cannot pass for
    // one.
    uint8_t Peek() {
        if (FPos >= FBytes.size())
            Fail(FBytes.size(),
                 "the stream ends inside " + std::string(FWhat ? FWhat : "an object"));
        return static_cast<uint8_t>(FBytes[FPos]);
    }
    // The view points into the stream's bytes and is copied when it is appended to FText. A length
    // of 0 gives an empty view, which ends a set and is allowed for an object's name.
    std::string_view ShortString() {
        uint8_t n = Byte();
        return {Take(n), n};
    }
    // A 32-bit length of items of `unit` bytes that must lie within the stream.
    size_t Length(size_t unit) {
        // Dividing what remains avoids an overflow in n * unit. With 5 bytes left and a unit of 2,
        // a length of 3 fails because 3 > 2. The result is in bytes, not items, and the error
        // points at the length field.
        size_t at = FPos;
        uint32_t n = Le32(Take(4));
        if (n > (FBytes.size() - FPos) / unit)
            Fail(at, "a length of " + std::to_string(n) + " beyond the end of the stream");
        return n * unit;
    }

    // ---- text ----

    void NewLine(int level) {
        FText += FLineBreak;
        FText.append(static_cast<size_t>(level) * 2, ' ');
    }
    void PutInt(int64_t v) {
        // The longest value, the minimum of int64_t, takes 20 characters, so to_chars cannot run
        // out of room.
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof buf, v);
        FText.append(buf, res.ptr);
    }
    uint32_t TextOffset() const { return static_cast<uint32_t>(FText.size()); }

    // Objects, lists, collections and collection items share this count, which bounds the
    // recursion on a hostile or damaged stream. Each caller lowers FDepth again when its element
    // ends; a collection with an open item counts for two levels.
    void Enter(size_t at) {
        if (++FDepth > FormMaxNesting)
            Fail(at, "nested deeper than " + std::to_string(FormMaxNesting) + " levels");
    }

    // ---- objects ----

    // An integer value of its own type byte: a child position, a collection item's index.
    int64_t ReadInteger() {
        size_t at = FPos;
        // The casts to signed types extend the sign: vaInt8 with $FF is -1, and vaInt16 with FE FF
        // is -2. The error points at the type byte.
        switch (Byte()) {
        case vaInt8:
            return static_cast<int8_t>(Byte());
        case vaInt16: {
            const char* p = Take(2);
            return static_cast<int16_t>(static_cast<uint8_t>(p[0]) |
                                        (static_cast<uint8_t>(p[1]) << 8));
        }
        case vaInt32:
            return static_cast<int32_t>(Le32(Take(4)));
        case vaInt64:
            return static_cast<int64_t>(Le64(Take(8)));
        default:
            Fail(at, "an integer expected");
        }
    }

    // A name as the text's lexer reads it (letters of other scripts are UTF-8 bytes), and no
    // keyword, which would end an object or start one where the text has a name.
    void CheckName(size_t at, std::string_view name, bool dotted, const char* what,
                   bool keywords = false) {
        bool ok = !name.empty();
        // True where a part of the name must begin, at the start and after each dot. Font.Name
        // passes when dotted is set; a name ending in a dot leaves this true and is refused after
        // the loop, and so is an empty name by the initial value of ok.
        bool partStart = true;
        for (char c : name) {
            if (c == '.' && dotted && !partStart) {
                partStart = true;
            } else if (partStart ? IsIdentStart(c) : IsIdentChar(c)) {
                partStart = false;
            } else {
                ok = false;
                break;
            }
        }
        ok = ok && !partStart;
        if (ok && !keywords &&
            (KeywordIs(name, "object") || KeywordIs(name, "inherited") ||
             KeywordIs(name, "inline") || KeywordIs(name, "end")))
            ok = false;
        if (!ok)
            Fail(at, std::string("invalid ") + what + " '" + std::string(name) + "'");
    }

    // Writes no line break before the object: the caller has done so, and the text offset noted
    // below is therefore exactly that of the keyword.
    void ReadObject(int level) {
        const size_t begin = FPos;
        Enter(begin);
        FWhat = "an object's header";
        uint8_t flags = 0;
        std::optional<int64_t> position;
        // The flags byte is optional. As an example, F2 02 05 before the class name has the flag
        // ffChildPos, then vaInt8 with 5, and the header's text ends in " [5]".
        if ((Peek() & 0xF0) == ffMarker) {
            flags = Byte() & 0x0F;
            if (flags & ffChildPos) {
                position = ReadInteger();
                // ReadInteger also accepts 64-bit values, so the range is checked before the
                // number goes into the text.
                if (*position < std::numeric_limits<int32_t>::min() ||
                    *position > std::numeric_limits<int32_t>::max())
                    Fail(begin, "a child position beyond 32 bits");
            }
        }
        size_t at = FPos;
        std::string_view className = ShortString();
        CheckName(at, className, false, "class name");
        at = FPos;
        std::string_view name = ShortString();
        if (!name.empty())
            CheckName(at, name, false, "component name");

        // Noted before the children are read, which keeps Objects in ascending order of text, as
        // the binary search in FormBinaryLayout::Find needs. End is filled in below, once the
        // header has been read.
        FLayout->Objects.push_back({TextOffset(), static_cast<uint32_t>(begin), 0});
        // When both bits are set, inline wins over inherited.
        FText += (flags & ffInline) ? "inline " : (flags & ffInherited) ? "inherited " : "object ";
        if (!name.empty()) {
            FText += name;
            FText += ": ";
        }
        FText += className;
        if (position) {
            FText += " [";
            PutInt(*position);
            FText += ']';
        }
        // back() is still this object's span, as no child has been read yet. The span ends with
        // the name, before the properties.
        FLayout->Objects.back().End = static_cast<uint32_t>(FPos);

        FWhat = "an object's properties";
        // A 0 here would be the length of an empty property name, so it serves as the end of the
        // properties; the loop below takes it as the end of the children in the same way.
        while (Peek() != 0)
            ReadProperty(level + 1, true);
        ++FPos;
        FWhat = "an object's children";
        while (Peek() != 0) {
            NewLine(level + 1);
            ReadObject(level + 1);
            FWhat = "an object's children";
        }
        ++FPos;
        NewLine(level);
        FText += "end";
        --FDepth;
    }

    void ReadProperty(int level, bool noted) {
        const size_t begin = FPos;
        NewLine(level);
        // Taken after the line break and the indentation, so that it is the offset of the name's
        // first character.
        const uint32_t text = TextOffset();
        std::string_view name = ShortString();
        CheckName(begin, name, true, "property name");
        FText += name;
        FText += " = ";
        ReadValue(level, true);
        // Properties inside collection items are not noted: their bytes lie within the span of the
        // property that holds the collection. For that reason noted spans do not nest, and adding
        // one after its value still leaves the vector in ascending order.
        if (noted)
            FLayout->Properties.push_back(
                {text, static_cast<uint32_t>(begin), static_cast<uint32_t>(FPos)});
    }

    // ---- values ----

    void ReadValue(int level, bool isProperty) {
        // The offset of the type byte, which the errors for a bad value or identifier report.
        const size_t at = FPos;
        const uint8_t type = Byte();
        switch (type) {
        case vaNull:
            // Only a property's value: in a list the byte ends the list.
            if (!isProperty)
                Fail(at, "a value expected");
            FText += "Null";
            return;
        case vaList:
            return ReadList(at, level);
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64:
            // ReadInteger expects the type byte, so it is put back first.
            --FPos;
            return PutInt(ReadInteger());
        case vaQWord: {
            uint64_t v = Le64(Take(8));
            // Up to the maximum of int64_t the number is written in decimal. One more, 2^63,
            // becomes $8000000000000000; to_chars gives lower-case digits, which the loop turns
            // into capitals.
            if (v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
                PutInt(static_cast<int64_t>(v));
            } else {
                // Above the text's 64-bit integers: hexadecimal holds the bits.
                char buf[24];
                auto res = std::to_chars(buf, buf + sizeof buf, v, 16);
                FText += '$';
                for (const char* p = buf; p != res.ptr; ++p)
                    FText += static_cast<char>(*p >= 'a' ? *p - 'a' + 'A' : *p);
            }
            return;
        }
        case vaExtended:
            // The text carries the value as rounded to a double, which can hold fewer digits than
            // the ten bytes did.
            return PutFloat(ExtendedToDouble(Take(10)), 0);
        case vaSingle: {
            float f;
            uint32_t bits = Le32(Take(4));
            std::memcpy(&f, &bits, 4);
            return PutSingle(f);
        }
        case vaCurrency:
            return PutCurrency(static_cast<int64_t>(Le64(Take(8))));
        case vaDate:
            return PutFloat(Double(), 'd');
        case vaDoubleOrUString:
            // The type number alone does not tell the two meanings apart. A wrong flavour would
            // read a string's length and characters as eight bytes of a float, or the reverse, and
            // lose its place in the stream.
            if (FFlavour == FormFlavour::Lazarus) {
                size_t n = Length(2);
                return PutWide({Take(n), n});
            }
            return PutFloat(Double(), 0);
        case vaString: {
            uint8_t n = Byte();
            return PutBytes({Take(n), n});
        }
        case vaLString: {
            size_t n = Length(1);
            return PutBytes({Take(n), n});
        }
        case vaUTF8String: {
            size_t n = Length(1);
            return PutUtf8({Take(n), n});
        }
        case vaWString: {
            size_t n = Length(2);
            return PutWide({Take(n), n});
        }
        case vaIdent: {
            std::string_view name = ShortString();
            // Dots are allowed, and so are keywords, since an identifier in a value's place cannot
            // be taken for the start or end of an object.
            CheckName(at, name, true, "identifier", true);
            FText += name;
            return;
        }
        case vaFalse:
            FText += "False";
            return;
        case vaTrue:
            FText += "True";
            return;
        case vaNil:
            FText += "nil";
            return;
        case vaBinary: {
            size_t n = Length(1);
            return PutBinary({Take(n), n}, level);
        }
        case vaSet:
            return ReadSet(at);
        case vaCollection:
            return ReadCollection(at, level);
        default:
            Fail(at, "invalid value type " + std::to_string(type));
        }
    }

    double Double() {
        // Going through an integer puts the bytes in the host's order, and memcpy copies the bits
        // without breaking the aliasing rules.
        uint64_t bits = Le64(Take(8));
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }

    void ReadList(size_t at, int level) {
        Enter(at);
        // The outer description is put back at the end, so a stream cut short after a nested list
        // is reported as ending inside the element around it.
        const char* was = FWhat;
        FWhat = "a list";
        FText += '(';
        // The type byte vaNull ends the list, so the elements are passed on as no property's
        // value. An empty list gives "()"; otherwise each element has its own line and the
        // parenthesis follows the last one directly.
        while (Peek() != vaNull) {
            NewLine(level + 1);
            ReadValue(level + 1, false);
        }
        ++FPos;
        FText += ')';
        FWhat = was;
        --FDepth;
    }

    void ReadSet(size_t at) {
        const char* was = FWhat;
        FWhat = "a set";
        FText += '[';
        bool first = true;
        // The elements carry no type bytes. Length 6 with akLeft, length 5 with akTop and a 0 give
        // "[akLeft, akTop]"; a 0 straight away gives "[]".
        while (true) {
            size_t elementAt = FPos;
            std::string_view element = ShortString();
            if (element.empty())
                break;
            CheckName(elementAt, element, false, "set element", true);
            if (!first)
                FText += ", ";
            first = false;
            FText += element;
        }
        FText += ']';
        FWhat = was;
        (void)at;
    }

    void ReadCollection(size_t at, int level) {
        Enter(at);
        const char* was = FWhat;
        FWhat = "a collection";
        FText += '<';
        while (Peek() != vaNull) {
            // An item counts as a level of its own, given back at the end of the loop's body.
            Enter(FPos);
            NewLine(level + 1);
            FText += "item";
            uint8_t next = Peek();
            // The index is optional, and its type byte tells it from the vaList that opens the
            // item's properties. 02 03 01 gives "item [3]", while 01 alone gives "item".
            if (next == vaInt8 || next == vaInt16 || next == vaInt32 || next == vaInt64) {
                size_t indexAt = FPos;
                int64_t index = ReadInteger();
                if (index < std::numeric_limits<int32_t>::min() ||
                    index > std::numeric_limits<int32_t>::max())
                    Fail(indexAt, "a collection item's index beyond 32 bits");
                FText += " [";
                PutInt(index);
                FText += ']';
            }
            // Byte() has already moved on, so the offending byte stands at FPos - 1.
            if (Byte() != vaList)
                Fail(FPos - 1, "a collection item expected");
            // This 0 ends the item's properties; the one tested by the outer loop ends the
            // collection.
            while (Peek() != vaNull)
                ReadProperty(level + 2, false);
            ++FPos;
            NewLine(level + 1);
            FText += "end";
            --FDepth;
        }
        ++FPos;
        FText += '>';
        FWhat = was;
        --FDepth;
    }

    // ---- scalars as text ----

    void PutFloat(double v, char suffix) {
        if (!std::isfinite(v)) {
            // The text has no such float: a name, which no float property takes, keeps the
            // property as read.
            FText += std::isnan(v) ? "NaN" : v > 0 ? "Infinity" : "NegInfinity";
            return;
        }
        char buf[64];
        // Without a precision, to_chars gives the shortest digits that read back as the same
        // double, and uses a point whatever the locale.
        auto res = std::to_chars(buf, buf + sizeof buf, v);
        FText += FloatLiteral(std::string_view(buf, res.ptr), suffix);
    }

    void PutSingle(float v) {
        if (!std::isfinite(v))
            return PutFloat(v, 's');
        char buf[64];
        // Formatted as a float, not widened first: the single nearest to 0.1 gives 0.1, where the
        // same value as a double would give 0.10000000149011612.
        auto res = std::to_chars(buf, buf + sizeof buf, v);
        FText += FloatLiteral(std::string_view(buf, res.ptr), 's');
    }

    // Exact: the stream holds ten-thousandths.
    void PutCurrency(int64_t v) {
        // Negating as unsigned is defined even for the minimum of int64_t. The sign is written
        // apart because the whole part may be 0: -50 becomes "-0.0050c", which a signed division
        // would turn into a plain 0 before the point.
        uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        if (v < 0)
            FText += '-';
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof buf, magnitude / 10000);
        FText.append(buf, res.ptr);
        FText += '.';
        std::string frac = std::to_string(magnitude % 10000);
        // Pads the fraction to four digits; without it 50 ten-thousandths would read as .50
        // instead of .0050.
        FText.append(4 - frac.size(), '0');
        FText += frac;
        FText += 'c';
    }

    // 8-bit characters: bytes that are UTF-8 stay in the quotes, as UTF-8 text is written;
    // others are written as #n, which the document decodes by the file's code page.
    void PutBytes(std::string_view s) {
        // An empty string has to be written out here, since PutQuotedRuns would add nothing and
        // leave the property without a value.
        if (s.empty()) {
            FText += "''";
            return;
        }
        // Most strings are printable ASCII without a quote: one quoted run.
        if (std::all_of(s.begin(), s.end(),
                        [](char c) { return c >= 0x20 && c < 0x7F && c != '\''; })) {
            FText += '\'';
            FText += s;
            FText += '\'';
            return;
        }
        // Decided for the string as a whole: one malformed sequence makes every byte from $80 up a
        // #n. C3 A9 stays as it is within quotes, while a lone E9 becomes #233.
        bool utf8 = true;
        for (size_t i = 0; i < s.size() && utf8;) {
            char32_t cp;
            int n = static_cast<uint8_t>(s[i]) < 0x80 ? 1 : DecodeUtf8(s, i, cp);
            // A result of 0 or less clears the flag, which ends the loop before i is used again.
            utf8 = n > 0;
            i += static_cast<size_t>(n);
        }
        PutQuotedRuns(s,
                      [utf8](uint8_t b) { return (b >= 0x20 && b < 0x7F) || (b >= 0x80 && utf8); });
    }

    void PutWide(std::string_view utf16le) { PutUtf8(Utf16LEToUtf8(utf16le)); }

    // Unicode text: everything beyond ASCII is written as UTF-8 in the quotes, which no code
    // page changes, unlike #128..#255.
    void PutUtf8(std::string_view utf8) {
        if (utf8.empty()) {
            FText += "''";
            return;
        }
        PutQuotedRuns(utf8, [](uint8_t b) { return b >= 0x20 && b != 0x7F; });
    }

    // The bytes as the text form writes a string: runs of the bytes that may stand in quotes
    // quoted (a quote doubled), every other byte as #n.
    template <class Quotable> void PutQuotedRuns(std::string_view s, Quotable quotable) {
        // Tells whether a quote is open. The bytes of it's followed by a line feed give
        // 'it''s'#10: the inner quote is doubled, and the run is closed before the # and reopened
        // if more quotable bytes follow.
        bool quoted = false;
        for (char c : s) {
            const auto b = static_cast<uint8_t>(c);
            if (quotable(b)) {
                if (!quoted)
                    FText += '\'';
                quoted = true;
                if (c == '\'')
                    FText += '\'';
                FText += c;
            } else {
                if (quoted)
                    FText += '\'';
                quoted = false;
                FText += '#';
                PutInt(b);
            }
        }
        // Closes a run that reaches the end of the string.
        if (quoted)
            FText += '\'';
    }

    void PutBinary(std::string_view bytes, int level) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        FText += '{';
        // Each line holds up to 32 bytes as 64 digits, the high half of a byte first. 40 bytes
        // make a line of 32 and one of 8, the brace following the last digit; no bytes make "{}".
        for (size_t i = 0; i < bytes.size(); i += 32) {
            NewLine(level + 1);
            for (size_t k = i; k < std::min(bytes.size(), i + 32); ++k) {
                auto b = static_cast<uint8_t>(bytes[k]);
                FText += kHex[b >> 4];
                FText += kHex[b & 15];
            }
        }
        FText += '}';
    }

    // A view of the layout's Bytes, possibly shortened to the size in the resource header.
    std::string_view FBytes;
    const std::string& FFileName;
    FormFlavour FFlavour;
    std::string_view FLineBreak;
    std::string FText;
    size_t FPos = 0;
    int FDepth = 0;
    const char* FWhat = nullptr; // what is being read, for the message of a stream cut short
    // Null until the signature has been read; owned by Read, not by this class.
    FormBinaryLayout* FLayout = nullptr;
};

FormDocument ReadFormBinary(std::string bytes, std::string fileName,
                            std::optional<FormFlavour> flavour) {
    // Keeps file offsets well within the 32 bits of the layout's spans, with room for the text,
    // whose offsets are 32-bit as well and which is usually longer than the stream.
    if (bytes.size() >= std::numeric_limits<uint32_t>::max() / 4)
        throw EReadError(fileName + ": form file too large");
    // Worked out before fileName is moved into the call below. A flavour given by the caller takes
    // precedence over the one the file name suggests.
    FormFlavour f = flavour.value_or(FormFlavourOf(fileName));
    return FormBinaryReaderImpl::Read(std::move(bytes), std::move(fileName), f);
}
