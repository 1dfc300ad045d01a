// The production queries over one production chain of their own: the figures that
// matter as one table (orders' progress, receipts by goods and workshop, materials
// issued, returned and consumed in the period, issue documents); the drill from the
// goods receipt summary to that goods' orders of the period, to the order's lines and
// to the order; the workshop summary's drill showing every workshop's orders with the
// workshop edit filled; the two parameter windows opening empty and asking for dates.
#include "DataRoutines.h"
#include "Decimal.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "QtTestMain.h"
#include "QueryFixture.h"
#include "QueriesInstall.h"
#include "QueryPeriods.h"
#include "RecordingMessageBoxes.h"
#include "RootReport.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QAbstractProxyModel>
#include <QCalendarWidget>
#include <QTableView>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>
#include <memory>

using queryfixture::column;
using queryfixture::doubleClickFoundRow;
using queryfixture::open;
using queryfixture::rowOf;

namespace {

// Plan PL1 of 100 kits, ordered 70 in workshop one (35 received) and 30 in workshop two;
// an order of last month. Material A: 140 issued, 20 returned, 70 consumed by the
// receipt; an issue not audited yet counts nothing; workshop two took 10 of B.
const char* const kChain =
    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CombineFlag) values "
    "('P', 'KIT-01', '工具套装', '套', 1), ('A', 'MAT-A', '钢材', 'kg', 1), ('B', 'MAT-B', '胶带', '米', 1);"
    "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) values "
    "('W1', 'w1', '一车间', 0, 'W1'), ('W2', 'w2', '二车间', 0, 'W2');"
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', '总仓');"
    "insert into SCMPlan (OrderNo, OrderDate, GoodsNo, Quantity, ManuQuantity, CheckFlag) values "
    "('PL1', '2026-12-01', 'P', 100, 100, 1);"
    "insert into SCManuOrder (OrderNo, OrderDate, DepartmentNo, GoodsNo, Quantity, InStoreQty, MPlanOrderNo, CheckFlag) values "
    "('MO1', '2026-12-02', 'W1', 'P', 70, 35, 'PL1', 1), ('MO2', '2026-12-03', 'W2', 'P', 30, 0, 'PL1', 1),"
    "('MO0', '2026-11-20', 'W1', 'P', 10, 10, null, 1);"
    "insert into SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, TakeQuantity, UsedQty) values "
    "('MO1', 1, 'A', 140, 120, 70), ('MO2', 1, 'B', 15, 10, 0);"
    "insert into SCTakeMaterial (OrderNo, OrderDate, StoreNo, DepartmentNo, CKAmount, CheckFlag) values "
    "('TM1', '2026-12-04', 'S1', 'W1', 1400, 1), ('TM2', '2026-12-05', 'S1', 'W1', 50, 0), ('TM3', '2026-12-05', 'S1', 'W2', 20, 1);"
    "insert into SCTakeMaterialDetail (OrderNo, SerialNo, GoodsNo, Quantity, RelatedOrderNo, OrderSerialNo) values "
    "('TM1', 1, 'A', 140, 'MO1', 1), ('TM2', 1, 'A', 5, 'MO1', 1), ('TM3', 1, 'B', 10, 'MO2', 1);"
    "insert into SCReturnMaterial (OrderNo, OrderDate, StoreNo, DepartmentNo, CKAmount, CheckFlag) values "
    "('TR1', '2026-12-06', 'S1', 'W1', 200, 1);"
    "insert into SCReturnMaterialDetail (OrderNo, SerialNo, GoodsNo, Quantity, RelatedOrderNo, OrderSerialNo) values "
    "('TR1', 1, 'A', 20, 'MO1', 1);"
    "insert into SCInStoreOrder (OrderNo, OrderDate, StoreNo, DepartmentNo, ManuOrderNo, GoodsNo, Quantity, CKPrice, CKAmount, "
    "CheckFlag) values ('RK1', '2026-12-07', 'S1', 'W1', 'MO1', 'P', 35, 20, 700, 1);"
    "insert into SCInStoreOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, RelatedOrderNo, OrderSerialNo) values "
    "('RK1', 1, 'A', 70, 'MO1', 1)";

} // namespace

// The tests share the production chain that init() loads and follow it through summary, detail and
// order windows. As OrderDate's second argument, 31 picks the begin date edit and 32 the end date
// edit.
class TestProductionQueries : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void figures_data();
    void figures();
    void goodsReceiptsDrillToTheOrderItself();
    void workshopDrillShowsItsWorkshopWithItsEditFilled();
    void parameterWindowsOpenEmptyAndAskForDates_data();
    void parameterWindowsOpenEmptyAndAskForDates();

private:
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    // An empty date edit: the clerk opens its calendar, moves to the day and presses Enter.
    static void pickDate(TfrmRootReport& w, int op, const QDate& date)
    {
        auto* d = qobject_cast<QDateEdit*>(w.filterControl(QStringLiteral("OrderDate"), op));
        QVERIFY(d);
        d->setFocus();
        // The edit's drop-down button lies at its right edge, so the click goes six pixels in from
        // there at half height. Further left it would land in the text and open no calendar.
        QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(d->width() - 6, d->height() / 2));
        QCalendarWidget* calendar = d->calendarWidget();
        QVERIFY(calendar);
        QTRY_VERIFY(calendar->isVisible());
        calendar->setSelectedDate(date);
        // This is the object name of the day table inside Qt's own QCalendarWidget. Enter has to
        // go to that table, which accepts the selected day and closes the popup; setSelectedDate()
        // alone leaves it open.
        auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(days);
        QTest::keyClick(days, Qt::Key_Return);
        QTRY_VERIFY(!calendar->isVisible());
        QCOMPARE(w.filterText(d), date.toString(QStringLiteral("yyyy-MM-dd")));
    }
    // Searches at any depth below the given window and returns null if nothing has opened, so
    // callers check the result first. Each detail belongs to the window it was drilled from, so a
    // chain passes the previous detail on.
    static TfrmRootReport* drilled(TfrmRootReport& from, const char* objectName)
    {
        return from.findChild<TfrmRootReport*>(QLatin1String(objectName));
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    // True while the registered order window is the test's own probe. It decides whether cleanup()
    // removes the factory and whether the probe's records can be checked.
    bool probeRegistered_ = false;
};

// Loads the chain for each test and table row anew. Document windows are installed before the test
// body runs, so goodsReceiptsDrillToTheOrderItself can tell whether an order window is already
// registered.
void TestProductionQueries::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    GLanguageFlag = 0;
    QueryServerTime() = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 0)); };
    ExecPlain(db(), kChain);
    InstallDocumentWindows();
    InstallQueryWindows();
}

void TestProductionQueries::cleanup()
{
    // The probe's factory holds a reference to a local variable of the finished test, so it must
    // not outlive that test. A factory the test did not register stays in place.
    if (probeRegistered_)
        UnregisterWindowFactory(QStringLiteral("TfrmSCManuOrder"));
    probeRegistered_ = false;
    GLanguageFlag = 0;
    QueryServerTime() = [] { return GetServerTime(); };
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestProductionQueries::figures_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QStringList>("columns");   // "Field=v1|v2" in the rows' order
    QTest::newRow("plans") << "TfrmQrySCMPDetail" << QStringList{"OrderNo=PL1", "Quantity=100", "ManuQuantity=100"};
    // MO0 is dated 20 November and falls before the period. Unfinished is ordered less received:
    // 70 - 35 = 35 for MO1 and 30 - 0 = 30 for MO2.
    QTest::newRow("orders of the month")
        << "TfrmQrySCManuDetail"
        << QStringList{"OrderNo=MO1|MO2", "JGQuantity=70|30", "InStoreQty=35|0", "UnFinishQty=35|30"};
    QTest::newRow("order lines") << "TfrmQrySCManuDetail_TT"
                                 << QStringList{"OrderNo=MO1|MO2", "MGoodsCode=MAT-A|MAT-B", "TakeQuantity=120|10", "UsedQty=70|0"};
    // The kit's two orders fold into one row: 70 + 30 = 100 ordered, 35 received, 100 - 35 = 65
    // open.
    QTest::newRow("receipts by goods")
        << "TfrmQrySCInStoreGoodsTotal" << QStringList{"GoodsCode=KIT-01", "JGQuantity=100", "InStoreQty=35", "UnFinishQty=65"};
    QTest::newRow("receipts by workshop")
        << "TfrmQrySCInStoreDepTotal"
        << QStringList{"DepartmentName=一车间|二车间", "JGQuantity=70|30", "InStoreQty=35|0", "UnFinishQty=35|30"};
    QTest::newRow("receipt documents") << "TfrmQrySCInStoreTotal" << QStringList{"OrderNo=RK1", "Quantity=35", "CKAmount=700"};
    // The 5 of TM2 are not audited, so A shows 140 and not 145. TR1 gives the 20 returned and RK1
    // the 70 used.
    QTest::newRow("materials by goods") << "TfrmQrySCTakeGoodsTotal"
                                        << QStringList{"GoodsCode=MAT-A|MAT-B", "TakeQty=140|10", "ReturnQty=20|0", "UsedQty=70|0"};
    QTest::newRow("materials by workshop")
        << "TfrmQrySCTakeDepGoodsTotal"
        << QStringList{"DepartmentName=一车间|二车间", "GoodsCode=MAT-A|MAT-B", "TakeQty=140|10", "ReturnQty=20|0", "UsedQty=70|0"};
    // Unlike the material totals, the list of documents includes the unaudited TM2 and tells it
    // apart by CheckStatus.
    QTest::newRow("issue documents") << "TfrmQryTakeMateriTotal"
                                     << QStringList{"OrderNo=TM1|TM2|TM3", "Quantity=140|5|10", "CheckStatus=已审核|未审核|已审核"};
    QTest::newRow("return lines") << "TfrmQryTakeReMaterialDetail" << QStringList{"OrderNo=TR1", "GoodsCode=MAT-A", "Quantity=20"};
}

void TestProductionQueries::figures()
{
    QFETCH(QString, className);
    QFETCH(QStringList, columns);
    auto w = open(className);
    QVERIFY(w);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    // An empty statement means the window ran no query on opening and waits for its dates; the
    // other windows already show the default period.
    if (w->statement().isEmpty()) {
        // A parameter window: the clerk types the month and asks.
        pickDate(*w, 31, QDate(2026, 12, 1));
        pickDate(*w, 32, QDate(2026, 12, 31));
        QTest::mouseClick(w->suiBtQuery, Qt::LeftButton);
        QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    }
    for (const QString& c : columns) {
        // The part before the first = is the field, the rest the expected values:
        // "UnFinishQty=35|30" wants that column to read 35, then 30. Joining the column the same
        // way also checks the number and order of rows, since an extra row would lengthen the
        // text.
        const QString field = c.section(QLatin1Char('='), 0, 0);
        QCOMPARE(column(*w, field).join(QLatin1Char('|')), c.section(QLatin1Char('='), 1));
    }
}

// Receipts by goods → that goods' orders of the period (last month's left out) with the
// goods in the edits → the order's lines → the order.
void TestProductionQueries::goodsReceiptsDrillToTheOrderItself()
{
    int opened = 0;
    // Without a registered order window, a plain widget takes its place and records the number
    // handed to it. An existing registration is used as it is.
    if (!WindowFactoryFor(QStringLiteral("TfrmSCManuOrder"))) {
        RegisterWindowFactory(QStringLiteral("TfrmSCManuOrder"), [&opened](QWidget* owner, const WindowHandOver& h) -> QWidget* {
            ++opened;
            // Owned by the window that opens it, so findChild() finds it there and it is destroyed
            // along with that window.
            auto* probe = new QWidget(owner, Qt::Window);
            probe->setObjectName(QStringLiteral("frmSCManuOrder"));
            probe->setProperty("billNo", h.openBillNo);
            return probe;
        });
        probeRegistered_ = true;
    }
    auto w = open(QStringLiteral("TfrmQrySCInStoreGoodsTotal"));
    doubleClickFoundRow(*w, rowOf(*w, "GoodsCode", "KIT-01"));
    TfrmRootReport* orders = drilled(*w, "frmQrySCManuDetail");
    QVERIFY(orders);
    QCOMPARE(column(*orders, "OrderNo"), (QStringList{"MO1", "MO2"}));
    QCOMPARE(orders->filterText(orders->filterControl("GoodsCode")), QStringLiteral("KIT-01"));
    QCOMPARE(orders->filterText(orders->filterControl("GoodsName")), QStringLiteral("工具套装"));
    QCOMPARE(orders->filterText(orders->filterControl("OrderDate", 31)), QStringLiteral("2026-12-01"));
    doubleClickFoundRow(*orders, rowOf(*orders, "OrderNo", "MO1"));
    TfrmRootReport* lines = drilled(*orders, "frmQrySCManuDetail_TT");
    QVERIFY(lines);
    // MO2 has a line of MAT-B; its absence shows that the drill kept to MO1.
    QCOMPARE(column(*lines, "MGoodsCode"), QStringList{"MAT-A"});
    QVERIFY(lines->tbC->isEnabled());
    doubleClickFoundRow(*lines, 0);
    auto* order = lines->findChild<QWidget*>(QStringLiteral("frmSCManuOrder"));
    QVERIFY(order);
    // The counter and the billNo property come from the probe, so they are checked just when it is
    // in use. One double click must open one window.
    if (probeRegistered_) {
        QCOMPARE(opened, 1);
        QCOMPARE(order->property("billNo").toString(), QStringLiteral("MO1"));
    }
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
}

// Workshop two's row: the kit's orders of that workshop only (the row's own figures), the
// workshop edit filled; the query button keeps the same orders.
void TestProductionQueries::workshopDrillShowsItsWorkshopWithItsEditFilled()
{
    auto w = open(QStringLiteral("TfrmQrySCInStoreDepTotal"));
    doubleClickFoundRow(*w, rowOf(*w, "DepartmentName", "二车间"));
    TfrmRootReport* orders = drilled(*w, "frmQrySCManuDetail");
    QVERIFY(orders);
    QCOMPARE(column(*orders, "OrderNo"), QStringList{"MO2"});
    QCOMPARE(orders->filterText(orders->filterControl("DepartmentName")), QStringLiteral("二车间"));
    // The button queries again from the edits, so the edit filled by the drill must restrict the
    // list as the drill did.
    QTest::mouseClick(orders->suiBtQuery, Qt::LeftButton);
    QCOMPARE(column(*orders, "OrderNo"), QStringList{"MO2"});
}

void TestProductionQueries::parameterWindowsOpenEmptyAndAskForDates_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("texts");   // parameters after the two dates
    // Together with the two dates, the statements take 2 + 2 = 4 and 2 + 4 = 6 values.
    QTest::newRow("goods") << "TfrmQrySCTakeGoodsTotal" << 2;
    QTest::newRow("workshop") << "TfrmQrySCTakeDepGoodsTotal" << 4;
}

void TestProductionQueries::parameterWindowsOpenEmptyAndAskForDates()
{
    QFETCH(QString, className);
    QFETCH(int, texts);
    auto w = open(className);
    QCOMPARE(w->rowCount(), 0);
    QVERIFY(boxes->messages().isEmpty());
    QCOMPARE(w->filterText(w->filterControl("OrderDate", 31)), QString());
    QCOMPARE(w->filterText(w->filterControl("OrderDate", 32)), QString());
    QVERIFY(!w->toolButtonVisible(w->suitbAdd));
    QTest::mouseClick(w->suiBtQuery, Qt::LeftButton);
    QCOMPARE(boxes->messages(), QStringList{"请选择【开始日期】"});
    pickDate(*w, 31, QDate(2026, 12, 1));
    QTest::mouseClick(w->suiBtQuery, Qt::LeftButton);
    // Messages add up, so the newest one is read. With the begin date set, the window moves on to
    // asking for the end date.
    QCOMPARE(boxes->messages().last(), QStringLiteral("请选择【结束日期】"));
    QCOMPARE(w->rowCount(), 0);
    pickDate(*w, 32, QDate(2026, 12, 31));
    QTest::mouseClick(w->suiBtQuery, Qt::LeftButton);
    // Still the two requests from before, so the query with both dates raised no third message.
    QCOMPARE(boxes->messages().size(), 2);
    QVERIFY(w->rowCount() > 0);
    // Both dates, then the goods (and workshop) texts, every one empty.
    const QVariantList values = w->statementValues();
    QCOMPARE(values.size(), 2 + texts);
    QCOMPARE(values.at(0).toDate(), QDate(2026, 12, 1));
    QCOMPARE(values.at(1).toDate(), QDate(2026, 12, 31));
    // Texts left blank stay in the list, so each parameter keeps its position. toString() gives an
    // empty text for a null value too, so either form passes.
    for (int i = 2; i < values.size(); ++i)
        QCOMPARE(values.at(i).toString(), QString());
}

// The .moc include after this is needed because the class with Q_OBJECT is defined in a .cpp and
// not in a header.
BRIMTEK_QTEST_MAIN(TestProductionQueries)
#include "tst_productionqueries.moc"
