#pragma once
// Grid columns from the module's column rows (XTSqlField) and the operator's layout
// written back to them.
#include "Grid/BrimGrid.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

struct SqlFieldRow {
    int serialNo = 0;
    QString sqFieldName;
    QString sqCFieldName;
    int fieldWidth = 0;
    bool readFlag = false;
    bool visibleFlag = true;
    bool fixFlag = false;
    bool keyFlag = false;
    QString cClientName;
    int clientWidth = 0;
    bool clientVisibleFlag = true;
};

// The column rows of a data number in SerialNo order, read the way the windows read
// them (a box says so when there are none).
QList<SqlFieldRow> ReadModuleFieldRows(const QString& dataNo);

// Least width of a column for its title: six pixels per character of the part after
// the first "|" (or of the whole title).
int TitleLeastWidth(const QString& caption);

// Columns of this schema that hold 1 for yes and 0 (or nothing) for no; the grid shows
// them as ticks. Compared without regard to case.
bool IsYesNoField(const QString& fieldName);

// One grid column per row, in row order: field SqFieldName, title the translation of
// CClientName, tag SerialNo, width ClientWidth (90 below 1) raised to the title's
// least width, read-only ReadFlag, visible ClientVisibleFlag; yes/no fields as ticks.
QList<TBrimGridColumn> GridColumnsFromFieldRows(const QList<SqlFieldRow>& rows);

// Replaces the rows of a data number by rows numbered in the grid's current column
// order with the current widths, in one transaction. Rows of columns the grid does
// not show from a stored row (tag 0 or unknown) are kept after the others in their
// old order, so no definition is lost. Returns false (after a box) when the data
// number has no rows, they cannot be read or the write fails (in a set older than the
// program: its refusal, OlderSetText).
bool SaveGridLayout(const QSqlDatabase& db, const QString& dataNo, const TBrimGrid& grid);
