#include "PostingService.h"
#include "PostingRun.h"

#include "DbError.h"
#include "FailureText.h"
#include "Language.h"
#include "Rights.h"
#include "SqlUtil.h"
#include "posting/PostingHelpers.h"

#include <QSqlQuery>

namespace {

FailedAction FailedActionOf(PostingAction a)
{
    switch (a) {
    case PostingAction::Audit: return FailedAction::Audit;
    case PostingAction::Red: return FailedAction::Red;
    case PostingAction::UnAudit: return FailedAction::UnAudit;
    }
    return FailedAction::Audit;
}

} // namespace

int PostingContext::stockFlag(StockMove onAudit) const
{
    const int flag = onAudit == StockMove::Out ? 1 : 0;
    return action == PostingAction::UnAudit ? 1 - flag : flag;
}

QString PostingContext::text(const QString& headerField) const
{
    return HeaderText(header, headerField.toLatin1().constData());
}

Decimal PostingContext::number(const QString& headerField) const
{
    const int i = header.fieldIndex(headerField);
    if (i < 0 || header.isEmpty())
        return {};
    const QVariant v = header.valueAt(0, i);
    return v.isNull() ? Decimal() : Decimal::fromVariant(v);
}

PostingSteps StepsOf(const DocumentKind& kind)
{
    return kind.steps ? kind.steps(kind) : PostingSteps{};
}

PostingResult PostingService::audit(const DocumentKind& kind, const QString& orderNo)
{
    return run(PostingAction::Audit, kind, orderNo, StepsOf(kind));
}

PostingResult PostingService::red(const DocumentKind& kind, const QString& orderNo)
{
    return run(PostingAction::Red, kind, orderNo, StepsOf(kind));
}

PostingResult PostingService::unAudit(const DocumentKind& kind, const QString& orderNo)
{
    return run(PostingAction::UnAudit, kind, orderNo, StepsOf(kind));
}

PostingResult PostingService::audit(const DocumentKind& kind, const QString& orderNo, const PostingSteps& steps)
{
    return run(PostingAction::Audit, kind, orderNo, steps);
}

PostingResult PostingService::red(const DocumentKind& kind, const QString& orderNo, const PostingSteps& steps)
{
    return run(PostingAction::Red, kind, orderNo, steps);
}

PostingResult PostingService::unAudit(const DocumentKind& kind, const QString& orderNo, const PostingSteps& steps)
{
    return run(PostingAction::UnAudit, kind, orderNo, steps);
}

bool PostingService::LockUnaudited(const QSqlDatabase& db, const DocumentKind& kind, const QString& orderNo)
{
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select 1 from %1 where OrderNo = ? and coalesce(CheckFlag, 0) = 0 for update")
                                .arg(QuoteIdent(kind.headerTable.toLower())),
                            {orderNo});
    return q.next();
}

PostingResult PostingService::run(PostingAction action, const DocumentKind& kind, const QString& orderNo,
                                  const PostingSteps& steps, bool again)
{
    PostingResult result;
    // A kind whose steps were never written would be stamped audited with nothing
    // posted.
    if (!steps.post) {
        result.text = TranslateText(QStringLiteral("该类单据没有过账步骤，不能审核。"));
        return result;
    }
    PostingRun posting(session_, action, kind, orderNo, steps, documentHeld_);
    try {
        const SqlStatement rightCheck = posting.checkRight();
        if (posting.plansBeforeTransaction()) {
            // Read and planned outside any transaction: it is read again under the locks.
            posting.plan();
            posting.drawNumbers(posting.undrawnCounters(posting.planned()));
        }
        // The posting's own transaction opens with its first round trip, the locks.
        TransactionGuard tx(session_.db, posting.ownTransaction() ? TransactionGuard::Begin::WithNextRoundTrip
                                                                  : TransactionGuard::Begin::Now);
        if (posting.plansInTransaction())
            posting.plan();
        posting.takeAndLock(tx, rightCheck);
        posting.postSteps();
        posting.commit(tx);
        result.ok = true;
    } catch (const PostingRefusal& r) {
        result.information = r.information;
        result.text = r.text;
    } catch (const DbError& e) {
        // Another connection changed a table of the posting since this session read its
        // columns (an upgrade): the session let them go with the failure. A posting in a
        // transaction of its own, rolled back whole, runs once more on the columns as they
        // stand; in a caller's the refusal says so.
        if (!again && posting.ownTransaction() && IsColumnsChangedError(e))
            return run(action, kind, orderNo, steps, true);
        FailureContext context;
        context.action = FailedActionOf(action);
        // The transaction has ended here: a refused stock-out sent with the commit is
        // worded now.
        result.text = IsNoRightError(e)   ? NoRightText()
                      : IsOlderSetError(e) ? e.message()
                                           : FailureText(WordedStockRefusal(session_.db, e), context);
    }
    result.redNo = posting.redNo();
    return result;
}
