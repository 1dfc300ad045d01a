#pragma once
// The values the program itself writes into a column, by the column's name: the kinds,
// states and stamps it writes, the fixed choices of its editors, and the entries every
// account set's lookup tables start with. Known without reading the rows, so a list
// shows them in the operator's language however long it is; a value outside them (a
// kind a firm added) shows as it was typed.
#include <QString>
#include <QStringList>

// The values of a column by its name (case does not count); empty when none are known.
QStringList SeededValuesOf(const QString& field);
