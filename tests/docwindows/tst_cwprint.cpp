// The default print-outs of the finance documents: each window has exactly one default
// template the engine reads, and each document prints through its window's print menu
// to PDF with its firm, account or accounts, lines, total and amount in words.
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
#include "finance/FinanceBill.h"

#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

// Nothing goes to a printer. The output hooks collect the prepared reports in "printed", and the
// test then writes the PDF itself and reads its text back.
class TestFinancePrint : public QObject {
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
    // Filled by the hooks from init() and emptied there, so each data row counts its own reports
    // only.
    QList<PreparedReport> printed;
};

void TestFinancePrint::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    // The documents are inserted directly, so printing is tested without entering or saving them.
    // Each header amount equals the sum of its lines, for the transfer 1000 + 500 = 1500. The
    // firm's record is replaced so that the name to look for is known.
    ExecPlain(db(), "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values "
                    "('E1', 'EC1', '房租', '00000002'), ('I1', 'IC1', '利息收入', '00000001');"
                    "delete from JBOrgan;"
                    "insert into JBOrgan (OrganNO, OrganCode, OrganName) values ('001', '1111', '华东文具商贸公司');"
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
    // Both hooks record into the same list, so a report is caught whichever of the two outputs is
    // used.
    SetReportOutputHooks({[this](const PreparedReport& r) { printed << r; }, [this](const PreparedReport& r) { printed << r; }});
    GPrintPreview = true;
}

void TestFinancePrint::cleanup()
{
    // The hooks hold a pointer to this test object and are taken out before anything else is
    // cleared.
    SetReportOutputHooks({});
    GPrintPreview = false;
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestFinancePrint::eachDocumentHasOneDefaultTemplate()
{
    for (const char* m : {"frmCWExpense", "frmCWIncome", "frmCWBank"}) {
        // Exactly one is wanted: with none there is no default to print, and with two the choice
        // would be ambiguous.
        QCOMPARE(ScalarQuery(db(), "select count(*) from XTReport where IsDefault = 1 and ModuleNo = ?", {QLatin1String(m)}).toInt(),
                 1);
        ReportTemplate tmpl;
        QString error;
        // Reading the stored template with the engine's own parser finds damaged XML, and the
        // error text goes into the failure message.
        QVERIFY2(tmpl.fromXml(ScalarQuery(db(), "select Report from XTReport where IsDefault = 1 and ModuleNo = ?",
                                          {QLatin1String(m)})
                                  .toByteArray(),
                              &error),
                 qPrintable(QLatin1String(m) + QStringLiteral(": ") + error));
        // A template may be readable and still have no bands, and then it would print nothing.
        QVERIFY(!tmpl.bands.isEmpty());
    }
}

void TestFinancePrint::documentsPrintToPdf_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("other expense") << "frmCWExpense" << "QF-1"
                                   << QStringList{"其他费用单", "现金", "房租", "300.00", "金额大写：叁佰元整"};
    QTest::newRow("other income") << "frmCWIncome" << "QS-1"
                                  << QStringList{"其他收入单", "工商银行", "利息收入", "45.00", "金额大写：肆拾伍元整"};
    // Money goes from cash and from the retail account to the bank, so three account names must
    // appear. The total is 1,000.00 + 500.00 = 1,500.00, also written out in words.
    QTest::newRow("transfer") << "frmCWBank" << "YH-1"
                              << QStringList{"银行存取款单", "现金", "零售账户", "工商银行", "1,000.00", "1,500.00",
                                             "金额大写：壹仟伍佰元整"};
}

void TestFinancePrint::documentsPrintToPdf()
{
    QFETCH(QString, module);
    QFETCH(QString, number);
    QFETCH(QStringList, expected);
    std::unique_ptr<TfrmFinanceBill> w;
    if (module == QLatin1String("frmCWExpense"))
        w = std::make_unique<TfrmCWExpense>();
    else if (module == QLatin1String("frmCWIncome"))
        w = std::make_unique<TfrmCWIncome>();
    else
        w = std::make_unique<TfrmCWBank>();
    // The number is set before show(), which loads the inserted document. The check after it makes
    // sure that this document is the one printed.
    w->strMTableIDValue = number;
    w->show();
    QCOMPARE(w->shownOrderNo(), number);
    // The menu names its entries after the report number, so report 7 would be the entry Pm7. The
    // number is read from the table because it is not fixed.
    const int reportNo = ScalarQuery(db(), "select ReportNo from XTReport where ModuleNo = ? and IsDefault = 1", {module}).toInt();
    // The entries have to be loaded before they can be searched.
    w->LoadPrintMenu();
    QAction* item = nullptr;
    for (QAction* a : w->suiPrintMenu->actions())
        if (a->objectName() == QStringLiteral("Pm%1").arg(reportNo))
            item = a;
    QVERIFY(item);
    w->PrintMenuClick(item);
    // One click must give exactly one report. This also guards first() below, which needs a list
    // that is not empty.
    QCOMPARE(printed.size(), 1);

    // The directory and the PDF in it are removed when the test function ends.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("document.pdf"));
    QString error;
    QVERIFY2(WriteReportPdf(printed.first(), pdf, &error), qPrintable(error));
    const QString text = testsupport::PdfText(pdf);
    // The firm's name and the document's own number must be on every print-out, so they are added
    // here and not repeated in each row.
    expected << QStringLiteral("华东文具商贸公司") << number;
    // The whole text of the PDF goes into the failure message, which shows whether a value is
    // missing or only formatted differently.
    for (const QString& e : expected)
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" missing in:\n") + text));
}

BRIMTEK_QTEST_MAIN(TestFinancePrint)
#include "tst_cwprint.moc"
