#pragma once
// Reading Access (.mdb) files through mdbtools, read only. Files without a database
// password only: Jet's password cannot be given to mdbtools, so a protected or
// damaged file fails to open like any unreadable one.
#include "Workbook.h"

#include <QStringList>

namespace report {

// Tables of the file in catalogue order, system tables left out. Throws ExportError
// when the file cannot be read.
QStringList AccessTableNames(const QString& fileName);
// One table as a sheet: the first row the column names, then the rows; texts and
// numbers as texts, dates as QDateTime, nulls and empty texts invalid. Throws
// ExportError when the file or the table cannot be read.
Sheet ReadAccessTable(const QString& fileName, const QString& table);

} // namespace report
