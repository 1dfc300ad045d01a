// The default print-out of the base-data lists, made from the grid's column set-up,
// and the goods list's second export file.
#include "BaseDataTest.h"
#include "GoodsInfo.h"
#include "Grid/BrimGrid.h"
#include "GridExport.h"
#include "Language.h"
#include "ListWindows.h"
#include "PdfText.h"
#include "ReportEngine.h"
#include "ReportHooks.h"
#include "ReportOutput.h"
#include "Root.h"
#include "SelectStore.h"
#include "Workbook.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// pdftotext lays texts out with blanks of its own: compare without any.
QString Squeezed(QString s)
{
    // Line breaks are stripped too, so a caption that wraps inside its box is still found as one
    // text.
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

// Both sides are squeezed, so 第1页 共1页 is found whether or not pdftotext keeps the blank between
// its two halves.
bool Says(const QString& pdfText, const QString& needle)
{
    return Squeezed(pdfText).contains(Squeezed(needle));
}

// Sends the report output into a list in place of its usual targets, so that a test can look at
// the prepared report itself and at the PDF made from it.
class ListPrintOut : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        InstallBaseDataWindows();
        // The hooks outlive a single test, so they are emptied before the report hooks go in and
        // emptied again in TearDown.
        RootHooks() = TRootHooks();
        InstallReportHooks();
        // Both hooks append to the same list, so a job is caught whichever of the two it reaches.
        // The lambdas hold this fixture's address, which is why TearDown must take them out.
        SetReportOutputHooks({[this](const PreparedReport& r) { shown << r; }, [this](const PreparedReport& r) { shown << r; }});
        GPrintPreview = false;
        // The tests lean on these values: 39.90 and 1.20 must print with their last zero, 24.5 is
        // a cost to be hidden, 不锈钢 is the one filled memo, and the codes A001 and B003 show the
        // order. Nulls and an empty memo are there to be printed as well.
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, Model, BaseUnit, BRefPrice, SRefPrice, "
                        "CostPrice, ProduceArea, Memo) values "
                        "('1111000001', 'A001', '螺丝 M6', '6900000000011', 'M6x20', '个', 0.50, 1.20, 0.45, '宁波', '不锈钢'), "
                        "('1111000002', 'A002', '内六角扳手套装', '6900000000028', '9件', '套', 25, 39.90, 24.5, '温州', ''), "
                        "('1111000003', 'B003', '膨胀螺栓', null, 'M10', '个', 1, 2, 0.9, null, null)");
        // A fatal failure here keeps the test body from running, as every PDF and export file is
        // written below this folder.
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        // Done while the fixture is still alive, as the hooks set in SetUp append to its list.
        SetReportOutputHooks({});
        RootHooks() = TRootHooks();
        // Tests set the language flag to 1 and leave it so; the flag is global and would carry
        // over into the next test.
        SetTranslationLanguage(0);
        BaseDataTest::TearDown();
    }

    // Prints the window's default list and writes what was printed as a PDF.
    QString printDefaultList(TfrmRoot& w)
    {
        // The item is looked up by object name and not by its text, so this works in either
        // language. Every failure below gives an empty path, which the callers assert against.
        QAction* item = w.suiPrintMenu->findChild<QAction*>(QStringLiteral("PmDefaultList"));
        if (!item) return {};
        // Drops what an earlier print in the same test left, so that the count below is of this
        // print alone.
        shown.clear();
        item->trigger();
        // One click must give exactly one report: none means that the print stopped early, two
        // that it was sent out twice.
        if (shown.size() != 1) return {};
        // Named after the window, so printing the same list again, as the test over both languages
        // does, uses the same path. Read a PDF before printing its window again.
        const QString pdf = dir.filePath(w.objectName() + QStringLiteral(".pdf"));
        QString error;
        if (!WriteReportPdf(shown.first(), pdf, &error)) return {};
        return pdf;
    }

    static void SetTranslationLanguage(int flag) { GLanguageFlag = flag; }

    // Still holds the report after printDefaultList returns, so tests can read its page set-up and
    // texts without going through the PDF.
    QList<PreparedReport> shown;
    // Removes the folder with all PDFs and workbooks in it when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(ListPrintOut, TheGoodsListPrintsItsVisibleColumnsUnderTheirCaptionsOnALandscapePage)
{
    TfrmGoodsInfo w;
    w.show();
    // Looked up here as well as in printDefaultList, since the helper does not check the item's
    // place in the menu or its text.
    QAction* item = w.suiPrintMenu->findChild<QAction*>(QStringLiteral("PmDefaultList"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(w.suiPrintMenu->actions().first(), item);   // first, before designed templates
    EXPECT_EQ(item->text(), QStringLiteral("默认列表"));

    const QString pdf = printDefaultList(w);
    ASSERT_FALSE(pdf.isEmpty());
    // The print must go through without putting up a message.
    EXPECT_TRUE(boxes->messages().isEmpty()) << qPrintable(boxes->messages().join('|'));
    // The flag shows what the layout chose; the page size read back below shows that the PDF
    // writer kept to it.
    EXPECT_TRUE(shown.first().page.landscape);
    const QSizeF size = testsupport::PdfPageSize(pdf);
    EXPECT_GT(size.width(), size.height()) << "the goods list is wider than portrait A4";
    EXPECT_EQ(testsupport::PdfPages(pdf), 1);

    const QString text = testsupport::PdfText(pdf);
    // Mixes column captions, cell values and the report's own texts: the title, the query line,
    // the page count and the record count. 39.90 and 1.20 would fail if the print cut them to 39.9
    // and 1.2.
    for (const char* caption : {"商品资料", "商品编号", "商品名称", "条码编号", "型号规格", "基本单位", "参考进价", "参考销价",
                                "备注", "螺丝 M6", "内六角扳手套装", "6900000000011", "查询条件", "第1页 共1页",
                                "合计记录：3", "39.90", "1.20"})
        EXPECT_TRUE(Says(text, QString::fromUtf8(caption))) << caption << "\n" << qPrintable(text);
    // Field names never show, nor the hidden key column.
    for (const char* raw : {"GoodsCode", "GoodsName", "GoodsNo", "SRefPrice", "BRefPrice", "BaseUnit", "商品内码", "1111000001"})
        EXPECT_FALSE(Says(text, QString::fromUtf8(raw))) << raw << "\n" << qPrintable(text);

    // A picture of the page, to look at.
    const QString png = qEnvironmentVariable("BRIMTEK_LIST_PRINT_PNG");
    // With the variable unset the value is empty and no picture is written, so an ordinary run
    // skips this.
    if (!png.isEmpty()) {
        const PreparedReport& r = shown.first();
        // At 5 dots per millimetre a page 297 mm wide becomes 1485 pixels wide.
        const double dotsPerMm = 5;
        QImage page(QSize(int(r.page.pageWidth() * dotsPerMm), int(r.page.pageHeight() * dotsPerMm)), QImage::Format_RGB32);
        // A new QImage has undefined contents, so the paper has to be filled in before anything is
        // painted.
        page.fill(Qt::white);
        QPainter painter(&page);
        PaintPreparedPage(painter, r, 0, dotsPerMm);
        // Painting is finished before the image is saved, so that the file holds all of it.
        painter.end();
        page.save(png);
    }
}

// Changes the grid as an operator would and then prints, so the print has to follow the grid's
// present state and not the window's first set-up.
TEST_F(ListPrintOut, TheQueryAndTheGridsOrderAndColumnsCarryIntoThePrint)
{
    TfrmGoodsInfo w;
    w.show();
    // The operator hides a column and sorts by name, descending.
    const int memo = w.dbgBaseInfo->columnIndexOf(QStringLiteral("Memo"));
    ASSERT_GE(memo, 0);
    // columnIndexOf counts the grid's own columns while setColumnHidden wants the model's, so the
    // index is translated first.
    w.dbgBaseInfo->setColumnHidden(w.dbgBaseInfo->modelColumnOf(memo), true);
    // This is the model column of GoodsCode, so the sort under test is by code.
    const int name = w.dbgBaseInfo->modelColumnOf(w.dbgBaseInfo->columnIndexOf(QStringLiteral("GoodsCode")));
    // The second call turns the order round, which puts B003 ahead of A001.
    w.dbgBaseInfo->sortByTitle(name);
    w.dbgBaseInfo->sortByTitle(name);
    const QString pdf = printDefaultList(w);
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = testsupport::PdfText(pdf);
    EXPECT_FALSE(Says(text, QStringLiteral("备注"))) << qPrintable(text);
    // The memo of A001: the cells must go with their caption.
    EXPECT_FALSE(Says(text, QStringLiteral("不锈钢")));
    EXPECT_LT(text.indexOf(QStringLiteral("B003")), text.indexOf(QStringLiteral("A001"))) << qPrintable(text);
}

// Prints first and only then reads the remaining rows into the list, so the two orders come about
// separately and can be compared code by code.
TEST_F(ListPrintOut, APagedListPrintsEveryRowInTheGridsOrderStreamedFromTheServer)
{
    // More goods than a page holds; units and prices repeat, so that the second marked
    // column decides the order within runs that cross page borders.
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, SRefPrice) "
                    "select 'P' || lpad(g::text, 6, '0'), 'P' || lpad(g::text, 4, '0'), '配件', "
                    "case when g % 3 = 0 then '套' else '个' end, (g % 4) * 1.5 from generate_series(1, 150) g");
    TfrmGoodsInfo w;
    w.show();
    ASSERT_NE(w.pagedBaseData, nullptr);
    const qlonglong rows = w.pagedBaseData->totalRowCount();
    // 150 goods are added to the three of SetUp, 153 in all. If they fitted on one page of the
    // model, the test would say nothing about rows not yet loaded.
    ASSERT_GT(rows, w.pagedBaseData->pageSize());
    // The unit follows g % 3 and the price g % 4, so a pair of the two comes back every 12 goods:
    // P0007 and P0019 are both 个 at 4.5. The print must therefore also break such ties as the grid
    // does.
    const int unit = w.pagedBaseData->fieldIndex(QStringLiteral("BaseUnit"));
    const int price = w.pagedBaseData->fieldIndex(QStringLiteral("SRefPrice"));
    // False starts the sort with this column alone; true adds a further column behind it, and
    // marking that one again flips its direction.
    w.dbgBaseInfo->markSortColumn(unit, false);
    w.dbgBaseInfo->markSortColumn(price, true);
    w.dbgBaseInfo->markSortColumn(price, true);   // turned round: descending
    // Taken before the print, to show afterwards that printing did not make the list load more
    // rows.
    const int loaded = w.pagedBaseData->loadedRowCount();

    const QString pdf = printDefaultList(w);
    ASSERT_FALSE(pdf.isEmpty()) << qPrintable(boxes->messages().join('|'));
    // The rows were not copied into the window's data set, nor read into the list.
    EXPECT_FALSE(w.dtsBaseData->isActive());
    EXPECT_EQ(w.pagedBaseData->loadedRowCount(), loaded);

    // Must come after the check of the loaded count, since fetching raises it.
    while (w.pagedBaseData->canFetchMore({}))   // the count, for the rows after the first page
        w.pagedBaseData->fetchMore({});
    QStringList shownCodes;
    for (int r = 0; r < rows; ++r)
        shownCodes << w.pagedBaseData->value(r, QStringLiteral("GoodsCode")).toString();
    const QString text = testsupport::PdfText(pdf);
    QStringList printedCodes;
    // A or B with three digits are the goods of SetUp, P with four digits the ones added here.
    // Matches come in text order, which stands for the printed order.
    const QRegularExpression code(QStringLiteral("\\b([AB]\\d{3}|P\\d{4})\\b"));
    for (auto it = code.globalMatch(text); it.hasNext();)
        printedCodes << it.next().captured(1);
    // One comparison covers missing rows, repeated rows and the order. The std::string form makes
    // a failure readable in the test's output.
    EXPECT_EQ(printedCodes.join(QLatin1Char(' ')).toStdString(), shownCodes.join(QLatin1Char(' ')).toStdString());
    EXPECT_TRUE(Says(text, QStringLiteral("合计记录：%1").arg(rows))) << qPrintable(text);
}

TEST_F(ListPrintOut, AListHeldInMemoryPrintsInTheOrderOfEveryMarkedColumn)
{
    // Places repeat, so that the second marked column orders the stores within a place.
    ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName, Place) values "
                    "('S1', 'K01', 'North', 'east'), ('S2', 'K02', 'South', 'west'), ('S3', 'K03', 'West', 'east'), "
                    "('S4', 'K04', 'East', 'west'), ('S5', 'K05', 'Hall', 'east')");
    // The address of a row is kept beyond the loop, which counts on BaseDataListWindows() handing
    // out the same lasting list on each call.
    const ListWindowRow* store = nullptr;
    for (const ListWindowRow& row : BaseDataListWindows())
        if (QString::fromUtf8(row.className) == QLatin1String("TfrmStoreInfo")) store = &row;
    ASSERT_NE(store, nullptr);
    std::unique_ptr<TfrmListWindow> w(CreateListWindow(*store, nullptr));
    w->show();
    // Makes sure that this is the in-memory way of printing; the paged one has its own test above.
    ASSERT_FALSE(w->blnPaged);
    TBrimGrid* grid = w->dbgBaseInfo;
    const QAbstractItemModel* rows = grid->sourceModel();
    int place = -1, code = -1;
    for (int c = 0; c < rows->columnCount(); ++c) {
        // The user role of the header carries the field name. It is compared without regard to
        // case, as PostgreSQL folds unquoted names to lower case.
        const QString field = rows->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
        if (field.compare(QLatin1String("Place"), Qt::CaseInsensitive) == 0) place = c;
        if (field.compare(QLatin1String("StoreCode"), Qt::CaseInsensitive) == 0) code = c;
    }
    ASSERT_GE(place, 0);
    ASSERT_GE(code, 0);
    grid->markSortColumn(place, false);
    grid->markSortColumn(code, true);
    grid->markSortColumn(code, true);   // turned round: descending
    // Hides the fixture's list of the same name within this test; printDefaultList still works on
    // the fixture's one.
    QStringList shown;
    for (int r = 0; r < grid->model()->rowCount(); ++r) shown << grid->model()->index(r, code).data().toString();
    // East comes first with K05, K03, K01, then west with K04, K02: places ascending, codes
    // descending within each place.
    ASSERT_EQ(shown, (QStringList{"K05", "K03", "K01", "K04", "K02"}));

    const QString pdf = printDefaultList(*w);
    ASSERT_FALSE(pdf.isEmpty()) << qPrintable(boxes->messages().join('|'));
    QStringList printed;
    const QRegularExpression storeCode(QStringLiteral("\\bK0\\d\\b"));
    for (auto it = storeCode.globalMatch(testsupport::PdfText(pdf)); it.hasNext();) printed << it.next().captured(0);
    EXPECT_EQ(printed.join(QLatin1Char(' ')).toStdString(), shown.join(QLatin1Char(' ')).toStdString());
    w->close();
}

// Checks the grid before the print, so that a wrong text on screen is not taken for a fault of the
// print.
TEST_F(ListPrintOut, AColumnOfFixedChoicesPrintsWhatTheGridShowsInEitherLanguage)
{
    ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName, Place) values "
                    "('S1', 'K01', 'North', 'east'), ('S2', 'K02', 'South', 'west'), ('S3', 'K03', 'Hall', 'north')");
    const ListWindowRow* store = nullptr;
    for (const ListWindowRow& row : BaseDataListWindows())
        if (QString::fromUtf8(row.className) == QLatin1String("TfrmStoreInfo")) store = &row;
    ASSERT_NE(store, nullptr);
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        // Set before the window is built, so that the window and its print both run in this
        // language.
        GLanguageFlag = language;
        std::unique_ptr<TfrmListWindow> w(CreateListWindow(*store, nullptr));
        w->show();
        ASSERT_FALSE(w->blnPaged);   // the rows held in memory
        // The place column shows its values as fixed choices; a value outside them as stored.
        TBrimGrid* grid = w->dbgBaseInfo;
        const int place = grid->columnIndexOf(QStringLiteral("Place"));
        ASSERT_GE(place, 0);
        // The two lists pair up by position: east shows as 已审核 and west as 未审核. North has no key
        // and so stays as stored.
        grid->column(place).pickList = {QStringLiteral("已审核"), QStringLiteral("未审核")};
        grid->column(place).keyList = {QStringLiteral("east"), QStringLiteral("west")};
        QStringList onScreen;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            onScreen << grid->model()->index(r, grid->modelColumnOf(place)).data().toString();
        // Only the set of texts matters here, not the row order, so both sides are sorted.
        onScreen.sort();
        const QStringList expected{QStringLiteral("north"), TranslateText(QStringLiteral("已审核")),
                                   TranslateText(QStringLiteral("未审核"))};
        QStringList sortedExpected = expected;
        sortedExpected.sort();
        ASSERT_EQ(onScreen, sortedExpected);

        const QString pdf = printDefaultList(*w);
        ASSERT_FALSE(pdf.isEmpty()) << qPrintable(boxes->messages().join('|'));
        QStringList printed;
        // The raw keys east and west are let through on purpose: a cell printed as stored would
        // then end up in the list and break the comparison.
        for (const QString& t : shown.first().pageTexts(0))
            if (expected.contains(t) || t == QLatin1String("east") || t == QLatin1String("west")) printed << t;
        printed.sort();
        EXPECT_EQ(printed, sortedExpected);
        const QString text = testsupport::PdfText(pdf);
        for (const QString& t : expected) EXPECT_TRUE(Says(text, t)) << qPrintable(t) << "\n" << qPrintable(text);
        w->close();
    }
}

// The clerk gets rights on the goods window but none on CostPriceView, so the list opens and
// prints without its cost column.
TEST_F(ListPrintOut, CostsTheClerkMayNotSeeAreNotPrinted)
{
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('T02', 'clerk', 'Clerk', 0)");
    ExecPlain(db(), "insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain) values (9301, 'CostPriceView', 'Cost', 0)");
    ExecPlain(db(), "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) "
                    "select 'T02', ModuleId, r from XTModule, (values (1), (5)) as v(r) where ModuleNo = 'frmGoodsInfo'");
    // The operator is switched before the window is built, so that it opens as the clerk's.
    GOperatorNo = QStringLiteral("T02");
    GOperatorCode = QStringLiteral("clerk");
    TfrmGoodsInfo w;
    w.show();
    const QString pdf = printDefaultList(w);
    ASSERT_FALSE(pdf.isEmpty()) << qPrintable(boxes->messages().join('|'));
    const QString text = testsupport::PdfText(pdf);
    // Shows that the list did print, so the missing cost is not just an empty page.
    EXPECT_TRUE(Says(text, QStringLiteral("参考销价"))) << qPrintable(text);
    EXPECT_FALSE(Says(text, QStringLiteral("成本价"))) << qPrintable(text);
    // The cost of A002, written without a last zero so that 24.50 would be caught too.
    EXPECT_FALSE(Says(text, QStringLiteral("24.5"))) << qPrintable(text);
}

// Every window must offer the menu item; only the two given a row above are also printed and read
// back.
TEST_F(ListPrintOut, EveryListWindowOfBaseDataPrintsItsDefaultList)
{
    ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', '01', '总仓')");
    ExecPlain(db(), "insert into JBBrand (BrandNo, BrandCode, BrandName) values ('B1', '01', '牌子')");
    const QHash<QString, QString> printedValue{{QStringLiteral("TfrmStoreInfo"), QStringLiteral("总仓")},
                                               {QStringLiteral("TfrmBrandInfo"), QStringLiteral("牌子")}};
    // An empty table would let the loop below pass without checking a thing.
    ASSERT_FALSE(BaseDataListWindows().isEmpty());
    for (const ListWindowRow& row : BaseDataListWindows()) {
        const QString className = QString::fromUtf8(row.className);
        SCOPED_TRACE(qPrintable(className));
        std::unique_ptr<TfrmListWindow> w(CreateListWindow(row, nullptr));
        ASSERT_NE(w, nullptr);
        w->show();
        ASSERT_NE(w->suiPrintMenu->findChild<QAction*>(QStringLiteral("PmDefaultList")), nullptr);
        if (!printedValue.contains(className)) {
            w->close();
            continue;
        }
        const QString pdf = printDefaultList(*w);
        ASSERT_FALSE(pdf.isEmpty());
        const QString text = testsupport::PdfText(pdf);
        EXPECT_TRUE(Says(text, printedValue.value(className))) << qPrintable(text);
        // The window's title is expected as the heading of the print.
        EXPECT_TRUE(Says(text, w->windowTitle())) << qPrintable(text);
        w->close();
    }
}

TEST_F(ListPrintOut, InEnglishTheFixedTextsAndCaptionsAreEnglish)
{
    GLanguageFlag = 1;
    TfrmGoodsInfo w;
    w.show();
    const QString pdf = printDefaultList(w);
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = testsupport::PdfText(pdf);
    // A caption may wrap in its box: each of its words is printed.
    for (const QString& t : {TranslateText(QStringLiteral("商品编号")), TranslateText(QStringLiteral("查询条件")),
                             QStringLiteral("Page 1 of 1")})
        for (const QString& word : t.split(QLatin1Char(' ')))
            EXPECT_TRUE(Says(text, word)) << qPrintable(t) << "\n" << qPrintable(text);
    EXPECT_FALSE(Says(text, QStringLiteral("商品编号")));
}

// ---------------------------------------------------------------- the goods export's second file

TEST_F(ListPrintOut, TheBarcodeFileDialogSaysWhatItIsAndCancellingItKeepsTheGoodsFile)
{
    // An additional bar code for the first goods, to give the second file something to hold.
    ExecPlain(db(), "insert into JBGoodsBarCode (GoodsNo, BarCode, UnitType) values ('1111000001', '880001', 1)");
    QStringList titles;
    const QString goodsFile = dir.filePath(QStringLiteral("goods.xlsx"));
    // Stands in for the file dialog: true accepts with the file and filter filled in, false
    // cancels. The title is noted before the cancel, so the cancelled dialog counts among the two.
    SetExportFileDialog([&](const QString&, const QStringList& filters, QString& file, QString& filter) {
        titles << ExportDialogTitle();
        if (titles.size() > 1) return false;   // the clerk cancels the second dialog
        file = goodsFile;
        filter = filters.first();
        return true;
    });
    TfrmGoodsInfo w;
    w.show();
    EXPECT_TRUE(w.bExcel->run()) << "w.bExcel did not run";
    SetExportFileDialog({});
    ASSERT_EQ(titles.size(), 2);
    EXPECT_TRUE(titles.first().contains(w.windowTitle())) << qPrintable(titles.first());
    EXPECT_EQ(titles.last(), QStringLiteral("导出辅助条码（第二个文件）"));
    // The heading row and the three goods of SetUp.
    EXPECT_EQ(ReadXlsx(goodsFile).rows.size(), 4);
    // Cancelling the second dialog must leave no second workbook behind.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files), QStringList{QStringLiteral("goods.xlsx")});
    // A cancel is the clerk's choice and must not be reported as an error.
    EXPECT_TRUE(boxes->messages().isEmpty());
}

} // namespace
