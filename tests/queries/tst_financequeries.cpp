// The finance, customer chart and mobile summary queries over a fresh account set with
// figures of their own: the cash and bank accounts' running balances as a table of rows
// (both languages), the transfer row opening its document and the opening row nothing;
// the account summary drilling into one account; debts and expense lines opening their
// documents by the type the template names, numbers typed by hand included; the days of
// a debt compared as a number, reversed documents owing nothing; the mobile summaries keeping to the mobile client's
// documents under an "or" condition; customers counted per source; the sale-chance and
// contact summaries drilling into one chance or customer, the row's customer in the
// detail's edits, a second drill replacing the detail.
#include "DataRoutines.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "FilterConditionDialog.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "QryClientLevel.h"
#include "QtTestMain.h"
#include "QueryFixture.h"
#include "QueryPeriods.h"
#include "QueriesInstall.h"
#include "RecordingMessageBoxes.h"
#include "RootOrder.h"
#include "RootQryChart.h"
#include "RootReport.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QAbstractProxyModel>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QDateEdit>
#include <QLineEdit>
#include <QtTest>
#include <memory>

using queryfixture::column;
using queryfixture::doubleClickFoundRow;
using queryfixture::open;
using queryfixture::rowOf;
using queryfixture::typeDate;
using queryfixture::typeFilter;

namespace {

// Account 1: 90 at the start, 10 in before the period, then 50 in and 30 out. Account 2:
// 500, and 20 moved into it from account 3, which starts at nothing. An unaudited income
// moves no money.
const char* const kAccounts =
    "delete from JBAccountDetail;"
    "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, BeginAmount) values "
    "('A1', 'a1', '现金', 90), ('A2', 'a2', '工商银行', 500), ('A3', 'a3', '农业银行', 0);"
    "insert into CWInCome (OrderNo, OrderDate, RePayType, Amount, CheckFlag) values "
    "('QS-0', '2026-11-20', 'A1', 10, 1), ('QS-1', '2026-12-03', 'A1', 50, 1), ('QS-9', '2026-12-03', 'A1', 7, 0);"
    "insert into CWExpense (OrderNo, OrderDate, RePayType, Amount, CheckFlag) values ('QF-1', '2026-12-04', 'A1', 30, 1);"
    "insert into CWBank (OrderNo, OrderDate, Amount, CheckFlag) values ('YH-1', '2026-12-05', 20, 1);"
    "insert into CWBankDetail (OrderNo, SerialNo, OutRePayType, InRePayType, Amount) values ('YH-1', 1, 'A3', 'A2', 20)";

// An expense item booked by a sales, a purchase and an other expense, each once with the
// counter's prefix and once with a number typed by hand; a delivery and an advanced
// expense owed by a client.
const char* const kExpenses =
    "insert into JBExpenseType (TypeNo, TypeCode, TypeName) values ('T9', 't9', '杂费') on conflict do nothing;"
    "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values ('E1', 'e1', '运费', 'T9');"
    "insert into JBClient (ClientNo, ClientCode, ClientName) values ('C1', 'CL1', '华联超市');"
    "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values ('S1', 'SP1', '东方纸业');"
    "insert into XSExpense (OrderNo, OrderDate, ClientNo, ExpenseType, Amount, CheckFlag) values "
    "('XF-1', '2026-12-02', 'C1', '我方垫付', 10, 1), ('77', '2026-12-03', 'C1', '我方垫付', 11, 1);"
    "insert into XSExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount) values ('XF-1', 1, 'E1', 10), ('77', 1, 'E1', 11);"
    "insert into JHExpense (OrderNo, OrderDate, SupplierNo, ExpenseType, Amount, CheckFlag) values "
    "('CF-1', '2026-12-04', 'S1', '对方垫付', 12, 1), ('JX2', '2026-12-05', 'S1', '对方垫付', 13, 1);"
    "insert into JHExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount) values ('CF-1', 1, 'E1', 12), ('JX2', 1, 'E1', 13);"
    "insert into CWExpense (OrderNo, OrderDate, Amount, CheckFlag) values ('QF-1', '2026-12-06', 14, 1), ('X9', '2026-12-07', 15, 1);"
    "insert into CWExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount) values ('QF-1', 1, 'E1', 14), ('X9', 1, 'E1', 15);"
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('ST1', 's1', '一号仓');"
    "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
    "('XS-7', '2026-12-08', 'C1', 'ST1', 1, 80, 1), ('88', '2026-12-09', 'C1', 'ST1', 1, 90, 1);"
    "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
    "('JH-7', '2026-12-08', 'S1', 'ST1', 1, 60, 1), ('99', '2026-12-09', 'S1', 'ST1', 1, 70, 1)";

// A delivery the mobile client wrote and one entered here.
const char* const kMobile =
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('ST1', 's1', '一号仓');"
    "insert into JBClient (ClientNo, ClientCode, ClientName) values ('C1', 'CL1', '华联超市');"
    "insert into CKXSCheck (OrderNo, OrderDate, Operator, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
    "('XS-M', '2026-12-03', '手机端用户', 'C1', 'ST1', 1, 30, 1), ('XS-O', '2026-12-04', '张三', 'C1', 'ST1', 1, 40, 1);"
    "insert into CKJHCheck (OrderNo, OrderDate, Operator, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
    "('JH-M', '2026-12-03', '手机端用户', 'ST1', 1, 30, 1), ('JH-O', '2026-12-04', '张三', 'ST1', 1, 40, 1);"
    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) values ('G', 'G-01', '复印纸', '包');"
    "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, SaleAmount, Amount, CKAmount) values "
    "('XS-M', 1, 'G', 3, 30, 30, 6), ('XS-O', 1, 'G', 4, 40, 40, 8);"
    "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, BuyAmount, Amount, CKAmount) values "
    "('JH-M', 1, 'G', 3, 30, 30, 30), ('JH-O', 1, 'G', 4, 40, 40, 40)";

// Two customers: the first with a chance of two goods lines and two contact records, the
// second with a chance of one line and one record.
const char* const kClientRelations =
    "insert into JBClient (ClientNo, ClientCode, ClientName) values ('C1', 'CL1', '华联超市'), ('C2', 'CL2', '联华便利');"
    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) values ('G1', 'G-01', '复印纸', '包'), "
    "('G2', 'G-02', '墨盒', '个');"
    "insert into KHSaleChance (SaleChanceNo, ClientNo, Theme, PreAmount, DiffAmount) values "
    "('SC1', 'C1', '年度办公用品', 1000, 30), ('SC2', 'C2', '开业采购', 400, 5);"
    "insert into KHSaleChanceDetail (SaleChanceNo, GoodsNo, Quantity, WeAmount, ClientAmount, DiffAmount) values "
    "('SC1', 'G1', 10, 300, 280, 20), ('SC1', 'G2', 2, 110, 100, 10), ('SC2', 'G1', 5, 150, 145, 5);"
    "insert into KHContact (ContactNo, ClientNo, ContactDate, Content) values "
    "('K1', 'C1', '2026-12-01', '电话'), ('K2', 'C1', '2026-12-08', '拜访'), ('K3', 'C2', '2026-12-09', '邮件')";

} // namespace

// Each test loads its SQL rows, opens a query window by class name and reads the grid back as
// strings. Qt Test runs init() and cleanup() around each table row of a test, so a row starts with
// its own account set and an empty message list. The numbers 31 and 32 passed with OrderDate pick
// the begin and the end date edit.
class TestFinanceQueries : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void accountRunningBalance_data();
    void accountRunningBalance();
    void accountDetailOpensTransfersNotOpenings();
    void accountTotalDrillsIntoTheAccount();
    void rowsOpenTheirDocumentByType_data();
    void rowsOpenTheirDocumentByType();
    void debtDaysAreComparedAsANumber();
    void mobileSummariesKeepToMobileDocuments_data();
    void mobileSummariesKeepToMobileDocuments();
    void customersCountedPerSource();
    void clientSummariesDrillIntoOneRow_data();
    void clientSummariesDrillIntoOneRow();
    void documentSummariesDrillIntoTheirLines_data();
    void documentSummariesDrillIntoTheirLines();
    void priceAnalysesAskForTheirDates_data();
    void priceAnalysesAskForTheirDates();

private:
    // Refers into dm, so it can be used from init() up to the dm.reset() that ends cleanup().
    QSqlDatabase& db() { return dm->PADOConnetion1; }

    std::unique_ptr<TDMFM> dm;
    // Collects the message texts of one test. They add up, so a comparison with a one-element list
    // also proves that nothing was raised earlier.
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
};

// Order matters: the data module comes first because db() lives in it, then the connection, then
// the login that works through it. A check that fails here keeps the test body from running.
void TestFinanceQueries::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    GLanguageFlag = 0;
    // The fixed day makes December 2026 the windows' default period, as the drill tests check in
    // the date edits. Fixture rows of 2026-11-20 therefore lie before the period.
    QueryServerTime() = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 0)); };
    InstallDocumentWindows();
    InstallQueryWindows();
}

// A failing check leaves a test body early, so the globals that tests change (language, clock,
// filter dialog hook) are put back here and not at the end of those tests.
void TestFinanceQueries::cleanup()
{
    GLanguageFlag = 0;
    QueryServerTime() = [] { return GetServerTime(); };
    RootHooks().showFilterDialog = FilterDialogHook;
    // Deletions asked for with deleteLater() would wait for an event loop, so they are carried out
    // here, while the connection and dm still exist for the windows' destructors. The connection
    // is then closed before scratch is released, and dm goes last because db() refers into it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestFinanceQueries::accountRunningBalance_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Chinese") << 0;
    QTest::newRow("English") << 1;
}

void TestFinanceQueries::accountRunningBalance()
{
    QFETCH(int, language);
    GLanguageFlag = language;
    ExecPlain(db(), kAccounts);
    auto w = open(QStringLiteral("TfrmQryAccountDetail"));
    QVERIFY(w);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(column(*w, "AccSubjectCode"), (QStringList{"a1", "a1", "a1", "a2", "a2", "a3", "a3"}));
    // An opening row has no document number. YH-1 moves money between two accounts and so yields
    // two rows, income under a2 and outgoing under a3. QS-0 predates the period and is part of
    // a1's opening; QS-9 is missing because its CheckFlag is 0.
    QCOMPARE(column(*w, "OrderNo"), (QStringList{"", "QS-1", "QF-1", "", "YH-1", "", "YH-1"}));
    QCOMPARE(column(*w, "NowInAmount"), (QStringList{"0", "50", "0", "0", "20", "0", "0"}));
    QCOMPARE(column(*w, "NowOutAmount"), (QStringList{"0", "0", "30", "0", "0", "0", "20"}));
    // Each balance is the one above plus NowInAmount less NowOutAmount, starting afresh at each
    // account. For a1: 90 + 10 = 100, then 100 + 50 = 150 and 150 - 30 = 120. For a2: 500 + 20 =
    // 520. For a3: 0 - 20 = -20, so a balance may turn negative.
    QCOMPARE(column(*w, "EndAmount"), (QStringList{"100", "150", "120", "500", "520", "0", "-20"}));
    // The stored types, shown in the operator's language.
    QCOMPARE(column(*w, "Type"), (QStringList{"期初结存", "其他收入", "其他费用", "期初结存", "转帐收入", "期初结存", "转帐支出"}));
    // value() returns the stored Chinese text, displayText() what the grid shows. Row 0 is an
    // opening and row 4 the transfer into a2.
    const int typeColumn = w->dtsReport->fieldIndex(QStringLiteral("Type"));
    QCOMPARE(w->dbgReport->displayText(typeColumn, w->value(0, QStringLiteral("Type"))), TranslateText(QStringLiteral("期初结存")));
    QCOMPARE(w->dbgReport->displayText(typeColumn, w->value(4, QStringLiteral("Type"))), TranslateText(QStringLiteral("转帐收入")));
    // Four decimals kept: a balance of cents does not round.
    ExecPlain(db(), "insert into CWInCome (OrderNo, OrderDate, RePayType, Amount, CheckFlag) values ('QS-2', '2026-12-10', 'A1', 0.05, 1)");
    // F5 queries again on the open window and picks up QS-2. Dated 10 December, it becomes the
    // fourth row of a1 with 120 + 0.05 = 120.05; mid(0, 4) leaves a2 and a3 out.
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(column(*w, "EndAmount").mid(0, 4), (QStringList{"100", "150", "120", "120.05"}));
}

void TestFinanceQueries::accountDetailOpensTransfersNotOpenings()
{
    ExecPlain(db(), kAccounts);
    auto w = open(QStringLiteral("TfrmQryAccountDetail"));
    doubleClickFoundRow(*w, rowOf(*w, "AccSubjectCode", QStringLiteral("a2")));   // the opening row
    // Opening rows belong to no document, so the double click must neither open a window nor raise
    // a message.
    QVERIFY(w->findChildren<TfrmRootOrder*>().isEmpty());
    QVERIFY(boxes->messages().isEmpty());
    // YH-1 stands in two rows, so its number would not tell the incoming side from the outgoing
    // one, but the type does. The fixture has one transfer, so one row matches.
    int transfer = -1;
    for (int r = 0; r < w->rowCount(); ++r)
        if (w->value(r, QStringLiteral("Type")).toString() == QStringLiteral("转帐收入"))
            transfer = r;
    doubleClickFoundRow(*w, transfer);
    auto* doc = w->findChild<TfrmRootOrder*>(QStringLiteral("frmCWBank"));
    QVERIFY(doc);
    QCOMPARE(doc->shownOrderNo(), QStringLiteral("YH-1"));
    doubleClickFoundRow(*w, rowOf(*w, "OrderNo", QStringLiteral("QF-1")));
    auto* expense = w->findChild<TfrmRootOrder*>(QStringLiteral("frmCWExpense"));
    QVERIFY(expense);
    QCOMPARE(expense->shownOrderNo(), QStringLiteral("QF-1"));
}

void TestFinanceQueries::accountTotalDrillsIntoTheAccount()
{
    ExecPlain(db(), kAccounts);
    auto w = open(QStringLiteral("TfrmQryAccountTotal"));
    const int a1 = rowOf(*w, "AccSubjectCode", QStringLiteral("a1"));
    QVERIFY(a1 >= 0);
    QCOMPARE(column(*w, "BeginAmount").at(a1), QStringLiteral("100"));
    QCOMPARE(column(*w, "NowInAmount").at(a1), QStringLiteral("50"));
    QCOMPARE(column(*w, "NowOutAmount").at(a1), QStringLiteral("30"));
    QCOMPARE(column(*w, "EndAmount").at(a1), QStringLiteral("120"));
    // The closing balances of the three accounts: 120 + 520 - 20 = 620.
    QCOMPARE(w->dbgReport->footerValue(QStringLiteral("EndAmount")), QStringLiteral("620.00"));
    doubleClickFoundRow(*w, rowOf(*w, "AccSubjectCode", QStringLiteral("a2")));
    auto* detail = w->findChild<TfrmRootReport*>(QStringLiteral("frmQryAccountDetail"));
    QVERIFY(detail);
    // The drill puts the account code and the period into the detail's own edits, so a new query
    // there keeps to the same account. What it lists is a2's opening of 500 and the 520 after the
    // transfer of 20.
    QCOMPARE(detail->filterText(detail->filterControl(QStringLiteral("AccSubjectCode"))), QStringLiteral("a2"));
    QCOMPARE(detail->filterText(detail->filterControl(QStringLiteral("OrderDate"), 31)), QStringLiteral("2026-12-01"));
    QCOMPARE(column(*detail, "EndAmount"), (QStringList{"500", "520"}));
    // Without a begin date the detail asks for it and keeps its rows.
    detail->setFilterText(detail->filterControl(QStringLiteral("OrderDate"), 31), QString());
    detail->suiBtQuery->click();
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("请选择【开始日期】")});
    QCOMPARE(detail->rowCount(), 2);
}

// Each kind of document comes twice, once with a number like XF-1 and once with one like 77 that
// says nothing about its table. The window to open must therefore follow from the type in the row;
// going by the prefix would fail the typed numbers.
void TestFinanceQueries::rowsOpenTheirDocumentByType_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("orderNo");
    QTest::addColumn<QString>("window");
    const QString expense = QStringLiteral("TfrmQryExpenseDetail");
    QTest::newRow("sales expense, prefixed") << expense << "XF-1" << "frmXSExpense";
    QTest::newRow("sales expense, typed") << expense << "77" << "frmXSExpense";
    QTest::newRow("purchase expense, prefixed") << expense << "CF-1" << "frmJHExpense";
    QTest::newRow("purchase expense, typed") << expense << "JX2" << "frmJHExpense";
    QTest::newRow("other expense, prefixed") << expense << "QF-1" << "frmCWExpense";
    QTest::newRow("other expense, typed") << expense << "X9" << "frmCWExpense";
    // Client debts mix deliveries from CKXSCheck with expenses advanced in XSExpense, so one grid
    // leads to two document windows. The supplier rows do the same with CKJHCheck and JHExpense.
    const QString client = QStringLiteral("TfrmQryClientTotal");
    QTest::newRow("client owes a delivery, prefixed") << client << "XS-7" << "frmCKXSOrder";
    QTest::newRow("client owes a delivery, typed") << client << "88" << "frmCKXSOrder";
    QTest::newRow("client owes an advance, prefixed") << client << "XF-1" << "frmXSExpense";
    QTest::newRow("client owes an advance, typed") << client << "77" << "frmXSExpense";
    const QString supplier = QStringLiteral("TfrmQrySupplierTotal");
    QTest::newRow("owed for goods, prefixed") << supplier << "JH-7" << "frmCKJHOrder";
    QTest::newRow("owed for goods, typed") << supplier << "99" << "frmCKJHOrder";
    QTest::newRow("owed an advance, prefixed") << supplier << "CF-1" << "frmJHExpense";
    QTest::newRow("owed an advance, typed") << supplier << "JX2" << "frmJHExpense";
}

void TestFinanceQueries::rowsOpenTheirDocumentByType()
{
    QFETCH(QString, query);
    QFETCH(QString, orderNo);
    QFETCH(QString, window);
    ExecPlain(db(), kExpenses);
    auto w = open(query);
    QVERIFY(w);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    doubleClickFoundRow(*w, rowOf(*w, "OrderNo", orderNo));
    // Looked up without a name, so a document of the wrong kind would be counted too. Size 1 rules
    // out both a missing window and an extra one.
    const QList<TfrmRootOrder*> opened = w->findChildren<TfrmRootOrder*>();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first()->objectName(), window);
    QCOMPARE(opened.first()->shownOrderNo(), orderNo);
}

void TestFinanceQueries::debtDaysAreComparedAsANumber()
{
    ExecPlain(db(), kExpenses);
    // One delivery forty days old, the others of this month's fixture.
    const QDate old = QDate::currentDate().addDays(-40);
    // The age is counted from the machine's own date, not from the clock pinned in init(). At 40
    // days it exceeds the limit of 30 typed further down.
    ExecQuery(db(), "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
                    "('XS-OLD', ?, 'C1', 'ST1', 1, 5, 1)", {old});
    auto w = open(QStringLiteral("TfrmQryClientTotal"));
    // The period is widened by hand: it begins one day before XS-OLD, so that delivery falls
    // inside.
    typeDate(*w, "OrderDate", 31, old.addDays(-1));
    typeDate(*w, "OrderDate", 32, QDate::currentDate().addYears(1));
    QTest::keyClick(w.get(), Qt::Key_F5);
    QVERIFY(w->rowCount() > 1);
    // A reversed delivery and its red copy owe nothing.
    ExecPlain(db(), "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag, HasRed, RedFlag) "
                    "values ('XS-R', '2026-12-10', 'C1', 'ST1', 1, 9, 1, 1, 0), ('XS-RR', '2026-12-10', 'C1', 'ST1', 1, -9, 1, 0, 1)");
    // Both new rows are audited and belong to C1, so HasRed and RedFlag are what must keep them
    // out. The reversed delivery has HasRed = 1, its copy RedFlag = 1 and the amount negated, 9
    // against -9.
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(rowOf(*w, "OrderNo", QStringLiteral("XS-R")), -1);
    QCOMPARE(rowOf(*w, "OrderNo", QStringLiteral("XS-RR")), -1);
    // XS-7 is still listed, so the two misses above do not come from an empty grid.
    QVERIFY(rowOf(*w, "OrderNo", QStringLiteral("XS-7")) >= 0);
    typeFilter(*w, "QKDays", QStringLiteral("30"));
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(column(*w, "OrderNo"), QStringList{"XS-OLD"});
    // Were this text pasted into the statement, 1=1 would hold for each row and the whole list
    // would come back. Compared as a value it is no number, so it matches no row, and no message
    // is raised.
    typeFilter(*w, "QKDays", QStringLiteral("30 or 1=1"));
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(w->rowCount(), 0);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
}

// The rows come in pairs over the same two documents: the mobile summary lists one, the ordinary
// summary both. The ordinary one proves that the other document is there to be listed.
void TestFinanceQueries::mobileSummariesKeepToMobileDocuments_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("mobile sales") << "TfrmQryMBSaleTotal" << QStringList{"XS-M"};
    QTest::newRow("all deliveries") << "TfrmQryCKXSCheckTotal" << QStringList{"XS-M", "XS-O"};
    QTest::newRow("mobile purchases") << "TfrmMBQryJHTotal" << QStringList{"JH-M"};
    QTest::newRow("all receipts") << "TfrmQryCKJHCheckTotal" << QStringList{"JH-M", "JH-O"};
}

void TestFinanceQueries::mobileSummariesKeepToMobileDocuments()
{
    QFETCH(QString, query);
    QFETCH(QStringList, listed);
    ExecPlain(db(), kMobile);
    auto w = open(query);
    QVERIFY(w);
    QCOMPARE(column(*w, "OrderNo"), listed);
    // Told from the class name: TfrmQryMBSaleTotal and TfrmMBQryJHTotal contain MB, the other two
    // do not. A mobile window added to the table without MB in its name would skip the drill
    // check.
    const bool mobile = query.contains(QLatin1String("MB"));
    // The drill opens the ordinary detail restricted to that document, in the same period.
    if (mobile) {
        doubleClickFoundRow(*w, 0);
        const QList<TfrmRootReport*> details = w->findChildren<TfrmRootReport*>();
        QCOMPARE(details.size(), 1);
        // The detail lists goods lines, not documents. The fixture gives each document one line,
        // which is why the summary's list can be compared with it directly.
        QCOMPARE(column(*details.first(), "OrderNo"), listed);
        QCOMPARE(details.first()->filterText(details.first()->filterControl(QStringLiteral("OrderDate"), 31)),
                 QStringLiteral("2026-12-01"));
    }
    // An "or" from the advanced query that every document meets stays inside the fixed
    // part: the mobile summaries still list only the mobile client's documents.
    RootHooks().showFilterDialog = [](TfrmRoot* win, QString& condition, QString& explanation) {
        // Amounts are 30 and 40, so both halves hold for each document. SQL binds AND tighter than
        // OR: without brackets, "mobile AND a OR b" reads as "(mobile AND a) OR b", and XS-O with
        // 40 > 0 would show up among the mobile documents.
        condition = QStringLiteral("Amount > CAST(? AS numeric) Or Amount > CAST(? AS numeric)");
        explanation = QStringLiteral("或者");
        // One value for each question mark, in the order of the condition; they are strings, hence
        // the casts.
        SetLastFilterValues(win, {QStringLiteral("0"), QStringLiteral("0")});
        return true;
    };
    w->N9Click();
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(column(*w, "OrderNo"), listed);
}

void TestFinanceQueries::customersCountedPerSource()
{
    // The set's own seed sources go first: the chart lists every source.
    ExecPlain(db(), "delete from JBClient; delete from KHBSourece;"
                    "insert into KHBSourece (KHSoureceNo, KHSoureceName) values ('K1', '展会'), ('K2', '网络');"
                    "insert into JBClient (ClientNo, ClientCode, ClientName, KHSoureceNo) values "
                    "('C1', 'c1', '客户一', 'K1'), ('C2', 'c2', '客户二', 'K1'), ('C3', 'c3', '客户三', 'K1'), "
                    "('C4', 'c4', '客户四', 'K2')");
    auto w = open(QStringLiteral("TfrmQryClientSource"));
    // The cast gives null for a window that is no chart, and the check then stops the test before
    // pnlChart is used.
    auto* chart = qobject_cast<TfrmRootQryChart*>(w.get());
    QVERIFY(chart);
    QCOMPARE(chart->pnlChart->Series2Labels->categories(), (QStringList{"展会", "网络"}));
    // Bars are gathered in axis order, so the value at i belongs to the category at i: 3 customers
    // for the first source, 1 for the second. Whole counts are exact in a double, so plain
    // equality will do.
    QList<double> bars;
    for (int i = 0; i < chart->pnlChart->Series2Bars->count(); ++i)
        bars << chart->pnlChart->Series2Bars->at(i);
    QCOMPARE(bars, (QList<double>{3, 1}));
    QCOMPARE(w->dbgReport->footerValue(QStringLiteral("Qty")), QStringLiteral("4"));
    QVERIFY(!w->toolButtonVisible(w->suitbAdd));
}

// The test uses key just to choose which figures to check, while detailKey names the detail column
// to read. firstLines belongs to customer CL1 and secondLines to CL2.
void TestFinanceQueries::clientSummariesDrillIntoOneRow_data()
{
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("detailKey");
    QTest::addColumn<QStringList>("firstLines");
    QTest::addColumn<QStringList>("secondLines");
    QTest::newRow("sale chances") << "TfrmQryClientChanceTotal" << "SaleChanceNo" << "frmQryClientChanceDetail"
                                  << "GoodsCode" << QStringList{"G-01", "G-02"} << QStringList{"G-01"};
    QTest::newRow("contacts") << "TfrmQryClientLinkTotal" << "ClientNo" << "frmQryClientLinkDetail" << "Content"
                              << QStringList{"电话", "拜访"} << QStringList{"邮件"};
}

void TestFinanceQueries::clientSummariesDrillIntoOneRow()
{
    QFETCH(QString, summary);
    QFETCH(QString, key);
    QFETCH(QString, detail);
    QFETCH(QString, detailKey);
    QFETCH(QStringList, firstLines);
    QFETCH(QStringList, secondLines);
    ExecPlain(db(), kClientRelations);
    auto w = open(summary);
    QVERIFY(w);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(column(*w, "ClientCode"), (QStringList{"CL1", "CL2"}));
    // The footers of the chances add up to 1000 + 400 = 1400 and 30 + 5 = 35. The contact summary
    // counts records instead, two for CL1 and one for CL2.
    if (key == QLatin1String("SaleChanceNo")) {
        QCOMPARE(w->dbgReport->footerValue(QStringLiteral("PreAmount")), QStringLiteral("1400.00"));
        QCOMPARE(w->dbgReport->footerValue(QStringLiteral("DiffAmount")), QStringLiteral("35.00"));
    } else {
        QCOMPARE(column(*w, "LinkCount"), (QStringList{"2", "1"}));
    }
    // The customer code narrows the summary.
    typeFilter(*w, "ClientCode", QStringLiteral("l2"));
    // The lower-case fragment l2 must find CL2, so the filter matches inside the code and ignores
    // case.
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(column(*w, "ClientCode"), QStringList{"CL2"});
    // Cleared again because the drill on CL1 needs that row back in the grid.
    typeFilter(*w, "ClientCode", QString());
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(w->rowCount(), 2);

    // Shared by both drills. A QCOMPARE that fails in here returns from the lambda alone: the
    // failure is recorded, but the test goes on. Both lists are sorted because the order of the
    // lines is not part of the check; expected is a copy, so the caller's list keeps its order.
    const auto lines = [&](QStringList expected, const char* code, const char* name) {
        const QList<TfrmRootReport*> details = w->findChildren<TfrmRootReport*>(detail);
        QCOMPARE(details.size(), 1);
        TfrmRootReport& d = *details.first();
        QStringList shown = column(d, detailKey.toUtf8().constData());
        shown.sort();
        expected.sort();
        QCOMPARE(shown, expected);
        QCOMPARE(d.filterText(d.filterControl(QStringLiteral("ClientCode"))), QLatin1String(code));
        QCOMPARE(d.filterText(d.filterControl(QStringLiteral("ClientName"))), QString::fromUtf8(name));
    };
    doubleClickFoundRow(*w, rowOf(*w, "ClientCode", QStringLiteral("CL1")));
    lines(firstLines, "CL1", "华联超市");
    // A second drill replaces the detail.
    doubleClickFoundRow(*w, rowOf(*w, "ClientCode", QStringLiteral("CL2")));
    // The lambda again expects a single detail of that name, so the first one must be gone and not
    // merely hidden.
    lines(secondLines, "CL2", "联华便利");
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
}

// X9 drills to its own single document. The item e1 was booked by six documents, two each in
// XSExpense, JHExpense and CWExpense, and its detail must gather them all.
void TestFinanceQueries::documentSummariesDrillIntoTheirLines_data()
{
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("other expense documents") << "TfrmQryCWExpenseTotal" << "X9" << "frmQryCWExpenseDetail" << QStringList{"X9"};
    QTest::newRow("expense items") << "TfrmQryExpenseTotal" << "e1" << "frmQryExpenseDetail"
                                   << QStringList{"XF-1", "77", "CF-1", "JX2", "QF-1", "X9"};
}

void TestFinanceQueries::documentSummariesDrillIntoTheirLines()
{
    QFETCH(QString, summary);
    QFETCH(QString, row);
    QFETCH(QString, detail);
    QFETCH(QStringList, lines);
    ExecPlain(db(), kExpenses);
    auto w = open(summary);
    QVERIFY(w);
    // The summary with CW in its name lists documents, found by OrderNo; the other lists expense
    // items, found by ExpenseCode. The table's row value must be of the matching kind.
    const char* key = summary.contains(QLatin1String("CW")) ? "OrderNo" : "ExpenseCode";
    doubleClickFoundRow(*w, rowOf(*w, key, row));
    const QList<TfrmRootReport*> details = w->findChildren<TfrmRootReport*>(detail);
    QCOMPARE(details.size(), 1);
    QStringList shown = column(*details.first(), "OrderNo");
    shown.sort();
    // QFETCH made lines a local copy, so sorting it leaves the table alone. With both sides
    // sorted, the order the database returns does not matter.
    lines.sort();
    QCOMPARE(shown, lines);
    QCOMPARE(details.first()->filterText(details.first()->filterControl(QStringLiteral("OrderDate"), 32)), QStringLiteral("2026-12-31"));
}

void TestFinanceQueries::priceAnalysesAskForTheirDates_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QStringList>("orders");
    QTest::newRow("purchase") << "TfrmQryCKJHCheckAlas" << "请选择开始日期和结束日期！" << QStringList{"JH-M", "JH-O"};
    QTest::newRow("sales") << "TfrmQryCKXSCheckAlas" << "请选择【开始日期】" << QStringList{"XS-M", "XS-O"};
}

void TestFinanceQueries::priceAnalysesAskForTheirDates()
{
    QFETCH(QString, query);
    QFETCH(QString, asked);
    QFETCH(QStringList, orders);
    ExecPlain(db(), kMobile);
    auto w = open(query);
    QVERIFY(w);
    QCOMPARE(column(*w, "OrderNo"), orders);
    typeFilter(*w, "GoodsCode", QStringLiteral("G-0"));
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(column(*w, "OrderNo"), orders);
    typeFilter(*w, "GoodsCode", QStringLiteral("H-0"));
    // H-0 fits no goods code. The empty grid shows that the filter takes part in the query, which
    // the G-0 step alone, matching G-01 on both orders, could not.
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(w->rowCount(), 0);
    typeFilter(*w, "GoodsCode", QString());
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(column(*w, "OrderNo"), orders);
    // Without a begin date the window asks and keeps what it shows.
    w->setFilterText(w->filterControl(QStringLiteral("OrderDate"), 31), QString());
    QTest::keyClick(w.get(), Qt::Key_F5);
    // One text in all, so the earlier queries raised none, not even the one without a result.
    QCOMPARE(boxes->messages(), QStringList{asked});
    QCOMPARE(column(*w, "OrderNo"), orders);
}

BRIMTEK_QTEST_MAIN(TestFinanceQueries)
#include "tst_financequeries.moc"
