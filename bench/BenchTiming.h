#pragma once
// What the list benchmarks share: a table of 10^4 to 10^6 rows filled step by step,
// the measurement of each figure in a child process of its own (so that one model's
// memory does not hide in the next one's figures), medians of timed runs and the
// growth of the resident set.
//
// A benchmark's main() calls RowCounts() and MeasureInChild(); its child branch
// (argument "--measure") times with Ms() and Median() and reads memory with StatusKb().
#include "BenchStats.h"
#include "SqlUtil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QSqlDatabase>
#include <QStringList>
#include <QTextStream>
#include <algorithm>

namespace bench {

// A line of /proc/self/status in KiB ("VmRSS:", "VmHWM:"), -1 when unreadable.
inline qint64 StatusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray k(key);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(k))
            return line.mid(k.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Row counts from the command line after `first`, else 10^4, 10^5 and 10^6.
inline QList<int> RowCounts(const QStringList& args, int first = 1)
{
    QList<int> sizes;
    for (int i = first; i < args.size(); ++i)
        sizes << args.at(i).toInt();
    return sizes.isEmpty() ? QList<int>{10000, 100000, 1000000} : sizes;
}

// Runs this program again with "--measure" and `args`, and returns the `fields` figures it
// printed on one line; on a failure it says so on `out` and returns "-1" for each.
inline QStringList MeasureInChild(const QStringList& args, int fields, QTextStream& out)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--measure")} + args);
    p.waitForFinished(-1);
    const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    if (f.size() != fields) {
        out << args.join(QLatin1Char(' ')) << " failed: " << p.readAllStandardError() << "\n";
        return QStringList(fields, QStringLiteral("-1"));
    }
    return f;
}

// The benchmarks' table of list rows: a key, a code and a name, an amount without index
// (its values spread), a quantity and a time stamp. The table is named as the
// statements name it, unquoted (so in lower case).
inline void CreateRowsTable(const QSqlDatabase& db, const QString& table)
{
    ExecPlain(db, QStringLiteral("create table %1 (Id int primary key, Code varchar(20), Name varchar(60), "
                                 "Amount numeric(18,2), Quantity numeric(18,4), Stamp timestamp)")
                      .arg(QuoteIdent(table.toLower())));
}

// Fills the table up to `rows` rows from the `have` it holds, and analyses it.
inline void FillRowsTable(const QSqlDatabase& db, const QString& table, int have, int rows)
{
    ExecQuery(db, QStringLiteral("insert into %1 select g, 'C' || lpad(g::text, 8, '0'), "
                                 "'商品名称 ' || g, ((g::bigint * 7919) % 1000003) * 1.25, g % 97 + 0.5, "
                                 "timestamp '2026-01-01' + g * interval '1 minute' "
                                 "from generate_series(?::int, ?::int) g")
                  .arg(QuoteIdent(table.toLower())),
              {have + 1, rows});
    ExecPlain(db, QStringLiteral("vacuum analyze %1").arg(QuoteIdent(table.toLower())));
}

} // namespace bench
