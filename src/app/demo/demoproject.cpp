/*
 * Builds the demo project in memory and writes it out as Delphi source and form text.
 * WriteDemoProject makes the folder and the database, then takes each entry of kUnits, calls its
 * builder for a live component tree, binds the tree to a form document and writes the .pas and
 * .dfm from that binding; the project file comes last. The order matters, as the data module
 * activates datasets on the SQLite file while it is being built. DemoUnitSource makes the unit's
 * bare text and lets the field changes declare the components.
 */
#include "app/demo/demoproject.h"

#include "app/demo/demodatabase.h"

#include "formtext/formwriter.h"
#include "host/formfile/formbinding.h"
#include "host/formfile/unitsource.h"

#include "platform/controls/datamodule.h"
#include "platform/controls/designreadscope.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/panel.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <fstream>

namespace fs = std::filesystem;

namespace app {

namespace {

// Makes a persistent field named after dataset and column, so CustNo of tblCustomers becomes
// tblCustomersCustNo and does not clash with tblOrdersCustNo under the same owner. The dataset
// therefore needs its name before its fields are made. An empty label leaves the display label
// unset.
template <class T>
T* Field(TComponent* owner, TDataSet* dataSet, const std::string& fieldName,
         const std::string& displayLabel = "") {
    auto* field = new T(owner);
    field->SetName(dataSet->Name() + fieldName);
    field->SetFieldName(fieldName);
    if (!displayLabel.empty())
        field->SetDisplayLabel(displayLabel);
    field->SetDataSet(dataSet);
    return field;
}

// Works as Field does, with the size set once the field has joined its dataset.
TStringField* StringField(TComponent* owner, TDataSet* dataSet, const std::string& fieldName,
                          int size, const std::string& displayLabel = "") {
    auto* field = Field<TStringField>(owner, dataSet, fieldName, displayLabel);
    field->SetSize(size);
    return field;
}

// The table is left inactive; its fields come from the Field calls that follow in BuildShopData.
TTable* Table(TComponent* owner, const std::string& name, const std::string& tableName) {
    auto* table = new TTable(owner);
    table->SetName(name);
    table->SetDatabaseName("DBDEMOS");
    table->SetTableName(tableName);
    return table;
}

TDataSource* Source(TComponent* owner, const std::string& name, TDataSet* dataSet) {
    auto* source = new TDataSource(owner);
    source->SetName(name);
    source->SetDataSet(dataSet);
    return source;
}

// The module owns the components made here, so the raw pointers hold while it lives and nothing is
// deleted by hand. Datasets are made before the fields, lookups and sources that point at them.
std::unique_ptr<TComponent> BuildShopData() {
    auto module = std::make_unique<TDataModule>(nullptr);
    TDataModule* dm = module.get();
    dm->SetName("dmShop");
    TDesignReadScope reading(dm);

    TTable* customers = Table(dm, "tblCustomers", "customer.db");
    Field<TIntegerField>(dm, customers, "CustNo", "Number");
    StringField(dm, customers, "Company", 30);
    StringField(dm, customers, "Addr1", 30, "Address");
    StringField(dm, customers, "Addr2", 30, "Address 2");
    StringField(dm, customers, "City", 15);
    StringField(dm, customers, "Country", 20);
    StringField(dm, customers, "Phone", 15);
    Field<TDateTimeField>(dm, customers, "LastInvoiceDate", "Last invoice");
    Field<TFloatField>(dm, customers, "TaxRate", "Tax rate");
    Field<TBooleanField>(dm, customers, "Active");
    Field<TMemoField>(dm, customers, "Notes")->SetSize(1);
    Field<TGraphicField>(dm, customers, "Picture")->SetSize(1);

    TTable* orders = Table(dm, "tblOrders", "orders.db");
    Field<TAutoIncField>(dm, orders, "OrderNo", "Order");
    Field<TIntegerField>(dm, orders, "CustNo", "Customer number");
    Field<TDateField>(dm, orders, "SaleDate", "Sale date");
    StringField(dm, orders, "ShipVia", 7, "Ship via");
    Field<TSmallintField>(dm, orders, "Items");
    auto* freight = Field<TBCDField>(dm, orders, "Freight");
    // Ten digits in all, two of them decimals, so up to 99999999.99.
    freight->SetPrecision(10);
    freight->SetSize(2);
    Field<TCurrencyField>(dm, orders, "AmountPaid", "Amount paid");
    // The company of the order's customer, looked up through the order's CustNo.
    TStringField* company = StringField(dm, orders, "Customer", 30);
    // The kind needs the four settings below: for an order whose CustNo is 1351, the customers row
    // with CustNo 1351 is found and its Company becomes the value. KeyFields names the column in
    // orders, LookupKeyFields the one in customers; here both have the same name.
    company->SetFieldKind(fkLookup);
    company->SetKeyFields("CustNo");
    company->SetLookupDataSet(customers);
    company->SetLookupKeyFields("CustNo");
    company->SetLookupResultField("Company");
    // A data field of its own that picks its value from the customers.
    auto* billTo = Field<TIntegerField>(dm, orders, "BillTo", "Bill to");
    // No field kind and no key fields are set here, unlike for the company above: the value is
    // stored in BillTo itself.
    billTo->SetLookupDataSet(customers);
    billTo->SetLookupKeyFields("CustNo");
    billTo->SetLookupResultField("Company");

    Source(dm, "dsCustomers", customers);
    Source(dm, "dsOrders", orders);

    // The same shop in a database file beside the project, read both ways: the customers
    // through an alias, the sales through a connection. Both open at design time and list the
    // file's columns; the sale's customer is a reference to the customers.
    auto* database = new TDatabase(dm);
    database->SetName("dbShop");
    database->SetDatabaseName("SHOPDB");
    database->SetDriverName("SQLITE");
    // Only the file name is stored, without a folder; WriteDemoProject names the folder through
    // SetDatabaseFolder before this runs.
    database->Params()->Add(std::string("DATABASE=") + DemoDatabaseFile);
    auto* clients = new TTable(dm);
    clients->SetName("tblClients");
    clients->SetDatabaseName("SHOPDB");
    clients->SetTableName("customers");
    // Comes last, since opening needs the alias and the table name set above.
    clients->SetActive(true);
    auto* connection = new TSQLite3Connection(dm);
    connection->SetName("conShop");
    connection->SetDatabaseName(DemoDatabaseFile);
    auto* transaction = new TSQLTransaction(dm);
    transaction->SetName("trShop");
    // Linked both ways: the transaction gets its connection here, and the connection its
    // transaction in the next step.
    transaction->SetDataBase(connection);
    connection->SetTransaction(transaction);
    auto* sales = new TSQLQuery(dm);
    sales->SetName("qrySales");
    sales->SetDatabase(connection);
    sales->SetTransaction(transaction);
    sales->SQL()->Add("select OrderNo, CustNo, SaleDate, ShipVia, Total");
    sales->SQL()->Add("from orders");
    // Again last, once connection, transaction and both lines of the SQL are in place.
    sales->SetActive(true);
    Source(dm, "dsSales", sales);
    return module;
}

std::unique_ptr<TComponent> BuildMain() {
    auto form = std::make_unique<TForm>(nullptr);
    TForm* f = form.get();
    f->SetName("frmMain");
    TDesignReadScope reading(f);
    f->SetCaption("Orders");
    // Bounds are left, top, width, height. The panel ends at 8 + 300 = 308 and the box starts at
    // 316; both end at 8 + 260 = 268 downwards, with the edit below them at 280. The demo script's
    // drops, at 96, 16 and 96, 150 in the panel and at 330, 290 on the form, count on this layout.
    f->SetBounds(420, 130, 580, 440);
    auto* panel = new TPanel(f);
    panel->SetName("pnlOrder");
    panel->SetParent(f);
    panel->SetBounds(8, 8, 300, 260);
    auto* box = new TGroupBox(f);
    box->SetName("bxCustomer");
    box->SetParent(f);
    box->SetBounds(316, 8, 240, 260);
    box->SetCaption("Customer");
    auto* edit = new TEdit(f);
    edit->SetName("edSearch");
    edit->SetParent(f);
    edit->SetBounds(8, 280, 121, 21);
    return form;
}

// WriteDemoProject goes through this front to back, ProjectSource back to front, so moving an
// entry also changes which form the program creates first.
const std::vector<TDemoUnit> kUnits = {
    {"ShopData", "dmShop", "TdmShop", true, &BuildShopData},
    {"Main", "frmMain", "TfrmMain", false, &BuildMain},
};

// Binary mode keeps the CR LF line ends as they are in the text. The stream is closed before the
// test, so a failed open, write or final flush shows up in the one check.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
        throw EInOutError("Cannot write " + file.string());
}

// Gives the .dpr text. The uses entries become Main in 'Main.pas' {frmMain} and ShopData in
// 'ShopData.pas' {dmShop: TDataModule}, and the first creation line is
// Application.CreateForm(TfrmMain, frmMain).
std::string ProjectSource() {
    std::string uses;
    std::string creates;
    // The form first: the first form created is the program's main form.
    for (auto it = kUnits.rbegin(); it != kUnits.rend(); ++it) {
        // The separator goes before an entry, except for the first, so the list ends without a
        // comma and the semicolon added below can close it.
        uses += std::string(uses.empty() ? "" : ",\r\n") + "  " + it->UnitName + " in '" +
                it->UnitName + ".pas' {" + it->FormName +
                (it->IsDataModule ? ": TDataModule" : "") + "}";
        creates += std::string("  Application.CreateForm(") + it->FormClass + ", " + it->FormName +
                   ");\r\n";
    }
    return "program Shop;\r\n\r\nuses\r\n  Forms,\r\n" + uses +
           ";\r\n\r\n{$R *.RES}\r\n\r\nbegin\r\n  Application.Initialize;\r\n" + creates +
           "  Application.Run;\r\nend.\r\n";
}

} // namespace

std::string DemoUnitSource(const TDemoUnit& unit,
                           std::span<const unitsource::TFieldChange> fields) {
    const bool dataModule = unit.IsDataModule;
    const std::string uses =
        dataModule
            ? "  SysUtils, Classes, Db, DBTables, SQLDB, SQLite3Conn;"
            : "  Windows, Messages, SysUtils, Classes, Graphics, Controls, Forms, Dialogs,\r\n"
              "  StdCtrls, ExtCtrls;";
    // The class starts with no component fields. The form's implementation section uses ShopData,
    // so its code can refer to the data module's components; the data module needs nothing back.
    const std::string text =
        std::string("unit ") + unit.UnitName + ";\r\n\r\ninterface\r\n\r\nuses\r\n" + uses +
        "\r\n\r\ntype\r\n  " + unit.FormClass + " = class(" +
        (dataModule ? "TDataModule" : "TForm") + ")\r\n" +
        "  private\r\n    { Private declarations }\r\n  public\r\n"
        "    { Public declarations }\r\n  end;\r\n\r\nvar\r\n  " +
        unit.FormName + ": " + unit.FormClass + ";\r\n\r\nimplementation\r\n\r\n" +
        (dataModule ? "" : "uses ShopData;\r\n\r\n") + "{$R *.DFM}\r\n\r\nend.\r\n";
    // The designer's own rules declare the components, as if each had been dropped on the form.
    return unitsource::ApplyFieldChanges(text, unit.FormClass, fields);
}

fs::path WriteDemoProject(const fs::path& folder) {
    std::error_code ec;
    // An is_empty that fails returns false, so a folder that cannot be listed is refused as well.
    if (fs::exists(folder, ec) && !fs::is_empty(folder, ec))
        throw EInOutError("The demo goes into a new or empty folder; " + folder.string() +
                          " is not empty");
    // A folder that already exists is no error here, so ec is set only when there is none to write
    // into.
    fs::create_directories(folder, ec);
    if (ec)
        throw EInOutError("Cannot create " + folder.string() + ": " + ec.message());
    // The database first: the data module's datasets open it as they are built.
    WriteDemoDatabase(folder);
    // Has to come before the loop: BuildShopData opens tblClients and qrySales, and both know
    // their database only as a bare file name.
    SetDatabaseFolder(folder);
    for (const TDemoUnit& unit : kUnits) {
        // Declared before the binding, which works on this tree, so that the binding is destroyed
        // first at the end of each round.
        const std::unique_ptr<TComponent> root = unit.Build();
        // Written as the IDE writes a form that no file holds yet.
        std::unique_ptr<TFormBinding> binding = TFormBinding::Adopt(
            *root, FormFlavour::Delphi, unit.FormClass, [](std::string_view) { return nullptr; });
        // Has to precede both writes, which take the field changes and the document from the
        // binding.
        binding->Sync();
        WriteText(folder / (std::string(unit.UnitName) + ".pas"),
                  DemoUnitSource(unit, binding->TakeFieldChanges()));
        WriteText(folder / (std::string(unit.UnitName) + ".dfm"),
                  WriteFormText(binding->Document()));
    }
    const fs::path project = folder / DemoProjectFile;
    WriteText(project, ProjectSource());
    return project;
}

} // namespace app
