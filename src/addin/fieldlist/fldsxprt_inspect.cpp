// The field list window's Object Inspector commands: the chosen fields, the dataset or the data
// source become the designer's selection, their module's designer brought forward first.

#include "addin/fieldlist/fldsxprt.h"

#include "addin/fieldlist/classas.h"

#include "addin/ide/exnotif.h"

#include "platform/controls/combobox.h"
#include "platform/controls/listbox.h"
#include "platform/db/datasource.h"

// Resolves a field name in steps: the dataset box's text names a TDataSource under DsRoot, its
// DataSet finds the field, and DsFormIntf turns that object into a designer interface. Any missing
// link ends in none, so callers must test the result.
IntfPtr<TIComponentInterface> TfrFieldList::GetFieldCI(const std::string& FieldName) {
    if (!FDsNotifier)
        return nullptr;
    // Comes before the check below, which reads the three values again after this call.
    CaptureDsInterfaces();
    if (!DsRootIntf || !DsRoot || !DsFormIntf)
        return nullptr;
    const std::string dsName = CmbDataset->Text();
    auto* source = dsName.empty() ? nullptr : ClassAs<TDataSource>(DsRoot->FindComponent(dsName));
    if (!source || !source->DataSet())
        return nullptr;
    TField* field = source->DataSet()->FindField(FieldName);
    if (!field)
        return nullptr;
    return DsFormIntf->GetComponentFromHandle(field);
}

void TfrFieldList::mnSelectFieldClick(TObject*) {
    if (!FDsNotifier)
        return;
    TIComponentInterface* root = FDsNotifier->GetComponentInterface();
    if (!root)
        return;
    // Comes before the loop, because showing the form also makes its root the selection; done
    // afterwards it would displace the chosen fields.
    root->ShowAndSelect();
    TStrings* items = lsFieldList->Items();
    for (int i = 0; i < items->Count(); ++i)
        if (lsFieldList->Selected(i))
            if (IntfPtr<TIComponentInterface> field = GetFieldCI(items->Strings(i)))
                field->Select();
}

void TfrFieldList::mnSelectDatasetClick(TObject*) {
    auto* source = ClassAs<TDataSource>(GetCurrentDataSource());
    if (!source || !source->DataSet() || !TlNotif)
        return;
    TDataSet* dataSet = source->DataSet();
    // The dataset may belong to another module than the data source, so the tracked modules are
    // asked in list order, and the first whose form knows the object wins.
    for (TFormNotifier* n : TlNotif->Notifiers) {
        if (!n)
            continue;
        TIFormInterface* form = n->GetFormInterface();
        if (!form)
            continue;
        if (IntfPtr<TIComponentInterface> found = form->GetComponentFromHandle(dataSet)) {
            if (TIComponentInterface* root = n->GetComponentInterface())
                root->ShowAndSelect();
            // Selected after the root is shown, so that the dataset is what stays selected.
            found->Select();
            return;
        }
    }
}

void TfrFieldList::mnSelectDataSourceClick(TObject*) {
    if (IntfPtr<TIComponentInterface> source = GetCurrentDataSourceInterface())
        source->ShowAndSelect();
}
