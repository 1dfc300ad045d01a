// Label and scale files byte by byte, and the barcode window: goods typed in, copies
// edited in the grid, the label files, a scale file through the brand chooser and the
// labels printed to PDF one per copy in barcode order.
#include "BaseDataTest.h"
#include "Grid/BrimGrid.h"
#include "IniFile.h"
#include "system/LabelExport.h"
#include "PdfText.h"
#include "PrintBarcode.h"
#include "ReportEngine.h"
#include "ReportHooks.h"
#include "TestHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A null price leaves sRefPrice unset, which is a different input from "0"; the tests rely on
// both. Other prices are decimal text, so no binary rounding gets in.
LabelRow row(const QString& code, const QString& name, const char* price, int num = 1, const QString& bar = {})
{
    LabelRow r;
    r.goodsCode = code;
    r.goodsName = name;
    r.barCode = bar;
    if (price)
        r.sRefPrice = Decimal::fromString(QString::fromLatin1(price));
    r.num = num;
    return r;
}

// Expected bytes come from Qt's encoder directly, so the check does not lean on EncodeLines, the
// function under test.
QByteArray gbk(const QString& text)
{
    QStringEncoder e("GBK");
    return e(text);
}

TEST(LabelFiles, PricesAndLinesAreExact)
{
    // The price goes to hundredths, half rounded up, padded to seven digits: 12.345 becomes
    // 1234.5, then 1235, then 0001235. Seven is a minimum width: 123456.00 keeps its eight digits,
    // and a minus sign comes on top of the seven. No price gives the same zeros as 0.
    struct Case {
        const char* price;
        const char* p8;
    } prices[] = {{"12.50", "0001250"}, {"12.346", "0001235"}, {"12.345", "0001235"}, {"123456.00", "12345600"},
                  {"0", "0000000"},     {nullptr, "0000000"},  {"-1.5", "-0000150"}};
    for (const Case& c : prices)
        EXPECT_EQ(Price8(c.price ? std::optional(Decimal::fromString(c.price)) : std::nullopt), QString(c.p8)) << c.price;

    // One price that needs rounding and one that overflows seven digits. Digi and Dingjian round
    // 12.346 to 0001235, Ishida keeps the fraction as 1234.6, and Taihang and Toledo write the
    // price as it is. The eight-digit price makes the second Digi line one digit longer; nothing
    // is cut.
    const QList<LabelRow> rows = {row("00012", "苹果", "12.346"), row("00013", "梨", "123456.00")};
    struct Brand {
        ScaleBrand brand;
        QStringList lines;
    } brands[] = {
        {ScaleBrand::Digi, {"0000120001235013900012000120000苹果@ @\r", "00001312345600013900013123450000梨@ @\r"}},
        {ScaleBrand::Dingjian,
         {"1,苹果,0,00012,0,0001235,4,0,0.000,0,0,0.000,0,0,0,0,0,0,0\r",
          "2,梨,0,00013,0,12345600,4,0,0.000,0,0,0.000,0,0,0,0,0,0,0\r"}},
        {ScaleBrand::Ishida, {"00012,0,39,1234.6,0,00012,2,苹果\r", "00013,0,39,12345600,0,00013,2,梨\r"}},
        {ScaleBrand::Taihang,
         {"00012,3900012,苹果,12.346,0,0,0,0,0,22,0,0,0,0,0,????????\r",
          "00013,3900013,梨,123456,0,0,0,0,0,22,0,0,0,0,0,????????\r"}},
        {ScaleBrand::Toledo,
         {"00012,00012,0,12.346,0,0,0,0,0,0,0,0,0,苹果,\r", "00013,00013,0,123456,0,0,0,0,0,0,0,0,0,梨,\r"}},
        {ScaleBrand::Dahua, {}},
    };
    // An empty expected list means the brand yields no lines at all, even for rows that are valid
    // elsewhere.
    for (const Brand& b : brands)
        EXPECT_EQ(ScaleLines(b.brand, rows), b.lines) << int(b.brand);
    // In the file: GBK text, a scale line ending 13 13 10.
    const QByteArray bytes = EncodeLines(ScaleLines(ScaleBrand::Toledo, {rows.first()}), "GBK");
    // ScaleLines already ends its line in a carriage return and EncodeLines adds its own CR LF,
    // which gives the doubled 13.
    EXPECT_EQ(bytes, "00012,00012,0,12.346,0,0,0,0,0,0,0,0,0," + gbk("苹果") + ",\r\r\n");
    EXPECT_EQ(bytes.right(3), QByteArray("\r\r\n"));
}

TEST(LabelFiles, CopiesAndRefusals)
{
    // Copies of 3, 0 and 1: each row is repeated by its count, so A2 drops out of every list and
    // the total is 3 + 0 + 1 = 4.
    const LabelFiles f = MakeLabelFiles({row("A1", "甲", "12.50", 3, "690123"), row("A2", "乙", nullptr, 0),
                                         row("A3", "丙", "8", 1)});
    EXPECT_EQ(f.style, QStringList({"A1", "A1", "A1", "A3"}));
    EXPECT_EQ(f.price, QStringList({"12.5", "12.5", "12.5", "8"}));
    // The missing barcode of A3 still takes a slot. The lists are parallel, so skipping it would
    // pair later barcodes with the wrong goods.
    EXPECT_EQ(f.barCode, QStringList({"690123", "690123", "690123", ""}));
    EXPECT_EQ(f.total, 4);
    // The empty last entry becomes a bare CR LF, which keeps line numbers equal across the files.
    EXPECT_EQ(EncodeLines(f.barCode, "GBK"), QByteArray("690123\r\n690123\r\n690123\r\n\r\n"));

    // An empty refusal means the rows are accepted. The second case shows that a good first row
    // does not end the check and that the message names the offending code; the third has the
    // right length but a letter in it.
    struct Case {
        QList<LabelRow> rows;
        const char* refusal;
    } cases[] = {{{row("1234", "a", "1")}, "1234 长度不为5位，不能导出！"},
                 {{row("12345", "a", "1"), row("123456", "b", "1")}, "123456 长度不为5位，不能导出！"},
                 {{row("12a45", "a", "1")}, "必须是数字"},
                 {{row("12345", "a", "1")}, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(ScaleRowsRefusal(c.rows), QString(c.refusal));
}

class BarcodeWindow : public testsupport::BaseDataTest {
protected:
    // The three goods have five-digit codes, as the scale export demands. Their barcodes run 6901,
    // none, 6900, so barcode order differs from the order of entry and the print test can tell
    // them apart.
    void SetUp() override
    {
        BaseDataTest::SetUp();
        // A global, pointed into the temporary directory, where the tests also look for the
        // exported files.
        GIniFileName = dir.filePath("ConfigServer.ini");
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, BaseUnit, SRefPrice, BRefPrice) values "
                        "('G1', '00012', '苹果', '6901', '斤', 12.346, 10),"
                        "('G2', '00013', '梨', null, '斤', 123456, 1),"
                        "('G3', '00014', '桃', '6900', '个', 3.5, 2)");
    }
    // The global path is cleared because the directory behind it disappears with the fixture
    // object.
    void TearDown() override
    {
        GIniFileName.clear();
        BaseDataTest::TearDown();
    }
    // Goods enter as a user would type them. Rows stand in the order of the calls, which the row
    // numbers given to setCopies depend on.
    void add(TfrmPrintBarcode& w, const QString& code)
    {
        QTest::keyClicks(w.edtGoods, code);
        QTest::keyClick(w.edtGoods, Qt::Key_Return);
    }
    // Types the copies of a list row into its "打印数" cell.
    void setCopies(TfrmPrintBarcode& w, int listRow, int copies)
    {
        auto* grid = w.dbgList;
        int col = -1;
        // The column is found by its caption, so reordering the grid does not break the helper. If
        // the caption is gone, col stays -1 and the assertion ends the helper, though not the
        // calling test.
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == QString("打印数"))
                col = c;
        ASSERT_GE(col, 0);
        const QModelIndex index = grid->model()->index(listRow, col);
        // F2 edits the current cell, so the index must be made current first; the open editor is
        // then fetched through the same index.
        grid->setCurrentIndex(index);
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget* editor = grid->indexWidget(index);
        ASSERT_NE(editor, nullptr);
        // Selecting all makes the typed number replace the old one instead of being added to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::number(copies));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // The marker text keeps a missing file distinct from an empty one in a failed comparison.
    QByteArray read(const QString& name)
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir;
};

TEST_F(BarcodeWindow, LabelFilesHoldOneLinePerCopyAndTheGoodsStayUntouched)
{
    TfrmPrintBarcode w;
    w.show();
    add(w, "00012");
    add(w, "00013");
    add(w, "00014");
    ASSERT_EQ(w.dtsList->recordCount(), 3);
    // Copies become 3, the untouched default of 1, and 0, which makes the 4 reported below; 00014
    // must not appear in the files.
    setCopies(w, 0, 3);
    setCopies(w, 2, 0);
    // Replaces the save dialog. The name it returns must have no effect here, since the label
    // files have fixed names.
    w.askSaveFile = [&](const QString&, const QString&, const QString&) { return dir.filePath("ignored.txt"); };
    QTest::mouseClick(w.btnLabels, Qt::LeftButton);
    EXPECT_EQ(boxes->messages().last(), QString("已导出的数量：4"));
    EXPECT_EQ(read("Style.txt"), QByteArray("00012\r\n00012\r\n00012\r\n00013\r\n"));
    EXPECT_EQ(read("Price.txt"), QByteArray("12.346\r\n12.346\r\n12.346\r\n123456\r\n"));
    // The blank fourth line belongs to 00013, which has no barcode.
    EXPECT_EQ(read("BarCode.txt"), QByteArray("6901\r\n6901\r\n6901\r\n\r\n"));
    EXPECT_FALSE(QFile::exists(dir.filePath("ignored.txt")));
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBGoods where SRefPrice = 12.346 and GoodsName = '苹果'").toInt(), 1);
}

TEST_F(BarcodeWindow, ScaleFilesGoThroughTheBrandChooser)
{
    TfrmPrintBarcode w;
    w.show();
    add(w, "00012");
    add(w, "00013");
    // Keeps the filter of the latest save request. It is not reset between cases, but neighbouring
    // cases differ, so a match proves a new request, even in the last case, where the export is
    // then refused.
    QString asked;
    w.askSaveFile = [&](const QString&, const QString& filter, const QString&) {
        asked = filter;
        return dir.filePath("scale.out");
    };
    struct Case {
        int downs;               // presses of Down in the chooser
        const char* filter;
        QByteArray bytes;        // empty: no file
        const char* message;
    } cases[] = {
        {0, "Text files (*.txt)",
         "00012,00012,0,12.346,0,0,0,0,0,0,0,0,0," + gbk("苹果") + ",\r\r\n00013,00013,0,123456,0,0,0,0,0,0,0,0,0,"
             + gbk("梨") + ",\r\r\n",
         "【电子秤数据】导出成功！"},
        {1, "Files (*.csv)",
         "1," + gbk("苹果") + ",0,00012,0,0001235,4,0,0.000,0,0,0.000,0,0,0,0,0,0,0\r\r\n2," + gbk("梨")
             + ",0,00013,0,12345600,4,0,0.000,0,0,0.000,0,0,0,0,0,0,0\r\r\n",
         "【电子秤数据】导出成功！"},
        {5, "Text files (*.txt)", {}, "导出失败！电子秤货品代码只能用数字编码."},
    };
    for (const Case& c : cases) {
        // Without this, the file of the previous case would spoil the check that a refusal writes
        // nothing.
        QFile::remove(dir.filePath("scale.out"));
        // Must be set before the click on btnScale, because the chooser is modal and that click
        // returns only after it has closed.
        onNextDialog([&](QDialog* d) {
            auto* chooser = qobject_cast<TfrmOutChengType*>(d);
            ASSERT_NE(chooser, nullptr);
            // Checked on each round: the chooser opens on this brand again even after another was
            // picked.
            EXPECT_EQ(chooser->cmbType->currentText(), QString("托利多"));
            chooser->cmbType->showPopup();
            QAbstractItemView* view = chooser->cmbType->view();
            // The entry is clicked in the open list, with downs as its row index.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(c.downs, 0)).center());
            ASSERT_EQ(chooser->cmbType->currentIndex(), c.downs);
            QTest::mouseClick(chooser->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(w.btnScale, Qt::LeftButton);
        EXPECT_EQ(asked, QString(c.filter));
        EXPECT_EQ(boxes->messages().last(), QString(c.message));
        if (c.bytes.isEmpty())
            EXPECT_FALSE(QFile::exists(dir.filePath("scale.out")));
        else
            EXPECT_EQ(read("scale.out"), c.bytes);
    }
    // A code of another length stops before any dialog.
    ExecPlain(db(), "update JBGoods set GoodsCode = '0001' where GoodsNo = 'G3'");
    // Two valid rows are already listed, so the message has to single out the third.
    add(w, "0001");
    // Taken before the click, so an equal count afterwards shows that the chooser did not open.
    const int shown = modalShown;
    QTest::mouseClick(w.btnScale, Qt::LeftButton);
    EXPECT_EQ(boxes->messages().last(), QString("0001 长度不为5位，不能导出！"));
    EXPECT_EQ(modalShown, shown);
}

TEST_F(BarcodeWindow, LabelsPrintOnePerCopyInBarcodeOrder)
{
    TfrmPrintBarcode w;
    w.show();
    add(w, "00012");
    add(w, "00013");
    add(w, "00014");
    // Two copies of the first goods and one of each other make four labels, one per page.
    setCopies(w, 0, 2);
    // The print rows have to exist before the report sources are taken from the window.
    ASSERT_TRUE(w.BuildPrintRows());
    // The label template of the module, on the window's print rows.
    report::ReportTemplate tmpl;
    ASSERT_TRUE(tmpl.fromXml(ScalarQuery(db(), "select Report from XTReport where ModuleNo = 'frmPrintBarcode' order by ReportNo limit 1").toByteArray()));
    report::WindowReportSources sources(&w);
    const report::PreparedReport prepared = report::PrepareReport(tmpl, sources.inputs);
    ASSERT_EQ(prepared.pageCount(), 4);
    // By barcode: 00013 (no barcode, its code), 6900, 6901, 6901.
    const QStringList names = {"梨", "桃", "苹果", "苹果"};
    for (int p = 0; p < 4; ++p)
        EXPECT_TRUE(prepared.pageTexts(p).contains(names.at(p))) << p << s(prepared.pageTexts(p).join('|'));
    const QString pdf = dir.filePath("labels.pdf");
    ASSERT_TRUE(report::WriteReportPdf(prepared, pdf));
    // PdfText counts pages from 1, pageTexts from 0, so this is the page checked above as p = 0.
    EXPECT_TRUE(testsupport::PdfText(pdf, 1).contains("梨"));
    // The label shows two decimals, where the label file has plain 123456.
    EXPECT_TRUE(testsupport::PdfText(pdf, 1).contains("123456.00")) << s(testsupport::PdfText(pdf, 1));
}

} // namespace
