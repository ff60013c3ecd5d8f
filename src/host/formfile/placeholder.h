#pragma once
// Components of classes that the stand-in does not have (TIBQuery, TDBGridEh, TcxButton, a
// frame). What the form file's object looks like decides what stands in for it:
// - an object with a size (Width or Height; FireMonkey's Size or Position) or with controls
//   inside is a placeholder control:
//   a box at its bounds, aligned and anchored as the file says, holding its children;
// - an object whose class reads as a dataset's, or that holds persistent fields, is a
//   placeholder dataset: its fields are listed as any dataset's are;
// - an object whose class reads as a field's is a placeholder field, with the properties every
//   field has and the data type its class name tells;
// - anything else is a placeholder component, shown as an icon where its Left and Top put it.
// Each answers to the class name of the form file. A placeholder control, dataset or field
// takes the properties it knows from the file and keeps the rest there as read; a placeholder
// component takes none. None of the classes is registered: GetClass does not find them and the
// palette does not offer them.

#include "formtext/formdoc.h"

#include "platform/classes/component.h"
#include "platform/controls/graphiccontrol.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"

#include <string_view>

class TPlaceholderComponent : public TComponent {
public:
    // The metaclass shared by every placeholder component; its instances report their file's
    // class.
    static TClass ClassInfo();
    // fileClass comes from PlaceholderClass.
    TPlaceholderComponent(TComponent* AOwner, TClass fileClass);
    TClass ClassType() const override { return FClass; }

private:
    TClass FClass;
};

// A windowed box. It takes new controls (csAcceptsControls) only when it holds controls in its
// file or its class is one of the usual containers (IsContainerClassName).
class TPlaceholderControl : public TCustomControl {
public:
    static TClass ClassInfo();
    TPlaceholderControl(TComponent* AOwner, TClass fileClass, bool acceptsControls);
    TClass ClassType() const override { return FClass; }

protected:
    // Where the real class puts its children is its own affair, which the stand-in does not
    // know: they stay where the file has them, whatever their Align says.
    void AlignControls(TRect& Rect) override { (void)Rect; }

private:
    TClass FClass;
};

class TPlaceholderDataSet : public TDataSet {
public:
    static TClass ClassInfo();
    TPlaceholderDataSet(TComponent* AOwner, TClass fileClass);
    TClass ClassType() const override { return FClass; }

private:
    TClass FClass;
};

class TPlaceholderField : public TField {
public:
    static TClass ClassInfo();
    TPlaceholderField(TComponent* AOwner, TClass fileClass);
    TClass ClassType() const override { return FClass; }
    TFieldType DataType() const override { return FDataType; }

protected:
    int GetDefaultWidth() const override;
    // Any size: the stand-in does not know the real class's limits, and the file had it.
    void CheckTypeSize(int) const override {}

private:
    TClass FClass;
    TFieldType FDataType;
};

enum class TPlaceholderKind { Component, Control, DataSet, Field };

// What stands in for an object of a class the stand-in lacks (see the top of this file).
TPlaceholderKind PlaceholderKindOf(const FormObject& object);
// A new placeholder of that kind for the object, owned by AOwner. childrenBuilt: whether the
// object's children become components of their own, so that the controls among them are the
// placeholder's (not so for the parts kept inside an inline entry).
TComponent* CreatePlaceholder(TComponent* AOwner, const FormObject& object,
                              bool childrenBuilt = true);
// Whether a class of that name is one of the usual containers of the two component libraries
// or of their third-party kin (panels, group boxes, scroll boxes, frames, pages, layouts, tab
// controls, flow and grid panels), by its name's ending.
bool IsContainerClassName(std::string_view className);

// The metaclass standing for an unknown class of that name and kind, derived from the kind's
// class above: without published properties of its own and without factory. One per name and
// kind for the life of the process, as compiled classes are.
TClass PlaceholderClass(std::string_view className,
                        TPlaceholderKind kind = TPlaceholderKind::Component);
// The data type a field class's name tells ("TIBStringField" is a string field); ftUnknown
// when it tells none.
TFieldType FieldTypeOfClassName(std::string_view className);
// Whether the object stands for a class the stand-in lacks, of any kind.
bool IsPlaceholder(const TObject* object);
// A placeholder control of no width or no height stands as its real class would: an aligned one
// takes the room its file's aligned neighbours leave it (a ribbon that sizes itself at run time,
// stored 0 high), any other one the least room that shows it and takes a click. The file keeps
// its own size. For the controls of root, once read from a Delphi file.
void GiveEmptyPlaceholdersRoom(TComponent* root);
// Whether the form file's properties of the object are kept as read, never set on it and never
// written from it: a placeholder component's.
bool KeepsPropertiesAsRead(const TObject* object);
