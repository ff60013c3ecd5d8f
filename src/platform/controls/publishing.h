#pragma once
// The published properties that many control classes share, declared once. A class publishes
// the ones it has, in its ZV_IMPLEMENT_CLASS block; a class that lacks a property (an edit has
// no Caption) simply does not call its helper.

#include "platform/classes/published.h"
#include "platform/controls/actionlist.h"
#include "platform/controls/control.h"
#include "platform/controls/menu.h"
#include "platform/controls/wincontrol.h"

#include <string>

namespace zv_types {
const TTypeInfo* Align();
const TTypeInfo* Anchors();
const TTypeInfo* Alignment();
const TTypeInfo* TextLayout();
const TTypeInfo* BevelCut();
const TTypeInfo* BorderStyle();
const TTypeInfo* ScrollStyle();
const TTypeInfo* EditCharCase();
} // namespace zv_types

// The accessors are called from outside the class, so T must make Caption and SetCaption public;
// TPanel and TTabSheet do so with using declarations.
template <class T> void PublishCaption(TClassBuilder<T>& b) {
    b.Str(
        "Caption", [](T& c) { return c.Caption(); },
        [](T& c, const std::string& v) { c.SetCaption(v); });
}

template <class T> void PublishAction(TClassBuilder<T>& b) {
    b.template Object<TCustomAction>("Action", &T::Action, &T::SetAction);
}

template <class T> void PublishText(TClassBuilder<T>& b) {
    b.Str(
        "Text", [](T& c) { return c.Text(); }, [](T& c, const std::string& v) { c.SetText(v); });
}

template <class T> void PublishAlign(TClassBuilder<T>& b) {
    b.Enum("Align", zv_types::Align(), &T::Align, &T::SetAlign, alNone);
}

template <class T> void PublishAnchors(TClassBuilder<T>& b) {
    b.Set("Anchors", zv_types::Anchors(), &T::Anchors, &T::SetAnchors, DefaultAnchors);
}

template <class T> void PublishColor(TClassBuilder<T>& b, TColor Default) {
    // A colour taken from the parent is not the control's own, so it is stored only while
    // ParentColor is off.
    b.Int("Color", &T::Color, &T::SetColor, Default).Stored([](TObject* o) {
        return !static_cast<T*>(o)->ParentColor();
    });
}

// The default is a parameter because classes differ: panels and edits pass false, radio buttons
// and radio groups true.
template <class T> void PublishParentColor(TClassBuilder<T>& b, bool Default) {
    b.Bool("ParentColor", &T::ParentColor, &T::SetParentColor, Default);
}

template <class T> void PublishEnabled(TClassBuilder<T>& b) {
    b.Bool("Enabled", &T::Enabled, &T::SetEnabled, true);
}

template <class T> void PublishFont(TClassBuilder<T>& b) {
    b.template Object<TFont>(
         "Font", [](T& c) { return c.Font(); }, [](T& c, TFont* f) { c.SetFont(f); })
        .Stored([](TObject* o) { return !static_cast<T*>(o)->ParentFont(); });
}

template <class T> void PublishParentFont(TClassBuilder<T>& b) {
    b.Bool("ParentFont", &T::ParentFont, &T::SetParentFont, true);
}

template <class T> void PublishHints(TClassBuilder<T>& b) {
    b.Bool("ParentShowHint", &T::ParentShowHint, &T::SetParentShowHint, true);
    // ShowHint counts as the control's own value only while ParentShowHint is off.
    b.Bool("ShowHint", &T::ShowHint, &T::SetShowHint, false).Stored([](TObject* o) {
        return !static_cast<T*>(o)->ParentShowHint();
    });
}

template <class T> void PublishPopupMenu(TClassBuilder<T>& b) {
    b.template Object<TPopupMenu>("PopupMenu", &T::PopupMenu, &T::SetPopupMenu);
}

template <class T> void PublishVisible(TClassBuilder<T>& b, bool Default = true) {
    b.Bool("Visible", &T::Visible, &T::SetVisible, Default);
}

// TabStopDefault follows the constructor: TPageControl turns its tab stop on and passes true,
// while a radio button starts unchecked, without one, and passes false.
template <class T> void PublishTabs(TClassBuilder<T>& b, bool TabStopDefault) {
    b.Int("TabOrder", &T::TabOrder, &T::SetTabOrder, -1);
    b.Bool("TabStop", &T::TabStop, &T::SetTabStop, TabStopDefault);
}

// Kept apart from the mouse events because some classes publish only one of the groups; a radio
// group has OnClick without OnDblClick and so declares it by hand.
template <class T> void PublishClickEvents(TClassBuilder<T>& b) {
    b.template Event<TNotifyEvent>("OnClick", "TNotifyEvent", &T::OnClick);
    b.template Event<TNotifyEvent>("OnDblClick", "TNotifyEvent", &T::OnDblClick);
}

template <class T> void PublishMouseEvents(TClassBuilder<T>& b) {
    b.template Event<TMouseEvent>("OnMouseDown", "TMouseEvent", &T::OnMouseDown);
    b.template Event<TMouseMoveEvent>("OnMouseMove", "TMouseMoveEvent", &T::OnMouseMove);
    b.template Event<TMouseEvent>("OnMouseUp", "TMouseEvent", &T::OnMouseUp);
}

template <class T> void PublishKeyEvents(TClassBuilder<T>& b) {
    // OnEnter and OnExit come with the key events, so a class that calls this helper must not
    // declare them again. Panels, tab sheets and radio groups have no key events here and list the
    // two themselves.
    b.template Event<TNotifyEvent>("OnEnter", "TNotifyEvent", &T::OnEnter);
    b.template Event<TNotifyEvent>("OnExit", "TNotifyEvent", &T::OnExit);
    b.template Event<TKeyEvent>("OnKeyDown", "TKeyEvent", &T::OnKeyDown);
    b.template Event<TKeyPressEvent>("OnKeyPress", "TKeyPressEvent", &T::OnKeyPress);
    b.template Event<TKeyEvent>("OnKeyUp", "TKeyEvent", &T::OnKeyUp);
}

// Align, Anchors, Enabled, Font, ParentFont, hints, PopupMenu and Visible: what nearly every
// visual class publishes.
template <class T> void PublishCommon(TClassBuilder<T>& b) {
    // Caption, Color and the tab properties stay with the caller, since not every class has them
    // and their defaults vary.
    PublishAlign(b);
    PublishAnchors(b);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    PublishVisible(b);
}

// What every plain edit publishes (TEdit and the masked edits); TDBEdit adds its data
// properties among them in their alphabetical places.
template <class T> void PublishEditCommon(TClassBuilder<T>& b) {
    PublishAnchors(b);
    b.Bool("AutoSelect", &T::AutoSelect, &T::SetAutoSelect, true);
    b.Bool("AutoSize", &T::AutoSize, &T::SetAutoSize, true);
    b.Enum("BorderStyle", zv_types::BorderStyle(), &T::BorderStyle, &T::SetBorderStyle, bsSingle);
    b.Enum("CharCase", zv_types::EditCharCase(), &T::CharCase, &T::SetCharCase, ecNormal);
    // Edits start with the window colour and do not follow the parent, hence the pair of clWindow
    // here and false for ParentColor below.
    PublishColor(b, clWindow);
    PublishEnabled(b);
    PublishFont(b);
    b.Int("MaxLength", &T::MaxLength, &T::SetMaxLength, 0);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false);
    PublishTabs(b, true);
    PublishText(b);
    PublishVisible(b);
    b.template Event<TNotifyEvent>("OnChange", "TNotifyEvent", &T::OnChange);
    PublishClickEvents(b);
    PublishKeyEvents(b);
    PublishMouseEvents(b);
}

// What every panel publishes (TPanel, and the panels that lay out or hold more).
template <class T> void PublishPanelCommon(TClassBuilder<T>& b) {
    PublishAlign(b);
    b.Enum("Alignment", zv_types::Alignment(), &T::Alignment, &T::SetAlignment, taCenter);
    PublishAnchors(b);
    b.Enum("BevelInner", zv_types::BevelCut(), &T::BevelInner, &T::SetBevelInner, bvNone);
    b.Enum("BevelOuter", zv_types::BevelCut(), &T::BevelOuter, &T::SetBevelOuter, bvRaised);
    b.Int("BevelWidth", &T::BevelWidth, &T::SetBevelWidth, 1);
    b.Int("BorderWidth", &T::BorderWidth, &T::SetBorderWidth, 0);
    b.Enum("BorderStyle", zv_types::BorderStyle(), &T::BorderStyle, &T::SetBorderStyle, bsNone);
    PublishCaption(b);
    PublishColor(b, clBtnFace);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    PublishTabs(b, false);
    PublishVisible(b);
    PublishClickEvents(b);
    b.template Event<TNotifyEvent>("OnEnter", "TNotifyEvent", &T::OnEnter);
    b.template Event<TNotifyEvent>("OnExit", "TNotifyEvent", &T::OnExit);
    PublishMouseEvents(b);
    b.template Event<TNotifyEvent>("OnResize", "TNotifyEvent", &T::OnResize);
}
