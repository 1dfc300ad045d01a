/*
 * Checks exporting grids, row sources and data sets to workbook, HTML and RTF files, mostly by
 * writing into a temporary folder and reading the file back. Where an export would ask for a file
 * name, SetExportFileDialog installs a function that plays the user: it sees the proposal and the
 * filters, fills in a name and a filter, and returns false to cancel. That function and the
 * interface language are shared by the whole process, so tests put both back after use. Other
 * tests cover name cleaning, error messages and the report menu, which needs the test database.
 */
#include "GridExport.h"
#include "Language.h"
#include "RecordingMessageBoxes.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "Workbook.h"

#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Two rows picked for their edge cases: a code with leading zeros, decimals held as text, an empty
// cell, a negative number, a time just before 2000, and text full of characters that HTML and RTF
// must escape. No field types are declared, so the writer has just the values to go by.
MemoryRowSource MixedRows()
{
    MemoryRowSource rows({QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"), QStringLiteral("Qty"), QStringLiteral("Price"),
                          QStringLiteral("Amount"), QStringLiteral("OrderDate"), QStringLiteral("CheckDate"), QStringLiteral("Memo")});
    rows.appendRow({QStringLiteral("00123"), QStringLiteral("可口可乐 330ml"), 12, 2.5, QStringLiteral("30.0000"), QDate(2026, 12, 13),
                    QDateTime(QDate(2026, 12, 13), QTime(14, 5, 30)), QVariant()});
    rows.appendRow({QStringLiteral("10001"), QStringLiteral("<b>&\"quoted\"</b> {rtf}\\"), -3, 0.125, QStringLiteral("-0.3750"),
                    QDate(2000, 1, 1), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), QStringLiteral("备注")});
    return rows;
}

class ExportFiles : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so nothing is written without a valid
    // folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

TEST_F(ExportFiles, WorkbookKeepsCellTypes)
{
    const MemoryRowSource rows = MixedRows();
    const QString file = path("goods.xlsx");
    // A sheet name may not contain a slash in Excel, so it is replaced by an underscore.
    WriteXlsx(ExportTable::allFields(&rows), file, QStringLiteral("商品/列表"));
    const Sheet s = ReadXlsx(file);
    EXPECT_EQ(s.name, QStringLiteral("商品_列表"));
    // The title row comes first, then the two data rows; data row n is therefore at index n.
    ASSERT_EQ(s.rows.size(), 3);
    EXPECT_EQ(s.rows[0].value(0).toString(), QStringLiteral("GoodsCode"));
    const QVariantList& r = s.rows[1];
    EXPECT_EQ(r.value(0), QVariant(QStringLiteral("00123")));          // codes stay texts
    EXPECT_EQ(r.value(1), QVariant(QStringLiteral("可口可乐 330ml")));
    // The type is checked apart from the value, as a conversion such as toLongLong() would also
    // accept a text cell.
    EXPECT_EQ(r.value(2).typeId(), QMetaType::LongLong);
    EXPECT_EQ(r.value(2).toLongLong(), 12);
    EXPECT_EQ(r.value(3).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(r.value(3).toDouble(), 2.5);
    EXPECT_EQ(r.value(4).toDouble(), 30.0);                            // an exact numeric text becomes a number
    EXPECT_EQ(r.value(5), QVariant(QDate(2026, 12, 13)));
    EXPECT_EQ(r.value(6).typeId(), QMetaType::QDateTime);
    EXPECT_EQ(r.value(6).toDateTime(), QDateTime(QDate(2026, 12, 13), QTime(14, 5, 30)));
    // A null value leaves an empty cell, which reads back as an invalid variant and not as an
    // empty string.
    EXPECT_FALSE(r.value(7).isValid());
    const QVariantList& r2 = s.rows[2];
    EXPECT_EQ(r2.value(0), QVariant(QStringLiteral("10001")));         // all digits but a code: no point, a text
    EXPECT_EQ(r2.value(1).toString(), QStringLiteral("<b>&\"quoted\"</b> {rtf}\\"));
    EXPECT_DOUBLE_EQ(r2.value(4).toDouble(), -0.375);
    EXPECT_EQ(r2.value(6).toDateTime(), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)));
    // Titles read back match the fields, so an export can be imported again.
    const MemoryRowSource back = s.toRowSource();
    // The lookup ignores case: "amount" finds the column titled "Amount".
    EXPECT_EQ(back.fieldIndex(QStringLiteral("amount")), 4);
    // Two and not three, because the first sheet row has become the field names.
    EXPECT_EQ(back.rowCount(), 2);
    EXPECT_EQ(ReadSheetNames(file), QStringList{QStringLiteral("商品_列表")});
}

TEST_F(ExportFiles, HtmlOpensAsATable)
{
    const MemoryRowSource rows = MixedRows();
    const QString file = path("goods.html");
    // The same call writes HTML here and RTF in the next test, so the format follows the suffix of
    // the file name.
    WriteTable(ExportTable::allFields(&rows), file, QStringLiteral("商品"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Qt's own HTML parser reads the file, so the checks apply to what a reader would see and not
    // to the markup.
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(f.readAll()));
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("可口可乐 330ml")));
    EXPECT_TRUE(text.contains(QStringLiteral("<b>&\"quoted\"</b>")));   // escaped, so shown as written
    EXPECT_TRUE(text.contains(QStringLiteral("2026-12-13 14:05:30")));
    // HTML keeps the text as stored, with its four decimals, whereas the workbook turns the same
    // value into the number 30.
    EXPECT_TRUE(text.contains(QStringLiteral("30.0000")));
}

TEST_F(ExportFiles, RtfIsWellFormed)
{
    const MemoryRowSource rows = MixedRows();
    const QString file = path("goods.rtf");
    WriteTable(ExportTable::allFields(&rows), file, QStringLiteral("商品"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // Counts open groups. A backslash skips the character after it, so the escaped braces and the
    // backslash in the sample name do not count as group marks.
    int depth = 0;
    for (int i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') { ++i; continue; }
        if (rtf[i] == '{') ++depth;
        // Checked at each closing brace, because a final depth of 0 alone would also accept a
        // group closed before it was opened.
        if (rtf[i] == '}') { --depth; ASSERT_GE(depth, 0); }
    }
    EXPECT_EQ(depth, 0);
    for (const char c : rtf) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "ASCII only";
    // RTF writes a character outside ASCII as its decimal code with a fallback after it: U+53EF is
    // 21487 and U+53E3 is 21475, and "?" is shown by readers without Unicode support.
    EXPECT_TRUE(rtf.contains("\\u21487?\\u21475?"));   // 可口
    // One row end for the titles and one for each of the two data rows. The row start word \trowd
    // does not match, since its backslash is followed by a t.
    EXPECT_EQ(rtf.count("\\row"), 3);
}

TEST_F(ExportFiles, ReadsTheLegacyGoodsWorkbook)
{
    const QString fixture = QStringLiteral(BRIMTEK_SOURCE_DIR "/tests/fixtures/goods.xls");
    // Stops here when the fixture is absent, so that a missing file is not mistaken for a reading
    // error.
    ASSERT_TRUE(QFile::exists(fixture)) << qPrintable(fixture);
    const Sheet s = ReadWorkbook(fixture);
    ASSERT_GT(s.rows.size(), 1);
    // Looks for a character in the main CJK block, 4E00 to 9FFF. If the old file's text were
    // decoded with the wrong character set, the other checks could still pass.
    bool chinese = false;
    for (const QVariantList& row : s.rows)
        for (const QVariant& v : row)
            for (const QChar c : v.toString())
                if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff) chinese = true;
    EXPECT_TRUE(chinese);
    EXPECT_FALSE(s.toRowSource().fieldNames().first().isEmpty());
    EXPECT_FALSE(ReadSheetNames(fixture).isEmpty());
}

TEST_F(ExportFiles, WorkbookReaderRefusesOtherFiles)
{
    // The suffix is right but the content is not, so the reader has to judge by what is in the
    // file.
    QFile f(path("not.xlsx"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain text");
    // Closing writes the buffered text to disk before the reader opens the file.
    f.close();
    EXPECT_THROW(ReadXlsx(path("not.xlsx")), ExportError);
    // A missing file raises the same exception type as an unreadable one, so callers can handle
    // both in one place.
    EXPECT_THROW(ReadWorkbook(path("missing.xls")), ExportError);
}

// ---- file names ---------------------------------------------------------------

struct NameCase {
    const char* proposed;
    const char* typed;      // nullptr: cancelled
    int filter;             // index into ExportFileFilters()
    // The name offered in the dialog, which is settled before a filter is chosen and so has the
    // workbook suffix in these cases.
    const char* expectedProposal;
    // The name handed back to the caller; empty after a cancel.
    const char* expected;
};
// A failing case names itself.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.proposed; }

class ExportNames : public ::testing::TestWithParam<NameCase> {};

// Runs AskExportFileName with a scripted answer and checks both ends: what the dialog was offered
// and what the caller gets after the suffix rules.
TEST_P(ExportNames, FollowTheChosenType)
{
    const NameCase& c = GetParam();
    QString proposal;
    SetExportFileDialog([&](const QString& proposed, const QStringList& filters, QString& fileName, QString& filter) {
        proposal = proposed;
        // Cancels without touching fileName or filter, so the empty result has to come from
        // AskExportFileName itself.
        if (!c.typed) return false;
        fileName = QString::fromUtf8(c.typed);
        filter = filters.at(c.filter);
        return true;
    });
    // Starts with an old value, so the cancelled case proves that the name is cleared and not just
    // left alone.
    QString fileName = QStringLiteral("stale");
    AskExportFileName(QString::fromUtf8(c.proposed), fileName);
    // The installed function refers to local variables, so it must be removed before they go out
    // of scope.
    SetExportFileDialog({});
    EXPECT_EQ(proposal, QString::fromUtf8(c.expectedProposal));
    EXPECT_EQ(fileName, QString::fromUtf8(c.expected));
}

// A fitting suffix is kept whatever its case, an old .xls becomes .xlsx, and another suffix stays
// with the right one added: "h.xlsx" saved as RTF becomes "h.xlsx.rtf". Adding instead of
// replacing keeps dots that belong to the name.
INSTANTIATE_TEST_SUITE_P(Rules, ExportNames, ::testing::Values(
    NameCase{"采购订单-CG001.xls", "export/a.xls", 0, "采购订单-CG001.xlsx", "export/a.xlsx"},
    NameCase{"商品", "export/b", 0, "商品.xlsx", "export/b.xlsx"},
    NameCase{"商品.XLSX", "export/c.XLSX", 0, "商品.XLSX", "export/c.XLSX"},
    NameCase{"商品", "export/d.html", 1, "商品.xlsx", "export/d.html"},     // HTML chosen: HTML written
    NameCase{"商品", "export/e.htm", 1, "商品.xlsx", "export/e.htm"},
    NameCase{"商品", "export/f", 1, "商品.xlsx", "export/f.html"},
    NameCase{"商品", "export/g", 2, "商品.xlsx", "export/g.rtf"},
    NameCase{"商品", "export/h.xlsx", 2, "商品.xlsx", "export/h.xlsx.rtf"},
    NameCase{"商品", nullptr, 0, "商品.xlsx", ""}));

// The save dialog's types speak the operator's language; the written type follows the
// chosen filter in either.
struct FilterCase {
    // 0 gives the Chinese labels, 1 the English ones.
    int language;
    const char* filters;    // joined by ";;"
    // Position in the list of filters. The order is the same in both languages, which lets an
    // index stand for a type.
    int chosen;
    const char* typed;
    const char* expected;
};
// A failing case names itself.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.language << " " << c.typed; }

class ExportFilters : public ::testing::TestWithParam<FilterCase> {
protected:
    // Restored here and not at the end of the test, so it also happens after a failed check.
    void TearDown() override { TranslationLanguage() = 0; }
};

// The language must be set before the filters are asked for, because their labels are made in the
// language current at the call.
TEST_P(ExportFilters, SpeakTheLanguage)
{
    const FilterCase& c = GetParam();
    TranslationLanguage() = c.language;
    EXPECT_EQ(ExportFileFilters().join(QStringLiteral(";;")), QString::fromUtf8(c.filters));
    QStringList offered;
    SetExportFileDialog([&](const QString&, const QStringList& filters, QString& fileName, QString& filter) {
        // Keeps a copy of what the dialog received, to compare after the dialog function has been
        // removed.
        offered = filters;
        fileName = QString::fromUtf8(c.typed);
        filter = filters.at(c.chosen);
        return true;
    });
    QString fileName;
    AskExportFileName(QStringLiteral("商品"), fileName);
    SetExportFileDialog({});
    EXPECT_EQ(offered, ExportFileFilters());
    EXPECT_EQ(fileName, QString::fromUtf8(c.expected));
}

// The typed names have no suffix, so the one in the result can come only from the chosen filter,
// whichever language its label is in.
INSTANTIATE_TEST_SUITE_P(Languages, ExportFilters, ::testing::Values(
    FilterCase{0, "Excel 文件 (*.xlsx);;HTML 文件 (*.html *.htm);;RTF 文件 (*.rtf)", 1, "export/a", "export/a.html"},
    FilterCase{0, "Excel 文件 (*.xlsx);;HTML 文件 (*.html *.htm);;RTF 文件 (*.rtf)", 2, "export/b", "export/b.rtf"},
    FilterCase{1, "Excel files (*.xlsx);;HTML files (*.html *.htm);;RTF files (*.rtf)", 0, "export/c", "export/c.xlsx"},
    FilterCase{1, "Excel files (*.xlsx);;HTML files (*.html *.htm);;RTF files (*.rtf)", 1, "export/d", "export/d.html"},
    FilterCase{1, "Excel files (*.xlsx);;HTML files (*.html *.htm);;RTF files (*.rtf)", 2, "export/e", "export/e.rtf"}));

// Only the label goes through translation. The patterns in brackets must stay as given, since the
// dialog matches files with them.
TEST(FileDialogFilters, LabelTranslatedPatternsKept)
{
    TranslationLanguage() = 1;
    EXPECT_EQ(FileDialogFilter(QStringLiteral("位图"), QStringLiteral("*.bmp")), QStringLiteral("Bitmaps (*.bmp)"));
    EXPECT_EQ(FileDialogFilter(QStringLiteral("PDF 文件"), QStringLiteral("*.pdf")), QStringLiteral("PDF files (*.pdf)"));
    EXPECT_EQ(FileDialogFilter(QStringLiteral("Excel 文件"), QStringLiteral("*.xlsx *.xls")),
              QStringLiteral("Excel files (*.xlsx *.xls)"));
    TranslationLanguage() = 0;
    // The same label comes back unchanged in language 0, so switching needs no restart.
    EXPECT_EQ(FileDialogFilter(QStringLiteral("位图"), QStringLiteral("*.bmp")), QStringLiteral("位图 (*.bmp)"));
}

// The file must follow what is on screen: a hidden column is left out, moved columns keep their
// visible order, and the header labels become the titles.
TEST_F(ExportFiles, GridExportTitlesColumnsAsTheGridShows)
{
    QStandardItemModel model(2, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("商品编号"), QStringLiteral("内部"), QStringLiteral("数量")});
    model.setData(model.index(0, 0), QStringLiteral("G1"));
    model.setData(model.index(0, 2), 5);
    model.setData(model.index(1, 0), QStringLiteral("G2"));
    model.setData(model.index(1, 2), 7.5);
    QTableView grid;
    grid.setModel(&model);
    // Hiding takes the model's column number, whereas moveSection below works with positions on
    // screen.
    grid.setColumnHidden(1, true);
    grid.horizontalHeader()->moveSection(2, 0);   // quantity shown first

    QString proposal;
    const QString target = path("grid");
    SetExportFileDialog([&](const QString& proposed, const QStringList&, QString& fileName, QString& filter) {
        proposal = proposed;
        // Given without a suffix, so the .xlsx read below was added by the export.
        fileName = target;
        filter = ExportFileFilters().first();
        return true;
    });
    // The return value is false although the file has been written and is read back below, so it
    // must not be taken as a sign of failure.
    EXPECT_FALSE(ExportGrid(&grid, QStringLiteral("采购/订单/明细")));
    SetExportFileDialog({});
    EXPECT_EQ(proposal, QStringLiteral("采购-订单-明细.xlsx"));   // no "/" is left to make a folder of
    const Sheet s = ReadXlsx(target + QStringLiteral(".xlsx"));
    // The slash is replaced differently in the two places: by "-" in the file name and by "_" in
    // the sheet name.
    EXPECT_EQ(s.name, QStringLiteral("采购_订单_明细"));
    ASSERT_EQ(s.rows.size(), 3);
    // Model order is code, internal, quantity. Moving the last to the front and hiding the middle
    // one leaves quantity, then code.
    EXPECT_EQ(s.rows[0], (QVariantList{QStringLiteral("数量"), QStringLiteral("商品编号")}));
    EXPECT_EQ(s.rows[2].value(0).toDouble(), 7.5);
    EXPECT_EQ(s.rows[2].value(1).toString(), QStringLiteral("G2"));
}

TEST_F(ExportFiles, TheChosenTypeIsTheTypeWritten)
{
    QStandardItemModel model(1, 1);
    model.setHorizontalHeaderLabels({QStringLiteral("商品")});
    model.setData(model.index(0, 0), QStringLiteral("可乐"));
    QTableView grid;
    grid.setModel(&model);
    // The first bytes tell the formats apart: an .xlsx file is a zip archive and starts with PK.
    // The first case types an HTML name under the workbook filter, and the filter wins.
    const struct { int filter; const char* typed; const char* written; QByteArray head; } cases[] = {
        {0, "a.html", "a.html.xlsx", QByteArray("PK")},
        {1, "b.html", "b.html", QByteArray("<!DOCTYPE html>")},
        {2, "c", "c.rtf", QByteArray("{\\rtf1")},
    };
    for (const auto& c : cases) {
        SetExportFileDialog([&](const QString&, const QStringList& filters, QString& fileName, QString& filter) {
            fileName = path(c.typed);
            filter = filters.at(c.filter);
            return true;
        });
        // The result is ignored here; the file's name and content decide.
        ExportGrid(&grid, QStringLiteral("商品"));
        QFile f(path(c.written));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.written;
        EXPECT_TRUE(f.readAll().startsWith(c.head)) << c.written;
    }
    SetExportFileDialog({});
}

TEST_F(ExportFiles, CancelledExportWritesNothing)
{
    QStandardItemModel model(1, 1);
    QTableView grid;
    grid.setModel(&model);
    SetExportFileDialog([](const QString&, const QStringList&, QString&, QString&) { return false; });
    // A cancel is an ordinary outcome, not an error, so nothing may be thrown.
    EXPECT_NO_THROW(ExportGrid(&grid, QStringLiteral("x")));
    MemoryRowSource rows({QStringLiteral("A")});
    rows.appendRow({1});
    // For a data set the return value does tell: false on a cancel, true once the file is written.
    EXPECT_FALSE(ExportDataSet(rows, QStringLiteral("x")));
    SetExportFileDialog({});
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// Without a grid there are no header labels, so the field names become the titles. An empty source
// and an empty file name are both turned down with false.
TEST_F(ExportFiles, DataSetExportTitlesByFieldName)
{
    MemoryRowSource empty({QStringLiteral("GoodsCode")});
    EXPECT_FALSE(ExportDataSetToFile(empty, path("e.xlsx"), QStringLiteral("t")));
    MemoryRowSource rows({QStringLiteral("GoodsCode"), QStringLiteral("SalePrice")});
    rows.appendRow({QStringLiteral("G1"), QStringLiteral("9.9000")});
    EXPECT_FALSE(ExportDataSetToFile(rows, QString(), QStringLiteral("t")));
    ASSERT_TRUE(ExportDataSetToFile(rows, path("d.xlsx"), QStringLiteral("t")));
    const Sheet s = ReadXlsx(path("d.xlsx"));
    EXPECT_EQ(s.rows[0], (QVariantList{QStringLiteral("GoodsCode"), QStringLiteral("SalePrice")}));
    // The stored text "9.9000" has a decimal point and so becomes a number cell.
    EXPECT_DOUBLE_EQ(s.rows[1].value(1).toDouble(), 9.9);
}

// An empty grid gets a message and no export; with one row the same call succeeds.
TEST_F(ExportFiles, GridToXlsRefusesAnEmptyGrid)
{
    // Records the messages, so the test can compare their text.
    RecordingMessageBoxes boxes;
    QStandardItemModel model(0, 2);
    QTableView grid;
    grid.setModel(&model);
    EXPECT_FALSE(ExportGridToXls(&grid, path("x.xls")));
    // Compares the whole list, so a second message would fail the test as well.
    EXPECT_EQ(boxes.messages(), QStringList{QStringLiteral("没有可导出的数据")});
    model.insertRow(0);
    model.setData(model.index(0, 0), QStringLiteral("A"));
    EXPECT_TRUE(ExportGridToXls(&grid, path("x.xls")));
    // The caller asked for .xls, but the file is written under the .xlsx name.
    EXPECT_TRUE(QFile::exists(path("x.xlsx")));
    // A folder that does not exist gives false and not an exception.
    EXPECT_FALSE(ExportGridToXls(&grid, QStringLiteral("/nonexistent/dir/x.xls")));
}

// ---- print menu -------------------------------------------------------------

class ReportMenu : public testsupport::AccountSetTest {};

TEST_F(ReportMenu, ListsTheModuleTemplatesThenTheDesigner)
{
    // The account set's own printouts of these modules are not part of the case.
    ExecQuery(db(), QStringLiteral("delete from XTReport"));
    // Two templates belong to the module under test and one to another module, which must not
    // appear in the menu. The six values fill the placeholders in order, two for each row.
    ExecQuery(db(), QStringLiteral("insert into XTReport(ReportName, ModuleNo, IsDefault) values (?, ?, 1), (?, ?, 0), (?, ?, 0)"),
              {QStringLiteral("采购订单"), QStringLiteral("frmBuyOrder"), QStringLiteral("采购订单(无价格)"), QStringLiteral("frmBuyOrder"),
               QStringLiteral("销售订单"), QStringLiteral("frmSaleOrder")});
    QMenu menu;
    // An entry from earlier use. The count of four below holds only if loading clears the menu
    // first.
    menu.addAction(QStringLiteral("old"));
    LoadReportMenu(QStringLiteral("frmBuyOrder"), &menu);
    const QList<QAction*> items = menu.actions();
    // Two templates, a separator and the designer entry. Stopping on a wrong count protects the
    // indexed reads that follow.
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[0]->objectName().startsWith(QLatin1String("Pm")));
    EXPECT_EQ(items[0]->text(), QStringLiteral("采购订单"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("采购订单(无价格)"));
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->objectName(), QStringLiteral("Designer"));
    EXPECT_EQ(items[3]->text(), QStringLiteral("报表设计器"));

    // The module name contains a quote and SQL text. It has to reach the database as a plain
    // value: it then matches no template, and the table still has its three rows.
    LoadReportMenu(QStringLiteral("frmNothing'; drop table XTReport; --"), &menu);
    // With no templates, the separator and the designer entry are still there.
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_TRUE(menu.actions()[0]->isSeparator());
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select count(*) from XTReport")).toInt(), 3);
}

} // namespace

// ---- data sets ------------------------------------------------------------------

#include "DataSetModel.h"
#include "DataSetSource.h"
#include "ReportEngine.h"
#include "TemplateFactory.h"

namespace {

// Fills three rows, for i = 1 to 3: codes 100, 200, 300, amounts 10.1, 20.1, 30.1, and dates from
// 1 to 3 December. The fields must be defined before createDataSet(), and post() completes each
// appended row.
void FillGoods(DataSet& ds)
{
    ds.addField(QStringLiteral("GoodsCode"), FieldKind::Text, 20);
    ds.addField(QStringLiteral("Amount"), FieldKind::Decimal, 18, 4);
    ds.addField(QStringLiteral("OrderDate"), FieldKind::Date);
    ds.createDataSet();
    for (int i = 1; i <= 3; ++i) {
        ds.append();
        ds.setValue(QStringLiteral("GoodsCode"), QStringLiteral("%1").arg(i * 100));
        // Built from text, so the amount is exact; a double cannot hold 10.1 precisely.
        ds.setValue(QStringLiteral("Amount"), QVariant::fromValue(::Decimal::fromString(QStringLiteral("%1.1000").arg(i * 10))));
        ds.setValue(QStringLiteral("OrderDate"), QDate(2026, 12, i));
        ds.post();
    }
}

TEST_F(ExportFiles, DataSetsExportWithTypedCells)
{
    DataSet ds;
    FillGoods(ds);
    ASSERT_TRUE(ExportDataSetToFile(&ds, path("ds.xlsx"), QStringLiteral("商品")));
    const Sheet s = ReadXlsx(path("ds.xlsx"));
    ASSERT_EQ(s.rows.size(), 4);
    EXPECT_EQ(s.rows[0], (QVariantList{QStringLiteral("GoodsCode"), QStringLiteral("Amount"), QStringLiteral("OrderDate")}));
    // The code consists of digits but its field is a text field, so the cell stays text.
    EXPECT_EQ(s.rows[3].value(0), QVariant(QStringLiteral("300")));
    EXPECT_DOUBLE_EQ(s.rows[3].value(1).toDouble(), 30.1);
    EXPECT_EQ(s.rows[3].value(2), QVariant(QDate(2026, 12, 3)));

    // Through the grid model of the data set, titled as the grid shows it.
    ds.fieldDef(1).caption = QStringLiteral("金额");
    DataSetModel model(&ds);
    QTableView grid;
    grid.setModel(&model);
    ExportGridToFile(&grid, path("grid.xlsx"), QStringLiteral("grid"));
    const Sheet g = ReadXlsx(path("grid.xlsx"));
    // The grid shows the caption set above, so the title is the caption here, while the direct
    // export used the field name.
    EXPECT_EQ(g.rows[0].value(1), QVariant(QStringLiteral("金额")));
    EXPECT_DOUBLE_EQ(g.rows[1].value(1).toDouble(), 10.1);
}

// 10.1 + 20.1 + 30.1 must print as exactly 60.3000, with the four decimals of the field.
TEST(DataSetReport, SumsExactDecimals)
{
    DataSet ds;
    FillGoods(ds);
    // Built on the data set's address, so the data set has to outlive it.
    DataSetRowSource src(&ds);
    ReportTemplate t = MakeListTemplate(QStringLiteral("T"), {QStringLiteral("GoodsCode"), QStringLiteral("Amount")}, {},
                                        {QStringLiteral("Amount")});
    // The expression goes into the last band, so it is evaluated after the data rows.
    t.bands.last().objects.append(MakeText(QRectF(0, 0, 20, 6), QStringLiteral("[SUM([Amount])]")));
    ReportInputs in;
    in.addSource(QStringLiteral("Main"), &src);
    const PreparedReport r = PrepareReport(t, in);
    EXPECT_TRUE(r.pageTexts(0).contains(QStringLiteral("60.3000")));
    EXPECT_TRUE(r.pageTexts(0).contains(QStringLiteral("20.1000")));
}

} // namespace

// ---- safe names, failures and cell types ----------------------------------------

namespace {

// A proposed name and the name that SafeFileName has to make of it.
struct SafeNameCase {
    const char* proposed;
    const char* safe;
};
// A failing case names itself.
void PrintTo(const SafeNameCase& c, std::ostream* os) { *os << c.proposed; }

class SafeNames : public ::testing::TestWithParam<SafeNameCase> {};

// Covers the cleaning of proposed names, which may come from captions with slashes or other
// characters that a file system refuses.
TEST_P(SafeNames, NothingInAProposedNameMakesAFolderOrIsRefused)
{
    EXPECT_EQ(SafeFileName(QString::fromUtf8(GetParam().proposed)), QString::fromUtf8(GetParam().safe));
}

// Slashes, other forbidden characters and control characters each become one "-". Spaces and dots
// at the ends are dropped, so "../../etc/passwd" gives "-..-etc-passwd": the leading dots go and
// the inner ones stay. An empty name becomes "export", and a suffix is left alone.
INSTANTIATE_TEST_SUITE_P(Names, SafeNames, ::testing::Values(
    SafeNameCase{"费用/收入类别", "费用-收入类别"},
    SafeNameCase{"a/b\\c:d*e?f\"g<h>i|j", "a-b-c-d-e-f-g-h-i-j"},
    SafeNameCase{"商品\t资料\n", "商品-资料-"},
    SafeNameCase{"../../etc/passwd", "-..-etc-passwd"},
    SafeNameCase{"  报表.  ", "报表"},
    SafeNameCase{"///", "---"},
    SafeNameCase{"", "export"},
    SafeNameCase{"采购订单-CG001.xls", "采购订单-CG001.xls"}));

TEST_F(ExportFiles, ATreeCaptionWithASlashIsProposedAsOneFileAndWritten)
{
    MemoryRowSource rows({QStringLiteral("TypeCode")});
    rows.appendRow({QStringLiteral("01")});
    QString proposal;
    SetExportFileDialog([&](const QString& proposed, const QStringList& filters, QString& fileName, QString& filter) {
        proposal = proposed;
        // Joined to the folder as it stands. A slash left in the proposal would point into a
        // subfolder that does not exist, and the write would fail.
        fileName = dir.filePath(proposed);   // the clerk accepts the name as proposed
        filter = filters.first();
        return true;
    });
    EXPECT_TRUE(ExportDataSet(rows, QStringLiteral("费用/收入类别")));
    SetExportFileDialog({});
    EXPECT_EQ(proposal, QStringLiteral("费用-收入类别.xlsx"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("费用-收入类别.xlsx"))));
}

// Every export command says so when its file cannot be written: the file and the reason.
TEST_F(ExportFiles, AWriteThatFailsIsReportedWithTheFileAndTheReason)
{
    RecordingMessageBoxes boxes;
    QStandardItemModel model(1, 1);
    model.setHorizontalHeaderLabels({QStringLiteral("商品")});
    model.setData(model.index(0, 0), QStringLiteral("可乐"));
    QTableView grid;
    grid.setModel(&model);
    MemoryRowSource rows({QStringLiteral("A")});
    rows.appendRow({1});
    // Never created, so a write below it must fail in every format.
    const QString folder = dir.filePath(QStringLiteral("missing"));   // no such folder
    // Pairs each command with the answer its dialog gets. The last one is given its path directly
    // and asks for no name, so it has no typed name.
    const struct { const char* name; const char* typed; int filter; std::function<bool()> run; } cases[] = {
        {"grid to a workbook", "g", 0, [&] { return ExportGrid(&grid, QStringLiteral("商品")); }},
        {"grid to HTML", "h", 1, [&] { return ExportGrid(&grid, QStringLiteral("商品")); }},
        {"grid to RTF", "r", 2, [&] { return ExportGrid(&grid, QStringLiteral("商品")); }},
        {"data set", "d", 0, [&] { return ExportDataSet(rows, QStringLiteral("商品")); }},
        {"grid to xls", nullptr, 0, [&] { return ExportGridToXls(&grid, folder + QStringLiteral("/x.xls")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, since exactly one error is expected per command.
        boxes.clear();
        SetExportFileDialog([&](const QString&, const QStringList& filters, QString& fileName, QString& filter) {
            fileName = folder + QLatin1Char('/') + QString::fromLatin1(c.typed);
            filter = filters.at(c.filter);
            return true;
        });
        // The failure has to come back as false. An exception here would fail the test.
        EXPECT_FALSE(c.run());
        SetExportFileDialog({});
        const QStringList errors = boxes.messagesOfKind(mbkError);
        ASSERT_EQ(errors.size(), 1) << qPrintable(boxes.messages().join('|'));
        EXPECT_TRUE(errors.first().startsWith(QStringLiteral("无法写入文件: "))) << qPrintable(errors.first());
        // The message shows the path with the platform's separators, so the folder is converted
        // before the comparison.
        EXPECT_TRUE(errors.first().contains(QDir::toNativeSeparators(folder))) << qPrintable(errors.first());
        EXPECT_TRUE(errors.first().contains(QStringLiteral("No such file or directory"))) << qPrintable(errors.first());
    }
    // A failed export must not create the missing folder either.
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(ExportFiles, TheDialogTitleSaysWhatTheFileHolds)
{
    MemoryRowSource rows({QStringLiteral("A")});
    rows.appendRow({1});
    QStringList titles;
    // The title is read from inside the dialog function, because it is set only while the question
    // is open. Returning false then cancels, so no file is written.
    SetExportFileDialog([&](const QString&, const QStringList&, QString&, QString&) {
        titles << ExportDialogTitle();
        return false;
    });
    ExportDataSet(rows, QStringLiteral("辅助条码"), QStringLiteral("导出辅助条码（第二个文件）"));
    // Without a title of its own, the dialog gets the prefix and the data set's name.
    ExportDataSet(rows, QStringLiteral("商品类别"));
    SetExportFileDialog({});
    EXPECT_EQ(titles, (QStringList{QStringLiteral("导出辅助条码（第二个文件）"), QStringLiteral("导出 - 商品类别")}));
    EXPECT_TRUE(ExportDialogTitle().isEmpty());   // only while it asks
}

// A numeric field's cells are numbers whatever their value looks like, read through the
// grid's model as the lists export them; a code field's are texts even when all digits.
// (The reader gives whole numbers as integers, others as doubles: both are number cells.)
struct CellTypeCase {
    // Also used as the last part of the test's name, so it must be unique and fit GoogleTest's
    // rules for names.
    const char* name;
    FieldKind kind;
    // The value as the data set stores it: a Decimal for amounts, a string for codes.
    QVariant stored;
    // The cell type after reading back. An amount can be either of two number types: 5 gives an
    // integer and 5.50 a double.
    QMetaType::Type readBack;
    QVariant expected;
};
// A failing case names itself.
void PrintTo(const CellTypeCase& c, std::ostream* os) { *os << c.name; }

class ExportCellTypes : public ::testing::TestWithParam<CellTypeCase> {
protected:
    QTemporaryDir dir;
};

// Takes one value through two routes, a data set behind a grid model and a plain row source with
// declared types, and expects the same cell type from both.
TEST_P(ExportCellTypes, FollowTheFieldsType)
{
    const CellTypeCase& c = GetParam();
    DataSet ds;
    // The decimal field gets two decimals; the other kinds pass -1, as they have none to set.
    ds.addField(QStringLiteral("Value"), c.kind, 18, c.kind == FieldKind::Decimal ? 2 : -1);
    ds.createDataSet();
    ds.append();
    ds.setValue(QStringLiteral("Value"), c.stored);
    ds.post();
    DataSetModel model(&ds);
    QTableView grid;
    grid.setModel(&model);
    const QString file = dir.filePath(QStringLiteral("cells.xlsx"));
    ExportGridToFile(&grid, file, QStringLiteral("cells"));
    const Sheet s = ReadXlsx(file);
    ASSERT_EQ(s.rows.size(), 2);
    const QVariant cell = s.rows.at(1).value(0);
    // Needed besides the comparison of values, because QVariant treats an integer 5 and a double
    // 5.0 as equal.
    EXPECT_EQ(cell.typeId(), int(c.readBack)) << cell.typeName();
    EXPECT_EQ(cell, c.expected);

    // The same through a plain row source that declares the column's type.
    MemoryRowSource rows({QStringLiteral("Value")});
    // Without this declaration the writer would judge the text by its look: digits without a point
    // would stay text, and a code like 1.50 would become a number.
    rows.setFieldTypes({FieldTypeOfKind(c.kind)});
    // Amounts are turned into text here, so a number cell can come only from the declared type and
    // not from the stored value.
    rows.appendRow({c.stored.typeId() == QMetaType::fromType<::Decimal>().id() ? QVariant(c.stored.value<::Decimal>().toNormalizedString())
                                                                               : c.stored});
    // Overwrites the file from the first route, which has already been read.
    WriteXlsx(ExportTable::allFields(&rows), file, QString());
    const QVariant again = ReadXlsx(file).rows.at(1).value(0);
    EXPECT_EQ(again.typeId(), int(c.readBack)) << again.typeName();
}

// The last two cases are texts that look like numbers. "001" would lose its zeros as a number and
// "1.50" its last digit, which would change the code.
INSTANTIATE_TEST_SUITE_P(Cells, ExportCellTypes, ::testing::Values(
    CellTypeCase{"whole_amount", FieldKind::Decimal, QVariant::fromValue(::Decimal::fromString(QStringLiteral("5"))), QMetaType::LongLong, qlonglong(5)},
    CellTypeCase{"fractional_amount", FieldKind::Decimal, QVariant::fromValue(::Decimal::fromString(QStringLiteral("5.50"))), QMetaType::Double, 5.5},
    CellTypeCase{"zero_amount", FieldKind::Decimal, QVariant::fromValue(::Decimal::fromString(QStringLiteral("0"))), QMetaType::LongLong, qlonglong(0)},
    CellTypeCase{"code_of_digits", FieldKind::Text, QStringLiteral("001"), QMetaType::QString, QStringLiteral("001")},
    CellTypeCase{"code_with_a_point", FieldKind::Text, QStringLiteral("1.50"), QMetaType::QString, QStringLiteral("1.50")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
