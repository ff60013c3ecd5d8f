#pragma once
// TDataSource: the link between data-aware controls and a dataset.

#include "platform/db/dataset.h"

class TDataSource : public TComponent {
    ZV_CLASS(TDataSource, TComponent)

    explicit TDataSource(TComponent* AOwner);
    ~TDataSource() override;

    // Can be none; cleared when the dataset is destroyed, in whichever module it lives.
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* ADataSet);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    bool AutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool Value) { FAutoEdit = Value; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TDataSet* FDataSet = nullptr;
    bool FEnabled = true;
    bool FAutoEdit = true;
};
