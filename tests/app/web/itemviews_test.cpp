// Item views drawn by `zivuzed render` from a Lazarus form: a tree's nodes with their images, a
// list view's items with their sub-items in the report's columns, a string grid's cells, and
// picture buttons that show an image of a list; kept as a golden picture.

#include "app/programrun.h"
#include "support/paths.h"
#include "support/streambytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using apptest::ReadFile;
using apptest::TProgramEnv;

using TBytes = testsupport::TStreamBytes;

// Fruit (expanded: Apple, Pear), Nuts (folded: Walnut), Bread.
std::string TreeHex() {
    TBytes s;
    s.I32(-7).b += std::string("\x02\x00", 2);
    s.I32(3);
    auto node = [&s](const std::string& text, int image, int children, bool expanded) {
        s.I32(image).I32(image).I32(-1).I32(-1).I32(children).I32(0).U8(expanded).Text(text);
    };
    node("Fruit", 0, 2, true);
    node("Apple", 1, 0, false);
    node("Pear", 1, 0, false);
    node("Nuts", 0, 1, false);
    node("Walnut", 1, 0, false);
    node("Bread", -1, 0, false);
    return s.Hex();
}

std::string ListHex() {
    TBytes items;
    items.I32(0).I32(-1).I32(-1).I32(2).Text("Tea").Text("2.50").Text("hot");
    items.I32(1).I32(-1).I32(-1).I32(1).Text("Cake").Text("3.00");
    items.I32(-1).I32(-1).I32(-1).I32(0).Text("Water");
    items.I32(-1).I32(-1).I32(-1);
    TBytes s;
    s.I32(8 + static_cast<int>(items.b.size())).I32(3);
    s.b += items.b;
    return s.Hex();
}

std::string LazarusForm() {
    return R"(object frmItems: TfrmItems
  Left = 0
  Height = 260
  Top = 0
  Width = 560
  Caption = 'Item views'
  ClientHeight = 260
  ClientWidth = 560
  object tvwFood: TTreeView
    Left = 8
    Height = 150
    Top = 8
    Width = 160
    Images = ilIcons
    TabOrder = 0
    Items.Data = {)" +
           TreeHex() + R"(
    }
  end
  object lvwOrders: TListView
    Left = 176
    Height = 100
    Top = 8
    Width = 220
    Columns = <
      item
        Caption = 'Item'
        Width = 90
      end
      item
        Alignment = taRightJustify
        Caption = 'Price'
        Width = 60
      end
      item
        Caption = 'Note'
        Width = 60
      end>
    Items.LazData = {)" +
           ListHex() + R"(
    }
    SmallImages = ilIcons
    TabOrder = 1
    ViewStyle = vsReport
  end
  object lvwIcons: TListView
    Left = 404
    Height = 100
    Top = 8
    Width = 148
    Items.LazData = {)" +
           ListHex() + R"(
    }
    LargeImages = ilIcons
    TabOrder = 2
  end
  object sgdPrices: TStringGrid
    Left = 176
    Height = 100
    Top = 116
    Width = 260
    ColCount = 3
    RowCount = 3
    TabOrder = 3
    Cells = (
      4
      1
      0
      'Small'
      2
      0
      'Large'
      0
      1
      'Tea'
      1
      1
      '2.50'
    )
  end
  object sbnAdd: TSpeedButton
    Left = 8
    Height = 25
    Top = 168
    Width = 25
    Images = ilIcons
    ImageIndex = 1
  end
  object bbnRun: TBitBtn
    Left = 40
    Height = 25
    Top = 168
    Width = 90
    Caption = 'Run'
    Images = ilIcons
    ImageIndex = 0
    TabOrder = 4
  end
  object ilIcons: TImageList
    Left = 460
    Top = 200
    Bitmap = {)" +
           testsupport::TwoImageListHex() + R"(
    }
  end
end
)";
}

TEST(ItemViews, ALazarusFormsTreeListGridAndButtonsShowTheirItemsAndImages) {
    TProgramEnv env;
    const std::filesystem::path folder = env / "items";
    std::filesystem::create_directories(folder);
    apptest::WriteFile(folder / "Items.pas",
                       "unit Items;\n\n{$mode objfpc}\n\ninterface\n\nimplementation\n\n{$R "
                       "*.lfm}\n\nend.\n");
    apptest::WriteFile(folder / "Items.lfm", LazarusForm());
    const auto result =
        env.Run({"render", folder.string(), "frmItems", "-o", (env / "items.svg").string()});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const std::string svg = ReadFile(env / "items.svg");
    // The nodes of expanded parents, the items with their sub-items, the cells, the caption.
    for (const char* shown :
         {">Fruit</text>", ">Apple</text>", ">Pear</text>", ">Nuts</text>", ">Bread</text>",
          ">Tea</text>", ">2.50</text>", ">hot</text>", ">Cake</text>", ">3.00</text>",
          ">Water</text>", ">Small</text>", ">Large</text>", ">Run</text>"})
        EXPECT_NE(svg.find(shown), std::string::npos) << shown;
    EXPECT_EQ(svg.find(">Walnut</text>"), std::string::npos) << "under a folded node";
    // The tree's five shown nodes but Bread, the two lists' two items each, both buttons.
    size_t images = 0;
    for (size_t at = svg.find("<image "); at != std::string::npos; at = svg.find("<image ", at + 1))
        ++images;
    EXPECT_EQ(images, 10u);
    EXPECT_TRUE(
        apptest::MatchesGolden(svg, testsupport::SourceDir() / "tests/app/goldens/itemviews.svg"));
}

} // namespace
