// A setter that assigns what its property already holds damages nothing: neither the component
// nor the screen's shared state. One that changes something damages the component it changed.

#include "platform/app/uifixture.h"
#include "platform/classes/changegeneration.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/menu.h"
#include "platform/controls/statusbar.h"

#include <memory>
#include <string>

namespace {

class Damage : public UiFormTest {
protected:
    void SetUp() override {
        UiFormTest::SetUp();
        Form->SetName("frTest");
        Form->SetBounds(100, 100, 400, 300);
        Form->Show();
    }
    void TearDown() override {
        Form.reset();
        TakeDamage();
        UiFormTest::TearDown();
    }
};

// Every published property of every class that can be made, set by name to the value it reads.
TEST_F(Damage, SettingWhatAPropertyHoldsDamagesNothing) {
    for (TClass cls : RegisteredClasses()) {
        if (!cls->CanCreate() || cls->InheritsFrom(TCustomForm::ClassInfo()))
            continue;
        TObject* made = cls->Create(Form.get());
        if (auto* control = dynamic_cast<TControl*>(made))
            control->SetParent(Form.get());
        Application->ProcessMessages();
        TakeDamage();
        for (const TPropInfo* p : cls->Properties()) {
            if (!p->Writable())
                continue;
            if (p->GetOrd && p->SetOrd && p->Kind() != tkClass)
                p->SetOrd(made, p->GetOrd(made));
            else if (p->GetStr && p->SetStr)
                p->SetStr(made, p->GetStr(made));
            else if (p->GetFloat && p->SetFloat)
                p->SetFloat(made, p->GetFloat(made));
            else if (p->GetObj && p->SetObj) {
                TObject* held = p->GetObj(made);
                // An owned part (a font, a list) is assigned to itself only by reference.
                if (!held || dynamic_cast<TComponent*>(held))
                    p->SetObj(made, held);
            } else
                continue;
            EXPECT_TRUE(TakeDamage().empty()) << cls->ClassName() << "." << p->Name;
        }
        delete made;
    }
}

TEST_F(Damage, AChangeDamagesTheComponentItChangedAndNoOther) {
    auto* edit = new TEdit(Form.get());
    edit->SetParent(Form.get());
    auto* other = new TEdit(Form.get());
    other->SetParent(Form.get());
    auto* menu = new TMainMenu(Form.get());
    auto* item = new TMenuItem(Form.get());
    menu->Items()->Add(item);
    TakeDamage();

    item->SetEnabled(true);
    edit->SetReadOnly(false);
    edit->SetBounds(edit->Left(), edit->Top(), edit->Width(), edit->Height());
    EXPECT_TRUE(TakeDamage().empty());

    item->SetEnabled(false);
    EXPECT_TRUE(IsDamaged(item));
    EXPECT_FALSE(IsDamaged(edit));
    edit->SetReadOnly(true);
    edit->SetLeft(edit->Left() + 1);
    EXPECT_TRUE(IsDamaged(edit));
    EXPECT_FALSE(IsDamaged(other));
    // What goes leaves the record.
    delete edit;
    for (const TComponent* c : TakeDamage())
        EXPECT_NE(c, static_cast<const TComponent*>(edit));
}

// A bar shows the items of its collection, so adding one or changing one damages the bar.
TEST_F(Damage, AnItemOfABarsCollectionDamagesItsBar) {
    auto* status = new TStatusBar(Form.get());
    status->SetParent(Form.get());
    auto* header = new THeaderControl(Form.get());
    header->SetParent(Form.get());
    TakeDamage();

    auto* panel = static_cast<TStatusPanel*>(status->Panels()->Add());
    EXPECT_TRUE(IsDamaged(status));
    EXPECT_FALSE(IsDamaged(header));
    auto* section = static_cast<THeaderSection*>(header->Sections()->Add());
    EXPECT_TRUE(IsDamaged(header));
    TakeDamage();

    panel->SetText(panel->Text());
    section->SetWidth(section->Width());
    EXPECT_TRUE(TakeDamage().empty());
    panel->SetText("Ready");
    EXPECT_TRUE(IsDamaged(status));
    EXPECT_FALSE(IsDamaged(header));
    TakeDamage();
    section->SetWidth(section->Width() + 10);
    EXPECT_TRUE(IsDamaged(header));
    EXPECT_FALSE(IsDamaged(status));
}

} // namespace
