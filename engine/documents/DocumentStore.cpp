/*
 * Opens, saves, deletes, copies and steps through documents made of a header row and, for kinds
 * with a line table, line rows. Saving an existing document replaces it: under the lock of
 * LockUnaudited() its rows are deleted and inserted again from the data sets in one transaction,
 * and then reopened. Refusals and database errors inside the transaction become the result's text.
 * copy() works on data sets alone, and its product gets a number when saved as new.
 */
#include "DocumentStore.h"

#include "DbError.h"
#include "FailureText.h"
#include "Language.h"
#include "Numbering.h"
#include "SqlUtil.h"
#include "documents/PostingService.h"

#include <QSqlQuery>

namespace {

struct DocumentStoreRefusal {
    QString text;
};

// PostgreSQL folds unquoted names to lower case but takes quoted ones literally, so the name is
// lowered before quoting.
QString Ident(const QString& table)
{
    return QuoteIdent(table.toLower());
}

QStringList Columns(const QSqlDatabase& db, const QString& table)
{
    QStringList columns;
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select column_name from information_schema.columns "
                                           "where table_schema = current_schema() and table_name = ?"),
                            {table.toLower()});
    while (q.next())
        columns << q.value(0).toString();
    return columns;
}

bool BlankLine(const DataSet& lines, int recNo)
{
    // A line set without a GoodsNo field gives index -1, and none of its lines count as blank.
    const int goods = lines.fieldIndex(QStringLiteral("GoodsNo"));
    return goods >= 0 && lines.valueAt(recNo, goods).toString().trimmed().isEmpty();
}

// One row of a data set into a table: the fields that are the table's columns,
// every value bound.
void InsertRow(const QSqlDatabase& db, const QString& table, const QStringList& columns, const DataSet& ds, int recNo,
               const QString& orderNo)
{
    QStringList names, marks;
    QVariantList values;
    for (int f = 0; f < ds.fieldCount(); ++f) {
        const QString lower = ds.fieldDef(f).name.toLower();
        // Fields the table lacks are skipped. So is a second field of the same name, as an insert
        // may not name a column twice.
        if (!columns.contains(lower) || names.contains(QuoteIdent(lower)))
            continue;
        names << QuoteIdent(lower);
        marks << QStringLiteral("?");
        // The number is forced in here, so header and lines agree whatever the data sets hold.
        values << (lower == QLatin1String("orderno") ? QVariant(orderNo) : SqlValue(ds.valueAt(recNo, f)));
    }
    ExecQuery(db,
              QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(Ident(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              values);
}

void SetAll(DataSet& ds, const QString& field, const QVariant& value)
{
    if (!ds.hasField(field))
        return;
    FieldSignalHold hold(ds);
    // This leaves the data set on its last record; copy() moves back to the first afterwards.
    for (int r = 0; r < ds.recordCount(); ++r) {
        ds.setRecNo(r);
        ds.edit();
        ds.setValue(field, value);
        ds.post();
    }
}

} // namespace

void DocumentStore::open(const QString& orderNo, DataSet& header, DataSet& lines) const
{
    const QSqlDatabase& db = session_.db;
    // An empty number still runs a query, so the data sets get their fields but no rows.
    const QString where = orderNo.isEmpty() ? QStringLiteral(" where false") : QStringLiteral(" where OrderNo = ?");
    const QVariantList values = orderNo.isEmpty() ? QVariantList() : QVariantList{orderNo};
    header.open(db, QStringLiteral("select * from %1").arg(Ident(kind_.headerTable)) + where, values);
    if (!kind_.lineTable.isEmpty())
        lines.open(db, QStringLiteral("select * from %1").arg(Ident(kind_.lineTable)) + where + QStringLiteral(" order by SerialNo"),
                   values);
}

StoreResult DocumentStore::save(DataSet& header, DataSet& lines, bool isNew) const
{
    StoreResult result;
    const QSqlDatabase& db = session_.db;
    header.checkBrowseMode();
    if (lines.isActive())
        lines.checkBrowseMode();
    QString orderNo = header.value(QStringLiteral("OrderNo")).toString().trimmed();
    try {
        TransactionGuard tx(db);
        if (isNew) {
            // With manual numbering the typed number is kept and only tested for being empty.
            // Otherwise the drawn number replaces whatever the header holds.
            if (session_.options.getBillType != kBillNoManual) {
                const NumberResult n = NewBillNo(session_, kind_.counter, 1);
                if (!n.ok())
                    throw DocumentStoreRefusal{TranslateText(QStringLiteral("取单号")) + TranslateText(QStringLiteral("失败"))
                                  + QStringLiteral("！")};
                orderNo = n.number;
            }
            if (orderNo.isEmpty())
                throw DocumentStoreRefusal{QStringLiteral("【") + TranslateText(QStringLiteral("单号")) + QStringLiteral("】")
                              + TranslateText(QStringLiteral("不能为空"))};
        } else {
            // The lock comes before the deletes, so the document cannot be audited between the
            // test and the rewrite.
            if (!PostingService::LockUnaudited(db, kind_, orderNo))
                throw DocumentStoreRefusal{TranslateText(QStringLiteral("该单已审核，不能修改或者删除。"))};
            if (!kind_.lineTable.isEmpty())
                ExecQuery(db, QStringLiteral("delete from %1 where OrderNo = ?").arg(Ident(kind_.lineTable)), {orderNo});
            // The whole row goes, so a column missing from the header data set would lose its
            // stored value. Header sets should therefore come from open(), which selects every
            // column.
            ExecQuery(db, QStringLiteral("delete from %1 where OrderNo = ?").arg(Ident(kind_.headerTable)), {orderNo});
        }
        InsertRow(db, kind_.headerTable, Columns(db, kind_.headerTable), header, header.recNo(), orderNo);
        if (lines.isActive() && !kind_.lineTable.isEmpty()) {
            // The column list is read once for all lines, sparing a catalogue query per row.
            const QStringList columns = Columns(db, kind_.lineTable);
            for (int r = 0; r < lines.recordCount(); ++r)
                if (!BlankLine(lines, r))
                    InsertRow(db, kind_.lineTable, columns, lines, r, orderNo);
        }
        // The commit precedes the reopening below, which therefore shows stored values, including
        // any the database filled in.
        tx.commit();
    } catch (const DocumentStoreRefusal& r) {
        result.text = r.text;
        return result;
    } catch (const DbError& e) {
        result.text = SaveFailureText(e);
        return result;
    }
    // Written: the data sets show the document as stored, numbered.
    open(orderNo, header, lines);
    result.ok = true;
    result.orderNo = orderNo;
    return result;
}

StoreResult DocumentStore::remove(const QString& orderNo) const
{
    StoreResult result;
    const QSqlDatabase& db = session_.db;
    try {
        TransactionGuard tx(db);
        if (!PostingService::LockUnaudited(db, kind_, orderNo))
            throw DocumentStoreRefusal{TranslateText(QStringLiteral("该单已审核，不能修改或者删除。"))};
        if (!kind_.lineTable.isEmpty())
            ExecQuery(db, QStringLiteral("delete from %1 where OrderNo = ?").arg(Ident(kind_.lineTable)), {orderNo});
        ExecQuery(db, QStringLiteral("delete from %1 where OrderNo = ?").arg(Ident(kind_.headerTable)), {orderNo});
        tx.commit();
    } catch (const DocumentStoreRefusal& r) {
        result.text = r.text;
        return result;
    } catch (const DbError& e) {
        // The context tells FailureText() that a deletion failed, not a save.
        FailureContext context;
        context.action = FailedAction::Delete;
        result.text = FailureText(e, context);
        return result;
    }
    result.ok = true;
    result.orderNo = orderNo;
    return result;
}

void DocumentStore::copy(DataSet& header, DataSet& lines, DataSet& newHeader, DataSet& newLines)
{
    header.checkBrowseMode();
    newHeader.cloneStructure(header);
    newHeader.append();
    {
        FieldSignalHold hold(newHeader);
        // The structure was cloned, so index f means the same field in both sets. An empty source
        // leaves the appended row blank.
        for (int f = 0; f < header.fieldCount() && !header.isEmpty(); ++f)
            newHeader.setValue(f, header.value(f));
    }
    newHeader.post();
    // A copy starts as a new document: no number, no audit or reversal stamp.
    FieldSignalHold hold(newHeader);
    newHeader.edit();
    // Kinds differ in their fields, so each name is tested first. Names, dates and links become
    // null, while the flags below become 0.
    for (const char* f : {"OrderNo", "CheckMan", "CheckDate", "RedMan", "RedDate", "BillOrderNo"})
        if (newHeader.hasField(QLatin1String(f)))
            newHeader.setValue(QLatin1String(f), QVariant());
    for (const char* f : {"CheckFlag", "RedFlag", "HasRed"})
        if (newHeader.hasField(QLatin1String(f)))
            newHeader.setValue(QLatin1String(f), 0);
    newHeader.post();
    if (!lines.isActive())
        return;
    lines.checkBrowseMode();
    newLines.cloneFrom(lines, true);
    // Walking backwards keeps the remaining indexes valid: deleting record 2 turns record 3 into
    // record 2, which a forward walk would skip.
    for (int r = newLines.recordCount() - 1; r >= 0; --r) {
        if (BlankLine(newLines, r)) {
            newLines.setRecNo(r);
            newLines.deleteRecord();
        }
    }
    SetAll(newLines, QStringLiteral("OrderNo"), QVariant());
    if (!newLines.isEmpty())
        newLines.first();
}

QString DocumentStore::navigate(DocumentMove move, const QString& current) const
{
    const QString table = Ident(kind_.headerTable);
    QVariant v;
    // Every query uses the "C" collation, so first, last and neighbours follow one byte order
    // whatever the database's locale. With A1, A2 and A10 stored, the order is A1, A10, A2, and
    // Next from A1 gives A10.
    switch (move) {
    case DocumentMove::First:
        v = ScalarQuery(session_.db, QStringLiteral("select min(OrderNo collate \"C\") from %1").arg(table));
        break;
    case DocumentMove::Last:
        v = ScalarQuery(session_.db, QStringLiteral("select max(OrderNo collate \"C\") from %1").arg(table));
        break;
    case DocumentMove::Prior:
        v = ScalarQuery(session_.db,
                        QStringLiteral("select max(OrderNo collate \"C\") from %1 where OrderNo collate \"C\" < ?").arg(table),
                        {current});
        break;
    case DocumentMove::Next:
        v = ScalarQuery(session_.db,
                        QStringLiteral("select min(OrderNo collate \"C\") from %1 where OrderNo collate \"C\" > ?").arg(table),
                        {current});
        break;
    }
    // min and max return one null row when nothing qualifies, so moving past either end gives an
    // empty string.
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}
