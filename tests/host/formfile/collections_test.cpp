// Collections read from a form file: a grid's columns, a status bar's panels, a list view's
// columns, a header's sections and a cool bar's bands, each item with its properties, while
// the file keeps their text as it had it.

#include "host/formfile/formbinding.h"

#include "formtext/formreader.h"
#include "formtext/formwriter.h"

#include "platform/controls/dbgrid.h"
#include "platform/controls/form.h"
#include "platform/controls/statusbar.h"
#include "platform/controls/toolbar.h"
#include "platform/controls/treeview.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kForm = R"(object frmList: TfrmList
  Left = 0
  Top = 0
  Caption = 'List'
  ClientHeight = 300
  ClientWidth = 400
  object grdOrders: TDBGrid
    Left = 8
    Top = 8
    Width = 320
    Height = 120
    Columns = <
      item
        Expanded = False
        FieldName = 'OrderNo'
        Title.Caption = 'Order'
        Title.Font.Style = [fsBold]
        Width = 80
        Visible = True
      end
      item
        FieldName = 'Customer'
        Width = 150
      end>
    TabOrder = 0
  end
  object sbrMain: TStatusBar
    Left = 0
    Top = 281
    Width = 400
    Height = 19
    Panels = <
      item
        Text = 'Ready'
        Width = 120
      end
      item
        Alignment = taRightJustify
        Bevel = pbRaised
        Text = '3 rows'
        Width = 50
      end>
  end
  object lvItems: TListView
    Left = 8
    Top = 136
    Width = 250
    Height = 100
    Columns = <
      item
        Caption = 'Name'
        Width = 120
      end
      item
        AutoSize = True
        Caption = 'Price'
      end>
    TabOrder = 1
    ViewStyle = vsReport
  end
  object hdrMain: THeaderControl
    Left = 0
    Top = 240
    Width = 400
    Height = 17
    Sections = <
      item
        Text = 'One'
        Width = 90
      end>
  end
  object cbrMain: TCoolBar
    Left = 0
    Top = 0
    Width = 400
    Height = 50
    Bands = <
      item
        Control = grdOrders
        Text = 'Grid'
        Width = 200
      end
      item
        Break = False
        MinHeight = 21
        Text = 'Rest'
      end>
  end
end
)";

TEST(Collections, AreReadItemByItemAndTheFileKeepsThemAsItHadThem) {
    auto binding = TFormBinding::Load(ReadFormText(kForm, "List.dfm"), TForm::ClassInfo(), nullptr);
    std::unique_ptr<TComponent> root = binding->TakeRoot();

    auto* grid = dynamic_cast<TDBGrid*>(root->FindComponent("grdOrders"));
    ASSERT_EQ(grid->Columns()->Count(), 2);
    const TColumn* order = grid->Columns()->ItemAs<TColumn>(0);
    EXPECT_EQ(order->FieldName(), "OrderNo");
    EXPECT_EQ(order->Title()->Caption(), "Order");
    EXPECT_EQ(order->Width(), 80);
    EXPECT_EQ(order->ShownTitle(), "Order");
    const TColumn* customer = grid->Columns()->ItemAs<TColumn>(1);
    EXPECT_EQ(customer->ShownTitle(), "Customer") << "the field's name without a title";
    EXPECT_EQ(customer->Width(), 150);

    auto* bar = dynamic_cast<TStatusBar*>(root->FindComponent("sbrMain"));
    ASSERT_EQ(bar->Panels()->Count(), 2);
    EXPECT_EQ(bar->Panels()->ItemAs<TStatusPanel>(0)->Text(), "Ready");
    EXPECT_EQ(bar->Panels()->ItemAs<TStatusPanel>(0)->Width(), 120);
    EXPECT_EQ(bar->Panels()->ItemAs<TStatusPanel>(1)->Alignment(), taRightJustify);
    EXPECT_EQ(bar->Panels()->ItemAs<TStatusPanel>(1)->Bevel(), pbRaised);

    auto* list = dynamic_cast<TListView*>(root->FindComponent("lvItems"));
    ASSERT_EQ(list->Columns()->Count(), 2);
    EXPECT_EQ(list->Columns()->ItemAs<TListColumn>(1)->Caption(), "Price");
    EXPECT_TRUE(list->Columns()->ItemAs<TListColumn>(1)->AutoSize());
    EXPECT_EQ(list->Columns()->ItemAs<TListColumn>(1)->Width(), 50);

    auto* header = dynamic_cast<THeaderControl*>(root->FindComponent("hdrMain"));
    ASSERT_EQ(header->Sections()->Count(), 1);
    EXPECT_EQ(header->Sections()->ItemAs<THeaderSection>(0)->Text(), "One");

    auto* cool = dynamic_cast<TCoolBar*>(root->FindComponent("cbrMain"));
    ASSERT_EQ(cool->Bands()->Count(), 2);
    EXPECT_TRUE(cool->Bands()->ItemAs<TCoolBand>(0)->Break());
    EXPECT_FALSE(cool->Bands()->ItemAs<TCoolBand>(1)->Break());
    EXPECT_EQ(cool->Bands()->ItemAs<TCoolBand>(1)->MinHeight(), 21);

    // A change elsewhere on the controls writes that change alone.
    grid->SetLeft(16);
    bar->SetSimpleText("Busy");
    binding->Sync();
    std::string expected = kForm;
    expected.replace(expected.find("    Left = 8\n"), 13, "    Left = 16\n");
    expected.insert(expected.find("  end\n  object lvItems"), "    SimpleText = 'Busy'\n");
    EXPECT_EQ(WriteFormText(binding->Document()), expected);
}

} // namespace
