/*
 * Turns the open counter sales into posted day documents. check() only reads, looking for missing
 * master data and for stock that would fall below zero; close() does not call it. close() works in
 * one transaction: it collects the open sales in qt_close_taken, splits their lines into
 * DayGroups, and for each group writes a day order, a goods delivery and a receipt, moving stock
 * and the retail account. The sales are flagged closed last. Refusals and database errors come
 * back as text in the result.
 */
#include "DayCloseService.h"

#include "DataSet.h"
#include "DbError.h"
#include "Decimal.h"
#include "Language.h"
#include "ModuleMeta.h"
#include "SqlUtil.h"
#include "StockLocks.h"
#include "documents/GeneratedDocuments.h"
#include "documents/PostingHelpers.h"
#include "documents/PostingService.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVector>

namespace {

// The literals are UTF-8 bytes; decoded any other way, the Chinese text would be garbled before
// TranslateText gets it.
QString CloseText(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

// Stored as it stands, not passed through CloseText, so the memo in the documents does not vary
// with the translation.
const char* const CloseGeneratedMemo = "由(零售)单《日结》的方式生成";

// One day order: a business day, store, guide and kind.
struct DayGroup {
    // The date part of the sale's OrderDate, not the day on which the close runs.
    QDate day;
    QString store;
    QVariant guide;    // null for sales without a guide
    bool isReturn = false;
    Decimal adjust;    // the rounding-off its counter sales dropped
};

bool CloseHasRow(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q = ExecQuery(db, sql);
    return q.next();
}

// Keeps a missing guide as a null of string type. An empty string would not match the null guides
// in CloseGroupedLines, and the lines of sales without a guide would drop out of their day order.
QVariant CloseTextOrNull(const QVariant& v)
{
    return v.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(v.toString());
}

// The counter lines of the taken sales, grouped as one day-order line each: goods,
// price, discount, cost price and line memo within a day, store, guide and kind.
// Returns are turned positive.
const char* const CloseGroupedLines =
    "select row_number() over (order by a.GoodsNo, a.Price, a.Discount, a.CKPrice, coalesce(a.Memo, '')) as SerialNo, "
    "a.GoodsNo, "
    "round(a.Price * 100 / (case coalesce(a.Discount, 0) when 0 then 100 else a.Discount end), 3) as OrigPrice, "
    "a.Price, a.Discount, a.CKPrice, coalesce(a.Memo, '') as Memo, "
    "sum(abs(coalesce(a.Quantity, 0))) as Quantity, "
    "sum(case when ? then -coalesce(a.Amount, 0) else coalesce(a.Amount, 0) end) as Amount, "
    "sum(case when ? then -coalesce(a.CKAmount, 0) else coalesce(a.CKAmount, 0) end) as CKAmount "
    "from QTSaleOrderDetail a join qt_close_taken t on t.OrderNo = a.OrderNo "
    "join QTSaleORder b on b.OrderNo = a.OrderNo "
    "where (coalesce(a.Quantity, 0) < 0) = ? and cast(b.OrderDate as date) = ? and b.StoreNo = ? "
    "and b.EmployeeNo is not distinct from cast(? as varchar) "
    "group by a.GoodsNo, a.Price, a.Discount, a.CKPrice, coalesce(a.Memo, '')";

// The reason a failed close gives: the program's own words (a refusal raised by the
// program itself carries them), never the server's text.
QString CloseFailureReason(const DbError& e)
{
    if (e.kind() == DbFailure::ConnectionLost)
        return CloseText("与服务器的连接已断开");
    if (e.kind() == DbFailure::Conflict)
        return CloseText("其他用户正在同时处理相同的数据，操作发生冲突，请重试");
    // A message counts as the program's own when it has no SQL state, or when it is a business
    // rule that neither starts with "ERROR" nor ends in a five-character code in brackets. A text
    // ending in "(23505)" is thus replaced by the general sentence below.
    const bool ownWords = e.sqlState().isEmpty()
                          || (e.kind() == DbFailure::BusinessRule && !e.message().startsWith(QLatin1String("ERROR"))
                              && !e.message().contains(QRegularExpression(QStringLiteral("\\([0-9A-Z]{5}\\)\\s*$"))));
    return ownWords ? e.message() : CloseText("零售数据有误，未能生成日结单据");
}

} // namespace

QString DayCloseService::NegativeStockSql()
{
    // Counter sales enter as minus and stock as plus, summed per store and goods: 5 sold against 3
    // in stock gives -2 and is listed. The second having condition leaves out stock that is
    // negative without any counter sale behind it. check() wraps this text in a subselect, so it
    // must remain a single select without a closing semicolon.
    return QStringLiteral(
        "select b.StoreCode, b.StoreName, c.GoodsCode, c.GoodsName, c.Model, c.BaseUnit, "
        "sum(coalesce(QTQuantity, 0)) as QTQuantity, sum(coalesce(STQuantity, 0)) as STQuantity, "
        "sum(coalesce(Quantity, 0)) as Quantity from ("
        " select StoreNo, GoodsNo, Quantity as QTQuantity, 0 as STQuantity, -Quantity as Quantity from V_QTSaleDetail"
        " union all select StoreNo, GoodsNo, 0, Quantity, Quantity from CKCurrStore) a "
        "left join JBStore b on a.StoreNo = b.StoreNo left join JBGoods c on a.GoodsNo = c.GoodsNo "
        "group by b.StoreCode, b.StoreName, c.GoodsCode, c.GoodsName, c.Model, c.BaseUnit "
        "having sum(coalesce(Quantity, 0)) < 0 and sum(coalesce(QTQuantity, 0)) > 0 "
        "order by b.StoreCode, c.GoodsCode");
}

DayCheckResult DayCloseService::check(const Progress& progress)
{
    // The caller may pass an empty function; calling that would throw, hence the test.
    const auto step = [&progress](int value) {
        if (progress)
            progress(value);
    };
    step(10);
    const QSqlDatabase& db = session_.db;
    DayCheckResult result;
    // Ends here with nothingOpen set, since the probes below read the same view and could find
    // nothing.
    if (!CloseHasRow(db, QStringLiteral("select 1 from V_QTSaleDetail"))) {
        result.nothingOpen = true;
        result.findings << CloseText("没有汇总的零售数据。");
        return result;
    }
    struct Probe {
        const char* key;
        const char* code;
        const char* text;
    };
    // A key that is set beside an empty code is taken for a master row that is gone. Null keys are
    // passed over, so a sale without a guide raises no finding.
    static const Probe probes[] = {
        {"StoreNo", "StoreCode", "系统在检查仓库资料时发生错误！某些仓库可能后台已删除"},
        {"ShopNo", "ShopCode", "系统在检查零售店资料时发生错误！某些零售店可能后台已删除"},
        {"EmployeeNo", "EmployeeCode", "系统在检查导购员资料时发生错误！某些导购员可能后台已删除"},
        {"GoodsNo", "GoodsCode", "系统在检查商品资料时发生错误！某些商品可能后台已删除"},
    };
    // Runs parallel to probes: another probe needs another value here, or the loop reads past the
    // end.
    static const int stepAfter[] = {20, 30, 40, 70};
    int probe = 0;
    for (const Probe& p : probes) {
        if (CloseHasRow(db, QStringLiteral("select 1 from V_QTSaleDetail where %1 is not null and coalesce(%2, '') = ''")
                           .arg(QLatin1String(p.key), QLatin1String(p.code))))
            result.findings << CloseText(p.text);
        step(stepAfter[probe++]);
    }
    // With minusStorage set the stock query is not run at all. The separate flag lets a caller
    // tell this finding from the others without reading its text.
    if (!session_.options.minusStorage
        && CloseHasRow(db, QStringLiteral("select 1 from (") + NegativeStockSql() + QStringLiteral(") n"))) {
        result.negativeStock = true;
        result.findings << CloseText("系统在检查库存时发生错误！某些商品可能产生负库存");
    }
    step(100);
    return result;
}

DayCloseResult DayCloseService::close(const Progress& progress)
{
    const auto step = [&progress](int value) {
        if (progress)
            progress(value);
    };
    DayCloseResult result;
    const QSqlDatabase& db = session_.db;
    // Tested before the transaction begins, so a refusal holds no locks. It is marked as
    // information, with ok left false.
    if (!HasModuleRight(session_, QStringLiteral("frmQTDaySale_Total"))) {
        result.information = true;
        result.text = CloseText("对不起，您没有该模块的操作权限！");
        return result;
    }
    try {
        // Declared inside the try block, so it is unwound before a handler below runs; leaving
        // without the commit keeps the sales open.
        TransactionGuard tx(db);
        // One close at a time on the set: a second one waits here and then finds only
        // what is still open.
        ExecQuery(db, QStringLiteral("select pg_advisory_xact_lock(?)"), {DayCloseLockKey});

        // The counter sales this close takes: every one still open now, locked, so that
        // a delete waits and then finds it closed.
        if (ScalarQuery(db, QStringLiteral("select to_regclass('pg_temp.qt_close_taken') is null")).toBool())
            ExecPlain(db, QStringLiteral("create temp table qt_close_taken (OrderNo varchar(30) primary key) "
                                         "on commit delete rows"));
        // The table outlives the commit and loses its rows there; this delete covers rows left
        // earlier in the same transaction.
        ExecPlain(db, QStringLiteral("delete from qt_close_taken"));
        // A null TotalFlag counts as open. The later steps join to this list instead of testing
        // the flag again, so a sale written after this point is not half included: it waits for
        // the next close.
        ExecPlain(db, QStringLiteral("insert into qt_close_taken select OrderNo from QTSaleORder "
                                     "where coalesce(TotalFlag, 0) = 0 order by OrderNo for update"));
        // The mark does not outlast the transaction: the closing update sets Memo to empty, and a
        // rollback brings the old text back.
        ExecPlain(db, QStringLiteral("update QTSaleORder a set Memo = '1' from qt_close_taken t where t.OrderNo = a.OrderNo"));
        step(10);

        // A counter line without goods cannot become a day-order line: the clerk is told
        // which sale and which line, before anything is written.
        {
            QSqlQuery q = ExecQuery(db, QStringLiteral("select a.OrderNo, a.SerialNo from QTSaleOrderDetail a "
                                                       "join qt_close_taken t on t.OrderNo = a.OrderNo "
                                                       "where coalesce(a.GoodsNo, '') = '' "
                                                       "order by a.OrderNo, a.SerialNo limit 1"));
            if (q.next())
                throw PostingRefusal{CloseText("零售单【%1】第%2行没有商品编号，不能日结")
                                         .arg(q.value(0).toString())
                                         .arg(q.value(1).toInt())};
        }

        // The day orders, sales first.
        QVector<DayGroup> groups;
        {
            // False sorts before true, which puts the sales groups first. A sale with lines of 2
            // and -1 feeds both a sales group and a return group; a quantity of 0 or null counts
            // as a sale. A sale without lines gives no group, yet is still closed at the end if
            // others do.
            QSqlQuery q = ExecQuery(
                db, QStringLiteral("select distinct coalesce(a.Quantity, 0) < 0 as IsReturn, cast(b.OrderDate as date) as Day, "
                                   "b.StoreNo, b.EmployeeNo from QTSaleOrderDetail a "
                                   "join qt_close_taken t on t.OrderNo = a.OrderNo join QTSaleORder b on b.OrderNo = a.OrderNo "
                                   "order by 1, 2, 3, 4 nulls first"));
            while (q.next()) {
                DayGroup g;
                g.isReturn = q.value(0).toBool();
                g.day = q.value(1).toDate();
                g.store = q.value(2).toString();
                g.guide = q.value(3);
                groups << g;
            }
        }
        if (groups.isEmpty()) {
            result.information = true;
            result.text = CloseText("没有汇总的零售数据");
            return result;   // the guard rolls the marks back
        }

        // Rounding-off, counted once per counter sale: on the sales day order of its day,
        // store and guide when it has a line of quantity 0 or more, else on the return.
        {
            // Summed from the headers, with the lines asked only through exists: a sale with lines
            // of 2 and -1 that dropped 0.30 adds 0.30 once, to the sales group. Joining the lines
            // would count it twice.
            QSqlQuery q = ExecQuery(
                db, QStringLiteral("select not exists (select 1 from QTSaleOrderDetail d where d.OrderNo = h.OrderNo "
                                   "and coalesce(d.Quantity, 0) >= 0), cast(h.OrderDate as date), h.StoreNo, h.EmployeeNo, "
                                   "sum(coalesce(h.AdjustAmount, 0)) from QTSaleORder h "
                                   "join qt_close_taken t on t.OrderNo = h.OrderNo "
                                   "where exists (select 1 from QTSaleOrderDetail d where d.OrderNo = h.OrderNo) "
                                   "group by 1, 2, 3, 4"));
            // Null guides are compared as such before the text, because toString() gives an empty
            // text for null too and would mix the two groups.
            while (q.next())
                for (DayGroup& g : groups)
                    if (g.isReturn == q.value(0).toBool() && g.day == q.value(1).toDate()
                        && g.store == q.value(2).toString() && g.guide.isNull() == q.value(3).isNull()
                        && g.guide.toString() == q.value(3).toString())
                        g.adjust += Decimal::fromVariant(q.value(4));
        }

        // Fixed rows: the retail customer "0" and the retail account of code "003".
        ExecPlain(db, QStringLiteral("insert into JBClient (ClientNo, ClientCode, ClientName, PriceLevel, AccounType, "
                                     "PreAmount, AdvanceAmount, NeedRecive, StopFlag, NewFlag) "
                                     "select '0', 'RetailClient-999', '零售顾客', 0, 0, 0, 0, 0, 0, 0 "
                                     "where not exists (select 1 from JBClient where ClientNo = '0')"));
        // A lambda because the lookup runs twice: once to see whether the account is there, and
        // again after the insert to learn the number it really has.
        const auto retailAccount = [&db] {
            return ScalarQuery(db, QStringLiteral("select AccSubjectNo from JBAccountDetail where lower(AccSubjectCode) = '003'"))
                .toString();
        };
        QString account = retailAccount();
        if (account.isEmpty()) {
            // If a unique key is already taken, the insert does nothing instead of raising an
            // error that would spoil the transaction; the second lookup then decides whether the
            // close can go on.
            ExecPlain(db, QStringLiteral("insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo) "
                                         "values ('003', '003', '零售账户', '21120015') on conflict do nothing"));
            account = retailAccount();
            if (account.isEmpty())
                throw PostingRefusal{CloseText("零售账户") + CloseText("不存在")};
        }

        // Locks in the framework's order: counters, stock rows, customer, account.
        ExecQuery(db, QStringLiteral("select 1 from JBBill where BillName = any(cast(? as text[])) order by BillName for update"),
                  {TextArrayLiteral({QStringLiteral("CKXSCheck"), QStringLiteral("XSOrder"), QStringLiteral("XSReOrder"),
                                     QStringLiteral("XSReceive")})});
        {
            // The stock rows of the whole close are locked together, each goods and store once.
            // Locking group by group would take them in day and store order, which could deadlock
            // with a document that takes them in another.
            QList<StockKey> keys;
            QSqlQuery q = ExecQuery(db, QStringLiteral("select distinct a.GoodsNo, b.StoreNo from QTSaleOrderDetail a "
                                                       "join qt_close_taken t on t.OrderNo = a.OrderNo "
                                                       "join QTSaleORder b on b.OrderNo = a.OrderNo "
                                                       "where a.GoodsNo is not null and b.StoreNo is not null"));
            while (q.next())
                keys << StockKey{q.value(0).toString(), q.value(1).toString()};
            LockStockRows(db, keys);
        }
        ExecPlain(db, QStringLiteral("select 1 from JBClient where ClientNo = '0' for update"));
        ExecQuery(db, QStringLiteral("select 1 from JBAccountDetail where AccSubjectNo = ? for update"), {account});

        step(30);
        // The audit date is the server's, not the workstation's; the order date remains the
        // business day of the group.
        const QString today = ScalarQuery(db, QStringLiteral("select to_char(current_date, 'YYYY-MM-DD')")).toString();
        // Each pass writes a complete set of documents for one group. The order within it matters:
        // the header sums its stored lines, the delivery copies the order, and the receipt names
        // the delivery.
        for (const DayGroup& g : groups) {
            const QString orderTable = g.isReturn ? QStringLiteral("XSReOrder") : QStringLiteral("XSOrder");
            const QString orderNo = DrawGeneratedNumber(session_, orderTable);
            // Bound in CloseGroupedLines and in the header alike. That query also works the
            // original price back from the discount: a price of 80 at discount 80 gives 80 * 100 /
            // 80 = 100.000, while a discount of 0 or null is taken as 100 and leaves the price as
            // it is.
            const QVariant guide = CloseTextOrNull(g.guide);

            // The day order, stored audited and finished, its lines grouped on the server.
            ExecQuery(db,
                      QStringLiteral("insert into %1Detail (OrderNo, SerialNo, GoodsNo, OrigPrice, Price, Quantity, OutStoreQty, "
                                     "DisCount, SaleAmount, TaxAmount, Amount, UnitRate, CKPrice, CKAmount, Memo) "
                                     "select ?, SerialNo, GoodsNo, OrigPrice, Price, Quantity, Quantity, Discount, Amount, 0, "
                                     "Amount, 1, CKPrice, CKAmount, Memo from (%2) g")
                          .arg(orderTable, QLatin1String(CloseGroupedLines)),
                      {orderNo, g.isReturn, g.isReturn, g.isReturn, g.day, g.store, guide});
            // Written after the lines because its amounts are summed from them. The sum without a
            // group by returns one row in any case, and coalesce makes it 0 where there is nothing
            // to add.
            ExecQuery(db,
                      QStringLiteral("insert into %1 (OrderNo, OrderDate, ClientNo, StoreNo, EmployeeNo, RePayType, Operator, "
                                     "CheckFlag, FinishFlag, CheckMan, CheckDate, SettleTypeFlag, SaleAmount, Amount, "
                                     "TaxAmount, CKAmount, tmpAdjAmount, Memo, QTCloseFlag) "
                                     "select ?, ?, '0', ?, ?, ?, '零售收银员', 1, 1, ?, cast(? as date), 3, "
                                     "coalesce(sum(Amount), 0), coalesce(sum(Amount), 0), 0, coalesce(sum(CKAmount), 0), "
                                     "cast(? as numeric), '零售日结单', 1 from %1Detail where OrderNo = ?")
                          .arg(orderTable),
                      {orderNo, g.day, g.store, guide, account, session_.operatorName, today, g.adjust.toString(), orderNo});
            DataSet header;
            // Header and lines are read back, so that the delivery and receipt are built from the
            // values as the database stored them.
            header.open(db, QStringLiteral("select * from %1 where OrderNo = ?").arg(orderTable), {orderNo});
            DataSet orderLines;
            orderLines.open(db, QStringLiteral("select * from %1Detail where OrderNo = ? order by SerialNo").arg(orderTable),
                            {orderNo});
            const Decimal amount = Decimal::fromVariant(header.valueAt(0, header.fieldIndex(QStringLiteral("Amount"))));
            // What was really paid: an amount of 100.30 with 0.30 rounded off gives 100.00. Still
            // without the sign of a return, which is applied for the receipt only.
            const Decimal net = amount - g.adjust;
            const GeneratedSource from = g.isReturn ? GeneratedSource::Return : GeneratedSource::Order;
            const QString memo = QString::fromUtf8(CloseGeneratedMemo);

            // The goods delivery (a return puts the goods back), at the goods' cost.
            const QString deliveryNo = DrawGeneratedNumber(session_, QStringLiteral("CKXSCheck"));
            InsertCKXSCheck(session_, header, deliveryNo, memo, from);
            InsertCKXSCheckDetail(session_, orderLines, deliveryNo);
            // Adjusts the generated delivery to the day close: it is paid by the net, with the
            // rounding-off shown apart. Its reference to the order is emptied here and on its
            // lines below; the link is kept on the day order instead.
            ExecQuery(db,
                      QStringLiteral("update CKXSCheck set BillOrderNo = '', CollateType = 1, PayAmount = cast(? as numeric), "
                                     "AdjustAmount = cast(? as numeric), QTCloseFlag = 1 where OrderNo = ?"),
                      {net.toString(), g.adjust.toString(), deliveryNo});
            ExecQuery(db, QStringLiteral("update CKXSCheckDetail set RelatedOrderNo = '' where OrderNo = ?"), {deliveryNo});
            DataSet deliveryLines;
            deliveryLines.open(db, QStringLiteral("select GoodsNo, Quantity from CKXSCheckDetail where OrderNo = ? order by SerialNo"),
                               {deliveryNo});
            // Return quantities were turned positive by the grouping, so only the 0 or 1 passed
            // here tells goods coming back from goods going out.
            PostStockLines(session_, deliveryLines, g.store, g.isReturn ? 0 : 1, false);

            // The receipt settling the delivery into the retail account; a return pays out.
            const bool positive = !g.isReturn;
            // The day order and delivery hold a return's amount turned positive, while the receipt
            // shows the payout as negative: a net of 50.00 is entered as -50.00.
            const Decimal sign = positive ? Decimal(1) : Decimal(-1);
            const QString receiptNo = DrawGeneratedNumber(session_, QStringLiteral("XSReceive"));
            InsertXSReceive(session_, header, receiptNo, positive, 1, memo);
            InsertXSReceiveDetail(session_, header, receiptNo, positive, QString(), deliveryNo);
            // Runs after the insert, to overwrite what InsertXSReceive put into these columns.
            ExecQuery(db,
                      QStringLiteral("update XSReceive set TAdjustAmount = cast(? as numeric), BillOrderNo = '', QTCloseFlag = 1 "
                                     "where OrderNo = ?"),
                      {(sign * g.adjust).toString(), receiptNo});
            // For a sale of 100.30 with 0.30 rounded off, the line settles 100.00 and carries 0.30
            // as its adjustment, which together cover the delivery's amount.
            ExecQuery(db,
                      QStringLiteral("update XSReceiveDetail set NowCollated = cast(? as numeric), Adjust = cast(? as numeric), "
                                     "Memo = '' where OrderNo = ?"),
                      {(sign * net).toString(), (sign * g.adjust).toString(), receiptNo});
            // The receipt's number is drawn after the delivery is stored, so the delivery, and the
            // day order below, learn it by an update.
            ExecQuery(db,
                      QStringLiteral("update CKXSCheck set XSReceiveOrderNO = ? where OrderNo = ?"), {receiptNo, deliveryNo});
            ExecQuery(db,
                      QStringLiteral("update %1 set CKXSCheckOrderNo = ?, XSReceiveOrderNo = ? where OrderNo = ?").arg(orderTable),
                      {deliveryNo, receiptNo, orderNo});
            // Takes the unsigned net with the direction beside it. The net and not the amount is
            // moved, so the rounding-off does not reach the account.
            UpdateAccountAmount(db, account, positive, net);
            (g.isReturn ? result.returnOrders : result.salesOrders)++;
            // Spreads the groups over 30 to 95: with four groups the steps are 46, 62, 78 and 95.
            // The size cannot be 0, since an empty list returned earlier.
            step(30 + int(65LL * (result.salesOrders + result.returnOrders) / groups.size()));
        }

        // Goes by the taken list and not by the groups, so sales without lines are closed and
        // counted too. It shares the transaction with the documents, so flags and documents stand
        // or fall together.
        result.closedSales = ExecQuery(db, QStringLiteral("update QTSaleORder a set TotalFlag = 1, Memo = '' "
                                                          "from qt_close_taken t where t.OrderNo = a.OrderNo"))
                                 .numRowsAffected();
        tx.commit();
        step(100);
        // Set only past the commit, so an exception on the way leaves ok false.
        result.ok = true;
        result.text = CloseText("零售数据日结") + CloseText("完毕");
    } catch (const PostingRefusal& r) {
        // The counts grew with each group written; the rollback has undone those documents, so
        // none may be reported.
        result.salesOrders = result.returnOrders = 0;
        result.text = CloseText("零售数据日结") + CloseText("失败") + QStringLiteral("！") + CloseText("出错原因") + QStringLiteral(":") + r.text;
    } catch (const DbError& e) {
        result.salesOrders = result.returnOrders = 0;
        result.text = CloseText("零售数据日结") + CloseText("失败") + QStringLiteral("！") + CloseText("出错原因") + QStringLiteral(":") + CloseFailureReason(e);
    }
    return result;
}
