#pragma once
// Components and forms in the IDE's form designer, as an add-in sees them.

#include "toolsapi/intf.h"

#include "platform/classes/component.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/variant.h"
#include "platform/windows/wintypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TObject;
class TIComponentInterface;

// A property value crossing the interface. Kind says which member carries it.
struct TPropValue {
    TTypeKind Kind = tkUnknown;
    // Integers, characters, Int64, enumerations and sets (a bit mask), Booleans as 0 or 1.
    int64_t Ordinal = 0;
    // Strings; also the value's name for enumerations, and "[a,b]" for sets.
    std::string String;
    long double Float = 0;
    Variant Var;
    TMethod Method;
    // Object properties: an interface whose component object is the value; none for nil.
    IntfPtr<TIComponentInterface> Object;

    static TPropValue Str(std::string s) {
        TPropValue v;
        v.Kind = tkString;
        v.String = std::move(s);
        return v;
    }
    static TPropValue Ord(int64_t n) {
        TPropValue v;
        v.Kind = tkInteger;
        v.Ordinal = n;
        return v;
    }
    static TPropValue Real(long double x) {
        TPropValue v;
        v.Kind = tkFloat;
        v.Float = x;
        return v;
    }
};

// One object in a designer: a component the designed module holds, or an object reached through
// one of its properties (a font). An interface whose object has gone answers with none, zero or
// false.
class TIComponentInterface : public TInterface {
public:
    // The live object; none once it has gone.
    virtual TObject* GetComponentObject() = 0;
    // Whether the object is a visual control.
    virtual bool IsControl() = 0;
    // False when the class has no such published property (names compared without regard to
    // case).
    virtual bool GetProperty(const std::string& Name, TPropValue& Value) = 0;
    // False when the class has no such writable property, or the value's kind does not fit it.
    // A value the property's setter refuses raises its error.
    virtual bool SetProperty(const std::string& Name, const TPropValue& Value) = 0;
    // The child controls, in the order the parent holds them.
    virtual int GetChildCount() = 0;
    virtual IntfPtr<TIComponentInterface> GetChildComponent(int Index) = 0;
    // Makes it the designer's only selection.
    virtual bool Select() = 0;
    // Brings its designer's form to the front, makes that module the active one (its notifiers
    // hear form selected) and selects it.
    virtual bool ShowAndSelect() = 0;

    virtual std::string GetComponentType() = 0;
    // Deletes the component from its module; the interface stays valid to release.
    virtual bool Delete() = 0;
};

// Where a component would go and what it would be called, as create component would make it.
struct TCreationPlace {
    // The class as registered ("tpanel" asked for gives "TPanel").
    std::string ClassName;
    // The name the designer would give it.
    std::string Name;
    // The control that would hold it; none for a component that is no control (it goes on the
    // root).
    IntfPtr<TIComponentInterface> Parent;
    // In Parent's client coordinates, with the class's default size where one is asked for; a
    // component that is no control has its designer position and no size.
    TRect Bounds;
    // What the designer made to find the bounds, when it made one: a stand-alone copy of the
    // control as create component would make it (named, designing, in the parent's font), no
    // owner and no parent, so that no form hears of it. Can be none.
    std::unique_ptr<TComponent> Copy;
};

// The designer of one module's form or data module.
class TIFormInterface : public TInterface {
public:
    // The root component (the form or data module); none once the designer has gone.
    virtual IntfPtr<TIComponentInterface> GetFormComponent() = 0;
    // A component the root owns, by name compared without regard to case; none if absent.
    virtual IntfPtr<TIComponentInterface> FindComponent(const std::string& Name) = 0;
    // The interface of the object when it is the root or a component the root owns; none
    // otherwise (the object is only compared, never touched, so any address is safe).
    virtual IntfPtr<TIComponentInterface> GetComponentFromHandle(const TObject* Object) = 0;
    // The selection in the order it was made; with nothing selected the root counts as
    // selected, so index 0 always yields one.
    virtual IntfPtr<TIComponentInterface> GetSelComponent(int Index) = 0;
    // A new component of the registered class ClassName, owned by the root. A control lands in
    // the container of the current selection (the selected component when it is a container,
    // else the selected control's parent) at (Left, Top) in that container's client
    // coordinates; -1 for Width or Height means the class's default. Container none or the
    // root leaves the choice to the selection; a container control of this designer takes the
    // control itself. A component that is no control lands in the root. None for an unknown or
    // abstract class.
    virtual IntfPtr<TIComponentInterface> CreateComponent(TIComponentInterface* Container,
                                                          const std::string& ClassName, int Left,
                                                          int Top, int Width, int Height) = 0;

    virtual int GetSelCount() = 0;

    // As CreateComponent, but a control lands in Container itself, whatever is selected: the
    // root, or a container control of this designer. None when Container can take no control.
    virtual IntfPtr<TIComponentInterface> CreateComponentIn(TIComponentInterface* Container,
                                                            const std::string& ClassName, int Left,
                                                            int Top, int Width, int Height) = 0;
    // Where CreateComponentIn with these arguments would put a component now, and its name, by
    // the designer's own placement and naming rules; nothing is created, named or selected.
    // Taken tells of names to count as taken besides the designer's (those of components the
    // caller means to create first); none: only the designer's. False when CreateComponentIn
    // would create nothing.
    virtual bool QueryCreateComponentIn(TIComponentInterface* Container,
                                        const std::string& ClassName, int Left, int Top, int Width,
                                        int Height,
                                        const std::function<bool(const std::string&)>& Taken,
                                        TCreationPlace& Place) = 0;
    // Whether a component of the root could be named Name now: a valid identifier that no
    // component of the root, of an open form inherited from it or of an open form it inherits
    // from has, without regard to case.
    virtual bool IsNameFree(const std::string& Name) = 0;
    // Makes these components the designer's selection, in this order, as Shift-clicks make it;
    // false, with the selection unchanged, when the list is empty or one of them is neither
    // the root nor a component the root owns.
    virtual bool SetSelection(const std::vector<TIComponentInterface*>& Components) = 0;
};
