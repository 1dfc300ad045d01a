#pragma once
// Cost recomputation: every goods' cost price from all its goods-received lines, then
// the stock rows' values, the goods' cost, and the cost of every delivery line, every
// counter-sale line and every delivery header — eight set-based statements in one
// transaction, so a failure leaves every cost as it was. Needs a system operator.
#include "Session.h"

#include <QString>
#include <QStringList>
#include <functional>

enum class CostRecomputeResult { Done, NotPermitted };

// One statement of the run and the progress it is worth (the eight add up to 100).
struct CostRecomputeStatement {
    int progress = 0;
    QString sql;
};
const QList<CostRecomputeStatement>& CostRecomputeStatements();

// The tables the run rewrites, in the order it locks them (before the first statement).
QStringList CostRecomputeLockOrder();

// Runs the recomputation as the session's operator: NotPermitted (nothing done) for an
// operator who is no system user; otherwise progress(steps) after each statement and
// Done after the commit. Throws DbError after rolling everything back, and before
// anything in a set older than the program (RequireCurrentSet).
CostRecomputeResult RecomputeCosts(const Session& session, const std::function<void(int)>& progress = {});
