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
using queryfixture::kFamilyTraps;

namespace {

// Customer relations: sale chances of two clients that share a name with goods lines (one
// chance of the client whose code begins the other's, one without lines), interviews and
// contact records of each; all listed whatever their date.
// Material requirements: goods Q1 made of Q2 (two per piece, 10% lost) and of half a Q3;
// Q2 held in the planning store and, more of it, in a store planning leaves out; runs on
// the month's first and last minute and one just before it, one with the same goods planned
// twice and a component planned of its own. The new goods are Q1 and Q3 of the shared three.
const char* const kRelationTraps =
    "insert into KHSaleChance (SaleChanceNo, ClientNo, Theme, CreateDate, PreAmount, DiffAmount) values "
    "('JC1', 'C1', '复印纸', '2026-11-30 23:59', 100, 5), ('JC2', 'C2', '复印纸', '2026-12-31 23:59', 50, 0),"
    "('JC3', 'C3', '文具', '2026-12-05', 10, 0);"
    "insert into KHSaleChanceDetail (SaleChanceNo, GoodsNo, CPrice, Quantity, CAmount, WePrice, WeAmount, ClientPrice, "
    "ClientAmount, DiffAmount) values ('JC1', 'Q1', 2, 10, 20, 3, 30, 2.5, 25, -5), ('JC1', 'Q3', 1.5, 4, 6, 2, 8, 2, 8, 0),"
    "('JC2', 'Q2', 2, 1.5, 3, 3, 4.5, 2.8, 4.2, -0.3);"
    "insert into KHInterview (InteviewNo, ClientNo, InterviewDate, InterViewTime, InterviewContent) values "
    "('HF1', 'C1', '2026-12-01 00:00', '10:00', '送货'), ('HF2', 'C2', '2026-11-30 23:59', '15:30', '送货'),"
    "('HF3', 'C3', '2027-01-02', '09:00', '报价');"
    "insert into KHContact (ContactNo, ClientNo, ContactDate, Content) values "
    "('LX1', 'C1', '2026-12-01 00:00', '电话'), ('LX2', 'C2', '2026-12-31 23:59', '上门'), ('LX3', 'C1', '2026-11-30 23:59', '电话'),"
    "('LX4', 'C3', '2026-12-10', '邮件');"
    "update JBStore set MrpFlag = 1 where StoreNo = 'ST1';"
    "update JBGoods set MinStorage = 2 where GoodsNo = 'Q2';"
    "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) values ('Q1', 'Q2', 2, 10), ('Q1', 'Q3', 0.5, 0);"
    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('Q2', 'ST1', 5), ('Q2', 'ST2', 100), ('Q3', 'ST1', 1);"
    "insert into SCMrp (OrderNo, OrderDate, Operator, IsSafe, IsLose) values "
    "('MR-0', '2026-11-30 23:59', '系统管理员', 0, 0), ('MR-1', '2026-12-01 00:00', '系统管理员', 1, 1),"
    "('MR-2', '2026-12-31 23:59', '系统管理员', 0, 0);"
    "insert into SCMrpDetail (OrderNo, SerialNo, GoodsNo, Quantity) values "
    "('MR-0', 1, 'Q1', 3), ('MR-1', 1, 'Q1', 10), ('MR-2', 1, 'Q1', 4), ('MR-2', 2, 'Q1', 2), ('MR-2', 3, 'Q3', 1);"
    "update JBGoods set NewFlag = 1 where GoodsNo in ('Q1', 'Q3')";

// The argument must be a quoted alias, because the pieces are joined as adjacent string literals:
// DECEMBER("h") gives h.OrderDate >= '2026-12-01' and h.OrderDate < '2027-01-01'. The upper bound
// is the first day after the month and is itself left out, so a document of '2026-12-31 23:59'
// counts, while <= '2026-12-31' would stop at that day's midnight and lose it. A document of
// '2026-11-30 23:59' stays out by one minute.
#define DECEMBER(h) h ".OrderDate >= '2026-12-01' and " h ".OrderDate < '2027-01-01'"

// A document summary: its lines' quantities, its header's amounts; every document of
// the period, audited or not.
#define ORDER_TOTAL(header, lines, done, sale) \
    "select h.OrderNo, coalesce((select sum(Quantity) from " lines " where OrderNo = h.OrderNo), 0), " \
    "coalesce((select sum(" done ") from " lines " where OrderNo = h.OrderNo), 0), h." sale ", h.TaxAmount, h.Amount " \
    "from " header " h where " DECEMBER("h")
// The amounts here are the line's own, where ORDER_TOTAL takes them from the header. The date is
// tested on the header through the join, and no store is compared, so a line ordered into a store
// other than its header's is still expected. The key is number and serial with a slash between, as
// in 'X/1', to agree with the key OrderNo+SerialNo of the cases that use it.
#define ORDER_LINES(header, lines, done, sale) \
    "select b.OrderNo || '/' || b.SerialNo, b.Quantity, b." done ", b." sale ", b.TaxAmount, b.Amount from " lines " b " \
    "join " header " h on h.OrderNo = b.OrderNo where " DECEMBER("h")
// Lines are keyed by the item's code, since two items may carry one name and would then fall under
// one key. Two lines of a document with the same item would still share a key, so trap documents
// should not hold the same item twice. The join to JBExpense is an inner one: a line whose item is
// not there drops out of the expected rows.
#define ITEM_LINES(header, lines) \
    "select b.OrderNo || '/' || g.ExpenseCode, b.Amount from " lines " b join " header " h on h.OrderNo = b.OrderNo " \
    "join JBExpense g on g.ExpenseNo = b.ExpenseNo where " DECEMBER("h")

// A group of windows checked alike. A family is known by its position in the list that families()
// returns, and a case by its position in the family, so both indexes have to be read from lists
// built by the same code.
struct Family {
    // Points at a string literal, so it outlives the list it stands in. It serves as the first
    // half of a data row's label, for example payments in "payments: TfrmQryJHPayTotal", and takes
    // no part in the comparison.
    const char* name;
    QList<FigureCase> cases;
};

// Builds the whole table anew on every call, from literals alone and with no database access, so
// two calls give the same cases at the same indexes. A case holds the window's class, the fields
// forming the row key, the figure fields and the SQL. The SQL's first column is the key with '/'
// between its parts, and the others follow in the order of the figure fields: swap two on one side
// and figures are compared with the wrong column. An empty figure list, as for the interviews,
// leaves just the keys to agree.
QList<Family> families()
{
    // These names stand in the order in which ORDER_TOTAL and ORDER_LINES select their columns:
    // quantity, the done quantity passed as a macro argument, the amount before tax, the tax, the
    // amount. A change here has to be made in both macros too.
    const QStringList jh = {"Quantity", "InStoreQty", "BuyAmount", "TaxAmount", "Amount"};
    // The same order as the purchase list, with OutStoreQty and SaleAmount in the places the
    // macros fill from their last two arguments.
    const QStringList xs = {"Quantity", "OutStoreQty", "SaleAmount", "TaxAmount", "Amount"};
    // Shared by the two payment details, whose SQL selects b.Amount, b.Adjust and b.NowCollated in
    // just this order.
    const QStringList settled = {"Amount", "Adjust", "NowCollated"};
    // Material requirements, worked on run MR-1 and counting just the stock rows written above: 10
    // of Q1 need 10 * 2 = 20 of Q2, raised by 10% to 22 since IsLose is 1. Against 5 in ST1, less
    // the safety stock of 2 since IsSafe is 1, DiffQty is 5 - 2 - 22 = -19. Run MR-2 plans Q1
    // twice, 4 + 2 = 6, so Q3 needs 6 * 0.5 = 3, plus the 1 planned of its own, 4 in all; the
    // second half of the union brings in that 1.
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
        // Customer relations by the customer's number (its code shown), never its name.
        {"relations",
         {{"TfrmQryClientChanceDetail", "SaleChanceNo+GoodsCode+ClientCode",
           {"Quantity", "CAmount", "WeAmount", "ClientAMount", "DiffAmount"},
           "select s.SaleChanceNo || '/' || g.GoodsCode || '/' || c.ClientCode, d.Quantity, d.CAmount, d.WeAmount, "
           "d.ClientAmount, d.DiffAmount from KHSaleChanceDetail d join KHSaleChance s on s.SaleChanceNo = d.SaleChanceNo "
           "join JBClient c on c.ClientNo = s.ClientNo join JBGoods g on g.GoodsNo = d.GoodsNo"},
          {"TfrmQryClientInterview", "InteviewNo+ClientCode", {},
           "select i.InteviewNo || '/' || c.ClientCode from KHInterview i join JBClient c on c.ClientNo = i.ClientNo"},
          {"TfrmQryClientLinkDetail", "ContactNo+ClientCode", {},
           "select k.ContactNo || '/' || c.ClientCode from KHContact k join JBClient c on c.ClientNo = k.ClientNo"}}},
        // Material requirements of the month's runs: what the run's plans need of each
        // component, raised by its loss where the run says so, against the planning stores'
        // stock (less the safety stock where the run says so).
        {"materials",
         {{"TfrmQryMaterialAny", "OrderNo+GoodsCode", {"MaterialQty", "StQty", "DiffQty"},
           "with p as (select OrderNo, GoodsNo, sum(Quantity) as q from SCMrpDetail group by OrderNo, GoodsNo), "
           "n as (select p.OrderNo, c.CGoodsNo as GoodsNo, p.q * c.Quantity * case when m.IsLose = 1 "
           "then 1 + c.LoseRate / 100 else 1 end as q from p join SCMrp m on m.OrderNo = p.OrderNo "
           "join JBGoodsCombine c on c.GoodsNo = p.GoodsNo "
           "union all select p.OrderNo, p.GoodsNo, p.q from p where p.GoodsNo in (select CGoodsNo from JBGoodsCombine)), "
           "s as (select k.GoodsNo, sum(k.Quantity) as q from CKCurrStore k join JBStore t on t.StoreNo = k.StoreNo "
           "where t.MrpFlag = 1 group by k.GoodsNo) "
           "select m.OrderNo || '/' || g.GoodsCode, sum(n.q), coalesce(max(s.q), 0), "
           "coalesce(max(s.q), 0) - case when m.IsSafe = 1 then coalesce(max(g.MinStorage), 0) else 0 end - sum(n.q) "
           "from n join SCMrp m on m.OrderNo = n.OrderNo join JBGoods g on g.GoodsNo = n.GoodsNo "
           "left join s on s.GoodsNo = n.GoodsNo where " DECEMBER("m") " group by m.OrderNo, m.IsSafe, g.GoodsCode"},
          // The new goods' stock moved by every audited document whatever its date: in and
          // out, and what stays (at cost).
          {"TfrmQryNewGoodsTotal", "GoodsCode", {"InQuantity", "InAmount", "OutQuantity", "OutAmount", "Quantity", "Amount"},
           "select g.GoodsCode, coalesce(sum(m.q) filter (where m.q > 0), 0), coalesce(sum(m.a) filter (where m.q > 0), 0), "
           "coalesce(-sum(m.q) filter (where m.q < 0), 0), coalesce(-sum(m.a) filter (where m.q < 0), 0), "
           "coalesce(sum(m.q), 0), coalesce(sum(m.a), 0) from JBGoods g left join ("
           "select b.GoodsNo, x.sg * b.Quantity as q, x.sg * coalesce(b.CKAmount, b.BuyAmount) as a from CKJHCheck h "
           "join CKJHCheckDetail b on b.OrderNo = h.OrderNo cross join lateral (select case when h.InOutTypeNo = 2 "
           "then -1 else 1 end as sg) x where h.CheckFlag = 1 "
           "union all select b.GoodsNo, x.sg * b.Quantity, x.sg * b.CKAmount from CKXSCheck h join CKXSCheckDetail b "
           "on b.OrderNo = h.OrderNo cross join lateral (select case when h.InOutTypeNo = 2 then 1 else -1 end as sg) x "
           "where h.CheckFlag = 1 "
           "union all select b.GoodsNo, -b.Quantity, -b.CKAmount from SCTakeMaterial h join SCTakeMaterialDetail b "
           "on b.OrderNo = h.OrderNo where h.CheckFlag = 1 "
           "union all select b.GoodsNo, b.Quantity, b.CKAmount from SCReturnMaterial h join SCReturnMaterialDetail b "
           "on b.OrderNo = h.OrderNo where h.CheckFlag = 1 "
           "union all select h.GoodsNo, h.Quantity, h.CKAmount from SCInStoreOrder h where h.CheckFlag = 1"
           ") m on m.GoodsNo = g.GoodsNo where g.NewFlag = 1 group by g.GoodsCode"}}},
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

// Qt Test calls init() and cleanup() around every data row, so each window is opened on an account
// set filled afresh and no row can see what another left behind. The connection, the recorded
// message boxes and the opening and closing of the set come from QueryTest.
class TestQueryFigures : public QueryTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Qt Test pairs this slot with the next by its name plus _data, so the two must be renamed
    // together.
    void windowFiguresAgreeWithTheirBaseTables_data();
    void windowFiguresAgreeWithTheirBaseTables();

private:

};

void TestQueryFigures::init()
{
    // Comes first because the inserts below need the open connection. When it fails, QVERIFY
    // leaves init() and the test function is not run, so a missing database shows as one clear
    // failure instead of many wrong figures.
    QVERIFY(openSet());
    ExecPlain(db(), queryfixture::kCounterSales);
    ExecPlain(db(), kFamilyTraps);
    // These rows have to come last. They refer to clients C1 to C3, goods Q1 to Q3 and store ST1,
    // which this script does not insert itself; its updates on JBStore and JBGoods would touch
    // nothing, without any error, if those rows were not there yet. Q1 and Q3 get NewFlag 1, so Q2
    // has no row among the new goods, although it moves and is planned as a component.
    ExecPlain(db(), kRelationTraps);
}

// Qt Test calls this after a failed test function too, so a row that stops half-way still gives
// its account set back before the next one opens.
void TestQueryFigures::cleanup()
{
    closeSet();
}

// Runs once, before the first init(), when no account set is open yet. It can therefore work from
// the literals of families() alone and must not touch the database.
void TestQueryFigures::windowFiguresAgreeWithTheirBaseTables_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("which");
    const QList<Family> all = families();
    // One row for each window, labelled family and class, such as "orders: TfrmQryXSOrderDetail",
    // which is also the name to pass on the command line to run that window by itself. The columns
    // carry the two indexes, and the test function looks the case up again with them.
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
    // Copied by value on purpose of lifetime: the list from families() is a temporary that is gone
    // at the end of this statement, and a reference into it would be left dangling for the lines
    // below.
    const FigureCase c = families().at(family).cases.at(which);
    auto w = queryfixture::open(QLatin1String(c.window));
    // Ends the test when the class could not be opened, since the comparison dereferences the
    // window.
    QVERIFY(w);
    // Opening runs the window's first query, so a statement the server refused shows up here as a
    // recorded message. Checked before the figures, it names the cause, where a comparison would
    // just report missing rows.
    QVERIFY(boxes->messages().isEmpty());
    // The expected SQL is run on the same connection the window read from. Nothing may write to
    // the tables between opening the window and this call, or the two sides would describe
    // different data.
    queryfixture::compareFigures(db(), *w, c);
}

// The class with Q_OBJECT is declared in this source file itself, so the generated moc text has to
// be included after it, as the next line does.
BRIMTEK_QTEST_MAIN(TestQueryFigures)
#include "tst_queryfigures.moc"
