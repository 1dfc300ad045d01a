// The demonstration set agrees with itself: its stock, cost, partner balances, settled
// amounts and account balances are what its own audited documents post. Every figure is
// worked out here again, over the document tables, as the postings would have left it.
#include "DmBrim.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class DemoFigures : public testsupport::AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        demo = std::make_unique<ScopedConnection>(db(), scratch.freshDemoSet());
        ASSERT_TRUE(demo->open());
    }
    void TearDown() override
    {
        if (demo)
            demo->db().close();
        demo.reset();
        AccountSetTest::TearDown();
    }
    QSqlDatabase set() { return demo->db(); }

    // Rows of a comparison that differ, one text each, so a failure names them.
    QStringList differing(const QString& sql)
    {
        QStringList out;
        QSqlQuery q = ExecQuery(set(), sql);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.record().fieldName(i) + QLatin1Char('=') + q.value(i).toString();
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }
    int count(const QString& sql) { return ScalarQuery(set(), sql).toInt(); }

    std::unique_ptr<ScopedConnection> demo;
};

// Every stock movement of an audited document: goods, store (the line's, else the
// header's), signed quantity, and for a movement that averages the cost its price.
const char* const Moves = R"(
  select d.GoodsNo, coalesce(nullif(d.StoreNo, ''), h.StoreNo) as StoreNo, d.Quantity as Qty, d.CKPrice as Price,
         h.OrderDate as Day, h.OrderNo, d.SerialNo
    from CKInitStoreDetail d join CKInitStore h on h.OrderNo = d.OrderNo where h.CheckFlag = 1
  union all
  select d.GoodsNo, coalesce(nullif(d.StoreNo, ''), h.StoreNo),
         case h.InOutTypeNo when 1 then d.Quantity else -d.Quantity end,
         case h.InOutTypeNo when 1 then d.Price end, h.OrderDate, h.OrderNo, d.SerialNo
    from CKJHCheckDetail d join CKJHCheck h on h.OrderNo = d.OrderNo where h.CheckFlag = 1
  union all
  select d.GoodsNo, coalesce(nullif(d.StoreNo, ''), h.StoreNo),
         case h.InOutTypeNo when 1 then -d.Quantity else d.Quantity end, null, h.OrderDate, h.OrderNo, d.SerialNo
    from CKXSCheckDetail d join CKXSCheck h on h.OrderNo = d.OrderNo where h.CheckFlag = 1
  union all
  select d.GoodsNo, h.OutStoreNo, -d.Quantity, null, h.OrderDate, h.OrderNo, d.SerialNo
    from CKMoveDetail d join CKMove h on h.OrderNo = d.OrderNo where h.CheckFlag = 1
  union all
  select d.GoodsNo, h.InStoreNo, d.Quantity, null, h.OrderDate, h.OrderNo, d.SerialNo
    from CKMoveDetail d join CKMove h on h.OrderNo = d.OrderNo where h.CheckFlag = 1
  union all
  select d.GoodsNo, h.StoreNo, case h.InOutFlag when 0 then d.Quantity else -d.Quantity end, null, h.OrderDate,
         h.OrderNo, d.SerialNo
    from CKOtherInOutDetail d join CKOtherInOut h on h.OrderNo = d.OrderNo where h.CheckFlag = 1 and h.InOutFlag in (0, 1)
  union all
  select d.GoodsNo, h.StoreNo, -d.Quantity, null, h.OrderDate, h.OrderNo, d.SerialNo
    from CKLoseDetail d join CKLose h on h.OrderNo = d.OrderNo where h.CheckFlag = 1
  union all
  select d.GoodsNo, h.StoreNo, d.Quantity, null, h.OrderDate, h.OrderNo, d.SerialNo
    from CKCheckDetail d join CKCheck h on h.OrderNo = d.OrderNo where h.CheckFlag = 1
  union all
  select d.GoodsNo, h.StoreNo, d.Quantity, null, h.OrderDate, h.OrderNo, d.SerialNo
    from CKWholeCheckDetail d join CKWholeCheck h on h.OrderNo = d.OrderNo where h.CheckFlag = 1
  union all
  select h.GoodsNo, h.StoreNo, h.Quantity, h.CKPrice, h.OrderDate, h.OrderNo, 0
    from CKCombine h where h.CheckFlag = 1
  union all
  select d.GoodsNo, h.StoreNo, -d.Quantity, null, h.OrderDate, h.OrderNo, d.SerialNo
    from CKCombineDetail d join CKCombine h on h.OrderNo = d.OrderNo where h.CheckFlag = 1
  union all
  select h.GoodsNo, h.StoreNo, -h.Quantity, null, h.OrderDate, h.OrderNo, 0
    from CKDepart h where h.CheckFlag = 1
  union all
  select d.GoodsNo, h.StoreNo, d.Quantity, null, h.OrderDate, h.OrderNo, d.SerialNo
    from CKDepartDetail d join CKDepart h on h.OrderNo = d.OrderNo where h.CheckFlag = 1
  union all
  select d.GoodsNo, h.StoreNo, -d.Quantity, null, h.OrderDate, h.OrderNo, d.SerialNo
    from SCTakeMaterialDetail d join SCTakeMaterial h on h.OrderNo = d.OrderNo where h.CheckFlag = 1
  union all
  select d.GoodsNo, h.StoreNo, d.Quantity, null, h.OrderDate, h.OrderNo, d.SerialNo
    from SCReturnMaterialDetail d join SCReturnMaterial h on h.OrderNo = d.OrderNo where h.CheckFlag = 1
  union all
  select h.GoodsNo, h.StoreNo, h.Quantity, h.CKPrice, h.OrderDate, h.OrderNo, 0
    from SCInStoreOrder h where h.CheckFlag = 1
)";

TEST_F(DemoFigures, TheDocumentsAreOfFormsThisRecomputationKnows)
{
    // The recomputation below follows the postings of documents a clerk types. Documents
    // an audit generates (collected at once, settled by an order) and closed counter
    // sales post through generated documents it does not follow: a demonstration set
    // holding them needs this test to learn them first.
    for (const char* t : {"CKJHCheck", "CKXSCheck", "JHExpense", "XSExpense"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where CheckFlag = 1 and coalesce(CollateType, 0) <> 0").arg(t)), 0) << t;
    for (const char* t : {"JHOrder", "JHReOrder", "XSOrder", "XSReOrder"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where CheckFlag = 1 and coalesce(SettleTypeFlag, 0) between 1 and 3")
                            .arg(t)),
                  0)
            << t;
    EXPECT_EQ(count("select count(*) from QTSaleORder where coalesce(TotalFlag, 0) = 1"), 0);
    // And there is something to recompute: audited documents of every family.
    for (const char* t : {"CKInitStore", "CKJHCheck", "CKXSCheck", "CKMove", "CKLose", "JHPay", "XSReceive", "XSExpense",
                          "CWExpense", "CWInCome", "CWBank", "SCTakeMaterial", "SCReturnMaterial", "SCInStoreOrder"})
        EXPECT_GT(count(QStringLiteral("select count(*) from %1 where CheckFlag = 1").arg(t)), 0) << t;
}

TEST_F(DemoFigures, StockOfEveryGoodsInEveryStoreIsWhatTheDocumentsMoved)
{
    const QString sql = QStringLiteral(
        "with m as (%1), posted as (select GoodsNo, StoreNo, sum(Qty) as Qty from m group by 1, 2), "
        "stored as (select GoodsNo, StoreNo, Quantity from CKCurrStore) "
        "select coalesce(p.GoodsNo, s.GoodsNo) as goods, coalesce(p.StoreNo, s.StoreNo) as store, "
        "coalesce(p.Qty, 0) as posted, coalesce(s.Quantity, 0) as stored "
        "from posted p full join stored s on s.GoodsNo = p.GoodsNo and s.StoreNo = p.StoreNo "
        "where coalesce(p.Qty, 0) <> coalesce(s.Quantity, 0) order by 1, 2").arg(QLatin1String(Moves));
    EXPECT_EQ(differing(sql), QStringList());
    // The set has stock to show, and it is what the opening stock began with, moved on.
    EXPECT_GT(count("select count(*) from CKCurrStore where Quantity > 0"), 5);
    EXPECT_EQ(count("select count(*) from CKCurrStore where Quantity < 0"), 0);
}

TEST_F(DemoFigures, CostOfEveryGoodsIsTheMovingAverageOfItsPostingsInDateOrder)
{
    // Moving weighted average over all stores, as each cost posting leaves it: the
    // first into an empty stock takes its price, one that empties the stock keeps the cost.
    const QString sql = QStringLiteral(
        "with recursive m as (%1), "
        "ev as (select GoodsNo, Qty, Price, row_number() over (partition by GoodsNo order by Day, OrderNo, SerialNo) as n "
        "       from m), "
        "run as (select GoodsNo, cast(0 as bigint) as n, cast(0 as numeric) as q, cast(null as numeric) as c "
        "        from (select distinct GoodsNo from ev) g "
        "        union all "
        "        select r.GoodsNo, e.n, r.q + e.Qty, "
        "               case when e.Price is null then r.c "
        "                    when r.q + e.Qty <= 0 then r.c "
        "                    when r.q <= 0 or r.c is null then round(e.Price, 6) "
        "                    else round((r.q * r.c + e.Qty * e.Price) / (r.q + e.Qty), 6) end "
        "        from run r join ev e on e.GoodsNo = r.GoodsNo and e.n = r.n + 1), "
        "last as (select distinct on (GoodsNo) GoodsNo, c from run order by GoodsNo, n desc) "
        "select l.GoodsNo as goods, l.c as posted, g.CostPrice as stored from last l join JBGoods g on g.GoodsNo = l.GoodsNo "
        "where l.c is not null and l.c <> g.CostPrice order by 1").arg(QLatin1String(Moves));
    EXPECT_EQ(differing(sql), QStringList());
    EXPECT_GE(count(QStringLiteral("with m as (%1) select count(distinct GoodsNo) from m where Price is not null")
                        .arg(QLatin1String(Moves))),
              5);
    // Each stock row is valued at its goods' cost.
    EXPECT_EQ(differing("select c.GoodsNo, c.StoreNo, c.CostPrice, c.Amount, g.CostPrice as cost from CKCurrStore c "
                        "join JBGoods g on g.GoodsNo = c.GoodsNo "
                        "where c.CostPrice <> g.CostPrice or c.Amount <> round(c.Quantity * g.CostPrice, 2)"),
              QStringList());
}

TEST_F(DemoFigures, PartnerBalancesAreWhatTheirDocumentsPosted)
{
    // Goods received or delivered on account, expenses advanced, and the settlements by
    // kind: 1 against the balance, 2 in advance, 3 the advance set against the balance,
    // 4 the balance turned into an advance, 5 direct.
    const char* const partnerSql = R"(
      with docs(Partner, Need, Advance) as (
        select %2, case InOutTypeNo when 1 then Amount when 2 then -Amount else 0 end, 0
          from %3 where CheckFlag = 1 and coalesce(CollateType, 0) = 0
        union all
        select %2, case ExpenseType when '%4' then Amount when '%5' then -Amount else 0 end, 0
          from %6 where CheckFlag = 1 and coalesce(CollateType, 0) = 0
        union all
        select %2, case PayType when 1 then -Amount when 3 then -Amount when 4 then Amount when 5 then -Amount else 0 end,
               case PayType when 2 then Amount when 3 then -Amount when 4 then Amount else 0 end
          from %7 where CheckFlag = 1)
      select p.%2 as partner, p.PreAmount + coalesce(sum(d.Need), 0) as need_posted, p.%8 as need_stored,
             coalesce(sum(d.Advance), 0) as advance_posted, p.AdvanceAmount as advance_stored
        from %1 p left join docs d on d.Partner = p.%2
       group by p.%2, p.PreAmount, p.%8, p.AdvanceAmount
      having p.PreAmount + coalesce(sum(d.Need), 0) <> coalesce(p.%8, 0)
          or coalesce(sum(d.Advance), 0) <> coalesce(p.AdvanceAmount, 0)
       order by 1)";
    const QString suppliers = QString::fromUtf8(partnerSql)
                                  .arg("JBSupplier", "SupplierNo", "CKJHCheck", QString::fromUtf8("对方垫付"),
                                       QString::fromUtf8("我方垫付"), "JHExpense", "JHPay", "NeedPay");
    const QString clients = QString::fromUtf8(partnerSql)
                                .arg("JBClient", "ClientNo", "CKXSCheck", QString::fromUtf8("我方垫付"),
                                     QString::fromUtf8("对方垫付"), "XSExpense", "XSReceive", "NeedRecive");
    EXPECT_EQ(differing(suppliers), QStringList());
    EXPECT_EQ(differing(clients), QStringList());
    // The figures the issue found at 0.00: the demonstration partners owe and are owed.
    EXPECT_GT(count("select count(*) from JBSupplier where NeedPay <> 0"), 0);
    EXPECT_GT(count("select count(*) from JBClient where NeedRecive <> 0"), 1);
}

TEST_F(DemoFigures, WhatIsSettledOnEachDocumentIsWhatItsSettlementsCollected)
{
    // The pickers offer a document's amount less what was paid on it: the paid amount
    // must be the sum of the audited settlement lines naming it.
    struct Side {
        const char* money;
        const char* goods;
        const char* expense;
    };
    for (const Side& s : {Side{"JHPay", "CKJHCheck", "JHExpense"}, Side{"XSReceive", "CKXSCheck", "XSExpense"}}) {
        for (int type : {1, 2}) {
            const char* doc = type == 1 ? s.goods : s.expense;
            const QString sql = QStringLiteral(
                "select g.OrderNo, coalesce(g.PayAmount, 0) as stored, coalesce(sum(l.NowCollated), 0) as posted "
                "from %1 g left join (%2Detail l join %2 m on m.OrderNo = l.OrderNo and m.CheckFlag = 1) "
                "  on l.PayOrderNo = g.OrderNo and l.TableType = %3 "
                "where g.CheckFlag = 1 group by g.OrderNo, g.PayAmount "
                "having coalesce(g.PayAmount, 0) <> coalesce(sum(l.NowCollated), 0) order by 1")
                                    .arg(QLatin1String(doc), QLatin1String(s.money))
                                    .arg(type);
            EXPECT_EQ(differing(sql), QStringList()) << doc;
            // Never settled beyond its amount.
            EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where abs(coalesce(PayAmount, 0) + coalesce(AdjustAmount, 0)) "
                                           "> abs(coalesce(Amount, 0))")
                                .arg(QLatin1String(doc))),
                      0)
                << doc;
        }
        // A settlement against the balance names what it settles, to its own amount.
        EXPECT_EQ(differing(QStringLiteral("select m.OrderNo, m.Amount, sum(l.NowCollated) as lines from %1 m "
                                           "left join %1Detail l on l.OrderNo = m.OrderNo "
                                           "where m.CheckFlag = 1 and m.PayType in (1, 3) "
                                           "group by m.OrderNo, m.Amount having coalesce(sum(l.NowCollated), 0) <> m.Amount")
                                .arg(QLatin1String(s.money))),
                  QStringList())
            << s.money;
    }
}

TEST_F(DemoFigures, EveryAccountHoldsItsOpeningBalanceAndTheMoneyItsDocumentsMoved)
{
    const char* const sql = R"(
      with moved(Account, Amount) as (
        select m.RePayType, case m.PayType when 1 then m.Amount - coalesce((select sum(l.Adjust) from XSReceiveDetail l
                                                                              where l.OrderNo = m.OrderNo), 0)
                                          when 2 then m.Amount when 5 then m.Amount else 0 end
          from XSReceive m where m.CheckFlag = 1
        union all
        select m.RePayType, -case m.PayType when 1 then m.Amount - coalesce((select sum(l.Adjust) from JHPayDetail l
                                                                               where l.OrderNo = m.OrderNo), 0)
                                           when 2 then m.Amount when 5 then m.Amount else 0 end
          from JHPay m where m.CheckFlag = 1
        union all
        select RePayType, Amount from CWInCome where CheckFlag = 1
        union all
        select RePayType, -Amount from CWExpense where CheckFlag = 1
        union all
        select d.InRePayType, d.Amount from CWBankDetail d join CWBank h on h.OrderNo = d.OrderNo where h.CheckFlag = 1
        union all
        select d.OutRePayType, -d.Amount from CWBankDetail d join CWBank h on h.OrderNo = d.OrderNo where h.CheckFlag = 1)
      select a.AccSubjectCode as account, coalesce(a.BeginAmount, 0) + coalesce(sum(m.Amount), 0) as posted,
             a.Amount as stored
        from JBAccountDetail a left join moved m on m.Account = a.AccSubjectNo
       group by a.AccSubjectCode, a.BeginAmount, a.Amount
      having coalesce(a.BeginAmount, 0) + coalesce(sum(m.Amount), 0) <> coalesce(a.Amount, 0)
       order by 1)";
    EXPECT_EQ(differing(QString::fromUtf8(sql)), QStringList());
    // Money moved through the bank account, and no account is overdrawn.
    EXPECT_EQ(count("select count(*) from JBAccountDetail where AccSubjectCode = '002' and Amount <> BeginAmount"), 1);
    EXPECT_EQ(count("select count(*) from JBAccountDetail where Amount < 0"), 0);
}

TEST_F(DemoFigures, OrderProgressIsWhatTheDocumentsOnTheOrdersPosted)
{
    // Each check lists the order lines whose stored progress differs from the sum of the
    // audited documents naming them.
    const char* const checks[] = {
        // goods received and delivered against purchase and sales orders
        "select o.OrderNo, o.SerialNo, o.InStoreQty, coalesce(sum(d.Quantity), 0) as posted from JHOrderDetail o "
        "left join (CKJHCheckDetail d join CKJHCheck h on h.OrderNo = d.OrderNo and h.CheckFlag = 1 and h.InOutTypeNo = 1) "
        "  on d.RelatedOrderNo = o.OrderNo and d.OrderSerialNo = o.SerialNo "
        "group by o.OrderNo, o.SerialNo, o.InStoreQty having coalesce(o.InStoreQty, 0) <> coalesce(sum(d.Quantity), 0)",
        "select o.OrderNo, o.SerialNo, o.OutStoreQty, coalesce(sum(d.Quantity), 0) as posted from XSOrderDetail o "
        "left join (CKXSCheckDetail d join CKXSCheck h on h.OrderNo = d.OrderNo and h.CheckFlag = 1 and h.InOutTypeNo = 1) "
        "  on d.RelatedOrderNo = o.OrderNo and d.OrderSerialNo = o.SerialNo "
        "group by o.OrderNo, o.SerialNo, o.OutStoreQty having coalesce(o.OutStoreQty, 0) <> coalesce(sum(d.Quantity), 0)",
        // the plan's quantity in manufacturing orders, the order's received quantity
        "select p.OrderNo, p.ManuQuantity, coalesce(sum(m.Quantity), 0) as posted from SCMPlan p "
        "left join SCManuOrder m on m.MPlanOrderNo = p.OrderNo and m.CheckFlag = 1 "
        "group by p.OrderNo, p.ManuQuantity having coalesce(p.ManuQuantity, 0) <> coalesce(sum(m.Quantity), 0)",
        "select m.OrderNo, m.InStoreQty, coalesce(sum(r.Quantity), 0) as posted from SCManuOrder m "
        "left join SCInStoreOrder r on r.ManuOrderNo = m.OrderNo and r.CheckFlag = 1 "
        "group by m.OrderNo, m.InStoreQty having coalesce(m.InStoreQty, 0) <> coalesce(sum(r.Quantity), 0)",
        // material issued less returned, and what the receipts consumed
        "select o.OrderNo, o.SerialNo, o.TakeQuantity, "
        "  coalesce((select sum(d.Quantity) from SCTakeMaterialDetail d join SCTakeMaterial h on h.OrderNo = d.OrderNo "
        "            where h.CheckFlag = 1 and d.RelatedOrderNo = o.OrderNo and d.OrderSerialNo = o.SerialNo), 0) "
        "  - coalesce((select sum(d.Quantity) from SCReturnMaterialDetail d join SCReturnMaterial h on h.OrderNo = d.OrderNo "
        "              where h.CheckFlag = 1 and d.RelatedOrderNo = o.OrderNo and d.OrderSerialNo = o.SerialNo), 0) as posted "
        "from SCManuOrderDetail o",
        "select o.OrderNo, o.SerialNo, o.UsedQty, "
        "  coalesce((select sum(d.Quantity) from SCInStoreOrderDetail d join SCInStoreOrder h on h.OrderNo = d.OrderNo "
        "            where h.CheckFlag = 1 and d.RelatedOrderNo = o.OrderNo and d.OrderSerialNo = o.SerialNo), 0) as posted "
        "from SCManuOrderDetail o",
    };
    for (const char* check : checks) {
        QString sql = QString::fromLatin1(check);
        if (!sql.contains(QLatin1String("having")))
            sql = QStringLiteral("select * from (%1) x where coalesce(x.%2, 0) <> x.posted")
                      .arg(sql, sql.contains(QLatin1String("UsedQty")) ? QStringLiteral("UsedQty") : QStringLiteral("TakeQuantity"));
        EXPECT_EQ(differing(sql), QStringList()) << check;
    }
    // The production chain has moved: material issued and consumed, sets received.
    EXPECT_GT(count("select count(*) from SCManuOrderDetail where TakeQuantity > 0 and UsedQty > 0"), 0);
}

} // namespace
