// The figures of the order, payment, expense, production, counter and customer query windows
// against SQL written here over the base tables, family by family, over the shared traps
// and more of the same kind: documents on the month's first and last minute and one just
// before it, one not audited, a line ordered into another store than its header's,
// expense items that share a name, codes that begin one another.
#include "DataRoutines.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "QtTestMain.h"
#include "QueriesInstall.h"
#include "QueryFixture.h"
#include "QueryPeriods.h"
#include "RecordingMessageBoxes.h"
#include "RootReport.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QtTest>
#include <memory>

using queryfixture::FigureCase;

namespace {

const char* const kFamilyTraps =
    // Purchase and sales orders and their returns.
    "insert into JHOrder (OrderNo, OrderDate, SupplierNo, StoreNo, BuyAmount, TaxAmount, Amount, CheckFlag) values "
    "('CG-0', '2026-11-30 23:59', 'S1', 'ST1', 10, 0, 10, 1),"
    "('CG-1', '2026-12-01 00:00', 'S1', 'ST1', 65, 5.85, 70.85, 1),"
    "('CG-2', '2026-12-31 23:59', 'S2', 'ST2', 8, 0, 8, 0);"
    "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Price, BuyAmount, TaxAmount, Amount, InStoreQty) values "
    "('CG-0', 1, 'Q1', null, 5, 2, 10, 0, 10, 5),"
    "('CG-1', 1, 'Q1', null, 10, 2, 20, 0, 20, 10), ('CG-1', 2, 'Q3', 'ST2', 30, 1.5, 45, 5.85, 50.85, 12.5),"
    "('CG-2', 1, 'Q2', null, 4, 2, 8, 0, 8, 0);"
    "insert into JHReOrder (OrderNo, OrderDate, SupplierNo, StoreNo, BuyAmount, TaxAmount, Amount, CheckFlag) values "
    "('CT-0', '2026-11-30 23:59', 'S3', 'ST1', 2, 0, 2, 1), ('CT-1', '2026-12-31 23:59', 'S3', 'ST1', 3, 0, 3, 0);"
    "insert into JHReOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, BuyAmount, TaxAmount, Amount, InStoreQty) values "
    "('CT-0', 1, 'Q3', 1, 2, 2, 0, 2, 1), ('CT-1', 1, 'Q3', 1.5, 2, 3, 0, 3, 0);"
    "insert into XSOrder (OrderNo, OrderDate, ClientNo, StoreNo, SaleAmount, TaxAmount, Amount, CheckFlag) values "
    "('XD-0', '2026-11-30 23:59', 'C1', 'ST1', 15, 0, 15, 1),"
    "('XD-1', '2026-12-01 00:00', 'C1', 'ST1', 35, 3.9, 38.9, 1),"
    "('XD-2', '2026-12-31 23:59', 'C2', 'ST2', 5, 0, 5, 0);"
    "insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Price, SaleAmount, TaxAmount, Amount, OutStoreQty) values "
    "('XD-0', 1, 'Q1', null, 3, 5, 15, 0, 15, 3),"
    "('XD-1', 1, 'Q1', 'ST2', 1, 5, 5, 0, 5, 1), ('XD-1', 2, 'Q3', null, 6, 5, 30, 3.9, 33.9, 2.5),"
    "('XD-2', 1, 'Q2', null, 1, 5, 5, 0, 5, 0);"
    "insert into XSReOrder (OrderNo, OrderDate, ClientNo, StoreNo, SaleAmount, TaxAmount, Amount, CheckFlag) values "
    "('XT-0', '2026-11-30 23:59', 'C3', 'ST1', 5, 0, 5, 1), ('XT-1', '2026-12-20', 'C3', 'ST1', 7.5, 0, 7.5, 1);"
    "insert into XSReOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, TaxAmount, Amount, OutStoreQty) values "
    "('XT-0', 1, 'Q3', 1, 5, 5, 0, 5, 1), ('XT-1', 1, 'Q3', 1.5, 5, 7.5, 0, 7.5, 0);"
    // What the payments and receipts of the shared traps settle.
    "insert into JHPayDetail (OrderNo, SerialNo, PayOrderNo, NowCollated, Adjust, Amount) values "
    "('FK-1', 1, 'JH-1', 20, 0, 20), ('FK-1', 2, 'JH-2', 9.5, 0.5, 10), ('FK-2', 1, 'JH-3', 1, 0, 1);"
    "insert into XSReceiveDetail (OrderNo, SerialNo, PayOrderNo, NowCollated, Adjust, Amount) values "
    "('SK-1', 1, 'XS-1', 20, 0, 20), ('SK-2', 1, 'XS-3', 2, 0, 2);"
    // Expense items: two named alike, one code the beginning of another.
    "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values "
    "('X1', 'F1', '运费', '00000002'), ('X2', 'F10', '运费', '00000002'), ('X3', 'F2', '房租', '00000002');"
    "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, BeginAmount) values "
    "('A1', '100', '备用金', '00000004', 0);"
    "insert into CWExpense (OrderNo, OrderDate, RePayType, EmployeeNo, Amount, CheckFlag) values "
    "('QF-0', '2026-11-30 23:59', 'A1', 'E1', 5, 1), ('QF-1', '2026-12-01 00:00', 'A1', 'E1', 30, 1),"
    "('QF-2', '2026-12-31 23:59', 'A1', 'E2', 7, 0);"
    "insert into CWExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount) values "
    "('QF-0', 1, 'X1', 5), ('QF-1', 1, 'X1', 10), ('QF-1', 2, 'X2', 20), ('QF-2', 1, 'X3', 7);"
    "insert into CWInCome (OrderNo, OrderDate, RePayType, EmployeeNo, Amount, CheckFlag) values "
    "('QS-0', '2026-11-30 23:59', 'A1', 'E1', 2, 1), ('QS-1', '2026-12-01 00:00', 'A1', 'E1', 10, 1),"
    "('QS-2', '2026-12-31 23:59', 'A1', 'E2', 3, 0);"
    "insert into CWInComeDetail (OrderNo, SerialNo, ExpenseNo, Amount) values "
    "('QS-0', 1, 'X1', 2), ('QS-1', 1, 'X1', 4), ('QS-1', 2, 'X2', 6), ('QS-2', 1, 'X1', 3);"
    "insert into JHExpense (OrderNo, OrderDate, SupplierNo, ExpenseType, Amount, CheckFlag) values "
    "('CF-0', '2026-11-30 23:59', 'S1', '对方垫付', 1, 1), ('CF-1', '2026-12-31 23:59', 'S1', '对方垫付', 12, 1);"
    "insert into JHExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount) values "
    "('CF-0', 1, 'X1', 1), ('CF-1', 1, 'X1', 4), ('CF-1', 2, 'X2', 8);"
    // Production: plans, receipts of finished goods with the materials they used, issues
    // and returns of materials (one return without lines).
    "insert into SCMPlan (OrderNo, OrderDate, GoodsNo, Quantity, ManuQuantity, CheckFlag) values "
    "('MP-0', '2026-11-30 23:59', 'Q1', 8, 2, 1), ('MP-1', '2026-12-01 00:00', 'Q1', 10, 4, 1),"
    "('MP-2', '2026-12-31 23:59', 'Q3', 5, 0, 0), ('MP-3', '2026-12-15', 'Q1', 1.5, 0, 1);"
    "insert into SCInStoreOrder (OrderNo, OrderDate, StoreNo, GoodsNo, Quantity, CKAmount, CheckFlag) values "
    "('RK-0', '2026-11-30 23:59', 'ST1', 'Q1', 2, 2, 1), ('RK-1', '2026-12-01 00:00', 'ST1', 'Q1', 4, 9.75, 1),"
    "('RK-2', '2026-12-31 23:59', 'ST2', 'Q3', 1, 2, 0);"
    "insert into SCInStoreOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values "
    "('RK-0', 1, 'Q2', 1, 2, 2), ('RK-1', 1, 'Q2', 3, 2, 6), ('RK-1', 2, 'Q3', 2.5, 1.5, 3.75), ('RK-2', 1, 'Q2', 1, 2, 2);"
    "insert into SCTakeMaterial (OrderNo, OrderDate, StoreNo, CKAmount, CheckFlag) values "
    "('LL-0', '2026-11-30 23:59', 'ST1', 2, 1), ('LL-1', '2026-12-01 00:00', 'ST1', 12.25, 1),"
    "('LL-2', '2026-12-31 23:59', 'ST2', 4, 0);"
    "insert into SCTakeMaterialDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values "
    "('LL-0', 1, 'Q2', 1, 2, 2), ('LL-1', 1, 'Q2', 5, 2, 10), ('LL-1', 2, 'Q3', 1.5, 1.5, 2.25), ('LL-2', 1, 'Q2', 2, 2, 4);"
    "insert into SCReturnMaterial (OrderNo, OrderDate, StoreNo, CKAmount, CheckFlag) values "
    "('TL-0', '2026-11-30 23:59', 'ST1', 2, 1), ('TL-1', '2026-12-31 23:59', 'ST1', 3, 1), ('TL-2', '2026-12-10', 'ST2', 0, 0);"
    "insert into SCReturnMaterialDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values "
    "('TL-0', 1, 'Q2', 1, 2, 2), ('TL-1', 1, 'Q2', 1, 2, 2), ('TL-1', 2, 'Q3', 0.5, 2, 1);"
    // Customers by kind, industry and status; a status and an industry nobody has.
    "insert into KHBClientKind (ClientKindNo, ClientKindName) values ('KX1', '批发商'), ('KX2', '代理商');"
    "insert into KHBIndustry (IndustryNo, IndustryName) values ('IX1', '文具'), ('IX2', '餐饮');"
    "insert into KHBStatus (KHStatusNo, KHStatusNAme) values ('TX1', '老客户');"
    "update JBClient set ClientKindNo = 'KX1', IndustryNo = 'IX1' where ClientNo in ('C1', 'C2');"
    "update JBClient set ClientKindNo = 'KX2', KHStatusNo = 'TX1' where ClientNo = 'C3';"
    // Counter sales on the month's last minute and just before the month, beside the
    // counter's shared sales.
    "insert into QTSaleORder (OrderNo, OrderDate, ShopNo, StoreNo, CashierNo, CashAmount, CardAmount, RealAmount, "
    "AdjustAmount, Amount) values ('LS-3', '2026-12-31 23:59', 'P1', 'W1', 'C1', 2, 1, 3, 0, 3), "
    "('LS-9', '2026-11-30 23:59', 'P2', 'W1', 'C2', 7, 0, 7, 0, 7);"
    "insert into QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, TaxAmount) values "
    "('LS-3', 1, 'G3', 1, 3, 3, 0.3), ('LS-9', 1, 'G3', 1, 7, 7, 0)";

#define DECEMBER(h) h ".OrderDate >= '2026-12-01' and " h ".OrderDate < '2027-01-01'"

// A document summary: its lines' quantities, its header's amounts; every document of
// the period, audited or not.
#define ORDER_TOTAL(header, lines, done, sale) \
    "select h.OrderNo, coalesce((select sum(Quantity) from " lines " where OrderNo = h.OrderNo), 0), " \
    "coalesce((select sum(" done ") from " lines " where OrderNo = h.OrderNo), 0), h." sale ", h.TaxAmount, h.Amount " \
    "from " header " h where " DECEMBER("h")
#define ORDER_LINES(header, lines, done, sale) \
    "select b.OrderNo || '/' || b.SerialNo, b.Quantity, b." done ", b." sale ", b.TaxAmount, b.Amount from " lines " b " \
    "join " header " h on h.OrderNo = b.OrderNo where " DECEMBER("h")
#define ITEM_LINES(header, lines) \
    "select b.OrderNo || '/' || g.ExpenseCode, b.Amount from " lines " b join " header " h on h.OrderNo = b.OrderNo " \
    "join JBExpense g on g.ExpenseNo = b.ExpenseNo where " DECEMBER("h")

struct Family {
    const char* name;
    QList<FigureCase> cases;
};

QList<Family> families()
{
    const QStringList jh = {"Quantity", "InStoreQty", "BuyAmount", "TaxAmount", "Amount"};
    const QStringList xs = {"Quantity", "OutStoreQty", "SaleAmount", "TaxAmount", "Amount"};
    const QStringList settled = {"Amount", "Adjust", "NowCollated"};
    return {
        {"orders",
         {{"TfrmQryJHOrderTotal", "OrderNo", jh, ORDER_TOTAL("JHOrder", "JHOrderDetail", "InStoreQty", "BuyAmount")},
          {"TfrmQryJHOrderDetail", "OrderNo+SerialNo", jh, ORDER_LINES("JHOrder", "JHOrderDetail", "InStoreQty", "BuyAmount")},
          {"TfrmQryJHReOederTatol", "OrderNo", jh, ORDER_TOTAL("JHReOrder", "JHReOrderDetail", "InStoreQty", "BuyAmount")},
          {"TfrmQryJHReturnOrderDetail", "OrderNo+SerialNo", jh,
           ORDER_LINES("JHReOrder", "JHReOrderDetail", "InStoreQty", "BuyAmount")},
          {"TfrmQryXSOrderTatol", "OrderNo", xs, ORDER_TOTAL("XSOrder", "XSOrderDetail", "OutStoreQty", "SaleAmount")},
          {"TfrmQryXSOrderDetail", "OrderNo+SerialNo", xs, ORDER_LINES("XSOrder", "XSOrderDetail", "OutStoreQty", "SaleAmount")},
          {"TfrmQryXSReOrderTotal", "OrderNo", xs, ORDER_TOTAL("XSReOrder", "XSReOrderDetail", "OutStoreQty", "SaleAmount")},
          {"TfrmQryXSReOrderDetail", "OrderNo+SerialNo", xs,
           ORDER_LINES("XSReOrder", "XSReOrderDetail", "OutStoreQty", "SaleAmount")}}},
        {"payments",
         {{"TfrmQryJHPayTotal", "OrderNo", {"Amount"}, "select h.OrderNo, h.Amount from JHPay h where " DECEMBER("h")},
          {"TfrmQryJHPayDetail", "OrderNo+PayOrderNo", settled,
           "select b.OrderNo || '/' || b.PayOrderNo, b.Amount, b.Adjust, b.NowCollated from JHPayDetail b "
           "join JHPay h on h.OrderNo = b.OrderNo where " DECEMBER("h")},
          {"TfrmQryXSReceiveTotal", "OrderNo", {"Amount"}, "select h.OrderNo, h.Amount from XSReceive h where " DECEMBER("h")},
          {"TfrmQryXSReceiveDetail", "OrderNo+PayOrderNo", settled,
           "select b.OrderNo || '/' || b.PayOrderNo, b.Amount, b.Adjust, b.NowCollated from XSReceiveDetail b "
           "join XSReceive h on h.OrderNo = b.OrderNo where " DECEMBER("h")}}},
        {"expenses",
         {{"TfrmQryJHExpenseDetail", "OrderNo+ExpenseCode", {"Amount"}, ITEM_LINES("JHExpense", "JHExpenseDetail")},
          {"TfrmQryCWExpenseTotal", "OrderNo", {"Amount"}, "select h.OrderNo, h.Amount from CWExpense h where " DECEMBER("h")},
          {"TfrmQryCWExpenseDetail", "OrderNo+ExpenseCode", {"Amount"}, ITEM_LINES("CWExpense", "CWExpenseDetail")},
          {"TfrmQryCWInComeTotal", "OrderNo", {"Amount"}, "select h.OrderNo, h.Amount from CWInCome h where " DECEMBER("h")},
          {"TfrmQryCWInComeDetail", "OrderNo+ExpenseCode", {"Amount"}, ITEM_LINES("CWInCome", "CWInComeDetail")},
          // By item, as the expense documents list them: every document of the period.
          {"TfrmQryInComeTotal", "ExpenseCode", {"Amount"},
           "select g.ExpenseCode, sum(b.Amount) from CWInComeDetail b join CWInCome h on h.OrderNo = b.OrderNo "
           "join JBExpense g on g.ExpenseNo = b.ExpenseNo where " DECEMBER("h") " group by g.ExpenseCode"},
          {"TfrmQryInComeDetail", "OrderNo+ExpenseCode", {"Amount"}, ITEM_LINES("CWInCome", "CWInComeDetail")}}},
        {"production",
         {{"TfrmQrySCMPTotal", "GoodsCode", {"Quantity", "ManuQuantity"},
           "select g.GoodsCode, sum(h.Quantity), sum(h.ManuQuantity) from SCMPlan h join JBGoods g on g.GoodsNo = h.GoodsNo "
           "where " DECEMBER("h") " group by g.GoodsCode"},
          {"TfrmQrySCInStoreDetail", "OrderNo+SerialNo", {"Quantity", "CKAmount"},
           "select l.OrderNo || '/' || l.SerialNo, l.Quantity, l.CKAmount from SCInStoreOrderDetail l "
           "join SCInStoreOrder h on h.OrderNo = l.OrderNo where " DECEMBER("h")},
          {"TfrmQryTakeMaterialDetail", "OrderNo+GoodsCode", {"Quantity", "CKAmount"},
           "select l.OrderNo || '/' || g.GoodsCode, l.Quantity, l.CKAmount from SCTakeMaterialDetail l "
           "join SCTakeMaterial h on h.OrderNo = l.OrderNo join JBGoods g on g.GoodsNo = l.GoodsNo where " DECEMBER("h")},
          {"TfrmQryTakeReMaterialTotal", "OrderNo", {"Quantity", "CKAmount"},
           "select h.OrderNo, coalesce((select sum(Quantity) from SCReturnMaterialDetail where OrderNo = h.OrderNo), 0), "
           "h.CKAmount from SCReturnMaterial h where " DECEMBER("h")}}},
        {"counter",
         {{"TfrmQryQTXSGoodsDetail", "OrderNo+GoodsCode", {"Quantity", "Amount", "TaxAmount", "AmountIncludeTax"},
           "select b.OrderNo || '/' || g.GoodsCode, b.Quantity, b.Amount - coalesce(b.TaxAmount, 0), coalesce(b.TaxAmount, 0), "
           "b.Amount from QTSaleOrderDetail b join QTSaleORder h on h.OrderNo = b.OrderNo "
           "join JBGoods g on g.GoodsNo = b.GoodsNo where " DECEMBER("h")},
          {"TfrmQryQTXSCashierDetail", "OrderNo", {"CashAmount", "CardAmount", "RealAmount", "AdjustAmount", "Amount"},
           "select h.OrderNo, h.CashAmount, h.CardAmount, h.RealAmount, h.AdjustAmount, h.Amount from QTSaleORder h "
           "where " DECEMBER("h")},
          {"TfrmQryShopSaleT", "ShopCode", {"CashAmount", "CardAmount", "RealAmount", "AdjustAmount", "Amount"},
           "select p.ShopCode, sum(h.CashAmount), sum(h.CardAmount), sum(h.RealAmount), sum(h.AdjustAmount), sum(h.Amount) "
           "from QTSaleORder h join QTShop p on p.ShopNo = h.ShopNo where " DECEMBER("h") " group by p.ShopCode"}}},
        {"customers",
         {{"TfrmQryClientKind", "ClientKindNo", {"Qty"},
           "select k.ClientKindNo, (select count(*) from JBClient c where c.ClientKindNo = k.ClientKindNo) from KHBClientKind k"},
          {"TfrmQryClientIndustry", "IndustryNo", {"Qty"},
           "select k.IndustryNo, (select count(*) from JBClient c where c.IndustryNo = k.IndustryNo) from KHBIndustry k"},
          {"TfrmQryClientStatus", "KHStatusNo", {"Qty"},
           "select k.KHStatusNo, (select count(*) from JBClient c where c.KHStatusNo = k.KHStatusNo) from KHBStatus k"}}},
    };
}

#undef ORDER_TOTAL
#undef ORDER_LINES
#undef ITEM_LINES
#undef DECEMBER

} // namespace

class TestQueryFigures : public QueryTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowFiguresAgreeWithTheirBaseTables_data();
    void windowFiguresAgreeWithTheirBaseTables();

private:

};

void TestQueryFigures::init()
{
    QVERIFY(openSet());
    ExecPlain(db(), queryfixture::kCounterSales);
    ExecPlain(db(), kFamilyTraps);
}

void TestQueryFigures::cleanup()
{
    closeSet();
}

void TestQueryFigures::windowFiguresAgreeWithTheirBaseTables_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("which");
    const QList<Family> all = families();
    for (int f = 0; f < all.size(); ++f)
        for (int i = 0; i < all.at(f).cases.size(); ++i)
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(all.at(f).name),
                                                                  QLatin1String(all.at(f).cases.at(i).window))))
                << f << i;
}

void TestQueryFigures::windowFiguresAgreeWithTheirBaseTables()
{
    QFETCH(int, family);
    QFETCH(int, which);
    const FigureCase c = families().at(family).cases.at(which);
    auto w = queryfixture::open(QLatin1String(c.window));
    QVERIFY(w);
    QVERIFY(boxes->messages().isEmpty());
    queryfixture::compareFigures(db(), *w, c);
}

BRIMTEK_QTEST_MAIN(TestQueryFigures)
#include "tst_queryfigures.moc"
