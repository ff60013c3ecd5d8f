#include "platform/db/datasource.h"

#include "platform/classes/published.h"

ZV_IMPLEMENT_CLASS(TDataSource, [](auto& b) {
    b.Bool("AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit, true);
    b.template Object<TDataSet>("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
    b.Bool("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled, true);
})

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource() = default;

void TDataSource::SetDataSet(TDataSet* ADataSet) {
    // The dataset may live in another module, whose destruction no owner broadcast reaches.
    ChangeReference(FDataSet, ADataSet);
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // The dataset is already being destroyed, so the pointer is just cleared, without SetDataSet's
    // unregistering.
    if (Operation == opRemove && AComponent == FDataSet)
        FDataSet = nullptr;
}
