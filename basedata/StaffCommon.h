#pragma once
// Small pieces the base-data editors share.
#include <QString>

class DataSet;
class QLineEdit;
class QPushButton;

// Enter in a read-only lookup edit clicks its "......." button. The filter sits on
// the application, ahead of the window's own Enter rule, and lives with the edit.
void ClickOnEnter(QLineEdit* edit, QPushButton* button);

// The message of an empty required field: "【" caption "】" "不能为空", both translated.
QString EmptyFieldText(const QString& caption);

// True when the data set has no current row or the field is empty (blank text).
bool FieldIsEmpty(const DataSet& ds, const QString& field);
