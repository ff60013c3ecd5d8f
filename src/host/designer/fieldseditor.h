#pragma once
// The Fields Editor of a dataset on a designed form or data module: its persistent fields in
// order, the columns of its open database that are not persistent yet, and the gestures that
// add, make and delete persistent fields, each one undoable step of the designer. Persistent
// fields are components of the form, written into its file inside their dataset's object.

#include <string>
#include <vector>

class TDataSet;
class TField;

namespace host {

class TFormDesigner;

namespace fieldseditor {

// The dataset's fields that are the form's components, in the dataset's order.
std::vector<TField*> PersistentFields(const TDataSet& dataset);
// Add Fields...: the columns the dataset's open database has that no persistent field reads,
// in the columns' order; none while the dataset is closed.
std::vector<std::string> AvailableFields(const TDataSet& dataset);
// Adds a persistent field per column named, of the class its type asks for, named as both IDEs
// name it (the dataset's name and the field's); one step. Raises EDatabaseError for a name that
// is no available column.
std::vector<TField*> AddFields(TFormDesigner& designer, TDataSet& dataset,
                               const std::vector<std::string>& names);
enum class TNewFieldKind { Data, Calculated, Lookup };
// New Field...: a field of the class (TStringField, TIntegerField, ...) and kind; one step.
// Raises EDatabaseError for a class that is no field class, a name the dataset has already, or
// a lookup field without its lookup dataset, key fields and result field.
TField* NewField(TFormDesigner& designer, TDataSet& dataset, const std::string& fieldName,
                 const std::string& className, TNewFieldKind kind, int size = 0,
                 const std::string& keyFields = {}, TDataSet* lookupDataSet = nullptr,
                 const std::string& lookupKeyFields = {},
                 const std::string& lookupResultField = {});
// Deletes persistent fields; one step.
void DeleteFields(TFormDesigner& designer, const std::vector<TField*>& fields);
// Moves persistent fields, in the order they have, to stand before the one at place `before`
// in PersistentFields (its count: after the last), as a drag in the editor's list does; one
// step, none when the order stays. Raises EDatabaseError for a field that is no persistent
// field of the dataset.
void MoveFields(TFormDesigner& designer, TDataSet& dataset, const std::vector<TField*>& fields,
                int before);

} // namespace fieldseditor

} // namespace host
