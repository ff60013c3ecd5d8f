// The field list window's control generation: selected fields become bound, named, sized and
// labelled controls, laid out as one column of rows on the designed form.

#include "addin/fieldlist/fldsxprt.h"

#include "addin/fieldlist/classas.h"

#include "addin/ide/exnotif.h"
#include "addin/settings/flddeft.h"
#include "addin/settings/fldtypes.h"

#include "platform/classes/typinfo.h"
#include "platform/controls/canvas.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/label.h"
#include "platform/controls/listbox.h"
#include "platform/controls/pagecontrol.h"
#include "platform/controls/panel.h"
#include "platform/controls/radiobutton.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Round half to even, as the library's Round does; independent of the floating-point
// environment's rounding mode. A double still: the value may lie beyond any int.
double RoundHalfEven(double X) {
    const double lower = std::floor(X);
    const double diff = X - lower;
    double r = lower;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(lower, 2.0) != 0.0))
        r = lower + 1;
    return r;
}

std::intptr_t ObjRef(const TObject* Obj) {
    return reinterpret_cast<std::intptr_t>(Obj);
}

// The field identifier: the characters no identifier may hold that field and data source
// names commonly carry become "_".
std::string FieldIdentifier(const std::string& DsName, const std::string& FieldName) {
    std::string id = DsName + "." + FieldName;
    std::replace_if(
        id.begin(), id.end(),
        [](char c) { return c == ' ' || c == '(' || c == ')' || c == ',' || c == '.'; }, '_');
    return id;
}

// Width in pixels of "0" in Font, measured as the window does: a canvas of its own that
// borrows the window canvas's device context.
int CharWidthOf(TCanvas* WindowCanvas, TFont* Font) {
    TCanvas canvas;
    canvas.SetHandle(WindowCanvas->Handle());
    canvas.SetFont(Font);
    const int width = canvas.TextWidth("0");
    canvas.SetHandle(0);
    return width;
}

} // namespace

// --- Helpers ----------------------------------------------------------------------------------

bool TfrFieldList::IsContainer(TIComponentInterface* Intf) {
    if (!Intf || !Intf->IsControl())
        return true;
    TObject* obj = Intf->GetComponentObject();
    // A radio group or a navigator is a group box or panel that takes no child controls: the
    // host puts new controls on its parent, so it is laid out beside as a plain control is.
    const auto* ctl = ClassAs<TControl>(obj);
    if (!ctl || !(ctl->ControlStyle() & csAcceptsControls))
        return false;
    for (TClass container :
         {TCustomGroupBox::ClassInfo(), TCustomForm::ClassInfo(), TPageControl::ClassInfo(),
          TTabSheet::ClassInfo(), TCustomPanel::ClassInfo()})
        if (obj->InheritsFrom(container))
            return true;
    return false;
}

bool TfrFieldList::InClientRect(const TControl* Ctl, TPoint P) {
    if (!Ctl)
        return false;
    const TPoint c = Ctl->ScreenToClient(P);
    return c.X >= 0 && c.X < Ctl->ClientWidth() && c.Y >= 0 && c.Y < Ctl->ClientHeight();
}

bool TfrFieldList::IsLookupField(const TField* Field) {
    return Field->LookupDataSet() || !Field->LookupKeyFields().empty() ||
           !Field->LookupResultField().empty();
}

void TfrFieldList::SetProp(TObject* Obj, std::string_view PropName, TprType Kind,
                           const void* Value) {
    const TPropInfo* prop = GetPropInfo(Obj, PropName);
    if (!prop)
        return;
    switch (Kind) {
    case prOrd:
        SetOrdProp(Obj, prop, *static_cast<const std::intptr_t*>(Value));
        break;
    case prStr:
        SetStrProp(Obj, prop, *static_cast<const std::string*>(Value));
        break;
    case prFloat:
        SetFloatProp(Obj, prop, *static_cast<const long double*>(Value));
        break;
    case prVariant:
        SetVariantProp(Obj, prop, *static_cast<const Variant*>(Value));
        break;
    case prMethod:
        SetMethodProp(Obj, prop, *static_cast<const TMethod*>(Value));
        break;
    case prInt64:
        SetInt64Prop(Obj, prop, *static_cast<const std::int64_t*>(Value));
        break;
    }
}

void TfrFieldList::SetControlName(TComponent* Component, const std::string& Name) {
    for (int i = 0; i <= 100; ++i) {
        try {
            Component->SetName(i == 0 ? Name : Name + std::to_string(i));
            return;
        } catch (const EComponentError&) {
            // Taken or no identifier: the next candidate.
        }
    }
}

TDataSource* TfrFieldList::FindDataSourceOnForm(TComponent* Root, const TDataSet* DataSet) {
    if (!Root)
        return nullptr;
    for (int i = 0; i < Root->ComponentCount(); ++i)
        if (auto* source = ClassAs<TDataSource>(Root->Components(i));
            source && source->DataSet() == DataSet)
            return source;
    return nullptr;
}

TField* TfrFieldList::FindAddedField(TDataSet* DataSet, const std::string& FieldName) {
    if (DataSet != FIndexedDataSet) {
        FFieldIndex.clear();
        FFieldIndex.reserve(static_cast<size_t>(DataSet->FieldCount()));
        // The first of equal names wins, as a walk in field order finds it.
        for (TField* f : DataSet->Fields())
            FFieldIndex.try_emplace(UpperCase(f->FieldName()), f);
        FIndexedDataSet = DataSet;
    }
    auto it = FFieldIndex.find(UpperCase(FieldName));
    return it == FFieldIndex.end() ? nullptr : it->second;
}

void TfrFieldList::CaptureDsInterfaces() {
    DsFormIntf = IntfPtr<TIFormInterface>::Share(FDsNotifier->GetFormInterface());
    DsRootIntf = IntfPtr<TIComponentInterface>::Share(FDsNotifier->GetComponentInterface());
    DsRoot = FDsNotifier->GetComponent();
}

TDataSource* TfrFieldList::FindDataSource(TDataSet* DataSet) {
    if (FDsNotifier)
        if (TDataSource* hit = FindDataSourceOnForm(FDsNotifier->GetComponent(), DataSet))
            return hit;
    if (FSelNotifier)
        if (TDataSource* hit = FindDataSourceOnForm(FSelNotifier->GetComponent(), DataSet))
            return hit;
    if (TlNotif)
        for (TFormNotifier* n : TlNotif->Notifiers) {
            if (!n || n == FDsNotifier || n == FSelNotifier)
                continue;
            if (TDataSource* hit = FindDataSourceOnForm(n->GetComponent(), DataSet))
                return hit;
        }

    if (!FDsNotifier)
        return nullptr;
    CaptureDsInterfaces();
    if (!DsFormIntf)
        return nullptr;
    IntfPtr<TIComponentInterface> intf =
        DsFormIntf->CreateComponent(DsRootIntf.Get(), "TDataSource", NextLeft, NextTop, -1, -1);
    auto* source = intf ? ClassAs<TDataSource>(intf->GetComponentObject()) : nullptr;
    if (!source)
        return nullptr;
    SetControlName(source, "Src_" + DataSet->Name());
    source->SetDataSet(DataSet);
    return source;
}

// --- The add ----------------------------------------------------------------------------------

void TfrFieldList::mnAddFieldsClick(TObject* Sender) {
    TPoint none{-1, -1};
    AddClick(Sender, none);
}

void TfrFieldList::lsFieldListDblClick(TObject*) {
    mnAddFieldsClick(nullptr);
}

void TfrFieldList::AddClick(TObject*, TPoint& Point) {
    TPoint P = Point;
    FAdding = true;
    struct Cleanup {
        TfrFieldList& W;
        ~Cleanup() {
            W.FAdding = false;
            W.AddedControls.reset();
            W.FIndexedDataSet = nullptr;
            W.FFieldIndex.clear();
        }
    } cleanup{*this};

    if (!FSelNotifier || !FDsNotifier)
        return;
    SelFormIntf = IntfPtr<TIFormInterface>::Share(FSelNotifier->GetFormInterface());
    SelRootIntf = IntfPtr<TIComponentInterface>::Share(FSelNotifier->GetComponentInterface());
    SelRoot = FSelNotifier->GetComponent();
    if (!ClassAs<TForm>(SelRoot))
        return;
    CaptureDsInterfaces();
    if (!SelFormIntf || !SelRoot)
        return;

    // The reference component: the designer's first selected control, else the root.
    IntfPtr<TIComponentInterface> intf = SelFormIntf->GetSelComponent(0);
    if (!intf || !intf->IsControl())
        intf = SelRootIntf;
    auto* ctl = intf ? ClassAs<TControl>(intf->GetComponentObject()) : nullptr;
    if (!ctl)
        return;
    bool belowStart = false;

    if (IsContainer(intf.Get())) {
        if (P.X >= 0 && InClientRect(ctl, P)) {
            const TPoint c = ctl->ScreenToClient(P);
            NextLeft = c.X;
            NextTop = c.Y;
        } else {
            P.X = -1;
            NextTop = ClampCoord(int64_t{CTRL_FH_SPACE});
            NextLeft = ClampCoord(int64_t{CTRL_FW_SPACE});
        }
    } else {
        TWinControl* par = ctl->Parent();
        if (P.X >= 0 && InClientRect(par, P)) {
            const TPoint c = par->ScreenToClient(P);
            NextLeft = c.X;
            NextTop = c.Y;
        } else {
            P.X = -1;
            // The spacings are stored values, of any size: these sums, and those of the
            // layout below, are in 64 bits, clamped to the coordinate range.
            if (rdRight->Checked()) {
                NextTop = ctl->Top();
                NextLeft = ClampCoord(int64_t{ctl->Left()} + ctl->Width() + CTRL_RW_SPACE);
            } else {
                NextTop = ClampCoord(int64_t{ctl->Top()} + ctl->Height() + CTRL_H_SPACE);
                NextLeft = ctl->Left();
                belowStart = true;
            }
        }
    }
    intf.Reset();

    AddedControls = std::make_unique<std::vector<TAddedControl>>();
    // By index, checked each time round: the list is not rebuilt during an add, but a field's
    // handling reaches the host, which may call back into the window.
    TStrings* items = lsFieldList->Items();
    for (int i = 0; i < items->Count(); ++i)
        if (lsFieldList->Selected(i))
            AddControl(items->Strings(i));

    int widest = 0;
    for (const TAddedControl& added : *AddedControls)
        widest = std::max(widest, added.LabelWidth);
    if (belowStart || P.X >= 0)
        NextLeft = ClampCoord(int64_t{NextLeft} - widest - CTRL_W_SPACE);

    const int controlsLeft = ClampCoord(int64_t{NextLeft} + widest + CTRL_W_SPACE);
    const int labelsRight = ClampCoord(int64_t{NextLeft} + widest);
    for (const TAddedControl& added : *AddedControls) {
        TWinControl* control = added.Control;
        control->SetBounds(controlsLeft, NextTop, control->Width(), control->Height());
        int rowHeight = control->Height();
        if (TLabel* label = added.LabelCtl) {
            label->SetBounds(ClampCoord(int64_t{labelsRight} - label->Width()),
                             ClampCoord(NextTop + (int64_t{rowHeight} - label->Height()) / 2),
                             label->Width(), label->Height());
            rowHeight = std::max(rowHeight, label->Height());
        }
        NextTop = ClampCoord(int64_t{NextTop} + rowHeight + CTRL_H_SPACE);
    }
}

void TfrFieldList::AddControl(const std::string& FieldName) {
    std::string wantedClass = CmbControl->Text();
    const std::string dsName = CmbDataset->Text();
    const std::string identifier = FieldIdentifier(dsName, FieldName);
    std::string captionText = dsName + "." + FieldName;

    auto* src =
        DsRoot && !dsName.empty() ? ClassAs<TDataSource>(DsRoot->FindComponent(dsName)) : nullptr;
    if (!src || !src->DataSet())
        return;
    TField* field = FindAddedField(src->DataSet(), FieldName);
    if (!field)
        return;

    const fieldDefault defaults = FieldDefaultsOf(*field);
    if (wantedClass == "Default")
        wantedClass = IsLookupField(field) ? defaults.LookupClass : defaults.ControlClass;
    if (!field->DisplayLabel().empty())
        captionText = field->DisplayLabel();
    const int dispWidth = field->DisplayWidth();

    IntfPtr<TIComponentInterface> intf =
        SelFormIntf->CreateComponent(SelRootIntf.Get(), wantedClass, NextLeft, NextTop, -1, -1);
    if (!intf)
        intf =
            SelFormIntf->CreateComponent(SelRootIntf.Get(), "TDBEdit", NextLeft, NextTop, -1, -1);
    if (!intf)
        return;
    auto* obj = ClassAs<TWinControl>(intf->GetComponentObject());
    if (!obj)
        return;
    const bool lookupCapable = IsLookupClass(obj->ClassType());

    TFont* font = Font();
    TPropValue fontValue;
    if (intf->GetProperty("Font", fontValue) && fontValue.Object)
        if (auto* controlFont = ClassAs<TFont>(fontValue.Object->GetComponentObject()))
            font = controlFont;
    const int charWidth = CharWidthOf(Canvas(), font);
    fontValue = TPropValue{};

    const std::intptr_t srcRef = ObjRef(src);
    SetProp(obj, "DataSource", prOrd, &srcRef);
    SetProp(obj, "DataField", prStr, &FieldName);

    if (lookupCapable && field->LookupDataSet() && field->FieldKind() != fkLookup) {
        const std::intptr_t listSource = ObjRef(FindDataSource(field->LookupDataSet()));
        SetProp(obj, "ListSource", prOrd, &listSource);
        SetProp(obj, "LookupSource", prOrd, &listSource);
        SetProp(obj, "KeyField", prStr, &field->LookupKeyFields());
        SetProp(obj, "LookupField", prStr, &field->LookupKeyFields());
        SetProp(obj, "ListField", prStr, &field->LookupResultField());
        SetProp(obj, "LookupDisplay", prStr, &field->LookupResultField());
    }

    // A control with a caption of its own (a check box) carries the text and gets no label.
    const bool wantLabel = !intf->SetProperty("Caption", TPropValue::Str(captionText)) &&
                           defaults.NeedLabel && chLabel->Checked();

    SetControlName(obj, "ed_" + identifier);

    switch (defaults.Kind()) {
    case eDisplaySize:
        // A display width and a character width of any size: the product is exact in 64 bits.
        obj->SetWidth(ClampCoord(
            RoundHalfEven(static_cast<double>(int64_t{dispWidth} * charWidth) * WidthFactor) +
            WidthAddend));
        break;
    case eFixedChar:
        obj->SetWidth(ClampCoord(int64_t{defaults.Size} * charWidth));
        break;
    case eFixedPix:
        obj->SetWidth(defaults.PixWidth);
        obj->SetHeight(defaults.Size);
        break;
    case eControlDefault:
    default:
        break;
    }

    TLabel* labelCtl = nullptr;
    if (wantLabel) {
        IntfPtr<TIComponentInterface> labelIntf =
            SelFormIntf->CreateComponent(SelRootIntf.Get(), LabelClass, NextLeft, NextTop, -1, -1);
        if (auto* label =
                labelIntf ? ClassAs<TComponent>(labelIntf->GetComponentObject()) : nullptr) {
            const std::intptr_t focusRef = ObjRef(obj);
            SetProp(label, "FocusControl", prOrd, &focusRef);
            if (auto* asLabel = ClassAs<TLabel>(label)) {
                asLabel->SetCaption(captionText);
                labelCtl = asLabel;
            }
            const std::string& objName = obj->Name();
            SetControlName(label, "lb_" + objName.substr(std::min<size_t>(3, objName.size())));
        }
    }

    AddedControls->push_back({obj, labelCtl, labelCtl ? labelCtl->Width() : 0});
    intf->Select();
}
