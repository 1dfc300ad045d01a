#pragma once
// Routines documents and editors share on the rows of their data sets in memory
// (filter, blank lines, tick columns, copies, row tests). None of them talks to the
// database; changes reach it when the caller writes the data set back.
#include "DataSet.h"

// Filtering off, the text set, filtering on; an empty text shows every row.
void SetFilter(DataSet& ds, const QString& filter);
// Deletes the rows whose field is null or empty text, then shows all rows again.
void DeleteEmptyRows(DataSet& ds, const QString& field);
// Appends blank rows until the data set holds rowCount rows, then goes to the first.
void FillBlankRows(DataSet& ds, int rowCount);
// Deletes every shown row.
void ClearDataSet(DataSet& ds);
// The field takes 1 in every row when flag is 1, else 0 (a tick column).
void SetFieldForAllRows(DataSet& ds, int flag, const QString& field);
// While the target is editing or inserting: every source row in turn copies the fields
// the target also has into the target's current row (the last row's values remain).
void CopyRowsIntoRecord(DataSet& source, DataSet& target);
// The largest integer value of the field over the shown rows; 0 when none is larger.
int MaxIntInDataSet(DataSet& ds, const QString& field);
// True when at least two shown rows hold the value as the field's text (case-sensitive).
bool ValueIsDuplicated(DataSet& ds, const QString& field, const QString& value);
