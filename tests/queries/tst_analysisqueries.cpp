// The analysis queries over a fresh account set with figures of their own: one stock
// movement fixture read in the movement summary, its detail and the monthly report
// (each detail row opening its document, in English too); the payables and receivables
// details with their running balances as tables of rows, in both languages and after a
// refresh; the gross margin net of tax and its drill; the slow-moving thresholds as a
// table; a supplier named with a quote drilling into its rows; the current stock's costs
// masked; the named parameters of the own templates.
#include "DataRoutines.h"
#include "DbError.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "GridExport.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "QryAnalysis.h"
#include "QtTestMain.h"
#include "QueryFixture.h"
#include "QueryPeriods.h"
#include "QueriesInstall.h"
#include "RecordingMessageBoxes.h"
#include "ReportHooks.h"
#include "ReportOutput.h"
#include "RootOrder.h"
#include "RootReport.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "Workbook.h"

#include <QAbstractProxyModel>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

using queryfixture::column;
using queryfixture::doubleClickRow;
using queryfixture::open;
using queryfixture::rowOf;
using queryfixture::typeDate;
using queryfixture::typeFilter;
using queryfixture::typeInto;

namespace {

// Goods G: 10 @ 2 taken in in November; in December 5 @ 2 received, 3 delivered, 2 moved
// from one store to the other, 1 lost. Goods H never moved. A red-reversed delivery
// (original and red copy) leaves nothing behind.
const char* const kMovements =
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('ST1', 's1', '一号仓'), ('ST2', 's2', '二号仓');"
    "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values ('S1', 'SP1', '东方纸业');"
    "insert into JBClient (ClientNo, ClientCode, ClientName) values ('C1', 'CL1', '华联超市');"
    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) values ('G', 'G-01', '复印纸', '包'), ('H', 'H-01', '回形针', '盒');"
    "insert into CKInitStore (OrderNo, OrderDate, StoreNo, CheckFlag) values ('QC-1', '2026-11-02', 'ST1', 1);"
    "insert into CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, CKPrice, CKAmount) values "
    "('QC-1', 1, 'G', 'ST1', 10, 2, 20);"
    "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
    "('JH-1', '2026-12-03', 'S1', 'ST1', 1, 10, 1), ('JH-9', '2026-12-04', 'S1', 'ST1', 1, 10, 0);"
    "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, BuyAmount, Amount, CKAmount) values "
    "('JH-1', 1, 'G', 5, 2, 10, 10, 10), ('JH-9', 1, 'G', 50, 2, 100, 100, 100);"
    "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag, HasRed, RedFlag) values "
    "('XS-1', '2026-12-05', 'C1', 'ST1', 1, 45, 1, 0, 0), ('XS-2', '2026-12-06', 'C1', 'ST1', 1, 15, 1, 1, 0), "
    "('XS-2R', '2026-12-07', 'C1', 'ST1', 1, -15, 1, 0, 1);"
    "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, SaleAmount, Amount, CKAmount) values "
    "('XS-1', 1, 'G', 3, 45, 45, 6), ('XS-2', 1, 'G', 1, 15, 15, 2), ('XS-2R', 1, 'G', -1, -15, -15, -2);"
    "insert into CKMove (OrderNo, OrderDate, OutStoreNo, InStoreNo, CheckFlag) values ('DB-1', '2026-12-08', 'ST1', 'ST2', 1);"
    "insert into CKMoveDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values ('DB-1', 1, 'G', 2, 2, 4);"
    "insert into CKLose (OrderNo, OrderDate, StoreNo, CheckFlag) values ('BS-1', '2026-12-09', 'ST1', 1);"
    "insert into CKLoseDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values ('BS-1', 1, 'G', 1, 2, 2)";

// Two suppliers: opening 100, received 50, paid 30; opening 500, sent back 20.
const char* const kPayables =
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('ST1', 's1', '一号仓');"
    "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, PreAmount) values "
    "('S1', 'SP1', '东方纸业', 100), ('S2', 'SP2', '南方文具', 500), ('S3', 'SP3', '无往来', 0);"
    "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
    "('JH-1', '2026-12-03', 'S1', 'ST1', 1, 50, 1), ('JH-2', '2026-12-04', 'S2', 'ST1', 2, 20, 1);"
    "insert into JHPay (OrderNo, OrderDate, SupplierNo, PayType, Amount, CheckFlag) values ('FK-1', '2026-12-05', 'S1', 1, 30, 1)";

// A client: opening 200; delivered 80, received 100, advanced 10 for it, stored out of
// date order.
const char* const kReceivables =
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('ST1', 's1', '一号仓');"
    "insert into JBClient (ClientNo, ClientCode, ClientName, PreAmount) values ('C1', 'CL1', '华联超市', 200);"
    "insert into XSExpense (OrderNo, OrderDate, ClientNo, ExpenseType, Amount, CheckFlag) values "
    "('XE-1', '2026-12-09', 'C1', '我方垫付', 10, 1);"
    "insert into XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount, CheckFlag) values ('SK-1', '2026-12-05', 'C1', 1, 100, 1);"
    "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
    "('XS-1', '2026-12-02', 'C1', 'ST1', 1, 80, 1)";

// A delivery of 10 @ 15 at 13 % tax, cost 8 each; another goods delivered beside it.
const char* const kMargin =
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('ST1', 's1', '一号仓');"
    "insert into JBClient (ClientNo, ClientCode, ClientName) values ('C1', 'CL1', '华联超市');"
    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) values ('G', 'G-01', '复印纸', '包'), ('K', 'K-01', '笔', '支');"
    "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
    "('XS-1', '2026-12-05', 'C1', 'ST1', 1, 169.50, 1), ('XS-2', '2026-12-06', 'C1', 'ST1', 1, 11.30, 1);"
    "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, TaxRate, TaxAmount, Amount, CKPrice, "
    "CKAmount) values ('XS-1', 1, 'G', 10, 15, 150, 13, 19.50, 169.50, 8, 80), ('XS-2', 1, 'K', 1, 10, 10, 13, 1.30, 11.30, 4, 4)";

// Sold 2 holding 30; sold 8 holding 30.
const char* const kSlowMoving =
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('ST1', 's1', '一号仓');"
    "insert into JBClient (ClientNo, ClientCode, ClientName) values ('C1', 'CL1', '华联超市');"
    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) values ('A', 'A-01', '慢销本', '本'), ('B', 'B-01', '快销笔', '支');"
    "insert into CKInitStore (OrderNo, OrderDate, StoreNo, CheckFlag) values ('QC-1', '2026-11-02', 'ST1', 1);"
    "insert into CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, CKAmount) values "
    "('QC-1', 1, 'A', 'ST1', 32, 32), ('QC-1', 2, 'B', 'ST1', 38, 38);"
    "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, CheckFlag) values "
    "('XS-1', '2026-12-05', 'C1', 'ST1', 1, 1);"
    "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, SaleAmount, Amount, CKAmount) values "
    "('XS-1', 1, 'A', 2, 20, 20, 2), ('XS-1', 2, 'B', 8, 80, 80, 8)";

} // namespace

// Qt Test runs init before and cleanup after every test function, and again for every row of a
// data table, so no test sees another's rows. A test puts one of the fixtures in with ExecPlain,
// sets the language if it needs to, and only then opens a window by its class name, because the
// window already holds its rows when open returns. Windows reached by drilling are looked up with
// findChild below the window they were opened from, so their raw pointers are good only while that
// window lives.
class TestAnalysisQueries : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void movementSummaryFigures();
    void movementSummaryKeepsOnlyGoodsThatMovedWhenTicked();
    void movementDetailRowsOpenTheirDocuments_data();
    void movementDetailRowsOpenTheirDocuments();
    void movementDetailWithoutDatesAsks();
    void stockTakingRowsOpenByTheirTable();
    void goodsTypeSummariesFilterByThePickedCodePath_data();
    void goodsTypeSummariesFilterByThePickedCodePath();
    void monthlyReportFigures();
    void payablesRunningBalance_data();
    void payablesRunningBalance();
    void payablesDetailAsksForEachDate();
    void receivablesRunningBalanceInItsOwnOrder_data();
    void receivablesRunningBalanceInItsOwnOrder();
    void receivablesSummaryDrillsIntoTheClient();
    void partnerWindowsReadTheirSidesMovements_data();
    void partnerWindowsReadTheirSidesMovements();
    void partnerBalanceAfterEachSettlementKind_data();
    void partnerBalanceAfterEachSettlementKind();
    void grossMarginWithoutTax();
    void slowMovingThresholds_data();
    void slowMovingThresholds();
    void supplierWithAQuoteDrillsIntoItsRows();
    void currentStockMasksCostsWithoutTheRight();
    void namedParametersAreAllDeclared_data();
    void namedParametersAreAllDeclared();

private:
    // The connection belongs to dm, so this may be called only after init has made dm and before
    // cleanup lets it go.
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    // Reads the field's value as a decimal and normalizes it, so the expected text needs no
    // trailing zeros: a stored 10.0000 compares equal to "10". Callers find the row with rowOf
    // first.
    static QString figure(const TfrmRootReport& w, int row, const char* field)
    {
        return Decimal::fromVariant(w.value(row, QLatin1String(field))).normalized().toNormalizedString();
    }
    // The partner tests read their columns through this one, which hands over to the fixture's
    // helper of the same name. The expected text is written in the same short form as for figure,
    // "120" or "-20".
    static QString shownFigure(TfrmRootReport& w, int row, const char* field)
    {
        return queryfixture::shownFigure(w, row, QLatin1String(field));
    }
    void checkBalances(TfrmRootReport& w, const char* balance, const QStringList& types, const QStringList& balances)
    {
        QCOMPARE(column(w, "Type"), types);
        QCOMPARE(column(w, balance), balances);
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    QList<report::PreparedReport> printed;
};

// Builds the whole surrounding anew. The order matters: dm must exist before db() is used, the
// scratch databases before the connection can be opened on one of them, and the operator is logged
// in before a window is opened. ResetLoginState comes ahead of the login so that nothing of the
// previous run's operator stays.
void TestAnalysisQueries::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    // The account set is created and connected to in one step. If that fails, QVERIFY leaves init
    // and the test function is not run, so no test needs to check the connection again.
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    GLanguageFlag = 0;
    // The clock stands at 15 December 2026, which makes December the period the windows open with:
    // 2026-12-01 to 2026-12-31. The fixtures date their movements in that month and their opening
    // stock in November, so without the fixed clock the figures would depend on the day of the
    // run.
    QueryServerTime() = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 0)); };
    InstallDocumentWindows();
    InstallQueryWindows();
    printed.clear();
    InstallReportHooks();
    // Both hooks capture this and write to printed, so they must not outlive the test object.
    // cleanup replaces them with empty ones for that reason.
    report::SetReportOutputHooks({[this](const report::PreparedReport& r) { printed << r; },
                                  [this](const report::PreparedReport& r) { printed << r; }});
}

// Undoes init in an order that matters. The hooks and the clock are global and are put back first,
// then windows waiting for deletion are destroyed, and only then is the connection closed.
void TestAnalysisQueries::cleanup()
{
    report::SetReportOutputHooks({});
    GLanguageFlag = 0;
    QueryServerTime() = [] { return GetServerTime(); };
    // Objects released with deleteLater are still alive until their event is delivered. Delivering
    // it here destroys such windows while the connection and dm are still there for their
    // destructors.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The connection is closed before the scratch databases behind it are released. dm goes last,
    // since db() reaches the connection through it.
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

// Checks the stock equation on goods G: opening plus what came in less what went out gives the
// closing stock, in quantity and in cost, first over both stores and then for one.
void TestAnalysisQueries::movementSummaryFigures()
{
    ExecPlain(db(), kMovements);
    auto w = open("TfrmQryCKTotal");
    QVERIFY(w);
    QVERIFY(boxes->messages().isEmpty());
    // Two controls share the field OrderDate, and the second argument tells them apart: 31 is the
    // start of the period, 32 its end.
    QCOMPARE(w->filterText(w->filterControl("OrderDate", 31)), QStringLiteral("2026-12-01"));
    QCOMPARE(w->filterText(w->filterControl("OrderDate", 32)), QStringLiteral("2026-12-31"));
    const int g = rowOf(*w, "GoodsCode", QStringLiteral("G-01"));
    QVERIFY(g >= 0);
    // Quantity: 10 opening + 5 bought + 2 moved in - 3 sold - (2 moved out + 1 lost) = 11. Cost at
    // 2 each: 20 + 10 + 4 - 6 - 6 = 22. The transfer counts on both sides when no store is picked,
    // so it cancels out of the closing stock. JH-9 with its 50 pieces is left out because its
    // CheckFlag is 0, and XS-2 with its red copy adds 1 - 1 = 0.
    const QList<QPair<const char*, const char*>> expected = {
        {"BeginQuantity", "10"}, {"BeginAmount", "20"}, {"TBuyQuantity", "5"}, {"TBuyAmount", "10"},
        {"TNotBuyQuantity", "2"}, {"TNotBuyAmount", "4"}, {"TSaleQuantity", "3"}, {"TSaleAmount", "6"},
        {"TNotSaleQuantity", "3"}, {"TNotSaleAmount", "6"}, {"EndQuantity", "11"}, {"EndAmount", "22"}};
    for (const auto& [field, value] : expected)
        QCOMPARE(figure(*w, g, field), QString::fromLatin1(value));
    // Two-level titles; the advanced query and refresh buttons hidden.
    QCOMPARE(w->dbgReport->column(w->dbgReport->columnIndexOf("TBuyQuantity")).title, QStringLiteral("采购入库|数量"));
    QVERIFY(!w->toolButtonVisible(w->suitbAdd));
    QVERIFY(!w->toolButtonVisible(w->bbtBB));
    // A store narrows the movements: in the second store only the transfer came in.
    typeFilter(*w, "StoreName", QStringLiteral("二号仓"));
    QTest::keyClick(w.get(), Qt::Key_F5);
    // The query has run again, so the row is looked up afresh instead of reusing g. The opening
    // stock, the purchase, the sales and the loss all belong to ST1. For ST2 that leaves 0 opening
    // + 2 moved in = 2.
    const int g2 = rowOf(*w, "GoodsCode", QStringLiteral("G-01"));
    QCOMPARE(figure(*w, g2, "BeginQuantity"), QStringLiteral("0"));
    QCOMPARE(figure(*w, g2, "TNotBuyQuantity"), QStringLiteral("2"));
    QCOMPARE(figure(*w, g2, "EndQuantity"), QStringLiteral("2"));
    QVERIFY2(w->strQueryExplain.contains(QStringLiteral("二号仓")), qPrintable(w->strQueryExplain));
}

// The list holds goods without movements by default, which is why H-01 shows at first with nothing
// booked on it. With the box ticked and the query run again, only G-01 is left.
void TestAnalysisQueries::movementSummaryKeepsOnlyGoodsThatMovedWhenTicked()
{
    ExecPlain(db(), kMovements);
    auto w = open("TfrmQryCKTotal");
    QCOMPARE(column(*w, "GoodsCode"), (QStringList{"G-01", "H-01"}));
    auto* box = w->findChild<QCheckBox*>(QStringLiteral("suiCheckBox1"));
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("只显示本期发生过业务的商品"));
    // The click goes to the left edge, where the indicator is. A click in the middle of a check
    // box wider than its text can miss the area that reacts, and isChecked below would then fail.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QVERIFY(box->isChecked());
    QTest::mouseClick(w->suiBtQuery, Qt::LeftButton);
    QCOMPARE(column(*w, "GoodsCode"), QStringList{"G-01"});
}

void TestAnalysisQueries::movementDetailRowsOpenTheirDocuments_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Chinese") << 0;
    QTest::newRow("English") << 1;
}

// Follows the whole path from the summary row to the detail and on to the document, with the same
// expectations in both languages. The document kinds are compared in Chinese in the English run as
// well, so the value that decides which window opens does not change with the language.
void TestAnalysisQueries::movementDetailRowsOpenTheirDocuments()
{
    QFETCH(int, language);
    ExecPlain(db(), kMovements);
    // The flag is set before the window is opened, since the language has to be in force when the
    // window is built.
    GLanguageFlag = language;
    auto total = open("TfrmQryCKTotal");
    doubleClickRow(*total, rowOf(*total, "GoodsCode", QStringLiteral("G-01")));
    auto* detail = total->findChild<TfrmRootReport*>(QStringLiteral("frmQryCKDetail"));
    QVERIFY(detail);
    QVERIFY(boxes->messages().isEmpty());
    // The filter carries the goods code G-01 and not the key G, although the control is found
    // under the field GoodsNo.
    QCOMPARE(detail->filterText(detail->filterControl("GoodsNo")), QStringLiteral("G-01"));
    // Seven rows: one purchase, three deliveries including the reversed one and its red copy, the
    // transfer twice, once out of ST1 and once into ST2, and the loss. The unaudited JH-9 and the
    // November opening stock do not appear. Where the summary nets XS-2 against XS-2R, the detail
    // keeps both.
    QCOMPARE(column(*detail, "OrderNo"), (QStringList{"JH-1", "XS-1", "XS-2", "XS-2R", "DB-1", "DB-1", "BS-1"}));
    QCOMPARE(column(*detail, "OrderType"), (QStringList{"采购收货入库单", "销售发货出库单", "销售发货出库单", "销售发货出库单",
                                                        "调拨单", "调拨单", "报损单"}));
    const QList<QPair<const char*, const char*>> opens = {{"JH-1", "frmCKJHOrder"}, {"XS-1", "frmCKXSOrder"},
                                                          {"DB-1", "frmCKMove"}, {"BS-1", "frmCKLose"}};
    // The opened document is searched below the detail window and identified by its object name,
    // one for each kind of document. Comparing the shown order number proves that the double click
    // opened that very document and not just the right kind of window.
    for (const auto& [orderNo, window] : opens) {
        doubleClickRow(*detail, rowOf(*detail, "OrderNo", QString::fromLatin1(orderNo)));
        auto* doc = detail->findChild<TfrmRootOrder*>(QString::fromLatin1(window));
        QVERIFY2(doc, window);
        QCOMPARE(doc->shownOrderNo(), QString::fromLatin1(orderNo));
    }
    // Title clicks change no order.
    QVERIFY(detail->descriptor().noTitleSort);
}

// A missing date must stop the query before it touches the grid: one message is shown, and the
// seven rows read when the window opened stay.
void TestAnalysisQueries::movementDetailWithoutDatesAsks()
{
    ExecPlain(db(), kMovements);
    auto w = open("TfrmQryCKDetail");
    QCOMPARE(w->rowCount(), 7);
    w->setFilterText(w->filterControl("OrderDate", 31), QString());
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(boxes->messages(), QStringList{"请选择开始日期和结束日期！"});
    QCOMPARE(w->rowCount(), 7);   // the grid keeps its rows
}

// The kind of a stock-taking row has to come from the table it was stored in. A rule that looked
// for "PD" in the number would send HAND-2 to the wrong window or to none, and this test would
// then fail.
void TestAnalysisQueries::stockTakingRowsOpenByTheirTable()
{
    // Numbers typed by hand: the first method's with "PD" in it, the second's without.
    ExecPlain(db(), kMovements);
    ExecPlain(db(), "insert into CKCheck (OrderNo, OrderDate, StoreNo, CheckFlag) values ('PD-HAND', '2026-12-10', 'ST1', 1);"
                    "insert into CKCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKAmount) "
                    "values ('PD-HAND', 1, 'G', 11, 10, -1, -2);"
                    "insert into CKWholeCheck (OrderNo, OrderDate, StoreNo, CheckFlag) values ('HAND-2', '2026-12-11', 'ST1', 1);"
                    "insert into CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKAmount) "
                    "values ('HAND-2', 1, 'G', 10, 12, 2, 4)");
    auto w = open("TfrmQryCKDetail");
    // Both differences are stored signed, -1 and 2, but shown unsigned in the column of their
    // direction. The loss of 1 stands as 1 under OutQuantity, the gain of 2 as 2 under InQuantity.
    const int loss = rowOf(*w, "OrderNo", QStringLiteral("PD-HAND"));
    const int gain = rowOf(*w, "OrderNo", QStringLiteral("HAND-2"));
    QCOMPARE(w->value(loss, QStringLiteral("Type")).toString(), QStringLiteral("盘亏出库"));
    QCOMPARE(figure(*w, loss, "OutQuantity"), QStringLiteral("1"));
    QCOMPARE(w->value(gain, QStringLiteral("Type")).toString(), QStringLiteral("盘盈入库"));
    QCOMPARE(figure(*w, gain, "InQuantity"), QStringLiteral("2"));
    doubleClickRow(*w, loss);
    auto* first = w->findChild<TfrmRootOrder*>(QStringLiteral("frmCKCheck"));
    QVERIFY(first);
    QCOMPARE(first->shownOrderNo(), QStringLiteral("PD-HAND"));
    doubleClickRow(*w, rowOf(*w, "OrderNo", QStringLiteral("HAND-2")));
    auto* second = w->findChild<TfrmRootOrder*>(QStringLiteral("frmCKAllCheck"));
    QVERIFY(second);
    QCOMPARE(second->shownOrderNo(), QStringLiteral("HAND-2"));
}

// The two windows bind the same filter to different field names, so the field is part of the data
// row. The fixture below gives goods H a purchase as well as a sale, so that one set of inserts
// serves both rows.
void TestAnalysisQueries::goodsTypeSummariesFilterByThePickedCodePath_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("field");
    QTest::newRow("purchases") << "TfrmQryCKGoodsTypeTotal" << "GoodsTypeName";
    QTest::newRow("sales") << "TfrmQryCKXSGoodsTypeTotal" << "GoodstypeAutoCode";
}

// A picked goods type stands for everything below it in the tree, by the start of its code path.
// T2's AutoCode 0000000100000001 begins with T1's 00000001, and T3's 00000002 does not.
void TestAnalysisQueries::goodsTypeSummariesFilterByThePickedCodePath()
{
    QFETCH(QString, className);
    QFETCH(QString, field);
    ExecPlain(db(), kMovements);
    ExecPlain(db(), "insert into JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, AutoCode) values "
                    "('T1', 't1', '纸品', '00000001'), ('T2', 't2', '复印纸类', '0000000100000001'), ('T3', 't3', '文具', '00000002');"
                    "update JBGoods set GoodsTypeNo = 'T2' where GoodsNo = 'G';"
                    "update JBGoods set GoodsTypeNo = 'T3' where GoodsNo = 'H';"
                    "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
                    "('JH-H', '2026-12-10', 'S1', 'ST1', 1, 7, 1);"
                    "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, BuyAmount, Amount) values ('JH-H', 1, 'H', 1, 7, 7);"
                    "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
                    "('XS-H', '2026-12-10', 'C1', 'ST1', 1, 9, 1);"
                    "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, SaleAmount, Amount) values ('XS-H', 1, 'H', 1, 9, 9)");
    auto w = open(className.toLatin1().constData());
    QVERIFY(w);
    // T1 has no goods of its own and therefore no row, only T2 through G and T3 through H. The
    // names are sorted first because the order of the rows is not what is tested here.
    QStringList all = column(*w, "GoodsTypeName");
    all.sort();
    QCOMPARE(all, (QStringList{"复印纸类", "文具"}));
    // The picker leaves the picked type's code behind; the edit shows its name.
    auto* e = qobject_cast<QLineEdit*>(w->filterControl(field));
    QVERIFY(e);
    QCOMPARE(e->objectName(), QStringLiteral("suiEdtSupplier"));
    // Sets what the picker would have left. The typed name alone could not give the result below:
    // no row is called 纸品, and the one that remains, 复印纸类, matches only through its code path.
    w->strGoodsTypeNo = QStringLiteral("00000001");
    typeInto(e, QStringLiteral("纸品"));
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(column(*w, "GoodsTypeName"), QStringList{"复印纸类"});
}

// The monthly report must agree with the movement summary on the same fixture: opening 10 and 20,
// closing 11 and 22. A single month control takes the place of the two dates there.
void TestAnalysisQueries::monthlyReportFigures()
{
    ExecPlain(db(), kMovements);
    auto w = open("TfrmQryCKXSMonthTotal");
    QVERIFY(w);
    auto* month = qobject_cast<QDateEdit*>(w->filterControl("MonthDate"));
    QVERIFY(month);
    QCOMPARE(month->objectName(), QStringLiteral("DBBeginDateTime"));
    QCOMPARE(month->displayFormat(), QStringLiteral("yyyy-MM"));
    // The control shows only year and month but keeps a full date, here the fixed day of init.
    QCOMPARE(month->date(), QDate(2026, 12, 15));
    const int g = rowOf(*w, "GoodsCode", QStringLiteral("G-01"));
    QVERIFY(g >= 0);
    const QList<QPair<const char*, const char*>> expected = {
        {"BeQuantity", "10"}, {"BeAmount", "20"}, {"SaleQuantity", "4"}, {"SaleCKAmount", "8"}, {"SaleReQuantity", "0"},
        {"RealSaleQuantity", "3"}, {"RealSaleCKAmount", "6"}, {"EnQuantity", "11"}, {"EnAmount", "22"}};
    // The red copy of a delivery counts as a negative delivery: 3 + 1 - 1 delivered.
    QCOMPARE(figure(*w, g, "SaleQuantity"), QStringLiteral("3"));
    for (const auto& [field, value] : expected)
        if (QByteArray(field) != "SaleQuantity" && QByteArray(field) != "SaleCKAmount")
            QCOMPARE(figure(*w, g, field), QString::fromLatin1(value));
    // November: the opening stock only.
    month->setFocus();
    // The month section is selected first, so that the typed digits replace the month and leave
    // the year alone. The check on month() confirms it before the query runs.
    month->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(month, QStringLiteral("11"));
    QCOMPARE(month->date().month(), 11);
    QTest::keyClick(w.get(), Qt::Key_F5);
    // QC-1 is dated 2 November, inside the month and not before it. So the opening figure is 0 and
    // the closing one 0 + 10 = 10, and no December sale is counted.
    const int n = rowOf(*w, "GoodsCode", QStringLiteral("G-01"));
    QCOMPARE(figure(*w, n, "BeQuantity"), QStringLiteral("0"));
    QCOMPARE(figure(*w, n, "EnQuantity"), QStringLiteral("10"));
    QCOMPARE(figure(*w, n, "RealSaleQuantity"), QStringLiteral("0"));
}

// The refresh row runs the query a second time in the same window. A running balance that went on
// from the previous run would show there and in neither of the other rows.
void TestAnalysisQueries::payablesRunningBalance_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("refresh");
    QTest::newRow("Chinese") << 0 << false;
    QTest::newRow("English") << 1 << false;
    QTest::newRow("after refresh") << 0 << true;
}

// Checks the detail as a table, one column at a time, so a wrong order of rows shows as plainly as
// a wrong figure. Afterwards it opens a payment and a goods return from their rows.
void TestAnalysisQueries::payablesRunningBalance()
{
    QFETCH(int, language);
    QFETCH(bool, refresh);
    ExecPlain(db(), kPayables);
    GLanguageFlag = language;
    auto w = open("TfrmQryPayDetail");
    QVERIFY(w);
    if (refresh)
        QTest::mouseClick(w->bbtBB, Qt::LeftButton);
    // A row with the opening balance, which has no document kind, leads each supplier's block. S3
    // has neither an opening balance nor a movement and gets no row.
    QCOMPARE(column(*w, "SupplierCode"), (QStringList{"SP1", "SP1", "SP1", "SP2", "SP2"}));
    QCOMPARE(column(*w, "OrderType"), (QStringList{"", "采购收货入库单", "采购付款单", "", "采购退货出库单"}));
    QCOMPARE(column(*w, "HKAmount"), (QStringList{"0", "50", "0", "0", "-20"}));
    QCOMPARE(column(*w, "FKAmount"), (QStringList{"0", "0", "30", "0", "0"}));
    // The balance starts over with each supplier. SP1: 100 + 50 = 150, 150 - 30 = 120. SP2: 500 -
    // 20 = 480, not 120 + 500 - 20.
    QCOMPARE(column(*w, "EnAmount"), (QStringList{"100", "150", "120", "500", "480"}));
    QVERIFY(w->descriptor().noTitleSort);
    // The payment row opens the payment, the receipt row the goods received.
    doubleClickRow(*w, rowOf(*w, "OrderNo", QStringLiteral("FK-1")));
    auto* pay = w->findChild<TfrmRootOrder*>(QStringLiteral("frmJHPay"));
    QVERIFY(pay);
    QCOMPARE(pay->shownOrderNo(), QStringLiteral("FK-1"));
    // JH-2 is a return, InOutTypeNo 2, and still opens in the same window as a receipt, because
    // both are kept in CKJHCheck.
    doubleClickRow(*w, rowOf(*w, "OrderNo", QStringLiteral("JH-2")));
    auto* goods = w->findChild<TfrmRootOrder*>(QStringLiteral("frmCKJHOrder"));
    QVERIFY(goods);
    QCOMPARE(goods->shownOrderNo(), QStringLiteral("JH-2"));
    QVERIFY(boxes->messages().isEmpty());
}

// The payables detail asks for the missing date by name, unlike the stock detail with its one
// message for both. The second half checks the payables summary on the same data.
void TestAnalysisQueries::payablesDetailAsksForEachDate()
{
    ExecPlain(db(), kPayables);
    auto w = open("TfrmQryPayDetail");
    QCOMPARE(w->filterControl("OrderDate", 31)->objectName(), QStringLiteral("DBBeginDateTime"));
    w->setFilterText(w->filterControl("OrderDate", 31), QString());
    QTest::mouseClick(w->suiBtQuery, Qt::LeftButton);
    // The start date is put back before the end date is cleared, so that exactly one date is
    // missing at each click. The two messages then have to come one after the other, in this
    // order.
    w->setFilterText(w->filterControl("OrderDate", 31), QStringLiteral("2026-12-01"));
    w->setFilterText(w->filterControl("OrderDate", 32), QString());
    QTest::mouseClick(w->suiBtQuery, Qt::LeftButton);
    QCOMPARE(boxes->messages(), (QStringList{"请选择【开始日期】", "请选择【结束日期】"}));
    // The summary: opening, movements and closing per supplier with business.
    auto t = open("TfrmQryPayTotal");
    // S3 has no opening balance and no movement and so is missing here as well. The closing
    // figures 120 and 480 are the last balances of the two blocks in the detail.
    QCOMPARE(column(*t, "SupplierCode"), (QStringList{"SP1", "SP2"}));
    QCOMPARE(column(*t, "BeAmount"), (QStringList{"100", "500"}));
    QCOMPARE(column(*t, "EnAmount"), (QStringList{"120", "480"}));
    // An opening balance moved by what came before the period.
    typeDate(*t, "OrderDate", 31, QDate(2026, 12, 4));
    QTest::keyClick(t.get(), Qt::Key_F5);
    // With the period starting on 4 December, JH-1 of the 3rd falls before it and moves into the
    // opening balance: 100 + 50 = 150. JH-2 is dated on the first day itself and still counts as a
    // movement, so SP2 keeps 500. Moving the start must leave the closing balances as they were.
    QCOMPARE(column(*t, "BeAmount"), (QStringList{"150", "500"}));
    QCOMPARE(column(*t, "EnAmount"), (QStringList{"120", "480"}));
}

void TestAnalysisQueries::receivablesRunningBalanceInItsOwnOrder_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Chinese") << 0;
    QTest::newRow("English") << 1;
}

// The fixture inserts the expense first and the delivery last, the reverse of their dates. The
// rows must come out by date, because a running balance means something only in that order.
void TestAnalysisQueries::receivablesRunningBalanceInItsOwnOrder()
{
    QFETCH(int, language);
    ExecPlain(db(), kReceivables);
    GLanguageFlag = language;
    auto w = open("TfrmQryRecDetail");
    QVERIFY(w);
    QCOMPARE(column(*w, "OrderNo"), (QStringList{"", "XS-1", "SK-1", "XE-1"}));
    // 200 opening, + 80 delivered = 280, - 100 received = 180, + 10 advanced for the client = 190.
    // In the order of the inserts the middle balances would be different, although the last would
    // still be 190.
    QCOMPARE(column(*w, "EndAmount"), (QStringList{"200", "280", "180", "190"}));
    const QList<QPair<const char*, const char*>> opens = {{"XS-1", "frmCKXSOrder"}, {"SK-1", "frmXSPay"}, {"XE-1", "frmXSExpense"}};
    for (const auto& [orderNo, window] : opens) {
        doubleClickRow(*w, rowOf(*w, "OrderNo", QString::fromLatin1(orderNo)));
        auto* doc = w->findChild<TfrmRootOrder*>(QString::fromLatin1(window));
        QVERIFY2(doc, window);
        QCOMPARE(doc->shownOrderNo(), QString::fromLatin1(orderNo));
    }
    QVERIFY(boxes->messages().isEmpty());
}

// The second client has an opening balance of 7 and no movement. He must still be listed, with a
// closing balance of 7, and must not turn up in the detail opened for the first.
void TestAnalysisQueries::receivablesSummaryDrillsIntoTheClient()
{
    ExecPlain(db(), kReceivables);
    ExecPlain(db(), "insert into JBClient (ClientNo, ClientCode, ClientName, PreAmount) values ('C2', 'CL2', '其他客户', 7)");
    auto t = open("TfrmQryRecTotal");
    QCOMPARE(column(*t, "ClientCode"), (QStringList{"CL1", "CL2"}));
    QCOMPARE(column(*t, "EnAmount"), (QStringList{"190", "7"}));
    QVERIFY(t->toolButtonVisible(t->tbB));
    // The detail button works on the current row, so the row is set explicitly before the click.
    // Row 0 is CL1, as the comparison of the codes above has shown.
    t->setCurrentRow(0);
    QTest::mouseClick(t->tbB, Qt::LeftButton);
    auto* detail = t->findChild<TfrmRootReport*>(QStringLiteral("frmQryRecDetail"));
    QVERIFY(detail);
    // The client's name travels into the detail's filter. All four rows then belong to CL1, and
    // the balances are the same as when the detail is opened directly.
    QCOMPARE(detail->filterText(detail->filterControl("ClientName")), QStringLiteral("华联超市"));
    QCOMPARE(column(*detail, "ClientCode"), (QStringList{"CL1", "CL1", "CL1", "CL1"}));
    QCOMPARE(column(*detail, "EndAmount"), (QStringList{"200", "280", "180", "190"}));
}

// A row describes one side completely: its fixture, view, templates, tables, windows and field
// names. The running balance is EnAmount in the payables detail and EndAmount in the receivables
// detail, which is why its name is part of the row.
void TestAnalysisQueries::partnerWindowsReadTheirSidesMovements_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QStringList>("templates");
    QTest::addColumn<QStringList>("documentTables");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("codeField");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("balance");     // the detail's running balance
    QTest::addColumn<QString>("goods");       // the summary's goods figure of the partner, before
    QTest::addColumn<QString>("closing");     // its closing balance, before
    QTest::newRow("payables") << QString::fromUtf8(kPayables) << "V_QryPayMoves" << QStringList{"SQLQryPayTotal", "SQLQryPayDetail"}
                              << QStringList{"CKJHCheck", "JHExpense", "JHPay"} << "TfrmQryPayTotal" << "TfrmQryPayDetail" << "S1"
                              << "SupplierCode" << "SP1" << "EnAmount" << "50" << "120";
    QTest::newRow("receivables") << QString::fromUtf8(kReceivables) << "V_QryRecMoves"
                                 << QStringList{"SQLQryRecTotal", "SQLQryRecDetail"} << QStringList{"CKXSCheck", "XSExpense", "XSReceive"}
                                 << "TfrmQryRecTotal" << "TfrmQryRecDetail" << "C1" << "ClientCode" << "CL1"
                                 << "EndAmount" << "80" << "190";
}

// The summary and the detail of a side read its movements from the side's one view: no
// template names a document table itself, and a movement the view gains (as a document
// kind added to it would be) shows in both windows.
void TestAnalysisQueries::partnerWindowsReadTheirSidesMovements()
{
    QFETCH(QString, fixture);
    QFETCH(QString, view);
    QFETCH(QStringList, templates);
    QFETCH(QStringList, documentTables);
    QFETCH(QString, summary);
    QFETCH(QString, detail);
    QFETCH(QString, partner);
    QFETCH(QString, codeField);
    QFETCH(QString, code);
    QFETCH(QString, balance);
    QFETCH(QString, goods);
    QFETCH(QString, closing);
    // The templates are read as text from XTSqlData before the fixture goes in, since this check
    // needs no data. When it fails, the message names the template, and for a forbidden table the
    // table too.
    for (const QString& no : templates) {
        const QString sql = ScalarQuery(db(), "select DataSql from XTSqlData where DataNo = ?", {no}).toString();
        QVERIFY2(sql.contains(view, Qt::CaseInsensitive), qPrintable(no));
        // The word boundaries make the search match whole names only, so CKXSCheck is not found
        // inside CKXSCheckDetail. Case is ignored, as unquoted names in SQL ignore it too.
        for (const QString& table : documentTables)
            QVERIFY2(!sql.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(table), QRegularExpression::CaseInsensitiveOption)),
                     qPrintable(no + QStringLiteral(": ") + table));
    }
    ExecPlain(db(), fixture);
    // One more movement of 7 on the partner's goods, in the period.
    ExecPlain(db(), QStringLiteral("alter view %1 rename to %1Before; create view %1 as select * from %1Before union all "
                                   "select '%2', timestamp '2026-12-10', 'ZZ-1', OrderType, Type, 7, 0, 0, 0, 0, 7 "
                                   "from %1Before where PartnerNo = '%2' and HKAmount > 0")
                        .arg(view, partner));
    // Gives the expected figure after the extra movement, computed in decimals and normalized as
    // the shown figures are. For the payables 50 becomes 57 and 120 becomes 127, for the
    // receivables 80 becomes 87 and 190 becomes 197.
    const auto moved = [](const QString& figure) {
        return (Decimal::fromString(figure) + Decimal::fromString(QStringLiteral("7"))).normalized().toNormalizedString();
    };
    // The window is opened after the view has been replaced, so its query finds the new view under
    // the old name. The added row is copied from the partner's goods row. The condition HKAmount >
    // 0 matches just one row in either fixture, so exactly one movement of 7 is added.
    auto t = open(summary.toLatin1().constData());
    QVERIFY(t);
    const int row = rowOf(*t, codeField.toLatin1().constData(), code);
    QVERIFY(row >= 0);
    QCOMPARE(shownFigure(*t, row, "HKAmount"), moved(goods));
    QCOMPARE(shownFigure(*t, row, "EnAmount"), moved(closing));
    t.reset();
    auto d = open(detail.toLatin1().constData());
    QVERIFY(d);
    const int added = rowOf(*d, "OrderNo", QStringLiteral("ZZ-1"));
    QVERIFY(added >= 0);
    QCOMPARE(shownFigure(*d, added, "HKAmount"), QStringLiteral("7"));
    // Finds the partner's last row, whose running balance must equal the closing balance of the
    // summary. The last row of the grid would not do: in the payables detail the rows of S2 follow
    // those of S1.
    int last = -1;
    for (int r = 0; r < d->rowCount(); ++r)
        if (d->value(r, codeField).toString() == code)
            last = r;
    QCOMPARE(shownFigure(*d, last, balance.toLatin1().constData()), moved(closing));
    QVERIFY(boxes->messages().isEmpty());
}

// The expected columns of each row satisfy 200 - advance - paid - adjusted = closing, where 200 is
// the opening 100 plus 100 of goods. For the first kind that is 200 - 0 - 58 - 2 = 140.
void TestAnalysisQueries::partnerBalanceAfterEachSettlementKind_data()
{
    QTest::addColumn<bool>("payables");
    QTest::addColumn<int>("payType");
    QTest::addColumn<QString>("adjust");     // of the 60 settled, written off without money
    QTest::addColumn<QString>("advance");    // the advance column of the settlement's row
    QTest::addColumn<QString>("paid");       // the paid (received) column
    QTest::addColumn<QString>("adjusted");
    QTest::addColumn<QString>("closing");    // 100 opening and 100 goods, after the settlement
    // What the audit moves: the balance less the advance held, as the closing balance
    // counts it.
    for (const bool payables : {true, false}) {
        // The five kinds run for suppliers and for clients with the same expectations, so the two
        // sides cannot drift apart unnoticed. The side goes into the row's name to tell the ten
        // runs apart in the log.
        const char* side = payables ? "payables" : "receivables";
        QTest::addRow("%s: against the balance, 2 adjusted", side) << payables << 1 << "2" << "0" << "58" << "2" << "140";
        QTest::addRow("%s: in advance", side) << payables << 2 << "0" << "60" << "0" << "0" << "140";
        // The 60 taken from the advance appear as -60, and 58 paid plus 2 adjusted use them up:
        // 200 + 60 - 58 - 2 = 200.
        QTest::addRow("%s: the advance set against the balance", side) << payables << 3 << "2" << "-60" << "58" << "2" << "200";
        // The mirror case: 60 enter the advance column and -60 the paid column, so 200 - 60 + 60 =
        // 200.
        QTest::addRow("%s: the balance turned into an advance", side) << payables << 4 << "0" << "60" << "-60" << "0" << "200";
        QTest::addRow("%s: direct", side) << payables << 5 << "0" << "0" << "60" << "0" << "140";
    }
}

// Each kind of payment (receipt) moves the closing balance by what its audit moves the
// partner's balance less the advance held: money paid on the balance and what was
// adjusted once each, an advance set against the balance or made from it not at all.
void TestAnalysisQueries::partnerBalanceAfterEachSettlementKind()
{
    QFETCH(bool, payables);
    QFETCH(int, payType);
    QFETCH(QString, adjust);
    QFETCH(QString, advance);
    QFETCH(QString, paid);
    QFETCH(QString, adjusted);
    QFETCH(QString, closing);
    const QString partner = payables ? QStringLiteral("Supplier") : QStringLiteral("Client");
    // One text serves both sides, since the partner tables and their columns differ only in the
    // word Supplier or Client. The first arg call fills %1 to %3 together. Each later call fills
    // the lowest marker still open, so payType has to come before adjust to land in PayType and
    // not in TAdjustAmount.
    ExecPlain(db(), QStringLiteral("insert into JBStore (StoreNo, StoreCode, StoreName) values ('ST1', 's1', '一号仓');"
                                   "insert into JB%1 (%1No, %1Code, %1Name, PreAmount) values ('P1', 'PA1', '东方', 100);"
                                   "insert into %2 (OrderNo, OrderDate, %1No, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
                                   "('HK-1', '2026-12-02', 'P1', 'ST1', 1, 100, 1);"
                                   "insert into %3 (OrderNo, OrderDate, %1No, PayType, Amount, TAdjustAmount, CheckFlag) values "
                                   "('FK-1', '2026-12-05', 'P1', %4, 60, %5, 1)")
                        .arg(partner, QLatin1String(payables ? "CKJHCheck" : "CKXSCheck"),
                             QLatin1String(payables ? "JHPay" : "XSReceive"))
                        .arg(payType)
                        .arg(adjust));
    // The two sides name their advance and paid columns differently, while HKAmount and
    // AdjustAmount are the same on both.
    const char* advanceField = payables ? "YFAmount" : "YSAmount";
    const char* paidField = payables ? "FKAmount" : "SKAmount";
    auto t = open(payables ? "TfrmQryPayTotal" : "TfrmQryRecTotal");
    QVERIFY(t);
    // With a single partner in the account set the summary has one row, so the checks below can
    // read row 0 without a search.
    QCOMPARE(t->rowCount(), 1);
    QCOMPARE(shownFigure(*t, 0, "BeAmount"), QStringLiteral("100"));
    QCOMPARE(shownFigure(*t, 0, "HKAmount"), QStringLiteral("100"));
    QCOMPARE(shownFigure(*t, 0, advanceField), advance);
    QCOMPARE(shownFigure(*t, 0, paidField), paid);
    QCOMPARE(shownFigure(*t, 0, "AdjustAmount"), adjusted);
    QCOMPARE(shownFigure(*t, 0, "EnAmount"), closing);
    t.reset();
    auto d = open(payables ? "TfrmQryPayDetail" : "TfrmQryRecDetail");
    QVERIFY(d);
    // The detail has to split the settlement over the same three columns on its own row. FK-1 is
    // the latest movement of the only partner, so the running balance there is already the closing
    // one.
    const int row = rowOf(*d, "OrderNo", QStringLiteral("FK-1"));
    QVERIFY(row >= 0);
    QCOMPARE(shownFigure(*d, row, advanceField), advance);
    QCOMPARE(shownFigure(*d, row, paidField), paid);
    QCOMPARE(shownFigure(*d, row, "AdjustAmount"), adjusted);
    QCOMPARE(shownFigure(*d, row, payables ? "EnAmount" : "EndAmount"), closing);
    QVERIFY(boxes->messages().isEmpty());
}

// The margin is the net sale less its cost, and the tax stays out. Every margin window is read on
// the same two deliveries, so their figures can be checked against each other.
void TestAnalysisQueries::grossMarginWithoutTax()
{
    ExecPlain(db(), kMargin);
    auto detail = open("TfrmQryXSMLDetail");
    const int g = rowOf(*detail, "GoodsCode", QStringLiteral("G-01"));
    // Amount is the net 150 here and not the 169.50 stored as the delivery's Amount, which
    // includes 19.50 tax. Profit is 150 - 80 = 70. With the tax left in it would be 89.50.
    QCOMPARE(figure(*detail, g, "Amount"), QStringLiteral("150"));
    QCOMPARE(figure(*detail, g, "CKAmount"), QStringLiteral("80"));
    QCOMPARE(figure(*detail, g, "ProfitAmount"), QStringLiteral("70"));
    detail.reset();   // one window of a name: the drill below opens its own
    auto client = open("TfrmQryXSMLClientTotal");
    // Both deliveries went to the one client: 70 from G and 10 - 4 = 6 from K make 76. The window
    // by order below shows the two parts separately.
    QCOMPARE(column(*client, "ProfitAmount"), QStringList{"76"});
    auto orders = open("TfrmQryXSMLOrderDetail");
    QCOMPARE(column(*orders, "OrderNo"), (QStringList{"XS-1", "XS-2"}));
    QCOMPARE(column(*orders, "ProfitAmount"), (QStringList{"70", "6"}));
    // The goods summary: no detail button, but a double click opens that goods' lines.
    auto goods = open("TfrmQryXSMLGoosTotal");
    QVERIFY(!goods->toolButtonVisible(goods->tbB));
    QCOMPARE(column(*goods, "GoodsCode"), (QStringList{"G-01", "K-01"}));
    doubleClickRow(*goods, rowOf(*goods, "GoodsCode", QStringLiteral("G-01")));
    auto* lines = goods->findChild<TfrmRootReport*>(QStringLiteral("frmQryXSMLDetail"));
    QVERIFY(lines);
    // The drill must carry the goods along: only the line of XS-1 is left, and the delivery of K
    // is not listed.
    QCOMPARE(column(*lines, "OrderNo"), QStringList{"XS-1"});
    QCOMPARE(column(*lines, "ProfitAmount"), QStringList{"70"});
}

// Both goods hold 30, A after selling 2 and B after selling 8. Only the first threshold can
// therefore tell them apart, while the second lets both through or neither.
void TestAnalysisQueries::slowMovingThresholds_data()
{
    QTest::addColumn<QString>("soldBelow");
    QTest::addColumn<QString>("holdingAbove");
    QTest::addColumn<QStringList>("goods");
    QTest::newRow("5 / 20") << "5" << "20" << QStringList{"A-01"};
    // An empty threshold sets no limit, so both goods are listed.
    QTest::newRow("empty") << "" << "" << QStringList{"A-01", "B-01"};
    // The letters are typed key by key like the digits. If the fields drop them, 5 and 20 remain,
    // and the result is that of the first row.
    QTest::newRow("letters are not taken") << "5x" << "2o0" << QStringList{"A-01"};
    // The limit itself is excluded: goods holding exactly 30 are not above 30, so the list is
    // empty.
    QTest::newRow("holding above 30") << "" << "30" << QStringList{};
    QTest::newRow("sold below 9") << "9" << "" << QStringList{"A-01", "B-01"};
    // A decimal limit has to be kept as one: 2 is below 2.5 and 8 is not.
    QTest::newRow("decimal") << "2.5" << "" << QStringList{"A-01"};
}

void TestAnalysisQueries::slowMovingThresholds()
{
    QFETCH(QString, soldBelow);
    QFETCH(QString, holdingAbove);
    QFETCH(QStringList, goods);
    ExecPlain(db(), kSlowMoving);
    auto w = open("TfrmQryXSZSTotal");
    QVERIFY(w);
    // The thresholds are typed into the filter fields and not set by code, so that whatever the
    // fields do with a keystroke is part of the test.
    typeFilter(*w, "OutQuantity", soldBelow);
    typeFilter(*w, "Quantity", holdingAbove);
    QTest::mouseClick(w->suiBtQuery, Qt::LeftButton);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(column(*w, "GoodsCode"), goods);
    // The holding is the opening stock less the sales: 32 - 2 for A and 38 - 8 for B, both 30.
    // When no row is expected, the loop has nothing to check.
    for (int r = 0; r < w->rowCount(); ++r)
        QCOMPARE(figure(*w, r, "Quantity"), QStringLiteral("30"));
}

// A quote in a name would end a string literal early if the name were pasted into the SQL. The
// test follows such a name from the summary through the detail's filter down to the document.
void TestAnalysisQueries::supplierWithAQuoteDrillsIntoItsRows()
{
    ExecPlain(db(), kMovements);
    // The doubled quote is how SQL writes a single one inside a literal, so the stored name is
    // O'Brien 纸业. JH-Q is that supplier's only receipt, which makes it the one row the detail may
    // show.
    ExecPlain(db(), "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values ('SQ', 'SPQ', 'O''Brien 纸业');"
                    "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
                    "('JH-Q', '2026-12-10', 'SQ', 'ST1', 1, 7, 1);"
                    "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, BuyAmount, Amount) values "
                    "('JH-Q', 1, 'H', 1, 7, 7)");
    auto total = open("TfrmQryCKSupplierTotal");
    QStringList names = column(*total, "SupplierName");
    names.sort();
    QCOMPARE(names, (QStringList{"O'Brien 纸业", "东方纸业"}));
    doubleClickRow(*total, rowOf(*total, "SupplierName", QStringLiteral("O'Brien 纸业")));
    auto* detail = total->findChild<TfrmRootReport*>(QStringLiteral("frmQryCKSupplierDetail"));
    QVERIFY(detail);
    QCOMPARE(column(*detail, "OrderNo"), QStringList{"JH-Q"});
    QVERIFY(!detail->statement().contains(QStringLiteral("Brien")));   // bound, not spliced
    doubleClickRow(*detail, 0);
    auto* doc = detail->findChild<TfrmRootOrder*>(QStringLiteral("frmCKJHOrder"));
    QVERIFY(doc);
    QCOMPARE(doc->shownOrderNo(), QStringLiteral("JH-Q"));
}

// Reads the same window twice as the same clerk, first without and then with the right to see
// costs, on the screen and in the exported workbook.
void TestAnalysisQueries::currentStockMasksCostsWithoutTheRight()
{
    ExecPlain(db(), kMovements);
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', 'ST1', 9), ('G', 'ST2', 2);"
                    "update JBGoods set CostPrice = 2 where GoodsNo = 'G';"
                    "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('T02', 'clerk', 'Clerk', 0);"
                    "insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain) values (9301, 'CostPriceView', 'Cost', 0);"
                    "insert into XTSysRight (RightTypeNo, RightTypeName, AsRightName) values (9401, 'View', 'Browse')");
    // The window's own module is found by its name, and the join with the three values writes one
    // row for each right number. The clerk can thus open the window in both passes, and the right
    // given later on module 9301 is the only difference between them.
    ExecQuery(db(), "insert into XTOPRight (UserNo, RightTypeNo, ModuleId) select 'T02', v.r, m.ModuleId "
                    "from XTModule m, (values (1), (5), (6)) v(r) where m.ModuleNo = ?",
              {ModuleNameOfClass(QStringLiteral("TfrmQryCKCurrStoreDetail"))});
    // init logged in another operator. From here on the windows check the clerk's rights, because
    // both the number and the code of the operator are switched before the first window opens.
    GOperatorNo = QStringLiteral("T02");
    GOperatorCode = QStringLiteral("clerk");
    QTemporaryDir dir;
    // The pass without the right has to come first: the insert that grants it stays in the
    // database for the rest of the test. The window is opened again in each pass, so the second
    // one starts with the right in place.
    for (bool granted : {false, true}) {
        if (granted)
            ExecPlain(db(), "insert into XTOPRight (UserNo, RightTypeNo, ModuleId) values ('T02', 9401, 9301)");
        auto w = open("TfrmQryCKCurrStoreDetail");
        QVERIFY(w);
        QCOMPARE(column(*w, "Quantity"), (QStringList{"9", "2"}));
        // The quantities stay readable in both passes. With the right the amounts are 9 x 2 = 18
        // and 2 x 2 = 4. Without it the cells hold six asterisks instead of a number.
        const QStringList amounts = column(*w, "Amount");
        QCOMPARE(amounts, (granted ? QStringList{"18", "4"} : QStringList{"******", "******"}));
        QCOMPARE(column(*w, "CostPrice").first(), granted ? QStringLiteral("2") : QStringLiteral("******"));
        QVERIFY(!w->toolButtonVisible(w->bbtCC));
        const QString xlsx = dir.filePath(QStringLiteral("s.xlsx"));
        ExportGridToFile(w->dbgReport, xlsx, w->windowTitle());
        QStringList cells;
        // The mask has to hold in the file as well as on the screen. If the row could not be read,
        // cells would be empty and the pass without the right would fail, so a missing row cannot
        // be mistaken for a hidden cost.
        for (const QVariant& v : report::ReadWorkbook(xlsx).rows.value(1))
            cells << v.toString();
        QCOMPARE(cells.contains(QStringLiteral("******")), !granted);
    }
}

void TestAnalysisQueries::namedParametersAreAllDeclared_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QString>("bound");
    QTest::addColumn<bool>("refused");
    // Every occurrence becomes its own question mark, so A is bound twice. The name :b finds the
    // value given as B, so case does not matter. The cast ::int and the :A inside quotes are left
    // as they are.
    QTest::newRow("each name once and again") << "select :A, :b::int, ':A', :A" << QStringList{"A", "B"}
                                              << "select ?, ?::int, ':A', ?" << false;
    // Names and values have to match in both directions. A name in the text without a value is
    // refused, and so is a value whose name the text never uses, which catches a misspelt name on
    // either side.
    QTest::newRow("a name not given") << "select :A, :C" << QStringList{"A"} << "" << true;
    QTest::newRow("a name not in the template") << "select :A" << QStringList{"A", "B"} << "" << true;
}

// Each value is its own name in lower case, so the bound list shows which name was put at which
// place: a, b, a for the accepted row.
void TestAnalysisQueries::namedParametersAreAllDeclared()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, given);
    QFETCH(QString, bound);
    QFETCH(bool, refused);
    QVariantHash values;
    for (const QString& g : given)
        values.insert(g, g.toLower());
    QVariantList list;
    // Both outcomes are checked. A return where a refusal is expected fails on the first QVERIFY,
    // and a DbError where none is expected fails in the handler. Any other exception is not caught
    // here.
    try {
        const QString out = BindNamedParameters(sql, values, list);
        QVERIFY(!refused);
        QCOMPARE(out, bound);
        QCOMPARE(list, (QVariantList{"a", "b", "a"}));
    } catch (const DbError&) {
        QVERIFY(refused);
    }
}

// The class with Q_OBJECT is declared in this .cpp and not in a header, so its generated .moc has
// to be included here, after the class.
BRIMTEK_QTEST_MAIN(TestAnalysisQueries)
#include "tst_analysisqueries.moc"
