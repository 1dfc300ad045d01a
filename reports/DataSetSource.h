#pragma once
// The program's data sets as row sources of reports and exports: the rows the data
// set shows (its filter and sort applied), fields by the names the statement gave.
#include "DataSet.h"
#include "RowSource.h"

#include <QPointer>

class QTableView;

namespace report {

FieldType FieldTypeOfKind(FieldKind kind);

class DataSetRowSource : public RowSource {
public:
    explicit DataSetRowSource(const DataSet* ds) : ds_(ds) {}
    QStringList fieldNames() const override { return ds_->fieldNames(); }
    int rowCount() const override { return ds_->recordCount(); }
    QVariant value(int row, int field) const override { return ds_->valueAt(row, field); }
    FieldType fieldType(int field) const override { return FieldTypeOfKind(ds_->fieldDef(field).kind); }
    bool fieldMasked(int field) const override { return ds_->fieldDef(field).displayFormat.contains(QLatin1Char('*')); }

private:
    const DataSet* ds_;
};

} // namespace report

// A data set: every field a column titled by its field name in the statement's
// letter case. False when the data set is empty, no file was chosen or it could not
// be written (said in an error box). dialogTitle: see GridExport.h.
bool ExportDataSet(const DataSet* dataSet, const QString& title, const QString& dialogTitle = {});
bool ExportDataSetToFile(const DataSet* dataSet, const QString& fileName, const QString& title);
