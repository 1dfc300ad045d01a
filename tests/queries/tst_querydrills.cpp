// Every summary row that drills opens a detail that sums to it. The fixture sets the
// traps a drill by look falls into: three goods, two suppliers, two clients and two
// salesmen share a name; a goods code and a partner code begin another; a line is stored
// in another store than its document's header names; documents sit on the first minute
// and the last minute of the month, and one just before it. Each summary is read as it
// opens and again filtered on each store, and every row is opened by a double click.
#include "DataRoutines.h"
#include "DbError.h"
#include "Decimal.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Main/MainCommands.h"
#include "QtTestMain.h"
#include "QueryPeriods.h"
#include "QueriesInstall.h"
#include "RecordingMessageBoxes.h"
#include "RootReport.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QAbstractProxyModel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace {

const char* const kTraps =
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('ST1', 'n1', '北仓'), ('ST2', 's1', '南仓');"
    "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, PreAmount) values "
    "('S1', 'SP1', '东方纸业', 100), ('S2', 'SP2', '东方纸业', 0), ('S3', 'SP10', '南方文具', 0);"
    "insert into JBClient (ClientNo, ClientCode, ClientName, PreAmount) values "
    "('C1', 'CL1', '华联超市', 50), ('C2', 'CL2', '华联超市', 0), ('C3', 'CL10', '百货大楼', 0);"
    "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName) values ('E1', 'Y1', '张三'), ('E2', 'Y2', '张三');"
    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) values "
    "('Q1', 'Q4-001', '复印纸', '包'), ('Q2', 'Q4-002', '复印纸', '包'), ('Q3', 'Q4-0010', '复印纸', '包');"
    // Goods received: on the month's first minute with a line in the other store, on its
    // last minute, a return, one just before the month and one not audited.
    "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, EmployeeNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
    "('JH-0', '2026-11-30 23:59', 'S1', 'E1', 'ST1', 1, 200, 1),"
    "('JH-1', '2026-12-01 00:00', 'S1', 'E1', 'ST1', 1, 69.50, 1),"
    "('JH-2', '2026-12-31 23:59', 'S2', 'E2', 'ST2', 1, 22, 1),"
    "('JH-3', '2026-12-10', 'S3', null, 'ST1', 2, 4, 1),"
    "('JH-4', '2026-12-11', 'S3', 'E1', 'ST1', 1, 9, 0);"
    "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Price, BuyAmount, TaxAmount, Amount, CKAmount) values "
    "('JH-0', 1, 'Q1', null, 100, 2, 200, 0, 200, 200),"
    "('JH-1', 1, 'Q1', null, 10, 2, 20, 2.60, 22.60, 20), ('JH-1', 2, 'Q3', 'ST2', 30, 1.50, 45, 5.85, 50.85, 45),"
    "('JH-1', 3, 'Q2', null, 3, 2, 6, 0, 6, 6),"
    "('JH-2', 1, 'Q1', null, 7, 2, 14, 0, 14, 14), ('JH-2', 2, 'Q2', 'ST1', 4, 2, 8, 0, 8, 8),"
    "('JH-3', 1, 'Q3', null, 2, 2, 4, 0, 4, 4),"
    "('JH-4', 1, 'Q1', null, 9, 1, 9, 0, 9, 9);"
    "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, EmployeeNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
    "('XS-0', '2026-11-30 23:59', 'C1', 'E1', 'ST1', 1, 30, 1),"
    "('XS-1', '2026-12-01 00:00', 'C1', 'E1', 'ST1', 1, 45, 1),"
    "('XS-2', '2026-12-31 23:59', 'C2', 'E2', 'ST2', 1, 25, 1),"
    "('XS-3', '2026-12-12', 'C3', null, 'ST1', 2, 5, 1);"
    "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Price, SaleAmount, TaxAmount, Amount, CKPrice, CKAmount) values "
    "('XS-0', 1, 'Q1', null, 10, 3, 30, 0, 30, 2, 20),"
    "('XS-1', 1, 'Q1', 'ST2', 3, 5, 15, 1.95, 16.95, 2, 6), ('XS-1', 2, 'Q3', null, 6, 5, 30, 3.90, 33.90, 1.5, 9),"
    "('XS-2', 1, 'Q1', null, 4, 5, 20, 0, 20, 2, 8), ('XS-2', 2, 'Q2', 'ST1', 1, 5, 5, 0, 5, 2, 2),"
    "('XS-3', 1, 'Q3', null, 1, 5, 5, 0, 5, 1.5, 1.5);"
    "insert into JHPay (OrderNo, OrderDate, SupplierNo, PayType, Amount, CheckFlag) values "
    "('FK-1', '2026-12-31 23:59', 'S1', 1, 30, 1), ('FK-2', '2026-12-05', 'S3', 1, 1, 1);"
    "insert into XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount, CheckFlag) values "
    "('SK-1', '2026-12-01 00:00', 'C1', 1, 20, 1), ('SK-2', '2026-12-05', 'C3', 1, 2, 1)";

// A summary, its detail, the figures of a row and the detail's figures that make them:
// "A-B" is A less B summed over the detail's rows.
struct DrillCase {
    const char* summary;
    const char* detail;
    const char* rowKey;
    QStringList summaryFields;
    QStringList detailFields;
    int expectedRows;
};

QList<DrillCase> drillCases()
{
    const QStringList jh = {"Quantity", "BuyAmount", "TaxAmount", "Amount"};
    const QStringList xs = {"Quantity", "SaleAmount", "TaxAmount", "Amount"};
    return {
        {"TfrmQryCKSupplierTotal", "TfrmQryCKSupplierDetail", "SupplierNo", jh, jh, 3},
        {"TfrmQryCKGoodsTotal", "TfrmQryCKGoodsDetail", "GoodsNo", jh, jh, 3},
        {"TfrmQryCKEmployeeTotal", "TfrmQryCKEmployeeDetail", "EmployeeNo", jh, jh, 3},
        {"TfrmQryCKXSClientTotal", "TfrmQryCKXSClientDetail", "ClientNo", xs, xs, 3},
        {"TfrmQryCKXSGoodsTotal", "TfrmQryCKXSGoodsDetail", "GoodsNo", xs, xs, 3},
        {"TfrmQryCKXSEmployeeTotal", "TfrmQryCKXSEmployeeDetail", "EmployeeNo", xs, xs, 3},
        {"TfrmQryXSMLGoosTotal", "TfrmQryXSMLDetail", "GoodsNo", {"Amount", "CKAmount", "ProfitAmount"},
         {"Amount", "CKAmount", "ProfitAmount"}, 3},
        {"TfrmQryCKJHCheckTotal", "TfrmQryCKJHCheckDetail", "OrderNo", jh, jh, 4},
        {"TfrmQryCKXSCheckTotal", "TfrmQryCKXSCheckDetail", "OrderNo", xs, xs, 3},
        {"TfrmQryCKTotal", "TfrmQryCKDetail", "GoodsNo",
         {"EndQuantity-BeginQuantity", "EndAmount-BeginAmount"}, {"InQuantity-OutQuantity", "InAmount-OutAmount"}, 3},
        {"TfrmQryPayTotal", "TfrmQryPayDetail", "SupplierNo", {"HKAmount", "FKAmount"}, {"HKAmount", "FKAmount"}, 3},
        {"TfrmQryRecTotal", "TfrmQryRecDetail", "ClientNo", {"HKAmount", "SKAmount"}, {"HKAmount", "SKAmount"}, 3},
    };
}

// A summary's rows and footers as its own SQL over the base tables, written apart from the
// window's template: the key and then each figure, for December 2026.
struct FigureCase {
    const char* window;
    const char* key;
    QStringList figures;
    const char* sql;
};

#define DEC_JH "from CKJHCheck h join CKJHCheckDetail b on b.OrderNo = h.OrderNo " \
               "cross join lateral (select case when h.InOutTypeNo = 2 then -1 else 1 end as sg) x " \
               "where h.CheckFlag = 1 and h.OrderDate >= '2026-12-01' and h.OrderDate < '2027-01-01' "
#define DEC_XS "from CKXSCheck h join CKXSCheckDetail b on b.OrderNo = h.OrderNo " \
               "cross join lateral (select case when h.InOutTypeNo = 2 then -1 else 1 end as sg) x " \
               "where h.CheckFlag = 1 and h.OrderDate >= '2026-12-01' and h.OrderDate < '2027-01-01' "

QList<FigureCase> figureCases()
{
    const QStringList jh = {"Quantity", "BuyAmount", "TaxAmount", "Amount"};
    const QStringList xs = {"Quantity", "SaleAmount", "TaxAmount", "Amount"};
    return {
        {"TfrmQryCKSupplierTotal", "SupplierCode", jh,
         "select (select SupplierCode from JBSupplier where SupplierNo = h.SupplierNo), sum(sg * b.Quantity), "
         "sum(sg * b.BuyAmount), sum(sg * b.TaxAmount), sum(sg * b.Amount) " DEC_JH "group by h.SupplierNo"},
        {"TfrmQryCKGoodsTotal", "GoodsCode", jh,
         "select (select GoodsCode from JBGoods where GoodsNo = b.GoodsNo), sum(sg * b.Quantity), "
         "sum(sg * b.BuyAmount), sum(sg * b.TaxAmount), sum(sg * b.Amount) " DEC_JH "group by b.GoodsNo"},
        {"TfrmQryCKEmployeeTotal", "EmployeeCode", jh,
         "select coalesce((select EmployeeCode from JBEmployee where EmployeeNo = h.EmployeeNo), ''), sum(sg * b.Quantity), "
         "sum(sg * b.BuyAmount), sum(sg * b.TaxAmount), sum(sg * b.Amount) " DEC_JH "group by h.EmployeeNo"},
        {"TfrmQryCKJHStoreTotal", "StoreCode", jh,
         "select (select StoreCode from JBStore where StoreNo = coalesce(b.StoreNo, h.StoreNo)), sum(sg * b.Quantity), "
         "sum(sg * b.BuyAmount), sum(sg * b.TaxAmount), sum(sg * b.Amount) " DEC_JH "group by 1"},
        {"TfrmQryCKXSClientTotal", "ClientCode", xs,
         "select (select ClientCode from JBClient where ClientNo = h.ClientNo), sum(sg * b.Quantity), "
         "sum(sg * b.SaleAmount), sum(sg * b.TaxAmount), sum(sg * b.Amount) " DEC_XS "group by h.ClientNo"},
        {"TfrmQryCKXSGoodsTotal", "GoodsCode", xs,
         "select (select GoodsCode from JBGoods where GoodsNo = b.GoodsNo), sum(sg * b.Quantity), "
         "sum(sg * b.SaleAmount), sum(sg * b.TaxAmount), sum(sg * b.Amount) " DEC_XS "group by b.GoodsNo"},
        {"TfrmQryCKXSEmployeeTotal", "EmployeeCode", xs,
         "select coalesce((select EmployeeCode from JBEmployee where EmployeeNo = h.EmployeeNo), ''), sum(sg * b.Quantity), "
         "sum(sg * b.SaleAmount), sum(sg * b.TaxAmount), sum(sg * b.Amount) " DEC_XS "group by h.EmployeeNo"},
        {"TfrmQryCKXSStoreTotal", "StoreCode", xs,
         "select (select StoreCode from JBStore where StoreNo = coalesce(b.StoreNo, h.StoreNo)), sum(sg * b.Quantity), "
         "sum(sg * b.SaleAmount), sum(sg * b.TaxAmount), sum(sg * b.Amount) " DEC_XS "group by 1"},
        {"TfrmQryXSMLGoosTotal", "GoodsCode", {"Amount", "CKAmount", "ProfitAmount"},
         "select (select GoodsCode from JBGoods where GoodsNo = b.GoodsNo), sum(sg * b.SaleAmount), sum(sg * b.CKAmount), "
         "sum(sg * (b.SaleAmount - b.CKAmount)) " DEC_XS "group by b.GoodsNo"},
        {"TfrmQryXSMLClientTotal", "ClientCode", {"Amount", "CKAmount", "ProfitAmount"},
         "select (select ClientCode from JBClient where ClientNo = h.ClientNo), sum(sg * b.SaleAmount), sum(sg * b.CKAmount), "
         "sum(sg * (b.SaleAmount - b.CKAmount)) " DEC_XS "group by h.ClientNo"},
        // The document summaries list audited and unaudited documents, their lines as stored.
        {"TfrmQryCKJHCheckTotal", "OrderNo", jh,
         "select h.OrderNo, sum(b.Quantity), sum(b.BuyAmount), sum(b.TaxAmount), sum(b.Amount) from CKJHCheck h "
         "join CKJHCheckDetail b on b.OrderNo = h.OrderNo where h.OrderDate >= '2026-12-01' and h.OrderDate < '2027-01-01' "
         "group by h.OrderNo"},
        {"TfrmQryCKXSCheckTotal", "OrderNo", xs,
         "select h.OrderNo, sum(b.Quantity), sum(b.SaleAmount), sum(b.TaxAmount), sum(b.Amount) from CKXSCheck h "
         "join CKXSCheckDetail b on b.OrderNo = h.OrderNo where h.OrderDate >= '2026-12-01' and h.OrderDate < '2027-01-01' "
         "group by h.OrderNo"},
        // Stock movement: before the month, received less sent back and delivered less taken
        // back in it, and what stands at its end.
        {"TfrmQryCKTotal", "GoodsCode", {"BeginQuantity", "TBuyQuantity", "TSaleQuantity", "EndQuantity"},
         "select g.GoodsCode, coalesce(sum(m.q) filter (where m.d < '2026-12-01'), 0), "
         "coalesce(sum(m.q) filter (where m.d >= '2026-12-01' and m.k = 'JH'), 0), "
         "coalesce(-sum(m.q) filter (where m.d >= '2026-12-01' and m.k = 'XS'), 0), coalesce(sum(m.q), 0) "
         "from JBGoods g left join (select b.GoodsNo, h.OrderDate as d, 'JH' as k, "
         "case when h.InOutTypeNo = 2 then -1 else 1 end * b.Quantity as q from CKJHCheck h join CKJHCheckDetail b "
         "on b.OrderNo = h.OrderNo where h.CheckFlag = 1 and h.OrderDate < '2027-01-01' union all "
         "select b.GoodsNo, h.OrderDate, 'XS', case when h.InOutTypeNo = 2 then 1 else -1 end * b.Quantity "
         "from CKXSCheck h join CKXSCheckDetail b on b.OrderNo = h.OrderNo where h.CheckFlag = 1 "
         "and h.OrderDate < '2027-01-01') m on m.GoodsNo = g.GoodsNo group by g.GoodsCode"},
    };
}

#undef DEC_JH
#undef DEC_XS

// The store filter of each summary: its field and the operator of its edit.
QString storeField(const char* summary)
{
    return QLatin1String(summary) == QLatin1String("TfrmQryPayTotal") || QLatin1String(summary) == QLatin1String("TfrmQryRecTotal")
               ? QString()
               : QStringLiteral("StoreName");
}

} // namespace

class TestQueryDrills : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyDrillSumsToItsRow_data();
    void everyDrillSumsToItsRow();
    void summaryFiguresAgreeWithTheirBaseTables_data();
    void summaryFiguresAgreeWithTheirBaseTables();
    void stockBillsNameTheDocumentsOwnKind_data();
    void stockBillsNameTheDocumentsOwnKind();
    void aChangedGoodsEditDropsTheDrilledKey();
    void systemGoodsStayOutOfGoodsLists_data();
    void systemGoodsStayOutOfGoodsLists();

private:
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    std::unique_ptr<TfrmRootReport> open(const QString& className)
    {
        std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(className, nullptr));
        if (w)
            w->show();
        return w;
    }
    static Decimal sumOf(const TfrmRootReport& w, int row, const QString& expression)
    {
        const QStringList parts = expression.split(QLatin1Char('-'));
        Decimal v = Decimal::fromVariant(w.value(row, parts.at(0)));
        if (parts.size() > 1)
            v -= Decimal::fromVariant(w.value(row, parts.at(1)));
        return v;
    }
    static void doubleClickRow(TfrmRootReport& w, int row)
    {
        QString field;
        for (int c = w.dbgReport->columnCountDefined() - 1; c >= 0 && field.isEmpty(); --c)
            if (w.dbgReport->column(c).visible)
                field = w.dbgReport->column(c).fieldName;
        QModelIndex i = w.dtsReport->index(row, w.dtsReport->fieldIndex(field));
        if (auto* proxy = qobject_cast<QAbstractProxyModel*>(w.dbgReport->model()))
            i = proxy->mapFromSource(i);
        w.dbgReport->scrollTo(i);
        const QPoint at = w.dbgReport->visualRect(i).center();
        QTest::mouseClick(w.dbgReport->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w.dbgReport->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void typeInto(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        for (const QChar c : text)
            if (c.unicode() < 128)
                QTest::keyClick(e, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
};

void TestQueryDrills::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    GLanguageFlag = 0;
    QueryServerTime() = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 0)); };
    InstallDocumentWindows();
    InstallQueryWindows();
    ExecPlain(db(), kTraps);
}

void TestQueryDrills::cleanup()
{
    QueryServerTime() = [] { return GetServerTime(); };
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestQueryDrills::everyDrillSumsToItsRow_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("store");
    const QList<DrillCase> cases = drillCases();
    for (int i = 0; i < cases.size(); ++i) {
        QTest::newRow(cases.at(i).summary) << i << QString();
        if (!storeField(cases.at(i).summary).isEmpty()) {
            QTest::newRow(qPrintable(QStringLiteral("%1 北仓").arg(QLatin1String(cases.at(i).summary)))) << i << QStringLiteral("北仓");
            QTest::newRow(qPrintable(QStringLiteral("%1 南仓").arg(QLatin1String(cases.at(i).summary)))) << i << QStringLiteral("南仓");
        }
    }
}

void TestQueryDrills::everyDrillSumsToItsRow()
{
    QFETCH(int, which);
    QFETCH(QString, store);
    const DrillCase c = drillCases().at(which);
    auto w = open(QLatin1String(c.summary));
    QVERIFY(w);
    if (!store.isEmpty()) {
        auto* e = qobject_cast<QLineEdit*>(w->filterControl(storeField(c.summary)));
        QVERIFY(e);
        typeInto(e, store);
        QTest::keyClick(w.get(), Qt::Key_F5);
    }
    if (store.isEmpty())
        QCOMPARE(w->rowCount(), c.expectedRows);
    QVERIFY(w->rowCount() > 0);
    QSet<QString> keys;
    int linesSeen = 0;
    const QString detailName = ModuleNameOfClass(QLatin1String(c.detail));
    for (int r = 0; r < w->rowCount(); ++r) {
        const QString key = w->value(r, QLatin1String(c.rowKey)).toString();
        QVERIFY2(!keys.contains(key), qPrintable(key));
        keys.insert(key);
        doubleClickRow(*w, r);
        TfrmRootReport* detail = nullptr;
        for (TfrmRootReport* d : w->findChildren<TfrmRootReport*>(detailName))
            if (d->isVisible())
                detail = d;
        QVERIFY2(detail, qPrintable(key));
        // A row of goods that did not move in the store drills into no lines; its figures are
        // then nought, which the sums below hold it to.
        linesSeen += detail->rowCount();
        for (int f = 0; f < c.summaryFields.size(); ++f) {
            Decimal lines;
            for (int l = 0; l < detail->rowCount(); ++l)
                lines += sumOf(*detail, l, c.detailFields.at(f));
            QCOMPARE(lines.normalized().toNormalizedString(),
                     sumOf(*w, r, c.summaryFields.at(f)).normalized().toNormalizedString());
        }
        // The detail lists only the row's own key where it shows it.
        const int keyColumn = detail->dtsReport->fieldIndex(QLatin1String(c.rowKey));
        if (keyColumn >= 0)
            for (int l = 0; l < detail->rowCount(); ++l) {
                const QVariant v = detail->value(l, QLatin1String(c.rowKey));
                if (!v.isNull() || !key.isEmpty())
                    QCOMPARE(v.toString(), key);
            }
        delete detail;
    }
    QVERIFY(linesSeen > 0);
}

void TestQueryDrills::summaryFiguresAgreeWithTheirBaseTables_data()
{
    QTest::addColumn<int>("which");
    const QList<FigureCase> cases = figureCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases.at(i).window) << i;
}

void TestQueryDrills::summaryFiguresAgreeWithTheirBaseTables()
{
    QFETCH(int, which);
    const FigureCase c = figureCases().at(which);
    auto w = open(QLatin1String(c.window));
    QVERIFY(w);
    auto text = [](const QVariant& v) { return Decimal::fromVariant(v).normalized().toNormalizedString(); };
    QMap<QString, QStringList> shown;
    for (int r = 0; r < w->rowCount(); ++r) {
        QStringList figures;
        for (const QString& f : c.figures)
            figures << text(w->value(r, f));
        shown.insert(w->value(r, QLatin1String(c.key)).toString(), figures);
    }
    QMap<QString, QStringList> expected;
    QList<Decimal> totals(c.figures.size());
    QSqlQuery q;
    try {
        q = ExecQuery(db(), QLatin1String(c.sql));
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    while (q.next()) {
        QStringList figures;
        for (int f = 0; f < c.figures.size(); ++f) {
            figures << text(q.value(f + 1));
            totals[f] += Decimal::fromVariant(q.value(f + 1));
        }
        expected.insert(q.value(0).toString(), figures);
    }
    QVERIFY(!expected.isEmpty());
    QCOMPARE(shown, expected);
    QVERIFY(w->dbgReport->isFooterVisible());
    for (int f = 0; f < c.figures.size(); ++f)
        if (w->descriptor().footerFields.mid(1).contains(c.figures.at(f)))
            QCOMPARE(w->dbgReport->footerValue(c.figures.at(f)).remove(QLatin1Char(',')).toDouble(),
                     totals.at(f).toDouble());
}

void TestQueryDrills::stockBillsNameTheDocumentsOwnKind_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("orderNo");
    QTest::addColumn<QString>("kind");
    QTest::newRow("received summary") << "TfrmQryCKJHCheckTotal" << "JH-1" << "采购收货";
    QTest::newRow("sent back summary") << "TfrmQryCKJHCheckTotal" << "JH-3" << "采购退回";
    QTest::newRow("received detail") << "TfrmQryCKJHCheckDetail" << "JH-2" << "采购收货";
    QTest::newRow("sent back detail") << "TfrmQryCKJHCheckDetail" << "JH-3" << "采购退回";
    QTest::newRow("delivered summary") << "TfrmQryCKXSCheckTotal" << "XS-1" << "销售出货";
    QTest::newRow("taken back summary") << "TfrmQryCKXSCheckTotal" << "XS-3" << "销售退回";
    QTest::newRow("delivered detail") << "TfrmQryCKXSCheckDetail" << "XS-2" << "销售出货";
    QTest::newRow("taken back detail") << "TfrmQryCKXSCheckDetail" << "XS-3" << "销售退回";
}

void TestQueryDrills::stockBillsNameTheDocumentsOwnKind()
{
    QFETCH(QString, window);
    QFETCH(QString, orderNo);
    QFETCH(QString, kind);
    auto w = open(window);
    QVERIFY(w);
    int found = 0;
    for (int r = 0; r < w->rowCount(); ++r)
        if (w->value(r, QStringLiteral("OrderNo")).toString() == orderNo) {
            QCOMPARE(w->value(r, QStringLiteral("InOutTypeName")).toString(), kind);
            ++found;
        }
    QVERIFY(found > 0);
}

void TestQueryDrills::aChangedGoodsEditDropsTheDrilledKey()
{
    // From the movement summary the detail holds the goods' key while its goods edit
    // shows the drilled code; a code the clerk types then reads as the edit says.
    auto w = open(QStringLiteral("TfrmQryCKTotal"));
    QVERIFY(w);
    int row = -1;
    for (int r = 0; r < w->rowCount(); ++r)
        if (w->value(r, QStringLiteral("GoodsCode")).toString() == QStringLiteral("Q4-001"))
            row = r;
    QVERIFY(row >= 0);
    doubleClickRow(*w, row);
    TfrmRootReport* detail = nullptr;
    for (TfrmRootReport* d : w->findChildren<TfrmRootReport*>(ModuleNameOfClass(QStringLiteral("TfrmQryCKDetail"))))
        if (d->isVisible())
            detail = d;
    QVERIFY(detail);
    QSet<QString> goods;
    for (int r = 0; r < detail->rowCount(); ++r)
        goods.insert(detail->value(r, QStringLiteral("GoodsCode")).toString());
    QCOMPARE(goods, QSet<QString>{QStringLiteral("Q4-001")});
    auto* e = qobject_cast<QLineEdit*>(detail->filterControl(QStringLiteral("GoodsNo")));
    QVERIFY(e);
    typeInto(e, QStringLiteral("Q4-00"));
    QTest::keyClick(detail, Qt::Key_F5);
    goods.clear();
    for (int r = 0; r < detail->rowCount(); ++r)
        goods.insert(detail->value(r, QStringLiteral("GoodsCode")).toString());
    QCOMPARE(goods, (QSet<QString>{QStringLiteral("Q4-001"), QStringLiteral("Q4-002"), QStringLiteral("Q4-0010")}));
}

void TestQueryDrills::systemGoodsStayOutOfGoodsLists_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("stock movement summary") << "TfrmQryCKTotal";
    QTest::newRow("current stock") << "TfrmQryCKCurrStoreDetail";
    QTest::newRow("monthly sales") << "TfrmQryCKXSMonthTotal";
}

void TestQueryDrills::systemGoodsStayOutOfGoodsLists()
{
    // The account set's lay-by goods, in stock and on a delivery beside a real goods.
    QFETCH(QString, window);
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) values ('LB', 'LayBy001', 'LayBy', '');"
                    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('LB', 'ST1', 5), ('Q1', 'ST1', 5);"
                    "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
                    "('XS-L', '2026-12-03', 'C1', 'ST1', 1, 2, 1);"
                    "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, SaleAmount, Amount, CKAmount) values "
                    "('XS-L', 1, 'LB', 1, 1, 1, 1), ('XS-L', 2, 'Q1', 1, 1, 1, 1)");
    auto w = open(window);
    QVERIFY(w);
    QStringList codes;
    for (int r = 0; r < w->rowCount(); ++r)
        codes << w->value(r, QStringLiteral("GoodsCode")).toString();
    QVERIFY2(codes.contains(QStringLiteral("Q4-001")), qPrintable(codes.join(QLatin1Char(','))));
    QVERIFY2(!codes.contains(QStringLiteral("LayBy001")), qPrintable(codes.join(QLatin1Char(','))));
}

BRIMTEK_QTEST_MAIN(TestQueryDrills)
#include "tst_querydrills.moc"
