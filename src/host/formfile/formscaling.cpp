#include "host/formfile/formscaling.h"

#include "platform/classes/typinfo.h"
#include "platform/controls/control.h"
#include "platform/controls/font.h"
#include "platform/controls/form.h"
#include "platform/controls/wincontrol.h"
#include "platform/rtl/sysutils.h"

#include <cmath>
#include <optional>

namespace formscaling {

namespace {

std::optional<int64_t> IntegerOf(const FormObject& object, std::string_view name) {
    const FormProperty* p = object.FindProperty(name);
    if (!p || p->Value().Kind() != FormValueKind::Integer)
        return std::nullopt;
    return p->Value().AsInteger();
}

// As the library rounds: halves to the even neighbour.
int Scale(int value, double by) {
    return static_cast<int>(std::nearbyint(value * by));
}

bool Published(TObject* o, const char* name, int64_t& value) {
    const TPropInfo* p = GetPropInfo(o, name);
    if (!p)
        return false;
    value = GetOrdProp(o, p);
    return true;
}

void ScaleControl(TControl& c, double by) {
    const TAlign align = c.Align();
    const TAnchors anchors = c.Anchors();
    int64_t autoSize = 0;
    Published(&c, "AutoSize", autoSize);
    const bool both = (anchors & AnchorBit(akLeft)) && (anchors & AnchorBit(akRight));
    const bool bothDown = (anchors & AnchorBit(akTop)) && (anchors & AnchorBit(akBottom));
    const bool scaleWidth = !autoSize && (align == alNone || align == alLeft || align == alRight);
    const bool scaleHeight = !autoSize && (align == alNone || align == alTop || align == alBottom);
    const int parentWidth = c.Parent() ? c.Parent()->ClientWidth() : 0;
    const int parentHeight = c.Parent() ? c.Parent()->ClientHeight() : 0;
    int left = c.Left(), top = c.Top(), width = c.Width(), height = c.Height();
    if (align == alNone) {
        // A side anchored to the parent's far side keeps its distance from it, scaled.
        const bool rightTied = c.AnchorSide(akRight)->Control() != nullptr;
        const bool bottomTied = c.AnchorSide(akBottom)->Control() != nullptr;
        if (anchors & AnchorBit(akLeft))
            left = Scale(left, by);
        if ((anchors & AnchorBit(akRight)) && !rightTied) {
            const int right = Scale(parentWidth - c.Left() - c.Width(), by);
            if (both)
                width = Scale(parentWidth, by) - left - right;
            else
                left = Scale(parentWidth, by) - right - width;
        }
        if (anchors & AnchorBit(akTop))
            top = Scale(top, by);
        if ((anchors & AnchorBit(akBottom)) && !bottomTied) {
            const int bottom = Scale(parentHeight - c.Top() - c.Height(), by);
            if (bothDown)
                height = Scale(parentHeight, by) - top - bottom;
            else
                top = Scale(parentHeight, by) - bottom - height;
        }
    }
    const int oldWidth = width, oldHeight = height;
    if (scaleWidth && !both)
        width = Scale(c.Width(), by);
    if (scaleHeight && !bothDown)
        height = Scale(c.Height(), by);
    if (align == alNone && (anchors & AnchorBit(akRight)) && !(anchors & AnchorBit(akLeft)))
        left += oldWidth - width;
    if (align == alNone && (anchors & AnchorBit(akBottom)) && !(anchors & AnchorBit(akTop)))
        top += oldHeight - height;
    TControlBorderSpacing* s = c.BorderSpacing();
    s->SetLeft(Scale(s->Left(), by));
    s->SetTop(Scale(s->Top(), by));
    s->SetRight(Scale(s->Right(), by));
    s->SetBottom(Scale(s->Bottom(), by));
    s->SetAround(Scale(s->Around(), by));
    s->SetInnerBorder(Scale(s->InnerBorder(), by));
    TSizeConstraints* limits = c.Constraints();
    limits->SetMinWidth(Scale(limits->MinWidth(), by));
    limits->SetMaxWidth(Scale(limits->MaxWidth(), by));
    limits->SetMinHeight(Scale(limits->MinHeight(), by));
    limits->SetMaxHeight(Scale(limits->MaxHeight(), by));
    c.SetBounds(left, top, width, height);
    if (!c.ParentFont() && c.Font()->Height() != 0)
        c.Font()->SetHeight(Scale(c.Font()->Height(), by));
}

// The properties scaling changes, by the object that holds them.
bool Scaled(const formprops::TLeaf& leaf, const TComponent* root) {
    const std::string_view name = leaf.Prop->Name;
    if (leaf.Holder == root)
        return SameText(name, "Width") || SameText(name, "Height") ||
               SameText(name, "ClientWidth") || SameText(name, "ClientHeight");
    if (dynamic_cast<const TControl*>(leaf.Holder))
        return SameText(name, "Left") || SameText(name, "Top") || SameText(name, "Width") ||
               SameText(name, "Height") || SameText(name, "ClientWidth") ||
               SameText(name, "ClientHeight");
    if (dynamic_cast<const TFont*>(leaf.Holder))
        return SameText(name, "Height");
    return dynamic_cast<const TControlBorderSpacing*>(leaf.Holder) ||
           dynamic_cast<const TSizeConstraints*>(leaf.Holder);
}

} // namespace

int DesignPPI(const std::vector<const FormDocument*>& files) {
    int ppi = ScreenPPI;
    bool scaled = true;
    for (const FormDocument* doc : files) {
        if (doc->Flavour() != FormFlavour::Lazarus)
            return ScreenPPI;
        const FormObject& root = doc->Root();
        if (auto v = IntegerOf(root, "DesignTimePPI"))
            ppi = static_cast<int>(*v);
        else if (auto w = IntegerOf(root, "PixelsPerInch"))
            ppi = static_cast<int>(*w);
        if (const FormProperty* p = root.FindProperty("Scaled");
            p && p->Value().Kind() == FormValueKind::Identifier)
            scaled = !SameText(p->Value().AsIdentifier(), "False");
    }
    // A density no screen has is none.
    return scaled && ppi >= 24 && ppi <= 960 ? ppi : ScreenPPI;
}

void ScaleForm(TComponent* root, int FromPPI) {
    if (FromPPI == ScreenPPI)
        return;
    const double by = double(ScreenPPI) / FromPPI;
    // Each control from its file's place in its parent's: children, made after their parents,
    // before them.
    for (int i = root->ComponentCount() - 1; i >= 0; --i)
        if (auto* c = dynamic_cast<TControl*>(root->Components(i)); c && c->Parent())
            ScaleControl(*c, by);
    // The client sizes the file states are those its anchored children were placed in: scaled
    // with them, or the children would follow the difference to the unscaled size.
    auto scaleStated = [by](TComponent* component) {
        if (auto* w = dynamic_cast<TWinControl*>(component)) {
            if (w->LoadedClientWidth() >= 0)
                w->SetLoadedClientWidth(Scale(w->LoadedClientWidth(), by));
            if (w->LoadedClientHeight() >= 0)
                w->SetLoadedClientHeight(Scale(w->LoadedClientHeight(), by));
        }
    };
    scaleStated(root);
    for (int i = 0; i < root->ComponentCount(); ++i)
        scaleStated(root->Components(i));
    if (auto* form = dynamic_cast<TCustomForm*>(root)) {
        int64_t width = 0, height = 0;
        if (Published(form, "Width", width) && Published(form, "Height", height)) {
            SetOrdProp(form, GetPropInfo(form, "Width"), Scale(static_cast<int>(width), by));
            SetOrdProp(form, GetPropInfo(form, "Height"), Scale(static_cast<int>(height), by));
        }
        if (form->Font()->Height() != 0)
            form->Font()->SetHeight(Scale(form->Font()->Height(), by));
    }
}

FormValue FileValue(const formprops::TLeaf& Leaf, const TComponent* Root, int FilePPI,
                    FormValue Value) {
    if (FilePPI == ScreenPPI || Value.Kind() != FormValueKind::Integer || !Scaled(Leaf, Root))
        return Value;
    const int64_t v = Value.AsInteger();
    return FormValue::Integer(
        static_cast<int64_t>(std::nearbyint(double(v) * FilePPI / ScreenPPI)));
}

} // namespace formscaling
