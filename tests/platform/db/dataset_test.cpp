/*
 * Exercises the links between fields, datasets and data sources while the components at either end
 * are renamed, moved or destroyed. The dataset and field tests mostly start from a form that owns
 * a table and three linked fields, change one link or delete one component, and then read the
 * state from both ends. Where lifetime across modules matters, a second root component plays the
 * other module, so that the two ends of a link have different owners. The later tests reach links
 * and other properties by name through the run-time type information and compare the result with
 * the direct getters.
 */
#include "platform/classes/published.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> FieldNames(const TDataSet& ds) {
    std::vector<std::string> names;
    for (const TField* f : ds.Fields())
        names.push_back(f->FieldName());
    return names;
}

// A form with a table and its persistent fields, as a form file describes them: the fields
// are the form's components, linked to the table.
struct OrdersForm {
    // Member initializers run in declaration order, so Form must stay first and Orders second:
    // AddField uses both to build the three fields. The order of the field members is also the
    // order the tests expect in the table.
    TComponent* Form = new TComponent(nullptr);
    TTable* Orders = new TTable(Form);
    TField* OrderNo = AddField<TIntegerField>("tblOrdersOrderNo", "OrderNo");
    TField* CustNo = AddField<TFloatField>("tblOrdersCustNo", "CustNo");
    TField* ShipVia = AddField<TStringField>("tblOrdersShipVia", "ShipVia");

    OrdersForm() { Orders->SetName("tblOrders"); }
    // Deleting the root also frees every component it still owns. A test may delete the table or a
    // field earlier, because a destroyed component leaves its owner's list.
    ~OrdersForm() { delete Form; }
    // A copy would hold the same Form pointer and delete it a second time.
    OrdersForm(const OrdersForm&) = delete;
    OrdersForm& operator=(const OrdersForm&) = delete;

    // The form owns the field, not the table, so fields outlive a deleted table. The field name is
    // set before the link, so the check for duplicate names already sees it when SetDataSet runs.
    template <class F> TField* AddField(const char* name, const char* fieldName) {
        auto* f = new F(Form);
        f->SetName(name);
        f->SetFieldName(fieldName);
        f->SetDataSet(Orders);
        return f;
    }
};

TEST(DataSetFields, KeepTheirOrderAndAreFoundWithoutRegardToCase) {
    OrdersForm f;
    EXPECT_EQ(f.Orders->FieldCount(), 3);
    EXPECT_EQ(FieldNames(*f.Orders), (std::vector<std::string>{"OrderNo", "CustNo", "ShipVia"}));
    EXPECT_EQ(f.Orders->Fields()[1], f.CustNo);
    EXPECT_EQ(f.CustNo->Index(), 1);
    EXPECT_EQ(f.OrderNo->Owner(), f.Form);
    EXPECT_EQ(f.Orders->FindField("custno"), f.CustNo);
    EXPECT_EQ(f.Orders->FindField("SHIPVIA"), f.ShipVia);
    // Only case is ignored: a prefix of a name does not match, and an empty name finds nothing
    // instead of the first field.
    EXPECT_EQ(f.Orders->FindField("ShipVi"), nullptr);
    EXPECT_EQ(f.Orders->FindField(""), nullptr);
    EXPECT_EQ(f.Orders->FieldByName("orderNO"), f.OrderNo);
    // Three fields have the indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(f.Orders->Fields()[3], EListError);

    TStringList names;
    // This entry must be gone afterwards, which shows that GetFieldNames replaces the contents of
    // the list and does not append to them.
    names.Add("stale");
    f.Orders->GetFieldNames(&names);
    EXPECT_EQ(names.Text(), "OrderNo\r\nCustNo\r\nShipVia\r\n");

    // Moving ShipVia from 2 to 0 shifts the other two up by one and keeps their relative order.
    f.ShipVia->SetIndex(0);
    EXPECT_EQ(FieldNames(*f.Orders), (std::vector<std::string>{"ShipVia", "OrderNo", "CustNo"}));
    // An index past the end is brought back to the last position, here 2, without an exception.
    f.ShipVia->SetIndex(99);
    EXPECT_EQ(FieldNames(*f.Orders), (std::vector<std::string>{"OrderNo", "CustNo", "ShipVia"}));
}

TEST(DataSetFields, FieldByNameNamesTheMissingFieldAndTheDataSet) {
    OrdersForm f;
    try {
        f.Orders->FieldByName("Freight");
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "tblOrders: Field 'Freight' not found");
    }
    // A dataset without a name drops the "name: " prefix from the message, so the text does not
    // begin with a bare colon.
    TDataSet unnamed(nullptr);
    try {
        unnamed.FieldByName("Freight");
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Field 'Freight' not found");
    }
}

TEST(DataSetFields, DuplicateFieldNamesAreRefused) {
    OrdersForm f;
    auto* extra = new TIntegerField(f.Form);
    // Differs from the existing "OrderNo" only in case, which is enough to count as a duplicate.
    extra->SetFieldName("orderno");
    EXPECT_THROW(extra->SetDataSet(f.Orders), EDatabaseError);
    // The refusal leaves both sides as they were: the field has no dataset, and the table still
    // counts three fields.
    EXPECT_EQ(extra->DataSet(), nullptr);
    EXPECT_EQ(f.Orders->FieldCount(), 3);
    extra->SetFieldName("");
    extra->SetDataSet(f.Orders); // a field without a name yet, as while a form file is read
    // The name is checked again when a field that is already linked gets one, since linking it
    // while unnamed passed the first check. After the exception the old, empty name is still in
    // place.
    EXPECT_THROW(extra->SetFieldName("CUSTNO"), EDatabaseError);
    EXPECT_EQ(extra->FieldName(), "");
    f.CustNo->SetFieldName("CUSTNO"); // a change of case keeps its own name
    EXPECT_EQ(f.Orders->FindField("custno"), f.CustNo);
}

TEST(DataSetFields, MoveBetweenDataSetsThroughTheDataSetProperty) {
    OrdersForm f;
    auto* other = new TClientDataSet(f.Form);
    // Setting the property does the whole move: the field leaves Orders and joins the other
    // dataset, where it is the only field. Its index therefore goes from 1 to 0.
    SetObjectProp(f.CustNo, GetPropInfo(f.CustNo, "DataSet"), other);
    EXPECT_EQ(FieldNames(*f.Orders), (std::vector<std::string>{"OrderNo", "ShipVia"}));
    EXPECT_EQ(other->FindField("CustNo"), f.CustNo);
    EXPECT_EQ(f.CustNo->Index(), 0);
    // For a property that holds an object, the ordinal 0 is the null pointer, so this unlinks the
    // field. A field without a dataset reports the index -1.
    SetOrdProp(f.CustNo, "DataSet", 0);
    EXPECT_EQ(f.CustNo->DataSet(), nullptr);
    EXPECT_EQ(f.CustNo->Index(), -1);
    EXPECT_EQ(other->FieldCount(), 0);
}

TEST(DataSetLifetime, ADestroyedFieldLeavesItsDataSet) {
    OrdersForm f;
    delete f.CustNo;
    EXPECT_EQ(FieldNames(*f.Orders), (std::vector<std::string>{"OrderNo", "ShipVia"}));
    EXPECT_EQ(f.Orders->FindField("CustNo"), nullptr);
    EXPECT_EQ(f.Form->FindComponent("tblOrdersCustNo"), nullptr);
}

TEST(DataSetLifetime, ADestroyedDataSetLeavesItsFieldsWithoutDataSet) {
    OrdersForm f;
    delete f.Orders;
    // The form owns the fields, so they are still alive here and only their link to the table is
    // gone.
    for (TField* field : {f.OrderNo, f.CustNo, f.ShipVia}) {
        EXPECT_EQ(field->DataSet(), nullptr);
        EXPECT_EQ(field->Index(), -1);
        EXPECT_EQ(field->Owner(), f.Form);
    }
    delete f.CustNo; // must not reach back into the destroyed dataset
    f.OrderNo->SetDataSet(nullptr);
}

TEST(DataSetLifetime, LookupDataSetIsClearedWhereverTheDataSetLives) {
    OrdersForm f;
    TComponent dataModule(nullptr);
    auto* customers = new TQuery(&dataModule);
    auto* company = new TStringField(f.Form);
    company->SetFieldName("Company");
    company->SetFieldKind(fkLookup);
    company->SetLookupDataSet(customers);
    company->SetDataSet(f.Orders);
    // CustNo now refers to Orders twice, as its dataset and as its lookup dataset. Deleting Orders
    // at the end must clear both references.
    f.CustNo->SetLookupDataSet(f.Orders); // a lookup into the field's own dataset
    delete customers;                     // another module: only the free notification tells
    EXPECT_EQ(company->LookupDataSet(), nullptr);
    EXPECT_EQ(company->DataSet(), f.Orders);

    // The lookup moves from a table on the same form to one in the other module. Deleting the
    // first must leave the new reference alone, and deleting the second must clear it.
    auto* local = new TTable(f.Form);
    company->SetLookupDataSet(local);
    auto* replaced = new TTable(&dataModule);
    company->SetLookupDataSet(replaced);
    delete local; // no longer referenced: nothing to clear, nothing dangling
    EXPECT_EQ(company->LookupDataSet(), replaced);
    delete replaced;
    EXPECT_EQ(company->LookupDataSet(), nullptr);

    delete f.Orders;
    EXPECT_EQ(f.CustNo->LookupDataSet(), nullptr);
    EXPECT_EQ(f.CustNo->DataSet(), nullptr);
}

TEST(DataSetLifetime, AFieldDestroyedFirstUnlinksFromItsLookupDataSet) {
    TComponent dataModule(nullptr);
    auto* customers = new TTable(&dataModule);
    {
        // The form lives only in this inner block, so it destroys the field while the lookup
        // dataset is still alive.
        TComponent form(nullptr);
        auto* field = new TStringField(&form);
        field->SetLookupDataSet(customers);
    }
    delete customers; // would notify the destroyed field if the link were left behind
}

// A form destroyed as a whole tells none of its components about the others, so the links must
// hold in whichever order the components were created.
TEST(DataSetLifetime, WholeFormsGoInEitherCreationOrder) {
    // Both creation orders are run because the order in which a form frees its components may
    // depend on it, and either end of a link can then be the first to go.
    for (bool fieldsFirst : {false, true}) {
        SCOPED_TRACE(fieldsFirst ? "fields first" : "dataset first");
        auto* form = new TComponent(nullptr);
        TField* a = nullptr;
        TField* b = nullptr;
        if (fieldsFirst) {
            a = new TIntegerField(form);
            b = new TMemoField(form);
        }
        auto* ds = new TTable(form);
        auto* src = new TDataSource(form);
        if (!fieldsFirst) {
            a = new TIntegerField(form);
            b = new TMemoField(form);
        }
        a->SetFieldName("A");
        b->SetFieldName("B");
        a->SetDataSet(ds);
        b->SetDataSet(ds);
        // Gives b two references to the same dataset, so both kinds of link are in place when the
        // form is destroyed.
        b->SetLookupDataSet(ds);
        src->SetDataSet(ds);
        // No expectation follows: the test passes when the destructors finish without using a
        // component that is already freed.
        delete form;
    }
}

TEST(DataSource, DataSetIsClearedWhenTheDataSetGoes) {
    TComponent form(nullptr), dataModule(nullptr);
    auto* src = new TDataSource(&form);
    EXPECT_TRUE(src->Enabled());
    EXPECT_TRUE(src->AutoEdit());
    auto* remote = new TTable(&dataModule);
    auto* local = new TQuery(&form);

    // Property names are found without regard to case, so "dataset" gives the DataSet property.
    const TPropInfo* prop = GetPropInfo(src, "dataset");
    ASSERT_NE(prop, nullptr);
    // An object property can also be set as an ordinal that carries the pointer, hence the two
    // casts.
    SetOrdProp(src, prop, static_cast<int64_t>(reinterpret_cast<intptr_t>(remote)));
    EXPECT_EQ(src->DataSet(), remote);
    delete remote;
    EXPECT_EQ(src->DataSet(), nullptr);

    SetObjectProp(src, prop, local);
    delete local;
    EXPECT_EQ(src->DataSet(), nullptr);

    auto* kept = new TTable(&dataModule);
    src->SetDataSet(kept);
    // Two data sources now share one dataset. Deleting the first must not disturb the link of the
    // second.
    auto* second = new TDataSource(&dataModule);
    second->SetDataSet(kept);
    delete src; // the dataset outlives a data source that pointed at it
    EXPECT_EQ(second->DataSet(), kept);
    delete kept;
    EXPECT_EQ(second->DataSet(), nullptr);

    // A data source is not a dataset, so the assignment is refused by type. The property
    // description belongs to the class, so it still works although the object it was looked up on
    // is deleted.
    EXPECT_THROW(SetObjectProp(second, prop, second), EPropertyConvertError);
    SetOrdProp(second, "Enabled", 0);
    SetOrdProp(second, "AutoEdit", 0);
    EXPECT_FALSE(second->Enabled());
    EXPECT_FALSE(second->AutoEdit());
}

TEST(DataSetClasses, PublishTheirProperties) {
    TComponent form(nullptr);
    auto* table = new TTable(&form);
    SetStrProp(table, "DatabaseName", "DBDEMOS");
    SetStrProp(table, "TableName", "orders.db");
    // Only Active is checked here, which reads back what was asked for; nothing below expects the
    // table to be open.
    SetOrdProp(table, "Active", 1);
    EXPECT_EQ(table->DatabaseName(), "DBDEMOS");
    EXPECT_EQ(table->TableName(), "orders.db");
    EXPECT_TRUE(table->Active());
    table->Close();
    EXPECT_EQ(GetOrdProp(table, "Active"), 0);

    auto* query = new TQuery(&form);
    TStringList sql;
    // Text comes back with CR LF after each line, the last one included, so "\n" between two lines
    // becomes two "\r\n".
    sql.SetText("select *\nfrom orders");
    SetObjectProp(query, GetPropInfo(query, "SQL"), &sql);
    sql.Clear(); // the query keeps its own copy
    EXPECT_EQ(query->SQL()->Text(), "select *\r\nfrom orders\r\n");
    EXPECT_EQ(GetObjectProp(query, "SQL"), query->SQL());
    // Assigning the list to itself must keep its two lines; clearing the target before copying
    // would lose them.
    SetObjectProp(query, GetPropInfo(query, "SQL"), query->SQL());
    EXPECT_EQ(query->SQL()->Count(), 2);
    // Null empties the query's own list. The list object itself stays, so SQL() can still be used.
    SetObjectProp(query, GetPropInfo(query, "SQL"), nullptr);
    EXPECT_EQ(query->SQL()->Count(), 0);

    auto* client = new TClientDataSet(&form);
    SetStrProp(client, "ProviderName", "prvOrders");
    EXPECT_EQ(client->ProviderName(), "prvOrders");
}

} // namespace
