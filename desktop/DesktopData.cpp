/*
 * Runs the simple desktop's queries and turns their rows into small display records. Each loader
 * works on the caller's connection, walks its result once and returns a list by value, so nothing
 * is remembered between calls. Where a query filters by period itself, stored stamps are cast to
 * dates and both end days count. Nulls are settled here, in the SQL or while reading, so the
 * window only has to word and show what it gets. MayChangeNotice answers a rights question from
 * the session and one stored author number.
 */
#include "DesktopData.h"

#include "ModuleMeta.h"
#include "Rights.h"
#include "SqlUtil.h"

#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// A database null becomes an empty string and blanks at either end are cut, so a key built here is
// the trimmed form of the stored value.
QString deskDataText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

DeskPeriod DefaultDeskPeriod(const QDate& serverDate)
{
    // A server date of 20 March gives 5 to 20 March: sixteen days, since the queries count both
    // ends.
    return {serverDate.addDays(-15), serverDate};
}

QList<DeskEntry> LoadDeskMemos(const QSqlDatabase& db, const QString& operatorNo, const DeskPeriod& period)
{
    // A memo whose flag is null counts as open. The period tests MemoryDate while caption and
    // order use ExcutDate, so a listed memo may show an execution date outside the period.
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select ExcutDate, MemoryContent, FZMemoryNo from FZMemory "
                                           "where coalesce(ExcuteFlag, 0) <> 1 and UserNo = ? "
                                           "and MemoryDate::date between ?::date and ?::date "
                                           "order by ExcutDate, FZMemoryNo"),
                            {operatorNo, period.begin, period.end});
    QList<DeskEntry> out;
    // A null execution date turns into an invalid QDate, whose text is empty, so the caption is
    // then blank.
    while (q.next())
        out << DeskEntry{q.value(0).toDateTime().date().toString(QStringLiteral("yyyy-MM-dd")), deskDataText(q.value(1)),
                         deskDataText(q.value(2))};
    return out;
}

QList<DeskEntry> LoadDeskNotices(const QSqlDatabase& db, const DeskPeriod& period)
{
    // Without the cast, a notice stamped 15:00 on the last day would lie after that day's midnight
    // and drop out.
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select AfficheMan, AfficheSubject, AfficheNo from FZAffiche "
                                           "where AfficheDate::date between ?::date and ?::date "
                                           "order by AfficheDate desc, AfficheNo desc"),
                            {period.begin, period.end});
    QList<DeskEntry> out;
    while (q.next())
        out << DeskEntry{deskDataText(q.value(0)), deskDataText(q.value(1)), deskDataText(q.value(2))};
    return out;
}

int CountTemplateRows(const QSqlDatabase& db, const QString& moduleSql)
{
    // Works on a copy and replaces just the first placeholder; the condition put there is true for
    // every row, so it narrows nothing.
    QString sql = moduleSql;
    const int at = sql.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        sql.replace(at, 2, QStringLiteral("1=1"));
    // The line break before the bracket keeps a closing "--" comment in the template from
    // swallowing it. An empty template leaves an empty subquery, which the server rejects; the
    // window's CountAlarmGoods relies on that failure.
    return ScalarQuery(db, QStringLiteral("select count(*) from (") + sql + QStringLiteral("\n) as alarm_rows")).toInt();
}

// For a birth date of 29 February 1988 and a today in 2023, the first of the month plus a month
// less a day is 28 February, least(29, 28) gives 28, and ThisYear is 2023-02-28. The upper bound
// adds whole days: alarmDays 3 on 10 May takes 10 to 13 May, and 0 takes today alone.
QList<DeskBirthday> LoadDeskBirthdays(const QSqlDatabase& db, const QDate& today, int alarmDays)
{
    // The birthday in today's year; a 29 February birth date takes the last day of
    // February, so a common year shows it on the 28th instead of failing.
    QSqlQuery q = ExecQuery(
        db,
        QStringLiteral(
            "select CardsCode, HolderNAme, BirhtDate from ("
            " select c.CardsCode, c.HolderNAme, c.BirhtDate,"
            "  make_date(y.yr, extract(month from c.BirhtDate)::int,"
            "   least(extract(day from c.BirhtDate)::int,"
            "    extract(day from (make_date(y.yr, extract(month from c.BirhtDate)::int, 1)"
            "     + interval '1 month' - interval '1 day'))::int)) as ThisYear"
            " from QTCards c cross join (select extract(year from ?::date)::int as yr) y"
            " where c.BirhtDate is not null) b "
            "where ThisYear between ?::date and ?::date + ?::int "
            "order by ThisYear, CardsCode"),
        {today, today, today, alarmDays});
    QList<DeskBirthday> out;
    while (q.next())
        out << DeskBirthday{deskDataText(q.value(0)), deskDataText(q.value(1)), q.value(2).toDateTime().date()};
    return out;
}

QList<DeskEntry> LoadDeskUnaudited(const QSqlDatabase& db, const DeskPeriod& period)
{
    // A null CheckFlag counts as unaudited. A type with no such document yields no row, so no zero
    // counts appear.
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select OrderType, count(*) as OrderCount from V_JXCAllOrder "
                                           "where coalesce(CheckFlag, 0) = 0 "
                                           "and OrderDate::date between ?::date and ?::date "
                                           "group by OrderType order by OrderCount desc, OrderType"),
                            {period.begin, period.end});
    QList<DeskEntry> out;
    while (q.next()) {
        // The type goes out twice because the window translates the caption but hands the key on
        // as the OrderType to search for; the key must stay as stored.
        const QString type = deskDataText(q.value(0));
        out << DeskEntry{type, QStringLiteral("(%1)").arg(q.value(1).toLongLong()), type};
    }
    return out;
}

QList<DeskFigure> LoadDeskShopFigures(const QSqlDatabase& db, const DeskPeriod& period, bool withCounter)
{
    QSqlQuery q = ExecQuery(db, QStringLiteral("select * from Operations(?, ?, '')"),
                            {period.begin.toString(QStringLiteral("yyyy-MM-dd")),
                             period.end.toString(QStringLiteral("yyyy-MM-dd"))});
    QList<DeskFigure> out;
    // No row gives an empty list rather than a list of blank figures.
    if (!q.next())
        return out;
    struct DeskFigureColumn {
        const char* label;
        const char* column;
    };
    // Array order is display order. A column name ending in "Amount" also selects the money format
    // below, so the name of an added column decides how it is written.
    static const DeskFigureColumn counter[] = {
        {"一共有零售店", "ShopQty"},         {"零售总件数", "QSaleQty"},
        {"零售总金额", "QSaleAmount"},       {"零售退货件数", "QSaleOutQty"},
        {"零售退货金额", "QSaleOutAmount"},  {"零售现金收款金额", "QCashAmount"}, {"零售储值卡收款金额", "QCardAmount"},
        {"零售银行卡收款金额", "QBankCardAmount"}, {"零售其他收款金额", "QOrtherAmount"},
    };
    static const DeskFigureColumn sales[] = {
        {"销售总件数", "HSaleQty"},          {"销售退货件数", "HSaleOutQty"},
        {"销售总金额", "HSaleAmount"},       {"销售现金收款金额", "HCashAmount"},
        {"销售银行卡收款金额", "HBankCardAmount"},
    };
    // Keys are lower case because the server folds unquoted names; the lookup in add lowers its
    // name too. A column absent from the result is found as an invalid value and shown blank.
    QMap<QString, QVariant> values;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        values.insert(rec.fieldName(i).toLower(), q.value(i));
    // The insert replaces any value Operations returned under this key, so it must come before add
    // reads the map. A line stored with quantity -2 and amount -100 adds 100; with no such lines
    // the sum is null and coalesce makes it 0.
    if (withCounter) {
        // The counter's amount is net of the goods taken back: what it gave back for them
        // (the lines of negative quantity, as the counter queries count their amount),
        // beside it, so that it reads against the gross sales total.
        values.insert(QStringLiteral("qsaleoutamount"),
                      ScalarQuery(db,
                                  QStringLiteral("select coalesce(sum(-AmountIncludeTax), 0) from V_QryQTLines "
                                                 "where Quantity < 0 and OrderDate::date between ?::date and ?::date"),
                                  {period.begin, period.end}));
    }
    auto add = [&](const DeskFigureColumn& f) {
        const QVariant v = values.value(QString::fromLatin1(f.column).toLower());
        QString value;
        if (v.isValid() && !v.isNull()) {
            // Money at two places, counts and pieces as whole as they are.
            const Decimal d = Decimal::fromVariant(v);
            if (QByteArray(f.column).endsWith("Amount")) {
                value = d.toString(2);
            } else {
                value = d.toString();
                // Zeros are cut only behind a decimal point, or 100 would shrink to 1. So 12.500
                // becomes 12.5, and 3.000 becomes 3. and then 3.
                if (value.contains(QLatin1Char('.'))) {
                    while (value.endsWith(QLatin1Char('0')))
                        value.chop(1);
                    if (value.endsWith(QLatin1Char('.')))
                        value.chop(1);
                }
            }
        }
        out << DeskFigure{QString::fromUtf8(f.label), value};
    };
    if (withCounter)
        for (const DeskFigureColumn& f : counter)
            add(f);
    for (const DeskFigureColumn& f : sales)
        add(f);
    return out;
}

// A null InOutTypeNo counts as type 1 and a null QTCloseFlag as not from the close. Documents of
// 09:00 and 17:00 on one day fall into one sum. Days without documents have no entry; the chart's
// runTurnover fills them with 0.
QList<DeskTurnoverDay> LoadDeskTurnover(const QSqlDatabase& db, const DeskPeriod& period)
{
    // The daily close's deliveries stand for counter sales, which are no part of the chart
    // before the close either: a closed day looks as it did while it was open.
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select OrderDate::date as OrderDay, sum(Amount) as Amount from CKXSCheck "
                                           "where coalesce(InOutTypeNo, 1) = 1 and coalesce(QTCloseFlag, 0) <> 1 "
                                           "and OrderDate::date between ?::date and ?::date "
                                           "group by OrderDate::date order by OrderDate::date"),
                            {period.begin, period.end});
    QList<DeskTurnoverDay> out;
    while (q.next())
        out << DeskTurnoverDay{q.value(0).toDate(), Decimal::fromVariant(q.value(1))};
    return out;
}

bool MayChangeNotice(const Session& session, const QString& afficheNo)
{
    // This comes before the notice is read, so a system user passes whatever the number, even one
    // that is not stored.
    if (IsSystemUser(session.db, session.operatorCode))
        return true;
    const QVariant stored = ScalarQuery(session.db, QStringLiteral("select UserNo from FZAffiche where AfficheNo = ?"),
                                        {afficheNo});
    // An empty own number is refused first, since it would otherwise equal an empty stored author.
    // A null author is refused as well, because its text would also be empty. The comparison is
    // exact, with no trimming.
    return !session.operatorNo.isEmpty() && !stored.isNull() && stored.toString() == session.operatorNo;
}
