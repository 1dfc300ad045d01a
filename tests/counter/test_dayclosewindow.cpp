// The daily close dialog as the clerk uses it: the check first (findings, the list of
// goods that would go negative, exported and read back), then the close by its button,
// the bar moving while it runs and hidden afterwards, the books and the counter rows
// in step; a refused close leaves everything open.
#include "BaseDataTest.h"
#include "DataSet.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "GridExport.h"
#include "Language.h"
#include "QTDaySaleTotal.h"
#include "QTSaleCheck.h"
#include "TestHelpers.h"
#include "Workbook.h"

#include <QProgressBar>
#include <algorithm>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each test writes open counter sales straight into the tables, opens the close dialog and clicks
// one of its two buttons: suiButton1 closes the day, suiButton2 only checks it. The recorded
// message boxes tell what the clerk was told, and queries on sales, stock and the retail account
// tell what was booked. The starting stock of 10 and account balance of 100 are the base of every
// expected figure, so changing them changes the sums in the tests.
class DayCloseWindow : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        // The refusal tests count on this being off. It is a global, so it is set before every
        // test and put back afterwards.
        GMinusStorage = false;
        // Goods G1 (cost 6) in stores W1 (10 in stock) and W2 (none); the retail account
        // of code "003" starts at 100.
        ExecPlain(db(),
                  "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values ('G1', 'g1', 'cola', 6);"
                  "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W1', 'w1', 'shop store'), "
                  "('W2', 'w2', 'back store');"
                  "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'W1', 10);"
                  "update JBAccountDetail set Amount = 100 where AccSubjectCode = '003'");
    }
    void TearDown() override
    {
        GMinusStorage = false;
        BaseDataTest::TearDown();
    }
    // Writes one open sale with a single line of G1. Figures are passed as text and cast to
    // numeric in the database, so 0.5 arrives as an exact decimal. A negative quantity and amount
    // make the sale a return.
    void sale(const char* no, const char* store, const char* quantity, const char* amount, const char* adjust = "0")
    {
        ExecQuery(db(),
                  "insert into QTSaleORder (OrderNo, OrderDate, StoreNo, AdjustAmount) "
                  "values (?, localtimestamp, ?, cast(? as numeric))",
                  {no, store, adjust});
        ExecQuery(db(),
                  "insert into QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, CKPrice, CKAmount) "
                  "values (?, 1, 'G1', cast(? as numeric), 2, cast(? as numeric), 1, 1)",
                  {no, quantity, amount});
    }
    QString text(const char* sql) { return ScalarQuery(db(), QString::fromUtf8(sql)).toString(); }
};

TEST_F(DayCloseWindow, TheCloseButtonBooksEverythingOnceWithTheBarMoving)
{
    sale("S1", "W1", "4", "8", "0.5");
    sale("S2", "W1", "-1", "-2");
    TfrmQTDaySale_Total w;
    w.show();
    EXPECT_TRUE(w.pgbBackup->isHidden());
    QList<int> steps;
    // Values are kept only while the bar is visible, so a reset of the hidden bar does not count.
    // The connection has to stand before the click, as the close runs to its end inside it.
    QObject::connect(w.pgbBackup, &QProgressBar::valueChanged, [&] {
        if (w.pgbBackup->isVisible())
            steps << w.pgbBackup->value();
    });
    QTest::mouseClick(w.suiButton1, Qt::LeftButton);
    EXPECT_EQ(boxes->messages(), QStringList{"零售数据日结完毕"});
    EXPECT_TRUE(w.pgbBackup->isHidden());
    // At least three values show that the bar moved in steps; sorted, it never went back, and it
    // had to end at 100.
    ASSERT_GE(steps.size(), 3);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(steps.last(), 100);
    EXPECT_EQ(text("select count(*) from QTSaleORder where TotalFlag = 1 and Memo = ''"), "2");
    // S1 with its positive quantity becomes a sales order and S2 with its negative one a return
    // order, one of each.
    EXPECT_EQ(text("select count(*) from XSOrder where QTCloseFlag = 1"), "1");
    EXPECT_EQ(text("select count(*) from XSReOrder where QTCloseFlag = 1"), "1");
    // 4 out, 1 back; the account gains 8 - 0.5 and pays 2 out.
    EXPECT_EQ(text("select cast(Quantity as numeric(18,2)) from CKCurrStore where GoodsNo = 'G1' and StoreNo = 'W1'"), "7.00");
    // Stock goes 10 - 4 + 1 = 7.00. The account goes 100 + (8 - 0.5) - 2 = 105.50, which pins that
    // the adjustment is taken off the sale's amount.
    EXPECT_EQ(text("select cast(Amount as numeric(18,2)) from JBAccountDetail where AccSubjectCode = '003'"), "105.50");

    boxes->clear();
    // The second click finds no open sale and must book nothing more: CKXSCheck still holds two
    // rows, one for each sale booked the first time.
    QTest::mouseClick(w.suiButton1, Qt::LeftButton);
    EXPECT_EQ(boxes->messages(), QStringList{"没有汇总的零售数据"});
    EXPECT_EQ(text("select count(*) from CKXSCheck"), "2");
}

TEST_F(DayCloseWindow, AShortStoreRefusesTheCloseAndLeavesTheSalesOpen)
{
    // W2 holds no G1, so selling 3 would take its stock to -3.
    sale("S1", "W2", "3", "6");
    TfrmQTDaySale_Total w;
    w.show();
    QTest::mouseClick(w.suiButton1, Qt::LeftButton);
    ASSERT_EQ(boxes->messagesOfKind(mbkError).size(), 1) << s(boxes->messages().join('\n'));
    const QString refusal = boxes->messagesOfKind(mbkError).first();
    EXPECT_TRUE(refusal.startsWith("零售数据日结失败！出错原因:")) << s(refusal);
    EXPECT_TRUE(refusal.contains("cola")) << s(refusal);
    EXPECT_TRUE(w.pgbBackup->isHidden());
    // sale() does not write TotalFlag, so an open sale may hold null as well as 0; coalesce counts
    // both.
    EXPECT_EQ(text("select count(*) from QTSaleORder where coalesce(TotalFlag, 0) = 0"), "1");
    // Neither a stock document nor a change of the account may be left behind by the refused
    // close.
    EXPECT_EQ(text("select count(*) from CKXSCheck"), "0");
    EXPECT_EQ(text("select cast(Amount as numeric(18,2)) from JBAccountDetail where AccSubjectCode = '003'"), "100.00");
}

// A counter line that lost its goods number: the refusal names the sale and its line in
// the program's words, in the current language, and leaves every sale open.
TEST_F(DayCloseWindow, ASaleLineWithoutGoodsIsNamedByTheRefusal)
{
    struct Case {
        int language;   // 0 Chinese, 1 English
        const char* expected;
    };
    const Case cases[] = {
        {0, "零售数据日结失败！出错原因:零售单【S2】第2行没有商品编号，不能日结"},
        {1, "Retail Day-end failed! Reason:Counter sale S2, line 2, has no goods number: the day cannot be closed"},
    };
    // S1 is complete and S2 has a good first line, so the close has valid rows to work on. The
    // checks below show that the one bad line keeps all of it from being booked.
    sale("S1", "W1", "1", "2");
    sale("S2", "W1", "1", "2");
    // Inserted by hand, since sale() gives its line the goods G1. Serial number 2 is the line
    // number that the message must name.
    ExecPlain(db(), "insert into QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, CKPrice, CKAmount) "
                    "values ('S2', 2, null, 1, 2, 2, 1, 1)");
    // The language is global to the program. The destructor puts Chinese back even when an ASSERT
    // leaves the test early, so later tests still find the texts they compare.
    struct ChineseAgain {
        ~ChineseAgain() { TranslationLanguage() = 0; }
    } chineseAgain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        TranslationLanguage() = c.language;
        boxes->clear();
        TfrmQTDaySale_Total w;
        w.show();
        QTest::mouseClick(w.suiButton1, Qt::LeftButton);
        ASSERT_EQ(boxes->messagesOfKind(mbkError).size(), 1) << s(boxes->messages().join('\n'));
        const QString refusal = boxes->messagesOfKind(mbkError).first();
        EXPECT_EQ(refusal, QString::fromUtf8(c.expected)) << s(refusal);
        // Guards against the database's own complaint about a null column reaching the clerk.
        EXPECT_FALSE(refusal.contains("null", Qt::CaseInsensitive)) << s(refusal);
        EXPECT_EQ(text("select count(*) from QTSaleORder where coalesce(TotalFlag, 0) = 0 and coalesce(Memo, '') = ''"), "2");
        EXPECT_EQ(text("select count(*) from XSOrder"), "0");
        EXPECT_EQ(text("select cast(Quantity as numeric(18,2)) from CKCurrStore where GoodsNo = 'G1' and StoreNo = 'W1'"),
                  "10.00");
    }
}

TEST_F(DayCloseWindow, TheCheckReportsEachFindingAndListsTheShortGoodsForExport)
{
    // S1 takes 4 of the 10 in W1 and is covered; S2 takes 3 from the empty W2. So just one row may
    // appear in the list of short goods.
    sale("S1", "W1", "4", "8");
    sale("S2", "W2", "3", "6");
    // No QTShop row has this key, which brings up the first of the expected findings.
    ExecPlain(db(), "update QTSaleORder set ShopNo = 'gone' where OrderNo = 'S1'");
    QTemporaryDir dir;
    const QString file = dir.filePath("short.xlsx");
    // Stands in for the file dialog: name and filter are handed back by reference, and true means
    // the clerk accepted. It refers to the local file name, so it is removed again before the test
    // ends.
    SetExportFileDialog([&](const QString&, const QStringList& filters, QString& name, QString& filter) {
        name = file;
        filter = filters.first();
        return true;
    });
    // Starts at -1, so a list that never opened differs from one that opened empty.
    int listed = -1;
    // Set before the check is started, because the list opens modally inside that click. Both of
    // its buttons are therefore pressed here, while it is still on screen.
    onNextDialog([&](QDialog* d) {
        auto* check = qobject_cast<TfrmQTSaleCheck*>(d);
        ASSERT_NE(check, nullptr);
        listed = check->DBGridEh1->model()->rowCount();
        QTest::mouseClick(check->suiButton1, Qt::LeftButton);
        QTest::mouseClick(check->suiButton2, Qt::LeftButton);
    });
    TfrmQTDaySale_Total w;
    w.show();
    QTest::mouseClick(w.suiButton2, Qt::LeftButton);
    SetExportFileDialog({});
    EXPECT_EQ(boxes->messages(),
              (QStringList{"系统在检查零售店资料时发生错误！某些零售店可能后台已删除", "系统在检查库存时发生错误！某些商品可能产生负库存",
                           "数据检查完毕！"}));
    EXPECT_EQ(listed, 1);
    const report::Sheet sheet = report::ReadXlsx(file);
    // The heading row and the one short item. In that row 3 is the quantity sold and -3 what W2
    // would be left with: 0 - 3.
    ASSERT_EQ(sheet.rows.size(), 2);
    EXPECT_EQ(sheet.rows[0].value(0).toString(), "仓库编号");
    EXPECT_EQ(sheet.rows[1].value(0).toString(), "w2");
    EXPECT_EQ(sheet.rows[1].value(2).toString(), "g1");
    EXPECT_EQ(sheet.rows[1].value(6).toDouble(), 3.0);
    EXPECT_EQ(sheet.rows[1].value(8).toDouble(), -3.0);
    // The check changes nothing.
    EXPECT_EQ(text("select count(*) from QTSaleORder where coalesce(TotalFlag, 0) = 0"), "2");
}

TEST_F(DayCloseWindow, NothingOpenIsSaidOnceByTheCheck)
{
    TfrmQTDaySale_Total w;
    w.show();
    QTest::mouseClick(w.suiButton2, Qt::LeftButton);
    // This text ends in a full stop and the one for the close button does not; the comparison is
    // exact, so the two are not interchangeable.
    EXPECT_EQ(boxes->messages(), QStringList{"没有汇总的零售数据。"});
    // With nothing to check, the list of short goods must not open either.
    EXPECT_EQ(modalShown, 0);
}

} // namespace
