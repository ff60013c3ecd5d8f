// The field list window's control generation: selected fields become bound, named, sized and
// labelled controls, laid out as one column of rows on the designed form.

#include "addin/fieldlist/fldsxprt.h"

#include "addin/fieldlist/addlive.h"
#include "addin/fieldlist/addscratch.h"
#include "addin/fieldlist/classas.h"

#include "addin/ide/exnotif.h"
#include "addin/settings/flddeft.h"

#include "platform/classes/typinfo.h"
#include "platform/controls/canvas.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/dbgrid.h"
#include "platform/controls/font.h"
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
    // A fraction of exactly one half goes up only when the floor is odd: 2.5 has floor 2 and stays
    // 2, while 3.5 has floor 3 and becomes 4. Negative values follow the same path: -2.5 has floor
    // -3, which is odd, and becomes -2.
    const double lower = std::floor(X);
    const double diff = X - lower;
    double r = lower;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(lower, 2.0) != 0.0))
        r = lower + 1;
    return r;
}

// A null object gives 0, which is how a reference property is cleared. SetProp reads the value
// through a pointer, so callers keep the result in a local variable for the length of the call.
std::intptr_t ObjRef(const TObject* Obj) {
    return reinterpret_cast<std::intptr_t>(Obj);
}

// The field identifier: the characters no identifier may hold that field and data source
// names commonly carry become "_".
std::string FieldIdentifier(const std::string& DsName, const std::string& FieldName) {
    // The joining dot is replaced as well, so "Src" and "Unit Price" give "Src_Unit_Price".
    // Different field names can fold to one identifier ("A B" and "A.B" both end in "A_B"); the
    // numbering done at naming tells them apart.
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
    // The borrowed handle is given back before the local canvas is destroyed, so that the
    // destructor no longer holds a device context belonging to the window canvas.
    canvas.SetHandle(0);
    return width;
}

} // namespace

// --- Helpers ----------------------------------------------------------------------------------

bool TfrFieldList::IsContainer(TIComponentInterface* Intf) {
    if (!Intf || !Intf->IsControl())
        return true;
    // Whatever takes child controls is where the host puts new ones (a scroll box, a frame, a
    // tool bar); a radio group or a navigator takes none, so it is laid out beside, as a plain
    // control is.
    const auto* ctl = ClassAs<TWinControl>(Intf->GetComponentObject());
    return ctl && (ctl->ControlStyle() & csAcceptsControls) != 0;
}

bool TfrFieldList::InClientRect(const TControl* Ctl, TPoint P) {
    if (!Ctl)
        return false;
    // The right and bottom edges are exclusive: a client width of 100 takes X from 0 to 99. The
    // null test above matters to PlanAdd, which passes the parent of the selected control without
    // checking it.
    const TPoint c = Ctl->ScreenToClient(P);
    return c.X >= 0 && c.X < Ctl->ClientWidth() && c.Y >= 0 && c.Y < Ctl->ClientHeight();
}

bool TfrFieldList::IsLookupField(const TField* Field) {
    // Any one of the three settings is enough here, and the result picks the control class. Wiring
    // a list source is decided by a narrower test in PlanControl, which asks for a lookup dataset.
    return Field->LookupDataSet() || !Field->LookupKeyFields().empty() ||
           !Field->LookupResultField().empty();
}

void TfrFieldList::SetProp(TObject* Obj, std::string_view PropName, TprType Kind,
                           const void* Value) {
    // A property the class lacks is skipped silently, which lets wireLookup set two families of
    // property names on the same control without knowing its class.
    const TPropInfo* prop = GetPropInfo(Obj, PropName);
    if (!prop)
        return;
    // The casts below are unchecked: Kind must describe what Value really points at, since the
    // property's own type is not consulted.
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
    // The plain name is tried first, then the numbered ones: with "ed_Src_Id" taken, the next try
    // is "ed_Src_Id1". Only EComponentError moves on to the next candidate; any other exception
    // leaves the loop and reaches the caller.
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
    // The walk follows component order, so the first of several data sources on the same dataset
    // wins. Datasets are compared by identity, not by name.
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
            FFieldIndex.try_emplace(f->FieldName(), f);
        FIndexedDataSet = DataSet;
    }
    auto it = FFieldIndex.find(std::string_view(FieldName));
    return it == FFieldIndex.end() ? nullptr : it->second;
}

void TfrFieldList::CaptureDsInterfaces() {
    // FDsNotifier is used without a check, so callers test it first.
    DsFormIntf = IntfPtr<TIFormInterface>::Share(FDsNotifier->GetFormInterface());
    DsRootIntf = IntfPtr<TIComponentInterface>::Share(FDsNotifier->GetComponentInterface());
    DsRoot = FDsNotifier->GetComponent();
}

TDataSource* TfrFieldList::FindDataSourceElsewhere(TFormNotifier* Designed,
                                                   const TDataSet* DataSet) const {
    if (Designed)
        if (TDataSource* hit = FindDataSourceOnForm(Designed->GetComponent(), DataSet))
            return hit;
    if (TlNotif)
        for (TFormNotifier* n : TlNotif->Notifiers) {
            // The listed module is left out because both callers have already searched it before
            // coming here, and Designed because it was searched just above. Empty entries in the
            // tracking list are passed over.
            if (!n || n == FDsNotifier || n == Designed)
                continue;
            if (TDataSource* hit = FindDataSourceOnForm(n->GetComponent(), DataSet))
                return hit;
        }
    return nullptr;
}

TDataSource* TfrFieldList::FindDataSource(TDataSet* DataSet) {
    if (FDsNotifier)
        if (TDataSource* hit = FindDataSourceOnForm(FDsNotifier->GetComponent(), DataSet))
            return hit;
    if (TDataSource* hit = FindDataSourceElsewhere(FSelNotifier, DataSet))
        return hit;

    // Searching the other modules works without a listed module, but creating a data source does
    // not: the new one goes into the listed module's designer.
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
    // DataSet must not be null from here on. A dataset named "Orders" gives "Src_Orders", or a
    // numbered form of it when the owner refuses that name.
    SetControlName(source, "Src_" + DataSet->Name());
    source->SetDataSet(DataSet);
    return source;
}

// --- The add ----------------------------------------------------------------------------------

void TfrFieldList::mnAddFieldsClick(TObject* Sender) {
    // The negative X says that there is no drop point, so the position comes from the selected
    // component and the stored spacings.
    TPoint none{-1, -1};
    AddClick(Sender, none);
}

void TfrFieldList::lsFieldListDblClick(TObject*) {
    mnAddFieldsClick(nullptr);
}

void TfrFieldList::AddClick(TObject*, TPoint& Point) {
    // The components made, in creation order; complete once the add has run to its end.
    std::vector<TComponent*> made;
    bool complete = false;
    const bool marksFresh = BoundMarksFresh();
    FAdding = true;
    struct Cleanup {
        TfrFieldList& W;
        const std::vector<TComponent*>& Made;
        const bool& Complete;
        const bool MarksFresh;
        ~Cleanup() {
            W.FAdding = false;
            W.AddedControls.reset();
            W.FIndexedDataSet = nullptr;
            W.FFieldIndex.clear();
            // The marks waited for the add; what it made is bound now.
            if (Complete)
                W.AddBoundMarks(Made, MarksFresh);
            else
                W.UpdateBoundMarks();
        }
    } cleanup{*this, made, complete, marksFresh};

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
    AddedControls = std::make_unique<std::vector<TAddedControl>>();
    TAddLive live(*AddedControls);
    // Until the layout is done, the components are created where the column starts.
    live.OnStarted = [this](const TAddPlan& Plan) {
        NextLeft = Plan.NextLeft;
        NextTop = Plan.NextTop;
    };
    const TAddPlan plan = BuildAdd(FSelNotifier, SelFormIntf->GetSelComponent(0), Point, live);
    made.reserve(plan.Steps.size());
    for (size_t i = 0; i < plan.Steps.size(); ++i)
        if (TComponent* c = live.Component(static_cast<int>(i)))
            made.push_back(c);
    complete = true;
    if (!plan.Runs)
        return;
    NextLeft = plan.NextLeft;
    NextTop = plan.NextTop;
}

// --- The plan ---------------------------------------------------------------------------------

// What every field of an add shares: where its components go, what the window's boxes say and
// the data source chosen.
struct TfrFieldList::TAddShared {
    TFormNotifier* Target = nullptr;
    TIComponentInterface* Container = nullptr;
    TComponent* Root = nullptr;
    TIFormInterface* Form = nullptr;
    std::string WantedClass;
    std::string DsName;
    TDataSource* Source = nullptr;
    // The character width last measured, and in which font: the fields of an add are shown in
    // one font as a rule.
    TFont MeasuredFont;
    int MeasuredWidth = -1;
};

// A row of the column: a control step, its label step when the label is a TLabel, and the
// label's width when the row was planned.
struct TfrFieldList::TPlanRow {
    // Steps are held by index because the plan's vector grows while fields are being planned,
    // which would invalidate pointers into it.
    int ControlStep = -1;
    int LabelStep = -1;
    int LabelWidth = 0;
};

TAddPlan TfrFieldList::PlanAdd(TFormNotifier* Target, IntfPtr<TIComponentInterface> Selected,
                               TPoint Point) {
    TAddScratch scratch;
    return BuildAdd(Target, std::move(Selected), Point, scratch);
}

TAddPlan TfrFieldList::BuildAdd(TFormNotifier* Target, IntfPtr<TIComponentInterface> Selected,
                                TPoint Point, TAddBuilder& Builder) {
    TAddPlan plan;
    // The field index is a cache of the plan's: it goes with it.
    struct Cleanup {
        TfrFieldList& W;
        ~Cleanup() {
            W.FIndexedDataSet = nullptr;
            W.FFieldIndex.clear();
        }
    } cleanup{*this};

    TPoint P = Point;
    if (!Target || !FDsNotifier)
        return plan;
    TIFormInterface* formIntf = Target->GetFormInterface();
    TIComponentInterface* rootIntf = Target->GetComponentInterface();
    TComponent* root = Target->GetComponent();
    if (!ClassAs<TForm>(root) || !formIntf)
        return plan;

    // The reference component: the designer's first selected control, else the root.
    IntfPtr<TIComponentInterface> intf = std::move(Selected);
    if (!intf || !intf->IsControl())
        intf = IntfPtr<TIComponentInterface>::Share(rootIntf);
    auto* ctl = intf ? ClassAs<TControl>(intf->GetComponentObject()) : nullptr;
    if (!ctl)
        return plan;
    plan.Runs = true;
    bool belowStart = false;
    int nextLeft = 0;
    int nextTop = 0;

    if (IsContainer(intf.Get())) {
        if (P.X >= 0 && InClientRect(ctl, P)) {
            const TPoint c = ctl->ScreenToClient(P);
            nextLeft = c.X;
            nextTop = c.Y;
        } else {
            P.X = -1;
            nextTop = ClampCoord(int64_t{CTRL_FH_SPACE});
            nextLeft = ClampCoord(int64_t{CTRL_FW_SPACE});
        }
    } else {
        TWinControl* par = ctl->Parent();
        if (P.X >= 0 && InClientRect(par, P)) {
            const TPoint c = par->ScreenToClient(P);
            nextLeft = c.X;
            nextTop = c.Y;
        } else {
            P.X = -1;
            // The spacings are stored values, of any size: these sums, and those of the
            // layout below, are in 64 bits, clamped to the coordinate range.
            if (rdRight->Checked()) {
                nextTop = ctl->Top();
                nextLeft = ClampCoord(int64_t{ctl->Left()} + ctl->Width() + CTRL_RW_SPACE);
            } else {
                nextTop = ClampCoord(int64_t{ctl->Top()} + ctl->Height() + CTRL_H_SPACE);
                nextLeft = ctl->Left();
                belowStart = true;
            }
        }
    }
    // Every control of the add goes where the column starts, whatever the add selects on the
    // way (a container class chosen as the control type would otherwise take the next ones).
    IntfPtr<TIComponentInterface> container;
    if (IsContainer(intf.Get()))
        container = std::move(intf);
    else if (ctl->Parent())
        container = formIntf->GetComponentFromHandle(ctl->Parent());
    intf.Reset();
    plan.Container = container ? ClassAs<TWinControl>(container->GetComponentObject()) : nullptr;
    plan.NextLeft = nextLeft;
    plan.NextTop = nextTop;
    Builder.Started(plan);

    // What every field of the add shares, looked up once.
    TAddShared shared;
    shared.Target = Target;
    shared.Container = container.Get();
    shared.Root = root;
    shared.Form = formIntf;
    shared.WantedClass = CmbControl->Text();
    shared.DsName = CmbDataset->Text();
    TComponent* dsRoot = FDsNotifier->GetComponent();
    shared.Source = dsRoot && !shared.DsName.empty()
                        ? ClassAs<TDataSource>(dsRoot->FindComponent(shared.DsName))
                        : nullptr;

    std::vector<TPlanRow> rows;
    TStrings* items = lsFieldList->Items();
    // A control and a label for each chosen field, as a rule.
    plan.Steps.reserve(static_cast<size_t>(2 * std::max(1, lsFieldList->SelCount())));
    for (int i = 0; i < items->Count(); ++i)
        if (lsFieldList->Selected(i))
            PlanControl(plan, Builder, rows, shared, items->Strings(i));

    int widest = 0;
    for (const TPlanRow& row : rows)
        widest = std::max(widest, row.LabelWidth);
    if (belowStart || P.X >= 0)
        nextLeft = ClampCoord(int64_t{nextLeft} - widest - CTRL_W_SPACE);

    // Copies go through the moves the real controls make, so that whatever a class does with
    // its bounds (a label's autosize) shows in a plan.
    const int controlsLeft = ClampCoord(int64_t{nextLeft} + widest + CTRL_W_SPACE);
    const int labelsRight = ClampCoord(int64_t{nextLeft} + widest);
    for (const TPlanRow& row : rows) {
        TAddStep& controlStep = plan.Steps[static_cast<size_t>(row.ControlStep)];
        TControl* control = Builder.Control(row.ControlStep);
        control->SetBounds(controlsLeft, nextTop, control->Width(), control->Height());
        controlStep.Bounds = control->BoundsRect();
        controlStep.InLayout = true;
        int rowHeight = control->Height();
        if (row.LabelStep >= 0) {
            TAddStep& labelStep = plan.Steps[static_cast<size_t>(row.LabelStep)];
            TControl* label = Builder.Control(row.LabelStep);
            label->SetBounds(ClampCoord(int64_t{labelsRight} - label->Width()),
                             ClampCoord(nextTop + (int64_t{rowHeight} - label->Height()) / 2),
                             label->Width(), label->Height());
            labelStep.Bounds = label->BoundsRect();
            labelStep.InLayout = true;
            rowHeight = std::max(rowHeight, label->Height());
        }
        nextTop = ClampCoord(int64_t{nextTop} + rowHeight + CTRL_H_SPACE);
    }
    plan.NextLeft = nextLeft;
    plan.NextTop = nextTop;
    return plan;
}

void TfrFieldList::PlanControl(TAddPlan& Plan, TAddBuilder& Builder, std::vector<TPlanRow>& Rows,
                               TAddShared& Shared, const std::string& FieldName) {
    std::string wantedClass = Shared.WantedClass;
    const std::string& dsName = Shared.DsName;
    const std::string identifier = FieldIdentifier(dsName, FieldName);
    std::string captionText = dsName + "." + FieldName;

    TDataSource* src = Shared.Source;
    if (!src || !src->DataSet())
        return;
    TField* field = FindAddedField(src->DataSet(), FieldName);
    if (!field)
        return;

    const fieldDefault defaults = FindFieldType(field->ClassName());
    if (wantedClass == "Default")
        wantedClass = IsLookupField(field) ? defaults.LookupClass : defaults.ControlClass;
    if (!field->DisplayLabel().empty())
        captionText = field->DisplayLabel();
    const int dispWidth = field->DisplayWidth();

    // Components are created at the start position; the layout moves them at the end.
    TComponent* root = Shared.Root;
    TIFormInterface* form = Shared.Form;
    const int createLeft = Plan.NextLeft;
    const int createTop = Plan.NextTop;
    const int ci = static_cast<int>(Plan.Steps.size());
    // Filled in place; taken back when nothing is made.
    TAddStep& made = Plan.Steps.emplace_back();
    if (!Builder.Create(made, ci, form, Shared.Container, root, wantedClass, createLeft,
                        createTop) &&
        !Builder.Create(made, ci, form, Shared.Container, root, "TDBEdit", createLeft, createTop)) {
        Plan.Steps.pop_back();
        return;
    }
    auto step = [&Plan](int index) -> TAddStep& { return Plan.Steps[static_cast<size_t>(index)]; };
    // A component that is no windowed control stays as the host creates it: unbound, unnamed,
    // unsized and outside the layout.
    auto* obj = ClassAs<TWinControl>(Builder.Component(ci));
    if (!obj)
        return;
    const bool lookupCapable = Builder.LookupCapable(obj->ClassType());

    TFont* font = Builder.FontOf(ci);
    if (!font)
        font = Font();
    if (Shared.MeasuredWidth < 0 || !font->SameAs(Shared.MeasuredFont)) {
        Shared.MeasuredWidth = CharWidthOf(Canvas(), font);
        Shared.MeasuredFont.Assign(font);
    }
    const int charWidth = Shared.MeasuredWidth;

    step(ci).Source = src;
    step(ci).DataField = FieldName;
    Builder.Bind(Plan, ci);
    if (lookupCapable && field->LookupDataSet() && field->FieldKind() != fkLookup) {
        step(ci).Lookup = true;
        step(ci).KeyFields = field->LookupKeyFields();
        step(ci).ResultField = field->LookupResultField();
        PlanDataSource(Plan, Builder, step(ci), Shared.Target, field->LookupDataSet());
        Builder.WireLookup(Plan, ci);
    }

    // A control with a caption of its own (a check box) carries the text and gets no label.
    step(ci).Caption = captionText;
    const bool wantLabel =
        !Builder.SetCaption(ci, captionText) && defaults.NeedLabel && chLabel->Checked();

    Builder.Rename(step(ci), ci, "ed_" + identifier);

    switch (defaults.Kind()) {
    case eDisplaySize:
        // A display width and a character width of any size: the product is exact in 64 bits.
        step(ci).SizedWidth = ClampCoord(
            RoundHalfEven(static_cast<double>(int64_t{dispWidth} * charWidth) * WidthFactor) +
            WidthAddend);
        break;
    case eFixedChar:
        step(ci).SizedWidth = ClampCoord(int64_t{defaults.Size} * charWidth);
        break;
    case eFixedPix:
        step(ci).SizedWidth = defaults.PixWidth;
        step(ci).SizedHeight = defaults.Size;
        break;
    case eControlDefault:
    default:
        break;
    }
    if (step(ci).SizedWidth >= 0)
        obj->SetWidth(step(ci).SizedWidth);
    if (step(ci).SizedHeight >= 0)
        obj->SetHeight(step(ci).SizedHeight);
    step(ci).Bounds = obj->BoundsRect();

    TPlanRow row{ci, -1, 0};
    if (wantLabel) {
        const int li = static_cast<int>(Plan.Steps.size());
        TAddStep& label = Plan.Steps.emplace_back();
        label.Kind = TAddStep::skLabel;
        if (!Builder.Create(label, li, form, Shared.Container, root, LabelClass, createLeft,
                            createTop)) {
            Plan.Steps.pop_back();
        } else {
            label.FocusStep = ci;
            label.Caption = captionText;
            Builder.SetFocusControl(Plan, li);
            if (auto* asLabel = ClassAs<TLabel>(Builder.Component(li))) {
                asLabel->SetCaption(captionText);
                step(li).IsTLabel = true;
                step(li).Bounds = asLabel->BoundsRect();
            }
            const std::string& objName = step(ci).Name;
            Builder.Rename(step(li), li,
                           "lb_" + objName.substr(std::min<size_t>(3, objName.size())));
            if (step(li).IsTLabel) {
                row.LabelStep = li;
                row.LabelWidth = Builder.Control(li)->Width();
            }
        }
    }
    Rows.push_back(row);
    Plan.Steps.back().SelectStep = ci;
    Builder.FieldDone(Plan, ci, row.LabelStep);
}

void TfrFieldList::PlanDataSource(TAddPlan& Plan, TAddBuilder& Builder, TAddStep& Step,
                                  TFormNotifier* Target, TDataSet* DataSet) {
    if (TDataSource* hit = FindDataSourceOnForm(FDsNotifier->GetComponent(), DataSet)) {
        Step.ListSource = hit;
        return;
    }
    // One the plan makes in the listed module: the add finds it there, after the existing ones.
    for (size_t i = 0; i < Plan.Steps.size(); ++i)
        if (Plan.Steps[i].Kind == TAddStep::skDataSource && Plan.Steps[i].DataSet == DataSet) {
            Step.ListSourceStep = static_cast<int>(i);
            return;
        }
    if (TDataSource* hit = FindDataSourceElsewhere(Target, DataSet)) {
        Step.ListSource = hit;
        return;
    }
    TIFormInterface* form = FDsNotifier->GetFormInterface();
    if (!form)
        return;
    const int si = static_cast<int>(Plan.Steps.size());
    TAddStep source;
    source.Kind = TAddStep::skDataSource;
    if (!Builder.Create(source, si, form, FDsNotifier->GetComponentInterface(),
                        FDsNotifier->GetComponent(), "TDataSource", Plan.NextLeft, Plan.NextTop))
        return;
    source.DataSet = DataSet;
    Builder.Rename(source, si, "Src_" + DataSet->Name());
    // Step lives in Plan.Steps: it is set before the vector grows.
    Step.ListSourceStep = si;
    Plan.Steps.push_back(std::move(source));
    Builder.SetDataSet(Plan, si);
}

// --- A whole dataset ----------------------------------------------------------------------------

void TfrFieldList::mnAddGridClick(TObject*) {
    AddGridAndNavigator(TPoint{-1, -1});
}

void TfrFieldList::AddGridAndNavigator(TPoint Point) {
    TIFormInterface* form = FSelNotifier ? FSelNotifier->GetFormInterface() : nullptr;
    if (!form)
        throw Exception("There is no designed form to add a grid to.");
    auto* source = ClassAs<TDataSource>(GetCurrentDataSource());
    if (!source || !source->DataSet())
        throw Exception("Choose a data source with a dataset first.");
    // The chosen fields, or all of them when none is chosen.
    std::vector<std::string> fields;
    TStrings* items = lsFieldList->Items();
    if (lsFieldList->Enabled()) {
        for (int i = 0; i < items->Count(); ++i)
            if (lsFieldList->Selected(i))
                fields.push_back((*items)[i]);
        if (fields.empty())
            for (int i = 0; i < items->Count(); ++i)
                fields.push_back((*items)[i]);
    }

    FAdding = true;
    struct Cleanup {
        TfrFieldList& W;
        ~Cleanup() {
            W.FAdding = false;
            W.UpdateBoundMarks();
        }
    } cleanup{*this};

    // Where an add of fields starts: in the container of the designer's selection, the drop
    // point, else the spacings from its top left corner; the grid goes one row gap below the
    // navigator.
    int left = ClampCoord(int64_t{CTRL_FW_SPACE});
    int top = ClampCoord(int64_t{CTRL_FH_SPACE});
    if (Point.X >= 0) {
        IntfPtr<TIComponentInterface> selected = form->GetSelComponent(0);
        auto* ctl = selected ? ClassAs<TControl>(selected->GetComponentObject()) : nullptr;
        TWinControl* container = !ctl                          ? nullptr
                                 : IsContainer(selected.Get()) ? ClassAs<TWinControl>(ctl)
                                                               : ctl->Parent();
        if (container && InClientRect(container, Point)) {
            const TPoint c = container->ScreenToClient(Point);
            left = c.X;
            top = c.Y;
        }
    }
    const std::string dsName = CmbDataset->Text();
    const std::intptr_t srcRef = ObjRef(source);
    IntfPtr<TIComponentInterface> navIntf =
        form->CreateComponent(nullptr, "TDBNavigator", left, top, -1, -1);
    auto* nav = navIntf ? ClassAs<TControl>(navIntf->GetComponentObject()) : nullptr;
    if (!nav)
        throw Exception("The designer cannot create a TDBNavigator here.");
    SetProp(nav, "DataSource", prOrd, &srcRef);
    SetControlName(nav, "nav_" + FieldIdentifier(dsName, "").substr(0, dsName.size()));

    IntfPtr<TIComponentInterface> gridIntf = form->CreateComponent(
        nullptr, "TDBGrid", nav->Left(),
        ClampCoord(int64_t{nav->Top()} + nav->Height() + CTRL_H_SPACE), -1, -1);
    auto* grid = gridIntf ? ClassAs<TDBGrid>(gridIntf->GetComponentObject()) : nullptr;
    if (!grid)
        throw Exception("The designer cannot create a TDBGrid here.");
    SetProp(grid, "DataSource", prOrd, &srcRef);
    SetControlName(grid, "grd_" + FieldIdentifier(dsName, "").substr(0, dsName.size()));
    // Each column as wide as the sizing rule makes a control of its field.
    const int charWidth = CharWidthOf(Canvas(), grid->Font());
    for (const std::string& name : fields) {
        auto* column = static_cast<TColumn*>(grid->Columns()->Add());
        column->SetFieldName(name);
        if (TField* field = source->DataSet()->FindField(name)) {
            const double pixels = static_cast<double>(int64_t{field->DisplayWidth()} * charWidth);
            column->SetWidth(ClampCoord(RoundHalfEven(pixels * WidthFactor) + WidthAddend));
            if (field->DisplayLabel() != field->FieldName())
                column->Title()->SetCaption(field->DisplayLabel());
        }
    }
    gridIntf->Select();
}
