/*
 * Checks whole reports, from rows and templates to laid-out pages, PDF files and painted pixels.
 * ReportInputs gathers named row sources, variables, functions and the time; PrepareReport
 * combines them with a template into a PreparedReport, which WriteReportPdf or PaintPreparedPage
 * then draws. Sources are added by pointer, so the rows have to outlive the preparing. Many tests
 * read the prepared page texts directly, some read the text back out of a PDF, and the painting
 * tests build a PreparedReport by hand. The test of a long list takes its rows from a database.
 */
#include "ReportEngine.h"
#include "Barcode.h"
#include "DataSetSource.h"
#include "ReportFunctions.h"
#include "RowSource.h"
#include "SqlUtil.h"
#include "TemplateFactory.h"
#include "PdfText.h"
#include "TestServer.h"

#include <QBuffer>
#include <tuple>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

using testsupport::PdfPages;
using testsupport::PdfText;

// Stand-ins for the amounts-in-words routines: they show what they were given.
FunctionTable StandInFunctions(QStringList* seen = nullptr)
{
    // The lambdas keep the pointer to the list, so a list passed in must live as long as the
    // returned table is called. With null the calls are simply not recorded.
    FunctionTable f;
    AddMoneyWordFunctions(
        f,
        [seen](const QString& amount) {
            // The amount comes as a text with the places of its calculation; fixing it at two
            // places turns 5812.5000 into 5812.50.
            const QString text = FormatFloat(QStringLiteral("0.00"), Decimal::fromString(amount));
            if (seen) *seen << QStringLiteral("CH:") + text;
            return QStringLiteral("人民币") + text + QStringLiteral("元整");
        },
        [seen](const QString& amount, const QString& unit, const QString& cent) {
            const QString text = FormatFloat(QStringLiteral("0.00"), Decimal::fromString(amount));
            // One arg() call with three texts fills the markers in a single pass, so a percent
            // sign inside a value is not taken for another marker.
            if (seen) *seen << QStringLiteral("EN:%1|%2|%3").arg(text, unit, cent);
            return QStringLiteral("%1 %2 AND NO %3 ONLY").arg(text, unit, cent);
        });
    return f;
}

struct Document {
    MemoryRowSource master{{QStringLiteral("OrderNo"), QStringLiteral("SupplierName"), QStringLiteral("OrderDate")}};
    MemoryRowSource detail{{QStringLiteral("SerialNo"), QStringLiteral("Category"), QStringLiteral("GoodsCode"),
                            QStringLiteral("GoodsName"), QStringLiteral("Quantity"), QStringLiteral("Price"), QStringLiteral("Amount")}};
    Document()
    {
        master.appendRow({QStringLiteral("CG20261213-0001"), QStringLiteral("东方贸易公司"), QDate(2026, 12, 13)});
        for (int i = 1; i <= 30; ++i) {
            // Amounts arrive as the database's exact numerics: texts.
            const QString qty = QStringLiteral("%1.0000").arg(i);
            const QString price = QStringLiteral("12.5000");
            const QString amount = QString::number(i * 12.5, 'f', 4);
            // The serial number goes in as an integer, the quantity, price and amount as texts.
            // Codes and names are padded with zeros, G0001 and 商品01.
            detail.appendRow({i, i <= 12 ? QStringLiteral("饮料") : QStringLiteral("食品"), QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')),
                              QStringLiteral("商品%1").arg(i, 2, 10, QLatin1Char('0')), qty, price, amount});
        }
    }
    ReportInputs inputs() const
    {
        ReportInputs in;
        in.addSource(QStringLiteral("Master"), &master);
        in.addSource(QStringLiteral("Detail"), &detail);
        in.setVariable(QStringLiteral("操作员"), QStringLiteral("张三"));
        in.setVariable(QStringLiteral("打印员"), QStringLiteral("李四"));
        // A fixed time keeps the output independent of the moment the test runs.
        in.now = QDateTime(QDate(2026, 12, 13), QTime(9, 30, 0));
        return in;
    }
};

DocumentLayout PurchaseLayout()
{
    DocumentLayout l;
    // Header fields are whole template texts with captions and expressions, unlike the line fields
    // below, which are bare column names.
    l.headerFields = {QStringLiteral("供应商：[SupplierName]"), QStringLiteral("日期：[FormatDateTime('yyyy-mm-dd', [OrderDate])]")};
    l.lineFields = {QStringLiteral("SerialNo"), QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"), QStringLiteral("Quantity"),
                    QStringLiteral("Price"), QStringLiteral("Amount")};
    l.lineCaptions = {QStringLiteral("序号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("数量"),
                      QStringLiteral("单价"), QStringLiteral("金额")};
    // Names, captions and widths belong together by position, six of each; a column added to one
    // list has to be added to the others.
    l.lineWidths = {12, 20, 32, 22, 22, 24};
    l.numberFields = {QStringLiteral("Quantity"), QStringLiteral("Price"), QStringLiteral("Amount")};
    l.groupField = QStringLiteral("Category");
    return l;
}

// Sum of the stand-in amounts, 12.5 per unit: 12.5 * (1 + ... + 30).
const QString kTotal = QStringLiteral("5,812.50");

// SetUp runs anew for each test of this fixture, so each one works on its own directory, rows and
// PDF, and the tests only read the results.
class DocumentPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // file and the page texts being there.
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath(QStringLiteral("order.pdf"));
        ReportInputs in = doc.inputs();
        // The table records into a member of the fixture, which is still alive when the test
        // bodies look at what the functions were given.
        in.functions = StandInFunctions(&seen);
        // Through the file format, as a stored template would come.
        ReportTemplate t;
        ASSERT_TRUE(t.fromXml(MakeDocumentTemplate(PurchaseLayout()).toXml()));
        prepared = PrepareReport(t, in);
        QString error;
        ASSERT_TRUE(WriteReportPdf(prepared, pdf, &error)) << error.toStdString();
        // PdfText counts pages from 1, while the pages of the prepared report count from 0.
        page1 = PdfText(pdf, 1);
        page2 = PdfText(pdf, 2);
        // The variable's value is the path to copy to. QFile::copy does not overwrite, so an
        // earlier copy at that path stays as it is.
        if (qEnvironmentVariableIsSet("BRIMTEK_KEEP_PDF")) QFile::copy(pdf, qEnvironmentVariable("BRIMTEK_KEEP_PDF"));
    }
    // Removes the directory with the PDF when the fixture is destroyed, which is why keeping the
    // file takes a copy.
    QTemporaryDir dir;
    Document doc;
    QStringList seen;
    PreparedReport prepared;
    QString pdf, page1, page2;
};

TEST_F(DocumentPdf, SpreadsThirtyLinesOverTwoPages)
{
    EXPECT_EQ(PdfPages(pdf), 2);
    EXPECT_TRUE(page1.contains(QStringLiteral("商品01")));
    EXPECT_TRUE(page2.contains(QStringLiteral("商品30")));
    EXPECT_FALSE(page1.contains(QStringLiteral("商品30")));
    EXPECT_FALSE(page2.contains(QStringLiteral("商品01")));
    // Every line once, in order, across the pages.
    const QString all = page1 + page2;
    // Starting at -1 makes a missing line fail as well: indexOf then returns -1, which is not
    // greater than any earlier position.
    int last = -1;
    for (int i = 1; i <= 30; ++i) {
        const int at = all.indexOf(QStringLiteral("商品%1").arg(i, 2, 10, QLatin1Char('0')));
        ASSERT_GT(at, last) << i;
        last = at;
    }
}

TEST_F(DocumentPdf, RepeatsPageHeaderAndColumnsWithPageNumbers)
{
    for (const QString* page : {&page1, &page2}) {
        EXPECT_TRUE(page->contains(QStringLiteral("单号：CG20261213-0001")));
        EXPECT_TRUE(page->contains(QStringLiteral("商品名称")));
    }
    // Page 1 already shows the total, so the page count has to be known before its text is final.
    EXPECT_TRUE(page1.contains(QStringLiteral("第1页/共2页")));
    EXPECT_TRUE(page2.contains(QStringLiteral("第2页/共2页")));
    // pdftotext closes up the blanks of the centred footer.
    EXPECT_TRUE(QString(page1).remove(QLatin1Char(' ')).contains(QStringLiteral("-1-")));
    EXPECT_TRUE(QString(page2).remove(QLatin1Char(' ')).contains(QStringLiteral("-2-")));
    // The title and the master's fields print once, on the first page.
    EXPECT_TRUE(page1.contains(QStringLiteral("采购订单")));
    EXPECT_FALSE(page2.contains(QStringLiteral("采购订单")));
    EXPECT_TRUE(page1.contains(QStringLiteral("供应商：东方贸易公司")));
    EXPECT_TRUE(page1.contains(QStringLiteral("日期：2026-12-13")));
    // The header comes before the columns, the columns before the first line.
    EXPECT_LT(page2.indexOf(QStringLiteral("单号：")), page2.indexOf(QStringLiteral("商品名称")));
    // In the extracted text a smaller index stands for an earlier place on the page.
    EXPECT_LT(page1.indexOf(QStringLiteral("商品名称")), page1.indexOf(QStringLiteral("商品01")));
}

TEST_F(DocumentPdf, GroupsSumAndWordsFollowTheLines)
{
    // 饮料: lines 1..12 = 12.5 * 78; 食品: 13..30 = 12.5 * 387.
    const QString all = page1 + page2;
    // The group header shows the value that its lines share.
    EXPECT_TRUE(page1.contains(QStringLiteral("类别：饮料")));
    EXPECT_TRUE(all.contains(QStringLiteral("小计：975.00")));
    EXPECT_TRUE(all.contains(QStringLiteral("小计：4,837.50")));
    // Four positions in a row fix the order at the group change: last line of the first group, its
    // subtotal, the next group's header, then that group's first line.
    EXPECT_LT(all.indexOf(QStringLiteral("商品12")), all.indexOf(QStringLiteral("小计：975.00")));
    EXPECT_LT(all.indexOf(QStringLiteral("小计：975.00")), all.indexOf(QStringLiteral("类别：食品")));
    EXPECT_LT(all.indexOf(QStringLiteral("类别：食品")), all.indexOf(QStringLiteral("商品13")));
    EXPECT_TRUE(page2.contains(QStringLiteral("合计金额：") + kTotal));
    // The sum reaches the words as a plain number, without the thousands separator that the
    // printed total has.
    EXPECT_TRUE(page2.contains(QStringLiteral("大写：人民币5812.50元整")));
    EXPECT_TRUE(page2.contains(QStringLiteral("SAY: 5812.50 DOLLARS AND NO CENTS ONLY")));
    EXPECT_LT(page2.indexOf(QStringLiteral("商品30")), page2.indexOf(QStringLiteral("合计金额")));
    EXPECT_TRUE(page2.contains(QStringLiteral("制单：张三")));
    EXPECT_TRUE(page2.contains(QStringLiteral("打印：李四")));
    // The recorded arguments show what the functions received, independent of how the text comes
    // back out of the PDF.
    EXPECT_TRUE(seen.contains(QStringLiteral("CH:5812.50")));
    EXPECT_TRUE(seen.contains(QStringLiteral("EN:5812.50|DOLLARS|CENTS")));
}

TEST_F(DocumentPdf, PrintsTheNumberAsBarcode)
{
    // The bars are drawn as vectors and the human-readable number under them as text.
    int barcodes = 0;
    // The item's text is the data to encode, so comparing it checks the expression's result rather
    // than the drawn bars.
    for (const PreparedItem& i : prepared.pages.at(0).items)
        if (i.kind == ObjectKind::Barcode && i.text == QLatin1String("CG20261213-0001")) ++barcodes;
    EXPECT_EQ(barcodes, 1);
    // At least two: one in the header line with the order number, one below the bars.
    EXPECT_GE(page1.count(QStringLiteral("CG20261213-0001")), 2);
}

TEST(DocumentRender, SortsLinesByStortStr)
{
    Document doc;
    ReportTemplate t = MakeDocumentTemplate(PurchaseLayout());
    // Takes out the group bands, so no group header or footer stands between the sorted lines.
    t.bands.removeIf([](const ReportBand& b) { return b.type == BandType::GroupHeader || b.type == BandType::GroupFooter; });
    // The variable holds a field name and a direction, and it reorders the lines although the
    // source delivers them ascending.
    t.setVariable(QStringLiteral("StortStr"), QStringLiteral("SerialNo DESC"));
    ReportInputs in = doc.inputs();
    in.functions = StandInFunctions();
    const PreparedReport r = PrepareReport(t, in);
    const QStringList texts = r.pageTexts(0);
    EXPECT_LT(texts.indexOf(QStringLiteral("商品30")), texts.indexOf(QStringLiteral("商品29")));
    EXPECT_EQ(texts.indexOf(QStringLiteral("商品01")), -1);   // the lowest numbers come last, on page 2
}

TEST(DocumentRender, UnknownFieldNamesTheObject)
{
    Document doc;
    ReportTemplate t = MakeDocumentTemplate(PurchaseLayout());
    // Replaces the text of the first object in the first band, so the error arises in an object
    // whose name is known.
    t.bands[0].objects[0].text = QStringLiteral("[NoSuchField]");
    ReportInputs in = doc.inputs();
    in.functions = StandInFunctions();
    try {
        PrepareReport(t, in);
        FAIL() << "no error";
    } catch (const ReportError& e) {
        // The message must carry both the unknown name and the name of the object it stands in.
        EXPECT_TRUE(e.text.contains(QStringLiteral("NoSuchField")));
        EXPECT_TRUE(e.text.contains(QStringLiteral("报表标题")));
    }
}

TEST(DocumentRender, FunctionNamesIgnoreCaseAndQuotedNamesLoseTheirQuotes)
{
    MemoryRowSource rows({QStringLiteral("Amount")});
    rows.appendRow({QStringLiteral("12.3400")});
    ReportTemplate t;
    ReportBand b{BandType::MasterData, 6};
    // One text mixes both spellings of a field, [Amount] and Amount, and both kinds of quotes. The
    // product keeps four places, 12.3400 * 2 = 24.6800, and the values reach the functions without
    // any display format.
    b.objects << MakeText(QRectF(0, 0, 100, 6), QStringLiteral("[changetoch([Amount] * 2)]|[CHANGETOEN(Amount, 'US DOLLARS', \"CENTS\")]"));
    // Appending copies the band, so its objects must be in place before this line.
    t.bands << b;
    ReportInputs in;
    // The band names no source; the only one added supplies its rows.
    in.addSource(QStringLiteral("M"), &rows);
    AddMoneyWordFunctions(in.functions, [](const QString& a) { return QStringLiteral("<") + a + QStringLiteral(">"); },
                          [](const QString& a, const QString& u, const QString& c) { return a + QLatin1Char('/') + u + QLatin1Char('/') + c; });
    EXPECT_EQ(PrepareReport(t, in).pageTexts(0), QStringList{QStringLiteral("<24.6800>|12.3400/US DOLLARS/CENTS")});
}

TEST(DocumentRender, SameInputSamePages)
{
    Document doc;
    ReportInputs in = doc.inputs();
    in.functions = StandInFunctions();
    const ReportTemplate t = MakeDocumentTemplate(PurchaseLayout());
    // Preparing twice from the same inputs shows that the first run leaves nothing behind, such as
    // a source read to its end or a sum carried over.
    const PreparedReport a = PrepareReport(t, in), b = PrepareReport(t, in);
    // Stops on unequal counts, so the loop below cannot ask b for a page it does not have.
    ASSERT_EQ(a.pageCount(), b.pageCount());
    for (int p = 0; p < a.pageCount(); ++p) EXPECT_EQ(a.pageTexts(p), b.pageTexts(p));
}

TEST(DocumentRender, DetailsFollowTheirMasterByLinkFields)
{
    MemoryRowSource masters({QStringLiteral("OrderNo")});
    masters.appendRow({QStringLiteral("A")});
    masters.appendRow({QStringLiteral("B")});
    MemoryRowSource lines({QStringLiteral("OrderNo"), QStringLiteral("Goods"), QStringLiteral("Amount")});
    // The lines come as B, A, B, so printing them under the right order needs the link and not
    // just the sequence of the rows.
    lines.appendRow({QStringLiteral("B"), QStringLiteral("b1"), QStringLiteral("2.50")});
    lines.appendRow({QStringLiteral("A"), QStringLiteral("a1"), QStringLiteral("1.25")});
    lines.appendRow({QStringLiteral("B"), QStringLiteral("b2"), QStringLiteral("4.00")});
    ReportTemplate t;
    ReportBand m{BandType::MasterData, 6};
    m.source = QStringLiteral("Head");
    m.objects << MakeText(QRectF(0, 0, 50, 6), QStringLiteral("单[OrderNo]"));
    ReportBand d{BandType::DetailData, 6};
    d.source = QStringLiteral("Lines");
    // A detail row prints under a master row when these two fields hold the same value. The detail
    // name is in lower case here, as field names ignore case.
    d.masterField = QStringLiteral("OrderNo");
    d.detailField = QStringLiteral("orderno");
    d.objects << MakeText(QRectF(0, 0, 50, 6), QStringLiteral("[Goods]"));
    ReportBand f{BandType::MasterFooter, 6};
    // The aggregates start again for each master: A counts 1 line with 1.25, B counts 2 lines with
    // 2.50 + 4.00 = 6.50.
    f.objects << MakeText(QRectF(0, 0, 50, 6), QStringLiteral("计[COUNT()]/[SUM([Amount])]"));
    ReportBand s{BandType::Summary, 6};
    // In the summary they run over the lines of both orders: 1.25 + 2.50 + 4.00 = 7.75, divided by
    // 3 and rounded at twelve places. MIN works on texts too and finds a1.
    s.objects << MakeText(QRectF(0, 0, 50, 6), QStringLiteral("总[SUM(Amount)] 最大[MAX(Amount)] 最小[MIN([Goods])] 平均[AVG(Amount)]"));
    t.bands << m << d << f << s;
    ReportInputs in;
    in.addSource(QStringLiteral("Head"), &masters);
    in.addSource(QStringLiteral("Lines"), &lines);
    EXPECT_EQ(PrepareReport(t, in).pageTexts(0),
              (QStringList{QStringLiteral("单A"), QStringLiteral("a1"), QStringLiteral("计1/1.25"), QStringLiteral("单B"), QStringLiteral("b1"),
                           QStringLiteral("b2"), QStringLiteral("计2/6.50"), QStringLiteral("总7.75 最大4.00 最小a1 平均2.583333333333")}));
}

TEST(DocumentRender, FooterReadsTheHeaderWhereBothSourcesNameAField)
{
    // Header and lines both carry Memo and Amount: the footer prints the header's remark,
    // while a sum in it still adds the lines.
    MemoryRowSource head({QStringLiteral("OrderNo"), QStringLiteral("Memo"), QStringLiteral("Amount")});
    // 99.00 differs from the sum of the lines, so a footer that took the header's Amount would
    // show at once.
    head.appendRow({QStringLiteral("A"), QStringLiteral("月底备货"), QStringLiteral("99.00")});
    MemoryRowSource lines({QStringLiteral("OrderNo"), QStringLiteral("Memo"), QStringLiteral("Amount")});
    lines.appendRow({QStringLiteral("A"), QStringLiteral("line one"), QStringLiteral("1.25")});
    // The null remark prints as nothing, leaving 2.50| as the text of the line. Being the last
    // line, it would also blank the footer's remark if the footer read the lines first.
    lines.appendRow({QStringLiteral("A"), QString(), QStringLiteral("2.50")});
    ReportTemplate t;
    ReportBand m{BandType::MasterData, 6};
    m.source = QStringLiteral("Head");
    m.objects << MakeText(QRectF(0, 0, 50, 6), QStringLiteral("单[OrderNo]"));
    ReportBand d{BandType::DetailData, 6};
    d.source = QStringLiteral("Lines");
    d.masterField = QStringLiteral("OrderNo");
    d.detailField = QStringLiteral("OrderNo");
    d.objects << MakeText(QRectF(0, 0, 50, 6), QStringLiteral("[Amount]|[Memo]"));
    // Twice the height of the other bands, to hold two texts one below the other.
    ReportBand f{BandType::MasterFooter, 12};
    f.objects << MakeText(QRectF(0, 0, 50, 6), QStringLiteral("合计[SUM([Amount])]"));
    f.objects << MakeText(QRectF(0, 6, 50, 6), QStringLiteral("备注：[Memo]"));
    t.bands << m << d << f;
    ReportInputs in;
    in.addSource(QStringLiteral("Head"), &head);
    in.addSource(QStringLiteral("Lines"), &lines);
    // The sum is 1.25 + 2.50 = 3.75 from the lines, while the plain name in the same footer
    // resolves to the header's row.
    EXPECT_EQ(PrepareReport(t, in).pageTexts(0),
              (QStringList{QStringLiteral("单A"), QStringLiteral("1.25|line one"), QStringLiteral("2.50|"),
                           QStringLiteral("合计3.75"), QStringLiteral("备注：月底备货")}));
}

TEST(DocumentRender, HiddenValuesPrintAsTheGridShowsThem)
{
    // The lines' cost is hidden from the operator ("******" on screen): a text that
    // shows it, or a sum of it, prints so too; the other texts print as they are.
    DataSet lines;
    lines.addField(QStringLiteral("Goods"), FieldKind::Text, 20);
    lines.addField(QStringLiteral("Quantity"), FieldKind::Decimal, 18, 2);
    lines.addField(QStringLiteral("CKAmount"), FieldKind::Decimal, 18, 2);
    // The fields are declared before the data set is created, and rows are added only after that.
    lines.createDataSet();
    for (const auto& [goods, quantity, cost] : {std::tuple{"a", "2", "20.00"}, std::tuple{"b", "3", "45.00"}}) {
        lines.append();
        lines.setValue(QStringLiteral("Goods"), QString::fromLatin1(goods));
        // The values go in as texts and take the field's two places: 2 prints as 2.00.
        lines.setValue(QStringLiteral("Quantity"), QString::fromLatin1(quantity));
        lines.setValue(QStringLiteral("CKAmount"), QString::fromLatin1(cost));
        // Completes the row begun by append().
        lines.post();
    }
    // Reads through the pointer, so a later change to a field's display format reaches the next
    // report without a new source.
    DataSetRowSource rows(&lines);
    ReportTemplate t;
    ReportBand d{BandType::MasterData, 6};
    d.objects << MakeText(QRectF(0, 0, 50, 6), QStringLiteral("[Goods] [Quantity]"));
    d.objects << MakeText(QRectF(50, 0, 50, 6), QStringLiteral("[CKAmount]"));
    ReportBand s{BandType::Summary, 6};
    s.objects << MakeText(QRectF(0, 0, 50, 6), QStringLiteral("[SUM([Quantity])]"));
    s.objects << MakeText(QRectF(50, 0, 50, 6), QStringLiteral("[SUM([CKAmount])]"));
    t.bands << d << s;
    ReportInputs in;
    in.addSource(QStringLiteral("M"), &rows);
    // The first run, without a display format, proves that the values print; otherwise the stars
    // below could hide a column that was empty anyway.
    EXPECT_EQ(PrepareReport(t, in).pageTexts(0),
              (QStringList{QStringLiteral("a 2.00"), QStringLiteral("20.00"), QStringLiteral("b 3.00"), QStringLiteral("45.00"),
                           QStringLiteral("5.00"), QStringLiteral("65.00")}));
    // Only the display format changes; the stored costs stay the same. The sum of 65.00 has to be
    // covered as well, since it would give the costs away.
    lines.fieldDef(lines.fieldIndex(QStringLiteral("CKAmount"))).displayFormat = QStringLiteral("******");
    EXPECT_EQ(PrepareReport(t, in).pageTexts(0),
              (QStringList{QStringLiteral("a 2.00"), QStringLiteral("******"), QStringLiteral("b 3.00"), QStringLiteral("******"),
                           QStringLiteral("5.00"), QStringLiteral("******")}));
}

TEST(DocumentRender, PageFootersSumTheirOwnPage)
{
    MemoryRowSource rows({QStringLiteral("Amount")});
    // With 1 in every row, the sum on a page equals the number of its rows.
    for (int i = 0; i < 100; ++i) rows.appendRow({1});
    ReportTemplate t;
    t.page.height = 100;   // 80 mm of room: some rows per page
    ReportBand d{BandType::MasterData, 6};
    d.objects << MakeText(QRectF(0, 0, 20, 6), QStringLiteral("[Amount]"));
    ReportBand pf{BandType::PageFooter, 6};
    pf.objects << MakeText(QRectF(0, 0, 50, 6), QStringLiteral("本页[SUM([Amount])]"));
    t.bands << d << pf;
    ReportInputs in;
    in.addSource(QStringLiteral("M"), &rows);
    const PreparedReport r = PrepareReport(t, in);
    // 100 rows of 6 mm take 600 mm, which at 80 mm a page is at least 8 pages.
    ASSERT_GT(r.pageCount(), 5);
    int total = 0;
    for (int p = 0; p < r.pageCount(); ++p) {
        const QStringList texts = r.pageTexts(p);
        // Counts only texts equal to 1, so a footer such as 本页12 does not add to it.
        const int onPage = int(texts.count(QStringLiteral("1")));
        // The footer is the last text of its page and must sum that page alone, neither the pages
        // before it nor the row that moved to the next one.
        EXPECT_EQ(texts.last(), QStringLiteral("本页%1").arg(onPage)) << p;
        total += onPage;
    }
    // The page counts add up to all rows, so none is lost or printed twice at a page break.
    EXPECT_EQ(total, 100);
}

struct SummaryCase {
    const char* text;
    const char* expected;   // empty: the report is refused, the message naming `mention`
    // Read only when expected is empty.
    const char* mention;
};
// A failing case names itself.
void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.text; }

class SummaryOverRows : public ::testing::TestWithParam<SummaryCase> {};

// Aggregates order and add values as expressions do: dates as dates, codes with
// leading zeros as texts, exact decimals exactly.
TEST_P(SummaryOverRows, Render)
{
    MemoryRowSource rows({QStringLiteral("Day"), QStringLiteral("Code"), QStringLiteral("Amount")});
    // The Amount column mixes a text, a Decimal and an integer, 0.1000, 0.2 and 1, which the
    // aggregates must add as numbers.
    rows.appendRow({QDate(2026, 12, 1), QStringLiteral("0012"), QStringLiteral("0.1000")});
    rows.appendRow({QDate(2026, 11, 30), QStringLiteral("0003"), QVariant::fromValue(Decimal::fromParts(2, 1))});
    rows.appendRow({QDate(2026, 12, 13), QStringLiteral("0100"), 1});
    ReportTemplate t;
    // A data band without objects prints nothing, yet its rows still feed the aggregates, so the
    // summary is the only text on the page.
    ReportBand d{BandType::MasterData, 6};
    ReportBand s{BandType::Summary, 6};
    s.objects << MakeText(QRectF(0, 0, 100, 6), QString::fromUtf8(GetParam().text));
    t.bands << d << s;
    ReportInputs in;
    in.addSource(QStringLiteral("M"), &rows);
    in.functions = StandInFunctions();
    // The first character decides: an empty expected text leads to the part below that waits for
    // an error.
    if (*GetParam().expected) {
        EXPECT_EQ(PrepareReport(t, in).pageTexts(0), QStringList{QString::fromUtf8(GetParam().expected)});
        return;
    }
    try {
        PrepareReport(t, in);
        FAIL() << GetParam().text;
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text.contains(QString::fromUtf8(GetParam().mention))) << e.text.toStdString();
    }
}

// A sum takes the largest number of places, 0.1000 + 0.2 + 1 = 1.3000, while MAX returns the value
// as it came, 1. The average is 1.3 / 3 at twelve places. Codes compare as texts, so 0100 is the
// largest, but they cannot be added or put into words, and the message names the first one met,
// 0012.
INSTANTIATE_TEST_SUITE_P(Aggregates, SummaryOverRows, ::testing::Values(
    SummaryCase{"[MAX(Day)]|[MIN(Day)]", "2026-12-13|2026-11-30", ""},
    SummaryCase{"[MAX(Code)]|[MIN(Code)]", "0100|0003", ""},
    SummaryCase{"[SUM(Amount)]|[MAX(Amount)]|[AVG(Amount)]", "1.3000|1|0.433333333333", ""},
    SummaryCase{"[ChangeToCh(SUM(Amount))]", "人民币1.30元整", ""},
    SummaryCase{"[SUM(Code)]", "", "不是数值: 0012"},
    SummaryCase{"[ChangeToCh(Code)]", "", "不是数值"}));

TEST(DocumentRender, GroupHeaderCanStartANewPage)
{
    MemoryRowSource rows({QStringLiteral("Kind"), QStringLiteral("N")});
    // Two rows of the same kind followed by two single ones make three groups.
    for (const char* k : {"甲", "甲", "乙", "丙"}) rows.appendRow({QString::fromUtf8(k), 1});
    ReportTemplate t;
    ReportBand g{BandType::GroupHeader, 6};
    g.expression = QStringLiteral("[Kind]");
    g.startNewPage = true;
    g.objects << MakeText(QRectF(0, 0, 20, 6), QStringLiteral("[Kind]"));
    ReportBand d{BandType::MasterData, 6};
    t.bands << g << d;
    ReportInputs in;
    in.addSource(QStringLiteral("M"), &rows);
    const PreparedReport r = PrepareReport(t, in);
    // Three pages for three groups: the first group starts on the page already open and leaves no
    // blank one before it.
    ASSERT_EQ(r.pageCount(), 3);
    // The data band has no objects, so the page holds the group header alone.
    EXPECT_EQ(r.pageTexts(1), QStringList{QStringLiteral("乙")});
}

TEST(DocumentRender, PicturesFromFieldsAndFiles)
{
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    // Writes into png and has to be opened before the image is saved to it. The field gets the
    // encoded bytes, not raw pixels.
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("logo.png"));
    img.save(file);
    MemoryRowSource rows({QStringLiteral("Photo"), QStringLiteral("Path")});
    rows.appendRow({png, file});
    ReportTemplate t;
    ReportBand d{BandType::MasterData, 20};
    ReportObject a;
    a.kind = ObjectKind::Picture;
    // This picture takes its bytes straight from a field.
    a.field = QStringLiteral("Photo");
    a.rect = QRectF(0, 0, 20, 20);
    ReportObject b = a;
    // The copy has to lose its field, so that the picture comes from the text, which evaluates to
    // a file path.
    b.field.clear();
    b.text = QStringLiteral("[Path]");
    d.objects << a << b;
    t.bands << d;
    ReportInputs in;
    in.addSource(QStringLiteral("M"), &rows);
    const PreparedReport r = PrepareReport(t, in);
    ASSERT_EQ(r.pages.at(0).items.size(), 2);
    // The size is that of the image in pixels, 20 by 10; the square frame of 20 by 20 does not
    // change the stored picture.
    EXPECT_EQ(r.pages.at(0).items.at(0).image.size(), QSize(20, 10));
    EXPECT_EQ(r.pages.at(0).items.at(1).image.size(), QSize(20, 10));
    EXPECT_TRUE(WriteReportPdf(r, dir.filePath(QStringLiteral("p.pdf"))));
}

struct BarcodeCase {
    BarcodeType type;
    const char* data;
    // Whether the data can be encoded; a refusal must also give a reason.
    bool ok;
};
// A failing case names itself.
void PrintTo(const BarcodeCase& c, std::ostream* os) { *os << int(c.type) << " " << c.data; }

class Barcodes : public ::testing::TestWithParam<BarcodeCase> {};

TEST_P(Barcodes, EncodeOrRefuse)
{
    QString error;
    EXPECT_EQ(CanEncodeBarcode(GetParam().type, QString::fromUtf8(GetParam().data), &error), GetParam().ok) << error.toStdString();
    if (!GetParam().ok) {
        EXPECT_FALSE(error.isEmpty());
    }
}

// EAN-13 accepts 12 digits without a check digit, or 13 with the right one. For 690123456789 the
// weights 1 and 3 give 26 + 3 * 34 = 128, and 2 is missing to 130, so a final 2 passes and a final
// 0 is refused.
INSTANTIATE_TEST_SUITE_P(Symbologies, Barcodes, ::testing::Values(
    BarcodeCase{BarcodeType::Code128, "CG20261213-0001", true},
    BarcodeCase{BarcodeType::Ean13, "690123456789", true},
    BarcodeCase{BarcodeType::Ean13, "6901234567892", true},
    BarcodeCase{BarcodeType::Ean13, "6901234567890", false},   // wrong check digit
    BarcodeCase{BarcodeType::Ean13, "69012ABC", false},
    BarcodeCase{BarcodeType::QrCode, "采购订单 CG20261213-0001", true},
    BarcodeCase{BarcodeType::Code128, "", false}));

// ---- a query-style list of 1,000 rows -----------------------------------

class QueryList : public testsupport::AccountSetTest {};

TEST_F(QueryList, PrintsThousandRowsOfAQuery)
{
    // The quoted aliases keep their capitals, which the database would otherwise fold to lower
    // case. lpad gives codes of one length, G00001 to G01000, and the cast gives the amount four
    // places.
    QSqlQuery q = ExecQuery(db(), QStringLiteral(
        "select g as \"SerialNo\", 'G' || lpad(g::text, 5, '0') as \"GoodsCode\", (g * 1.25)::numeric(18,4) as \"Amount\" "
        "from generate_series(1, 1000) g order by g"));
    SqlQueryRowSource rows(q);
    // A short result stops the test here, before the layout is blamed for missing rows.
    ASSERT_EQ(rows.rowCount(), 1000);
    ReportTemplate t = MakeListTemplate(QStringLiteral("商品采购明细表"), {QStringLiteral("SerialNo"), QStringLiteral("GoodsCode"), QStringLiteral("Amount")},
                                        {QStringLiteral("序号"), QStringLiteral("商品编号"), QStringLiteral("金额")}, {QStringLiteral("Amount")});
    ReportInputs in;
    in.addSource(QStringLiteral("Query"), &rows);
    // The list prints these two variables, in its heading and in its closing line.
    in.setVariable(QStringLiteral("查询条件"), QStringLiteral("【时间段:本月】"));
    in.setVariable(QStringLiteral("打印员"), QStringLiteral("王五"));
    const PreparedReport r = PrepareReport(t, in);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    ASSERT_TRUE(WriteReportPdf(r, pdf));
    const int pages = PdfPages(pdf);
    // The file must have as many pages as were laid out, so writing neither splits nor drops one.
    EXPECT_EQ(pages, r.pageCount());
    EXPECT_GT(pages, 20);
    const QString first = PdfText(pdf, 1), lastPage = PdfText(pdf, pages);
    EXPECT_TRUE(first.contains(QStringLiteral("商品采购明细表")));
    EXPECT_TRUE(first.contains(QStringLiteral("【时间段:本月】")));
    EXPECT_TRUE(first.contains(QStringLiteral("G00001")));
    EXPECT_TRUE(lastPage.contains(QStringLiteral("G01000")));
    EXPECT_TRUE(lastPage.contains(QStringLiteral("合计 1000")));
    // 1 + ... + 1000 = 500500, and 1.25 times that is 625625.
    EXPECT_TRUE(lastPage.contains(QStringLiteral("625,625.00")));   // 1.25 * 500500, exact
    // arg() replaces both markers with the same number, as on the last page the page number equals
    // the total.
    EXPECT_TRUE(lastPage.contains(QStringLiteral("第%1页 共%1页").arg(pages)));
    EXPECT_TRUE(lastPage.contains(QStringLiteral("打印员：王五")));
    // Every row exactly once over all pages.
    int found = 0;
    // A goods code is G and five digits, six characters in all. The count uses the prepared texts,
    // so it does not depend on how text is extracted from the PDF.
    for (int p = 0; p < r.pageCount(); ++p)
        for (const QString& s : r.pageTexts(p))
            if (s.startsWith(QLatin1Char('G')) && s.size() == 6) ++found;
    EXPECT_EQ(found, 1000);
}

TEST(ModelSource, ReadsAnItemModelByHeaderNames)
{
    QStandardItemModel model(3, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Qty")});
    for (int r = 0; r < 3; ++r) {
        model.setData(model.index(r, 0), QStringLiteral("N%1").arg(r));
        // The quantities are 0, 2 and 4, so the total is 6.
        model.setData(model.index(r, 1), r * 2);
    }
    ItemModelRowSource src(&model);
    // The column is found by its header label whatever the case.
    EXPECT_EQ(src.fieldIndex(QStringLiteral("qty")), 1);
    ReportTemplate t = MakeListTemplate(QStringLiteral("T"), {QStringLiteral("Name"), QStringLiteral("Qty")}, {}, {QStringLiteral("Qty")});
    ReportInputs in;
    in.addSource(QStringLiteral("Grid"), &src);
    // Set to empty texts, because the list template refers to both names and an unknown name in a
    // text raises an error.
    in.setVariable(QStringLiteral("查询条件"), QString());
    in.setVariable(QStringLiteral("打印员"), QString());
    const PreparedReport r = PrepareReport(t, in);
    // The total of the Qty column, 0 + 2 + 4, in the number format with two places.
    EXPECT_TRUE(r.pageTexts(0).contains(QStringLiteral("6.00")));
    EXPECT_TRUE(r.pageTexts(0).contains(QStringLiteral("N2")));
}

} // namespace

namespace {

// A page of items in alternating styles: texts in two fonts and colours, framed and
// not, lines, a rectangle and a barcode between them.
PreparedReport MixedStylesPage()
{
    // Filled by hand instead of by PrepareReport, so the painting is tested apart from the layout.
    PreparedReport r;
    r.page.width = 80;
    r.page.height = 60;
    r.fontFamily = QStringLiteral("WenQuanYi Micro Hei");
    ReportObject title;
    title.fontSize = 12;
    title.bold = true;
    title.color = Qt::red;
    title.frame = FrameAll;
    title.lineWidth = 0.6;
    ReportObject plain;
    plain.fontSize = 7;
    plain.color = Qt::blue;
    ReportObject line;
    line.kind = ObjectKind::Line;
    line.color = Qt::darkGreen;
    line.lineWidth = 1;
    ReportObject underlined;
    underlined.underline = true;
    underlined.frame = FrameLeft | FrameBottom;
    ReportObject code;
    code.kind = ObjectKind::Barcode;
    // Items refer to a style by its position in this list, so the order must match the numbers
    // passed to add() below.
    r.styles = {title, plain, line, underlined, code};
    PreparedPage page;
    const auto add = [&page](ObjectKind kind, double y, const char* text, int style) {
        PreparedItem i;
        i.kind = kind;
        i.rect = QRectF(5, y, 60, 6);
        i.text = QString::fromUtf8(text);
        i.style = style;
        page.items << i;
    };
    add(ObjectKind::Text, 2, "标题 Title", 0);
    add(ObjectKind::Text, 9, "plain 正文", 1);
    add(ObjectKind::Line, 16, "", 2);
    // The title style returns after a plain text and a line, and again at the end. A font, colour
    // or pen left over from the items between would show in these places.
    add(ObjectKind::Text, 18, "second title", 0);
    add(ObjectKind::Rect, 25, "", 2);
    add(ObjectKind::Text, 26, "underlined 下划线", 3);
    add(ObjectKind::Barcode, 33, "CG20261213-0001", 4);
    add(ObjectKind::Text, 42, "plain again", 1);
    add(ObjectKind::Text, 50, "framed last", 0);
    // Appending copies the page, so it comes after the last item.
    r.pages << page;
    return r;
}

// Paints the first page of a report, either in one go or item by item over the same image, so that
// both pictures can be compared pixel by pixel.
QImage PaintedPage(const PreparedReport& r, bool itemByItem)
{
    constexpr double dotsPerMm = 8;
    QImage image(int(r.page.width * dotsPerMm), int(r.page.height * dotsPerMm), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; without the fill two pictures could differ where
    // nothing was painted.
    image.fill(Qt::white);
    QPainter p(&image);
    if (!itemByItem) {
        PaintPreparedPage(p, r, 0, dotsPerMm);
        return image;
    }
    // Each item alone on a page of its own, painted over the same image: what the
    // item looks like without anything an earlier item left set on the painter.
    for (const PreparedItem& item : r.pages.first().items) {
        // The copy keeps the whole style list, so the item's style number still points at the
        // right entry when it is the only item left.
        PreparedReport one = r;
        one.pages.first().items = {item};
        PaintPreparedPage(p, one, 0, dotsPerMm);
    }
    return image;
}

} // namespace

// A page paints every item in its own style, however the styles follow each other: the
// same picture as each item painted alone.
TEST(DocumentRender, EachItemKeepsItsStyleWhateverCameBefore)
{
    const PreparedReport r = MixedStylesPage();
    const QImage together = PaintedPage(r, false);
    const QImage alone = PaintedPage(r, true);
    // An exact comparison, as both pictures come from the same painting code at the same scale;
    // one differing pixel is enough to fail.
    EXPECT_TRUE(together == alone);
    // The picture is not blank: both titles and the lines are there.
    int red = 0, green = 0, blue = 0;
    for (int y = 0; y < together.height(); ++y)
        for (int x = 0; x < together.width(); ++x) {
            const QColor c = together.pixelColor(x, y);
            // A comparison counts as 1 when true, so this adds matching pixels. The margins leave
            // out the pale pixels at smoothed edges of letters.
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            // Qt::darkGreen has a green part of only 128, hence the lower bound than for red and
            // blue.
            green += c.green() > 60 && c.red() < 40 && c.blue() < 40;
            blue += c.blue() > 200 && c.red() < 80 && c.green() < 80;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(green, 50);
    // The blue comes only from two small texts without frames, so fewer pixels are asked for than
    // for red.
    EXPECT_GT(blue, 20);
}

// Framed cells in a table: the edges cells share and the rows' top and bottom lines are
// all on the page, however the frames of neighbours are joined, and the inside of a cell
// stays clear.
TEST(DocumentRender, FramesOfNeighbouringCellsAreAllDrawn)
{
    PreparedReport r;
    r.page.width = 80;
    r.page.height = 40;
    r.fontFamily = QStringLiteral("WenQuanYi Micro Hei");
    ReportObject cell;
    cell.fontSize = 7;
    cell.frame = FrameAll;
    cell.lineWidth = 0.5;
    ReportObject leftOnly = cell;
    leftOnly.frame = FrameLeft;
    // Position 0 is the fully framed cell, position 1 the one with a left edge only.
    r.styles = {cell, leftOnly};
    PreparedPage page;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) {
            PreparedItem i;
            i.kind = ObjectKind::Text;
            // Cells of 20 by 8 mm touching each other from (5, 5) on: the vertical edges lie at x
            // = 5, 25, 45 and 65, the horizontal ones at y = 5, 13 and 21.
            i.rect = QRectF(5 + 20 * column, 5 + 8 * row, 20, 8);
            i.text = QStringLiteral("%1").arg(row * 3 + column);
            i.style = 0;
            page.items << i;
        }
    PreparedItem last;
    last.kind = ObjectKind::Text;
    // Starts 4 mm below the table, so no edge of the table can be mistaken for one of this cell.
    last.rect = QRectF(5, 25, 20, 8);
    last.text = QStringLiteral("left");
    last.style = 1;
    page.items << last;
    r.pages << page;
    const QImage image = PaintedPage(r, false);
    // The factor 8 must equal dotsPerMm in PaintedPage, or the probes land beside the edges.
    const auto dark = [&image](double xMm, double yMm) { return qGray(image.pixel(int(xMm * 8), int(yMm * 8))) < 128; };
    // The heights 9 and 17 are the middles of the two rows, away from the horizontal edges, so
    // only a vertical line can darken the pixel.
    for (double x : {5.0, 25.0, 45.0, 65.0})
        for (double y : {9.0, 17.0})
            EXPECT_TRUE(dark(x, y)) << "vertical edge at " << x << ", " << y;
    // The middles of the three columns. y = 13 is the edge that both rows share, which must remain
    // when the frames are joined.
    for (double y : {5.0, 13.0, 21.0})
        for (double x : {15.0, 35.0, 55.0})
            EXPECT_TRUE(dark(x, y)) << "horizontal edge at " << x << ", " << y;
    EXPECT_TRUE(dark(5, 29));   // the left edge alone
    // The middle of this cell's top side, which would be dark if the frame of the other style were
    // used.
    EXPECT_FALSE(dark(15, 25)) << "no top edge where the style has none";
    // Two millimetres from the top edge at 5 and the right edge at 25, which shows that the cell
    // is not filled and its lines do not spread.
    EXPECT_FALSE(dark(23, 7)) << "inside a cell";
    // Five millimetres to the right of the last edge at 65, so a horizontal line drawn too far
    // would be noticed only if it ran at this height; it mainly shows that the page stays white
    // there.
    EXPECT_FALSE(dark(70, 9)) << "beside the table";
}
