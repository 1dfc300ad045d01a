#pragma once
// Seeded names standing in the rows of data sets, translated in place for the
// windows. A translation that does not fit its field is told in an error box.
#include "Language.h"

class DataSet;

// Translates one field of the data set's current row in place (a browsing row is put
// into edit state, a read-only field made writable). A translation longer than the
// field's declared size (in GBK bytes) leaves it unchanged and shows an error box.
void TranslateFieldValue(DataSet& ds, int field);
void TranslateFieldValue(DataSet& ds, const QString& fieldName);
// Translates the named fields (comma-separated) in every row; with a values list
// (comma-separated) only the values found in it, compared without regard to case.
void TranslateListedValues(DataSet& ds, const QString& fieldNames, const QString& values = {});
void TranslateFieldValues(DataSet& ds, const QString& fieldNames);
void TranslateAccountNames(DataSet& ds, const QString& fieldNames);
void TranslateSubjectNames(DataSet& ds, const QString& fieldNames);
void TranslateExpenseKinds(DataSet& ds, const QString& fieldNames);
void TranslateAdminName(DataSet& ds, const QString& fieldNames);
// Translates the named fields in the rows that filter (joined to the data set's own
// filter) selects; no size test.
void TranslateFilteredValues(DataSet& ds, const QString& fieldNames, const QString& filter);
