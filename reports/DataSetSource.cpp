#include "DataSetSource.h"

#include "GridExport.h"

bool ExportDataSet(const DataSet* dataSet, const QString& title)
{
    if (!dataSet) return false;
    return ExportDataSet(report::DataSetRowSource(dataSet), title);
}

bool ExportDataSetToFile(const DataSet* dataSet, const QString& fileName, const QString& title)
{
    if (!dataSet) return false;
    return ExportDataSetToFile(report::DataSetRowSource(dataSet), fileName, title);
}
