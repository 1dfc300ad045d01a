// What a clerk reads in the query windows: dates as dates (a time only in a time column),
// one number format per column from the column's scale in the grid, its footer, the
// export and the default printout, no empty condition line, English punctuation in
// English, and translated values that fit their column.
#include "DataRoutines.h"
#include "DataSetModel.h"
#include "Decimal.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "ListTemplate.h"
#include "QtTestMain.h"
#include "QueriesInstall.h"
#include "QueryFixture.h"
#include "QueryPeriods.h"
#include "RecordingMessageBoxes.h"
#include "ReportTemplate.h"
#include "RootReport.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

using queryfixture::cellText;
using queryfixture::open;
using queryfixture::rowOf;

namespace {

// The format the default printout gives a field's cells.
QString printedFormat(const TBrimGrid& grid, const QString& field)
{
    // The print is built from the open grid, so the format read here is the one that grid's own
    // printout would carry, not a fixed expectation.
    const auto print = report::StreamedListPrintOf(grid, QStringLiteral("list"));
    if (!print)
        return QStringLiteral("<no print>");
    // Only master data bands are searched, and an object counts only when its whole text is the
    // field in brackets, such as "[OrderDate]" in any case. A caption or a longer expression is
    // passed over, and the first match wins.
    for (const report::ReportBand* band : print->reportTemplate().bandsOf(report::BandType::MasterData))
        for (const report::ReportObject& o : band->objects)
            if (o.text.compare(QStringLiteral("[%1]").arg(field), Qt::CaseInsensitive) == 0)
                return o.displayFormat;
    // The markers in angle brackets are no real format, so a comparison with an expected format
    // fails and its message tells a missing print from a field that is not printed.
    return QStringLiteral("<not printed>");
}

// Column of a field in an export (the statement names its fields in lower case).
int exportedColumn(const TBrimGridExport& exported, const QString& field)
{
    // The index found in fieldNames serves for the export's rows and its footer alike. Callers
    // must check for -1 before they index with it.
    for (int i = 0; i < exported.fieldNames.size(); ++i)
        if (exported.fieldNames.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// What the number's text is in the column's one format: money with two places always,
// a quantity with the places it needs (none for a whole number).
QString expectedNumberText(const Decimal& value, bool money)
{
    // Money 3.5 becomes "3.50" and 0 becomes "0.00", while a quantity of 5.00 becomes "5" and 1.50
    // becomes "1.5". The text has no thousands separators, so a text that may carry them must lose
    // them before it is compared.
    return money ? value.round(2).rescaled(2).toString() : value.normalized().toNormalizedString();
}

} // namespace

// Qt Test runs the private slots and pairs each test with the _data slot of the same name. Every
// data row gets its own init and cleanup, so what one test inserts has to be inserted again for
// the next.
class TestQueryDisplay : public QueryTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pointsInTimeShowAsDatesUnlessTheColumnIsATime_data();
    void pointsInTimeShowAsDatesUnlessTheColumnIsATime();
    void everyNumberOfAColumnHasOneFormat_data();
    void everyNumberOfAColumnHasOneFormat();
    void theConditionLineShowsOnlyAConditionToRead_data();
    void theConditionLineShowsOnlyAConditionToRead();
    void englishConditionsUseEnglishPunctuation();
    void theGoodsCategoryFilterIsNamedInTheSingular();
    void translatedValuesFitTheirColumn();
};

void TestQueryDisplay::init()
{
    // A failure here leaves init before the insert, and Qt Test then skips the test itself.
    QVERIFY(openSet());
    // A message sent in the morning: its time column keeps the time of day.
    ExecPlain(db(), "insert into FZOAInfo (SendOperaterID, ReceiveOperaterID, SendTime, SendSubject) values "
                    "('001', '001', '2026-12-02 10:00', '盘点')");
}

// Runs after failed tests too. By then the test function has returned and let go of its window, so
// the set is closed after its reader.
void TestQueryDisplay::cleanup()
{
    closeSet();
}

void TestQueryDisplay::pointsInTimeShowAsDatesUnlessTheColumnIsATime_data()
{
    // The names must match the QFETCH calls and the order must match the values streamed into each
    // row. Plain literals are stored as QString, which is the column type declared here.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("keyField");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("printFormat");
    // The documents of the month's last minute and of its first: one look in one column.
    QTest::newRow("overview, last minute") << "TfrmQryAllOrderMsg" << "OrderNo" << "JH-2" << "OrderDate" << "2026-12-31"
                                           << "yyyy-mm-dd";
    QTest::newRow("overview, midnight") << "TfrmQryAllOrderMsg" << "OrderNo" << "XS-1" << "OrderDate" << "2026-12-01"
                                        << "yyyy-mm-dd";
    QTest::newRow("received summary") << "TfrmQryCKJHCheckTotal" << "OrderNo" << "JH-2" << "OrderDate" << "2026-12-31"
                                      << "yyyy-mm-dd";
    QTest::newRow("delivered lines") << "TfrmQryCKXSCheckDetail" << "OrderNo" << "XS-2" << "OrderDate" << "2026-12-31"
                                     << "yyyy-mm-dd";
    // The key is the subject of the message inserted in init. It was stored as 10:00 and is shown
    // with its seconds. In the print format nn stands for the minutes, since mm is already the
    // month.
    QTest::newRow("a time column") << "TfrmQryOAMSG" << "SendSubject" << "盘点" << "SendTime" << "2026-12-02 10:00:00"
                                   << "yyyy-mm-dd hh:nn:ss";
}

void TestQueryDisplay::pointsInTimeShowAsDatesUnlessTheColumnIsATime()
{
    QFETCH(QString, window);
    QFETCH(QString, keyField);
    QFETCH(QString, key);
    QFETCH(QString, field);
    QFETCH(QString, shown);
    QFETCH(QString, printFormat);
    auto w = open(window);
    QVERIFY(w);
    // The same row number is used for the grid and for the export below, so the test also relies
    // on the export keeping the window's row order.
    const int row = rowOf(*w, keyField, key);
    QVERIFY2(row >= 0, qPrintable(key));
    QCOMPARE(cellText(*w, row, field), shown);
    const TBrimGridExport exported = w->dbgReport->exportData();
    const int column = exportedColumn(exported, field);
    QVERIFY(column >= 0);
    QCOMPARE(exported.rows.at(row).at(column), shown);
    // The printout is checked by its format string, not by a rendered page.
    QCOMPARE(printedFormat(*w->dbgReport, field), printFormat);
}

void TestQueryDisplay::everyNumberOfAColumnHasOneFormat_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("money");
    QTest::addColumn<QStringList>("quantities");
    // Sums over lines, noughts a statement writes as a bare 0 beside them, figures read
    // straight from a stored column.
    QTest::newRow("stock movement summary") << "TfrmQryCKTotal" << QStringList{"BeginAmount", "EndAmount"}
                                            << QStringList{"BeginQuantity", "TBuyQuantity", "TSaleQuantity", "EndQuantity"};
    // With no quantities the list stays empty and the test walks the money fields alone.
    QTest::newRow("payables summary") << "TfrmQryPayTotal" << QStringList{"HKAmount", "FKAmount"} << QStringList{};
    QTest::newRow("monthly sales") << "TfrmQryCKXSMonthTotal" << QStringList{"BeAmount", "SaleCKAmount", "EnAmount"}
                                   << QStringList{"BeQuantity", "SaleQuantity", "SaleReQuantity", "EnQuantity"};
    QTest::newRow("received lines") << "TfrmQryCKJHCheckDetail" << QStringList{"BuyAmount", "TaxAmount", "Amount"}
                                    << QStringList{"Quantity"};
    QTest::newRow("goods sold summary") << "TfrmQryCKXSGoodsTotal" << QStringList{"SaleAmount", "Amount"}
                                        << QStringList{"Quantity"};
}

// The stored value of each cell is turned into the expected text once, and the grid, the export
// and the print format are all held to it. The footer is held to the sum of the same values.
void TestQueryDisplay::everyNumberOfAColumnHasOneFormat()
{
    QFETCH(QString, window);
    QFETCH(QStringList, money);
    QFETCH(QStringList, quantities);
    auto w = open(window);
    QVERIFY(w);
    // One format for a column shows only when there are at least two rows to compare.
    QVERIFY(w->rowCount() > 1);
    const TBrimGridExport exported = w->dbgReport->exportData();
    for (const QString& field : money + quantities) {
        const bool isMoney = money.contains(field);
        // A misspelt field fails here under its own name, before any of its values are read.
        QVERIFY2(w->dtsReport->fieldIndex(field) >= 0, qPrintable(field));
        const int column = exportedColumn(exported, field);
        QVERIFY2(column >= 0, qPrintable(field));
        const QString printFormat = printedFormat(*w->dbgReport, field);
        Decimal total;
        for (int r = 0; r < w->rowCount(); ++r) {
            const Decimal value = Decimal::fromVariant(w->value(r, field));
            // The total adds the unrounded values and is rounded only when it is compared. Two
            // rows of 1.004 each read "1.00", yet their total 2.008 reads "2.01".
            total += value;
            const QString expected = expectedNumberText(value, isMoney);
            QCOMPARE(cellText(*w, r, field), expected);
            QCOMPARE(exported.rows.at(r).at(column), expected);
            // The print format may group thousands, so "1,234.50" is compared as "1234.50".
            QCOMPARE(FormatNumber(value, printFormat).remove(QLatin1Char(',')), expected);
        }
        // The first entry of footerFields is left out, and a column without a footer figure is
        // checked by its cells alone.
        if (w->descriptor().footerFields.mid(1).contains(field)) {
            QCOMPARE(w->dbgReport->footerValue(field), expectedNumberText(total, isMoney));
            QCOMPARE(exported.footer.at(column), expectedNumberText(total, isMoney));
        }
    }
}

void TestQueryDisplay::theConditionLineShowsOnlyAConditionToRead_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("shown");
    // The monthly report reads its month from its own edit and has nothing to explain.
    QTest::newRow("monthly sales") << "TfrmQryCKXSMonthTotal" << false;
    QTest::newRow("received summary, its period") << "TfrmQryCKJHCheckTotal" << true;
}

void TestQueryDisplay::theConditionLineShowsOnlyAConditionToRead()
{
    QFETCH(QString, window);
    QFETCH(bool, shown);
    auto w = open(window);
    QVERIFY(w);
    // A widget counts as visible only when its window is shown as well, so the rows expecting true
    // also need an open window.
    QCOMPARE(w->pnlQueryExplain->isVisible(), shown);
    QCOMPARE(w->lblExplain->text().isEmpty(), !shown);
    // F5 runs the query again, which must not bring up an empty line or lose a filled one.
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(w->pnlQueryExplain->isVisible(), shown);
    // Hidden by the clerk, the line stays hidden after a query; shown again, it is back
    // where it has something to say.
    w->bbtAA->click();
    QVERIFY(!w->pnlQueryExplain->isVisible());
    QTest::keyClick(w.get(), Qt::Key_F5);
    QVERIFY(!w->pnlQueryExplain->isVisible());
    // The button is a toggle. For the monthly report the first click hides a line already out of
    // sight, and this second one allows it again, but with no text it still stays hidden.
    w->bbtAA->click();
    QCOMPARE(w->pnlQueryExplain->isVisible(), shown);
}

void TestQueryDisplay::englishConditionsUseEnglishPunctuation()
{
    for (const int language : {0, 1}) {
        // Set before the window opens, so that its captions and conditions are built in this
        // language: 0 gives the Chinese texts below, 1 the English ones.
        GLanguageFlag = language;
        auto w = open(QStringLiteral("TfrmQryCKJHCheckTotal"));
        QVERIFY(w);
        // Read before anything is typed, while the period still goes by its name. After the query
        // below the line spells it out as two dates.
        const QString period = w->lblExplain->text();
        auto* supplier = qobject_cast<QLineEdit*>(w->filterControl(QStringLiteral("SupplierName")));
        QVERIFY(supplier);
        queryfixture::typeInto(supplier, QStringLiteral("东方"));
        QTest::keyClick(w.get(), Qt::Key_F5);
        const QString typed = w->lblExplain->text();
        if (language == 0) {
            // The two Chinese texts differ in their colon: a plain one in the line as opened, a
            // full-width one after the query. They can't be copied from one another.
            QCOMPARE(period, QStringLiteral("【时间段:本月】"));
            QVERIFY2(typed.startsWith(QStringLiteral("【时间段：2026-12-01 - 2026-12-31】")), qPrintable(typed));
            QVERIFY2(typed.contains(QStringLiteral("并且 【")), qPrintable(typed));
        } else {
            QCOMPARE(period, QStringLiteral("[Period: This month]"));
            QVERIFY2(typed.startsWith(QStringLiteral("[Period: 2026-12-01 - 2026-12-31]")), qPrintable(typed));
            QVERIFY2(typed.contains(QStringLiteral("and [")), qPrintable(typed));
            // Only punctuation marks are looked for, because the supplier name typed above is
            // Chinese and may rightly stand in the English line.
            for (const QString& chinese : {QStringLiteral("【"), QStringLiteral("】"), QStringLiteral("："), QStringLiteral("，")})
                QVERIFY2(!typed.contains(chinese), qPrintable(typed));
        }
        w.reset();
        // Deferred deletions wait for the event loop, which does not run between two passes.
        // Delivering them now clears what the first window left behind before the next language
        // opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void TestQueryDisplay::theGoodsCategoryFilterIsNamedInTheSingular()
{
    // "商品类别" names the one category a row belongs to, or the one the clerk picks.
    GLanguageFlag = 1;
    auto w = open(QStringLiteral("TfrmQryCKXSMonthTotal"));
    QVERIFY(w);
    QWidget* edit = w->filterControl(QStringLiteral("GoodsTypeName"));
    QVERIFY(edit);
    QString caption;
    // The label is found through its buddy, the edit it belongs to. If no label points at the
    // edit, the caption stays empty and the comparison fails.
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->buddy() == edit)
            caption = l->text();
    QCOMPARE(caption, QStringLiteral("Goods category"));
    const int c = w->dbgReport->columnIndexOf(QStringLiteral("GoodsTypeName"));
    QVERIFY(c >= 0);
    QCOMPARE(w->dbgReport->column(c).title, QStringLiteral("Goods category"));
}

void TestQueryDisplay::translatedValuesFitTheirColumn()
{
    // A master production schedule among the documents: its English kind is the longest.
    ExecPlain(db(), "insert into SCMPlan (OrderNo, OrderDate, GoodsNo, Quantity, CheckFlag) values ('MP-1', '2026-12-03', 'Q1', 5, 0)");
    for (const int language : {0, 1}) {
        GLanguageFlag = language;
        auto w = open(QStringLiteral("TfrmQryAllOrderMsg"));
        QVERIFY(w);
        const int row = rowOf(*w, QStringLiteral("OrderNo"), QStringLiteral("MP-1"));
        QVERIFY(row >= 0);
        const QString kind = cellText(*w, row, QStringLiteral("OrderTypeName"));
        // The cell must show the translation for the current language, so the width checks below
        // measure the text a clerk really sees.
        QCOMPARE(kind, TranslateText(QStringLiteral("主生产计划单")));
        const int column = w->dtsReport->fieldIndex(QStringLiteral("OrderTypeName"));
        // The header is asked for the column where the view shows the field, which need not be the
        // field's index in the data set. That index is only checked for being there.
        const int width = w->dbgReport->horizontalHeader()->sectionSize(
            queryfixture::shownIndex(*w, row, QStringLiteral("OrderTypeName")).column());
        QVERIFY(column >= 0);
        // Six pixels are kept beside the text: a kind 100 px wide needs a column of at least 106.
        QVERIFY2(width >= w->dbgReport->fontMetrics().horizontalAdvance(kind) + 6,
                 qPrintable(QStringLiteral("%1 px for \"%2\"").arg(width).arg(kind)));
        // The cell itself is measured too, without the margin. A hidden cell has no width and
        // fails here.
        const QRect cell = w->dbgReport->visualRect(queryfixture::shownIndex(*w, row, QStringLiteral("OrderTypeName")));
        QVERIFY(cell.width() >= w->dbgReport->fontMetrics().horizontalAdvance(kind));
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The class is declared in this source file, so its moc output has to be included after it.
BRIMTEK_QTEST_MAIN(TestQueryDisplay)
#include "tst_querydisplay.moc"
