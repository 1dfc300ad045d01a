#include "Numbering.h"

#include "Language.h"
#include "ModuleMeta.h"
#include "SqlUtil.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

#include <any>

namespace {

// Four digits at least; the 10,000th number of a day gets five and stays unique.
QString DailySerial(qint64 line)
{
    return QString::number(line).rightJustified(4, QLatin1Char('0'));
}

QString RunningSerial(qint64 n, int width)
{
    return QString::number(n).rightJustified(qMax(width, 0), QLatin1Char('0'));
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

// A counter row whose day is the server's (or later: a server clock set back keeps counting).
const QString& KeepsDay()
{
    static const QString text =
        QStringLiteral("(BillDate is not null and cast(BillDate as date) >= cast(localtimestamp as date))");
    return text;
}

// The statement that draws one number, its one row the number in the column OrderNo:
// the counter row moves and the number is made from it under its lock, from the
// server's day (daily) or the organisation code and the width (running). No row when
// the kind has no counter row.
SqlStatement DrawStatement(bool daily, const QString& orgCode, int width, const QString& billName)
{
    // A serial padded with zeros to its width, never cut: the 10,000th number of a day
    // gets five digits.
    const auto padded = [](const QString& number, int w) {
        return QStringLiteral("case when length(%1::text) >= %2 then %1::text else lpad(%1::text, %2, '0') end")
            .arg(number)
            .arg(qMax(w, 0));
    };
    const QString& keepsDay = KeepsDay();
    if (daily)
        return {QStringLiteral("update JBBill set "
                               "BillLine = case when %1 then coalesce(BillLine, 0) + 1 else 1 end, "
                               "BillDate = case when %1 then cast(cast(BillDate as date) as timestamp) "
                               "else cast(cast(localtimestamp as date) as timestamp) end "
                               "where BillName = ? returning coalesce(PreNo, '') || to_char(BillDate, 'YYYYMMDD') || '-' "
                               "|| %2 as OrderNo")
                    .arg(keepsDay, padded(QStringLiteral("BillLine"), 4)),
                {billName}};
    return {QStringLiteral("update JBBill set OrderNo = coalesce(OrderNo, 0) + 1 where BillName = ? "
                           "returning cast(? as text) || coalesce(PreNo, '') || %1 as OrderNo")
                .arg(padded(QStringLiteral("OrderNo"), width)),
            {billName, orgCode}};
}

NumberResult DrawOne(const QSqlDatabase& db, const SqlStatement& draw, const QString& billName)
{
    QSqlQuery q = ExecQuery(db, draw.sql, draw.values);
    if (!q.next())
        return {{}, NumberingFailure::NoBillKind, billName};
    return {q.value(0).toString()};
}

} // namespace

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

NumberResult NewBillNo(const Session& session, const QString& billName, int save)
{
    if (session.options.getBillType == kBillNoDaily)
        return NewBillNoDaily(session.db, billName, save);
    return NewBillNoRunning(session, billName, save);
}

NumberResult NewBillNoRunning(const Session& session, const QString& billName, int save)
{
    const QSqlDatabase& db = session.db;
    // The draw locks the counter row until the caller's transaction ends.
    if (save == 1)
        return DrawOne(db, DrawNumberStatement(session, billName), billName);
    QSqlQuery q = ExecQuery(db, QStringLiteral("select PreNo, coalesce(OrderNo, 0) + 1 from JBBill where BillName = ?"),
                            {billName});
    if (!q.next())
        return {{}, NumberingFailure::NoBillKind, billName};
    const QString prefix = q.value(0).toString();
    return {session.orgCode + prefix + RunningSerial(AsInteger(q.value(1)), session.options.orderNoLength)};
}

NumberResult NewBillNoDaily(const QSqlDatabase& db, const QString& billName, int save)
{
    // The numbering day is the server's day, read in the same statement that
    // draws, so the day and the serial come from one moment under the row lock.
    // A BillDate on or after that day (a server clock set back) keeps counting.
    const QString& keepsDay = KeepsDay();
    if (save == 1)
        return DrawOne(db, DrawStatement(true, QString(), 0, billName), billName);
    const QString propose =
        QStringLiteral("select PreNo, case when %1 then coalesce(BillLine, 0) + 1 else 1 end, "
                       "case when %1 then cast(BillDate as date) else cast(localtimestamp as date) end "
                       "from JBBill where BillName = ?")
            .arg(keepsDay);
    QSqlQuery q = ExecQuery(db, propose, {billName});
    if (!q.next())
        return {{}, NumberingFailure::NoBillKind, billName};
    const QString prefix = q.value(0).toString();
    const qint64 line = AsInteger(q.value(1));
    const QDate day = AsDate(q.value(2));
    return {prefix + day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') + DailySerial(line)};
}

SqlStatement DrawNumberStatement(const Session& session, const QString& billName)
{
    return DrawStatement(session.options.getBillType == kBillNoDaily, session.orgCode, session.options.orderNoLength,
                         billName);
}

NumberBatch NewBillNos(const Session& session, const QString& billName, int count)
{
    NumberBatch batch;
    if (count <= 0)
        return batch;
    const QSqlDatabase& db = session.db;
    // The counter moves once by the whole count; the statement returns where it ends,
    // and the numbers are those the draws one by one would have ended on.
    const bool daily = session.options.getBillType == kBillNoDaily;
    const QString& keepsDay = KeepsDay();
    QSqlQuery q = daily
        ? ExecQuery(db,
                    QStringLiteral("update JBBill set "
                                   "BillLine = case when %1 then coalesce(BillLine, 0) + ? else ? end, "
                                   "BillDate = case when %1 then cast(cast(BillDate as date) as timestamp) "
                                   "else cast(cast(localtimestamp as date) as timestamp) end "
                                   "where BillName = ? returning PreNo, BillLine, cast(BillDate as date)")
                        .arg(keepsDay),
                    {count, count, billName})
        : ExecQuery(db,
                    QStringLiteral("update JBBill set OrderNo = coalesce(OrderNo, 0) + ? "
                                   "where BillName = ? returning PreNo, OrderNo"),
                    {count, billName});
    if (!q.next()) {
        batch.failure = NumberingFailure::NoBillKind;
        batch.detail = billName;
        return batch;
    }
    const QString prefix = q.value(0).toString();
    const qint64 last = AsInteger(q.value(1));
    batch.numbers.reserve(count);
    if (daily) {
        const QString head = prefix + AsDate(q.value(2)).toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-');
        for (qint64 line = last - count + 1; line <= last; ++line)
            batch.numbers << head + DailySerial(line);
    } else {
        const QString head = session.orgCode + prefix;
        for (qint64 n = last - count + 1; n <= last; ++n)
            batch.numbers << head + RunningSerial(n, session.options.orderNoLength);
    }
    return batch;
}

QString LargestSerialKey(const QSqlDatabase& db, const QString& table, const QString& keyField, const QString& orgCode,
                         int width)
{
    // Keys of one length under one prefix order as their serials in the C collation;
    // keys of another shape (typed by hand, "LayBy", another organisation's) are left out.
    const QString key = QStringLiteral("cast(%1 as text)").arg(QuotedColumn(db, table, keyField));
    const QString sql = QStringLiteral("select max(%1 collate \"C\") from %2 "
                                       "where length(%1) = ? and left(%1, ?) = ? and substr(%1, ?) ~ '^[0-9]+$'")
                            .arg(key, QuotedTable(db, table));
    const int prefix = int(orgCode.size());
    return ScalarQuery(db, sql, {prefix + width, prefix, orgCode, prefix + 1}).toString();
}

int KeyColumnWidth(const QSqlDatabase& db, const QString& table, const QString& keyField)
{
    const QString memo = QStringLiteral("key column width\n") + table.toLower() + QLatin1Char('\n') + keyField.toLower();
    if (const std::any kept = SessionMemo(db, memo); kept.has_value())
        return std::any_cast<int>(kept);
    const QVariant width = ScalarQuery(db,
                                       QStringLiteral("select character_maximum_length from information_schema.columns "
                                                      "where table_schema = current_schema() and lower(table_name) = lower(?) "
                                                      "and lower(column_name) = lower(?) order by (table_name = ?) desc limit 1"),
                                       {table, keyField, table});
    const int n = width.isNull() ? 0 : width.toInt();
    KeepSessionMemo(db, memo, n);
    return n;
}

QString KeyPastColumnText(int columnWidth)
{
    return TranslateText(QStringLiteral("机构标志过长，内码不能超过%1位！")).arg(columnWidth);
}

QString NumberPastColumnText(int columnWidth)
{
    return TranslateText(QStringLiteral("机构标志过长，单号不能超过%1位！")).arg(columnWidth);
}

QString RunningNumberRefusal(const Session& session, const QString& billName, int columnWidth)
{
    if (session.options.getBillType == kBillNoDaily || columnWidth <= 0)
        return {};
    const int serialWidth = qMax(session.options.orderNoLength, 0);
    const qsizetype codeAndSerial = session.orgCode.size() + serialWidth;
    if (codeAndSerial > columnWidth)
        return NumberPastColumnText(columnWidth);
    const int prefixWidth = KeyColumnWidth(session.db, QStringLiteral("JBBill"), QStringLiteral("PreNo"));
    if (prefixWidth > 0 && codeAndSerial + prefixWidth <= columnWidth)
        return {};
    QSqlQuery q = ExecQuery(session.db,
                            QStringLiteral("select coalesce(PreNo, ''), coalesce(OrderNo, 0) + 1 from JBBill where BillName = ?"),
                            {billName});
    if (!q.next())
        return {};
    const qsizetype length =
        session.orgCode.size() + q.value(0).toString().size() + RunningSerial(AsInteger(q.value(1)), serialWidth).size();
    return length > columnWidth ? NumberPastColumnText(columnWidth) : QString();
}

NumberResult NextSerialCode(const Session& session, const QString& table, const QString& keyField, int width)
{
    const QString& org = session.orgCode;
    if (width >= 7)
        return {{}, NumberingFailure::WidthTooLarge, QString::number(width)};
    // A key longer than its column would reach the server only to be refused there.
    if (const int column = KeyColumnWidth(session.db, table, keyField); column > 0 && org.size() + width > column)
        return {{}, NumberingFailure::KeyPastColumn, QString::number(column)};
    const QString max = LargestSerialKey(session.db, table, keyField, org, width);
    if (max.isEmpty())
        return {org + QString(qMax(width - 1, 0), QLatin1Char('0')) + QLatin1Char('1')};
    // Every serial of the width is used: going on would carry into the organisation
    // code and hand out another organisation's keys.
    if (max.right(width) == QString(width, QLatin1Char('9')))
        return {{}, NumberingFailure::SerialsUsedUp, max};
    return {IncrementDigits(max)};
}

QString NextNumericCode(const QSqlDatabase& db, const QString& table, const QString& field, int width)
{
    const QString column = QuotedColumn(db, table, field);
    const QString sql = QStringLiteral("select max(cast(%1 as text)) from %2 "
                                       "where length(cast(%1 as text)) = ? and cast(%1 as text) ~ '^[0-9]+$'")
                            .arg(column, QuotedTable(db, table));
    const QVariant max = ScalarQuery(db, sql, {width});
    if (!max.isValid() || max.isNull())
        return QString(qMax(width - 1, 0), QLatin1Char('0')) + QLatin1Char('1');
    // Codes of one length order as numbers; a code past the width stays whole.
    return IncrementDigits(max.toString());
}

QString EnsureOrganCode(const Session& session)
{
    if (!session.orgCode.isEmpty())
        return session.orgCode;
    const QSqlDatabase& db = session.db;
    const QVariant existing =
        ScalarQuery(db, QStringLiteral("select OrganCode from JBOrgan order by OrganNo"));
    QString code = existing.isValid() ? existing.toString().trimmed() : QString();
    if (code.isEmpty()) {
        code = DefaultOrganCode();
        // A row "001" without a code takes the code instead of a second row "001".
        QSqlQuery q = ExecQuery(db, QStringLiteral("update JBOrgan set OrganCode = ? where OrganNo = ?"),
                                {code, QStringLiteral("001")});
        if (q.numRowsAffected() < 1)
            ExecQuery(db, QStringLiteral("insert into JBOrgan(OrganNo, OrganCode, OrganName) values (?, ?, ?)"),
                      {QStringLiteral("001"), code, QStringLiteral("Tesvar")});
    }
    // The registry carries the code too.
    ScopedConnection registry(db, session.options.registryDb);
    if (!registry.open())
        throw DbError(registry.db().lastError());
    ExecQuery(registry.db(), QStringLiteral("update AccountInfo set OrgDptNo = ? where AccountNo = ?"),
              {code, session.options.accountNo});
    return code;
}
