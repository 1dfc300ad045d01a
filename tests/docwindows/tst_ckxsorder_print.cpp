// The default print-outs of goods delivered and of the sales expense: each module has
// exactly one default template the engine reads, and each document prints through its
// window's print menu to PDF with its firm, customer, lines, totals and amount in words.
#include "DataSet.h"
#include "DmBrim.h"
#include "Globals.h"
#include "PdfText.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "ReportEngine.h"
#include "ReportHooks.h"
#include "ReportOutput.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "sales/CKXSOrder.h"
#include "sales/XSExpense.h"

#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

class TestSalesDeliveryPrint : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void eachDocumentHasOneDefaultTemplate();
    void documentsPrintToPdf_data();
    void documentsPrintToPdf();

private:
    QSqlDatabase& db() { return dm->PADOConnetion1; }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    QList<PreparedReport> printed;
};

void TestSalesDeliveryPrint::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice) values "
                    "('G1', 'GC1', '蓝色圆珠笔', '支', 60), ('G2', 'GC2', '订书机', '台', 8);"
                    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'W', '总仓W');"
                    "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive) values ('C', 'C', '客户C', 0);"
                    "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values ('E1', 'EC1', '运费', '00000003');"
                    "delete from JBOrgan;"
                    "insert into JBOrgan (OrganNO, OrganCode, OrganName) values ('001', '1111', '华东文具商贸公司');"
                    "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CKAmount, Operator) "
                    "values ('XS-1', now(), 'C', 'W', 1, 1270, 640, '操作员001');"
                    "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, TaxRate, TaxAmount, "
                    "Amount, CKPrice, CKAmount, Unit) values "
                    "('XS-1', 1, 'G1', 10, 100, 1000, 17, 170, 1170, 60, 600, '支'), "
                    "('XS-1', 2, 'G2', 5, 20, 100, 0, 0, 100, 8, 40, '台');"
                    "insert into XSExpense (OrderNo, OrderDate, ClientNo, ExpenseType, CollateType, Amount, Operator) "
                    "values ('XF-1', now(), 'C', '我方垫付', 0, 200, '操作员001');"
                    "insert into XSExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount) values ('XF-1', 1, 'E1', 200)");
    InstallReportHooks();
    printed.clear();
    SetReportOutputHooks({[this](const PreparedReport& r) { printed << r; }, [this](const PreparedReport& r) { printed << r; }});
    GPrintPreview = true;
}

void TestSalesDeliveryPrint::cleanup()
{
    SetReportOutputHooks({});
    GPrintPreview = false;
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestSalesDeliveryPrint::eachDocumentHasOneDefaultTemplate()
{
    for (const char* m : {"frmCKXSOrder", "frmXSExpense"}) {
        QCOMPARE(ScalarQuery(db(), "select count(*) from XTReport where IsDefault = 1 and ModuleNo = ?", {QLatin1String(m)}).toInt(),
                 1);
        ReportTemplate tmpl;
        QString error;
        QVERIFY2(tmpl.fromXml(ScalarQuery(db(), "select Report from XTReport where IsDefault = 1 and ModuleNo = ?",
                                          {QLatin1String(m)})
                                  .toByteArray(),
                              &error),
                 qPrintable(QLatin1String(m) + QStringLiteral(": ") + error));
        QVERIFY(!tmpl.bands.isEmpty());
    }
}

void TestSalesDeliveryPrint::documentsPrintToPdf_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("goods delivered") << "frmCKXSOrder" << "XS-1"
                                     << QStringList{"销售出库单", "客户C", "总仓W", "蓝色圆珠笔", "订书机", "1,170.00",
                                                    "1,270.00", "金额大写：壹仟贰佰柒拾元整"};
    QTest::newRow("sales expense") << "frmXSExpense" << "XF-1"
                                   << QStringList{"销售费用单", "客户C", "我方垫付", "运费", "200.00", "金额大写：贰佰元整"};
}

void TestSalesDeliveryPrint::documentsPrintToPdf()
{
    QFETCH(QString, module);
    QFETCH(QString, number);
    QFETCH(QStringList, expected);
    std::unique_ptr<TfrmRootOrderBill> w;
    if (module == QLatin1String("frmCKXSOrder"))
        w = std::make_unique<TfrmCKXSOrder>();
    else
        w = std::make_unique<TfrmXSExpense>();
    w->strMTableIDValue = number;
    w->show();
    QCOMPARE(w->shownOrderNo(), number);
    const int reportNo = ScalarQuery(db(), "select ReportNo from XTReport where ModuleNo = ? and IsDefault = 1", {module}).toInt();
    w->LoadPrintMenu();
    QAction* item = nullptr;
    for (QAction* a : w->suiPrintMenu->actions())
        if (a->objectName() == QStringLiteral("Pm%1").arg(reportNo))
            item = a;
    QVERIFY(item);
    w->PrintMenuClick(item);
    QCOMPARE(printed.size(), 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("document.pdf"));
    QString error;
    QVERIFY2(WriteReportPdf(printed.first(), pdf, &error), qPrintable(error));
    const QString text = testsupport::PdfText(pdf);
    expected << QStringLiteral("华东文具商贸公司") << number;
    for (const QString& e : expected)
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" missing in:\n") + text));
}

BRIMTEK_QTEST_MAIN(TestSalesDeliveryPrint)
#include "tst_ckxsorder_print.moc"
