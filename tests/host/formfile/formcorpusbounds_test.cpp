// Where the controls of real form files are once the stand-in IDE has read them: each where its
// file puts it, whatever its class, also one the stand-in has no class for. Read in place from
// the shared corpus.

#include "formtext/formreader.h"
#include "host/formfile/formfilestore.h"
#include "host/formfile/placeholder.h"
#include "host/ide/ide.h"
#include "support/formtestutil.h"

#include "platform/classes/typinfo.h"
#include "platform/controls/control.h"
#include "platform/controls/wincontrol.h"
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

std::optional<int> IntegerOf(const FormObject& object, std::string_view name) {
    const FormProperty* p = object.FindProperty(name);
    if (!p || p->Value().Kind() != FormValueKind::Integer)
        return std::nullopt;
    return static_cast<int>(p->Value().AsInteger());
}

bool RightJustified(TControl* control) {
    const TPropInfo* alignment = GetPropInfo(control, "Alignment");
    return alignment && alignment->Kind() == tkEnumeration &&
           GetEnumProp(control, alignment) == "taRightJustify";
}

// Where the Lazarus library moves a file's place along one axis: its anchors keep the control's
// distances to the sides of a parent's client area of the size the parent's file states
// (Client), however large the laid-out one is (Laid).
void FollowParent(int& place, int& extent, bool nearSide, bool farSide, std::optional<int> client,
                  int laid) {
    if (!client || *client == laid)
        return;
    const int d = laid - *client;
    if (nearSide && farSide)
        extent += d;
    else if (farSide)
        place += d;
    else if (!nearSide)
        place += d / 2;
}

struct TTally {
    int Controls = 0;
    int Placeholders = 0;
};

// A control of no alignment has its file's Left and Top, and its Width and Height unless its
// size follows its content (AutoSize: then a right-justified one keeps its right edge); a
// Lazarus one anchored to a far side follows its parent's laid-out client area; an
// aligned one keeps its extent across the side it is
// aligned to, and lies inside its parent's client area.
void ExpectBoundsOf(const FormObject& object, TComponent* root, TTally& tally) {
    for (const FormObject& child : object.Children()) {
        if (child.Kind() != FormObjectKind::Object) {
            // An ancestor's or a frame's object is placed by its own file too; what this file
            // adds inside it is this file's.
            ExpectBoundsOf(child, root, tally);
            continue;
        }
        SCOPED_TRACE(std::string(child.Name()) + ": " + std::string(child.ClassName()));
        TComponent* component = root->FindComponent(std::string(child.Name()));
        ASSERT_NE(component, nullptr);
        auto* control = dynamic_cast<TControl*>(component);
        const bool sized = child.FindProperty("Width") || child.FindProperty("Height");
        if (sized && !child.ClassName().ends_with("ImageList")) {
            EXPECT_NE(control, nullptr) << "an object with a size is a control";
        }
        if (control) {
            ++tally.Controls;
            tally.Placeholders += IsPlaceholder(control) ? 1 : 0;
            const TPropInfo* autoSize = GetPropInfo(control, "AutoSize");
            const bool autoSized = autoSize && GetOrdProp(control, autoSize) != 0;
            switch (control->Align()) {
            case alNone: {
                int left = IntegerOf(child, "Left").value_or(control->Left());
                int top = IntegerOf(child, "Top").value_or(control->Top());
                int width = IntegerOf(child, "Width").value_or(control->Width());
                int height = IntegerOf(child, "Height").value_or(control->Height());
                if (TWinControl* parent = control->Parent(); parent && control->LclLayout()) {
                    const TAnchors a = control->Anchors();
                    FollowParent(left, width, a & AnchorBit(akLeft), a & AnchorBit(akRight),
                                 IntegerOf(object, "ClientWidth"), parent->ClientWidth());
                    FollowParent(top, height, a & AnchorBit(akTop), a & AnchorBit(akBottom),
                                 IntegerOf(object, "ClientHeight"), parent->ClientHeight());
                }
                if (autoSized && RightJustified(control)) {
                    // Sized to its text, it keeps its right edge, as the library's labels do.
                    if (child.FindProperty("Left") && child.FindProperty("Width")) {
                        EXPECT_EQ(control->Left() + control->Width(), left + width);
                    }
                } else {
                    EXPECT_EQ(control->Left(), left);
                }
                EXPECT_EQ(control->Top(), top);
                if (!autoSized) {
                    EXPECT_EQ(control->Width(), width);
                    EXPECT_EQ(control->Height(), height);
                }
                break;
            }
            case alTop:
            case alBottom:
                if (!autoSized) {
                    EXPECT_EQ(control->Height(),
                              IntegerOf(child, "Height").value_or(control->Height()));
                }
                break;
            case alLeft:
            case alRight:
                if (!autoSized) {
                    EXPECT_EQ(control->Width(),
                              IntegerOf(child, "Width").value_or(control->Width()));
                }
                break;
            case alClient:
                break;
            }
            if (TWinControl* parent = control->Parent(); parent && control->Align() != alNone) {
                const TRect client = parent->ClientRect();
                EXPECT_GE(control->Left(), client.Left);
                EXPECT_GE(control->Top(), client.Top);
                EXPECT_LE(control->Left() + control->Width(), client.Right);
                EXPECT_LE(control->Top() + control->Height(), client.Bottom);
            }
        }
        ExpectBoundsOf(child, root, tally);
    }
}

class FormCorpusBounds : public testing::TestWithParam<fs::path> {
protected:
    void TearDown() override {
        Ide.reset();
        EXPECT_EQ(host::HandedOutReferences(), 0);
    }
    std::optional<host::TIde> Ide{
        std::in_place, host::TIdeOptions{.ShowMainWindow = false,
                                         .Packages = {},
                                         .FormStore = std::make_shared<host::TFormFileStore>()}};
};

TEST_P(FormCorpusBounds, EveryControlIsWhereItsFilePutsIt) {
    const fs::path& file = GetParam();
    FormDocument doc = ReadFormFile(file);
    fs::path unit = file;
    unit.replace_extension(".pas");
    host::TModule* module = Ide->OpenFile(unit);
    ASSERT_NE(module, nullptr);
    ASSERT_NE(module->Root(), nullptr);
    TTally tally;
    ExpectBoundsOf(doc.Root(), module->Root(), tally);
    RecordProperty("controls", tally.Controls);
    RecordProperty("placeholders", tally.Placeholders);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FormCorpusBounds);
INSTANTIATE_TEST_SUITE_P(Files, FormCorpusBounds, testing::ValuesIn(formtest::CorpusFiles()),
                         formtest::CorpusTestName);

} // namespace
