// The document queries over a fresh account set with figures of their own: the
// overview of every document (type box in both languages, a double click opening each
// kind's window on its document, a second one replacing it, the box taking the kind the
// desktop hands over); the stock alarms (figures, footers, filters); a purchase order
// summary to its detail to the order with quotes in the supplier's name and the number;
// the purchase expense handing its kind and number; the stock-taking detail opening the
// window of the row's kind whatever its number; cost masking as one table of windows
// (grid, footer, export, print); the order completion figures and their state's wording.
#include "DataRoutines.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "DrillDown.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "GridExport.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "PdfText.h"
#include "QryDocuments.h"
#include "QtTestMain.h"
#include "QueryFixture.h"
#include "QueryPeriods.h"
#include "QueriesInstall.h"
#include "RecordingMessageBoxes.h"
#include "ReportEngine.h"
#include "ReportHooks.h"
#include "ReportOutput.h"
#include "RootOrder.h"
#include "RootReport.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "Workbook.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

using queryfixture::column;
using queryfixture::doubleClickRow;
using queryfixture::open;
using queryfixture::rowOf;
using queryfixture::typeFilter;

namespace {

// One document of every kind the overview lists, all in March 2026, and one in February.
const char* const kDocQueryDocuments =
    "insert into JHOrder (OrderNo, OrderDate, CheckFlag) values ('OV-01', '2026-03-02', 1), ('OV-00', '2026-02-27', 1);"
    "insert into JHReOrder (OrderNo, OrderDate) values ('OV-02', '2026-03-03');"
    "insert into XSOrder (OrderNo, OrderDate) values ('OV-03', '2026-03-04');"
    "insert into XSReOrder (OrderNo, OrderDate) values ('OV-04', '2026-03-05');"
    "insert into CKJHCheck (OrderNo, OrderDate, InOutTypeNo) values ('OV-05', '2026-03-06', 1), ('OV-06', '2026-03-06', 2);"
    "insert into CKXSCheck (OrderNo, OrderDate, InOutTypeNo) values ('OV-07', '2026-03-07', 1), ('OV-08', '2026-03-07', 2);"
    "insert into JHExpense (OrderNo, OrderDate) values ('OV-09', '2026-03-08');"
    "insert into JHPay (OrderNo, OrderDate) values ('OV-10', '2026-03-08');"
    "insert into XSExpense (OrderNo, OrderDate) values ('OV-11', '2026-03-09');"
    "insert into XSReceive (OrderNo, OrderDate) values ('OV-12', '2026-03-09');"
    "insert into CKInitStore (OrderNo, OrderDate) values ('OV-13', '2026-03-10');"
    "insert into CKMove (OrderNo, OrderDate) values ('OV-14', '2026-03-10');"
    "insert into CKOtherInOut (OrderNo, OrderDate) values ('OV-15', '2026-03-11');"
    "insert into CKCombine (OrderNo, OrderDate) values ('OV-16', '2026-03-11');"
    "insert into CKDepart (OrderNo, OrderDate) values ('OV-17', '2026-03-12');"
    "insert into CKLose (OrderNo, OrderDate) values ('OV-18', '2026-03-12');"
    "insert into CKCheck (OrderNo, OrderDate) values ('OV-19', '2026-03-13');"
    "insert into CKWholeCheck (OrderNo, OrderDate) values ('OV-20', '2026-03-13');"
    "insert into CKSaveCheck (OrderNo, OrderDate) values ('OV-21', '2026-03-14');"
    "insert into CWExpense (OrderNo, OrderDate) values ('OV-22', '2026-03-14');"
    "insert into CWInCome (OrderNo, OrderDate) values ('OV-23', '2026-03-14');"
    "insert into CWBank (OrderNo, OrderDate) values ('OV-24', '2026-03-14');"
    "insert into SCManuOrder (OrderNo, OrderDate) values ('OV-25', '2026-03-15');"
    "insert into CKAdjustPc (OrderNo, OrderDate) values ('OV-26', '2026-03-15')";

// One goods item per case against its limits: GL has 4 of a minimum 10, so it is 6 short; GO has
// 26 of a maximum 20, so it is 6 over; GN with 20 lies inside 5 to 50 and must appear in neither
// list. GL's maximum of 0 also matters: its 4 in stock must not count as overstocked, so a zero
// maximum sets no limit.
const char* const kDocQueryStock =
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('ST1', 's1', '一号仓'), ('ST2', 's2', '二号仓');"
    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, MinStorage, MaxStorage) values "
    "('GL', 'LK-01', '短缺笔', '支', 10, 0), ('GO', 'OV-01', '积压本', '本', 0, 20), ('GN', 'NM-01', '正常纸', '包', 5, 50);"
    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('GL', 'ST1', 4), ('GO', 'ST2', 26), ('GN', 'ST1', 20)";

// Purchase orders of a supplier whose name holds a quote, one with a quote in its number.
const char* const kDocQueryPurchases =
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('ST1', 's1', '一号仓'), ('ST2', 's2', '二号仓');"
    "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values ('S1', 'SP1', 'O''Brien 纸业'), "
    "('S2', 'SP2', '南方文具');"
    "insert into JBClient (ClientNo, ClientCode, ClientName) values ('C1', 'CL1', '华联超市');"
    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) values ('G1', 'A001', '复印纸', '包'), "
    "('G2', 'A002', '订书机', '个');"
    "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values ('E1', 'F1', '运输费', '00000002'), "
    "('E2', 'F2', '装卸费', '00000002');"
    "insert into JHOrder (OrderNo, OrderDate, SupplierNo, StoreNo, BuyAmount, Amount, CheckFlag) values "
    "('PO''1', '2026-03-05', 'S1', 'ST1', 130, 130, 1), ('PO-2', '2026-03-06', 'S1', 'ST1', 40, 40, 1), "
    "('PO-3', '2026-03-06', 'S2', 'ST1', 5, 5, 1), ('PO-4', '2026-03-07', 'S1', 'ST2', 7, 7, 1);"
    "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, InStoreQty, BuyAmount, Amount) values "
    "('PO''1', 1, 'G1', 10, 10, 100, 100), ('PO''1', 2, 'G2', 3, 0, 30, 30), ('PO-2', 1, 'G1', 4, 0, 40, 40), "
    "('PO-3', 1, 'G2', 1, 0, 5, 5), ('PO-4', 1, 'G2', 1, 0, 7, 7);"
    "insert into JHExpense (OrderNo, OrderDate, SupplierNo, ExpenseType, Amount) values "
    "('EX-1', '2026-03-05', 'S1', '我方垫付', 80), ('EX-2', '2026-03-06', 'S1', '对方垫付', 9);"
    "insert into JHExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount) values "
    "('EX-1', 1, 'E1', 50), ('EX-1', 2, 'E2', 30), ('EX-2', 1, 'E1', 9);"
    "insert into XSExpense (OrderNo, OrderDate, ClientNo, ExpenseType, Amount) values ('XE-1', '2026-03-05', 'C1', '自营费用', 12);"
    "insert into XSExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount) values ('XE-1', 1, 'E1', 12)";

// A stock document of every kind with one line, in March 2026; the stock-taking numbers
// typed by hand (the first method's without "PD", the second's with it).
const char* const kDocQueryStockBills =
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('ST1', 's1', '一号仓'), ('ST2', 's2', '二号仓');"
    "insert into JBClient (ClientNo, ClientCode, ClientName) values ('C1', 'CL1', '华联超市');"
    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) values ('G1', 'A001', '复印纸', '包'), "
    "('G2', 'A002', '订书机', '个');"
    "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo) values ('XC-1', '2026-03-05', 'C1', 'ST1', 1);"
    "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, SaleAmount, Amount, CKPrice, CKAmount) values "
    "('XC-1', 1, 'G1', 3, 30, 30, 1.25, 3.75);"
    "insert into CKMove (OrderNo, OrderDate, OutStoreNo, InStoreNo, Amount, CKAmount) values ('MV-1', '2026-03-05', 'ST1', 'ST2', 6, 3.75);"
    "insert into CKMoveDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, CKPrice, CKAmount) values "
    "('MV-1', 1, 'G1', 3, 2, 6, 1.25, 3.75);"
    "insert into CKOtherInOut (OrderNo, OrderDate, StoreNo, InOutTypeNo, CKAmount) values ('OT-1', '2026-03-05', 'ST1', 1, 3.75);"
    "insert into CKOtherInOutDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values ('OT-1', 1, 'G1', 3, 1.25, 3.75);"
    "insert into CKCombine (OrderNo, OrderDate, StoreNo, GoodsNo, Quantity, CKPrice, CKAmount) values "
    "('ZZ-1', '2026-03-05', 'ST1', 'G2', 1, 3.75, 3.75);"
    "insert into CKCombineDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values ('ZZ-1', 1, 'G1', 3, 1.25, 3.75);"
    "insert into CKDepart (OrderNo, OrderDate, StoreNo, GoodsNo, Quantity, CKPrice, CKAmount) values "
    "('CX-1', '2026-03-05', 'ST1', 'G2', 1, 3.75, 3.75);"
    "insert into CKDepartDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values ('CX-1', 1, 'G1', 3, 1.25, 3.75);"
    "insert into CKLose (OrderNo, OrderDate, StoreNo, CKAmount) values ('BS-1', '2026-03-05', 'ST1', 3.75);"
    "insert into CKLoseDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values ('BS-1', 1, 'G1', 3, 1.25, 3.75);"
    "insert into CKCheck (OrderNo, OrderDate, StoreNo) values ('HAND-7', '2026-03-06', 'ST1');"
    "insert into CKCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount) values "
    "('HAND-7', 1, 'G1', 6, 3, -3, 1.25, -3.75);"
    "insert into CKWholeCheck (OrderNo, OrderDate, StoreNo) values ('PD-Q-1', '2026-03-07', 'ST2');"
    "insert into CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount) values "
    "('PD-Q-1', 1, 'G1', 0, 3, 3, 1.25, 3.75)";

// Audited orders: a sales order of 10 with 4 delivered, a purchase order fully received
// and one not begun; a sales return of 2 with 1 taken back, a purchase return untouched.
const char* const kDocQueryOrders =
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('ST1', 's1', '一号仓');"
    "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values ('S1', 'SP1', '东方纸业');"
    "insert into JBClient (ClientNo, ClientCode, ClientName) values ('C1', 'CL1', '华联超市');"
    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) values ('G1', 'A001', '复印纸', '包');"
    "insert into XSOrder (OrderNo, OrderDate, ClientNo, StoreNo, CheckFlag) values ('SO-1', '2026-03-05', 'C1', 'ST1', 1);"
    "insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, OutStoreQty) values ('SO-1', 1, 'G1', 10, 4);"
    "insert into JHOrder (OrderNo, OrderDate, SupplierNo, StoreNo, CheckFlag) values "
    "('PO-1', '2026-03-05', 'S1', 'ST1', 1), ('PO-2', '2026-03-06', 'S1', 'ST1', 1);"
    "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, InStoreQty) values "
    "('PO-1', 1, 'G1', 8, 8), ('PO-2', 1, 'G1', 5, 0);"
    "insert into XSReOrder (OrderNo, OrderDate, ClientNo, StoreNo, CheckFlag) values ('SR-1', '2026-03-05', 'C1', 'ST1', 1);"
    "insert into XSReOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, OutStoreQty) values ('SR-1', 1, 'G1', 2, 1);"
    "insert into JHReOrder (OrderNo, OrderDate, SupplierNo, StoreNo, CheckFlag) values ('PR-1', '2026-03-05', 'S1', 'ST1', 1);"
    "insert into JHReOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, InStoreQty) values ('PR-1', 1, 'G1', 3, 0)";

} // namespace

// Every test slot runs between init and cleanup, which build and tear down a new account set, so a
// test may insert rows, switch the language or change the operator without regard to the others.
// The usual course is to load one of the SQL scripts above, open a query window by class name,
// drive it with keys and mouse clicks, and read back its grid, footer, statement or child windows.
// Figures expected in the tests come straight from those scripts, so changing a script means
// recalculating them.
class TestDocumentQueries : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void overviewListsEveryKindOnceAndFiltersByTheBox();
    void overviewBoxInEnglishShowsEnglishAndFiltersOnTheKey();
    void overviewOpensEachKindOnItsDocument();
    void overviewTakesTheKindTheDesktopHands();
    // Qt Test pairs a slot with the one named after it plus "_data" and runs it once for each row,
    // with init and cleanup around each run. Renaming one of the two without the other breaks the
    // pairing.
    void alarms_data();
    void alarms();
    void summaryDetailDocumentChainWithQuotes();
    void expenseSummaryHandsKindAndNumber();
    void salesExpenseKindShownTranslated();
    void accountNameTypedByHandFiltersNothing();
    void stockTakingNumberOpensTheWindowOfItsKind();
    void costMasking_data();
    void costMasking();
    void orderCompletionFigures();
    void completionStateTranslatedButInTheSalesReturns_data();
    void completionStateTranslatedButInTheSalesReturns();

private:
    // The connection belongs to dm, so this reference is good only from init, which creates dm,
    // until cleanup resets it.
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    // Opens a drop-down and clicks the item showing `text`.
    static bool pick(QComboBox* box, const QString& text)
    {
        // The choice is made by a real click in the popup list instead of by setting the index, so
        // the box goes through the same signals as with a user. An empty `text` picks the blank
        // entry.
        box->showPopup();
        QAbstractItemView* list = box->view();
        // Texts are compared in the column the box displays, so in English the English wording has
        // to be passed, not the stored key. The first match is taken.
        for (int r = 0; r < list->model()->rowCount(); ++r) {
            const QModelIndex i = list->model()->index(r, box->modelColumn());
            if (i.data().toString() != text)
                continue;
            // The overview's box has 31 entries and the popup need not show them all. Without
            // scrolling, visualRect could lie outside the viewport and the click would miss the
            // item.
            list->scrollTo(i);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(i).center());
            break;
        }
        box->hidePopup();
        // When no item has the text nothing is clicked, and the comparison then fails unless the
        // box already showed it. Callers therefore wrap the call in QVERIFY.
        return box->currentText() == text;
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    // Reports caught by the output hooks that init sets. They pile up in order, so a test that
    // counts them has to clear the list just before it prints.
    QList<report::PreparedReport> printed;
};

// Order matters here: the connection lives in dm and the database comes from scratch, so both must
// exist before Connect, and the operator is logged in through the connection once it is open. A
// failed connection ends init at the QVERIFY.
void TestDocumentQueries::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    // 0 gives the Chinese texts most expectations are written in; tests of the English wording set
    // 1 before they open a window, and cleanup puts 0 back.
    GLanguageFlag = 0;
    // The clock is pinned to 15 March 2026, because the windows open on the current month. All
    // fixture documents but the deliberate February ones are dated in March, so with the real
    // clock they would drop out of the lists.
    QueryServerTime() = [] { return QDateTime(QDate(2026, 3, 15), QTime(10, 0)); };
    InstallDocumentWindows();
    InstallQueryWindows();
    printed.clear();
    InstallReportHooks();
    // Both output callbacks just store the prepared report, so printing can be examined afterwards
    // as data. They capture this test object, which is why cleanup replaces them with empty ones.
    report::SetReportOutputHooks({[this](const report::PreparedReport& r) { printed << r; },
                                  [this](const report::PreparedReport& r) { printed << r; }});
}

// The hooks, the language and the clock are global and outlive a test, so they are put back first.
// Then the objects go in the reverse order of their creation in init.
void TestDocumentQueries::cleanup()
{
    report::SetReportOutputHooks({});
    GLanguageFlag = 0;
    QueryServerTime() = [] { return GetServerTime(); };
    // Widgets released with deleteLater stay alive until their deferred delete event is delivered.
    // Forcing it here lets them go while the connection and dm still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The connection is closed before the scratch databases object is destroyed, and dm, which
    // holds the connection, goes last.
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

// The script puts 26 documents in March over 24 tables: the goods-received and the delivery tables
// each supply two kinds, told apart by InOutTypeNo 1 and 2. OV-00 of 27 February repeats a kind
// already present, so it would show up both as a 27th row and as a number that must not be there.
void TestDocumentQueries::overviewListsEveryKindOnceAndFiltersByTheBox()
{
    ExecPlain(db(), kDocQueryDocuments);
    const MainCommand* command = FindMainCommand(QStringLiteral("NOrderAllMsg"));
    QVERIFY(command);
    QCOMPARE(QString::fromUtf8(command->target), QStringLiteral("TfrmQryAllOrderMsg"));
    auto w = open("TfrmQryAllOrderMsg");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("单据信息汇总表"));
    QCOMPARE(w->strQueryExplain, QStringLiteral("【时间段:本月】"));
    QVERIFY(!w->dbgReport->isFooterVisible());
    QVERIFY(w->toolButtonVisible(w->tbC));
    QVERIFY(w->tbC->isEnabled());
    // One row per document of the month, every kind of the view once.
    QStringList types = column(*w, "OrderType");
    // 26 rows and, once duplicates are removed, still 26 types: together the two counts prove that
    // no kind is missing and none is listed twice. Each type must also be a key known to
    // OverviewDocumentTypes, since the box filters by those keys.
    QCOMPARE(w->rowCount(), 26);
    QVERIFY(!column(*w, "OrderNo").contains(QStringLiteral("OV-00")));
    types.removeDuplicates();
    QCOMPARE(types.size(), 26);
    for (const QString& t : types)
        QVERIFY2(OverviewDocumentTypes().contains(t), qPrintable(t));
    // The box: the 30 keys in their order, a blank first.
    auto* box = qobject_cast<QComboBox*>(w->filterControl(QStringLiteral("OrderType")));
    QVERIFY(box);
    QCOMPARE(box->objectName(), QStringLiteral("cmbOrderType"));
    // 30 kinds and the blank make 31 entries, so index 30 is the last kind. The box offers four
    // kinds more than the script has documents for.
    QCOMPARE(box->count(), 31);
    QCOMPARE(box->itemData(30).toString(), QStringLiteral("成本调价单"));
    // Choosing an entry does not query by itself; F5 does. The condition then also has to appear
    // in the explanation text, next to the period.
    QVERIFY(pick(box, QStringLiteral("销售订单")));
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(column(*w, "OrderNo"), QStringList{"OV-03"});
    QVERIFY2(w->strQueryExplain.contains(QStringLiteral("单据类型 = 销售订单")), qPrintable(w->strQueryExplain));
    // Back on the blank entry the type condition must vanish entirely and all 26 rows return. This
    // time the query runs from the button, so both ways of starting it are covered.
    QVERIFY(pick(box, QString()));
    QTest::mouseClick(w->suiBtQuery, Qt::LeftButton);
    QCOMPARE(w->rowCount(), 26);
}

// The language has to be set before the window is opened, because the box is expected to hold
// English texts from the start. The filter must still compare the stored Chinese key: picking
// "Purchase Receipt" has to find OV-05, whose OrderType is 采购收货入库单, and a filter on the shown text
// would find nothing.
void TestDocumentQueries::overviewBoxInEnglishShowsEnglishAndFiltersOnTheKey()
{
    ExecPlain(db(), kDocQueryDocuments);
    GLanguageFlag = 1;
    auto w = open("TfrmQryAllOrderMsg");
    auto* box = qobject_cast<QComboBox*>(w->filterControl(QStringLiteral("OrderType")));
    QVERIFY(box);
    QCOMPARE(box->itemText(3), QStringLiteral("Sales Order"));
    QCOMPARE(box->itemText(30), QStringLiteral("Cost Adjustment"));
    QVERIFY(pick(box, QStringLiteral("Purchase Receipt")));
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(column(*w, "OrderNo"), QStringList{"OV-05"});
    // Type and state are shown in English, the stored key stays.
    const int c = w->dbgReport->columnIndexOf(QStringLiteral("OrderTypeName"));
    QVERIFY(c >= 0);
    // displayText takes the index of the field in the dataset, not the grid column number found
    // just before, which only proves that the column exists. It returns what the user reads, while
    // value returns what the query delivered.
    QCOMPARE(w->dbgReport->displayText(w->dtsReport->fieldIndex("OrderTypeName"), w->value(0, "OrderTypeName")),
             QStringLiteral("Purchase Receipt"));
    QCOMPARE(w->dbgReport->displayText(w->dtsReport->fieldIndex("ChkStatus"), w->value(0, "ChkStatus")),
             QStringLiteral("Not audited"));
    QCOMPARE(w->value(0, "OrderType").toString(), QStringLiteral("采购收货入库单"));
}

// Each row is double-clicked in turn and the window is looked up among the children of the
// overview, under the object name that ModuleNameOfClass derives from the class expected for the
// type.
void TestDocumentQueries::overviewOpensEachKindOnItsDocument()
{
    ExecPlain(db(), kDocQueryDocuments);
    auto w = open("TfrmQryAllOrderMsg");
    QCOMPARE(w->rowCount(), 26);
    int opened = 0;
    for (int r = 0; r < w->rowCount(); ++r) {
        const QString type = w->value(r, "OrderType").toString();
        const QString number = w->value(r, "OrderNo").toString();
        const QString cls = DocumentClassOfTypeName(type);
        QVERIFY2(!cls.isEmpty(), qPrintable(type));
        // Message boxes are recorded, not shown. Emptying the list before each row means that a
        // failure below quotes only the messages this double click caused.
        boxes->clear();
        doubleClickRow(*w, r);
        if (!WindowFactoryFor(cls))
            continue;   // not built yet: nothing opens
        // Exactly one child may bear the name. Two kinds can share a window class, as OV-05 and
        // OV-06 do, so the count also fails if the window opened by an earlier row is still there.
        const QList<QWidget*> docs = w->findChildren<QWidget*>(ModuleNameOfClass(cls));
        QVERIFY2(docs.size() == 1, qPrintable(type + QStringLiteral(": ") + QString::number(docs.size()) + boxes->messages().join('|')));
        // Only windows derived from TfrmRootOrder can tell which document they show. For the
        // others the check stops at the window being there.
        if (auto* doc = qobject_cast<TfrmRootOrder*>(docs.first()))
            QCOMPARE(doc->shownOrderNo(), number);
        ++opened;
    }
    // Rows without a window factory are skipped above, so the loop alone could pass with nothing
    // opened at all. This lower bound, 20 of the 26 rows, rules that out.
    QVERIFY(opened >= 20);
    // Goods returned to the supplier open the goods-received window; the second replaces the first.
    QCOMPARE(DocumentClassOfTypeName(QStringLiteral("采购退货出库单")), QStringLiteral("TfrmCKJHOrder"));
    doubleClickRow(*w, rowOf(*w, "OrderNo", QStringLiteral("OV-05")));
    // Both rows lead to frmCKJHOrder, although they are different kinds. One window has to remain,
    // and it must show OV-06, the later of the two.
    doubleClickRow(*w, rowOf(*w, "OrderNo", QStringLiteral("OV-06")));
    const QList<TfrmRootOrder*> received = w->findChildren<TfrmRootOrder*>(QStringLiteral("frmCKJHOrder"));
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.first()->shownOrderNo(), QStringLiteral("OV-06"));
    // The cost adjustment opens its window.
    doubleClickRow(*w, rowOf(*w, "OrderNo", QStringLiteral("OV-26")));
    QVERIFY(w->findChild<QWidget*>(QStringLiteral("frmCKAdjPrice")));
}

// The same hand-over is tried in two forms. With a kind as third argument that the box knows, the
// window selects it there and queries as if the user had picked it; without one, the passed
// condition decides the rows.
void TestDocumentQueries::overviewTakesTheKindTheDesktopHands()
{
    ExecPlain(db(), kDocQueryDocuments);
    // A second sales order, of the same kind as OV-03 but in February, which separates the two
    // forms: the first must leave it out and the second must find it.
    ExecPlain(db(), "insert into XSOrder (OrderNo, OrderDate) values ('OV-30', '2026-02-10')");
    // The window is created without a parent, so the unique_ptr is its sole owner.
    std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(
        QStringLiteral("TfrmQryAllOrderMsg"), nullptr,
        WindowHandOver::forDrill(QStringLiteral("OrderType = ?"), {QStringLiteral("销售订单")}, QStringLiteral("销售订单"))));
    w->show();
    auto* box = qobject_cast<QComboBox*>(w->filterControl(QStringLiteral("OrderType")));
    QCOMPARE(box->currentData().toString(), QStringLiteral("销售订单"));
    // Its own period with the kind: February's sales order stays out.
    QCOMPARE(column(*w, "OrderNo"), QStringList{"OV-03"});
    // A kind the box does not know is an ordinary drill.
    std::unique_ptr<TfrmRootReport> v(CreateQueryWindow(
        QStringLiteral("TfrmQryAllOrderMsg"), nullptr,
        WindowHandOver::forDrill(QStringLiteral("OrderNo = ?"), {QStringLiteral("OV-30")})));
    // OV-30 is found although its date lies outside the current month, so a plain drill is not
    // narrowed by the window's opening period.
    v->show();
    QCOMPARE(column(*v, "OrderNo"), QStringList{"OV-30"});
}

void TestDocumentQueries::alarms_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("figure");
    // Expected figures from the stock script: 10 - 4 = 6 short and 26 - 20 = 6 over. They are kept
    // as text because the cell is compared as text; the footers are compared as numbers.
    QTest::newRow("short") << "TfrmQryCKGoodsLack" << "LackQuantity" << "LK-01" << "4" << "6";
    QTest::newRow("overstocked") << "TfrmQryCKOverTotal" << "OverQuantity" << "OV-01" << "26" << "6";
}

void TestDocumentQueries::alarms()
{
    QFETCH(QString, className);
    QFETCH(QString, field);
    QFETCH(QString, goods);
    QFETCH(QString, now);
    QFETCH(QString, figure);
    ExecPlain(db(), kDocQueryStock);
    auto w = open(className.toLatin1().constData());
    QVERIFY(w);
    // Comparing the whole column, not just looking for the code, also proves that the other two
    // goods are absent.
    QCOMPARE(column(*w, "GoodsCode"), QStringList{goods});
    QCOMPARE(w->value(0, "NowQuantity").toString(), now);
    QCOMPARE(w->value(0, field).toString(), figure);
    QVERIFY(w->dbgReport->isFooterVisible());
    QCOMPARE(w->dbgReport->footerValue("GoodsCode"), QStringLiteral("合计"));
    // One row is listed, so each footer sum must equal that row's own figure.
    QCOMPARE(w->dbgReport->footerValue("NowQuantity").toDouble(), now.toDouble());
    QCOMPARE(w->dbgReport->footerValue(field).toDouble(), figure.toDouble());
    // Code and name contain, the store is exact.
    typeFilter(*w, "GoodsCode", goods.mid(1, 3));
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(w->rowCount(), 1);
    typeFilter(*w, "GoodsCode", QString());
    // The name is read while the row is still loaded; after the next query the grid is empty and
    // there would be nothing to read.
    const QString store = w->value(0, "StoreName").toString();
    // The first two characters of the store name, such as 一号 of 一号仓, must find nothing, whereas
    // the full name brings the row back.
    typeFilter(*w, "StoreName", store.left(2));
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(w->rowCount(), 0);
    typeFilter(*w, "StoreName", store);
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(w->rowCount(), 1);
    typeFilter(*w, "StoreName", QString());
    // This matches 正常纸, which exists but is within its limits. No rows means that the name filter
    // narrows the alarm and does not replace its condition. The store filter is emptied first so
    // that it cannot be the cause.
    typeFilter(*w, "GoodsName", QStringLiteral("正常"));
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(w->rowCount(), 0);
    // The desktop's alarm entries open this window.
    QVERIFY(WindowFactoryFor(className));
}

// Follows the drill through three levels, each window a child of the one before: summary, detail,
// order. The quotes in O'Brien and PO'1 would break any SQL put together by pasting the values in,
// so they have to survive both as filters and as the drilled number.
void TestDocumentQueries::summaryDetailDocumentChainWithQuotes()
{
    ExecPlain(db(), kDocQueryPurchases);
    auto w = open("TfrmQryJHOrderTotal");
    QVERIFY(w);
    QCOMPARE(column(*w, "OrderNo"), (QStringList{"PO'1", "PO-2", "PO-3", "PO-4"}));
    typeFilter(*w, "SupplierName", QStringLiteral("O'Brien 纸业"));
    typeFilter(*w, "StoreName", QStringLiteral("一号仓"));
    QTest::keyClick(w.get(), Qt::Key_F5);
    // Each filter removes one order: PO-3 belongs to the other supplier and PO-4 to the other
    // store.
    QCOMPARE(column(*w, "OrderNo"), (QStringList{"PO'1", "PO-2"}));
    QCOMPARE(w->dbgReport->footerValue("SupplierCode"), QStringLiteral("合计"));
    // Totals over the lines of the two remaining orders: 10 + 3 + 4 = 17 ordered and 10 + 0 + 0 =
    // 10 received.
    QCOMPARE(w->dbgReport->footerValue("Quantity").toDouble(), 17.0);
    QCOMPARE(w->dbgReport->footerValue("InStoreQty").toDouble(), 10.0);
    // The typed value must not occur in the SQL text, which shows that it is passed as a bound
    // value.
    QVERIFY(!w->statement().contains(QStringLiteral("Brien")));
    // The summary's row: the detail holds that document's lines only, the edits copied.
    doubleClickRow(*w, rowOf(*w, "OrderNo", QStringLiteral("PO'1")));
    auto* detail = w->findChild<TfrmRootReport*>(QStringLiteral("frmQryJHOrderDetail"));
    QVERIFY(detail);
    QCOMPARE(column(*detail, "OrderNo"), (QStringList{"PO'1", "PO'1"}));
    QCOMPARE(column(*detail, "GoodsCode"), (QStringList{"A001", "A002"}));
    QCOMPARE(detail->filterText(detail->filterControl("SupplierName")), QStringLiteral("O'Brien 纸业"));
    QCOMPARE(detail->filterText(detail->filterControl("StoreName")), QStringLiteral("一号仓"));
    // The detail takes over the period along with the filters: its date edit shows the first day
    // of the pinned month.
    QCOMPARE(detail->filterText(detail->filterControl("OrderDate", 31)), QStringLiteral("2026-03-01"));
    QCOMPARE(detail->strQueryExplain, w->strQueryExplain);
    QVERIFY(!detail->statement().contains(QStringLiteral("PO'1")));
    // A second drill replaces the detail.
    doubleClickRow(*w, rowOf(*w, "OrderNo", QStringLiteral("PO-2")));
    QCOMPARE(w->findChildren<TfrmRootReport*>(QStringLiteral("frmQryJHOrderDetail")).size(), 1);
    // The pointer has to be fetched again, because the detail it pointed to has been replaced.
    detail = w->findChild<TfrmRootReport*>(QStringLiteral("frmQryJHOrderDetail"));
    QCOMPARE(column(*detail, "OrderNo"), QStringList{"PO-2"});
    // "查 询 [F5]" in the detail runs its own panel: the supplier's lines of the store.
    QTest::keyClick(detail, Qt::Key_F5);
    // The drill's limit to one document applies only until the detail is queried by hand. Then the
    // copied supplier and store filters count, giving both lines of PO'1 and the single line of
    // PO-2, while PO-3 and PO-4 stay out.
    QCOMPARE(column(*detail, "OrderNo"), (QStringList{"PO'1", "PO'1", "PO-2"}));
    // A line opens its order.
    doubleClickRow(*detail, rowOf(*detail, "OrderNo", QStringLiteral("PO'1")));
    auto* doc = detail->findChild<TfrmRootOrder*>(QStringLiteral("frmBuyOrder"));
    QVERIFY(doc);
    QCOMPARE(doc->shownOrderNo(), QStringLiteral("PO'1"));
}

// The summary adds up expense lines and does not show the amount in the document head. EX-1 has
// lines of 50 and 30, so it shows 80 unfiltered, and only 50 once the item filter leaves the
// transport line.
void TestDocumentQueries::expenseSummaryHandsKindAndNumber()
{
    ExecPlain(db(), kDocQueryPurchases);
    auto w = open("TfrmQryJHExpenseTotal");
    QCOMPARE(column(*w, "OrderNo"), (QStringList{"EX-1", "EX-2"}));
    QCOMPARE(column(*w, "Amount"), (QStringList{"80", "9"}));
    typeFilter(*w, "c.ExpenseName", QStringLiteral("运输"));
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(column(*w, "Amount"), (QStringList{"50", "9"}));
    // Row 0 is EX-1, as the column check at the start showed, so the kind and number expected
    // below are that document's.
    doubleClickRow(*w, 0);
    auto* detail = w->findChild<TfrmRootReport*>(QStringLiteral("frmQryJHExpenseDetail"));
    QVERIFY(detail);
    // The kind and the number travel bound; the expense item edit is copied.
    QVERIFY(detail->statementValues().contains(QStringLiteral("我方垫付")));
    QVERIFY(detail->statementValues().contains(QStringLiteral("EX-1")));
    QVERIFY(!detail->statement().contains(QStringLiteral("我方垫付")));
    QCOMPARE(detail->filterText(detail->filterControl("c.ExpenseName")), QStringLiteral("运输"));
    // EX-1 has two lines, but the copied item filter works together with the drill, so the
    // handling line of 30 is left out.
    QCOMPARE(column(*detail, "ExpenseName"), QStringList{"运输费"});
    // Querying by hand lifts the limit to EX-1, while the item filter stays: each document
    // contributes its one transport line.
    QTest::keyClick(detail, Qt::Key_F5);
    QCOMPARE(column(*detail, "OrderNo"), (QStringList{"EX-1", "EX-2"}));
    doubleClickRow(*detail, 0);
    QVERIFY(detail->findChild<QWidget*>(QStringLiteral("frmJHExpense")));
}

// Summary and detail must behave alike: the dataset keeps the stored Chinese kind and only the
// displayed text is translated.
void TestDocumentQueries::salesExpenseKindShownTranslated()
{
    ExecPlain(db(), kDocQueryPurchases);
    GLanguageFlag = 1;
    for (const char* cls : {"TfrmQryXSExpenseTotal", "TfrmQryXSExpenseDetail"}) {
        auto w = open(cls);
        QCOMPARE(w->rowCount(), 1);
        QCOMPARE(w->value(0, "ExpenseType").toString(), QStringLiteral("自营费用"));
        QCOMPARE(w->dbgReport->displayText(w->dtsReport->fieldIndex("ExpenseType"), w->value(0, "ExpenseType")),
                 QStringLiteral("Own Expenses"));
    }
}

// The name edit has no influence on the rows; only the code edit filters. FK-2 has no account at
// all, so it would disappear under any condition on the account name, and the two rows after the
// first query prove there is none.
void TestDocumentQueries::accountNameTypedByHandFiltersNothing()
{
    ExecPlain(db(), kDocQueryPurchases);
    // min(TypeNo) borrows a type already present in the table, and as an aggregate without
    // grouping it makes the select deliver exactly one row.
    ExecPlain(db(), "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo) "
                    "select 'AX', 'AX1', '招商银行', min(TypeNo) from JBAccountDetail;"
                    "insert into JHPay (OrderNo, OrderDate, SupplierNo, RePayType, Amount) values "
                    "('FK-1', '2026-03-05', 'S1', 'AX', 10), ('FK-2', '2026-03-06', 'S1', null, 20)");
    auto w = open("TfrmQryJHPayTotal");
    QCOMPARE(column(*w, "OrderNo"), (QStringList{"FK-1", "FK-2"}));
    typeFilter(*w, "AccSubjectName", QStringLiteral("招商银行"));
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(w->rowCount(), 2);
    // Typed in lower case, the code still finds AX1. The name edit keeps its text meanwhile, and
    // FK-2, without an account, now drops out.
    typeFilter(*w, "AccSubjectCode", QStringLiteral("ax1"));
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(column(*w, "OrderNo"), QStringList{"FK-1"});
    QCOMPARE(w->value(0, "AccSubjectName").toString(), QStringLiteral("招商银行"));
}

// HAND-7 is stored in CKCheck and PD-Q-1 in CKWholeCheck. The detail lists both tables together,
// so the window must be chosen by the row's OrderType; judging by a "PD" in the number would send
// hand-typed numbers to the wrong table.
void TestDocumentQueries::stockTakingNumberOpensTheWindowOfItsKind()
{
    ExecPlain(db(), kDocQueryStockBills);
    auto total = open("TfrmQryCKCheckTotal");
    QCOMPARE(column(*total, "OrderNo"), (QStringList{"HAND-7", "PD-Q-1"}));
    doubleClickRow(*total, rowOf(*total, "OrderNo", QStringLiteral("HAND-7")));
    auto* detail = total->findChild<TfrmRootReport*>(QStringLiteral("frmQryCKCheckDetail"));
    QVERIFY(detail);
    QCOMPARE(column(*detail, "OrderNo"), QStringList{"HAND-7"});
    QCOMPARE(column(*detail, "OrderType"), QStringList{"盘点单（方法一）"});
    // A first-method number without "PD" opens the first window ...
    doubleClickRow(*detail, 0);
    auto* first = detail->findChild<TfrmRootOrder*>(QStringLiteral("frmCKCheck"));
    QVERIFY(first);
    QCOMPARE(first->shownOrderNo(), QStringLiteral("HAND-7"));
    QVERIFY(!detail->findChild<QWidget*>(QStringLiteral("frmCKAllCheck")));
    // ... a second-method number with "PD" the second.
    QTest::mouseClick(detail->suiBtQuery, Qt::LeftButton);
    QCOMPARE(column(*detail, "OrderNo"), (QStringList{"HAND-7", "PD-Q-1"}));
    doubleClickRow(*detail, rowOf(*detail, "OrderNo", QStringLiteral("PD-Q-1")));
    auto* second = detail->findChild<TfrmRootOrder*>(QStringLiteral("frmCKAllCheck"));
    QVERIFY(second);
    QCOMPARE(second->shownOrderNo(), QStringLiteral("PD-Q-1"));
}

// "masked" names the cost columns hidden without the right, "shown" those that stay readable even
// then. The assembly and dismantling summaries show their cost amount to everyone, although their
// details hide it. A column in neither list is not checked, such as the cost price in the
// stock-taking detail.
void TestDocumentQueries::costMasking_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QStringList>("masked");
    QTest::addColumn<QStringList>("shown");
    // The masked list is compared with the window's descriptor as a whole, order included, so
    // CKAmount has to stand before CKPrice.
    const QStringList amount{"CKAmount"}, both{"CKAmount", "CKPrice"}, none;
    QTest::newRow("delivered summary") << "TfrmQryCKXSCheckTotal" << amount << none;
    QTest::newRow("delivered detail") << "TfrmQryCKXSCheckDetail" << both << none;
    QTest::newRow("transfer summary") << "TfrmQryCKMoveTotal" << amount << none;
    QTest::newRow("transfer detail") << "TfrmQryCKMoveDetail" << both << none;
    QTest::newRow("other summary") << "TfrmQryCKOtherInOutTotal" << amount << none;
    QTest::newRow("other detail") << "TfrmQryCKOtherInOutDetail" << both << none;
    QTest::newRow("assembly summary") << "TfrmQryCKCombineTotal" << none << amount;
    QTest::newRow("assembly detail") << "TfrmQryCKCombineDetail" << both << none;
    QTest::newRow("dismantling summary") << "TfrmQryCKDepartTotal" << none << amount;
    QTest::newRow("dismantling detail") << "TfrmQryCKDepartDetail" << both << none;
    QTest::newRow("loss summary") << "TfrmQryCKLoseTotal" << amount << none;
    QTest::newRow("loss detail") << "TfrmQryCKLoseDetail" << both << none;
    QTest::newRow("stock-taking summary") << "TfrmQryCKCheckTotal" << amount << none;
    QTest::newRow("stock-taking detail") << "TfrmQryCKCheckDetail" << amount << none;
}

// A clerk without system rights opens the same window twice, first without and then with the cost
// right. Each time the grid, the footer, the exported workbook and the print are compared, because
// a figure hidden in one of them could still come out through another.
void TestDocumentQueries::costMasking()
{
    QFETCH(QString, className);
    QFETCH(QStringList, masked);
    QFETCH(QStringList, shown);
    ExecPlain(db(), kDocQueryStockBills);
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('T02', 'clerk', 'Clerk', 0);"
                    "insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain) values (9301, 'CostPriceView', 'Cost', 0);"
                    "insert into XTSysRight (RightTypeNo, RightTypeName, AsRightName) values (9401, 'View', 'Browse')");
    // The clerk may view, print and export the window, not see costs.
    ExecQuery(db(), "insert into XTOPRight (UserNo, RightTypeNo, ModuleId) select 'T02', v.r, m.ModuleId "
                    "from XTModule m, (values (1), (5), (6)) v(r) where m.ModuleNo = ?",
              {ModuleNameOfClass(className)});
    // The operator changes only after the rows are in place; the windows opened in the loop then
    // work for the clerk instead of the operator logged in by init.
    GOperatorNo = QStringLiteral("T02");
    GOperatorCode = QStringLiteral("clerk");
    QCOMPARE(QueryDescriptorFor(className)->maskedColumns, masked);
    QTemporaryDir dir;
    // Without the right must come first, as the grant inserted in the second pass stays in the
    // database. The window is opened anew in each pass.
    for (bool granted : {false, true}) {
        if (granted)
            ExecPlain(db(), "insert into XTOPRight (UserNo, RightTypeNo, ModuleId) values ('T02', 9401, 9301)");
        const QString where = className + (granted ? QStringLiteral(" with the right") : QStringLiteral(" without"));
        auto w = open(className.toLatin1().constData());
        QVERIFY2(w && w->rowCount() > 0, qPrintable(where));
        const QString xlsx = dir.filePath(QStringLiteral("m.xlsx"));
        ExportGridToFile(w->dbgReport, xlsx, w->windowTitle());
        const auto sheet = report::ReadWorkbook(xlsx);
        QVERIFY(w->CanPrint());
        // The default list printed to PDF.
        printed.clear();
        QAction* list = nullptr;
        for (QAction* a : w->suiPrintMenu->actions())
            if (a->objectName() == QStringLiteral("PmDefaultList"))
                list = a;
        QVERIFY(list);
        // Printing runs through the menu handler and ends in the hooks from init, so exactly one
        // report must have arrived in the list.
        w->PrintMenuClick(list);
        QVERIFY2(printed.size() == 1, qPrintable(where + boxes->messages().join('|')));
        const QString pdf = dir.filePath(QStringLiteral("m.pdf"));
        QVERIFY(report::WriteReportPdf(printed.first(), pdf));
        const QString pdfText = testsupport::PdfText(pdf);
        // Something is hidden only if the right is missing and the window masks a column at all;
        // the two summaries with no masked column never print asterisks.
        const bool anyHidden = !granted && !masked.isEmpty();
        QVERIFY2(pdfText.contains(QStringLiteral("******")) == anyHidden, qPrintable(where + pdfText));
        // The cost of 3.75 must be missing from the PDF when something is hidden and present when
        // nothing is. Windows with a "shown" column are exempt from this line, as their figures
        // are checked field by field below.
        QVERIFY2(pdfText.contains(QStringLiteral("3.75")) != anyHidden || !shown.isEmpty(), qPrintable(where + pdfText));
        for (const QString& field : masked + shown) {
            const bool hidden = !granted && masked.contains(field);
            const QString grid = w->dbgReport->displayText(w->dtsReport->fieldIndex(field), w->value(0, field));
            // This local name hides the member list of reports inside the loop. The value comes
            // from the dataset the report reads, so masking has to have happened there and not
            // just in the drawn grid.
            const QString printed = w->frDBDataSet1->valueAt(0, w->frDBDataSet1->fieldIndex(field)).toString();
            const int c = w->dbgReport->columnIndexOf(field);
            QVERIFY2(c >= 0, qPrintable(where + field));
            // The workbook has the column titles in its first row and the data from the second.
            // The column is found by its title, because its position there need not match the
            // grid's; indexOf gives -1 if the title is missing.
            const int x = int(sheet.rows.first().indexOf(QVariant(w->dbgReport->column(c).title)));
            QVERIFY2(x >= 0, qPrintable(where + field));
            const QString exported = sheet.rows.at(1).value(x).toString();
            if (hidden) {
                QCOMPARE(grid, QStringLiteral("******"));
                QCOMPARE(printed, QStringLiteral("******"));
                QCOMPARE(exported, QStringLiteral("******"));
                // Only fields the descriptor lists for the footer have a total to compare. A
                // visible total would give away the cost even with the cells masked.
                if (w->descriptor().footerFields.contains(field))
                    QCOMPARE(w->dbgReport->footerValue(field), QStringLiteral("******"));
            } else {
                // Figures as "0.###": no trailing zeros.
                const QString figure = field == QLatin1String("CKPrice") ? QStringLiteral("1.25") : QStringLiteral("3.75");
                // The minus sign is allowed because the stock-taking of HAND-7 is 3 below the book
                // quantity: -3 at 1.25 gives -3.75.
                QVERIFY2(grid == figure || grid == QLatin1Char('-') + figure, qPrintable(where + field + ": " + grid));
                // The report value is compared as a number with a small tolerance, its sign
                // ignored, since its text format may differ from the grid's.
                QVERIFY2(qAbs(qAbs(printed.toDouble()) - (field == QLatin1String("CKPrice") ? 1.25 : 3.75)) < 1e-9,
                         qPrintable(where + field + printed));
                QVERIFY2(exported != QStringLiteral("******"), qPrintable(where + field));
                if (w->descriptor().footerFields.contains(field))
                    QVERIFY(w->dbgReport->footerValue(field) != QStringLiteral("******"));
            }
        }
    }
}

// The state follows from ordered and moved quantities: 4 of 10 is 部分完成 with 6 open, 8 of 8 is 已完成
// with 0 open, and 0 of 5 is 未完成 with 5 open. The purchase footer therefore adds up to 0 + 5 = 5.
void TestDocumentQueries::orderCompletionFigures()
{
    ExecPlain(db(), kDocQueryOrders);
    auto sales = open("TfrmQryXSOrderFinish");
    QCOMPARE(column(*sales, "OrderNo"), QStringList{"SO-1"});
    QCOMPARE(sales->value(0, "Quantity").toDouble(), 10.0);
    QCOMPARE(sales->value(0, "OutStoreQty").toDouble(), 4.0);
    QCOMPARE(sales->value(0, "NotOutQty").toDouble(), 6.0);
    QCOMPARE(sales->value(0, "FinishStatus").toString(), QStringLiteral("部分完成"));
    QCOMPARE(sales->dbgReport->footerValue("GoodsCode"), QStringLiteral("合计"));
    QCOMPARE(sales->dbgReport->footerValue("NotOutQty").toDouble(), 6.0);
    auto purchases = open("TfrmQryJHOrderFinish");
    QCOMPARE(column(*purchases, "OrderNo"), (QStringList{"PO-1", "PO-2"}));
    QCOMPARE(column(*purchases, "FinishStatus"), (QStringList{"已完成", "未完成"}));
    QCOMPARE(purchases->value(0, "NotInQty").toDouble(), 0.0);
    QCOMPARE(purchases->dbgReport->footerValue("NotInQty").toDouble(), 5.0);
    // The goods code filters whole (any case); a double click opens the order, a second replaces it.
    typeFilter(*purchases, "GoodsCode", QStringLiteral("A00"));
    QTest::keyClick(purchases.get(), Qt::Key_F5);
    QCOMPARE(purchases->rowCount(), 0);
    typeFilter(*purchases, "GoodsCode", QStringLiteral("a001"));
    QTest::keyClick(purchases.get(), Qt::Key_F5);
    QCOMPARE(purchases->rowCount(), 2);
    doubleClickRow(*purchases, 0);
    // The second double click must replace the window of PO-1, so one order window remains and it
    // shows PO-2.
    doubleClickRow(*purchases, 1);
    const QList<TfrmRootOrder*> docs = purchases->findChildren<TfrmRootOrder*>(QStringLiteral("frmBuyOrder"));
    QCOMPARE(docs.size(), 1);
    QCOMPARE(docs.first()->shownOrderNo(), QStringLiteral("PO-2"));
}

// The expected text belongs to the first row of each window: PO-1 is fully received, PR-1 has 0 of
// 3, SO-1 has 4 of 10 and SR-1 has 1 of 2. The last two are in the same state, yet the sales
// returns keep the Chinese wording even in English.
void TestDocumentQueries::completionStateTranslatedButInTheSalesReturns_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("shown");
    QTest::newRow("purchase orders") << "TfrmQryJHOrderFinish" << "Completed";
    QTest::newRow("purchase returns") << "TfrmQryJHReOrderFinish" << "Not completed";
    QTest::newRow("sales orders") << "TfrmQryXSOrderFinish" << "Partly completed";
    QTest::newRow("sales returns") << "TfrmQryXSReOrderFinish" << "部分完成";
}

void TestDocumentQueries::completionStateTranslatedButInTheSalesReturns()
{
    QFETCH(QString, className);
    QFETCH(QString, shown);
    ExecPlain(db(), kDocQueryOrders);
    GLanguageFlag = 1;
    auto w = open(className.toLatin1().constData());
    QVERIFY(w && w->rowCount() > 0);
    QCOMPARE(w->dbgReport->displayText(w->dtsReport->fieldIndex("FinishStatus"), w->value(0, "FinishStatus")), shown);
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the generated
// .moc has to be included after it; otherwise its meta-object code would be missing at link time.
BRIMTEK_QTEST_MAIN(TestDocumentQueries)
#include "tst_documentqueries.moc"
