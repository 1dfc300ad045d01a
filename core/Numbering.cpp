#include "Numbering.h"

#include "DmBrim.h"
#include "Globals.h"
#include "Language.h"
#include "MessageBox.h"
#include "SqlUtil.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

namespace {

QSqlDatabase& MainConnection()
{
    return DMFM->PADOConnetion1;
}

QString MissingBillKindText()
{
    return QStringLiteral("未找到该表相关单类型名");
}

// Four digits at least; the 10,000th number of a day gets five and stays unique.
QString DailySerial(qint64 line)
{
    return QString::number(line).rightJustified(4, QLatin1Char('0'));
}

QString RunningSerial(qint64 n)
{
    return QString::number(n).rightJustified(qMax(GOrderNoLength, 0), QLatin1Char('0'));
}

qint64 AsInteger(const QVariant& v)
{
    return v.isNull() ? 0 : v.toLongLong();
}

QDate AsDate(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    return v.toDateTime().date();
}

// The catalogue's spelling of a column of a table, quoted; raises when the table
// has no such column.
QString QuotedColumn(const QSqlDatabase& db, const QString& table, const QString& column)
{
    const QString realTable = CatalogTableName(db, table);
    if (realTable.isEmpty())
        throw DbError(QStringLiteral("【") + table + QStringLiteral("】") + QStringLiteral("不存在"),
                      QStringLiteral("42P01"), DbFailure::Syntax);
    const QVariant real = ScalarQuery(db,
        QStringLiteral("select a.attname from pg_attribute a join pg_class c on c.oid = a.attrelid "
                       "join pg_namespace n on n.oid = c.relnamespace "
                       "where n.nspname = current_schema() and c.relname = ? and a.attnum > 0 "
                       "and not a.attisdropped and lower(a.attname) = lower(?) "
                       "order by (a.attname = ?) desc limit 1"),
        {realTable, column, column});
    if (!real.isValid())
        throw DbError(QStringLiteral("【") + table + QStringLiteral(".") + column + QStringLiteral("】") +
                          QStringLiteral("不存在"),
                      QStringLiteral("42703"), DbFailure::Syntax);
    return QuoteIdent(real.toString());
}

// A text of decimal digits plus one, of any length.
QString IncrementDigits(QString digits)
{
    int i = digits.size() - 1;
    for (; i >= 0; --i) {
        if (digits.at(i) == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
        } else {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            break;
        }
    }
    if (i < 0)
        digits.prepend(QLatin1Char('1'));
    return digits;
}

} // namespace

void NewBillNo(const QString& billName, int save, QString& number)
{
    NewBillNo(MainConnection(), billName, save, number);
}

void NewBillNoRunning(const QString& billName, int save, QString& number)
{
    NewBillNoRunning(MainConnection(), billName, save, number);
}

void NewBillNoDaily(const QString& billName, int save, QString& number)
{
    NewBillNoDaily(MainConnection(), billName, save, number);
}

void NewBillNo(const QSqlDatabase& db, const QString& billName, int save, QString& number)
{
    number.clear();
    if (GGetBillType == kBillNoDaily)
        NewBillNoDaily(db, billName, save, number);
    else
        NewBillNoRunning(db, billName, save, number);
}

void NewBillNoRunning(const QSqlDatabase& db, const QString& billName, int save, QString& number)
{
    number.clear();
    QSqlQuery q = save == 1
        // The update locks the counter row until the caller's transaction ends.
        ? ExecQuery(db,
                    QStringLiteral("update JBBill set OrderNo = coalesce(OrderNo, 0) + 1 "
                                   "where BillName = ? returning PreNo, OrderNo"),
                    {billName})
        : ExecQuery(db,
                    QStringLiteral("select PreNo, coalesce(OrderNo, 0) + 1 from JBBill where BillName = ?"),
                    {billName});
    if (!q.next()) {
        ShowErrorBox(TranslateText(MissingBillKindText()));
        return;
    }
    const QString prefix = q.value(0).toString();
    number = GOrgDptNo + prefix + RunningSerial(AsInteger(q.value(1)));
}

void NewBillNoDaily(const QSqlDatabase& db, const QString& billName, int save, QString& number)
{
    number.clear();
    // The numbering day is the server's day, read in the same statement that
    // draws, so the day and the serial come from one moment under the row lock.
    // A BillDate on or after that day (a server clock set back) keeps counting.
    static const QString keepsDay =
        QStringLiteral("(BillDate is not null and cast(BillDate as date) >= cast(localtimestamp as date))");
    const QString draw =
        QStringLiteral("update JBBill set "
                       "BillLine = case when %1 then coalesce(BillLine, 0) + 1 else 1 end, "
                       "BillDate = case when %1 then cast(cast(BillDate as date) as timestamp) "
                       "else cast(cast(localtimestamp as date) as timestamp) end "
                       "where BillName = ? returning PreNo, BillLine, cast(BillDate as date)")
            .arg(keepsDay);
    const QString propose =
        QStringLiteral("select PreNo, case when %1 then coalesce(BillLine, 0) + 1 else 1 end, "
                       "case when %1 then cast(BillDate as date) else cast(localtimestamp as date) end "
                       "from JBBill where BillName = ?")
            .arg(keepsDay);
    QSqlQuery q = ExecQuery(db, save == 1 ? draw : propose, {billName});
    if (!q.next()) {
        // This message is shown as it stands, untranslated.
        ShowErrorBox(MissingBillKindText());
        return;
    }
    const QString prefix = q.value(0).toString();
    const qint64 line = AsInteger(q.value(1));
    const QDate day = AsDate(q.value(2));
    number = prefix + day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') + DailySerial(line);
}

void NextSerialCode(const QString& table, const QString& keyField, int width, QString& code)
{
    NextSerialCode(MainConnection(), table, keyField, width, code);
}

void NextSerialCode(const QSqlDatabase& db, const QString& table, const QString& keyField, int width,
                    QString& code)
{
    code.clear();
    if (width >= 7) {
        ShowErrorBox(QStringLiteral("【") + TranslateText(QStringLiteral("表序号")) + QStringLiteral("】") +
                     TranslateText(QStringLiteral("长度不能大于")) + QStringLiteral(" : 6"));
        return;
    }
    // Keys that are no number (typed or imported by hand) can never clash with a
    // drawn key, so they are left out instead of failing the cast.
    const QString sql = QStringLiteral("select max(cast(cast(%1 as text) as bigint)) from %2 "
                                       "where cast(%1 as text) ~ '^[0-9]{1,18}$'")
                            .arg(QuotedColumn(db, table, keyField), QuotedTable(db, table));
    const QVariant max = ScalarQuery(db, sql);
    const QString first = GOrgDptNo + QString(qMax(width - 1, 0), QLatin1Char('0')) + QLatin1Char('1');
    if (!max.isValid() || max.isNull()) {
        code = first;
        return;
    }
    const QString maxText = QString::number(max.toLongLong());
    if (maxText.size() - GOrgDptNo.size() != width) {
        code = first;
        return;
    }
    // Every serial of the width is used: going on would carry into the organisation
    // code and hand out another organisation's keys.
    if (maxText.right(width) == QString(width, QLatin1Char('9'))) {
        ShowErrorBox(QStringLiteral("【") + TranslateText(QStringLiteral("表序号")) + QStringLiteral("】") +
                     TranslateText(QStringLiteral("已达到最大值")) + QStringLiteral(" : ") + maxText);
        return;
    }
    code = IncrementDigits(maxText);
}

void NextNumericCode(const QString& table, const QString& field, int width, QString& code)
{
    NextNumericCode(MainConnection(), table, field, width, code);
}

void NextNumericCode(const QSqlDatabase& db, const QString& table, const QString& field, int width,
                     QString& code)
{
    code.clear();
    const QString column = QuotedColumn(db, table, field);
    const QString sql = QStringLiteral("select max(cast(%1 as text)) from %2 "
                                       "where length(cast(%1 as text)) = ? and cast(%1 as text) ~ '^[0-9]+$'")
                            .arg(column, QuotedTable(db, table));
    const QVariant max = ScalarQuery(db, sql, {width});
    if (!max.isValid() || max.isNull()) {
        code = QString(qMax(width - 1, 0), QLatin1Char('0')) + QLatin1Char('1');
        return;
    }
    // Codes of one length order as numbers; a code past the width stays whole.
    code = IncrementDigits(max.toString());
}

void EnsureOrganCode()
{
    if (!GOrgDptNo.isEmpty())
        return;
    QSqlDatabase& db = MainConnection();
    const QVariant existing =
        ScalarQuery(db, QStringLiteral("select OrganCode from JBOrgan order by OrganNo"));
    const QString code = existing.isValid() ? existing.toString().trimmed() : QString();
    if (!code.isEmpty()) {
        GOrgDptNo = code;
    } else {
        GOrgDptNo = DefaultOrganCode();
        // A row "001" without a code takes the code instead of a second row "001".
        QSqlQuery q = ExecQuery(db, QStringLiteral("update JBOrgan set OrganCode = ? where OrganNo = ?"),
                                {GOrgDptNo, QStringLiteral("001")});
        if (q.numRowsAffected() < 1)
            ExecQuery(db, QStringLiteral("insert into JBOrgan(OrganNo, OrganCode, OrganName) values (?, ?, ?)"),
                      {QStringLiteral("001"), GOrgDptNo, QStringLiteral("Tesvar")});
    }
    // The registry carries the code too.
    ScopedConnection registry(db, GRegistryDBName);
    if (!registry.open())
        throw DbError(registry.db().lastError());
    ExecQuery(registry.db(), QStringLiteral("update AccountInfo set OrgDptNo = ? where AccountNo = ?"),
              {GOrgDptNo, GAccountNo});
}
