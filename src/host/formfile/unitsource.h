#pragma once
// The part of a unit's Pascal source that the form designer keeps in step with the form: the
// declaration of the form's class,
//
//   TForm1 = class(TForm)
//     Label1: TLabel;              <- the first section, published by default: one field per
//     DBEdit1: TDBEdit;               component of the form, added and removed by the designer
//     procedure Button1Click(Sender: TObject);
//   private
//     ...
//   end;
//
// Comments ({ }, (* *), //) and strings are skipped as the compiler skips them; names are
// compared without regard to case.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace unitsource {

struct TFieldDecl {
    std::string Name;
    std::string Type;
};

struct TClassDecl {
    // The first class of the ancestor list ("TForm"; "TForm" also for "Vcl.Forms.TForm"); empty
    // for a class declared without one.
    std::string Ancestor;
    // The fields of the first section, in order.
    std::vector<TFieldDecl> Fields;
};

// The declaration of className (not a forward declaration); none when the unit has none.
std::optional<TClassDecl> FindClass(std::string_view unitText, std::string_view className);

struct TFieldChange {
    enum TKind { Add, Remove, Rename };
    TKind Kind;
    std::string Name;
    // Add: the field's type. Rename: the new name.
    std::string Value;
};

// The unit's text with the changes made to the first section of className's declaration, in
// order, as the original IDE makes them: a new field goes on a line of its own after the last
// field, indented like the fields before it, in the unit's line breaks; a removed field takes
// its line with it. A change with nothing to act on (adding a field that is declared, removing
// or renaming one that is not) is passed over; so is every change when the unit does not
// declare the class.
std::string ApplyFieldChanges(std::string_view unitText, std::string_view className,
                              std::span<const TFieldChange> changes);

// A method of the form's class as its first section declares it: "procedure Button1Click(Sender:
// TObject);" has the name Button1Click and the parameters "Sender: TObject", blanks between
// words made single.
struct TMethodDecl {
    std::string Name;
    std::string Params;
};

// The procedures declared in the first section of className's declaration, in order.
std::vector<TMethodDecl> PublishedMethods(std::string_view unitText, std::string_view className);

// The unit's text with a new event handler, as both IDEs write one: its declaration after the
// first section's last declaration, and an empty body
//
//   procedure TForm1.Button1Click(Sender: TObject);
//   begin
//
//   end;
//
// before the unit's initialization, finalization or final "end.". Unchanged when the class is
// not declared, or declares a method of that name already.
std::string AddMethod(std::string_view unitText, std::string_view className, std::string_view name,
                      std::string_view params);

// The published methods of className whose body is empty: nothing but blanks between its
// "begin" and "end".
std::vector<std::string> EmptyMethods(std::string_view unitText, std::string_view className);

// The unit's text without those methods: their declarations and their bodies, each body with the
// blank line that followed it.
std::string RemoveMethods(std::string_view unitText, std::string_view className,
                          std::span<const std::string> names);

} // namespace unitsource
