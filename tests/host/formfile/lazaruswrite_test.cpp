// What a change made in the designer writes into a Lazarus form file, against what it writes
// into a Delphi one: a font's parts at the Lazarus library's defaults stay out, and new
// controls get their bounds in the order the Lazarus IDE writes them.

#include "formtext/formreader.h"
#include "formtext/formwriter.h"
#include "host/formfile/formbinding.h"
#include "host/formfile/loadedform.h"

#include "platform/controls/edit.h"
#include "platform/controls/font.h"
#include "platform/controls/form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using TLoaded = formtest::TLoadedForm;

TLoaded Load(std::string_view text, const char* fileName) {
    return formtest::LoadForm(text, fileName);
}

// The names of the properties an object's lines set, in file order.
std::vector<std::string> PropertiesOf(const std::string& text, const std::string& object) {
    std::vector<std::string> names;
    size_t at = text.find("object " + object + ":");
    if (at == std::string::npos)
        return names;
    at = text.find('\n', at) + 1;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        at = end + 1;
        const size_t first = line.find_first_not_of(' ');
        line = line.substr(first);
        if (line == "end" || line.starts_with("object "))
            break;
        if (const size_t eq = line.find(" = "); eq != std::string::npos)
            names.push_back(line.substr(0, eq));
    }
    return names;
}

constexpr const char* kForm = "object Form1: TForm1\n"
                              "  Left = 10\n"
                              "  Height = 200\n"
                              "  Top = 10\n"
                              "  Width = 300\n"
                              "  Font.Name = 'Tahoma'\n"
                              "  object Edit1: TEdit\n"
                              "    Left = 8\n"
                              "    Top = 8\n"
                              "    Width = 80\n"
                              "    Height = 23\n"
                              "    TabOrder = 0\n"
                              "  end\n"
                              "  object Edit2: TEdit\n"
                              "    Left = 8\n"
                              "    Height = 23\n"
                              "    Top = 40\n"
                              "    Width = 80\n"
                              "    Font.Color = clRed\n"
                              "    TabOrder = 1\n"
                              "  end\n"
                              "end\n";

TEST(LazarusWrite, AFontsSizeWritesOnlyWhatChangedAndWhatTheFileHadInALazarusFile) {
    struct TCase {
        const char* File;
        const char* Control;
        std::vector<std::string> Font;
    };
    const std::vector<std::string> delphi = {"Font.Charset", "Font.Color", "Font.Height",
                                             "Font.Name", "Font.Style"};
    // The edit's font is its form's until its size is set; a Delphi control that leaves its
    // parent's font gets every part of its own, as Delphi writes them.
    for (const TCase& c : {TCase{"Unit1.lfm", "Edit1", {"Font.Height"}},
                           TCase{"Unit1.lfm", "Edit2", {"Font.Color", "Font.Height"}},
                           TCase{"Unit1.dfm", "Edit1", delphi}}) {
        SCOPED_TRACE(std::string(c.File) + " " + c.Control);
        TLoaded l = Load(kForm, c.File);
        TControl* edit = l.Find<TControl>(c.Control);
        ASSERT_NE(edit, nullptr);
        edit->Font()->SetSize(12);
        std::vector<std::string> font;
        for (const std::string& name : PropertiesOf(l.Written(), c.Control))
            if (name.starts_with("Font."))
                font.push_back(name);
        std::sort(font.begin(), font.end());
        EXPECT_EQ(font, c.Font);
    }
}

TEST(LazarusWrite, ANewControlsBoundsAreInTheOrderItsIdeWrites) {
    struct TCase {
        const char* File;
        std::vector<std::string> Bounds;
    };
    for (const TCase& c : {TCase{"Unit1.lfm", {"Left", "Height", "Top", "Width"}},
                           TCase{"Unit1.dfm", {"Left", "Top", "Width", "Height"}}}) {
        SCOPED_TRACE(c.File);
        TLoaded l = Load(kForm, c.File);
        auto* edit = new TEdit(l.Root.get());
        edit->SetName("Edit3");
        edit->SetParent(dynamic_cast<TForm*>(l.Root.get()));
        edit->SetBounds(8, 72, 90, 25);
        // A read object keeps its order even when its bounds change.
        l.Find<TControl>("Edit1")->SetBounds(9, 9, 81, 24);
        const std::string written = l.Written();
        std::vector<std::string> bounds;
        for (const std::string& name : PropertiesOf(written, "Edit3"))
            if (name == "Left" || name == "Top" || name == "Width" || name == "Height")
                bounds.push_back(name);
        EXPECT_EQ(bounds, c.Bounds);
        const std::vector<std::string> kept = {"Left", "Top", "Width", "Height", "TabOrder"};
        EXPECT_EQ(PropertiesOf(written, "Edit1"), kept);
    }
}

} // namespace
