// A clerk's day over a fresh account set, posted through the engine's services and
// then taken back step by step in reverse order (un-audit or red reversal), with
// every figure a clerk checks read after each step: stock, cost and value of each
// stock row, the goods' cost, the supplier's payable, the customer's receivable and
// the bank account. Goods G1 starts with 10 in store W at cost 8; G2 has never been
// in stock (cost 0). The day ends with every figure as it began, cost included.
#include "DataSet.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "posting/CostAdjustment.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"
#include "posting/PurchasingPostings.h"
#include "posting/SalesPostings.h"
#include "posting/StockPostings.h"
#include "posting/StockTaking.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <cctype>
#include <functional>

namespace {

using testsupport::EngineAccountSetTest;

const DocumentKind& DayKind(const char* moduleNo)
{
    return *FindDocumentKind(QString::fromLatin1(moduleNo));
}

PostingSteps DaySteps(const DocumentKind& kind)
{
    const QString m = kind.moduleNo;
    if (m == QLatin1String("frmSaleOrder") || m == QLatin1String("frmCKXSOrder") || m == QLatin1String("frmXSPay"))
        return StepsOf(kind);
    if (m == QLatin1String("frmCKMove") || m == QLatin1String("frmCKOtherInOut") || m == QLatin1String("frmCKCombine"))
        return StepsOf(kind);
    if (m == QLatin1String("frmCKAdjPrice"))
        return CostAdjustmentSteps();
    if (m == QLatin1String("frmCKCheck"))
        return StockTakingSteps();
    return StepsOf(kind);
}

class CostDay : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(),
                  "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values "
                  "('G1', 'g1', 'goods one', 8), ('G2', 'g2', 'goods two', 0);"
                  "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', 'store'), ('W2', 'w2', 'shop');"
                  "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay, AdvanceAmount) "
                  "values ('S', 's', 'supplier', 0, 0);"
                  "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, AdvanceAmount, SDayMax, SAmountMax) "
                  "values ('C', 'c', 'customer', 0, 0, 30, 5000);"
                  "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
                  "values ('A1', '1002', 'bank', 1000);"
                  "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'W', 10)");
    }
    Session desk() const
    {
        Session s = session();
        s.operatorName = QStringLiteral("clerk");
        return s;
    }

public:
    // ---- the documents of the day, written as a window saves them (public: the
    // day's table writes them)
    struct Line {
        const char* goods;
        const char* quantity;
        const char* price;
    };
    // Header columns beyond OrderNo, OrderDate and Operator; Amount is the lines' sum.
    void header(const char* table, const QString& no, const QString& columns, const QVariantList& values)
    {
        QVariantList all{no};
        all << values;
        QString marks;
        for (int i = 0; i < values.size(); ++i)
            marks += QStringLiteral(", ?");
        ExecQuery(db(),
                  QStringLiteral("insert into %1 (OrderNo, OrderDate, Operator, %2) values (?, '2026-12-14 09:00', 'clerk'%3)")
                      .arg(QLatin1String(table), columns, marks),
                  all);
    }
    void sumAmount(const char* table, const QString& no)
    {
        ExecQuery(db(),
                  QStringLiteral("update %1 h set Amount = coalesce((select sum(d.Amount) from %1Detail d "
                                 "where d.OrderNo = h.OrderNo), 0) where h.OrderNo = ?")
                      .arg(QLatin1String(table)),
                  {no});
    }
    void purchaseOrder(const QString& no, const QList<Line>& lines)
    {
        header("JHOrder", no, "SupplierNo, StoreNo, SettleTypeFlag, PreAmount, RePayType", {"S", "W", 0, 0, "A1"});
        int serial = 0;
        for (const Line& l : lines)
            ExecQuery(db(),
                      "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, OrigPrice, BuyAmount, TaxAmount, "
                      "Amount) select ?, ?, ?, q, p, p, q * p, 0, q * p from (select cast(? as numeric) q, cast(? as numeric) p) v",
                      {no, ++serial, l.goods, l.quantity, l.price});
        sumAmount("JHOrder", no);
    }
    // Goods received of order lines (by serial) at the prices given.
    // Type 2 sends the goods back to the supplier.
    void goodsReceived(const QString& no, const QString& orderNo, const QList<QPair<int, Line>>& lines, int type = 1)
    {
        const QVariant order = orderNo.isEmpty() ? QVariant() : QVariant(orderNo);
        header("CKJHCheck", no, "SupplierNo, StoreNo, InOutTypeNo, BillOrderNo, CollateType, RePayType",
               {"S", "W", type, order, 0, "A1"});
        int serial = 0;
        for (const auto& [orderSerial, l] : lines)
            ExecQuery(db(),
                      "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, CKPrice, BuyAmount, TaxAmount, "
                      "Amount, CKAmount, RelatedOrderNo, OrderSerialNo) select ?, ?, ?, q, p, p, q * p, 0, q * p, q * p, ?, ? "
                      "from (select cast(? as numeric) q, cast(? as numeric) p) v",
                      {no, ++serial, l.goods, order, orderNo.isEmpty() ? QVariant() : QVariant(orderSerial), l.quantity,
                       l.price});
        sumAmount("CKJHCheck", no);
        ExecQuery(db(), "update CKJHCheck set CKAmount = Amount where OrderNo = ?", {no});
    }
    // A payment (JHPay) or receipt (XSReceive) of kind 1 writing off documents.
    void settlement(const char* table, const char* partner, const char* partnerNo, const QString& no,
                    const QList<QPair<QString, const char*>>& writeOffs)
    {
        header(table, no, QStringLiteral("%1, PayType, RePayType").arg(QLatin1String(partner)), {partnerNo, 1, "A1"});
        int serial = 0;
        for (const auto& [document, amount] : writeOffs)
            ExecQuery(db(),
                      QStringLiteral("insert into %1Detail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount) "
                                     "values (?, ?, ?, 1, cast(? as numeric), 0, cast(? as numeric))")
                          .arg(QLatin1String(table)),
                      {no, ++serial, document, amount, amount});
        sumAmount(table, no);
    }
    void saleOrder(const QString& no, const QList<Line>& lines)
    {
        header("XSOrder", no, "ClientNo, StoreNo, SettleTypeFlag, PreAmount, RePayType", {"C", "W", 0, 0, "A1"});
        int serial = 0;
        for (const Line& l : lines)
            ExecQuery(db(),
                      "insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, OrigPrice, DisCount, TaxRate, "
                      "SaleAmount, TaxAmount, Amount, CKPrice, CKAmount) select ?, ?, g.GoodsNo, q, p, p, 100, 0, q * p, 0, q * p, "
                      "g.CostPrice, q * g.CostPrice from JBGoods g, (select cast(? as numeric) q, cast(? as numeric) p) v "
                      "where g.GoodsNo = ?",
                      {no, ++serial, l.quantity, l.price, l.goods});
        sumAmount("XSOrder", no);
    }
    // Goods delivered of everything the order has open, as the picker fills it.
    void delivery(const QString& no, const QString& orderNo)
    {
        DataSet lines;
        OpenDeliverableLines(db(), orderNo, false, lines);
        header("CKXSCheck", no, "ClientNo, StoreNo, InOutTypeNo, BillOrderNo, CollateType, RePayType",
               {"C", "W", 1, orderNo, 0, "A1"});
        for (int r = 0; r < lines.recordCount(); ++r) {
            const auto v = [&](const char* f) { return lines.valueAt(r, lines.fieldIndex(QString::fromLatin1(f))); };
            ExecQuery(db(),
                      "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, TaxRate, TaxAmount, "
                      "Amount, CKPrice, CKAmount, RelatedOrderNo, OrderSerialNo) values (?, ?, ?, cast(? as numeric), "
                      "cast(? as numeric), cast(? as numeric), 0, 0, cast(? as numeric), cast(? as numeric), "
                      "cast(? as numeric), ?, ?)",
                      {no, r + 1, v("GoodsNo"), v("Quantity").toString(), v("Price").toString(), v("SaleAmount").toString(),
                       v("SaleAmount").toString(), v("CKPrice").toString(), v("CKAmount").toString(), v("RelatedOrderNo"),
                       v("OrderSerialNo")});
        }
        sumAmount("CKXSCheck", no);
    }
    void transfer(const QString& no, const char* out, const char* in, const QList<Line>& lines)
    {
        header("CKMove", no, "OutStoreNo, InStoreNo", {out, in});
        int serial = 0;
        for (const Line& l : lines)
            ExecQuery(db(),
                      "insert into CKMoveDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) "
                      "select ?, ?, g.GoodsNo, q, g.CostPrice, q * g.CostPrice from JBGoods g, "
                      "(select cast(? as numeric) q) v where g.GoodsNo = ?",
                      {no, ++serial, l.quantity, l.goods});
    }
    // A stock-taking of store W: per goods the counted quantity against the stock now.
    void stockTaking(const QString& no, const QList<QPair<const char*, const char*>>& counted)
    {
        header("CKCheck", no, "StoreNo, BeginTime", {"W", "2026-12-14 08:00:00"});
        int serial = 0;
        for (const auto& [goods, real] : counted)
            ExecQuery(db(),
                      "insert into CKCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, "
                      "CKAmount, Unit, UnitRate, UnitQuantity) select ?, ?, g.GoodsNo, s.Quantity, r, r - s.Quantity, "
                      "g.CostPrice, (r - s.Quantity) * g.CostPrice, g.BaseUnit, 1, r from JBGoods g "
                      "join CKCurrStore s on s.GoodsNo = g.GoodsNo and s.StoreNo = 'W', (select cast(? as numeric) r) v "
                      "where g.GoodsNo = ?",
                      {no, ++serial, real, goods});
    }
    // Goods received that no order names.
    void receive(const QString& no, const QList<Line>& lines, int type = 1)
    {
        QList<QPair<int, Line>> free;
        for (const Line& l : lines)
            free.append({0, l});
        goodsReceived(no, QString(), free, type);
    }
    // A sale out of store W that no order names, at 20 and the goods' cost now.
    void sell(const QString& no, const Line& line)
    {
        header("CKXSCheck", no, "ClientNo, StoreNo, InOutTypeNo, CollateType, RePayType", {"C", "W", 1, 0, "A1"});
        ExecQuery(db(),
                  "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, TaxRate, TaxAmount, "
                  "Amount, CKPrice, CKAmount) select ?, 1, g.GoodsNo, q, 20, q * 20, 0, 0, q * 20, g.CostPrice, "
                  "q * g.CostPrice from JBGoods g, (select cast(? as numeric) q) v where g.GoodsNo = ?",
                  {no, line.quantity, line.goods});
        sumAmount("CKXSCheck", no);
    }
    // Other goods out of store W.
    void otherOut(const QString& no, const Line& line)
    {
        header("CKOtherInOut", no, "StoreNo, InOutFlag, InOutTypeNo", {"W", 1, 1});
        ExecQuery(db(),
                  "insert into CKOtherInOutDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) "
                  "values (?, 1, ?, cast(? as numeric), 0, 0)",
                  {no, line.goods, line.quantity});
    }
    // An assembly in store W of goods (quantity at price) from one component.
    void assembly(const QString& no, const Line& product, const Line& component)
    {
        header("CKCombine", no, "StoreNo, GoodsNo, Quantity, CKPrice, CKAmount",
               {"W", product.goods, product.quantity, product.price,
                (Decimal::fromString(QString::fromLatin1(product.quantity))
                 * Decimal::fromString(QString::fromLatin1(product.price))).toString()});
        ExecQuery(db(),
                  "insert into CKCombineDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) "
                  "select ?, 1, ?, q, p, q * p from (select cast(? as numeric) q, cast(? as numeric) p) v",
                  {no, component.goods, component.quantity, component.price});
    }
    // A cost adjustment of one goods from the cost typed as old to a new one.
    void costAdjustment(const QString& no, const char* goods, const char* oldPrice, const char* newPrice)
    {
        header("CKAdjustPc", no, "Memo", {"adjust"});
        ExecQuery(db(),
                  "insert into CKAdjustPcDetail (OrderNo, SerialNo, GoodsNo, CKOPrice, CkNPrice, Price, Quantity, Amount) "
                  "select ?, 1, ?, o, n, n - o, 0, 0 from (select cast(? as numeric) o, cast(? as numeric) n) v",
                  {no, goods, oldPrice, newPrice});
    }

    // ---- postings
public:
    void exec(const char* sql) { ExecPlain(db(), sql); }
    PostingResult post(PostingAction action, const char* module, const QString& no)
    {
        const DocumentKind& k = DayKind(module);
        if (k.moduleNo == QLatin1String("frmCKCheck") && action != PostingAction::Red) {
            const StockTakingAudit a = action == PostingAction::Audit
                                           ? AuditStockTaking(desk(), k, no, CountMethod::Partial)
                                           : UnAuditStockTaking(desk(), k, no);
            PostingResult r;
            r.ok = a.ok;
            r.text = a.text;
            return r;
        }
        PostingService service(desk());
        switch (action) {
        case PostingAction::Audit: return service.audit(k, no, DaySteps(k));
        case PostingAction::Red: return service.red(k, no, DaySteps(k));
        case PostingAction::UnAudit: return service.unAudit(k, no, DaySteps(k));
        }
        return {};
    }

    // The goods' cost, and whether every stock row of it holds that cost and its
    // value at that cost.
    QString costOf(const char* goods)
    {
        return ScalarQuery(db(),
                           "select coalesce(trim_scale(g.CostPrice)::text, '?') || case when exists (select 1 from CKCurrStore c "
                           "where c.GoodsNo = g.GoodsNo and (c.CostPrice is distinct from g.CostPrice "
                           "or c.Amount is distinct from round(c.Quantity * coalesce(g.CostPrice, 0), 2))) "
                           "then ' (stock rows differ)' else '' end from JBGoods g where g.GoodsNo = ?",
                           {QString::fromLatin1(goods)})
            .toString();
    }

    // The goods over all stores: quantity x cost = value of its stock rows.
    QString stockOf(const char* goods)
    {
        return ScalarQuery(db(),
                           "select trim_scale(coalesce(sum(c.Quantity), 0)) || ' x ' || coalesce(trim_scale(g.CostPrice)::text, "
                           "'?') || ' = ' || trim_scale(coalesce(sum(c.Amount), 0)) from JBGoods g left join CKCurrStore c "
                           "on c.GoodsNo = g.GoodsNo where g.GoodsNo = ? group by g.GoodsNo, g.CostPrice",
                           {QString::fromLatin1(goods)})
            .toString();
    }

    // Every figure of the day on one line: the stock rows that hold goods (goods@store
    // quantity × store cost = value), the goods' costs, payable, receivable, bank.
    QString figures()
    {
        const QVariant v = ScalarQuery(
            db(),
            "select concat_ws(' | ', "
            "(select string_agg(GoodsNo || '@' || StoreNo || ' ' || trim_scale(Quantity) || 'x' "
            "|| coalesce(trim_scale(CostPrice)::text, '?') || '=' || coalesce(trim_scale(Amount)::text, '?'), ', ' "
            "order by GoodsNo, StoreNo) from CKCurrStore where Quantity <> 0), "
            "(select 'cost ' || string_agg(GoodsNo || ' ' || coalesce(trim_scale(CostPrice)::text, '?'), ', ' order by GoodsNo) "
            "from JBGoods), "
            "(select 'pay ' || trim_scale(NeedPay) || '/' || trim_scale(AdvanceAmount) from JBSupplier where SupplierNo = 'S'), "
            "(select 'rec ' || trim_scale(NeedRecive) || '/' || trim_scale(AdvanceAmount) from JBClient where ClientNo = 'C'), "
            "(select 'bank ' || trim_scale(Amount) from JBAccountDetail where AccSubjectNo = 'A1'))");
        return v.toString();
    }
};

struct DayStep {
    const char* name;
    std::function<void(CostDay&)> write;   // the document as the clerk saves it
    const char* module;
    const char* orderNo;
    PostingAction takeBack;                // how the evening takes it back
    const char* after;                     // every figure after its audit
};

TEST_F(CostDay, TheDayAndItsTakingBackKeepEveryFigure)
{
    const auto unAudit = PostingAction::UnAudit, red = PostingAction::Red;
    const QList<DayStep> day = {
        {"purchase order", [](CostDay& t) { t.purchaseOrder("PO1", {{"G1", "10", "10"}, {"G2", "8", "25"}}); },
         "frmBuyOrder", "PO1", unAudit,
         "G1@W 10x8=80 | cost G1 8, G2 0 | pay 0/0 | rec 0/0 | bank 1000"},
        {"first goods received", [](CostDay& t) { t.goodsReceived("GR1", "PO1", {{1, {"G1", "6", "10"}}, {2, {"G2", "4", "25"}}}); },
         "frmCKJHOrder", "GR1", red,
         "G1@W 16x8.75=140, G2@W 4x25=100 | cost G1 8.75, G2 25 | pay 160/0 | rec 0/0 | bank 1000"},
        {"second goods received", [](CostDay& t) { t.goodsReceived("GR2", "PO1", {{1, {"G1", "4", "10"}}, {2, {"G2", "4", "30"}}}); },
         "frmCKJHOrder", "GR2", unAudit,
         "G1@W 20x9=180, G2@W 8x27.5=220 | cost G1 9, G2 27.5 | pay 320/0 | rec 0/0 | bank 1000"},
        {"payment", [](CostDay& t) { t.settlement("JHPay", "SupplierNo", "S", "PAY1", {{"GR1", "160"}, {"GR2", "160"}}); },
         "frmJHPay", "PAY1", red,
         "G1@W 20x9=180, G2@W 8x27.5=220 | cost G1 9, G2 27.5 | pay 0/0 | rec 0/0 | bank 680"},
        {"sales order", [](CostDay& t) { t.saleOrder("SO1", {{"G1", "5", "20"}, {"G2", "3", "40"}}); },
         "frmSaleOrder", "SO1", unAudit,
         "G1@W 20x9=180, G2@W 8x27.5=220 | cost G1 9, G2 27.5 | pay 0/0 | rec 0/0 | bank 680"},
        {"goods delivered", [](CostDay& t) { t.delivery("D1", "SO1"); },
         "frmCKXSOrder", "D1", red,
         "G1@W 15x9=135, G2@W 5x27.5=137.5 | cost G1 9, G2 27.5 | pay 0/0 | rec 220/0 | bank 680"},
        {"receipt", [](CostDay& t) { t.settlement("XSReceive", "ClientNo", "C", "RC1", {{"D1", "220"}}); },
         "frmXSPay", "RC1", unAudit,
         "G1@W 15x9=135, G2@W 5x27.5=137.5 | cost G1 9, G2 27.5 | pay 0/0 | rec 0/0 | bank 900"},
        {"transfer", [](CostDay& t) { t.transfer("T1", "W", "W2", {{"G1", "5", ""}, {"G2", "2", ""}}); },
         "frmCKMove", "T1", red,
         "G1@W 10x9=90, G1@W2 5x9=45, G2@W 3x27.5=82.5, G2@W2 2x27.5=55 | cost G1 9, G2 27.5 | pay 0/0 | rec 0/0 | bank 900"},
        {"stock-taking", [](CostDay& t) { t.stockTaking("PD1", {{"G1", "9"}, {"G2", "4"}}); },
         "frmCKCheck", "PD1", unAudit,
         "G1@W 9x9=81, G1@W2 5x9=45, G2@W 4x27.5=110, G2@W2 2x27.5=55 | cost G1 9, G2 27.5 | pay 0/0 | rec 0/0 | bank 900"},
    };

    QStringList before;
    for (const DayStep& s : day) {
        SCOPED_TRACE(s.name);
        before << figures();
        s.write(*this);
        const PostingResult r = post(PostingAction::Audit, s.module, QString::fromLatin1(s.orderNo));
        ASSERT_TRUE(r.ok) << qPrintable(r.text);
        EXPECT_EQ(figures(), QString::fromLatin1(s.after));
    }
    // The evening: each document taken back, the last first; after each, every
    // figure is what it was before that document was audited.
    for (int i = day.size() - 1; i >= 0; --i) {
        const DayStep& s = day.at(i);
        SCOPED_TRACE(std::string("taking back the ") + s.name);
        const PostingResult r = post(s.takeBack, s.module, QString::fromLatin1(s.orderNo));
        ASSERT_TRUE(r.ok) << qPrintable(r.text);
        EXPECT_EQ(figures(), before.at(i));
    }
    EXPECT_EQ(figures(), QStringLiteral("G1@W 10x8=80 | cost G1 8, G2 0 | pay 0/0 | rec 0/0 | bank 1000"));

    // G2 was never in stock: a sale at 20 is not below its cost.
    saleOrder("SO2", {{"G2", "1", "20"}});
    const PostingResult sale = post(PostingAction::Audit, "frmSaleOrder", QStringLiteral("SO2"));
    EXPECT_TRUE(sale.ok) << qPrintable(sale.text);
}

// An account set made by an earlier build: stock rows without cost or value and no
// triggers keeping them. The script that brings the set up to date values them and
// keeps them from then on (and runs again over a set that has it).
TEST_F(CostDay, AnEarlierSetGetsItsStockRowsValuedByTheUpgrade)
{
    QString script;
    for (const QString& f : testsupport::AccountScripts())
        if (f.endsWith(QLatin1String("130_store_cost.sql")))
            script = f;
    ASSERT_FALSE(script.isEmpty());
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList batches = SplitSqlBatches(QString::fromUtf8(file.readAll()));

    ExecPlain(db(), "drop trigger CKCurrStore_Value on CKCurrStore; drop trigger JBGoods_CostToStores on JBGoods; "
                    "drop table CKCostTrail; update JBGoods set CostPrice = 2.5 where GoodsNo = 'G2'; "
                    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G2', 'W2', 3); "
                    "update CKCurrStore set CostPrice = null, Amount = null");
    ASSERT_EQ(figures(), QStringLiteral("G1@W 10x?=?, G2@W2 3x?=? | cost G1 8, G2 2.5 | pay 0/0 | rec 0/0 | bank 1000"));
    for (int run = 0; run < 2; ++run) {
        for (const QString& batch : batches)
            if (!batch.trimmed().isEmpty())
                ExecPlain(db(), batch);
        EXPECT_EQ(figures(),
                  QStringLiteral("G1@W 10x8=80, G2@W2 3x2.5=7.5 | cost G1 8, G2 2.5 | pay 0/0 | rec 0/0 | bank 1000"));
    }
    // From now on a receipt keeps every row of the goods.
    receive("GR1", {{"G2", "1", "6.5"}});
    const PostingResult r = post(PostingAction::Audit, "frmCKJHOrder", QStringLiteral("GR1"));
    ASSERT_TRUE(r.ok) << qPrintable(r.text);
    EXPECT_EQ(figures(),
              QStringLiteral("G1@W 10x8=80, G2@W 1x3.5=3.5, G2@W2 3x3.5=10.5 | cost G1 8, G2 3.5 | pay 6.5/0 | rec 0/0 | "
                             "bank 1000"));
}

// ---- when a reversal gives the cost back, and when its averaging stands

struct CostBackCase {
    const char* name;
    std::function<void(CostDay&)> day;   // documents written and posted
    const char* cost;                    // G2's cost at the end
};

void Post(CostDay& t, PostingAction action, const char* module, const char* no)
{
    const PostingResult r = t.post(action, module, QString::fromLatin1(no));
    ASSERT_TRUE(r.ok) << module << " " << no << ": " << qPrintable(r.text);
}

const auto kAudit = PostingAction::Audit;
const auto kUnAudit = PostingAction::UnAudit;
const auto kRed = PostingAction::Red;

const CostBackCase kCostBackCases[] = {
    {"two lines of one goods, un-audited",
     [](CostDay& t) {
         t.receive("GR1", {{"G2", "5", "25"}, {"G2", "5", "35"}});
         Post(t, kAudit, "frmCKJHOrder", "GR1");
         EXPECT_EQ(t.costOf("G2"), "30");
         Post(t, kUnAudit, "frmCKJHOrder", "GR1");
     },
     "0"},
    {"two lines of one goods, reversed in red",
     [](CostDay& t) {
         t.receive("GR1", {{"G2", "5", "25"}, {"G2", "5", "35"}});
         Post(t, kAudit, "frmCKJHOrder", "GR1");
         Post(t, kRed, "frmCKJHOrder", "GR1");
     },
     "0"},
    {"an assembly, un-audited",
     [](CostDay& t) {
         t.assembly("Z1", {"G2", "2", "12"}, {"G1", "3", "8"});
         Post(t, kAudit, "frmCKCombine", "Z1");
         EXPECT_EQ(t.costOf("G2"), "12");
         Post(t, kUnAudit, "frmCKCombine", "Z1");
     },
     "0"},
    {"an assembly, reversed in red",
     [](CostDay& t) {
         t.assembly("Z1", {"G2", "2", "12"}, {"G1", "3", "8"});
         Post(t, kAudit, "frmCKCombine", "Z1");
         Post(t, kRed, "frmCKCombine", "Z1");
     },
     "0"},
    {"a cost adjustment un-audited gives the cost it found, not the one typed as old",
     [](CostDay& t) {
         t.receive("GR1", {{"G2", "10", "25"}});
         Post(t, kAudit, "frmCKJHOrder", "GR1");
         t.costAdjustment("A1", "G2", "20", "40");
         Post(t, kAudit, "frmCKAdjPrice", "A1");
         EXPECT_EQ(t.costOf("G2"), "40");
         Post(t, kUnAudit, "frmCKAdjPrice", "A1");
     },
     "25"},
    {"cost moved by a later document: the averaging stands",
     [](CostDay& t) {
         t.receive("GR1", {{"G2", "10", "25"}});
         Post(t, kAudit, "frmCKJHOrder", "GR1");
         t.costAdjustment("A1", "G2", "25", "40");
         Post(t, kAudit, "frmCKAdjPrice", "A1");
         Post(t, kUnAudit, "frmCKJHOrder", "GR1");
     },
     "40"},
    {"stock moved since without cost: the latest cost posting gives back the cost before it",
     [](CostDay& t) {
         t.receive("GR1", {{"G2", "10", "25"}});
         Post(t, kAudit, "frmCKJHOrder", "GR1");
         t.receive("GR2", {{"G2", "10", "35"}});
         Post(t, kAudit, "frmCKJHOrder", "GR2");
         t.otherOut("O1", {"G2", "10", ""});
         Post(t, kAudit, "frmCKOtherInOut", "O1");
         Post(t, kUnAudit, "frmCKJHOrder", "GR2");
     },
     "25"},
    {"the first of two receipts taken back first",
     [](CostDay& t) {
         t.receive("GR1", {{"G2", "10", "25"}});
         Post(t, kAudit, "frmCKJHOrder", "GR1");
         t.receive("GR2", {{"G2", "10", "35"}});
         Post(t, kAudit, "frmCKJHOrder", "GR2");
         Post(t, kUnAudit, "frmCKJHOrder", "GR1");
         EXPECT_EQ(t.costOf("G2"), "35");
         Post(t, kRed, "frmCKJHOrder", "GR2");
     },
     "0"},
    {"the first of three receipts taken back first, then the last, then the middle",
     [](CostDay& t) {
         t.receive("GR1", {{"G2", "10", "25"}});
         Post(t, kAudit, "frmCKJHOrder", "GR1");
         t.receive("GR2", {{"G2", "10", "35"}});
         Post(t, kAudit, "frmCKJHOrder", "GR2");
         t.receive("GR3", {{"G2", "10", "40"}});
         Post(t, kAudit, "frmCKJHOrder", "GR3");
         Post(t, kUnAudit, "frmCKJHOrder", "GR1");
         EXPECT_EQ(t.costOf("G2"), "37.5");
         // The last no longer knows its cost before (it counted the first): averaged out.
         Post(t, kUnAudit, "frmCKJHOrder", "GR3");
         EXPECT_EQ(t.costOf("G2"), "35");
         Post(t, kUnAudit, "frmCKJHOrder", "GR2");
     },
     "0"},
    {"cost written on the goods card between two receipts: both averaged out",
     [](CostDay& t) {
         t.receive("GR1", {{"G2", "10", "25"}});
         Post(t, kAudit, "frmCKJHOrder", "GR1");
         t.exec("update JBGoods set CostPrice = 40 where GoodsNo = 'G2'");
         t.receive("GR2", {{"G2", "10", "30"}});
         Post(t, kAudit, "frmCKJHOrder", "GR2");
         EXPECT_EQ(t.costOf("G2"), "35");
         Post(t, kUnAudit, "frmCKJHOrder", "GR1");
         EXPECT_EQ(t.costOf("G2"), "45");
         // What came before the written cost is not known: the chain gives nothing back.
         Post(t, kUnAudit, "frmCKJHOrder", "GR2");
     },
     "45"},
    {"cost written on the goods card since: the averaging stands",
     [](CostDay& t) {
         t.receive("GR1", {{"G2", "10", "25"}});
         Post(t, kAudit, "frmCKJHOrder", "GR1");
         t.exec("update JBGoods set CostPrice = 33 where GoodsNo = 'G2'");
         Post(t, kUnAudit, "frmCKJHOrder", "GR1");
     },
     "33"},
    {"a return that empties the stock left the cost; un-audited, it stays",
     [](CostDay& t) {
         t.receive("GR1", {{"G2", "10", "25"}});
         Post(t, kAudit, "frmCKJHOrder", "GR1");
         t.receive("RT1", {{"G2", "10", "30"}}, 2);
         Post(t, kAudit, "frmCKJHOrder", "RT1");
         EXPECT_EQ(t.costOf("G2"), "25");
         Post(t, kUnAudit, "frmCKJHOrder", "RT1");
     },
     "25"},
    {"a return worth more than the stock left the cost; reversed in red, it stays",
     [](CostDay& t) {
         t.receive("GR1", {{"G2", "10", "25"}});
         Post(t, kAudit, "frmCKJHOrder", "GR1");
         t.receive("RT1", {{"G2", "5", "60"}}, 2);
         Post(t, kAudit, "frmCKJHOrder", "RT1");
         EXPECT_EQ(t.costOf("G2"), "25");
         Post(t, kRed, "frmCKJHOrder", "RT1");
     },
     "25"},
    {"rows an earlier build kept in the chain are written over by the next audit",
     [](CostDay& t) {
         t.receive("GR1", {{"G2", "10", "25"}});
         Post(t, kAudit, "frmCKJHOrder", "GR1");
         t.exec("create temp table KeptRows as select * from CKCostTrail where OrderNo = 'GR1'");
         Post(t, kUnAudit, "frmCKJHOrder", "GR1");
         t.exec("insert into CKCostTrail select * from KeptRows");
         Post(t, kAudit, "frmCKJHOrder", "GR1");
         EXPECT_EQ(t.costOf("G2"), "25");
         Post(t, kUnAudit, "frmCKJHOrder", "GR1");
     },
     "0"},
    {"taken back, audited again, taken back again",
     [](CostDay& t) {
         t.receive("GR1", {{"G2", "10", "25"}});
         Post(t, kAudit, "frmCKJHOrder", "GR1");
         Post(t, kUnAudit, "frmCKJHOrder", "GR1");
         t.exec("update CKJHCheckDetail set Price = 27");
         Post(t, kAudit, "frmCKJHOrder", "GR1");
         EXPECT_EQ(t.costOf("G2"), "27");
         Post(t, kUnAudit, "frmCKJHOrder", "GR1");
     },
     "0"},
};

void PrintTo(const CostBackCase& c, std::ostream* os)
{
    *os << c.name;
}

class CostBack : public CostDay, public ::testing::WithParamInterface<CostBackCase> {};

TEST_P(CostBack, ReversalAndCost)
{
    const CostBackCase& c = GetParam();
    c.day(*this);
    EXPECT_EQ(costOf("G2"), QString::fromLatin1(c.cost));
    EXPECT_EQ(costOf("G1"), QStringLiteral("8"));
    // What audits kept belongs to documents still standing; a taken-back one has none.
    QSqlQuery q = ExecQuery(db(), "select DocTable, OrderNo from CKCostTrail order by 1, 2");
    while (q.next())
        EXPECT_EQ(ScalarQuery(db(),
                              QStringLiteral("select coalesce(CheckFlag, 0) = 1 and coalesce(HasRed, 0) = 0 from %1 "
                                             "where OrderNo = ?")
                                  .arg(q.value(0).toString()),
                              {q.value(1)})
                      .toBool(),
                  true)
            << qPrintable(q.value(0).toString() + " " + q.value(1).toString());
}

INSTANTIATE_TEST_SUITE_P(Cases, CostBack, ::testing::ValuesIn(kCostBackCases),
                         [](const ::testing::TestParamInfo<CostBackCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// ---- taking back takes out exactly the value the document brought in
// G2 starts at cost 0 with no stock. Each step is written, posted, and G2's stock over
// all stores read as "quantity x cost = value", the figures worked out by hand beside
// it: a sale or a transfer never changes the cost, a receipt or a return averages
// (value ± quantity x its own price) / quantity left, and a reversal averages its own
// quantity at its own price out again. The cost before a document comes back only
// where the quantity left is zero or nothing moved since its audit.

struct GivenBackStep {
    std::function<void(CostDay&)> write;   // null: the document is already written
    PostingAction action;
    const char* module;
    const char* orderNo;
    const char* stock;                     // G2 after the step
};

struct GivenBackCase {
    const char* name;
    QList<GivenBackStep> steps;
};

void PrintTo(const GivenBackCase& c, std::ostream* os)
{
    *os << c.name;
}

const auto kReceiptModule = "frmCKJHOrder";
const auto kSaleModule = "frmCKXSOrder";
const auto kTransferModule = "frmCKMove";

// 10 @ 8 and 5 @ 11: (80 + 55) / 15 = 9.
const GivenBackStep kFirstReceipt{[](CostDay& t) { t.receive("GR1", {{"G2", "10", "8"}}); }, kAudit, kReceiptModule, "GR1",
                           "10 x 8 = 80"};
const GivenBackStep kSecondReceipt{[](CostDay& t) { t.receive("GR2", {{"G2", "5", "11"}}); }, kAudit, kReceiptModule, "GR2",
                            "15 x 9 = 135"};
// 3 of the second receipt sent back at 11: (135 - 33) / 12 = 8.5.
const GivenBackStep kReturnOf3{[](CostDay& t) { t.receive("RT1", {{"G2", "3", "11"}}, 2); }, kAudit, kReceiptModule, "RT1",
                            "12 x 8.5 = 102"};

GivenBackStep TakeStep(PostingAction action, const char* module, const char* no, const char* stock)
{
    return {nullptr, action, module, no, stock};
}
GivenBackStep SaleOf(const char* no, const char* quantity, const char* stock)
{
    const QString n = QString::fromLatin1(no);
    return {[n, quantity](CostDay& t) { t.sell(n, {"G2", quantity, ""}); }, kAudit, kSaleModule, no, stock};
}

const GivenBackCase kGivenBackCases[] = {
    {"return taken back in red after a sale",
     {kFirstReceipt, kSecondReceipt, kReturnOf3,
      // 12 - 4 = 8 at 8.5: 68.
      SaleOf("S1", "4", "8 x 8.5 = 68"),
      // The 3 come back at 11: (68 + 33) / 11 = 9.181818 (101 / 11 to six places), value 101.
      TakeStep(kRed, kReceiptModule, "RT1", "11 x 9.181818 = 101")}},
    {"return un-audited after a sale",
     {kFirstReceipt, kSecondReceipt, kReturnOf3, SaleOf("S1", "4", "8 x 8.5 = 68"), TakeStep(kUnAudit, kReceiptModule, "RT1", "11 x 9.181818 = 101")}},
    {"taken back in order, nothing moved: each cost before",
     {kFirstReceipt, kSecondReceipt, kReturnOf3,
      // (102 + 33) / 15 = 9.
      TakeStep(kUnAudit, kReceiptModule, "RT1", "15 x 9 = 135"),
      // (135 - 55) / 10 = 8.
      TakeStep(kRed, kReceiptModule, "GR2", "10 x 8 = 80"),
      // Nothing left: the cost before the first receipt.
      TakeStep(kUnAudit, kReceiptModule, "GR1", "0 x 0 = 0")}},
    {"receipt taken back after a sale",
     {kFirstReceipt, kSecondReceipt,
      // 15 - 6 = 9 at 9: 81.
      SaleOf("S1", "6", "9 x 9 = 81"),
      // (81 - 55) / 4 = 6.5 (not the 8 before it, which would make 32 of 26).
      TakeStep(kUnAudit, kReceiptModule, "GR2", "4 x 6.5 = 26"),
      // The sale taken back brings its 6 in at the cost of now: 10 x 6.5 = 65.
      TakeStep(kRed, kSaleModule, "S1", "10 x 6.5 = 65")}},
    {"receipt taken back after a transfer: the quantity over all stores did not move",
     {kFirstReceipt, kSecondReceipt,
      {[](CostDay& t) { t.transfer("T1", "W", "W2", {{"G2", "5", ""}}); }, kAudit, kTransferModule, "T1", "15 x 9 = 135"},
      // (135 - 55) / 10 = 8; W keeps 5 x 8 = 40, W2 5 x 8 = 40.
      TakeStep(kUnAudit, kReceiptModule, "GR2", "10 x 8 = 80"),
      TakeStep(kRed, kTransferModule, "T1", "10 x 8 = 80")}},
    {"the first receipt taken back before the return after it",
     {kFirstReceipt, kSecondReceipt, kReturnOf3,
      // (102 - 80) / 2 = 11.
      TakeStep(kUnAudit, kReceiptModule, "GR1", "2 x 11 = 22"),
      // (22 + 33) / 5 = 11.
      TakeStep(kRed, kReceiptModule, "RT1", "5 x 11 = 55"),
      // Nothing left: the cost before the first receipt, handed on to the second.
      TakeStep(kUnAudit, kReceiptModule, "GR2", "0 x 0 = 0")}},
    {"the second receipt taken back under the return, then the return",
     {kFirstReceipt, kSecondReceipt, kReturnOf3,
      // (102 - 55) / 7 = 6.714286 (47 / 7 to six places), value 7 x 6.714286 = 47.000002: 47.
      TakeStep(kUnAudit, kReceiptModule, "GR2", "7 x 6.714286 = 47"),
      // (47.000002 + 33) / 10 = 8.0000002: 8.
      TakeStep(kUnAudit, kReceiptModule, "RT1", "10 x 8 = 80"),
      TakeStep(kRed, kReceiptModule, "GR1", "0 x 0 = 0")}},
    {"sold down to nothing, then the receipt taken back",
     {kFirstReceipt, kSecondReceipt,
      // 15 - 10 = 5 at 9: 45.
      SaleOf("S1", "10", "5 x 9 = 45"),
      // Nothing left: the cost before the receipt, 8.
      TakeStep(kUnAudit, kReceiptModule, "GR2", "0 x 8 = 0"),
      // The sale's 10 come back at 8: 80.
      TakeStep(kUnAudit, kSaleModule, "S1", "10 x 8 = 80"),
      TakeStep(kUnAudit, kReceiptModule, "GR1", "0 x 0 = 0")}},
    {"a return that empties the stock, taken back after a sale before it",
     {kFirstReceipt, SaleOf("S1", "4", "6 x 8 = 48"),
      // All 6 sent back at 9: nothing left, the cost stays 8.
      {[](CostDay& t) { t.receive("RT1", {{"G2", "6", "9"}}, 2); }, kAudit, kReceiptModule, "RT1", "0 x 8 = 0"},
      // Nothing moved since: the cost before it, not the 9 of its own price.
      TakeStep(kRed, kReceiptModule, "RT1", "6 x 8 = 48")}},
};

class GivenBack : public CostDay, public ::testing::WithParamInterface<GivenBackCase> {};

TEST_P(GivenBack, ValueAndCost)
{
    for (const GivenBackStep& s : GetParam().steps) {
        SCOPED_TRACE(std::string(s.orderNo) + (s.action == kAudit ? " audited" : " taken back"));
        if (s.write)
            s.write(*this);
        Post(*this, s.action, s.module, s.orderNo);
        EXPECT_EQ(stockOf("G2"), QString::fromLatin1(s.stock));
        EXPECT_EQ(costOf("G2").contains(QLatin1String("differ")), false);
    }
    EXPECT_EQ(costOf("G1"), QStringLiteral("8"));
}

INSTANTIATE_TEST_SUITE_P(Cases, GivenBack, ::testing::ValuesIn(kGivenBackCases),
                         [](const ::testing::TestParamInfo<GivenBackCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
