// Component text, as undo steps and the clipboard keep it: the usual components are written
// straight into text, and what comes out is what the form document and its writer give, byte
// for byte, whichever way each component goes.

#include "host/designer/componenttext.h"

#include "formtext/formreader.h"
#include "host/formfile/formbinding.h"
#include "support/formtestutil.h"
#include "support/paths.h"

#include "platform/controls/anchorside.h"
#include "platform/controls/button.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/dbedit.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using host::componenttext::Outermost;
using host::componenttext::Write;
using host::componenttext::WriteThroughDocument;

// What Write must give: each outermost component's document, written.
std::string ThroughDocuments(const std::vector<TComponent*>& components, const TComponent& root,
                             FormFlavour flavour) {
    std::string text;
    for (TComponent* c : Outermost(components, root))
        text += WriteThroughDocument(c, root, flavour);
    return text;
}

void ExpectSameTextEachAndAll(const TComponent& root, const std::string& where) {
    std::vector<TComponent*> all;
    for (int i = 0; i < root.ComponentCount(); ++i)
        all.push_back(root.Components(i));
    for (FormFlavour flavour : {FormFlavour::Delphi, FormFlavour::Lazarus}) {
        SCOPED_TRACE(where + (flavour == FormFlavour::Delphi ? " (Delphi)" : " (Lazarus)"));
        for (TComponent* c : all)
            EXPECT_EQ(Write(std::vector<TComponent*>{c}, root, flavour),
                      ThroughDocuments({c}, root, flavour))
                << c->Name();
        EXPECT_EQ(Write(all, root, flavour), ThroughDocuments(all, root, flavour));
    }
}

template <class T> T* Make(TComponent* owner, TWinControl* parent, const char* name) {
    auto* c = new T(owner);
    c->SetName(name);
    if constexpr (std::is_base_of_v<TControl, T>)
        if (parent)
            c->SetParent(parent);
    return c;
}

TEST(ComponentText, WritesWhatTheFormDocumentWrites) {
    TForm form(nullptr);
    form.SetName("frmText");
    auto* panel = Make<TPanel>(&form, &form, "pnlTop");
    panel->SetBounds(8, 8, 300, 120);
    panel->SetCaption("Top");
    auto* inside = Make<TButton>(&form, panel, "btnInside");
    inside->SetCaption("&OK");
    struct Case {
        const char* Name;
        std::string Caption;
    };
    // Captions the text writes as one quoted token, and those it writes otherwise.
    const Case captions[] = {
        {"lbEmpty", ""},
        {"lbPlain", "Customer name:"},
        {"lbQuote", "Customer's name"},
        {"lbLong", std::string(64, 'x')},
        {"lbLonger", std::string(65, 'y')},
        {"lbTab", "a\tb"},
        {"lbAccent", "Caf\xc3\xa9"},
    };
    for (const Case& c : captions)
        Make<TLabel>(&form, &form, c.Name)->SetCaption(c.Caption);
    auto* edit = Make<TEdit>(&form, &form, "edName");
    edit->SetBounds(-5, 40, 121, 21);
    edit->SetPasswordChar('*');
    edit->SetAnchors((1u << akLeft) | (1u << akTop) | (1u << akRight));
    auto* quoteChar = Make<TEdit>(&form, &form, "edQuote");
    quoteChar->SetPasswordChar('\'');
    TDataModule data(nullptr);
    data.SetName("dmData");
    auto* table = Make<TTable>(&data, nullptr, "tblOrders");
    auto* source = Make<TDataSource>(&data, nullptr, "dsOrders");
    source->SetDataSet(table);
    auto* bound = Make<TDBEdit>(&form, &form, "edOrder");
    bound->SetDataSource(source);
    bound->SetDataField("OrderNo");
    auto* local = Make<TDataSource>(&form, nullptr, "dsLocal");
    auto* near = Make<TDBEdit>(&form, &form, "edNear");
    near->SetDataSource(local);
    ExpectSameTextEachAndAll(form, "a made form");

    // A Lazarus anchor side is written when it is tied, and only then.
    auto* tied = Make<TEdit>(&form, &form, "edTied");
    tied->AnchorSide(akLeft)->SetControl(edit);
    auto* right = Make<TEdit>(&form, &form, "edRight");
    right->AnchorSide(akTop)->SetSide(asrBottom);
    const std::string text = Write(std::vector<TComponent*>{tied, right, edit}, form);
    EXPECT_NE(text.find("AnchorSideLeft.Control = edName"), std::string::npos) << text;
    EXPECT_NE(text.find("AnchorSideTop.Side = asrBottom"), std::string::npos) << text;
    EXPECT_EQ(text.find("AnchorSideRight"), std::string::npos) << text;
    EXPECT_EQ(text.find("AnchorSideBottom"), std::string::npos) << text;
    ExpectSameTextEachAndAll(form, "a made form with anchor sides");
}

TEST(ComponentText, WritesWhatTheFormDocumentWritesForEveryFormOfTheCorpus) {
    const std::vector<fs::path> files = formtest::CorpusFiles();
    if (files.empty())
        GTEST_SKIP() << "no shared corpus at " << testsupport::CorpusDir().string();
    for (const fs::path& file : files) {
        std::unique_ptr<TFormBinding> binding;
        try {
            binding =
                TFormBinding::Load(ReadFormText(formtest::ReadFile(file), file.filename().string()),
                                   TForm::ClassInfo(), nullptr);
        } catch (const std::exception&) {
            continue; // not a form this stand-in loads as one; the corpus tests say why
        }
        std::unique_ptr<TComponent> root = binding->TakeRoot();
        ExpectSameTextEachAndAll(*root, file.filename().string());
    }
}

} // namespace
