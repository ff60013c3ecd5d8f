/*
 * Gives each test its own IDE and the steps a user would take in it. The free functions build
 * trees of components under a root without owner, and Open hands that root to the IDE as a module.
 * A test usually calls StartShown first, then opens its modules, chooses the listed one and
 * selects fields; Window, Errors and Ide are the state it reads back. TearDown undoes this in a
 * fixed order and compares interface counts with those taken in SetUp, so a reference kept by the
 * window or the tracking fails the test that caused it.
 */
#pragma once
// The field list window against the real stand-in IDE: a private registry store, the IDE with
// modules built in code, module tracking started as the expert starts it, and the errors that
// reach the error presenter. Everything the IDE handed out must be back when a test ends.

#include "addin/fieldlist/fldsxprt.h"
#include "addin/ide/exnotif.h"

#include "host/designer/designer.h"
#include "host/ide/ide.h"
#include "support/livecount.h"
#include "support/paths.h"

#include "platform/app/application.h"
#include "platform/app/userinput.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/label.h"
#include "platform/controls/listbox.h"
#include "platform/controls/panel.h"
#include "platform/controls/radiobutton.h"
#include "platform/controls/screen.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/registry/registry.h"
#include "toolsapi/toolservices.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fieldlist_test {

// A plain vector compares and prints as a whole in an expectation, order included.
inline std::vector<std::string> Lines(const TStrings* s) {
    std::vector<std::string> v;
    for (int i = 0; i < s->Count(); ++i)
        v.push_back(s->Strings(i));
    return v;
}

// A field of class F named Name on DataSet, owned by DataSet's owner as persistent fields are.
inline void ClearSelection(TListBox* List) {
    for (int i = 0; i < List->Items()->Count(); ++i)
        List->SetSelected(i, false);
}

// The field name goes in unchanged while the component name is made fit for an identifier: "ORDER
// NO" on tblOrders gives the component tblOrdersORDER_NO. DataSet must have an owner, since the
// owner is used without a check.
template <class F = TStringField>
F* AddField(TDataSet* DataSet, const std::string& Name, const std::string& Label = "") {
    auto* field = new F(DataSet->Owner());
    // Named after the field, with what no identifier may hold made "_", unique in the owner.
    std::string component = DataSet->Name() + Name;
    // The cast to unsigned char is needed because isalnum is undefined for negative values, which
    // a plain char may hold.
    for (char& c : component)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    // The field is not attached yet, so the count is that of the fields before it: a clash on a
    // table with four fields appends 4.
    if (DataSet->Owner()->FindComponent(component))
        component += std::to_string(DataSet->FieldCount());
    field->SetName(component);
    field->SetFieldName(Name);
    if (!Label.empty())
        field->SetDisplayLabel(Label);
    field->SetDataSet(DataSet);
    return field;
}

inline TTable* AddTable(TComponent* Root, const std::string& Name,
                        const std::vector<std::string>& Fields = {}) {
    auto* table = new TTable(Root);
    table->SetName(Name);
    for (const std::string& f : Fields)
        AddField(table, f);
    return table;
}

inline TDataSource* AddSource(TComponent* Root, const std::string& Name, TDataSet* DataSet) {
    auto* source = new TDataSource(Root);
    source->SetName(Name);
    source->SetDataSet(DataSet);
    return source;
}

inline std::unique_ptr<TComponent> NewDataModule(const std::string& Name) {
    auto dm = std::make_unique<TDataModule>(nullptr);
    dm->SetName(Name);
    return dm;
}

inline std::unique_ptr<TComponent> NewForm(const std::string& Name,
                                           TRect Bounds = {100, 100, 500, 400}) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName(Name);
    form->SetBoundsRect(Bounds);
    return form;
}

class FieldListTest : public ::testing::Test {
protected:
    // Store is built from Dir, so Dir has to stay declared before it. The variable is redirected
    // here, before SetUp creates the IDE, and its old value is kept for the destructor; an
    // optional tells a variable that was unset from one that was empty.
    FieldListTest() : Store(Dir / "user.reg") {
        if (const char* old = std::getenv("ZIVUZED_REGISTRY"))
            SavedEnv = old;
        ::setenv("ZIVUZED_REGISTRY", Store.c_str(), 1);
    }
    ~FieldListTest() override {
        if (SavedEnv)
            ::setenv("ZIVUZED_REGISTRY", SavedEnv->c_str(), 1);
        else
            ::unsetenv("ZIVUZED_REGISTRY");
    }

    void SetUp() override {
        Application->Reset();
        UserInput::ResetState();
        Application->ErrorPresenter = [this](const TErrorReport& r) { Errors.push_back(r); };
        // Counted before the IDE exists, so that the comparison in TearDown, made after the IDE is
        // gone, covers the IDE's own interfaces too.
        LiveBefore = LiveInterfaceCount();
        Ide.emplace();
    }

    // The order matters: waiting messages run while the window still exists, then the window and
    // the tracking go, and handed out references are counted while the IDE is still there. The
    // error presenter captures this fixture, so it is cleared before the fixture ends.
    void TearDown() override {
        Application->ProcessMessages();
        delete frFieldList;
        StopTracking();
        EXPECT_EQ(host::HandedOutReferences(), 0) << "an interface was not given back";
        Ide.reset();
        EXPECT_EQ(LiveInterfaceCount(), LiveBefore);
        Application->ErrorPresenter = nullptr;
        Application->Reset();
        UserInput::ResetState();
        Screen->SetCursor(crDefault);
    }

    // The expert's order: the window, then module tracking.
    TfrFieldList* CreateWindow() {
        Window = new TfrFieldList(nullptr);
        return Window;
    }
    void StartTracking() {
        // A refused notifier is freed here. An accepted one stays registered and is taken out
        // again by StopTracking.
        auto* notifier = new TToolsNotifier();
        if (!ToolServices->AddNotifier(notifier))
            notifier->Free();
    }
    void StopTracking() {
        // Does nothing when tracking never started or has already been stopped. The notifier is
        // unregistered before it is freed, so the IDE is not left holding a dead one.
        if (TToolsNotifier* notifier = TlNotif) {
            ToolServices->RemoveNotifier(notifier);
            notifier->Free();
        }
    }
    // Window and tracking, the window shown.
    TfrFieldList* StartShown() {
        CreateWindow();
        StartTracking();
        Window->Show();
        return Window;
    }

    // A null Root is allowed and gives an empty form name. The unit is filled in before Root is
    // moved, because its name and kind are read from it. The .pas path is just a name in the
    // temporary folder; no file is written.
    host::TModule* Open(std::unique_ptr<TComponent> Root, const std::string& UnitName) {
        host::TProjectUnit unit;
        unit.UnitName = UnitName;
        unit.FileName = Dir.Path() / (UnitName + ".pas");
        unit.FormName = Root ? Root->Name() : std::string();
        if (Is<TDataModule>(Root.get()))
            unit.FormKind = "TDataModule";
        return Ide->OpenModule(unit, std::move(Root));
    }
    // Null means that tracking is off or that no notifier watches the module's root.
    TFormNotifier* NotifierOf(const host::TModule* Module) const {
        if (TlNotif)
            for (TFormNotifier* n : TlNotif->Notifiers)
                if (n->GetComponent() == Module->Root())
                    return n;
        return nullptr;
    }
    // What the user does to make the listed module: picks it in the module box.
    void ChooseModule(const std::string& Name) {
        UserInput::ChooseItem(Window->CmbModule, Name);
        Application->ProcessMessages();
    }
    void ChooseDataSource(const std::string& Name) {
        UserInput::ChooseItem(Window->CmbDataset, Name);
        Application->ProcessMessages();
    }
    // Selects the field list's items of these names (a click, then Ctrl clicks).
    void SelectFields(const std::vector<std::string>& Names) {
        // The first click replaces the old selection and the ones with Ctrl add to it, so earlier
        // selections do not leak in.
        for (size_t i = 0; i < Names.size(); ++i)
            UserInput::ChooseItem(Window->lsFieldList, Names[i], i == 0 ? 0u : unsigned{ssCtrl});
        Application->ProcessMessages();
    }

    std::string FileBytes() const {
        std::ifstream in(Store, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteFile(const std::string& Bytes) const {
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file when this returns.
        std::ofstream(Store, std::ios::binary | std::ios::trunc) << Bytes;
    }

    testsupport::TempDir Dir;
    std::filesystem::path Store;
    // Held as an optional so that it can be built and destroyed at chosen points inside SetUp and
    // TearDown.
    std::optional<host::TIde> Ide;
    TfrFieldList* Window = nullptr;
    std::vector<TErrorReport> Errors;
    int LiveBefore = 0;

private:
    std::optional<std::string> SavedEnv;
};

} // namespace fieldlist_test
