// The 8-bit text of Delphi form files, decoded by the code page of the font's character set.

#include "formtext/formcodepage.h"
#include "formtext/formreader.h"
#include "formtext/formwriter.h"

#include <gtest/gtest.h>

namespace {

struct CodePageCase {
    const char* Name;
    const char* FileName;
    std::string Text;     // a form whose child lblText has the Caption looked at
    std::string Expected; // UTF-8
};

class FormCodePage : public testing::TestWithParam<CodePageCase> {};

std::string Form(std::string rootCharset, std::string labelCharset, std::string caption) {
    std::string text = "object frmText: TfrmText\n";
    if (!rootCharset.empty())
        text += "  Font.Charset = " + rootCharset + "\n";
    text += "  object pnlText: TPanel\n    object lblText: TLabel\n";
    if (!labelCharset.empty())
        text += "      Font.Charset = " + labelCharset + "\n";
    return text + "      Caption = " + caption + "\n    end\n  end\nend\n";
}

TEST_P(FormCodePage, DecodesTheCaption) {
    const CodePageCase& c = GetParam();
    FormDocument doc = ReadFormText(c.Text, c.FileName);
    const FormObject& label = *doc.Root().FindChild("pnlText")->FindChild("lblText");
    const FormValue& caption = label.FindProperty("Caption")->Value();
    EXPECT_EQ(caption.AsString(doc.Flavour(), FormCodePageOf(label, doc.Flavour())), c.Expected);
    // However it reads, it is written back as it stood.
    EXPECT_EQ(WriteFormText(doc), c.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormCodePage,
    testing::Values(
        CodePageCase{"RussianByName", "a.dfm",
                     Form("RUSSIAN_CHARSET", "", "#207#240#232#226#229#242"),
                     "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        CodePageCase{"RussianByNumberQuotedBytes", "a.dfm", Form("204", "", "'\xCF\xF0\xE8 1'"),
                     "\xD0\x9F\xD1\x80\xD0\xB8 1"},
        CodePageCase{"TheLabelsOwnCharset", "a.dfm",
                     Form("RUSSIAN_CHARSET", "GREEK_CHARSET", "#193"), "\xCE\x91"},
        CodePageCase{"EastEurope", "a.dfm", Form("", "EASTEUROPE_CHARSET", "#138"), "\xC5\xA0"},
        CodePageCase{"Turkish", "a.dfm", Form("TURKISH_CHARSET", "", "#208"), "\xC4\x9E"},
        CodePageCase{"Hebrew", "a.dfm", Form("HEBREW_CHARSET", "", "#224"), "\xD7\x90"},
        CodePageCase{"HebrewThenAscii", "a.dfm", Form("HEBREW_CHARSET", "", "#224'a'"),
                     "\xD7\x90"
                     "a"},
        CodePageCase{"Vietnamese", "a.dfm", Form("VIETNAMESE_CHARSET", "", "#195"), "\xC4\x82"},
        CodePageCase{"Arabic", "a.dfm", Form("ARABIC_CHARSET", "", "#199"), "\xD8\xA7"},
        CodePageCase{"Baltic", "a.dfm", Form("BALTIC_CHARSET", "", "#208"), "\xC5\xA0"},
        // A double-byte character whose second byte is ASCII, split between a code and a quote.
        CodePageCase{"ShiftJisTrailInQuotes", "a.dfm", Form("SHIFTJIS_CHARSET", "", "#131'A'"),
                     "\xE3\x82\xA2"},
        CodePageCase{"Gb2312", "a.dfm", Form("GB2312_CHARSET", "", "#214#208"), "\xE4\xB8\xAD"},
        CodePageCase{"Big5", "a.dfm", Form("CHINESEBIG5_CHARSET", "", "#164#164"), "\xE4\xB8\xAD"},
        CodePageCase{"Hangeul", "a.dfm", Form("HANGEUL_CHARSET", "", "#199#209"), "\xED\x95\x9C"},
        CodePageCase{"DefaultIsWestern", "a.dfm", Form("DEFAULT_CHARSET", "", "#128"),
                     "\xE2\x82\xAC"},
        // Written from Unicode: a code above 255 says so for the whole string.
        CodePageCase{"UnicodeStringKeepsItsCodes", "a.dfm",
                     Form("RUSSIAN_CHARSET", "", "#1055#233"), "\xD0\x9F\xC3\xA9"},
        CodePageCase{"QuotedUtf8StaysUtf8", "a.dfm",
                     Form("RUSSIAN_CHARSET", "", "'\xD0\x9F\xD1\x80'"), "\xD0\x9F\xD1\x80"},
        CodePageCase{"NoCharsetIsLatin1", "a.dfm", Form("", "", "#233'\xE9'"), "\xC3\xA9\xC3\xA9"},
        CodePageCase{"LazarusIsUtf8", "a.lfm", Form("RUSSIAN_CHARSET", "", "#208#159'\xD1\x80'"),
                     "\xD0\x9F\xD1\x80"}),
    [](const testing::TestParamInfo<CodePageCase>& info) { return info.param.Name; });

TEST(FormCodePages, AByteTheCodePageLacksIsMarked) {
    // 0x98 is not a character of code page 1251.
    EXPECT_EQ(DecodeCodePage("\xCF\x98\xF0", 1251), "\xD0\x9F\xEF\xBF\xBD\xD1\x80");
    EXPECT_EQ(DecodeCodePage("\x82", 932), "\xEF\xBF\xBD"); // a lead byte without its partner
}

} // namespace
