// The default print-out of the purchase order, as the firm sends it to its supplier:
// firm, number, date, supplier and store, one line per goods, totals and the amount in
// words, printed through the window's print menu and written to PDF.
#include "ActionRun.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DmBrim.h"
#include "Globals.h"
#include "PdfText.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "ReportEngine.h"
#include "ReportHooks.h"
#include "ReportOutput.h"
#include "RootOrderBill.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

// Drives the base order form under the kind frmBuyOrder instead of a purchasing window class.
// SaveBill ignores its int argument and passes on whatever text SaveDocument returns, so a refused
// save is reported through errorText.
class TfrmPurchasePrintProbe : public TfrmRootOrderBill {
public:
    TfrmPurchasePrintProbe() : TfrmRootOrderBill(QStringLiteral("frmBuyOrder"))
    {
        setDocumentKind(QStringLiteral("frmBuyOrder"));
    }
    void SaveBill(int, QString& errorText) override { errorText = SaveDocument(); }
};

} // namespace

class TestPurchasePrint : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyPurchasingDocumentHasADefaultTemplate();
    void purchaseOrderPrintsAsSentToTheSupplier_data();
    void purchaseOrderPrintsAsSentToTheSupplier();
    void aLongRemarkWrapsInsideThePage();

private:
    // Goes through dm, so it can be called only between the first line of init() and the end of
    // cleanup().
    QSqlDatabase& db() { return dm->PADOConnetion1; }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    // Filled by both output hooks with copies of the prepared report. The one test object serves
    // every function and data row, so init() has to empty the list before each.
    QList<PreparedReport> printed;
};

void TestPurchasePrint::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    // The rows inserted below need this connection. A failed check here ends init(), and QtTest
    // then does not run the test function.
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    // The firm table is emptied before its one row goes in, so the firm name expected on the
    // print-out is the only one there is. The goods codes G1 to G3 are what the data rows refer
    // to.
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, StopFlag) values "
                    "('1111000001', 'G1', '蓝色圆珠笔', '支', 0), ('1111000002', 'G2', '订书机', '台', 0), "
                    "('1111000003', 'G3', '文件夹', '个', 0);"
                    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'W', '总仓W');"
                    "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) values ('S', 'S', '供应商S', 0);"
                    "delete from JBOrgan;"
                    "insert into JBOrgan (OrganNO, OrganCode, OrganName) values ('001', '1111', '华东文具商贸公司')");
    InstallReportHooks();
    printed.clear();
    // Both hooks do the same thing, so a report is recorded whichever of the two the window ends
    // up calling, and nothing leaves the process. They capture this and must be taken out again in
    // cleanup().
    SetReportOutputHooks({[this](const PreparedReport& r) { printed << r; }, [this](const PreparedReport& r) { printed << r; }});
    GPrintPreview = true;
}

void TestPurchasePrint::cleanup()
{
    SetReportOutputHooks({});
    GPrintPreview = false;
    // The connection is closed while dm still exists, because db() dereferences it; for that
    // reason dm is also the last to go.
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestPurchasePrint::everyPurchasingDocumentHasADefaultTemplate()
{
    QSqlQuery q = ExecQuery(db(), "select ModuleNo, count(*) from XTReport where IsDefault = 1 group by ModuleNo order by ModuleNo");
    QStringList modules;
    while (q.next()) {
        modules << q.value(0).toString();
        // A module with two defaults would give 2 here. The print tests rely on this as well: they
        // fetch the default ReportNo of frmBuyOrder as a single value.
        QCOMPARE(q.value(1).toInt(), 1);
    }
    for (const char* m : {"frmBuyOrder", "frmBuyReturnOrder", "frmCKJHOrder", "frmJHExpense", "frmJHPay"})
        QVERIFY2(modules.contains(QLatin1String(m)), m);
    // Each one is a template the engine reads.
    QSqlQuery t = ExecQuery(db(), "select ModuleNo, Report from XTReport where IsDefault = 1");
    // Runs over the default templates of every module in the table, not just the five named above.
    // On failure the message gives the module and the parser's own error.
    while (t.next()) {
        ReportTemplate tmpl;
        QString error;
        QVERIFY2(tmpl.fromXml(t.value(1).toByteArray(), &error), qPrintable(t.value(0).toString() + ": " + error));
        QVERIFY(!tmpl.bands.isEmpty());
    }
}

void TestPurchasePrint::purchaseOrderPrintsAsSentToTheSupplier_data()
{
    QTest::addColumn<QStringList>("lines");   // "code quantity price"
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("total");
    // 10 × 10 + 5 × 20 = 200. The second row gives 10 + 20 + 30 = 60. Both rows contain G1 and G2,
    // which the fixed goods names checked in the PDF depend on.
    QTest::newRow("order of 200") << QStringList{"G1 10 10", "G2 5 20"} << "贰佰元整" << "200.00";
    QTest::newRow("three lines") << QStringList{"G1 1 10", "G2 1 20", "G3 1 30"} << "陆拾元整" << "60.00";
}

// Enters and saves an order through the window, prints it with the default template's menu item,
// and checks the result twice: the recorded report for its goods lines, then the text read back
// from a PDF written from that same report.
void TestPurchasePrint::purchaseOrderPrintsAsSentToTheSupplier()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, words);
    QFETCH(QString, total);
    TfrmPurchasePrintProbe w;
    w.show();
    RUN_ACTION(w.bAdd);
    w.dtsMain->setValue(QStringLiteral("SupplierNo"), QStringLiteral("S"));
    w.dtsMain->setValue(QStringLiteral("StoreNo"), QStringLiteral("W"));
    for (int r = 0; r < lines.size(); ++r) {
        const QStringList parts = lines.at(r).split(QLatin1Char(' '));
        // Nothing here appends a row: the lines go into rows the detail already has after bAdd.
        // Each row is opened with edit() before its values are set and closed with post().
        w.dtsDetail->setRecNo(r);
        w.dtsDetail->edit();
        w.dtsDetail->setValue(QStringLiteral("GoodsCode"), parts.at(0));
        w.dtsDetail->setValue(QStringLiteral("Quantity"), parts.at(1));
        w.dtsDetail->setValue(QStringLiteral("Price"), parts.at(2));
        w.dtsDetail->post();
    }
    RUN_ACTION(w.bSave);
    // A disabled save button is taken as the sign that the order was stored. If it is still
    // enabled, the recorded message boxes tell why.
    QVERIFY2(!w.bSave->isEnabled(), qPrintable(boxes->messages().join('|')));
    const QString no = w.shownOrderNo();
    QVERIFY(!no.isEmpty());

    const int reportNo = ScalarQuery(db(), "select ReportNo from XTReport where ModuleNo = 'frmBuyOrder' and IsDefault = 1").toInt();
    // The menu has to be loaded before it is searched. Its items are told apart by object name,
    // "Pm" followed by the report number, so report 7 would be Pm7.
    w.LoadPrintMenu();
    QAction* item = nullptr;
    for (QAction* a : w.suiPrintMenu->actions())
        if (a->objectName() == QStringLiteral("Pm%1").arg(reportNo))
            item = a;
    QVERIFY(item);
    w.PrintMenuClick(item);
    QCOMPARE(printed.size(), 1);

    // One printed line per document line, blank lines left out.
    QStringList codes;
    // Counts the texts that are exactly a goods code, over all pages. A printed blank line has no
    // code and would not show up here, while a line lost or printed twice changes the count.
    for (int p = 0; p < printed.first().pageCount(); ++p)
        for (const QString& text : printed.first().pageTexts(p))
            if (text == QLatin1String("G1") || text == QLatin1String("G2") || text == QLatin1String("G3"))
                codes << text;
    QCOMPARE(codes.size(), lines.size());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("order.pdf"));
    QString error;
    QVERIFY2(WriteReportPdf(printed.first(), pdf, &error), qPrintable(error));
    const QString text = testsupport::PdfText(pdf);
    // Only SupplierNo and StoreNo were set in the header, yet the print-out must show the
    // supplier's and the store's names. The words are looked for together with their label, so the
    // bare amount elsewhere cannot satisfy the check.
    for (const QString& expected : {QStringLiteral("华东文具商贸公司"), QStringLiteral("采购订单"), no,
                                    QStringLiteral("供应商S"), QStringLiteral("总仓W"), QStringLiteral("蓝色圆珠笔"),
                                    QStringLiteral("订书机"), total, QStringLiteral("金额大写：") + words})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    // The date is read from the stored order instead of the clock, so a run that passes midnight
    // still compares the right day.
    const QDate day = ScalarQuery(db(), "select OrderDate from JHOrder where OrderNo = ?", {no}).toDate();
    QVERIFY2(text.contains(day.toString(QStringLiteral("yyyy-MM-dd"))), qPrintable(text));
}

void TestPurchasePrint::aLongRemarkWrapsInsideThePage()
{
    TfrmPurchasePrintProbe w;
    w.show();
    RUN_ACTION(w.bAdd);
    w.dtsMain->setValue(QStringLiteral("SupplierNo"), QStringLiteral("S"));
    w.dtsMain->setValue(QStringLiteral("StoreNo"), QStringLiteral("W"));
    // Twelve numbered sentences make one text without breaks of its own. As each has its number, a
    // part dropped in wrapping would show in the comparison further down.
    QString memo;
    for (int i = 1; i <= 12; ++i)
        memo += QStringLiteral("第%1批货物请于月底前送达仓库并附送货单。").arg(i);
    w.dtsMain->setValue(QStringLiteral("Memo"), memo);
    w.dtsDetail->setRecNo(0);
    w.dtsDetail->edit();
    w.dtsDetail->setValue(QStringLiteral("GoodsCode"), QStringLiteral("G1"));
    w.dtsDetail->setValue(QStringLiteral("Quantity"), QStringLiteral("1"));
    w.dtsDetail->post();
    RUN_ACTION(w.bSave);
    QVERIFY2(!w.bSave->isEnabled(), qPrintable(boxes->messages().join('|')));
    const int reportNo = ScalarQuery(db(), "select ReportNo from XTReport where ModuleNo = 'frmBuyOrder' and IsDefault = 1").toInt();
    w.LoadPrintMenu();
    QAction* item = nullptr;
    for (QAction* a : w.suiPrintMenu->actions())
        if (a->objectName() == QStringLiteral("Pm%1").arg(reportNo))
            item = a;
    QVERIFY(item);
    w.PrintMenuClick(item);
    QCOMPARE(printed.size(), 1);
    const PreparedReport& r = printed.first();
    // Points into printed.first(), as do the signature pointers. They stay valid because nothing
    // is added to or removed from printed after this line.
    const PreparedItem* remark = nullptr;
    QList<const PreparedItem*> signatures;
    for (const PreparedPage& page : r.pages)
        for (const PreparedItem& i : page.items) {
            if (i.text.startsWith(QStringLiteral("备注：")))
                remark = &i;
            if (i.text.startsWith(QStringLiteral("制单：")) || i.text.startsWith(QStringLiteral("审核：")))
                signatures << &i;
        }
    QVERIFY(remark);
    // A report that cut the text to fit the page would fail here, before its position is looked
    // at.
    QCOMPARE(remark->text, QStringLiteral("备注：") + memo);   // all of it
    // Inside the page's printable width, in as many lines as it needs, under the signatures.
    QVERIFY(remark->rect.right() <= r.page.pageWidth() - r.page.marginRight + 0.01);
    QVERIFY2(remark->rect.height() > 12, qPrintable(QString::number(remark->rect.height())));
    // Without this the loop below would pass on an empty list when the labels are not found.
    QVERIFY(!signatures.isEmpty());
    for (const PreparedItem* s : signatures)
        QVERIFY(!s->rect.intersects(remark->rect));
}

BRIMTEK_QTEST_MAIN(TestPurchasePrint)
#include "tst_purchaseprint.moc"
