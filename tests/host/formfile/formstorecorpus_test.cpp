// Real form files from public projects, opened in the stand-in IDE as modules whose forms are
// live components, saved, and extended through the designer. Read in place from the shared
// corpus; what is saved goes to a scratch folder.

#include "formtext/formreader.h"
#include "host/designer/designer.h"
#include "host/formfile/formbinding.h"
#include "host/formfile/formfilestore.h"
#include "host/formfile/formprops.h"
#include "host/formfile/placeholder.h"
#include "host/ide/ide.h"
#include "support/formtestutil.h"

#include "platform/classes/component.h"
#include "platform/controls/control.h"
#include "platform/controls/wincontrol.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace fs = std::filesystem;

template <class T> T* FindFirst(TComponent* root) {
    for (int i = 0; i < root->ComponentCount(); ++i)
        if (auto* c = dynamic_cast<T*>(root->Components(i)))
            return c;
    return nullptr;
}

class FormStoreCorpus : public testing::TestWithParam<fs::path> {
protected:
    void SetUp() override {
        Ide.emplace(host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = Store});
    }
    void TearDown() override {
        Ide.reset();
        EXPECT_EQ(host::HandedOutReferences(), 0);
    }

    // The corpus file as the form of a unit beside it, which the corpus does not have.
    host::TModule* Open(const fs::path& formFile) {
        fs::path unit = formFile;
        unit.replace_extension(".pas");
        return Ide->OpenFile(unit);
    }
    fs::path Saved(const fs::path& formFile) const { return Dir / formFile.filename().string(); }
    void SaveToScratch(host::TModule* module, const fs::path& formFile) {
        fs::path unit = Dir / formFile.filename().string();
        unit.replace_extension(".pas");
        Ide->SaveModule(module, unit);
    }

    std::shared_ptr<host::TFormFileStore> Store = std::make_shared<host::TFormFileStore>();
    std::optional<host::TIde> Ide;
    formtest::ScratchDir Dir;
};

// Every object of the file is a component of the form: of its class when the stand-in has it,
// linked to the object around it as the class's own reading links it, and with the string
// values of the file in its string properties.
void ExpectComponentsOf(const FormObject& object, TComponent* root, const TComponent* enclosing,
                        FormFlavour flavour) {
    for (const FormObject& child : object.Children()) {
        SCOPED_TRACE(std::string(child.Name()) + ": " + std::string(child.ClassName()));
        TComponent* c = root->FindComponent(std::string(child.Name()));
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(SameText(c->ClassName(), child.ClassName()));
        TClass known = GetClass(child.ClassName());
        EXPECT_EQ(IsPlaceholder(c), !known || !known->CanCreate());
        EXPECT_EQ(c->HasState(csLoading), false);
        auto* control = dynamic_cast<TControl*>(c);
        if (auto* container = dynamic_cast<const TWinControl*>(enclosing); control && container) {
            EXPECT_EQ(control->Parent(), container);
        }
        auto* field = dynamic_cast<TField*>(c);
        if (auto* dataSet = dynamic_cast<const TDataSet*>(enclosing); field && dataSet) {
            EXPECT_EQ(field->DataSet(), dataSet);
        }
        if (!IsPlaceholder(c))
            for (const FormProperty& p : child.Properties()) {
                if (p.Value().Kind() != FormValueKind::String)
                    continue;
                formprops::TTarget t = formprops::Resolve(c, p.Name());
                std::string value = p.Value().AsString(flavour);
                if (!t.Prop || t.Lines || t.Prop->Kind() != tkString || value.empty())
                    continue;
                EXPECT_EQ(GetStrProp(t.Holder, t.Prop), value) << p.Name();
            }
        ExpectComponentsOf(child, root, c, flavour);
    }
}

// The first line where two texts differ, for failure messages.
std::string FirstDifference(std::string_view want, std::string_view got) {
    size_t at = 0;
    while (at < want.size() && at < got.size() && want[at] == got[at])
        ++at;
    size_t begin = want.rfind('\n', at == 0 ? 0 : at - 1);
    begin = begin == std::string_view::npos ? 0 : begin + 1;
    auto line = [begin](std::string_view text) {
        size_t end = text.find('\n', begin);
        return formtest::Visible(
            text.substr(begin, end == std::string_view::npos ? text.npos : end - begin));
    };
    return "first difference at byte " + std::to_string(at) + "\n  file:  " + line(want) +
           "\n  saved: " + line(got);
}

size_t ObjectCount(const FormObject& object) {
    size_t n = 1;
    for (const FormObject& child : object.Children())
        n += ObjectCount(child);
    return n;
}

TEST_P(FormStoreCorpus, OpensIntoComponentsAndSavesByteForByte) {
    const fs::path& file = GetParam();
    host::TModule* module = Open(file);
    ASSERT_NE(module, nullptr);
    TComponent* root = module->Root();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(module->Designer(), nullptr);

    FormDocument doc = ReadFormFile(file);
    EXPECT_EQ(root->Name(), doc.Root().Name());
    EXPECT_TRUE(SameText(root->ClassName(), doc.Root().ClassName()));
    EXPECT_EQ(static_cast<size_t>(root->ComponentCount()), ObjectCount(doc.Root()) - 1);
    ExpectComponentsOf(doc.Root(), root, root, doc.Flavour());

    SaveToScratch(module, file);
    std::string original = formtest::ReadFile(file);
    std::string saved = formtest::ReadFile(Saved(file));
    EXPECT_TRUE(saved == original) << FirstDifference(original, saved);
}

struct TAdded {
    std::vector<std::string> Headers;
    std::vector<std::pair<std::string, std::string>> Lines; // in the object of the first name
};

// The three components a user adds: on a form, a label, a bound edit and a bound check box;
// on a data module, which takes no controls, three fields, in a dataset when it has one.
TAdded AddThreeFields(host::TFormDesigner& designer) {
    TComponent* root = &designer.Root();
    auto set = [&](TComponent* c, const char* name, TPropValue v) {
        EXPECT_TRUE(designer.SetProperty(c, name, v)) << name;
    };
    auto ref = [&](TComponent* target) {
        TPropValue v;
        v.Kind = tkClass;
        v.Object = designer.InterfaceOf(target);
        return v;
    };
    TAdded added;
    if (dynamic_cast<TWinControl*>(root)) {
        TDataSource* source = FindFirst<TDataSource>(root);
        TComponent* label = designer.CreateComponent("TLabel", nullptr, 16, 400, -1, -1);
        TComponent* edit = designer.CreateComponent("TDBEdit", nullptr, 16, 416, 121, 21);
        TComponent* check = designer.CreateComponent("TDBCheckBox", nullptr, 16, 444, 97, 17);
        EXPECT_TRUE(label && edit && check);
        if (!label || !edit || !check)
            return added;
        designer.RenameComponent(label, "lblZvCustNo");
        designer.RenameComponent(edit, "dbeZvCustNo");
        designer.RenameComponent(check, "dbcZvTaxable");
        set(label, "Caption", TPropValue::Str("Cust No"));
        set(label, "FocusControl", ref(edit));
        set(edit, "DataField", TPropValue::Str("CustNo"));
        set(check, "Caption", TPropValue::Str("Taxable (it's a rate \xE2\x89\xA5 0)"));
        set(check, "DataField", TPropValue::Str("Taxable"));
        if (source) {
            set(edit, "DataSource", ref(source));
            set(check, "DataSource", ref(source));
        }
        added.Headers = {"object lblZvCustNo: TLabel", "object dbeZvCustNo: TDBEdit",
                         "object dbcZvTaxable: TDBCheckBox"};
        added.Lines = {{"dbeZvCustNo", "DataField = 'CustNo'"}};
        if (source)
            added.Lines.push_back({"dbeZvCustNo", "DataSource = " + source->Name()});
        return added;
    }
    TDataSet* dataSet = FindFirst<TDataSet>(root);
    const char* names[] = {"ZvCustNo", "ZvCompany", "ZvTaxRate"};
    const char* classes[] = {"TIntegerField", "TStringField", "TFloatField"};
    for (int i = 0; i < 3; ++i) {
        TComponent* c = designer.CreateComponent(classes[i], nullptr, 0, 0, -1, -1);
        EXPECT_NE(c, nullptr);
        if (!c)
            return added;
        designer.RenameComponent(c, std::string("fld") + names[i]);
        set(c, "FieldName", TPropValue::Str(names[i]));
        set(c, "DisplayLabel", TPropValue::Str(std::string("Zv ") + names[i]));
        // What the fields editor does: the field joins the dataset.
        if (dataSet)
            static_cast<TField*>(c)->SetDataSet(dataSet);
        added.Headers.push_back("object fld" + std::string(names[i]) + ": " + classes[i]);
    }
    added.Lines = {{"fldZvCompany", "FieldName = 'ZvCompany'"}};
    return added;
}

TEST_P(FormStoreCorpus, AddedFieldsPassFreePascalsReader) {
    const fs::path& file = GetParam();
    host::TModule* module = Open(file);
    ASSERT_NE(module, nullptr);
    TAdded added = AddThreeFields(*module->Designer());
    ASSERT_EQ(added.Headers.size(), 3u);
    SaveToScratch(module, file);

    // Only the new objects differ: the original is a prefix and a suffix of what was saved.
    std::string original = formtest::ReadFile(file);
    std::string out = formtest::ReadFile(Saved(file));
    ASSERT_GT(out.size(), original.size());
    size_t prefix = 0;
    while (prefix < original.size() && out[prefix] == original[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < original.size() - prefix &&
           out[out.size() - 1 - suffix] == original[original.size() - 1 - suffix])
        ++suffix;
    EXPECT_EQ(prefix + suffix, original.size());
    std::string inserted = out.substr(prefix, out.size() - original.size());
    for (const std::string& header : added.Headers)
        EXPECT_NE(inserted.find(header), std::string::npos) << header << "\n" << inserted;

    // The saved file opens again into the same components.
    ASSERT_TRUE(Ide->CloseModule(module));
    fs::path unit = Saved(file);
    unit.replace_extension(".pas");
    host::TModule* again = Ide->OpenFile(unit);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(static_cast<size_t>(again->Root()->ComponentCount()),
              ObjectCount(ReadFormFile(file).Root()) - 1 + 3);
    for (const auto& [name, line] : added.Lines) {
        const FormObject* object =
            Store->BindingOf(again->Root())->ObjectOf(again->Root()->FindComponent(name));
        ASSERT_NE(object, nullptr) << name;
        EXPECT_NE(object->SourceText().find(line), std::string::npos) << object->SourceText();
    }

    if (formtest::CheckerProgram().empty())
        GTEST_SKIP() << "the Free Pascal checker is not built (scripts/dfmcheck.sh build)";
    formtest::CheckResult r = formtest::RunChecker({Saved(file)});
    ASSERT_EQ(r.ExitCode, 0) << r.Output;
    ASSERT_EQ(r.Output.rfind("ok ", 0), 0u) << r.Output;
    for (const std::string& header : added.Headers)
        EXPECT_NE(r.Output.find(header), std::string::npos) << header << "\n" << r.Output;
}

// Without the corpus the suite has no cases; the test after it says so in one line.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FormStoreCorpus);
INSTANTIATE_TEST_SUITE_P(Files, FormStoreCorpus, testing::ValuesIn(formtest::CorpusFiles()),
                         formtest::CorpusTestName);

TEST(FormStoreCorpusFiles, AreThere) {
    ZV_SKIP_WITHOUT_CORPUS();
    EXPECT_FALSE(formtest::CorpusFiles().empty()) << testsupport::CorpusDir().string();
}

} // namespace
