/*
 * Turns stored column rows into grid columns and writes an operator's rearranged grid back as
 * rows. The two directions meet in the column tag: it carries a row's SerialNo into the grid, and
 * saving uses it to find the row a column came from. Saving takes a copy of the old rows first,
 * then deletes and reinserts them inside one transaction, so the stored order and widths change
 * together or not at all.
 */
#include "Grid/GridLayout.h"

#include "DbError.h"
#include "Language.h"
#include "MessageBox.h"
#include "Rights.h"
#include "SharedRoutines.h"
#include "SqlUtil.h"

#include <QSqlRecord>

int TitleLeastWidth(const QString& caption) { return CaptionPixelWidth(TitleWidthPart(caption)); }

bool IsYesNoField(const QString& fieldName)
{
    static const QStringList fields{
        QStringLiteral("StopFlag"),   QStringLiteral("CountermanFlag"), QStringLiteral("RegistFlag"),
        QStringLiteral("SysFlag"),    QStringLiteral("SystemFlag"),     QStringLiteral("NewFlag"),
        QStringLiteral("ExcuteFlag"), QStringLiteral("CheckFlag"),      QStringLiteral("RedFlag"),
        QStringLiteral("FinishFlag"), QStringLiteral("MrpFlag")};
    return fields.contains(fieldName, Qt::CaseInsensitive);
}

QList<TBrimGridColumn> GridColumnsFromFieldRows(const QList<SqlFieldRow>& rows)
{
    QList<TBrimGridColumn> out;
    for (const SqlFieldRow& r : rows) {
        TBrimGridColumn c;
        c.fieldName = r.sqFieldName;
        c.title = TranslateText(r.cClientName);
        c.tag = r.serialNo;
        // A stored width below 1 counts as unset and becomes 90. The title's least width is
        // applied after that: with a title needing 120, a stored 0 ends as 120 and a stored 200
        // stays 200.
        c.width = r.clientWidth < 1 ? 90 : r.clientWidth;
        c.width = qMax(c.width, TitleLeastWidth(c.title));
        c.readOnly = r.readFlag;
        c.visible = r.clientVisibleFlag;
        c.yesNo = IsYesNoField(r.sqFieldName);
        out << c;
    }
    return out;
}

bool SaveGridLayout(const QSqlDatabase& db, const QString& dataNo, const TBrimGrid& grid)
{
    // The snapshot: the rows as stored before the save.
    QList<QSqlRecord> snapshot;
    try {
        QSqlQuery q = ExecQuery(db, QStringLiteral("select * from XTSqlField where DataNo=? order by SerialNo"), {dataNo});
        while (q.next())
            snapshot << q.record();
    } catch (const DbError&) {
        ShowInfoBox(TranslateText(QStringLiteral("存取数据库错误")) + QStringLiteral("！"));
        return false;
    }
    if (snapshot.isEmpty()) {
        ShowInfoBox(TranslateText(QStringLiteral("该模块没有SQL语句")) + QStringLiteral("！"));
        return false;
    }
    auto serialOf = [](const QSqlRecord& r) { return r.value(QStringLiteral("serialno")).toInt(); };

    QList<QPair<int, int>> order;     // snapshot row, width
    // Marks the rows already placed, so that each is written back once even when two columns carry
    // the same tag.
    QList<bool> used(snapshot.size(), false);
    const QList<TBrimGridColumn>& cols = grid.columns();
    for (int d : grid.columnsInDisplayOrder()) {
        const int tag = cols.at(d).tag;
        if (tag == 0)
            continue;
        for (int i = 0; i < snapshot.size(); ++i) {
            if (!used.at(i) && serialOf(snapshot.at(i)) == tag) {
                used[i] = true;
                order << qMakePair(i, grid.currentWidth(d));
                break;
            }
        }
    }
    for (int i = 0; i < snapshot.size(); ++i)
        if (!used.at(i))
            order << qMakePair(i, snapshot.at(i).value(QStringLiteral("clientwidth")).toInt());

    // The field list comes from the stored record itself, so fields this code does not name are
    // carried over as well. One statement serves every row, since all of them came from the same
    // select.
    const QSqlRecord& shape = snapshot.first();
    QStringList names, marks;
    for (int f = 0; f < shape.count(); ++f) {
        names << QuoteIdent(shape.fieldName(f));
        marks << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("insert into XTSqlField (%1) values (%2)").arg(names.join(u','), marks.join(u','));

    try {
        TransactionGuard tx(db);
        ExecQuery(db, QStringLiteral("delete from XTSqlField where DataNo=?"), {dataNo});
        int serial = 0;
        // Only three fields are set anew; the others are copied. SerialNo counts from 1 in the new
        // order, so rows numbered 5, 2, 9 on screen are stored as 1, 2, 3.
        for (const auto& [row, width] : order) {
            const QSqlRecord& r = snapshot.at(row);
            QVariantList values;
            for (int f = 0; f < r.count(); ++f) {
                const QString n = r.fieldName(f).toLower();
                if (n == QLatin1String("serialno"))
                    values << ++serial;
                else if (n == QLatin1String("clientwidth"))
                    values << width;
                else if (n == QLatin1String("datano"))
                    values << dataNo;
                else
                    values << r.value(f);
            }
            ExecQuery(db, insert, values);
        }
        tx.commit();
    } catch (const DbError& e) {
        // A set older than the program keeps its layout: its refusal in its own words.
        ShowErrorBox(IsOlderSetError(e) ? e.message() : TranslateText(QStringLiteral("存取数据库错误")) + QStringLiteral("！"));
        return false;
    }
    return true;
}
