#pragma once
// Row locks taken before a posting of several stock lines.
#include "SqlUtil.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

// One line's goods and store.
using StockKey = QPair<QString, QString>;

// Locks the goods rows and then the stock rows (goods, store) that the lines will
// touch, each in key order, creating missing stock rows with 0 first. Run it
// inside the posting's transaction before the first line is posted; the lines
// are then posted in the document's own order, so that two postings over the same
// goods wait for each other instead of deadlocking, and a refusal still names the
// line that caused it. Returns the number of stock rows locked; throws DbError.
int LockStockRows(const QSqlDatabase& db, const QList<StockKey>& lines);
// The statement LockStockRows runs, to be sent with others; empty text for no lines.
SqlStatement LockStockRowsStatement(const QList<StockKey>& lines);

// A PostgreSQL array literal of texts: {"a","b"} with quotes and backslashes escaped.
QString TextArrayLiteral(const QStringList& values);
// One element of such a literal appended to out: the text in quotes, its quotes and
// backslashes escaped.
void AppendArrayText(QString& out, QStringView text);
