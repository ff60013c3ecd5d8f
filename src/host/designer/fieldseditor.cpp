#include "host/designer/fieldseditor.h"

#include "host/designer/designchange.h"
#include "host/designer/designer.h"
#include "host/designer/undohistory.h"

#include "platform/classes/component.h"
#include "platform/classes/typinfo.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace host::fieldseditor {

namespace {

// "tblOrders" and "Sale Date" make tblOrdersSaleDate: the characters of no identifier go.
std::string FieldComponentName(const TFormDesigner& designer, const TDataSet& dataset,
                               const std::string& fieldName) {
    std::string name = dataset.Name();
    for (char c : fieldName)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
            name += c;
    std::string unique = name;
    for (int n = 1; designer.FindComponent(unique); ++n)
        unique = name + std::to_string(n);
    return unique;
}

TPropValue Reference(TFormDesigner& designer, TComponent* target) {
    TPropValue value;
    value.Kind = tkClass;
    value.Object = designer.InterfaceOf(target);
    return value;
}

// A field of the class, made by the designer as a user's new component, then named, given its
// field name and put into the dataset.
TField* MakeField(TFormDesigner& designer, TDataSet& dataset, const std::string& className,
                  const std::string& fieldName) {
    TClass cls = GetClass(className);
    if (!cls || !cls->InheritsFrom(TField::ClassInfo()))
        DatabaseError("'" + className + "' is no field class", &dataset);
    if (dataset.FindField(fieldName) && dataset.FindField(fieldName)->Owner() != &dataset)
        DatabaseError("Duplicate field name '" + fieldName + "'", &dataset);
    auto* field = dynamic_cast<TField*>(designer.CreateComponent(className, nullptr, 0, 0, 0, 0));
    if (!field)
        DatabaseError("A " + className + " cannot be made here", &dataset);
    designer.RenameComponent(field, FieldComponentName(designer, dataset, fieldName));
    designer.SetProperty(field, "FieldName", TPropValue::Str(fieldName));
    designer.SetProperty(field, "DataSet", Reference(designer, &dataset));
    return field;
}

} // namespace

std::vector<TField*> PersistentFields(const TDataSet& dataset) {
    std::vector<TField*> fields;
    for (TField* field : dataset.Fields())
        if (field->Owner() != &dataset)
            fields.push_back(field);
    return fields;
}

std::vector<std::string> AvailableFields(const TDataSet& dataset) {
    std::vector<std::string> names;
    const auto* db = dynamic_cast<const TDBDataSet*>(&dataset);
    if (!db)
        return names;
    for (const TColumnDesc& column : db->Columns()) {
        const TField* field = dataset.FindField(column.Name);
        if (!field || field->Owner() == &dataset)
            names.push_back(column.Name);
    }
    return names;
}

std::vector<TField*> AddFields(TFormDesigner& designer, TDataSet& dataset,
                               const std::vector<std::string>& names) {
    const auto* db = dynamic_cast<const TDBDataSet*>(&dataset);
    const std::vector<std::string> available = AvailableFields(dataset);
    std::vector<const TColumnDesc*> columns;
    for (const std::string& name : names) {
        const auto offered = std::find_if(available.begin(), available.end(),
                                          [&](const std::string& a) { return SameText(a, name); });
        if (!db || offered == available.end())
            DatabaseError("'" + name + "' is no column to add a field for", &dataset);
        for (const TColumnDesc& column : db->Columns())
            if (SameText(column.Name, name))
                columns.push_back(&column);
    }
    // The columns are copied: adding the first field opens the dataset again.
    std::vector<TColumnDesc> wanted;
    for (const TColumnDesc* column : columns)
        wanted.push_back(*column);
    TUndoStep step(designer.History());
    std::vector<TField*> made;
    for (const TColumnDesc& column : wanted) {
        const std::unique_ptr<TField> sample(MakeColumnField(nullptr, column));
        TField* field = MakeField(designer, dataset, sample->ClassName(), column.Name);
        if (sample->Size() != field->Size())
            designer.SetProperty(field, "Size", TPropValue::Ord(sample->Size()));
        made.push_back(field);
    }
    return made;
}

TField* NewField(TFormDesigner& designer, TDataSet& dataset, const std::string& fieldName,
                 const std::string& className, TNewFieldKind kind, int size,
                 const std::string& keyFields, TDataSet* lookupDataSet,
                 const std::string& lookupKeyFields, const std::string& lookupResultField) {
    if (Trim(fieldName).empty())
        DatabaseError("A new field needs a name", &dataset);
    if (kind == TNewFieldKind::Lookup && (!lookupDataSet || keyFields.empty() ||
                                          lookupKeyFields.empty() || lookupResultField.empty()))
        DatabaseError("A lookup field needs its key fields, its dataset, its lookup keys and "
                      "its result field",
                      &dataset);
    TUndoStep step(designer.History());
    TField* field = MakeField(designer, dataset, className, Trim(fieldName));
    if (size > 0)
        designer.SetProperty(field, "Size", TPropValue::Ord(size));
    if (kind == TNewFieldKind::Calculated) {
        designer.SetProperty(field, "FieldKind", TPropValue::Str("fkCalculated"));
    } else if (kind == TNewFieldKind::Lookup) {
        designer.SetProperty(field, "FieldKind", TPropValue::Str("fkLookup"));
        designer.SetProperty(field, "KeyFields", TPropValue::Str(keyFields));
        designer.SetProperty(field, "LookupDataSet", Reference(designer, lookupDataSet));
        designer.SetProperty(field, "LookupKeyFields", TPropValue::Str(lookupKeyFields));
        designer.SetProperty(field, "LookupResultField", TPropValue::Str(lookupResultField));
    }
    return field;
}

void DeleteFields(TFormDesigner& designer, const std::vector<TField*>& fields) {
    std::vector<TComponent*> components(fields.begin(), fields.end());
    designer.DeleteComponents(components);
}

void MoveFields(TFormDesigner& designer, TDataSet& dataset, const std::vector<TField*>& fields,
                int before) {
    designer.CheckChangeable();
    const std::vector<TField*> old = PersistentFields(dataset);
    for (const TField* field : fields)
        if (std::find(old.begin(), old.end(), field) == old.end())
            DatabaseError("'" + (field ? field->FieldName() : std::string()) +
                              "' is no persistent field of " + dataset.Name(),
                          &dataset);
    before = std::clamp(before, 0, static_cast<int>(old.size()));
    std::vector<TField*> order;
    std::vector<TField*> moved;
    int at = 0;
    for (int i = 0; i < static_cast<int>(old.size()); ++i) {
        const bool moves = std::find(fields.begin(), fields.end(), old[i]) != fields.end();
        if (moves)
            moved.push_back(old[i]);
        else
            order.push_back(old[i]);
        if (i < before && !moves)
            ++at;
    }
    order.insert(order.begin() + at, moved.begin(), moved.end());
    if (order == old)
        return;
    auto names = [](const std::vector<TField*>& list) {
        std::vector<std::string> result;
        for (const TField* field : list)
            result.push_back(field->Name());
        return result;
    };
    auto change =
        std::make_unique<TFieldOrderChange>(designer, dataset.Name(), names(old), names(order));
    TUndoStep step(designer.History());
    change->Redo();
    designer.History().Record(std::move(change));
}

} // namespace host::fieldseditor
