/*
 * Checks the About box while it is open, then how it closes. RunAboutBox returns only when the box
 * has closed, so each test first queues its look at the box with Then, followed by the key press
 * or click that closes it. AboutBox points to the box only during that call, which is why the
 * checks on its controls sit inside the queued function.
 */
#include "addin/dialogs/afabout.h"

#include "dlgenv.h"

#include "addin/internet/sndaut.h"
#include "platform/controls/button.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

using AboutBoxTest = DialogTest;

// Cuts at each "\r\n" and keeps empty pieces: "a\r\nb" gives "a" and "b", a trailing break gives a
// last empty line, and empty text gives one empty line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

TEST_F(AboutBoxTest, EveryOpeningShowsTheBuildVersionAndTheMakersLines) {
    TComponent owner(nullptr);
    // The second pass shows that nothing left over from the first opening changes the texts or the
    // result.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        // Copies, since the labels are gone by the time the texts are compared.
        std::string version, copyright, product;
        Then([&] {
            version = AboutBox->Version->Caption();
            copyright = AboutBox->Copyright->Caption();
            product = AboutBox->ProductName->Caption();
        });
        UserInput::PressKey(VK_RETURN);
        EXPECT_EQ(RunAboutBox(&owner), mrOk);
        EXPECT_EQ(AboutBox, nullptr);
        EXPECT_EQ(owner.ComponentCount(), 0);
        EXPECT_EQ(version, "Version 2.0 build 2.0.0.19");
        EXPECT_EQ(product, "Zivuzed");
        const std::vector<std::string> lines = SplitLines(copyright);
        // Stops here on a wrong count, as the lines below index into the list.
        ASSERT_EQ(lines.size(), 4u) << copyright;
        EXPECT_EQ(lines[1], "Zevod Zezovo (aka Vozuz)");
        EXPECT_EQ(lines[2], BuiltInAuthorEmail);
    }
    ExpectNoErrors();
}

TEST_F(AboutBoxTest, IsLaidOutAsDesigned) {
    TComponent owner(nullptr);
    Then([] {
        TAboutBox& d = *AboutBox;
        EXPECT_EQ(d.Caption(), "About");
        EXPECT_EQ(d.ClientWidth(), 298);
        EXPECT_EQ(d.ClientHeight(), 245);
        EXPECT_EQ(d.Position(), poScreenCenter);
        EXPECT_EQ(d.Font()->Name(), "MS Sans Serif");
        EXPECT_EQ(d.Font()->Height(), -11);
        EXPECT_EQ(d.Panel1->BoundsRect(), Bounds(8, 8, 281, 193));
        EXPECT_EQ(d.Panel1->BevelInner(), bvRaised);
        EXPECT_EQ(d.Panel1->BevelOuter(), bvLowered);
        EXPECT_TRUE(d.Panel1->ParentColor());
        EXPECT_EQ(d.ProgramIcon->Parent(), d.Panel1);
        EXPECT_EQ(d.ProgramIcon->BoundsRect(), Bounds(8, 8, 65, 57));
        EXPECT_TRUE(d.ProgramIcon->Stretch());
        EXPECT_EQ(d.ProgramIcon->Picture()->Width(), 32);
        EXPECT_EQ(d.ProgramIcon->Picture()->Height(), 32);
        const std::string& bmp = d.ProgramIcon->Picture()->Data();
        // Offset 28 holds the low byte of the bitmap header's two-byte bit count, so 30 bytes must
        // be there; 4 bits give 2^4 = 16 colours.
        ASSERT_GE(bmp.size(), 30u);
        EXPECT_EQ(bmp.substr(0, 2), "BM");
        EXPECT_EQ(bmp[28], 4) << "bits per pixel: 16 colours";
        for (auto [label, left, top] :
             {std::tuple{d.ProductName, 112, 16}, std::tuple{d.Version, 114, 40},
              std::tuple{d.Copyright, 74, 56}}) {
            EXPECT_EQ(label->Parent(), d.Panel1);
            EXPECT_EQ(label->Left(), left);
            EXPECT_EQ(label->Top(), top);
        }
        EXPECT_EQ(d.Copyright->Alignment(), taCenter);
        // 111 + 75 / 2 is 148.5, about half the client width of 298, so the button is centred.
        EXPECT_EQ(d.OKButton->BoundsRect(), Bounds(111, 212, 75, 25));
        EXPECT_EQ(d.OKButton->Caption(), "OK");
        EXPECT_TRUE(d.OKButton->Default());
    });
    UserInput::ClickControl("AboutBox.OKButton");
    EXPECT_EQ(RunAboutBox(&owner), mrOk);
    ExpectNoErrors();
}

} // namespace
