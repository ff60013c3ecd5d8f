// Binary form files and 8-bit text in the stand-in IDE: opened from a .dpr and from a folder as
// text ones are, shown decoded, saved back in their own format.

#include "formtext/formbinary.h"
#include "formtext/formreader.h"
#include "host/designer/designer.h"
#include "host/formfile/formfilestore.h"
#include "host/formfile/projectfolder.h"
#include "host/ide/ide.h"
#include "support/formtestutil.h"

#include "platform/controls/dbedit.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMainPas = "unit Main;\n"
                                      "interface\n"
                                      "uses Forms, StdCtrls, DBCtrls;\n"
                                      "type\n"
                                      "  TfrmMain = class(TForm)\n"
                                      "    lblName: TLabel;\n"
                                      "    dbeName: TDBEdit;\n"
                                      "  end;\n"
                                      "implementation\n"
                                      "{$R *.dfm}\n"
                                      "end.\n";

// An old form of a Russian Windows: its captions are bytes of code page 1251.
constexpr std::string_view kMainDfm = "object frmMain: TfrmMain\n"
                                      "  Caption = #207#240#232#226#229#242\n"
                                      "  ClientHeight = 200\n"
                                      "  ClientWidth = 300\n"
                                      "  Font.Charset = RUSSIAN_CHARSET\n"
                                      "  object lblName: TLabel\n"
                                      "    Left = 8\n"
                                      "    Top = 8\n"
                                      "    Caption = '\xC8\xEC\xFF'\n"
                                      "  end\n"
                                      "  object dbeName: TDBEdit\n"
                                      "    Left = 8\n"
                                      "    Top = 24\n"
                                      "    DataField = 'Name'\n"
                                      "  end\n"
                                      "end\n";

class FormStoreBinary : public formtest::ProjectFolderTest {
protected:
    void SetUp() override {
        Write("Orders.dpr", "program Orders;\nuses\n  Forms,\n  Main in 'Main.pas' {frmMain};\n"
                            "begin\nend.\n");
        Write("Main.pas", kMainPas);
        StartIde();
    }
};

// Opens and saves one binary form twice without changes, then once with changes, to see that the
// format and the untouched bytes survive both.
TEST_F(FormStoreBinary, OpensFromAProjectAndAFolderAndSavesInBinary) {
    // The binary is made from the parsed text form and kept, as the bytes every unchanged save has
    // to reproduce.
    const std::string binary = WriteFormBinary(ReadFormText(std::string(kMainDfm), "Main.dfm"));
    Write("Main.dfm", binary);
    // Both rounds use the same IDE and file; closing the project at the end of each makes the
    // second round read the file again.
    for (bool fromFolder : {false, true}) {
        SCOPED_TRACE(fromFolder ? "folder" : "project");
        Ide->OpenProject(fromFolder ? Dir.Path() : Dir / "Orders.dpr");
        // front() is evaluated only when the expectation fails, and then the list has at least one
        // entry.
        EXPECT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
        ASSERT_NE(Module("Main.pas"), nullptr);
        auto* form = dynamic_cast<TForm*>(Module("Main.pas")->Root());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Name(), "frmMain");
        // Live components hold UTF-8, whatever the file holds. The first character of the caption
        // is #207 in the form, which code page 1251 maps to U+041F, and that is the bytes D0 9F
        // here.
        EXPECT_EQ(form->Caption(), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
        auto* label = dynamic_cast<TLabel*>(form->FindComponent("lblName"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Caption(), "\xD0\x98\xD0\xBC\xD1\x8F");
        EXPECT_NE(dynamic_cast<TDBEdit*>(form->FindComponent("dbeName")), nullptr);
        Ide->SaveModule(Module("Main.pas"));
        // Compared inside EXPECT_TRUE, so a mismatch does not print the binary data.
        EXPECT_TRUE(Read("Main.dfm") == binary);
        Ide->CloseProject();
    }

    Ide->OpenProject(Dir / "Orders.dpr");
    TComponent* root = Module("Main.pas")->Root();
    // Set on the component itself and not through the designer, so the save has to notice the new
    // value by looking at the live component.
    dynamic_cast<TLabel*>(root->FindComponent("lblName"))->SetLeft(40);
    ASSERT_NE(Module("Main.pas")->Designer()->CreateComponent("TLabel", nullptr, 8, 48, -1, -1),
              nullptr);
    Ide->SaveModule(Module("Main.pas"));
    const std::string saved = Read("Main.dfm");
    // The changed form is still binary: editing must not turn the file into text.
    ASSERT_TRUE(IsBinaryFormData(saved));
    FormDocument back = ReadFormFile(Dir / "Main.dfm");
    EXPECT_EQ(back.Root().FindChild("lblName")->FindProperty("Left")->Value().AsInteger(), 40);
    EXPECT_NE(back.Root().FindChild("Label1"), nullptr);
    // The captions were not changed: their bytes are the ones read.
    EXPECT_NE(saved.find("\x07"
                         "Caption\x06\x03\xC8\xEC\xFF"),
              std::string::npos);
    // The unit is kept in step for a binary form as it is for a text one.
    EXPECT_NE(Read("Main.pas").find("    Label1: TLabel;\n"), std::string::npos);

    if (formtest::CheckerProgram().empty())
        GTEST_SKIP() << "the Free Pascal checker is not built (scripts/dfmcheck.sh build)";
    formtest::CheckResult r = formtest::RunChecker({Dir / "Main.dfm"});
    EXPECT_EQ(r.ExitCode, 0) << r.Output;
    // Free Pascal has to read the new object out of the saved binary, a check that does not rest
    // on this program's own reader.
    EXPECT_NE(r.Output.find("object Label1: TLabel"), std::string::npos) << r.Output;
}

// The text form mixes # codes and raw bytes of the same code page; both have to be left as they
// were written when only a position changes.
TEST_F(FormStoreBinary, ATextFormWithACodePageIsShownDecodedAndWrittenAsRead) {
    Write("Main.dfm", kMainDfm);
    Ide->OpenProject(Dir / "Orders.dpr");
    auto* form = dynamic_cast<TForm*>(Module("Main.pas")->Root());
    ASSERT_NE(form, nullptr);
    auto* label = dynamic_cast<TLabel*>(form->FindComponent("lblName"));
    EXPECT_EQ(label->Caption(), "\xD0\x98\xD0\xBC\xD1\x8F");
    label->SetTop(12);
    Ide->SaveModule(Module("Main.pas"));
    std::string expected(kMainDfm);
    // The searched line is 12 characters long, line break included. Its first match is the one in
    // lblName, as dbeName has `Top = 24`, so the expected text differs from the original in that
    // one line.
    expected.replace(expected.find("    Top = 8\n"), 12, "    Top = 12\n");
    EXPECT_EQ(Read("Main.dfm"), expected);

    // A caption typed anew is Unicode, written as the IDE writes it.
    form->SetCaption("\xD0\x9F!");
    Ide->SaveModule(Module("Main.pas"));
    // U+041F is 1055 in decimal. The old caption had the same letter as #207, its code page value,
    // so this shows that a changed caption is written by Unicode number even in a form with a
    // charset.
    EXPECT_NE(Read("Main.dfm").find("  Caption = #1055'!'\n"), std::string::npos)
        << Read("Main.dfm");
}

TEST_F(FormStoreBinary, ABrokenBinaryFileIsReportedWithItsPlace) {
    std::string binary = WriteFormBinary(ReadFormText(std::string(kMainDfm), "Main.dfm"));
    // Dropping the last 20 bytes leaves a proper beginning, so the reader gets into the data
    // before it runs out.
    binary.resize(binary.size() - 20);
    Write("Main.dfm", binary);
    Ide->OpenProject(Dir / "Orders.dpr");
    EXPECT_EQ(Module("Main.pas"), nullptr);
    ASSERT_EQ(Ide->Errors().size(), 1u);
    // Binary data has no lines, so the place is given as a byte position instead of line and
    // column.
    EXPECT_NE(Ide->Errors()[0].find("Main.dfm(byte "), std::string::npos) << Ide->Errors()[0];
    // A file that could not be read has to stay on disk exactly as it was.
    EXPECT_TRUE(Read("Main.dfm") == binary);
}

// Faults that only building the form finds name the byte where the object stands, as the
// reader's own do: a file of bytes has no lines to count.
TEST_F(FormStoreBinary, ANameTwiceInABinaryFileIsReportedByItsByteOffset) {
    std::string text(kMainDfm);
    text.replace(text.find("dbeName: TDBEdit"), 7, "lblName");
    const std::string binary = WriteFormBinary(ReadFormText(text, "Main.dfm"));
    Write("Main.dfm", binary);
    Ide->OpenProject(Dir / "Orders.dpr");
    EXPECT_EQ(Module("Main.pas"), nullptr);
    ASSERT_EQ(Ide->Errors().size(), 1u);
    const std::string& error = Ide->Errors()[0];
    const std::size_t second = binary.rfind("lblName");
    ASSERT_NE(second, std::string::npos);
    // The object's header starts a few bytes before its name: flags, class name.
    const std::size_t at = error.find("Main.dfm(byte ");
    ASSERT_NE(at, std::string::npos) << error;
    const std::size_t offset = std::stoul(error.substr(at + 14));
    EXPECT_LT(offset, second) << error;
    EXPECT_GT(offset + 16, second) << error;
    EXPECT_EQ(error.find("Main.dfm(1"), std::string::npos) << error;
}

} // namespace
