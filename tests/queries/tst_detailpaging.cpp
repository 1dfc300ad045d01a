// The line details page by their lines' own key, the document number and the serial:
// every line once and in order, forwards and (after a new query) backwards, as they open
// and after a click on a title whose column ties and holds empty cells; and the page each
// detail reads is a range of its line table's primary key index, never a sort of every
// line of the period.
#include "DataSet.h"
#include "DbError.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "QtTestMain.h"
#include "QueryPeriods.h"
#include "QueriesInstall.h"
#include "RecordingMessageBoxes.h"
#include "RootReport.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace {

// Forty documents of each kind a week's hours apart from late November into December,
// their eleven lines stored in no particular order; amounts repeat and one line in
// eleven has none.
const char* const kLines =
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('ST1', 'n1', '北仓'), ('ST2', 's1', '南仓');"
    "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values ('S1', 'SP1', '东方纸业');"
    "insert into JBClient (ClientNo, ClientCode, ClientName) values ('C1', 'CL1', '华联超市');"
    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) values "
    "('Q1', 'Q4-001', '复印纸', '包'), ('Q2', 'Q4-002', '复印纸', '包'), ('Q3', 'Q4-0010', '复印纸', '包');"
    "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, CheckFlag) "
    "select 'JH-' || lpad(d::text, 3, '0'), timestamp '2026-11-28' + d * interval '7 hours', 'S1', 'ST1', 1, d % 2 "
    "from generate_series(1, 40) d;"
    "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Price, BuyAmount, TaxAmount, Amount) "
    "select h.OrderNo, s, 'Q' || (s % 3 + 1), case when s = 2 then 'ST2' end, s, 2, 2 * s, 0, "
    "case when s = 7 then null else (s % 4) * 10 end from CKJHCheck h cross join generate_series(1, 11) s "
    "order by md5(h.OrderNo || s);"
    "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, CheckFlag) "
    "select 'XS-' || lpad(d::text, 3, '0'), timestamp '2026-11-28' + d * interval '7 hours', 'C1', 'ST1', 1, d % 2 "
    "from generate_series(1, 40) d;"
    "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Price, SaleAmount, TaxAmount, Amount) "
    "select h.OrderNo, s, 'Q' || (s % 3 + 1), case when s = 2 then 'ST2' end, s, 2, 2 * s, 0, "
    "case when s = 7 then null else (s % 4) * 10 end from CKXSCheck h cross join generate_series(1, 11) s "
    "order by md5(h.OrderNo || s)";

// The value as the server reads it back in a statement's text (the plan is asked for
// the statement with its values in place).
QString Literal(const QVariant& v)
{
    const QVariant s = SqlValue(v);
    switch (s.metaType().id()) {
    case QMetaType::QDateTime:
        return QStringLiteral("'") + s.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + u'\'';
    case QMetaType::QDate:
        return QStringLiteral("'") + s.toDate().toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return s.toString();
    default:
        return QStringLiteral("'") + s.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    }
}

} // namespace

class TestDetailPaging : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void eachDetailReadsAPageFromItsLinesIndex_data();
    void eachDetailReadsAPageFromItsLinesIndex();
    void everyLineOnceInOrderBothWays_data();
    void everyLineOnceInOrderBothWays();

private:
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    std::unique_ptr<TfrmRootReport> open(const QString& className)
    {
        std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(className, nullptr));
        if (w) {
            w->resize(1000, 600);
            w->show();
        }
        return w;
    }
    static bool waitForCount(TfrmRootReport& w)
    {
        QSignalSpy arrived(w.dtsReport, &PagedQueryModel::rowCountArrived);
        return w.dtsReport->rowCountKnown() || arrived.wait(30000);
    }
    // A click on the title of a column, as the clerk gives it.
    static void clickTitle(TfrmRootReport& w, const QString& field)
    {
        const int column = w.dtsReport->fieldIndex(field);
        QVERIFY(column >= 0);
        QHeaderView* header = w.dbgReport->horizontalHeader();
        w.dbgReport->scrollTo(w.dbgReport->model()->index(0, column));
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    static QString line(TfrmRootReport& w, int row)
    {
        return w.value(row, QStringLiteral("OrderNo")).toString() + u'/' + w.value(row, QStringLiteral("SerialNo")).toString();
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
};

void TestDetailPaging::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    GLanguageFlag = 0;
    QueryServerTime() = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 0)); };
    InstallQueryWindows();
    ExecPlain(db(), kLines);
    ExecPlain(db(), "analyze");
}

void TestDetailPaging::cleanup()
{
    QueryServerTime() = [] { return GetServerTime(); };
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PagedQueryModel::closeReadConnections();
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestDetailPaging::eachDetailReadsAPageFromItsLinesIndex_data()
{
    QTest::addColumn<QString>("window");
    for (const char* w : {"TfrmQryJHOrderDetail", "TfrmQryJHReturnOrderDetail", "TfrmQryXSOrderDetail",
                          "TfrmQryXSReOrderDetail", "TfrmQryJHExpenseDetail", "TfrmQryJHPayDetail", "TfrmQryXSExpenseDetail",
                          "TfrmQryXSReceiveDetail", "TfrmQryCKJHCheckDetail", "TfrmQryCKXSCheckDetail", "TfrmQryCKMoveDetail",
                          "TfrmQryCKOtherInOutDetail", "TfrmQryCKCombineDetail", "TfrmQryCKDepartDetail", "TfrmQryCKLoseDetail",
                          "TfrmQryJHOrderFinish", "TfrmQryJHReOrderFinish", "TfrmQryXSOrderFinish", "TfrmQryXSReOrderFinish"})
        QTest::newRow(w) << QString::fromLatin1(w);
}

void TestDetailPaging::eachDetailReadsAPageFromItsLinesIndex()
{
    QFETCH(QString, window);
    auto w = open(window);
    QVERIFY(w);
    QCOMPARE(w->dtsReport->keyFields(), (QStringList{QStringLiteral("OrderNo"), QStringLiteral("SerialNo")}));
    QVERIFY2(w->dtsReport->fieldIndex(QStringLiteral("SerialNo")) >= 0, "the rows carry the serial of their line");
    // With sorting all but forbidden, the plan of the first page still has no sort in it
    // only when an index gives the rows in the order asked.
    QString sql = w->dtsReport->orderedStatement() + QStringLiteral(" limit 64");
    for (const QVariant& v : w->dtsReport->statementValues())
        sql.replace(sql.indexOf(u'?'), 1, Literal(v));
    ExecPlain(db(), "set enable_sort = off");
    ExecPlain(db(), "set enable_incremental_sort = off");
    ExecPlain(db(), "set enable_seqscan = off");
    QStringList plan;
    QSqlQuery q = ExecQuery(db(), QStringLiteral("explain ") + sql);
    while (q.next())
        plan << q.value(0).toString();
    ExecPlain(db(), "reset all");
    QVERIFY2(!plan.join(u'\n').contains(QStringLiteral("Sort")), qPrintable(plan.join(u'\n')));
}

void TestDetailPaging::everyLineOnceInOrderBothWays_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("order");
    const QString jh = QStringLiteral("TfrmQryCKJHCheckDetail"), xs = QStringLiteral("TfrmQryCKXSCheckDetail");
    QTest::newRow("received, as opened") << jh << "CKJHCheck" << 0 << "b.OrderNo, b.SerialNo";
    QTest::newRow("received, amount up") << jh << "CKJHCheck" << 1 << "b.Amount asc nulls last, b.OrderNo, b.SerialNo";
    QTest::newRow("received, amount down") << jh << "CKJHCheck" << 2 << "b.Amount desc nulls first, b.OrderNo, b.SerialNo";
    QTest::newRow("delivered, as opened") << xs << "CKXSCheck" << 0 << "b.OrderNo, b.SerialNo";
    QTest::newRow("delivered, amount down") << xs << "CKXSCheck" << 2 << "b.Amount desc nulls first, b.OrderNo, b.SerialNo";
}

void TestDetailPaging::everyLineOnceInOrderBothWays()
{
    QFETCH(QString, window);
    QFETCH(QString, header);
    QFETCH(int, clicks);
    QFETCH(QString, order);
    QStringList expected;
    QSqlQuery q = ExecQuery(db(), QStringLiteral("select b.OrderNo || '/' || b.SerialNo from %1 h join %1Detail b on b.OrderNo = "
                                                 "h.OrderNo where h.OrderDate >= '2026-12-01' and h.OrderDate < '2027-01-01' "
                                                 "order by %2")
                                      .arg(header, order));
    while (q.next())
        expected << q.value(0).toString();
    auto w = open(window);
    QVERIFY(w);
    QVERIFY(expected.size() > 4 * w->dtsReport->pageSize());   // several pages each way
    for (int i = 0; i < clicks; ++i)
        clickTitle(*w, QStringLiteral("Amount"));
    QVERIFY(waitForCount(*w));
    QCOMPARE(w->rowCount(), expected.size());
    QStringList forwards;
    for (int r = 0; r < w->rowCount(); ++r)
        forwards << line(*w, r);
    QCOMPARE(forwards, expected);

    // Queried again (F5): the title's order stays, and read from the last line back.
    QTest::keyClick(w.get(), Qt::Key_F5);
    QVERIFY(waitForCount(*w));
    QCOMPARE(w->rowCount(), expected.size());
    QStringList backwards;
    for (int r = w->rowCount() - 1; r >= 0; --r)
        backwards.prepend(line(*w, r));
    QCOMPARE(backwards, expected);
}

BRIMTEK_QTEST_MAIN(TestDetailPaging)
#include "tst_detailpaging.moc"
