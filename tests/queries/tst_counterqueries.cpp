// The counter queries over counter sales of their own: the goods summary in figures and
// its drill (a second drill replaces the open detail), the category summary taking the
// categories below the one picked in the category tree, the cashier summary's payment
// sums, and the top-up points opening on every top-up, its dates showing this month,
// before they apply. Then the shop-guide, counter-group, card, card-point, withdrawal and
// lay-by windows in figures against SQL written here over the base tables, and their
// drills: each detail sums to the summary row it came from, matched by its code.
#include "BaseData.h"
#include "DataRoutines.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "FilterConditionDialog.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "QtTestMain.h"
#include "QueryPeriods.h"
#include "QueriesInstall.h"
#include "QueryFixture.h"
#include "RecordingMessageBoxes.h"
#include "RootReport.h"
#include "SelectStore.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "TypeBase.h"

#include <QAbstractProxyModel>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>
#include <memory>

using queryfixture::FigureCase;

namespace {

// Beside the counter's shared sales: two shop guides and two counter groups of one name,
// a guide's, a counter group's and a card's code that begins another's, a shop named
// like another, a line sold at another counter group than its sale's, sales on the
// month's last minute, just before the month and just after it, one sale without guide,
// card or counter group, a top-up written with its card code in other case, shifts
// handed over on the month's edges (one with no withdrawal), and lay-by orders: one
// open, one taken, one with no cash figure and one of the month before.
const char* const kCounterTraps =
    "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName) values "
    "('E1', 'Y1', '张三'), ('E2', 'Y2', '张三'), ('E3', 'Y10', '李四');"
    "insert into QTShop (ShopNo, ShopCode, ShopNAme, StoreNo) values ('P3', 'p3', 'North shop', 'W1');"
    "insert into QTShopTem (ShopTemNo, ShopTemCode, ShopTemName, ShopNo) values "
    "('T1', 'T1', '饮料柜', 'P1'), ('T2', 'T2', '饮料柜', 'P2'), ('T3', 'T10', '零食柜', 'P1');"
    "insert into QTCashier (CashierNo, CashierCode, CashierName, Password, ShopNo) values ('C3', 'c10', '赵敏', 'x', 'P3');"
    "update QTCards set HolderNAme = '王五', Amount = 150 where CardNo = 'K1';"
    "insert into QTCards (CardNo, CardsCode, HolderNAme, CardType, SalesType, Amount) values "
    "('K2', 'CZ10', '王五', '会员卡', '会员价', 20), ('K3', 'CZ2', '钱六', '储值卡', '会员价', 5);"
    "update QTSaleORder set EmployeeNo = 'E1', CardNo = 'K1', ShopTemNo = 'T1', Point = 3 where OrderNo = 'LS-1';"
    "update QTSaleORder set EmployeeNo = 'E2', CardNo = 'K2', ShopTemNo = 'T3', Point = 4 where OrderNo = 'LS-2';"
    "update QTSaleORder set EmployeeNo = 'E1', CardNo = 'K1', ShopTemNo = 'T1', Point = 100 where OrderNo = 'LS-0';"
    "update QTSaleOrderDetail set ShopTemNo = 'T2' where OrderNo = 'LS-1' and SerialNo = 2;"
    "insert into QTSaleORder (OrderNo, OrderDate, ShopNo, StoreNo, CashierNo, EmployeeNo, CardNo, ShopTemNo, CashAmount, "
    "CardAmount, RealAmount, AdjustAmount, Amount, Point) values "
    "('LS-3', '2026-12-31 23:59', 'P1', 'W1', 'C1', 'E3', 'K1', 'T2', 1, 3, 4, 0, 4, 1), "
    "('LS-4', '2026-12-05 08:00', 'P3', 'W1', 'C3', null, null, null, 6, 0, 6, 0, 6, 0), "
    "('LS-5', '2026-11-30 23:59', 'P2', 'W1', 'C2', 'E2', 'K2', 'T3', 7, 0, 7, 0, 7, 2), "
    "('LS-6', '2027-01-01 00:00', 'P2', 'W1', 'C2', 'E1', 'K1', 'T1', 8, 0, 8, 0, 8, 0);"
    "insert into QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, TaxAmount) values "
    "('LS-3', 1, 'G3', 1, 3, 3, 0.3), ('LS-3', 2, 'G1', 0.5, 2, 1, 0), ('LS-4', 1, 'G2', 2, 3, 6, 0), "
    "('LS-5', 1, 'G3', 1, 7, 7, 0), ('LS-6', 1, 'G1', 4, 2, 8, 0);"
    "insert into QTADDCardAmount (AddCardNo, CardsCode, EndAmount, Amount, Point, AddDate, Operator) values "
    "('A3', 'CZ10', 0, 20, 7, '2026-12-20', '系统管理员'), ('A4', 'cz1', 150, 0, -2, '2026-12-21', '系统管理员');"
    "insert into QTOnOverORder (OrderNo, ShopNo, CashierNo, OnTime, GetAmount, OverTime) values "
    "('B1', 'P1', 'C1', '2026-12-31 08:00', 100, '2026-12-31 23:59'), "
    "('B2', 'P1', 'C1', '2026-12-10 08:00', 50, '2026-12-10 20:00'), "
    "('B3', 'P2', 'C2', '2026-11-30 08:00', 70, '2026-11-30 23:59'), "
    "('B4', 'P2', 'C2', '2026-11-30 22:00', 20, '2026-12-01 00:00'), "
    "('B5', 'P2', 'C2', '2026-12-31 22:00', 9, '2027-01-01 00:00'), "
    "('B6', 'P3', 'C3', '2026-12-15 08:00', null, '2026-12-15 20:00');"
    "insert into QTLayByOrder (OrderNo, OrderDate, ShopNo, CashierNo, CardNo, CashAmount, Card1Amount, BankCardAmount, "
    "Deposit, Balance, Amount, Memo) values "
    "('LB-1', '2026-12-31 23:59', 'P1', 'C1', 'K1', 20, 0, 0, 20, 80, 100, '未取'), "
    "('LB-2', '2026-12-02 10:00', 'P3', 'C3', 'K2', 10, 5, 35, 50, 0, 50, '已取'), "
    "('LB-3', '2026-12-10 10:00', 'P1', 'C1', null, null, 0, 0, 0, 30, 30, null), "
    "('LB-0', '2026-11-30 23:59', 'P2', 'C2', null, 15, 0, 0, 15, 45, 60, null)";

#define DECEMBER(h) h ".OrderDate >= '2026-12-01' and " h ".OrderDate < '2027-01-01'"
// The counter lines of the period with their sale (h), goods (g) and the sale's or the
// line's own counter group (t).
#define COUNTER_LINES \
    " from QTSaleOrderDetail b join QTSaleORder h on h.OrderNo = b.OrderNo join JBGoods g on g.GoodsNo = b.GoodsNo " \
    "left join JBEmployee e on e.EmployeeNo = h.EmployeeNo left join QTCards k on k.CardNo = h.CardNo " \
    "left join QTShopTem t on t.ShopTemNo = coalesce(b.ShopTemNo, h.ShopTemNo) where " DECEMBER("h")

struct CounterFamily {
    const char* name;
    QList<FigureCase> cases;
};

// Quantities and amounts are the lines' (tax included, as the counter rings them up);
// the card summary's payments are its sales'.
QList<CounterFamily> counterFamilies()
{
    return {
        {"guides",
         {{"TfrmQryQTXSEmployeeTotal", "EmployeeCode", {"Quantity", "Amount"},
           "select coalesce(e.EmployeeCode, ''), sum(b.Quantity), sum(b.Amount)" COUNTER_LINES " group by e.EmployeeCode"},
          {"TfrmQryQTXSEmployeeDetail", "OrderNo+GoodsCode+EmployeeCode", {"Quantity", "Price", "Amount"},
           "select b.OrderNo || '/' || g.GoodsCode || '/' || coalesce(e.EmployeeCode, ''), b.Quantity, b.Price, b.Amount"
           COUNTER_LINES}}},
        {"counter groups",
         {{"TfrmQryQTXSShopTemTotal", "ShopTemCode", {"Quantity", "Amount"},
           "select coalesce(t.ShopTemCode, ''), sum(b.Quantity), sum(b.Amount)" COUNTER_LINES " group by t.ShopTemCode"},
          {"TfrmQryQTXSShopTemDetail", "OrderNo+GoodsCode+ShopTemCode", {"Quantity", "Price", "Amount"},
           "select b.OrderNo || '/' || g.GoodsCode || '/' || coalesce(t.ShopTemCode, ''), b.Quantity, b.Price, b.Amount"
           COUNTER_LINES}}},
        {"cards",
         {{"TfrmQryQTCardTotal", "CardsCode", {"CardAmount", "CashAmount", "AdjustAmount", "Amount"},
           "select k.CardsCode, sum(h.CardAmount), sum(h.CashAmount), sum(h.AdjustAmount), sum(h.Amount) from QTSaleORder h "
           "join QTCards k on k.CardNo = h.CardNo where " DECEMBER("h") " group by k.CardsCode"},
          {"TfrmQryCardsDetail", "OrderNo+GoodsCode+CardsCode", {"Quantity", "Price", "Amount"},
           "select b.OrderNo || '/' || g.GoodsCode || '/' || k.CardsCode, b.Quantity, b.Price, b.Amount" COUNTER_LINES
           " and k.CardNo is not null"},
          // Every card with what it holds and all its points, whenever earned: its sales'
          // and its top-ups' (whatever the case of the code they were written with).
          {"TfrmQryCardsTotal", "CardsCode+HolderNAme", {"Amount", "PointTotal"},
           "select k.CardsCode || '/' || k.HolderNAme, k.Amount, "
           "coalesce((select sum(s.Point) from QTSaleORder s where s.CardNo = k.CardNo), 0) + "
           "coalesce((select sum(a.Point) from QTADDCardAmount a where upper(a.CardsCode) = upper(k.CardsCode)), 0) "
           "from QTCards k"}}},
        {"withdrawals",
         {{"TfrmQryQTOverTotal", "CashierCode+CashierName", {"ShiftCount", "GetAmount"},
           "select c.CashierCode || '/' || c.CashierName, count(*), sum(coalesce(o.GetAmount, 0)) from QTOnOverORder o "
           "join QTCashier c on c.CashierNo = o.CashierNo where o.OverTime >= '2026-12-01' and o.OverTime < '2027-01-01' "
           "group by c.CashierCode, c.CashierName"}}},
        {"lay-by",
         {{"TfrmQryLayBy", "OrderNo+ShopName+CashierName+CardsCode",
           {"CashAmount", "Card1Amount", "BankCardAmount", "Deposit", "Balance", "Amount"},
           "select l.OrderNo || '/' || p.ShopNAme || '/' || c.CashierName || '/' || coalesce(k.CardsCode, ''), "
           "l.CashAmount, l.Card1Amount, l.BankCardAmount, l.Deposit, l.Balance, l.Amount from QTLayByOrder l "
           "join QTShop p on p.ShopNo = l.ShopNo join QTCashier c on c.CashierNo = l.CashierNo "
           "left join QTCards k on k.CardNo = l.CardNo where " DECEMBER("l")}}},
    };
}

#undef COUNTER_LINES
#undef DECEMBER

// A summary row and the detail its double click opens: the detail's rows all carry the
// row's code and sum to the row's figures.
struct DrillCase {
    const char* name;
    const char* summary;
    const char* detail;
    const char* keyField;
    const char* key;
    QStringList figures;
};

QList<DrillCase> drillCases()
{
    return {
        {"guide Y1: a namesake and a longer code beside it", "TfrmQryQTXSEmployeeTotal", "frmQryQTXSEmployeeDetail",
         "EmployeeCode", "Y1", {"Quantity", "Amount"}},
        {"guide Y10", "TfrmQryQTXSEmployeeTotal", "frmQryQTXSEmployeeDetail", "EmployeeCode", "Y10", {"Quantity", "Amount"}},
        {"sales without a guide", "TfrmQryQTXSEmployeeTotal", "frmQryQTXSEmployeeDetail", "EmployeeCode", "",
         {"Quantity", "Amount"}},
        {"counter group T1: a namesake and a longer code beside it", "TfrmQryQTXSShopTemTotal", "frmQryQTXSShopTemDetail",
         "ShopTemCode", "T1", {"Quantity", "Amount"}},
        {"counter group T2: a line of another group's sale", "TfrmQryQTXSShopTemTotal", "frmQryQTXSShopTemDetail",
         "ShopTemCode", "T2", {"Quantity", "Amount"}},
        {"card CZ1: a longer code beside it", "TfrmQryQTCardTotal", "frmQryCardsDetail", "CardsCode", "CZ1", {"Amount"}},
        {"card CZ10", "TfrmQryQTCardTotal", "frmQryCardsDetail", "CardsCode", "CZ10", {"Amount"}},
    };
}

Decimal shownFigure(TfrmRootReport& w, int row, const QString& field)
{
    return Decimal::fromString(queryfixture::shownFigure(w, row, field));
}

} // namespace

class TestCounterQueries : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void goodsSummaryAndItsDetail();
    void categorySummaryTakesTheCategoriesBelow();
    void cashierSummarySumsThePayments();
    void topUpPointsOpenOnEveryTopUp();
    void counterFiguresAgreeWithTheirBaseTables_data();
    void counterFiguresAgreeWithTheirBaseTables();
    void drillDetailSumsToItsRow_data();
    void drillDetailSumsToItsRow();
    void withdrawalsTakeTheTypedCashierCode();

private:
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
};

void TestCounterQueries::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    GLanguageFlag = 0;
    QueryServerTime() = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 0)); };
    InstallBaseDataWindows();   // the category tree among them
    InstallDocumentWindows();
    InstallQueryWindows();
    ExecPlain(db(), queryfixture::kCounterSales);
}

void TestCounterQueries::cleanup()
{
    GLanguageFlag = 0;
    QueryServerTime() = [] { return GetServerTime(); };
    RootHooks().showFilterDialog = FilterDialogHook;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestCounterQueries::goodsSummaryAndItsDetail()
{
    auto w = queryfixture::open(QStringLiteral("TfrmQryQTXSGoodsTotal"));
    QVERIFY(w);
    // This month only: November's 50 cans stay out.
    const int g1 = queryfixture::rowOf(*w, "GoodsCode", QStringLiteral("g1"));
    QVERIFY(g1 >= 0);
    QCOMPARE(queryfixture::column(*w, "Quantity").at(g1), QStringLiteral("5"));
    QCOMPARE(queryfixture::column(*w, "AmountIncludeTax").at(g1), QStringLiteral("10"));
    QCOMPARE(queryfixture::column(*w, "TaxAmount").at(g1), QStringLiteral("0.6"));
    QCOMPARE(queryfixture::column(*w, "Amount").at(g1), QStringLiteral("9.4"));
    QCOMPARE(w->rowCount(), 3);

    queryfixture::doubleClickFoundRow(*w, g1);
    auto* detail = w->findChild<TfrmRootReport*>(QStringLiteral("frmQryQTXSGoodsDetail"));
    QVERIFY(detail);
    QStringList orders = queryfixture::column(*detail, "OrderNo");
    orders.sort();
    QCOMPARE(orders, (QStringList{"LS-1", "LS-2"}));
    // A second drill replaces the open detail.
    queryfixture::doubleClickFoundRow(*w, queryfixture::rowOf(*w, "GoodsCode", QStringLiteral("g3")));
    const QList<TfrmRootReport*> details = w->findChildren<TfrmRootReport*>(QStringLiteral("frmQryQTXSGoodsDetail"));
    QCOMPARE(details.size(), 1);
    QCOMPARE(queryfixture::column(*details.first(), "OrderNo"), QStringList{"LS-2"});
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
}

void TestCounterQueries::categorySummaryTakesTheCategoriesBelow()
{
    auto w = queryfixture::open(QStringLiteral("TfrmQryQTDay"));
    QVERIFY(w);
    QCOMPARE(w->rowCount(), 4);   // 饮料 and 果汁 in the north, 饮料 and 零食 in the south
    auto* category = qobject_cast<QLineEdit*>(w->filterControl(QStringLiteral("AutoCode"), 4));
    QVERIFY(category);
    // The clerk double-clicks the category input; in the tree that opens a click marks 饮料
    // and a double-click on it takes it.
    int treesOpened = 0;
    QString treeShown;
    const ModalRunner previous = BaseDataModalRunner();
    BaseDataModalRunner() = [&treesOpened, &treeShown](QDialog* d) {
        ++treesOpened;
        auto* tree = qobject_cast<TfrmTypeBase*>(d);
        if (!tree)
            return int(QDialog::Rejected);
        tree->show();
        QTreeWidgetItem* node = nullptr;
        for (QTreeWidgetItemIterator it(tree->suitreeBase); *it && !node; ++it)
            if ((*it)->text(0).trimmed() == QStringLiteral("饮料"))
                node = *it;
        if (!node)
            return int(QDialog::Rejected);
        tree->suitreeBase->scrollToItem(node);
        QCoreApplication::processEvents();   // the expanded tree lays its rows out
        const QPoint at = tree->suitreeBase->visualItemRect(node).center();
        QTest::mouseClick(tree->suitreeBase->viewport(), Qt::LeftButton, {}, at);
        treeShown = tree->suitreeBase->currentItem() ? tree->suitreeBase->currentItem()->text(0).trimmed() : QString();
        QTest::mouseDClick(tree->suitreeBase->viewport(), Qt::LeftButton, {}, at);
        return tree->result();
    };
    QTest::mouseDClick(category, Qt::LeftButton);
    BaseDataModalRunner() = previous;
    QCOMPARE(treesOpened, 1);
    QCOMPARE(treeShown, QStringLiteral("饮料"));   // the click marked the node
    QCOMPARE(category->text(), QStringLiteral("饮料"));
    w->suiBtQuery->click();
    QStringList kinds = queryfixture::column(*w, "GoodsTypeName");
    kinds.sort();
    QCOMPARE(kinds, (QStringList{"果汁", "饮料", "饮料"}));
    queryfixture::typeFilter(*w, QStringLiteral("ShopName"), QStringLiteral("north"), 23);
    w->suiBtQuery->click();
    QCOMPARE(w->rowCount(), 2);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
}

void TestCounterQueries::cashierSummarySumsThePayments()
{
    auto w = queryfixture::open(QStringLiteral("TfrmQryQTXSCashierTotal"));
    QVERIFY(w);
    const int c1 = queryfixture::rowOf(*w, "CashierCode", QStringLiteral("c1"));
    const int c2 = queryfixture::rowOf(*w, "CashierCode", QStringLiteral("c2"));
    QVERIFY(c1 >= 0 && c2 >= 0);
    QCOMPARE(queryfixture::column(*w, "CashAmount").at(c1), QStringLiteral("10"));
    QCOMPARE(queryfixture::column(*w, "AdjustAmount").at(c1), QStringLiteral("0.5"));
    QCOMPARE(queryfixture::column(*w, "CardAmount").at(c2), QStringLiteral("9"));
    QCOMPARE(w->dbgReport->footerValue(QStringLiteral("Amount")), QStringLiteral("19.50"));
}

void TestCounterQueries::topUpPointsOpenOnEveryTopUp()
{
    auto w = queryfixture::open(QStringLiteral("TfrmQryQTAddCardPoint"));
    QVERIFY(w);
    // The dates show this month of the server's day (15 December), yet every top-up is read.
    auto* begin = qobject_cast<QDateEdit*>(w->filterControl(QStringLiteral("AddDate"), 31));
    auto* end = qobject_cast<QDateEdit*>(w->filterControl(QStringLiteral("AddDate"), 32));
    QVERIFY(begin && end);
    QCOMPARE(begin->text(), QStringLiteral("2026-12-01"));
    QCOMPARE(end->text(), QStringLiteral("2026-12-31"));
    QCOMPARE(w->rowCount(), 2);
    QVERIFY(w->lblExplain->text().isEmpty());
    // The next query applies the dates shown.
    w->suiBtQuery->click();
    QCOMPARE(queryfixture::column(*w, "AddCardNo"), QStringList{"A2"});
}

void TestCounterQueries::counterFiguresAgreeWithTheirBaseTables_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("which");
    const QList<CounterFamily> all = counterFamilies();
    for (int f = 0; f < all.size(); ++f)
        for (int i = 0; i < all.at(f).cases.size(); ++i)
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(all.at(f).name),
                                                                  QLatin1String(all.at(f).cases.at(i).window))))
                << f << i;
}

void TestCounterQueries::counterFiguresAgreeWithTheirBaseTables()
{
    QFETCH(int, family);
    QFETCH(int, which);
    ExecPlain(db(), kCounterTraps);
    const FigureCase c = counterFamilies().at(family).cases.at(which);
    auto w = queryfixture::open(QLatin1String(c.window));
    QVERIFY(w);
    queryfixture::compareFigures(db(), *w, c);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
}

void TestCounterQueries::drillDetailSumsToItsRow_data()
{
    QTest::addColumn<int>("which");
    const QList<DrillCase> all = drillCases();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(all.at(i).name) << i;
}

void TestCounterQueries::drillDetailSumsToItsRow()
{
    QFETCH(int, which);
    ExecPlain(db(), kCounterTraps);
    const DrillCase c = drillCases().at(which);
    auto w = queryfixture::open(QLatin1String(c.summary));
    QVERIFY(w);
    const int row = queryfixture::rowOf(*w, c.keyField, QLatin1String(c.key));
    QVERIFY2(row >= 0, c.key);
    queryfixture::doubleClickFoundRow(*w, row);
    const QList<TfrmRootReport*> details = w->findChildren<TfrmRootReport*>(QLatin1String(c.detail));
    QCOMPARE(details.size(), 1);
    TfrmRootReport& detail = *details.first();
    QVERIFY(detail.rowCount() > 0);
    for (int r = 0; r < detail.rowCount(); ++r)
        QCOMPARE(detail.value(r, QLatin1String(c.keyField)).toString(), QLatin1String(c.key));
    for (const QString& f : c.figures) {
        Decimal sum;
        for (int r = 0; r < detail.rowCount(); ++r)
            sum += shownFigure(detail, r, f);
        QCOMPARE(sum.normalized().toNormalizedString(), shownFigure(*w, row, f).normalized().toNormalizedString());
    }
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
}

// The cashier code box of the withdrawals takes the code as typed: neither a double click
// nor Enter opens a cashier picker that would put a name in the code box, and the query
// takes c1, not c10 beside it.
void TestCounterQueries::withdrawalsTakeTheTypedCashierCode()
{
    ExecPlain(db(), kCounterTraps);
    auto w = queryfixture::open(QStringLiteral("TfrmQryQTOverTotal"));
    QVERIFY(w);
    QCOMPARE(w->rowCount(), 3);
    auto* code = qobject_cast<QLineEdit*>(w->filterControl(QStringLiteral("CashierCode"), 21));
    QVERIFY(code);
    int pickersOpened = 0;
    const ModalRunner previous = BaseDataModalRunner();
    BaseDataModalRunner() = [&pickersOpened](QDialog*) {
        ++pickersOpened;
        return int(QDialog::Rejected);
    };
    QTest::mouseDClick(code, Qt::LeftButton);
    queryfixture::typeFilter(*w, QStringLiteral("CashierCode"), QStringLiteral("c1"), 21);
    QTest::keyClick(code, Qt::Key_Return);
    BaseDataModalRunner() = previous;
    w->suiBtQuery->click();
    QCOMPARE(pickersOpened, 0);
    QCOMPARE(code->text(), QStringLiteral("c1"));
    QCOMPARE(queryfixture::column(*w, "CashierCode"), QStringList{"c1"});
    QCOMPARE(queryfixture::column(*w, "GetAmount"), QStringList{"150"});
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
}

BRIMTEK_QTEST_MAIN(TestCounterQueries)
#include "tst_counterqueries.moc"
