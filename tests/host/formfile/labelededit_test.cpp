// An edit with its bound label read from a form file: the label stands beside the edit where
// its position and spacing say, moves with it, and is written as the edit's part.

#include "host/formfile/formbinding.h"

#include "formtext/formreader.h"
#include "formtext/formwriter.h"
#include "host/formfile/loadedform.h"
#include "support/formtestutil.h"

#include "platform/controls/form.h"
#include "platform/controls/labelededit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Form(const std::string& labelPosition) {
    return "object frmPerson: TfrmPerson\n"
           "  Left = 0\n"
           "  Height = 200\n"
           "  Top = 0\n"
           "  Width = 300\n"
           "  object edName: TLabeledEdit\n"
           "    Left = 100\n"
           "    Height = 23\n"
           "    Top = 60\n"
           "    Width = 80\n"
           "    EditLabel.Left = 5\n"
           "    EditLabel.Height = 15\n"
           "    EditLabel.Top = 5\n"
           "    EditLabel.Width = 30\n"
           "    EditLabel.Caption = 'Name'\n"
           "    EditLabel.ParentColor = False\n" +
           labelPosition +
           "    TabOrder = 0\n"
           "  end\n"
           "end\n";
}

using TLoaded = formtest::TLoadedForm;

TLoaded Load(const std::string& text) {
    return formtest::LoadForm(text, "Person.lfm");
}

TEST(LabeledEdit, TheLabelStandsWhereItsPositionAndSpacingPutIt) {
    struct TCase {
        std::string Position;
        TLabelPosition Expected;
        int Spacing;
    };
    const TCase cases[] = {
        {"", lpAbove, 3},
        {"    LabelPosition = lpBelow\n", lpBelow, 3},
        {"    LabelPosition = lpLeft\n    LabelSpacing = 6\n", lpLeft, 6},
        {"    LabelPosition = lpRight\n", lpRight, 3},
    };
    for (const TCase& c : cases) {
        TLoaded l = Load(Form(c.Position));
        TLabeledEdit* edit = l.Find<TLabeledEdit>("edName");
        ASSERT_NE(edit, nullptr);
        TBoundLabel* label = edit->EditLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Caption(), "Name");
        EXPECT_EQ(label->Parent(), edit->Parent());
        EXPECT_TRUE(label->HasState(csDesigning));
        EXPECT_EQ(edit->LabelPosition(), c.Expected);
        // The edit is 80 x 23 at 100, 60; the label as large as its caption makes it.
        const int w = label->Width(), h = label->Height();
        const int left[] = {100, 100, 100 - w - c.Spacing, 183};
        const int top[] = {60 - h - 3, 86, 60 + (23 - h) / 2, 60 + (23 - h) / 2};
        EXPECT_EQ(label->Left(), left[c.Expected]) << c.Position;
        EXPECT_EQ(label->Top(), top[c.Expected]) << c.Position;
    }
}

TEST(LabeledEdit, TheLabelMovesWithTheEditAndIsWrittenAsItsPart) {
    TLoaded l = Load(Form(""));
    TLabeledEdit* edit = l.Find<TLabeledEdit>("edName");
    edit->SetBounds(20, 100, 80, 23);
    EXPECT_EQ(edit->EditLabel()->Left(), 20);
    EXPECT_EQ(edit->EditLabel()->Top(), 100 - edit->EditLabel()->Height() - 3);
    edit->EditLabel()->SetCaption("Full name");
    l.Binding->Sync();
    const std::string written = WriteFormText(l.Binding->Document());
    EXPECT_NE(written.find("    Left = 20\n"), std::string::npos) << written;
    EXPECT_NE(written.find("    EditLabel.Caption = 'Full name'\n"), std::string::npos) << written;
    // Where the label stands is the edit's to say: the file's old place stays as it was read.
    EXPECT_NE(written.find("    EditLabel.Left = 5\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("EditLabel.Name"), std::string::npos) << written;

    // A new edit writes its label's caption alone, never where the label stands.
    auto* added = new TLabeledEdit(l.Root.get());
    added->SetName("edCity");
    added->SetParent(dynamic_cast<TWinControl*>(l.Root.get()));
    added->EditLabel()->SetCaption("City");
    l.Binding->Sync();
    const std::string more = WriteFormText(l.Binding->Document());
    const std::string city = more.substr(more.find("object edCity"));
    EXPECT_NE(city.find("EditLabel.Caption = 'City'"), std::string::npos) << city;
    EXPECT_EQ(city.find("EditLabel.Left"), std::string::npos) << city;
    EXPECT_EQ(city.find("EditLabel.Top"), std::string::npos) << city;

    // The label goes with its edit.
    auto* form = dynamic_cast<TWinControl*>(l.Root.get());
    const int before = form->ControlCount();
    delete added;
    EXPECT_EQ(form->ControlCount(), before - 2);

    if (formtest::CheckerProgram().empty())
        GTEST_SKIP() << "the Free Pascal checker is not built (scripts/dfmcheck.sh build)";
    formtest::ScratchDir dir;
    formtest::WriteFile(dir / "Person.lfm", more);
    const formtest::CheckResult check = formtest::RunChecker({dir / "Person.lfm"});
    EXPECT_EQ(check.ExitCode, 0) << check.Output;
}

} // namespace
