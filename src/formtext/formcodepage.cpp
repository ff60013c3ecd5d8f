/*
 * Finds the Windows code page of an object's 8-bit strings and turns such bytes into UTF-8. The
 * nearest Font.Charset on the way up the parents gives a number or a name, which one shared table
 * maps to a code page for DecodeCodePage. A result of 0 is no error there but leads to Latin-1.
 * Decoding uses iconv converters that are kept per thread and reused, so a converter has to be
 * reset before it takes a new string.
 */
#include "formtext/formcodepage.h"

#include "platform/rtl/sysutils.h"
#include "platform/rtl/unicode.h"

#include <cerrno>
#include <iconv.h>
#include <map>

namespace {

struct TCharsetCodePage {
    const char* Name;
    int Charset;
    int CodePage;
};

// DEFAULT_CHARSET is the system's code page, which for the forms we meet is the Western one.
constexpr TCharsetCodePage kCharsets[] = {
    {"ANSI_CHARSET", 0, 1252},         {"DEFAULT_CHARSET", 1, 1252},
    {"SYMBOL_CHARSET", 2, 0},          {"MAC_CHARSET", 77, 0},
    {"SHIFTJIS_CHARSET", 128, 932},    {"HANGEUL_CHARSET", 129, 949},
    {"HANGUL_CHARSET", 129, 949},      {"JOHAB_CHARSET", 130, 1361},
    {"GB2312_CHARSET", 134, 936},      {"CHINESEBIG5_CHARSET", 136, 950},
    {"GREEK_CHARSET", 161, 1253},      {"TURKISH_CHARSET", 162, 1254},
    {"VIETNAMESE_CHARSET", 163, 1258}, {"HEBREW_CHARSET", 177, 1255},
    {"ARABIC_CHARSET", 178, 1256},     {"BALTIC_CHARSET", 186, 1257},
    {"RUSSIAN_CHARSET", 204, 1251},    {"THAI_CHARSET", 222, 874},
    {"EASTEUROPE_CHARSET", 238, 1250}, {"OEM_CHARSET", 255, 0},
};

// One converter per code page and thread, opened when first needed and kept: opening one
// loads the code page's tables.
class TCodePageConverters {
public:
    ~TCodePageConverters() {
        for (auto& [cp, cd] : FOpen)
            if (cd != reinterpret_cast<iconv_t>(-1))
                iconv_close(cd);
    }
    // A failed open is stored as -1 too, so a code page that iconv does not know is tried once per
    // thread and not again for the next string.
    iconv_t Get(int codePage) {
        auto it = FOpen.find(codePage);
        if (it == FOpen.end())
            it = FOpen
                     .emplace(codePage,
                              iconv_open("UTF-8", ("CP" + std::to_string(codePage)).c_str()))
                     .first;
        return it->second;
    }

private:
    std::map<int, iconv_t> FOpen;
};

void AppendLatin1(std::string& out, std::string_view bytes) {
    for (char c : bytes)
        AppendUtf8(out, static_cast<uint8_t>(c));
}

} // namespace

int CodePageOfCharset(int charset) {
    for (const TCharsetCodePage& c : kCharsets)
        if (c.Charset == charset)
            return c.CodePage;
    return 0;
}

int CodePageOfCharsetName(std::string_view name) {
    for (const TCharsetCodePage& c : kCharsets)
        if (SameText(name, c.Name))
            return c.CodePage;
    return 0;
}

int FormCodePageOf(const FormObject& object, FormFlavour flavour) {
    if (flavour == FormFlavour::Lazarus)
        return 65001;
    // The first Font.Charset found decides, even when it maps to 0 or is neither a number nor a
    // name; the search does not go on to the parent then.
    for (const FormObject* o = &object; o; o = o->Parent()) {
        const FormProperty* p = o->FindProperty("Font.Charset");
        if (!p)
            continue;
        const FormValue& v = p->Value();
        if (v.Kind() == FormValueKind::Integer)
            return CodePageOfCharset(static_cast<int>(v.AsInteger()));
        if (v.Kind() == FormValueKind::Identifier)
            return CodePageOfCharsetName(v.AsIdentifier());
        return 0;
    }
    return 0;
}

bool IsLeadByte(int codePage, uint8_t b) {
    switch (codePage) {
    case 932:
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950:
        return b >= 0x81 && b <= 0xFE;
    case 1361:
        return (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xF9);
    default:
        return false;
    }
}

std::string DecodeCodePage(std::string_view bytes, int codePage) {
    std::string out;
    if (codePage == 65001) {
        out.assign(bytes);
        return out;
    }
    thread_local TCodePageConverters converters;
    iconv_t cd = codePage ? converters.Get(codePage) : reinterpret_cast<iconv_t>(-1);
    // Latin-1 is also the fallback for a code page that iconv cannot open.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        AppendLatin1(out, bytes);
        return out;
    }
    // Clears any state or held-back character that an earlier string left in this shared
    // converter.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out.resize(bytes.size() * 4 + 8);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &dstLeft) != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            break; // four bytes of UTF-8 per byte always suffice
        // A byte the code page does not define, or a lead byte at the end without its partner.
        size_t done = static_cast<size_t>(dst - out.data());
        // Cuts out to what is written so that U+FFFD, three bytes in UTF-8, lands right behind it,
        // then makes room for the rest. dst is computed anew because resize may move the buffer.
        // One input byte is skipped, and decoding goes on at the next.
        out.resize(done);
        AppendUtf8(out, 0xFFFD);
        out.resize(out.size() + inLeft * 4 + 8);
        dst = out.data() + done + 3;
        dstLeft = out.size() - done - 3;
        ++in;
        --inLeft;
    }
    // Code pages 1255 and 1258 hold a character back to join it with the accents that follow.
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.resize(static_cast<size_t>(dst - out.data()));
    return out;
}
