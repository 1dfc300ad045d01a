/*
 * Lets the program's data sets be used where reports and exports expect a row source, by mapping
 * field kinds to report types and wrapping the data set for the row source overloads that do the
 * export.
 */
#include "DataSetSource.h"

#include "GridExport.h"

namespace report {

FieldType FieldTypeOfKind(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Integer: case FieldKind::Decimal: case FieldKind::Float: case FieldKind::Boolean: return FieldType::Number;
    case FieldKind::Text: case FieldKind::Bytes: case FieldKind::Time: return FieldType::Text;
    case FieldKind::Date: return FieldType::Date;
    case FieldKind::DateTime: return FieldType::DateTime;
    }
    return FieldType::Unknown;
}

} // namespace report

bool ExportDataSet(const DataSet* dataSet, const QString& title, const QString& dialogTitle)
{
    // DataSetRowSource uses its pointer unchecked, so null has to stop here.
    if (!dataSet) return false;
    return ExportDataSet(report::DataSetRowSource(dataSet), title, dialogTitle);
}

bool ExportDataSetToFile(const DataSet* dataSet, const QString& fileName, const QString& title)
{
    if (!dataSet) return false;
    return ExportDataSetToFile(report::DataSetRowSource(dataSet), fileName, title);
}
