// The default print-outs of the documents, printed through each window's print menu
// and written to PDF: every document kind has exactly one default template the engine
// reads; an order typed in its window prints as the firm sends it (firm, number, date,
// partner and store, one line per goods, totals and the amount in words); a stored
// document prints its firm, partner or accounts, lines, totals and amount in words;
// a long remark wraps inside the page, clear of the signatures.
#include "ActionRun.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "GridTyping.h"
#include "MenuClicks.h"
#include "Globals.h"
#include "PdfText.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "ReportEngine.h"
#include "ReportHooks.h"
#include "ReportOutput.h"
#include "PartnerOrderBill.h"
#include "RootOrderBill.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "finance/FinanceBill.h"
#include "purchasing/BuyOrder.h"
#include "sales/CKXSOrder.h"
#include "sales/SaleOrder.h"
#include "sales/XSExpense.h"

#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

// A new order of the window whose partner, store and remark are typed into their header
// edits as a clerk types them: codes with Enter (the lookups fill the header), the
// remark's text.
void TypeOrderHeader(TfrmPartnerOrderBill& w, QLineEdit* partner, const QString& partnerField, const QString& partnerNo,
                     const QString& memo = {})
{
    // The new order has to be open before anything is typed, because the header edits write into
    // the record this action starts.
    RUN_ACTION(w.bAdd);
    // The codes are the keys here.
    QVERIFY(testsupport::TypeIntoHeader(partner, partnerNo));
    // Compares the key in the data set, not the text in the edit, so a code the lookup did not
    // resolve fails here rather than later in the print-out.
    QCOMPARE(w.dtsMain->value(partnerField).toString(), partnerNo);
    QVERIFY(testsupport::TypeIntoHeader(w.suidbStoreName, QStringLiteral("W")));
    QCOMPARE(w.dtsMain->value(QStringLiteral("StoreNo")).toString(), QStringLiteral("W"));
    // An empty remark is neither typed nor compared, so orders without one leave that field as the
    // window set it.
    if (!memo.isEmpty()) {
        QVERIFY(testsupport::TypeIntoHeader(w.suidbMemo, memo));
        QCOMPARE(w.dtsMain->value(QStringLiteral("Memo")).toString(), memo);
    }
}

// A window of the module that shows stored documents.
std::unique_ptr<TfrmRootOrderBill> StoredDocumentWindow(const QString& module)
{
    // Maps the module name of a data row to the window class behind it. The names must match the
    // ModuleNo values in XTReport, since the same string later picks the default report.
    if (module == QLatin1String("frmCKXSOrder"))
        return std::make_unique<TfrmCKXSOrder>();
    if (module == QLatin1String("frmXSExpense"))
        return std::make_unique<TfrmXSExpense>();
    if (module == QLatin1String("frmCWExpense"))
        return std::make_unique<TfrmCWExpense>();
    if (module == QLatin1String("frmCWIncome"))
        return std::make_unique<TfrmCWIncome>();
    // Reached by frmCWBank and by any name not matched above, so a new module needs its own branch
    // or its row would open the bank window.
    return std::make_unique<TfrmCWBank>();
}

} // namespace

// Each print test follows one path: a window shows an order, its print menu is clicked, the output
// hooks put the prepared report into the printed list, and the checks read that list or the text
// of a PDF written from it. The template test needs the database alone.
class TestDocumentPrint : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init and cleanup around each test function and around each data row, so rows
    // share no orders, messages or print-outs.
    void init();
    void cleanup();

    void everyDocumentHasOneDefaultTemplate();
    // QtTest pairs a test with the function of the same name plus _data and runs it once for each
    // row added there; renaming one means renaming both.
    void typedOrdersPrintAsSent_data();
    void typedOrdersPrintAsSent();
    void storedDocumentsPrintToPdf_data();
    void storedDocumentsPrintToPdf();
    void aLongRemarkWrapsInsideThePage();

private:
    // The connection is a member of dm, so this may be called only between the creation of dm in
    // init and its reset in cleanup.
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    // The window's default print-out chosen as a clerk chooses it: a click on the print
    // button, a click on the item in its menu. False when the menu has no such item.
    bool printDefault(TfrmRootOrderBill& w, const QString& module)
    {
        // A module may have a Chinese and an English default, so the query can match two rows;
        // ordering by ReportNo makes the choice the same on each run, the lowest number.
        const int reportNo =
            ScalarQuery(db(), "select ReportNo from XTReport where ModuleNo = ? and IsDefault = 1 order by ReportNo limit 1", {module}).toInt();
        // The menu item is found by its object name, not its caption: report number 12 is looked
        // for as "Pm12". Renamed reports therefore do not disturb the tests.
        const QString name = QStringLiteral("Pm%1").arg(reportNo);
        return testsupport::ClickMenuItem(w.suitbPrint, [&](const QAction* a) { return a->objectName() == name; });
    }
    // The text of the first print-out written to PDF.
    QString printedPdfText()
    {
        // The directory and the PDF in it are removed when this function returns, so the text has
        // to be extracted before that.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("document.pdf"));
        QString error;
        // Needs at least one recorded report, which is why the callers check the size of the list
        // first. A failed write comes back as text, so the caller's search fails and its message
        // shows the reason.
        if (!WriteReportPdf(printed.first(), pdf, &error))
            return QStringLiteral("not written: ") + error;
        return testsupport::PdfText(pdf);
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    // Filled by the output hooks set in init, in the order of printing; the tests hold references
    // into it, so nothing may be printed while those are in use.
    QList<PreparedReport> printed;
};

void TestDocumentPrint::init()
{
    // Comes first because db() reaches into it; connecting, logging in and the inserts below all
    // go through that connection.
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    // Every test starts from its own account set, so the counts and order numbers of one case
    // cannot leak into the next. When this check fails, QtTest skips the test function.
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    // Goods typed by code into new orders (G1 to G3), and the goods of the stored
    // goods delivered (GC1, GC2).
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag) values "
                    "('1111000001', 'G1', '蓝色圆珠笔', '支', 1, 0), ('1111000002', 'G2', '订书机', '台', 1, 0), "
                    "('1111000003', 'G3', '文件夹', '个', null, 0), "
                    "('G1', 'GC1', '蓝色圆珠笔', '支', 60, 0), ('G2', 'GC2', '订书机', '台', 8, 0);"
                    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'W', '总仓W');"
                    "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) values ('S', 'S', '供应商S', 0);"
                    "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive) values ('C', 'C', '客户C', 0);"
                    "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values "
                    "('E1', 'EC1', '房租', '00000002'), ('I1', 'IC1', '利息收入', '00000001'), ('E2', 'EC2', '运费', '00000003');"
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
                    "insert into XSExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount) values ('XF-1', 1, 'E2', 200);"
                    "insert into CWExpense (OrderNo, OrderDate, RePayType, Amount, Operator) "
                    "values ('QF-1', now(), '0000000001', 300, '操作员001');"
                    "insert into CWExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount) values ('QF-1', 1, 'E1', 300);"
                    "insert into CWInCome (OrderNo, OrderDate, RePayType, Amount, Operator) "
                    "values ('QS-1', now(), '0000000002', 45, '操作员001');"
                    "insert into CWInComeDetail (OrderNo, SerialNo, ExpenseNo, Amount) values ('QS-1', 1, 'I1', 45);"
                    "insert into CWBank (OrderNo, OrderDate, Amount, Operator) values ('YH-1', now(), 1500, '操作员001');"
                    "insert into CWBankDetail (OrderNo, SerialNo, OutRePayType, InRePayType, Amount) values "
                    "('YH-1', 1, '0000000001', '0000000002', 1000), ('YH-1', 2, '0000000003', '0000000002', 500)");
    InstallReportHooks();
    printed.clear();
    // Both hooks append to the same list, so a print-out is recorded whichever of the two outputs
    // it goes to, and one that reached both would show up as a size of 2. They capture this
    // object, so cleanup has to take them out again.
    SetReportOutputHooks({[this](const PreparedReport& r) { printed << r; }, [this](const PreparedReport& r) { printed << r; }});
    GPrintPreview = true;
}

void TestDocumentPrint::cleanup()
{
    // The hooks hold a pointer to this object and GPrintPreview is global, so both are put back
    // before the rest is torn down.
    SetReportOutputHooks({});
    GPrintPreview = false;
    // The connection is closed while dm still exists and before the scratch databases go, so it is
    // not left open on an account set whose owner is being destroyed. dm goes last because it
    // holds the connection.
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestDocumentPrint::everyDocumentHasOneDefaultTemplate()
{
    // No module has two defaults in one language (beside the Chinese one stands at most
    // an English one), and each default is a template the engine reads.
    QSqlQuery q = ExecQuery(db(), "select ModuleNo, count(*) filter (where ReportName not like '%（英文）'), "
                                  "count(*) filter (where ReportName like '%（英文）') from XTReport where IsDefault = 1 "
                                  "group by ModuleNo order by ModuleNo");
    // Collects the modules that have a default at all. One without any yields no row in this
    // grouping and would pass the loop unnoticed; the list at the end catches it.
    QStringList modules;
    while (q.next()) {
        modules << q.value(0).toString();
        // The columns count Chinese and English defaults. One of each gives 1 and 1 and passes;
        // two Chinese ones give 2 and fail; a lone English one gives 0 in the first column and
        // fails too.
        QVERIFY2(q.value(1).toInt() == 1 && q.value(2).toInt() <= 1, qPrintable(q.value(0).toString()));
    }
    // Reads the templates one by one, the English defaults included, which the grouped query could
    // only count.
    QSqlQuery t = ExecQuery(db(), "select ModuleNo, Report from XTReport where IsDefault = 1");
    while (t.next()) {
        ReportTemplate tmpl;
        QString error;
        QVERIFY2(tmpl.fromXml(t.value(1).toByteArray(), &error), qPrintable(t.value(0).toString() + ": " + error));
        // XML that parses but holds no bands would print an empty page, so parsing alone is not
        // enough.
        QVERIFY2(!tmpl.bands.isEmpty(), qPrintable(t.value(0).toString()));
    }
    // Modules beyond these may have defaults as well; these must. A new document kind with a
    // print-out belongs in this list.
    for (const char* m : {"frmBuyOrder", "frmBuyReturnOrder", "frmCKJHOrder", "frmJHExpense", "frmJHPay", "frmSaleOrder",
                          "frmSaleReturnOrder", "frmCKXSOrder", "frmXSExpense", "frmCWExpense", "frmCWIncome", "frmCWBank"})
        QVERIFY2(modules.contains(QLatin1String(m)), m);
}

void TestDocumentPrint::typedOrdersPrintAsSent_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QStringList>("lines");   // "code quantity price"
    // Empty means that the tax rate cell is not typed into at all.
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("total");
    // Texts common to the row's document kind; the test itself adds the firm, the order number,
    // the total and the amount in words.
    QTest::addColumn<QStringList>("expected");
    // Holds the names of both G1 and G2, so each purchase row must order both goods. The sales
    // list names G1 alone because its first row has no other goods.
    const QStringList purchase{"采购订单", "供应商S", "总仓W", "蓝色圆珠笔", "订书机"};
    const QStringList sale{"销售订单", "客户C", "总仓W", "蓝色圆珠笔", "客户签字"};
    // 10 at 10 and 5 at 20 make 100 + 100 = 200.
    QTest::newRow("purchase order of 200") << "frmBuyOrder" << QStringList{"G1 10 10", "G2 5 20"} << "" << "贰佰元整"
                                           << "200.00" << purchase;
    QTest::newRow("purchase order, three lines") << "frmBuyOrder" << QStringList{"G1 1 10", "G2 1 20", "G3 1 30"} << ""
                                                 << "陆拾元整" << "60.00" << purchase;
    // 10 at 100 is 1,000, and 17 percent tax adds 170. The total must include the tax and carry
    // the thousands separator.
    QTest::newRow("sales order, 10 at 100 with tax 17") << "frmSaleOrder" << QStringList{"G1 10 100"} << "17"
                                                        << "壹仟壹佰柒拾元整" << "1,170.00" << sale;
    // 100 with tax is 117 and 200 with tax is 234, together 351.
    QTest::newRow("sales order, two lines") << "frmSaleOrder" << QStringList{"G1 1 100", "G2 1 200"} << "17"
                                            << "叁佰伍拾壹元整" << "351.00" << sale;
}

void TestDocumentPrint::typedOrdersPrintAsSent()
{
    QFETCH(QString, module);
    QFETCH(QStringList, lines);
    QFETCH(QString, tax);
    QFETCH(QString, words);
    QFETCH(QString, total);
    QFETCH(QStringList, expected);
    const bool purchase = module == QLatin1String("frmBuyOrder");
    std::unique_ptr<TfrmPartnerOrderBill> w;
    QLineEdit* partner = nullptr;
    if (purchase) {
        // The partner edit is a member of the concrete window, so its pointer is taken before the
        // window moves into the base class pointer. The edit still belongs to the window and stays
        // valid after the move.
        auto order = std::make_unique<TfrmBuyOrder>();
        partner = order->suidbSupplier;
        w = std::move(order);
    } else {
        auto order = std::make_unique<TfrmSaleOrder>();
        partner = order->suidbClient;
        w = std::move(order);
    }
    w->show();
    if (purchase)
        TypeOrderHeader(*w, partner, QStringLiteral("SupplierNo"), QStringLiteral("S"));
    else
        TypeOrderHeader(*w, partner, QStringLiteral("ClientNo"), QStringLiteral("C"));
    for (int r = 0; r < lines.size(); ++r) {
        // Each line typed into the grid: the code (the lookup fills the goods), quantity,
        // tax rate and price.
        const QStringList parts = lines.at(r).split(QLatin1Char(' '));
        // The typed text is a goods code, not a goods number: G1 finds goods 1111000001, while the
        // stored order XS-1 refers to goods number G1, whose code is GC1.
        QVERIFY(testsupport::TypeIntoCell(w->dbgDetail, r, QStringLiteral("GoodsCode"), parts.at(0)));
        QVERIFY(testsupport::TypeIntoCell(w->dbgDetail, r, QStringLiteral("Quantity"), parts.at(1)));
        if (!tax.isEmpty())
            QVERIFY(testsupport::TypeIntoCell(w->dbgDetail, r, QStringLiteral("TaxRate"), tax));
        QVERIFY(testsupport::TypeIntoCell(w->dbgDetail, r, QStringLiteral("Price"), parts.at(2)));
    }
    RUN_ACTION(w->bSave);
    // A disabled save button is the sign that the save went through; if it is still enabled, the
    // recorded messages tell why.
    QVERIFY2(!w->bSave->isEnabled(), qPrintable(boxes->messages().join('|')));
    const QString no = w->shownOrderNo();
    QVERIFY(!no.isEmpty());
    QVERIFY(printDefault(*w, module));
    // One click must give one print-out, and the calls to first() below rely on the list not being
    // empty.
    QCOMPARE(printed.size(), 1);

    if (purchase) {
        // One printed line per document line, blank lines left out.
        QStringList codes;
        // Texts are compared whole, so a longer text that merely contains G1 is not counted. Two
        // order lines must give two codes; a line printed twice would give three.
        for (int p = 0; p < printed.first().pageCount(); ++p)
            for (const QString& text : printed.first().pageTexts(p))
                if (text == QLatin1String("G1") || text == QLatin1String("G2") || text == QLatin1String("G3"))
                    codes << text;
        QCOMPARE(codes.size(), lines.size());
    }

    const QString text = printedPdfText();
    // Label and words are searched as one string, so the words must directly follow their label in
    // the PDF text.
    expected << QStringLiteral("华东文具商贸公司") << no << total << QStringLiteral("金额大写：") + words;
    for (const QString& e : expected)
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" missing in:\n") + text));
    // The date comes from the stored order, not from the clock, so a run across midnight still
    // compares the right day.
    const QDate day = ScalarQuery(db(), QStringLiteral("select OrderDate from %1 where OrderNo = ?")
                                            .arg(purchase ? QStringLiteral("JHOrder") : QStringLiteral("XSOrder")),
                                  {no})
                          .toDate();
    QVERIFY2(text.contains(day.toString(QStringLiteral("yyyy-MM-dd"))), qPrintable(text));
}

void TestDocumentPrint::storedDocumentsPrintToPdf_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("expected");
    // The first line is 1,000 plus 170 tax, 1,170; the second adds 100 without tax, which makes
    // the 1,270 of the total and of the words.
    QTest::newRow("goods delivered") << "frmCKXSOrder" << "XS-1"
                                     << QStringList{"销售出库单", "客户C", "总仓W", "蓝色圆珠笔", "订书机", "1,170.00",
                                                    "1,270.00", "金额大写：壹仟贰佰柒拾元整"};
    QTest::newRow("sales expense") << "frmXSExpense" << "XF-1"
                                   << QStringList{"销售费用单", "客户C", "我方垫付", "运费", "200.00", "金额大写：贰佰元整"};
    // The document stores account key 0000000001 and must print its name. The account names here
    // and in the next two rows come with the account set, as init inserts none.
    QTest::newRow("other expense") << "frmCWExpense" << "QF-1"
                                   << QStringList{"其他费用单", "现金", "房租", "300.00", "金额大写：叁佰元整"};
    QTest::newRow("other income") << "frmCWIncome" << "QS-1"
                                  << QStringList{"其他收入单", "工商银行", "利息收入", "45.00", "金额大写：肆拾伍元整"};
    // Two transfers, 1,000 and 500, add up to 1,500. Three different accounts take part, so both
    // the paying and the receiving side have to be printed by name.
    QTest::newRow("transfer") << "frmCWBank" << "YH-1"
                              << QStringList{"银行存取款单", "现金", "零售账户", "工商银行", "1,000.00", "1,500.00",
                                             "金额大写：壹仟伍佰元整"};
}

void TestDocumentPrint::storedDocumentsPrintToPdf()
{
    QFETCH(QString, module);
    QFETCH(QString, number);
    QFETCH(QStringList, expected);
    std::unique_ptr<TfrmRootOrderBill> w = StoredDocumentWindow(module);
    // Set before the window is shown, because the check right after show() already expects it to
    // stand on this document.
    w->strMTableIDValue = number;
    w->show();
    // Makes sure the document is loaded before printing, so that texts missing below point to the
    // print-out and not to an empty window.
    QCOMPARE(w->shownOrderNo(), number);
    QVERIFY(printDefault(*w, module));
    QCOMPARE(printed.size(), 1);
    const QString text = printedPdfText();
    expected << QStringLiteral("华东文具商贸公司") << number;
    for (const QString& e : expected)
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" missing in:\n") + text));
}

void TestDocumentPrint::aLongRemarkWrapsInsideThePage()
{
    TfrmBuyOrder w;
    w.show();
    QString memo;
    // Twelve numbered sentences give 243 characters without a line break, so the wrapping has to
    // come from the print-out itself, and a lost sentence can be told by its number.
    for (int i = 1; i <= 12; ++i)
        memo += QStringLiteral("第%1批货物请于月底前送达仓库并附送货单。").arg(i);
    TypeOrderHeader(w, w.suidbSupplier, QStringLiteral("SupplierNo"), QStringLiteral("S"), memo);
    QVERIFY(testsupport::TypeGoodsLine(w.dbgDetail, 0, QStringLiteral("G1"), QStringLiteral("1")));
    RUN_ACTION(w.bSave);
    QVERIFY2(!w.bSave->isEnabled(), qPrintable(boxes->messages().join('|')));
    QVERIFY(printDefault(w, QStringLiteral("frmBuyOrder")));
    QCOMPARE(printed.size(), 1);
    const PreparedReport& r = printed.first();
    // This and the signature list point into the items of the recorded report, which stays
    // unchanged until the test ends.
    const PreparedItem* remark = nullptr;
    QList<const PreparedItem*> signatures;
    for (const PreparedPage& page : r.pages)
        for (const PreparedItem& i : page.items) {
            // Items are recognised by the label their text starts with, so a changed label in the
            // template must be changed here too.
            if (i.text.startsWith(QStringLiteral("备注：")))
                remark = &i;
            if (i.text.startsWith(QStringLiteral("制单：")) || i.text.startsWith(QStringLiteral("审核：")))
                signatures << &i;
        }
    QVERIFY(remark);
    // The whole remark is expected in a single item; wrapping changes the item's height, not its
    // text.
    QCOMPARE(remark->text, QStringLiteral("备注：") + memo);   // all of it
    // Inside the page's printable width, in as many lines as it needs, under the signatures.
    QVERIFY(remark->rect.right() <= r.page.pageWidth() - r.page.marginRight + 0.01);
    QVERIFY2(remark->rect.height() > 12, qPrintable(QString::number(remark->rect.height())));
    // Without this an empty list would let the loop below pass with nothing compared.
    QVERIFY(!signatures.isEmpty());
    for (const PreparedItem* s : signatures)
        QVERIFY(!s->rect.intersects(remark->rect));
}

BRIMTEK_QTEST_MAIN(TestDocumentPrint)
#include "tst_documentprint.moc"
