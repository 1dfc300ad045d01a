#pragma once
// What a user typed into a set, for the English sweeps that look for Chinese the program
// left on a screen or a page: every text of the base data (names, codes, units, the
// categories and accounts a firm keeps) and, of the documents, only the texts a clerk
// types into them (memos, units, models). Each sweep leaves out what it knows the
// program wrote.
#include "SqlUtil.h"

#include <QChar>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <functional>

namespace testsupport {

inline bool IsChinese(QChar c)
{
    const char16_t u = c.unicode();
    // Han characters, and the full-width punctuation that comes with them ("（", "：", "【").
    return c.script() == QChar::Script_Han || (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF00 && u <= 0xFFEF);
}

inline bool HasChinese(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), IsChinese);
}

struct TypedTexts {
    QSet<QString> whole;
    QStringList parts;   // longest first: a cell may join two of them ("name/name")
};

// The key of a text in a column of a table, for SeededTexts.
inline QString ColumnText(const QString& table, const QString& column, const QString& text)
{
    return table + QLatin1Char('.') + column + QLatin1Char('=') + text;
}

// The Chinese texts of every text column of the set's tables but the catalogue's (XT…):
// of a document table (one with OrderNo) only the columns a clerk types. `skip` leaves a
// column out; `onlyOwnRows` (given the table and whether it has SysFlag) reads only the
// rows a firm made, not the system's (SysFlag 1); a text `seeded` holds (ColumnText) is
// one the set started with there, not one a user typed.
inline TypedTexts CollectTypedTexts(const QSqlDatabase& db,
                                    const std::function<bool(const QString& table, const QString& column)>& skip,
                                    const std::function<bool(const QString& table, bool hasSysFlag)>& onlyOwnRows,
                                    const QSet<QString>& seeded = {})
{
    static const QStringList documentTyped = {QStringLiteral("memo"), QStringLiteral("unit"),
                                              QStringLiteral("baseunit"), QStringLiteral("model")};
    TypedTexts t;
    QSqlQuery columns = ExecQuery(
        db, QStringLiteral("select c.table_name, c.column_name, exists (select 1 from information_schema.columns o "
                           "where o.table_schema = c.table_schema and o.table_name = c.table_name and "
                           "o.column_name = 'orderno'), exists (select 1 from information_schema.columns o "
                           "where o.table_schema = c.table_schema and o.table_name = c.table_name and "
                           "o.column_name = 'sysflag') from information_schema.columns c join information_schema.tables "
                           "t on t.table_schema = c.table_schema and t.table_name = c.table_name where c.table_schema = "
                           "current_schema() and t.table_type = 'BASE TABLE' and c.data_type in ('character varying', "
                           "'text', 'character') and c.table_name not like 'xt%'"));
    while (columns.next()) {
        const QString table = columns.value(0).toString();
        const QString column = columns.value(1).toString();
        if ((columns.value(2).toBool() && !documentTyped.contains(column)) || skip(table, column))
            continue;
        const QString own = onlyOwnRows(table, columns.value(3).toBool()) ? QStringLiteral(" and coalesce(SysFlag, 0) <> 1")
                                                                          : QString();
        QSqlQuery values = ExecQuery(db, QStringLiteral("select distinct %2::text from %1 where %2 is not null%3")
                                             .arg(QuoteIdent(table), QuoteIdent(column), own));
        while (values.next()) {
            const QString v = values.value(0).toString().trimmed();
            if (!HasChinese(v) || seeded.contains(ColumnText(table, column, v)))
                continue;
            t.whole.insert(v);
            if (v.size() > 1)
                t.parts << v;
        }
    }
    std::sort(t.parts.begin(), t.parts.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    t.parts.removeDuplicates();
    return t;
}

// The texts a set starts with (a fresh account set's rows): every Chinese text of its
// tables as ColumnText.
inline QSet<QString> SeededTexts(const QSqlDatabase& freshSet)
{
    QSet<QString> out;
    QSqlQuery columns = ExecQuery(
        freshSet, QStringLiteral("select c.table_name, c.column_name from information_schema.columns c join "
                                 "information_schema.tables t on t.table_schema = c.table_schema and t.table_name = "
                                 "c.table_name where c.table_schema = current_schema() and t.table_type = 'BASE TABLE' "
                                 "and c.data_type in ('character varying', 'text', 'character') and c.table_name not like 'xt%'"));
    while (columns.next()) {
        const QString table = columns.value(0).toString();
        const QString column = columns.value(1).toString();
        QSqlQuery values = ExecQuery(freshSet, QStringLiteral("select distinct %2::text from %1 where %2 is not null")
                                                   .arg(QuoteIdent(table), QuoteIdent(column)));
        while (values.next())
            if (const QString v = values.value(0).toString().trimmed(); HasChinese(v))
                out.insert(ColumnText(table, column, v));
    }
    return out;
}

} // namespace testsupport
