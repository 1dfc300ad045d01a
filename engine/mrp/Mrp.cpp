/*
 * Turns sales order demand into production suggestions, confirms them as production plans,
 * projects stock over time and opens MRP runs. A calculation returns its suggestions together with
 * the basis they came from. Confirming recomputes the balance from that same basis and goes ahead
 * only if the result matches what was shown. Rows in SCMrpPlanBala belong to a run and are
 * unconfirmed until IsZhengHe becomes 1, and the projection can read either state. Balancing
 * itself happens in database functions, so argument order and column order tie this code to them.
 */
#include "Mrp.h"

#include "DataSet.h"
#include "DbError.h"
#include "Language.h"
#include "Numbering.h"
#include "Periods.h"
#include "SqlUtil.h"
#include "StockLocks.h"
#include "UserLog.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace {

QString MrT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

// Writes the values as a PostgreSQL array literal that can be bound as one parameter: 3 and 7 give
// {3,7}, and an empty list gives {}.
QString IntArrayLiteral(const QList<int>& values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

// A null from the database counts as zero.
Decimal Dec(const QVariant& v)
{
    return v.isNull() ? Decimal() : Decimal::fromVariant(v);
}

// Orders by order number, then by serial number. The list is taken by value, so the caller's own
// order stays as it was.
QList<SalesLineKey> Sorted(QList<SalesLineKey> lines)
{
    std::sort(lines.begin(), lines.end(), [](const SalesLineKey& a, const SalesLineKey& b) {
        return a.orderNo != b.orderNo ? a.orderNo < b.orderNo : a.serialNo < b.serialNo;
    });
    return lines;
}

const QString kSalesOrderFailed = QStringLiteral("整合失败！原因：");

}  // namespace

// Returns each goods of the ticked lines once, in order of first appearance, and skips lines
// without goods: B, A, B gives B, A. Unticked lines contribute nothing.
QStringList DemandBasis::goods() const
{
    // Sized for the lines at once and looked up once a line: ten thousand lines are
    // common, and each growth of the set hashes every goods again.
    QStringList out;
    out.reserve(ticked.size());
    QSet<QString> seen;
    seen.reserve(ticked.size());
    for (const SalesLineKey& l : ticked) {
        if (l.goodsNo.isEmpty())
            continue;
        // A size that did not change means the goods was already seen. Comparing sizes needs a
        // single hash look-up per line, where contains() followed by insert() would need two.
        const qsizetype before = seen.size();
        seen.insert(l.goodsNo);
        if (seen.size() != before)
            out << l.goodsNo;
    }
    return out;
}

namespace {

// The arguments of P_MrpBalanceRows (and the last five of P_MrpBalance) for a basis; the
// first four are those of P_MrpBalancedEvents.
QVariantList BalanceArguments(const DemandBasis& basis)
{
    QStringList orders;
    QList<int> serials;
    // The two lists run in parallel: element i of both together names one unticked line, so they
    // must be filled in the same step.
    for (const SalesLineKey& l : basis.unticked) {
        orders << l.orderNo;
        serials << l.serialNo;
    }
    // The order follows the placeholders in kBalanceArguments. The date has to stay last, because
    // BuildDemandBalance cuts it off with removeLast().
    return {TextArrayLiteral(basis.goods()), TextArrayLiteral(orders), IntArrayLiteral(serials),
            basis.safetyStock ? 1 : 0, basis.asOf};
}

// A basis without a time dates the opening rows with the server's.
const QString kBalanceArguments = QStringLiteral("cast(? as varchar[]), cast(? as varchar[]), cast(? as integer[]), "
                                                 "cast(? as smallint), coalesce(cast(? as timestamp), localtimestamp)");

QString StepFailed(const DbError& e)
{
    return QStringLiteral("【") + MrT("销售订单") + QStringLiteral("】") + MrT("整合") + MrT("失败") + QStringLiteral("！") +
           MrT("出错原因") + QStringLiteral("：") + e.message();
}

// The integration window offers no right but opening it: whoever may open it may
// write its runs and confirm them.
QString IntegrationRefusal(const Session& session)
{
    return RightRefusal(session, QStringLiteral("frmSCSOmrpBala"), QStringLiteral("bView"));
}

// Suggestions of the query's rows: goods, code, name, model, unit, date, quantity, and
// the date again as text. The dates are few: each is made into a date and time once and
// reused, instead of once per row, which costs a look at the time zone every time.
QList<DemandSuggestion> ReadSuggestions(QSqlQuery& q)
{
    QList<DemandSuggestion> out;
    // Qt reports -1 when the driver cannot tell the size, hence the test before reserving.
    if (q.size() > 0)
        out.reserve(q.size());
    QHash<QString, QDateTime> dates;
    while (q.next()) {
        // The text form serves as the key, so the costly conversion of column 5 runs only for a
        // date not met before.
        const QString dateText = q.value(7).toString();
        auto date = dates.constFind(dateText);
        if (date == dates.constEnd())
            date = dates.insert(dateText, q.value(5).toDateTime());
        // The iterator is used before the next insert, which could rehash the table and invalidate
        // it.
        out.append(DemandSuggestion{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                    q.value(3).toString(), q.value(4).toString(), *date, Dec(q.value(6))});
    }
    return out;
}

// The same suggestions, whatever their order among equals: the same goods on the same
// days with the same quantities.
bool SameSuggestions(QList<DemandSuggestion> a, QList<DemandSuggestion> b)
{
    if (a.size() != b.size())
        return false;
    // Quantity is the last criterion so that several suggestions for one goods on one day line up
    // too: 5, 3 and 3, 5 both sort to 3, 5.
    const auto before = [](const DemandSuggestion& x, const DemandSuggestion& y) {
        if (x.goodsNo != y.goodsNo)
            return x.goodsNo < y.goodsNo;
        if (x.workDate != y.workDate)
            return x.workDate < y.workDate;
        return x.quantity < y.quantity;
    };
    std::sort(a.begin(), a.end(), before);
    std::sort(b.begin(), b.end(), before);
    // Goods, date and quantity decide. A changed name, model or unit does not make the suggestions
    // differ.
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).goodsNo != b.at(i).goodsNo || a.at(i).workDate != b.at(i).workDate || !(a.at(i).quantity == b.at(i).quantity))
            return false;
    return true;
}

// Writes the balance of basis as run runId's rows inside the open transaction.
int WriteRun(const QSqlDatabase& db, qint64 runId, const DemandBasis& basis)
{
    // The run number fills the first placeholder, ahead of the five balance arguments. The
    // function's integer result is passed on as the number WriteDemandRun reports as suggestions.
    return ScalarQuery(db, QStringLiteral("select P_MrpBalance(?, ") + kBalanceArguments + QLatin1Char(')'),
                       QVariantList{runId} + BalanceArguments(basis))
        .toInt();
}

// Drawn from a sequence, so simultaneous callers get different numbers. A rollback does not give a
// number back, so gaps are normal.
qint64 NewRunId(const QSqlDatabase& db)
{
    return ScalarQuery(db, QStringLiteral("select nextval('SCMrpPlanBala_Run')")).toLongLong();
}

}  // namespace

// Calculates suggestions for display without writing a run. The basis goes back with them, because
// WriteDemandRun and ConfirmDemandIntegration need the same input to reach the same result.
DemandStep BuildDemandBalance(const Session& session, const QList<SalesLineKey>& ticked,
                              const QList<SalesLineKey>& unticked, bool safetyStock, const QDateTime& asOf)
{
    DemandStep step;
    const QSqlDatabase& db = session.db;
    step.basis.ticked = ticked;
    step.basis.unticked = unticked;
    step.basis.safetyStock = safetyStock;
    try {
        // The moment is fixed once and kept in the basis. Without a valid asOf the server's clock
        // is used, so a later write dates its opening rows with the time of this calculation and
        // not its own.
        step.basis.asOf = asOf.isValid() ? asOf : ScalarQuery(db, QStringLiteral("select localtimestamp")).toDateTime();
        // Only the suggestions leave the server, as P_MrpBalanceRows gives them (a day
        // before their event, Seq 2 n - 1), in the order DemandSuggestions reads them
        // from a written run.
        QVariantList arguments = BalanceArguments(step.basis);
        // P_MrpBalancedEvents takes four arguments; the trailing date belongs to the functions
        // that write or return opening rows.
        arguments.removeLast();
        // The first eight columns are read by position in ReadSuggestions. "order by 6" means the
        // sixth of them, the date already moved back one day, so an event on 10 May is listed
        // under 9 May.
        QSqlQuery q = ExecForwardOnce(
            db,
            QStringLiteral("select b.GoodsNo, b.GoodsCode, b.GoodsName, b.Model, b.BaseUnit, b.WorkDate - interval '1 day', "
                           "b.Suggest::numeric(18,4), (b.WorkDate - interval '1 day')::text "
                           "from P_MrpBalancedEvents(cast(? as varchar[]), cast(? as varchar[]), cast(? as integer[]), "
                           "cast(? as smallint)) b where b.Suggest > 0 order by 6, b.GoodsCode, b.Seq"),
            arguments);
        step.suggestions = ReadSuggestions(q);
        step.ok = true;
    } catch (const DbError& e) {
        step.text = StepFailed(e);
    }
    return step;
}

// Stores the balance as unconfirmed rows so that it can be projected. A positive runId is written
// again under its own number; otherwise a new one is drawn.
DemandRun WriteDemandRun(const Session& session, qint64 runId, const DemandBasis& basis)
{
    DemandRun run;
    const QSqlDatabase& db = session.db;
    try {
        run.text = IntegrationRefusal(session);
        if (!run.text.isEmpty()) {
            // The caller's number goes back unchanged on refusal, so it can keep using the run it
            // had.
            run.runId = runId;
            return run;
        }
        TransactionGuard tx(db);
        run.runId = runId > 0 ? runId : NewRunId(db);
        run.suggestions = WriteRun(db, run.runId, basis);
        tx.commit();
        run.ok = true;
    } catch (const DbError& e) {
        // The number may have been replaced by a newly drawn one whose rows were not committed, so
        // the caller's own is restored.
        run.runId = runId;
        run.text = StepFailed(e);
    }
    return run;
}

// Reads the unconfirmed production suggestions of a run in the column order ReadSuggestions
// expects. Once the run is confirmed its rows no longer match the filter and the list is empty.
QList<DemandSuggestion> DemandSuggestions(const QSqlDatabase& db, qint64 runId)
{
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select a.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, a.WorkDate, a.Quantity, "
                                           "a.WorkDate::text from SCMrpPlanBala a left join JBGoods g on g.GoodsNo = a.GoodsNo "
                                           "where a.RunId = ? and coalesce(a.IsZhengHe, 0) = 0 and a.OrderName = '建议生产' "
                                           "order by a.WorkDate, g.GoodsCode, a.Seq"),
                            {runId});
    return ReadSuggestions(q);
}

// Marks the ticked lines, recomputes the balance, creates one plan per suggestion and makes the
// run the confirmed balance. Returns an empty string on success and the reason otherwise. Each
// refusal inside the transaction returns ahead of commit(), so neither flags nor plans are kept
// from a partial confirmation.
QString ConfirmDemandIntegration(const Session& session, qint64 runId, const DemandStep& shown)
{
    const QSqlDatabase& db = session.db;
    try {
        if (const QString refusal = IntegrationRefusal(session); !refusal.isEmpty())
            return refusal;
    } catch (const DbError& e) {
        return StepFailed(e);
    }
    const DocumentKind* planKind = FindDocumentKind(QStringLiteral("frmSCMPlan"));
    if (!planKind)
        return kSalesOrderFailed + QStringLiteral("frmSCMPlan");
    try {
        TransactionGuard tx(db);
        // Lines in key order, so that two confirmations over the same lines queue
        // instead of deadlocking; the second finds them marked.
        for (const SalesLineKey& l : Sorted(shown.basis.ticked)) {
            // The condition on PlanFlag makes the update a test as well: no affected row means
            // that the line was already marked or no longer exists, and the whole confirmation
            // stops.
            QSqlQuery marked = ExecQuery(db,
                                         QStringLiteral("update XSOrderDetail set PlanFlag = 1 where OrderNo = ? and SerialNo = ? "
                                                        "and coalesce(PlanFlag, 0) = 0"),
                                         {l.orderNo, l.serialNo});
            if (marked.numRowsAffected() == 0)
                return kSalesOrderFailed + MrT("销售订单") + QStringLiteral("【") + l.orderNo + QStringLiteral("】") +
                       MrT("已整合") + QStringLiteral("！");
        }
        // With neither goods nor a written run there is nothing to balance, and only the flags set
        // above are committed.
        const QStringList goods = shown.basis.goods();
        // A run written for the projection is computed again even without goods: what
        // it holds of an earlier step goes.
        if (runId > 0 || !goods.isEmpty()) {
            // One confirmation per goods at a time, so each keeps one confirmed balance.
            ExecQuery(db,
                      QStringLiteral("select pg_advisory_xact_lock(hashtext('SCMrpPlanBala/' || g)) "
                                     "from (select distinct g from unnest(cast(? as varchar[])) g order by 1) x"),
                      {TextArrayLiteral(goods)});
            // Drawn after the locks, and only when no run was written for the projection
            // beforehand.
            if (runId <= 0)
                runId = NewRunId(db);
            // Computed while the goods locks are held, which last until the transaction ends, so
            // another confirmation of the same goods cannot swap the confirmed balance in between.
            WriteRun(db, runId, shown.basis);
            const QList<DemandSuggestion> written = DemandSuggestions(db, runId);
            // The clerk gets the plans that were shown, or none.
            if (!SameSuggestions(written, shown.suggestions))
                return kSalesOrderFailed + MrT("生产建议已变动，请重新计算");
            // Read once, so that all plans of this confirmation carry the same order date.
            const QDateTime now = ScalarQuery(db, QStringLiteral("select localtimestamp")).toDateTime();
            const DocumentStore store(session, *planKind);
            for (const DemandSuggestion& s : written) {
                DataSet header, lines;
                store.open(QString(), header, lines);
                header.append();
                // Under manual numbering nobody is there to type a number for a generated plan. A
                // copy of the session is switched to daily numbering for the draw, and the
                // caller's session keeps its setting.
                if (session.options.getBillType == kBillNoManual) {
                    Session drawing = session;
                    drawing.options.getBillType = kBillNoDaily;
                    const NumberResult n = NewBillNo(drawing, QStringLiteral("SCMPlan"), 1);
                    if (!n.ok())
                        return kSalesOrderFailed + MrT("取单号") + MrT("失败") + QStringLiteral("！");
                    header.setValue(QStringLiteral("OrderNo"), n.number);
                }
                header.setValue(QStringLiteral("OrderDate"), now);
                header.setValue(QStringLiteral("Operator"), session.operatorName);
                header.setValue(QStringLiteral("GoodsNo"), s.goodsNo);
                header.setValue(QStringLiteral("Quantity"), s.quantity.toString());
                header.setValue(QStringLiteral("FinishDate"), s.workDate);
                header.setValue(QStringLiteral("StopFlag"), 0);
                header.setValue(QStringLiteral("ManuQuantity"), 0);
                header.setValue(QStringLiteral("CheckFlag"), 0);
                header.setValue(QStringLiteral("CKPrice"),
                                ScalarQuery(db, QStringLiteral("select CostPrice from JBGoods where GoodsNo = ?"), {s.goodsNo}));
                header.setValue(QStringLiteral("Memo"), QStringLiteral("由销售订单需求整合生成"));
                header.post();
                // Each suggestion is saved as its own document. If the third of five fails, the
                // first two are not committed either.
                const StoreResult saved = store.save(header, lines, true);
                if (!saved.ok)
                    return kSalesOrderFailed + saved.text;
            }
            // The older confirmed rows of the run's goods must go before the run itself is marked.
            // In the reverse order the subquery would find no unconfirmed goods, and the old
            // balance would remain beside the new one. Goods outside this run keep their confirmed
            // rows.
            ExecQuery(db,
                      QStringLiteral("delete from SCMrpPlanBala where coalesce(IsZhengHe, 0) = 1 and GoodsNo in "
                                     "(select GoodsNo from SCMrpPlanBala where RunId = ? and coalesce(IsZhengHe, 0) = 0)"),
                      {runId});
            ExecQuery(db, QStringLiteral("update SCMrpPlanBala set IsZhengHe = 1 where RunId = ? and coalesce(IsZhengHe, 0) = 0"),
                      {runId});
        }
        tx.commit();
    } catch (const DbError& e) {
        return kSalesOrderFailed + e.message();
    }
    return {};
}

// Removes a run that was written for viewing only. Confirmed rows are spared by the filter, and a
// runId of zero or less does nothing.
void DiscardDemandRun(const QSqlDatabase& db, qint64 runId)
{
    if (runId > 0)
        ExecQuery(db, QStringLiteral("delete from SCMrpPlanBala where RunId = ? and coalesce(IsZhengHe, 0) = 0"), {runId});
}

// Lays out consecutive periods without gaps: everything before start, the start day alone, then
// days, weeks or months. For a start of 10 May the first period ends on 9 May, the second is 10
// May, and the third begins on 11 May. An invalid start gives an empty list.
QList<ProjectionPeriod> ProjectionPeriods(const QDate& start, ProjectionStep step)
{
    QList<ProjectionPeriod> out;
    if (!start.isValid())
        return out;
    const auto label = [](const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); };
    // The early fixed date serves as the lower end of the overdue period. ProjectStock compares
    // this label literally to translate it, so the two strings must remain equal.
    out.append({QStringLiteral("已经超期"), QDate(1888, 10, 10), start.addDays(-1)});
    out.append({label(start), start, start});
    const QDate bound = MonthStart(3, start);
    // Daily periods stop before bound, which is itself left out.
    if (step == ProjectionStep::Day) {
        for (QDate d = start.addDays(1); d < bound; d = d.addDays(1))
            out.append({label(d), d, d});
        return out;
    }
    // Here q is the end of the last period, so the next one begins a day later and is labelled
    // with its end date. The loop ends only because each step moves q forward. Since bound is
    // tested before the step, the last period may end on or after it.
    for (QDate q = start; q < bound;) {
        const QDate begin = q.addDays(1);
        q = step == ProjectionStep::Week ? WeekStart(1, q) : MonthStart(1, q);
        out.append({label(q), begin, q});
    }
    return out;
}

// Projects the stock of one goods, found by code or name, from its latest opening row through the
// periods. Reads the confirmed balance, or the rows of runId if confirmed is false. The ok flag is
// set at the very end, so an unknown goods or a missing opening row leaves just a text.
StockProjection ProjectStock(const QSqlDatabase& db, const QString& code, const QString& name, bool confirmed,
                             qint64 runId, ProjectionStep step)
{
    StockProjection p;
    const QString c = code.trimmed();
    const QString n = name.trimmed();
    if (c.isEmpty() && n.isEmpty()) {
        p.text = MrT("请选择") + QStringLiteral("【") + MrT("商品") + QStringLiteral("】");
        return p;
    }
    const QString notFound = MrT("没找到") + QStringLiteral("【") + MrT("该商品") + QStringLiteral("】");
    // Each value is bound twice: once to switch its condition off when empty, once to compare
    // without regard to case. If code and name are both given, both must match; among several hits
    // the lowest code wins.
    p.goodsNo = ScalarQuery(db,
                            QStringLiteral("select GoodsNo from JBGoods where (? = '' or lower(GoodsCode) = lower(?)) "
                                           "and (? = '' or lower(GoodsName) = lower(?)) order by GoodsCode limit 1"),
                            {c, c, n, n})
                    .toString();
    if (p.goodsNo.isEmpty()) {
        p.text = notFound;
        return p;
    }
    // Bound twice in the row filters: as the state to match, and in "? = 1 or RunId = ?", where 1
    // makes the run number irrelevant. Confirmed rows of one goods are thus found whichever run
    // wrote them.
    const int zhengHe = confirmed ? 1 : 0;
    // The highest Id picks the newest opening row. Its date starts the periods and its quantity
    // starts the running stock.
    QSqlQuery o = ExecQuery(db,
                            QStringLiteral("select a.WorkDate, a.Quantity, a.IsSafe, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, "
                                           "g.MinStorage from SCMrpPlanBala a join JBGoods g on g.GoodsNo = a.GoodsNo "
                                           "where a.OrderName = '期初库存' and a.GoodsNo = ? and coalesce(a.IsZhengHe, 0) = ? "
                                           "and (? = 1 or a.RunId = ?) order by a.Id desc limit 1"),
                            {p.goodsNo, zhengHe, zhengHe, runId});
    if (!o.next()) {
        p.text = notFound;
        return p;
    }
    p.start = o.value(0).toDateTime().date();
    p.opening = Dec(o.value(1));
    p.isSafe = o.value(2).toInt() == 1;
    p.goodsCode = o.value(3).toString();
    p.goodsName = o.value(4).toString();
    p.model = o.value(5).toString();
    p.unit = o.value(6).toString();
    p.safetyStock = Dec(o.value(7));
    Decimal running = p.opening;
    for (const ProjectionPeriod& period : ProjectionPeriods(p.start, step)) {
        QSqlQuery t = ExecQuery(db,
                                QStringLiteral("select OrderNeedQty, OtherNeedQty, PlanReciveQty, SCQty "
                                               "from P_GetTSStoreQty(?, ?, ?, ?, ?)"),
                                {p.goodsNo, QDateTime(period.begin, QTime(0, 0)), QDateTime(period.end, QTime(0, 0)),
                                 zhengHe, runId});
        ProjectionRow row;
        row.label = period.label == QStringLiteral("已经超期") ? MrT("已经超期") : period.label;
        if (t.next()) {
            row.orderNeed = Dec(t.value(0));
            row.otherNeed = Dec(t.value(1));
            row.planReceive = Dec(t.value(2));
            row.suggested = Dec(t.value(3));
        }
        // Needs lower the stock, receipts and suggestions raise it: 100 - 30 - 10 + 20 + 5 gives
        // 85. The next period starts from that 85, so the periods have to be processed in date
        // order.
        row.projected = running - row.orderNeed - row.otherNeed + row.planReceive + row.suggested;
        running = row.projected;
        p.rows.append(row);
    }
    // Lists the movements behind the projection, without the opening row. The flag decides the
    // column: 0 puts the quantity in the fourth, 1 in the fifth, and the other one shows 0.
    QSqlQuery e = ExecQuery(db,
                            QStringLiteral("select to_char(WorkDate, 'YYYY-MM-DD'), OrderName, OrderNo, "
                                           "case when InOutFlag = 0 then Quantity else 0 end, "
                                           "case when InOutFlag = 1 then Quantity else 0 end "
                                           "from SCMrpPlanBala where OrderName <> '期初库存' and GoodsNo = ? "
                                           "and coalesce(IsZhengHe, 0) = ? and (? = 1 or RunId = ?) order by WorkDate, Seq"),
                            {p.goodsNo, zhengHe, zhengHe, runId});
    while (e.next())
        p.events.append({e.value(0).toString(), e.value(1).toString(), e.value(2).toString(), Dec(e.value(3)), Dec(e.value(4))});
    p.ok = true;
    return p;
}

// Draws a run number, writes the header and copies the chosen plans into its detail lines, all in
// one transaction. The run number and ok are set after commit(), so a caller that sees ok can rely
// on a stored run.
MrpRunResult CreateMrpRun(const Session& session, const QStringList& planNos, bool safetyStock, bool lossRate)
{
    MrpRunResult r;
    const QSqlDatabase& db = session.db;
    try {
        // Whoever may open the MRP window may run it; it offers no other right.
        r.text = RightRefusal(session, QStringLiteral("frmMRPCalculate"), QStringLiteral("bView"));
        if (!r.text.isEmpty())
            return r;
        TransactionGuard tx(db);
        Session drawing = session;
        // As with generated plans, manual numbering gives way to daily numbering, on a copy of the
        // session.
        if (drawing.options.getBillType == kBillNoManual)
            drawing.options.getBillType = kBillNoDaily;
        const NumberResult n = NewBillNo(drawing, QStringLiteral("MrpCal"), 1);
        if (!n.ok()) {
            r.text = MrT("取单号") + MrT("失败") + QStringLiteral("！");
            return r;
        }
        ExecQuery(db,
                  QStringLiteral("insert into SCMrp (OrderNo, OrderDate, Operator, IsSafe, IsLose) values (?, localtimestamp, ?, ?, ?)"),
                  {n.number, session.operatorName, safetyStock ? 1 : 0, lossRate ? 1 : 0});
        // An empty selection skips the detail step and still commits the header. The refusal for
        // an empty result applies only when plans were asked for.
        if (!planNos.isEmpty()) {
            const QString list = TextArrayLiteral(planNos);
            // Each plan under its row lock, in key order: a run that took it meanwhile
            // has committed its lines before this statement reads them.
            ExecQuery(db,
                      QStringLiteral("select OrderNo from SCMPlan where OrderNo = any(cast(? as varchar[])) order by OrderNo for update"),
                      {list});
            QSqlQuery ins = ExecQuery(db,
                                      QStringLiteral("insert into SCMrpDetail (OrderNo, SerialNo, GoodsNo, Quantity, OrderName, "
                                                     "BillOrderNo, WorkDate, InOutFlag) "
                                                     "select ?, row_number() over (order by u.i), p.GoodsNo, p.Quantity, "
                                                     "'计划生产需求', p.OrderNo, p.FinishDate, 0 "
                                                     "from unnest(cast(? as varchar[])) with ordinality u (No, i) "
                                                     "join P_MrpPlanORder() p on p.OrderNo = u.No"),
                                      {n.number, list});
            // Can be lower than the number of plans asked for; the run then goes ahead with the
            // remaining ones.
            r.recorded = ins.numRowsAffected();
            // Another run (another workstation's window) took every plan meanwhile: a header
            // without lines would only be an empty run under a drawn number.
            if (r.recorded == 0) {
                // Lets the caller tell this outcome from a database error or a missing right,
                // which also come back with a text.
                r.taken = true;
                r.text = MrT("所选的计划单已在其他MRP运算单中，本次运算未保存") + QStringLiteral("！");
                return r;
            }
        }
        tx.commit();
        r.ok = true;
        r.runNo = n.number;
    } catch (const DbError& e) {
        r.text = MrT("运算") + MrT("失败") + QStringLiteral("！") + MrT("出错原因") + QStringLiteral("：") + e.message();
    }
    return r;
}
