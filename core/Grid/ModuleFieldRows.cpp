// Reading the column rows goes through the module metadata routines, so that a
// missing or broken definition is reported the way every window reports it.
#include "DataSet.h"
#include "Grid/GridLayout.h"
#include "DataRoutines.h"
#include "WindowCatalogue.h"

QList<SqlFieldRow> ReadModuleFieldRows(const QString& dataNo)
{
    // Rows read with the opening window's catalogue; none there is told by the read below.
    if (const WindowCatalogue* c = OpeningCatalogue();
        c && c->dataNo.compare(dataNo, Qt::CaseInsensitive) == 0 && !c->fields.isEmpty())
        return c->fields;
    QList<SqlFieldRow> rows;
    DataSet ds;
    OpenModuleFields(dataNo, ds);
    if (!ds.isActive())
        return rows;
    for (ds.first(); !ds.eof(); ds.next()) {
        SqlFieldRow r;
        r.serialNo = ds.fieldByName(QStringLiteral("SerialNo")).asInteger();
        r.sqFieldName = ds.fieldByName(QStringLiteral("SqFieldName")).asString();
        r.sqCFieldName = ds.fieldByName(QStringLiteral("SqCFieldName")).asString();
        r.fieldWidth = ds.fieldByName(QStringLiteral("FieldWidth")).asInteger();
        r.readFlag = ds.fieldByName(QStringLiteral("ReadFlag")).asInteger() == 1;
        r.visibleFlag = ds.fieldByName(QStringLiteral("VisibleFlag")).asInteger() == 1;
        r.fixFlag = ds.fieldByName(QStringLiteral("FixFlag")).asInteger() == 1;
        r.keyFlag = ds.fieldByName(QStringLiteral("KeyFlag")).asInteger() == 1;
        r.cClientName = ds.fieldByName(QStringLiteral("CClientName")).asString();
        r.clientWidth = ds.fieldByName(QStringLiteral("ClientWidth")).asInteger();
        r.clientVisibleFlag = ds.fieldByName(QStringLiteral("ClientVisibleFlag")).asInteger() == 1;
        rows << r;
    }
    return rows;
}

