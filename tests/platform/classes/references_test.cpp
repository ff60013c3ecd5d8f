// A published reference to another component follows the component it names: re-pointed, it
// stops hearing of the old one's end; the one it names going, it reads as none.

#include "platform/classes/component.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/actionlist.h"
#include "platform/controls/imagelist.h"
#include "platform/controls/menu.h"
#include "platform/controls/pagecontrol.h"
#include "platform/controls/rangecontrols.h"
#include "platform/controls/speedbutton.h"
#include "platform/controls/toolbar.h"
#include "platform/controls/treeview.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using TMake = std::function<TComponent*(TComponent* Owner)>;

template <class T> TMake Make() {
    return [](TComponent* owner) { return new T(owner); };
}

struct TReferenceCase {
    const char* Property;
    TMake Holder;
    TMake Target;
};

bool Linked(const TComponent* target, const TComponent* holder) {
    const std::vector<TComponent*> links = target->FreeNotifies();
    return std::find(links.begin(), links.end(), holder) != links.end();
}

TEST(ComponentReferences, FollowTheComponentTheyNameAcrossOwners) {
    const TReferenceCase cases[] = {
        {"Images", Make<TActionList>(), Make<TImageList>()},
        {"Images", Make<TToolBar>(), Make<TImageList>()},
        {"Images", Make<TPageControl>(), Make<TImageList>()},
        {"Images", Make<TTreeView>(), Make<TImageList>()},
        {"Images", Make<TBitBtn>(), Make<TImageList>()},
        {"Images", Make<TSpeedButton>(), Make<TImageList>()},
        {"DropdownMenu", Make<TToolButton>(), Make<TPopupMenu>()},
        {"Associate", Make<TUpDown>(), Make<TPageControl>()},
        {"DataSet", Make<TDataSource>(), Make<TClientDataSet>()},
        {"LookupDataSet", Make<TStringField>(), Make<TClientDataSet>()},
        {"Transaction", Make<TSQLConnection>(), Make<TSQLTransaction>()},
        {"DataBase", Make<TSQLTransaction>(), Make<TSQLConnection>()},
        {"Database", Make<TSQLQuery>(), Make<TSQLConnection>()},
        {"Transaction", Make<TSQLQuery>(), Make<TSQLTransaction>()},
    };
    for (const TReferenceCase& c : cases) {
        // The targets in another module, which no owner's broadcast reaches.
        TComponent module(nullptr), other(nullptr);
        TComponent* holder = c.Holder(&module);
        SCOPED_TRACE(std::string(holder->ClassName()) + "." + c.Property);
        const TPropInfo* prop = GetPropInfo(holder, c.Property);
        ASSERT_NE(prop, nullptr);
        TComponent* first = c.Target(&other);
        TComponent* second = c.Target(&other);

        SetObjectProp(holder, prop, first);
        EXPECT_TRUE(Linked(first, holder));
        SetObjectProp(holder, prop, first);
        EXPECT_TRUE(Linked(first, holder));
        SetObjectProp(holder, prop, second);
        EXPECT_FALSE(Linked(first, holder));
        EXPECT_TRUE(Linked(second, holder));
        delete first;
        EXPECT_EQ(GetObjectProp(holder, prop), second);
        delete second;
        EXPECT_EQ(GetObjectProp(holder, prop), nullptr);

        TComponent* third = c.Target(&other);
        SetObjectProp(holder, prop, third);
        SetObjectProp(holder, prop, nullptr);
        EXPECT_FALSE(Linked(third, holder));
        EXPECT_EQ(GetObjectProp(holder, prop), nullptr);
    }
}

// A component that names one target through two references, or a target that names it back,
// still hears of the target's end when one of the references is re-pointed.
TEST(ComponentReferences, OneReferenceLetGoKeepsTheOtherFollowingItsTarget) {
    {
        TComponent module(nullptr), other(nullptr);
        auto* button = new TToolButton(&module);
        auto* menu = new TPopupMenu(&other);
        SetObjectProp(button, GetPropInfo(button, "DropdownMenu"), menu);
        SetObjectProp(button, GetPropInfo(button, "PopupMenu"), menu);
        SetObjectProp(button, GetPropInfo(button, "DropdownMenu"), nullptr);
        EXPECT_TRUE(Linked(menu, button));
        delete menu;
        EXPECT_EQ(GetObjectProp(button, GetPropInfo(button, "PopupMenu")), nullptr);
    }
    {
        TComponent module(nullptr), other(nullptr);
        auto* connection = new TSQLConnection(&module);
        auto* transaction = new TSQLTransaction(&other);
        SetObjectProp(connection, GetPropInfo(connection, "Transaction"), transaction);
        SetObjectProp(transaction, GetPropInfo(transaction, "DataBase"), connection);
        SetObjectProp(connection, GetPropInfo(connection, "Transaction"), nullptr);
        EXPECT_TRUE(Linked(transaction, connection));
        delete connection;
        EXPECT_EQ(GetObjectProp(transaction, GetPropInfo(transaction, "DataBase")), nullptr);
    }
}

} // namespace
