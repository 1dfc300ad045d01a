// The default print-outs of the sales order and the sales return: the sales order as
// the firm sends it to its customer (firm, number, date, customer, store, one line per
// goods, totals and the amount in words), printed through the window's print menu and
// written to PDF.
#include "ActionRun.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "PdfText.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "ReportEngine.h"
#include "ReportHooks.h"
#include "ReportOutput.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "sales/SaleOrder.h"

#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

// Drives a real sales order window from entry to paper and checks what arrives there. Each test
// starts on a fresh scratch database seeded by init, with the report output hooks diverted into a
// list in place of a preview or printer. The print test enters an order, saves it, picks the
// default report from the window's own print menu, then writes the caught report to PDF and
// searches its text. A second test checks that the stored default templates can be parsed.
// Connection, database and hooks are shared members, so init and cleanup must bracket each test.
class TestSaleOrderPrint : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void bothDocumentsHaveADefaultTemplate();
    void saleOrderPrintsAsSentToTheCustomer_data();
    void saleOrderPrintsAsSentToTheCustomer();

private:
    // The connection lives inside dm, so this may be called only between the creation of dm in
    // init and its reset in cleanup.
    QSqlDatabase& db() { return dm->PADOConnetion1; }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    QList<PreparedReport> printed;
};

void TestSaleOrderPrint::init()
{
    // The data module comes first because db() dereferences it in the steps that follow.
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag) values "
                    "('1111000001', 'G1', '蓝色圆珠笔', '支', 1, 0), ('1111000002', 'G2', '订书机', '台', 1, 0);"
                    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'W', '总仓W');"
                    "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive) values ('C', 'C', '客户C', 0);"
                    "delete from JBOrgan;"
                    "insert into JBOrgan (OrganNO, OrganCode, OrganName) values ('001', '1111', '华东文具商贸公司')");
    InstallReportHooks();
    printed.clear();
    // Both hooks append to the same list, so a report is caught whichever of the two outputs the
    // print code takes.
    SetReportOutputHooks({[this](const PreparedReport& r) { printed << r; }, [this](const PreparedReport& r) { printed << r; }});
    GPrintPreview = true;
}

void TestSaleOrderPrint::cleanup()
{
    // The hooks capture this test object, so they are emptied before anything they could touch
    // goes away. The connection is closed before its scratch database is dropped, and dm goes last
    // because it owns the connection.
    SetReportOutputHooks({});
    GPrintPreview = false;
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestSaleOrderPrint::bothDocumentsHaveADefaultTemplate()
{
    for (const char* m : {"frmSaleOrder", "frmSaleReturnOrder"}) {
        QSqlQuery t = ExecQuery(db(), "select Report from XTReport where IsDefault = 1 and ModuleNo = ?", {QString::fromLatin1(m)});
        QVERIFY2(t.next(), m);
        ReportTemplate tmpl;
        QString error;
        QVERIFY2(tmpl.fromXml(t.value(0).toByteArray(), &error), qPrintable(QLatin1String(m) + QStringLiteral(": ") + error));
        QVERIFY(!tmpl.bands.isEmpty());
        // A second row would mean two defaults for one module, so the query must be exhausted
        // after the first.
        QVERIFY2(!t.next(), m);
    }
}

void TestSaleOrderPrint::saleOrderPrintsAsSentToTheCustomer_data()
{
    QTest::addColumn<QStringList>("lines");   // "code quantity price"
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("total");
    // 10 x 100 = 1000, plus 17 percent tax of 170, gives 1170.
    QTest::newRow("10 at 100 with tax 17") << QStringList{"G1 10 100"} << "壹仟壹佰柒拾元整" << "1,170.00";
    // 100 + 200 = 300, plus tax of 51, gives 351.
    QTest::newRow("two lines") << QStringList{"G1 1 100", "G2 1 200"} << "叁佰伍拾壹元整" << "351.00";
}

void TestSaleOrderPrint::saleOrderPrintsAsSentToTheCustomer()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, words);
    QFETCH(QString, total);
    TfrmSaleOrder w;
    w.show();
    RUN_ACTION(w.bAdd);
    w.dtsMain->setValue(QStringLiteral("ClientNo"), QStringLiteral("C"));
    w.dtsMain->setValue(QStringLiteral("StoreNo"), QStringLiteral("W"));
    for (int r = 0; r < lines.size(); ++r) {
        const QStringList parts = lines.at(r).split(QLatin1Char(' '));
        w.dtsDetail->setRecNo(r);
        w.dtsDetail->edit();
        w.dtsDetail->setValue(QStringLiteral("GoodsCode"), parts.at(0));
        w.dtsDetail->setValue(QStringLiteral("Quantity"), parts.at(1));
        w.dtsDetail->setValue(QStringLiteral("TaxRate"), QStringLiteral("17"));
        w.dtsDetail->setValue(QStringLiteral("Price"), parts.at(2));
        w.dtsDetail->post();
    }
    RUN_ACTION(w.bSave);
    // A disabled save button is taken as the sign that the save went through; otherwise the
    // recorded messages say why not.
    QVERIFY2(!w.bSave->isEnabled(), qPrintable(boxes->messages().join('|')));
    const QString no = w.shownOrderNo();
    QVERIFY(!no.isEmpty());

    const int reportNo = ScalarQuery(db(), "select ReportNo from XTReport where ModuleNo = 'frmSaleOrder' and IsDefault = 1").toInt();
    w.LoadPrintMenu();
    QAction* item = nullptr;
    // Menu items are found by object name, "Pm" followed by the report number, so the test does
    // not depend on caption or position.
    for (QAction* a : w.suiPrintMenu->actions())
        if (a->objectName() == QStringLiteral("Pm%1").arg(reportNo))
            item = a;
    QVERIFY(item);
    w.PrintMenuClick(item);
    QCOMPARE(printed.size(), 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("order.pdf"));
    QString error;
    QVERIFY2(WriteReportPdf(printed.first(), pdf, &error), qPrintable(error));
    const QString text = testsupport::PdfText(pdf);
    for (const QString& expected : {QStringLiteral("华东文具商贸公司"), QStringLiteral("销售订单"), no, QStringLiteral("客户C"),
                                    QStringLiteral("总仓W"), QStringLiteral("蓝色圆珠笔"), total,
                                    QStringLiteral("金额大写：") + words, QStringLiteral("客户签字")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    // The date is read back from the saved order and not from the clock, so a run across midnight
    // still compares the right day.
    const QDate day = ScalarQuery(db(), "select OrderDate from XSOrder where OrderNo = ?", {no}).toDate();
    QVERIFY2(text.contains(day.toString(QStringLiteral("yyyy-MM-dd"))), qPrintable(text));
}

BRIMTEK_QTEST_MAIN(TestSaleOrderPrint)
#include "tst_saleorderprint.moc"
