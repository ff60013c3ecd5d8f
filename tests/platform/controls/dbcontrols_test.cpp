#include "platform/classes/typinfo.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/dbedit.h"
#include "platform/controls/dbgrid.h"
#include "platform/controls/dblookup.h"
#include "platform/controls/form.h"

#include <gtest/gtest.h>

namespace {

TEST(DataAwareControls, ForgetTheirDataSourcesWhenTheyGoInAnyModule) {
    TForm form(nullptr);
    auto* module = new TDataModule(nullptr);
    auto* local = new TDataSource(&form);
    auto* remote = new TDataSource(module);
    auto* edit = new TDBEdit(&form);
    auto* lookup = new TDBLookupComboBox(&form);
    auto* grid = new TDBGrid(&form);
    // An object property is set as an ordinal, so the pointer is passed as a 64-bit integer.
    SetOrdProp(edit, "DataSource", static_cast<int64_t>(reinterpret_cast<intptr_t>(local)));
    SetStrProp(edit, "DataField", "CUSTNO");
    lookup->SetDataSource(local);
    lookup->SetListSource(remote);
    grid->SetDataSource(remote);
    EXPECT_EQ(edit->DataSource(), local);
    EXPECT_EQ(edit->DataField(), "CUSTNO");
    delete local; // same owner
    EXPECT_EQ(edit->DataSource(), nullptr);
    EXPECT_EQ(lookup->DataSource(), nullptr);
    EXPECT_EQ(lookup->ListSource(), remote);
    delete module; // another owner, through the free notification
    EXPECT_EQ(lookup->ListSource(), nullptr);
    EXPECT_EQ(grid->DataSource(), nullptr);
    // Only the link is cleared; the field name outlives the source.
    EXPECT_EQ(edit->DataField(), "CUSTNO");
}

// The inner block destroys the form, and the edit it owns, before the module that owns the source.
TEST(DataAwareControls, ADataSourceOutlivedByNoControlLeavesNoDanglingLink) {
    auto* module = new TDataModule(nullptr);
    auto* source = new TDataSource(module);
    {
        TForm form(nullptr);
        auto* edit = new TDBEdit(&form);
        edit->SetDataSource(source);
        edit->SetName("ed_dsOrders_ORDER_NO");
        EXPECT_EQ(edit->Text(), "") << "a data-aware edit's text does not follow its name";
    }
    delete module; // would touch the freed edit if the link were left behind
}

// A lookup control may show its data from the source that gives its list: re-pointing one of
// the two leaves the other still told when that source goes.
TEST(DataAwareControls, ASourceHeldTwiceStaysHeardOfWhileEitherHoldsIt) {
    TForm form(nullptr);
    auto* module = new TDataModule(nullptr);
    auto* shared = new TDataSource(module);
    auto* other = new TDataSource(module);
    auto* lookup = new TDBLookupComboBox(&form);
    lookup->SetDataSource(shared);
    lookup->SetListSource(shared);
    lookup->SetDataSource(other);
    EXPECT_EQ(lookup->ListSource(), shared);
    delete shared;
    EXPECT_EQ(lookup->ListSource(), nullptr);
    EXPECT_EQ(lookup->DataSource(), other);
    delete module;
    EXPECT_EQ(lookup->DataSource(), nullptr);
}

} // namespace
