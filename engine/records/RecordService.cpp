/*
 * Saves or deletes one table row in a single transaction and draws the numbers a save needs.
 * SaveRecord checks the right, locks the table's numbers, stamps the row, runs the hooks around
 * the write, commits and then marks the row written. NextChangeNumber and NextRecordKey read the
 * largest value and add one, so LockRecordNumbers must come first, or two sessions could draw the
 * same number. DeleteRecord has the same frame but draws nothing and takes no such lock.
 */
#include "RecordService.h"

#include "DbError.h"
#include "ModuleMeta.h"
#include "Numbering.h"
#include "SqlUtil.h"
#include "UserLog.h"

// The name is lower-cased, so JBGoods and jbgoods share one lock.
void LockRecordNumbers(const QSqlDatabase& db, const QString& table)
{
    // A transaction-level advisory lock keyed on the table: it conflicts only with
    // other draws on the same table, not with documents updating its rows.
    ExecQuery(db, QStringLiteral("select pg_advisory_xact_lock(hashtext(?))"),
              {QStringLiteral("record-numbers:") + table.toLower()});
}

int NextChangeNumber(const QSqlDatabase& db, const QString& table)
{
    const QVariant v = ScalarQuery(db, QStringLiteral("select max(%1) from %2")
                                           .arg(QuotedColumn(db, table, QStringLiteral("DownLogNo")),
                                                QuotedTable(db, table)));
    if (!v.isValid() || v.isNull())
        return 1;
    return int(v.toLongLong()) + 1;
}

QString NextRecordKey(const QSqlDatabase& db, const QString& table, const QString& keyField, const QString& orgCode,
                      int width)
{
    // A key longer than its column would reach the server only to be refused there.
    if (const int column = KeyColumnWidth(db, table, keyField); column > 0 && orgCode.size() + width > column)
        throw DbError(KeyPastColumnText(column), QString(), DbFailure::Other);
    const QString max = LargestSerialKey(db, table, keyField, orgCode, width);
    // No key of this shape yet: code 01 and width 6 give 01000001.
    if (max.isEmpty())
        return orgCode + QString(qMax(width - 1, 0), QLatin1Char('0')) + QLatin1Char('1');
    // Going on would carry into the organisation code and hand out another
    // organisation's keys.
    if (max.right(width) == QString(width, QLatin1Char('9')))
        throw DbError(QStringLiteral("【") + QStringLiteral("表序号") + QStringLiteral("】") + QStringLiteral("已达到最大值")
                          + QStringLiteral(" : ") + max,
                      QString(), DbFailure::Other);
    // The serial still has room, so the carry stays inside it: 01000999 becomes 01001000. From
    // 01999999 it would have reached 02000000, which the test above refuses.
    return IncrementDigits(max);
}

QString SaveRecord(const Session& session, DataSet& row, const RecordSave& how)
{
    QSqlDatabase db = session.db;
    if (!how.moduleNo.isEmpty())
        RequireRight(session, how.moduleNo, how.isNew ? QStringLiteral("bAdd") : QStringLiteral("bEdit"));
    else
        RequireCurrentSet(session);
    const QString table = how.table.isEmpty() ? row.updateTable() : how.table;
    if (row.state() == DataSet::State::Browse) {
        if (row.isEmpty())
            row.append();
        else
            row.edit();
    }
    TransactionGuard tx(db);
    LockRecordNumbers(db, table);
    if (row.hasField(QStringLiteral("DownLogNo")))
        row.setValue(QStringLiteral("DownLogNo"), NextChangeNumber(db, table));
    // The key is set before the hooks run, because they write rows that carry it.
    if (how.isNew && !how.keyField.isEmpty()) {
        const QVariant key = how.drawKey ? how.drawKey(db)
                                         : QVariant(NextRecordKey(db, table, how.keyField, session.orgCode, how.keyWidth));
        row.setValue(how.keyField, key);
    }
    row.checkBrowseMode();
    // Read back from the row, so an existing record yields its key too; without a keyField the
    // hooks get an empty string.
    const QString key = how.keyField.isEmpty() ? QString() : row.value(how.keyField).toString();
    if (how.beforeRow)
        how.beforeRow(db, key);
    BatchWriter writer(db);
    if (how.writeRow) {
        how.writeRow(db, writer);
    } else {
        writer.add(row, table);
        writer.writePending();
    }
    if (how.afterRow)
        how.afterRow(db, key);
    tx.commit();
    // Comes after the commit on purpose: if the commit throws, the row still has its pending
    // changes and can be saved again.
    writer.markWritten();
    if (how.committed)
        how.committed();
    return key;
}

void DeleteRecord(const Session& session, const QString& table, const QString& keyField, const QVariant& key,
                  const std::function<void(QSqlDatabase& db)>& steps, const QString& moduleNo)
{
    if (!moduleNo.isEmpty())
        RequireRight(session, moduleNo, QStringLiteral("bDelete"));
    else
        RequireCurrentSet(session);
    QSqlDatabase db = session.db;
    TransactionGuard tx(db);
    // Runs before the row's own delete, so rows that refer to it are gone by then; if that delete
    // fails, the rollback restores them.
    if (steps)
        steps(db);
    // The number of deleted rows is not checked: a key that matches none still commits what steps
    // did.
    ExecQuery(db, QStringLiteral("delete from %1 where %2=?")
                      .arg(QuotedTable(db, table), QuotedColumn(db, table, keyField)),
              {key});
    tx.commit();
}

// Compares the row with the length limits in the database catalogue, in column order. A value of
// 21 characters in a column of 20 returns that column and sets limit to 20; exactly 20 passes.
// Columns without a length limit, or absent from the data set, are passed over, and limit stays
// untouched when nothing is too long.
QString TooLongField(const QSqlDatabase& db, const QString& table, const DataSet& row, int* limit)
{
    const QString name = CatalogTableName(db, table);
    if (name.isEmpty())
        return {};
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select column_name, character_maximum_length from information_schema.columns "
                                           "where table_schema = current_schema() and table_name = ? "
                                           "and character_maximum_length is not null order by ordinal_position"),
                            {name});
    while (q.next()) {
        const QString column = q.value(0).toString();
        if (row.hasField(column) && row.value(column).toString().size() > q.value(1).toInt()) {
            if (limit)
                *limit = q.value(1).toInt();
            return column.toLower();
        }
    }
    return {};
}
