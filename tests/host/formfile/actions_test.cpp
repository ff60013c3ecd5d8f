// Actions and image lists read from a form file: an action joins its list, and the buttons,
// tool buttons and menu items that name it take its caption, hint, state and image, follow its
// changes and let go of it when it goes, while the file keeps what it had.

#include "host/formfile/formbinding.h"

#include "formtext/formreader.h"
#include "formtext/formwriter.h"
#include "host/formfile/loadedform.h"
#include "support/formtestutil.h"

#include "platform/controls/actionlist.h"
#include "platform/controls/button.h"
#include "platform/controls/form.h"
#include "platform/controls/imagelist.h"
#include "platform/controls/menu.h"
#include "platform/controls/toolbar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kForm = R"(object frmEditor: TfrmEditor
  Left = 0
  Top = 0
  Caption = 'Editor'
  ClientHeight = 200
  ClientWidth = 300
  Menu = mnuMain
  object tbrMain: TToolBar
    Left = 0
    Top = 0
    Width = 300
    Height = 29
    Images = ilIcons
    object tbtSave: TToolButton
      Left = 0
      Top = 2
      Action = actSave
    end
  end
  object btnSave: TButton
    Left = 8
    Top = 40
    Width = 75
    Height = 25
    Action = actSave
    TabOrder = 1
  end
  object btnOwn: TButton
    Left = 8
    Top = 72
    Width = 75
    Height = 25
    Action = actSave
    Caption = 'Keep'
    Hint = 'Mine'
    TabOrder = 2
  end
  object ilIcons: TImageList
    Left = 200
    Top = 100
    Bitmap = {
      4C690200000002000000020000000000FFFF00FF00FFFF0000FFFFFFFF00000000FF000000FF000000FF000000FF}
  end
  object alMain: TActionList
    Images = ilIcons
    Left = 232
    Top = 100
    object actSave: TAction
      Caption = '&Save'
      Enabled = False
      Hint = 'Save the file'
      ImageIndex = 1
      ShortCut = 16467
    end
  end
  object mnuMain: TMainMenu
    Left = 264
    Top = 100
    object mniSave: TMenuItem
      Action = actSave
    end
  end
end
)";

using TLoaded = formtest::TLoadedForm;

TLoaded Load() {
    return formtest::LoadForm(kForm, "Editor.dfm");
}

TEST(Actions, TheirClientsTakeWhatTheyShowFromThemUnlessTheFileSaysOtherwise) {
    TLoaded l = Load();
    auto* action = l.Find<TAction>("actSave");
    auto* list = l.Find<TActionList>("alMain");
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(list->ActionCount(), 1);
    EXPECT_EQ(list->Actions(0), action);
    EXPECT_EQ(action->ActionList(), list);
    EXPECT_EQ(list->Images(), l.Find<TImageList>("ilIcons"));
    EXPECT_FALSE(l.Find<TImageList>("ilIcons")->ImageData().empty());

    auto* save = l.Find<TButton>("btnSave");
    EXPECT_EQ(save->Action(), action);
    EXPECT_EQ(save->Caption(), "&Save");
    EXPECT_EQ(save->Hint(), "Save the file");
    EXPECT_FALSE(save->Enabled());
    // What the file gives the button itself stays.
    auto* own = l.Find<TButton>("btnOwn");
    EXPECT_EQ(own->Caption(), "Keep");
    EXPECT_EQ(own->Hint(), "Mine");
    EXPECT_FALSE(own->Enabled());
    auto* tool = l.Find<TToolButton>("tbtSave");
    EXPECT_EQ(tool->ImageIndex(), 1);
    EXPECT_EQ(tool->Caption(), "&Save");
    auto* item = l.Find<TMenuItem>("mniSave");
    EXPECT_EQ(item->Caption(), "&Save");
    EXPECT_EQ(item->ShortCut(), 16467);
    EXPECT_FALSE(item->Enabled());
    // Nothing of it is written into the clients' objects.
    EXPECT_EQ(l.Written(), kForm);
}

TEST(Actions, TheirClientsFollowThemAndLetGoWhenTheyGo) {
    TLoaded l = Load();
    auto* action = l.Find<TAction>("actSave");
    auto* own = l.Find<TButton>("btnOwn");
    action->SetCaption("Save &as");
    action->SetEnabled(true);
    for (const char* name : {"btnSave", "btnOwn"}) {
        EXPECT_EQ(l.Find<TButton>(name)->Caption(), "Save &as") << name;
        EXPECT_TRUE(l.Find<TButton>(name)->Enabled()) << name;
    }
    EXPECT_EQ(l.Find<TMenuItem>("mniSave")->Caption(), "Save &as");
    EXPECT_EQ(l.Find<TToolButton>("tbtSave")->Caption(), "Save &as");

    own->SetAction(nullptr);
    action->SetCaption("Store");
    EXPECT_EQ(own->Caption(), "Save &as") << "no longer linked";
    delete action;
    EXPECT_EQ(l.Find<TButton>("btnSave")->Action(), nullptr);
    EXPECT_EQ(l.Find<TMenuItem>("mniSave")->Action(), nullptr);
    EXPECT_EQ(l.Find<TActionList>("alMain")->ActionCount(), 0);
    delete l.Find<TImageList>("ilIcons");
    EXPECT_EQ(l.Find<TToolBar>("tbrMain")->Images(), nullptr);
    EXPECT_EQ(l.Find<TActionList>("alMain")->Images(), nullptr);
}

TEST(Actions, ANewActionIsWrittenInsideItsList) {
    TLoaded l = Load();
    auto* action = new TAction(l.Root.get());
    action->SetName("actOpen");
    action->SetCaption("&Open");
    action->SetActionList(l.Find<TActionList>("alMain"));
    const std::string written = l.Written();
    const size_t list = written.find("object alMain: TActionList");
    const size_t open = written.find("    object actOpen: TAction\n      Caption = '&Open'\n");
    ASSERT_NE(open, std::string::npos) << written;
    EXPECT_LT(list, open);
    EXPECT_LT(open, written.find("object mnuMain"));

    if (formtest::CheckerProgram().empty())
        GTEST_SKIP() << "the Free Pascal checker is not built (scripts/dfmcheck.sh build)";
    formtest::ScratchDir dir;
    formtest::WriteFile(dir / "Editor.dfm", written);
    const formtest::CheckResult check = formtest::RunChecker({dir / "Editor.dfm"});
    EXPECT_EQ(check.ExitCode, 0) << check.Output;
}

} // namespace
