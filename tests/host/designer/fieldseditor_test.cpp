// The Fields Editor on a data module whose query reads a real SQLite file: persistent fields
// added for columns take the place of the fields the open query made, each gesture is one
// undo step, a deleted field comes back into its dataset, and the form file holds the fields
// inside their dataset's object.

#include "host/designer/designer.h"
#include "host/designer/fieldseditor.h"
#include "host/designer/undohistory.h"
#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"
#include "host/project/module.h"
#include "support/formtestutil.h"
#include "support/sqlitefile.h"

#include "platform/app/application.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

namespace fe = host::fieldseditor;

class FieldsEditorTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::MakeSqliteFile(Dir / "shop.sqlite",
                                    "create table customers (CustNo integer primary key,"
                                    " Company varchar(30), City varchar(15));");
        formtest::WriteFile(Dir / "Data.pas",
                            "unit Data;\ninterface\ntype\n  TdmData = class(TDataModule)\n"
                            "    conShop: TSQLite3Connection;\n    trShop: TSQLTransaction;\n"
                            "    qryCustomers: TSQLQuery;\n  end;\nimplementation\nend.\n");
        formtest::WriteFile(Dir / "Data.dfm",
                            "object dmData: TdmData\n  Height = 150\n  Width = 215\n"
                            "  object conShop: TSQLite3Connection\n"
                            "    DatabaseName = 'shop.sqlite'\n    Transaction = trShop\n  end\n"
                            "  object trShop: TSQLTransaction\n    DataBase = conShop\n  end\n"
                            "  object qryCustomers: TSQLQuery\n    Active = True\n"
                            "    Database = conShop\n    Transaction = trShop\n"
                            "    SQL.Strings = (\n      'select CustNo, Company, City'\n"
                            "      'from customers')\n  end\nend\n");
        formtest::WriteFile(Dir / "Shop.dpr", "program Shop;\nuses\n  Forms,\n"
                                              "  Data in 'Data.pas' {dmData: TDataModule};\n"
                                              "begin\nend.\n");
        Application->ErrorPresenter = [this](const TErrorReport& r) {
            Errors.push_back(r.Message);
        };
        Ide.emplace(host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = Store});
        Ide->OpenProject(Dir / "Shop.dpr");
        ASSERT_TRUE(Designer());
        Query = dynamic_cast<TDataSet*>(Designer()->FindComponent("qryCustomers"));
        ASSERT_TRUE(Query && Query->FieldCount() == 3) << (Errors.empty() ? "" : Errors[0]);
    }
    void TearDown() override {
        Ide.reset();
        Application->ErrorPresenter = nullptr;
    }
    host::TFormDesigner* Designer() const {
        host::TModule* module = Ide->FindModule(Dir / "Data.pas");
        return module ? module->Designer() : nullptr;
    }
    std::vector<std::string> Persistent() const {
        std::vector<std::string> names;
        for (const TField* f : fe::PersistentFields(*Query))
            names.push_back(f->FieldName() + ":" + f->Name());
        return names;
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (const TField* f : Query->Fields())
            names.push_back(f->FieldName());
        return names;
    }

    formtest::ScratchDir Dir;
    std::shared_ptr<host::TFormFileStore> Store = std::make_shared<host::TFormFileStore>();
    std::optional<host::TIde> Ide;
    std::vector<std::string> Errors;
    TDataSet* Query = nullptr;
};

TEST_F(FieldsEditorTest, AddedFieldsReplaceTheColumnsFieldsAndGoAgainAsOneStep) {
    EXPECT_TRUE(fe::PersistentFields(*Query).empty());
    EXPECT_EQ(fe::AvailableFields(*Query), (std::vector<std::string>{"CustNo", "Company", "City"}));
    const std::size_t steps = Ide->UndoHistory().UndoCount();
    fe::AddFields(*Designer(), *Query, {"Company", "CustNo"});
    EXPECT_EQ(Ide->UndoHistory().UndoCount(), steps + 1);
    EXPECT_EQ(Persistent(), (std::vector<std::string>{"Company:qryCustomersCompany",
                                                      "CustNo:qryCustomersCustNo"}));
    // The open query lists its persistent fields alone.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Company", "CustNo"}));
    EXPECT_EQ(Query->FieldByName("Company")->Size(), 30);
    EXPECT_EQ(fe::AvailableFields(*Query), std::vector<std::string>{"City"});
    EXPECT_THROW(fe::AddFields(*Designer(), *Query, {"Company"}), EDatabaseError);

    Ide->UndoHistory().Undo();
    EXPECT_TRUE(fe::PersistentFields(*Query).empty());
    EXPECT_EQ(Listed(), (std::vector<std::string>{"CustNo", "Company", "City"}));
    Ide->UndoHistory().Redo();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Company", "CustNo"}));
    EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(FieldsEditorTest, ADeletedFieldComesBackIntoItsDatasetAtItsPlace) {
    fe::AddFields(*Designer(), *Query, {"CustNo", "Company", "City"});
    fe::DeleteFields(*Designer(), {Query->FieldByName("Company")});
    EXPECT_EQ(Listed(), (std::vector<std::string>{"CustNo", "City"}));
    Ide->UndoHistory().Undo();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"CustNo", "Company", "City"}));
    EXPECT_EQ(Query->FieldByName("Company")->DataSet(), Query);

    Ide->SaveModule(Ide->FindModule(Dir / "Data.pas"));
    const std::string form = formtest::ReadFile(Dir / "Data.dfm");
    EXPECT_NE(form.find("  object qryCustomers: TSQLQuery\n"), std::string::npos);
    EXPECT_NE(form.find("    object qryCustomersCompany: TStringField\n"
                        "      FieldName = 'Company'\n"
                        "      Size = 30\n"
                        "    end\n"),
              std::string::npos)
        << form;
    EXPECT_NE(formtest::ReadFile(Dir / "Data.pas").find("qryCustomersCity: TStringField;"),
              std::string::npos);
}

TEST_F(FieldsEditorTest, NewFieldsAreOfTheirClassAndKindOrRefused) {
    TField* label = fe::NewField(*Designer(), *Query, "Label", "TStringField",
                                 fe::TNewFieldKind::Calculated, 40);
    EXPECT_EQ(label->FieldKind(), fkCalculated);
    EXPECT_EQ(label->Size(), 40);
    EXPECT_EQ(label->Name(), "qryCustomersLabel");
    struct TCase {
        const char* Name;
        const char* Class;
        fe::TNewFieldKind Kind;
    };
    for (const TCase& c : {TCase{"X", "TNoSuchField", fe::TNewFieldKind::Data},
                           TCase{"X", "TSQLQuery", fe::TNewFieldKind::Data},
                           TCase{"Label", "TIntegerField", fe::TNewFieldKind::Data},
                           TCase{"", "TIntegerField", fe::TNewFieldKind::Data},
                           TCase{"Town", "TStringField", fe::TNewFieldKind::Lookup}}) {
        SCOPED_TRACE(std::string(c.Name) + " " + c.Class);
        EXPECT_THROW(fe::NewField(*Designer(), *Query, c.Name, c.Class, c.Kind), EDatabaseError);
    }
    EXPECT_EQ(fe::PersistentFields(*Query).size(), 1u);
}

TEST_F(FieldsEditorTest, MovedFieldsStandBeforeThePlaceInOneStepThatTheFormFileFollows) {
    fe::AddFields(*Designer(), *Query, {"CustNo", "Company", "City"});
    struct TCase {
        std::vector<std::string> Moved;
        int Before;
        std::vector<std::string> Order;
    };
    for (const TCase& c : {TCase{{"City"}, 0, {"City", "CustNo", "Company"}},
                           TCase{{"CustNo"}, 3, {"Company", "City", "CustNo"}},
                           TCase{{"CustNo"}, 99, {"Company", "City", "CustNo"}},
                           TCase{{"CustNo", "City"}, 1, {"CustNo", "City", "Company"}},
                           TCase{{"Company"}, 2, {"CustNo", "Company", "City"}}}) {
        SCOPED_TRACE(c.Moved.front() + " before " + std::to_string(c.Before));
        std::vector<TField*> moved;
        for (const std::string& name : c.Moved)
            moved.push_back(Query->FieldByName(name));
        const std::size_t steps = Ide->UndoHistory().UndoCount();
        fe::MoveFields(*Designer(), *Query, moved, c.Before);
        EXPECT_EQ(Listed(), c.Order);
        // A move that keeps the order is no step.
        EXPECT_EQ(Ide->UndoHistory().UndoCount(),
                  steps +
                      (c.Order == std::vector<std::string>{"CustNo", "Company", "City"} ? 0 : 1));
        if (Ide->UndoHistory().UndoCount() > steps)
            Ide->UndoHistory().Undo();
        EXPECT_EQ(Listed(), (std::vector<std::string>{"CustNo", "Company", "City"}));
    }
    fe::MoveFields(*Designer(), *Query, {Query->FieldByName("City")}, 0);
    Ide->SaveModule(Ide->FindModule(Dir / "Data.pas"));
    const std::string form = formtest::ReadFile(Dir / "Data.dfm");
    const auto city = form.find("object qryCustomersCity:");
    const auto custNo = form.find("object qryCustomersCustNo:");
    const auto company = form.find("object qryCustomersCompany:");
    EXPECT_TRUE(city < custNo && custNo < company) << form;
    EXPECT_TRUE(Errors.empty()) << Errors.front();
}

} // namespace
