// The items that item views keep in a form file's binary data, and a Lazarus string grid's
// cells: a tree's nodes, a list view's items with their sub-items, each as both libraries
// write them, read into the controls while the file keeps their text byte for byte.

#include "host/formfile/formbinding.h"

#include "formtext/formreader.h"
#include "formtext/formwriter.h"

#include "platform/controls/form.h"
#include "platform/controls/grids.h"
#include "platform/controls/treeview.h"
#include "support/streambytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TBytes = testsupport::TStreamBytes;

struct TNode {
    std::string Text;
    int Image;
    int Children;
    bool Expanded;
};

// The Lazarus library's stream: its mark, version 2, the top count, each node then its children.
std::string LazarusTree(int top, const std::vector<TNode>& nodes) {
    TBytes s;
    s.I32(-7).I16(2).I32(top);
    for (const TNode& n : nodes)
        s.I32(n.Image)
            .I32(n.Image)
            .I32(-1)
            .I32(-1)
            .I32(n.Children)
            .I32(0)
            .U8(n.Expanded)
            .I32(static_cast<int>(n.Text.size()))
            .Raw(n.Text);
    return s.Hex();
}

// Delphi's of short strings: each node's record with its size.
std::string DelphiTree(int top, const std::vector<TNode>& nodes) {
    TBytes s;
    s.I32(top);
    for (const TNode& n : nodes)
        s.I32(25 + static_cast<int>(n.Text.size()))
            .I32(n.Image)
            .I32(n.Image)
            .I32(-1)
            .I32(-1)
            .I32(0)
            .I32(n.Children)
            .U8(static_cast<int>(n.Text.size()))
            .Raw(n.Text);
    return s.Hex();
}

// Delphi's NodeData: a version byte, each record with UTF-16 text; a later record's fields
// beyond the count (extra) before the text's length.
std::string DelphiNodeData(int top, const std::vector<TNode>& nodes, int extra) {
    TBytes s;
    s.U8(3).I32(top);
    for (const TNode& n : nodes) {
        s.I32(25 + extra + 2 * static_cast<int>(n.Text.size()))
            .I32(n.Image)
            .I32(n.Image)
            .I32(-1)
            .I32(-1)
            .I32(0)
            .I32(n.Children);
        for (int i = 0; i < extra; ++i)
            s.U8(0xFF);
        s.U8(static_cast<int>(n.Text.size())).Utf16(n.Text);
    }
    return s.Hex();
}

const std::vector<TNode> kFruit = {
    {"Fruit", 0, 2, true}, {"Apple", 1, 0, false}, {"Pear", -1, 0, false}, {"Nuts", 0, 0, false}};

std::string TreeForm(const std::string& property, const std::string& hex) {
    return "object frmTree: TForm\n  Left = 0\n  Top = 0\n  Caption = 'Tree'\n"
           "  object tvwFruit: TTreeView\n    Left = 8\n    Top = 8\n    Width = 200\n"
           "    Height = 120\n    TabOrder = 0\n    " +
           property + " = {" + hex + "}\n  end\nend\n";
}

TEST(ItemViews, ATreesNodesAreReadFromEachLibrarysStreamAndTheFileKeepsThem) {
    struct TCase {
        const char* Name;
        std::string Form;
    } cases[] = {
        {"Lazarus Data", TreeForm("Items.Data", LazarusTree(2, kFruit))},
        {"Delphi Data", TreeForm("Items.Data", DelphiTree(2, kFruit))},
        {"Delphi NodeData", TreeForm("Items.NodeData", DelphiNodeData(2, kFruit, 0))},
        {"later NodeData", TreeForm("Items.NodeData", DelphiNodeData(2, kFruit, 8))},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto binding =
            TFormBinding::Load(ReadFormText(c.Form, "Tree.lfm"), TForm::ClassInfo(), nullptr);
        std::unique_ptr<TComponent> root = binding->TakeRoot();
        auto* tree = dynamic_cast<TTreeView*>(root->FindComponent("tvwFruit"));
        const std::vector<TTreeNodeInfo>& nodes = tree->Items()->Nodes();
        ASSERT_EQ(nodes.size(), 4u);
        const int levels[] = {0, 1, 1, 0};
        for (size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_EQ(nodes[i].Text, kFruit[i].Text);
            EXPECT_EQ(nodes[i].Level, levels[i]) << nodes[i].Text;
            EXPECT_EQ(nodes[i].ImageIndex, kFruit[i].Image) << nodes[i].Text;
            EXPECT_EQ(nodes[i].HasChildren, kFruit[i].Children > 0) << nodes[i].Text;
        }
        tree->SetLeft(16);
        binding->Sync();
        std::string expected = c.Form;
        expected.replace(expected.find("    Left = 8\n"), 13, "    Left = 16\n");
        EXPECT_EQ(WriteFormText(binding->Document()), expected);
    }
}

TEST(ItemViews, AStreamThatDoesNotParseLeavesNoNodesAndIsKept) {
    // A top count of three over two nodes' bytes.
    const std::string form = TreeForm("Items.Data", LazarusTree(3, kFruit));
    auto binding = TFormBinding::Load(ReadFormText(form, "Tree.lfm"), TForm::ClassInfo(), nullptr);
    std::unique_ptr<TComponent> root = binding->TakeRoot();
    auto* tree = dynamic_cast<TTreeView*>(root->FindComponent("tvwFruit"));
    EXPECT_TRUE(tree->Items()->Nodes().empty());
    binding->Sync();
    EXPECT_EQ(WriteFormText(binding->Document()), form);
}

struct TItem {
    std::string Caption;
    int Image;
    std::vector<std::string> Subs;
};

const std::vector<TItem> kOrders = {{"Tea", 0, {"2.50", "hot"}}, {"Cake", 1, {"3.00"}}};

// The Lazarus library's LazData: 32-bit lengths, then each sub-item's image.
std::string LazarusItems() {
    TBytes items;
    for (const TItem& i : kOrders) {
        items.I32(i.Image).I32(-1).I32(-1).I32(static_cast<int>(i.Subs.size()));
        items.I32(static_cast<int>(i.Caption.size())).Raw(i.Caption);
        for (const std::string& s : i.Subs)
            items.I32(static_cast<int>(s.size())).Raw(s);
    }
    for (const TItem& i : kOrders)
        for (size_t k = 0; k < i.Subs.size(); ++k)
            items.I32(-1);
    TBytes s;
    s.I32(8 + static_cast<int>(items.b.size())).I32(static_cast<int>(kOrders.size())).Raw(items.b);
    return s.Hex();
}

// Delphi's Data: a data word in each item's record, short strings.
std::string DelphiItems() {
    TBytes items;
    for (const TItem& i : kOrders) {
        items.I32(i.Image).I32(-1).I32(-1).I32(static_cast<int>(i.Subs.size())).I32(0);
        items.U8(static_cast<int>(i.Caption.size())).Raw(i.Caption);
        for (const std::string& s : i.Subs)
            items.U8(static_cast<int>(s.size())).Raw(s);
    }
    TBytes s;
    s.I32(8 + static_cast<int>(items.b.size())).I32(static_cast<int>(kOrders.size())).Raw(items.b);
    return s.Hex();
}

TEST(ItemViews, AListViewsItemsAndAStringGridsCellsAreReadAndTheFileKeepsThem) {
    struct TCase {
        const char* Name;
        std::string Property;
    } cases[] = {{"Lazarus", "Items.LazData = {" + LazarusItems() + "}"},
                 {"Delphi", "Items.Data = {" + DelphiItems() + "}"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string form =
            "object frmOrders: TForm\n  Left = 0\n  Top = 0\n"
            "  object lvwOrders: TListView\n    Left = 8\n    Top = 8\n    Width = 200\n"
            "    Height = 100\n    " +
            c.Property +
            "\n    TabOrder = 0\n    ViewStyle = vsReport\n  end\n"
            "  object sgdPrices: TStringGrid\n    Left = 8\n    Top = 120\n    Width = 200\n"
            "    Height = 100\n    TabOrder = 1\n    Cells = (\n      2\n      0\n      0\n"
            "      'Item'\n      1\n      2\n      'Scone'\n    )\n  end\nend\n";
        auto binding =
            TFormBinding::Load(ReadFormText(form, "Orders.lfm"), TForm::ClassInfo(), nullptr);
        std::unique_ptr<TComponent> root = binding->TakeRoot();
        auto* list = dynamic_cast<TListView*>(root->FindComponent("lvwOrders"));
        const std::vector<TListItemInfo>& items = list->Items()->Items();
        ASSERT_EQ(items.size(), 2u);
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].Caption, kOrders[i].Caption);
            EXPECT_EQ(items[i].ImageIndex, kOrders[i].Image);
            EXPECT_EQ(items[i].SubItems, kOrders[i].Subs);
        }
        auto* grid = dynamic_cast<TStringGrid*>(root->FindComponent("sgdPrices"));
        EXPECT_EQ(grid->Cells(0, 0), "Item");
        EXPECT_EQ(grid->Cells(1, 2), "Scone");
        EXPECT_EQ(grid->Cells(1, 1), "");
        list->SetLeft(16);
        grid->SetLeft(16);
        binding->Sync();
        std::string expected = form;
        expected.replace(expected.find("    Left = 8\n"), 13, "    Left = 16\n");
        expected.replace(expected.find("    Left = 8\n"), 13, "    Left = 16\n");
        EXPECT_EQ(WriteFormText(binding->Document()), expected);
    }
}

} // namespace
