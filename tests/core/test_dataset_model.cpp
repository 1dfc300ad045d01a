/*
 * Checks two table models over real data: one on an in-memory DataSet, the other reading an SQL
 * query page by page. MakeLines fills the DataSet with three rows whose totals the assertions
 * trace by hand, while the PagedModel fixture creates a table of 1000 rows for each paged test.
 * Within a test the steps build on each other, so a changed row or a moved call shifts the later
 * expected figures. A model tester stays attached through the model tests to check the signals of
 * every change.
 */
#include "DataSetModel.h"
#include "PagedQueryModel.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include "TestHelpers.h"

namespace {

void MakeLines(DataSet& ds)
{
    // The order of these calls fixes the column numbers: the tests address GoodsCode as 0,
    // Quantity as 1 and Amount as 2.
    ds.addField("GoodsCode", FieldKind::Text, 20);
    ds.addField("Quantity", FieldKind::Decimal, 18, 2);
    ds.addField("Amount", FieldKind::Decimal, 18, 4);
    // Quantity totals 1.5 + 2 + 3.25 = 6.75 and Amount 10.1234 + 20 - 5.5 = 24.6234. The empty
    // code gives the filter a row to hide.
    const char* rows[][3] = {{"A", "1.5", "10.1234"}, {"B", "2", "20"}, {"", "3.25", "-5.5"}};
    ds.createDataSet();
    for (const auto& r : rows) {
        ds.append();
        ds.setValue("GoodsCode", r[0]);
        ds.setValue("Quantity", r[1]);
        ds.setValue("Amount", r[2]);
        ds.post();
    }
}

struct FormatCase {
    const char* value;
    const char* format;
    const char* shown;
};
// A failing case names itself.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.value; }

class NumberFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormat, FollowsDisplayFormat)
{
    const FormatCase c = GetParam();
    EXPECT_EQ(FormatNumber(D(c.value), QString::fromLatin1(c.format)), QString::fromLatin1(c.shown));
}

// An empty format drops trailing zeros. Optional places round too, so 12.3456 gives 12.346. A half
// rounds away from zero (2.5 gives 3, where half-to-even would give 2), and a negative that rounds
// to zero loses its minus sign. A format of asterisks is shown as it is, hiding the value.
INSTANTIATE_TEST_SUITE_P(Formats, NumberFormat, ::testing::Values(
    FormatCase{"12.5000", "", "12.5"},
    FormatCase{"12.3456", "0.###", "12.346"},
    FormatCase{"12.3000", "0.###", "12.3"},
    FormatCase{"12", "0.00", "12.00"},
    FormatCase{"-0.004", "0.00", "0.00"},
    FormatCase{"1234567.891", "#,##0.00", "1,234,567.89"},
    FormatCase{"-1234.5", "#,##0.##", "-1,234.5"},
    FormatCase{"2.5", "0", "3"},
    FormatCase{"99.99", "******", "******"}));

TEST(DataSetModel, FooterSumsFollowEditsInsertsDeletesAndFilters)
{
    DataSet ds;
    MakeLines(ds);
    DataSetModel model(&ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The names differ in case from the field definitions on purpose: sum fields are matched
    // without regard to case.
    model.setSumFields({"quantity", "AMOUNT"});
    const int qty = ds.fieldIndex("Quantity");
    const int amt = ds.fieldIndex("Amount");
    EXPECT_EQ(model.footerSum(qty), D("6.75"));
    EXPECT_EQ(model.footerSum("Amount"), D("24.6234"));
    EXPECT_EQ(model.footerSum(ds.fieldIndex("GoodsCode")), Decimal());   // not summed
    EXPECT_EQ(model.footerText(amt), "24.6234");

    // An edit in progress counts at once (the grid shows it), and a cancel takes it back.
    ds.first();
    ds.edit();
    ds.setValue("Quantity", 10);
    // The first row's 1.5 counts as 10 before any post: 10 + 2 + 3.25.
    EXPECT_EQ(model.footerSum(qty), D("15.25"));
    ds.cancel();
    EXPECT_EQ(model.footerSum(qty), D("6.75"));

    // Through the model as a grid edits.
    QSignalSpy footer(&model, &DataSetModel::footerChanged);
    ASSERT_TRUE(model.setData(model.index(1, qty), "4.5"));
    EXPECT_GE(footer.count(), 1);
    EXPECT_EQ(model.footerSum(qty), D("9.25"));
    EXPECT_EQ(model.data(model.index(1, qty)).toString(), "4.5");
    // Text that is no number is refused, and the total must stay at 9.25, with neither a zero nor
    // a partial value stored.
    EXPECT_FALSE(model.setData(model.index(1, qty), "abc"));
    EXPECT_EQ(model.footerSum(qty), D("9.25"));

    ds.append();
    ds.setValue("Quantity", "0.75");
    ds.post();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.footerSum(qty), D("10"));

    ds.setFilter("GoodsCode<>''");
    ds.setFiltered(true);                  // hides "" (3.25); null of the new row passes
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.footerSum(qty), D("6.75"));
    ds.first();
    ds.deleteRecord();
    // The first visible row is "A" with 1.5, so 6.75 falls to 5.25. Lifting the filter then brings
    // the hidden 3.25 back, giving 8.5.
    EXPECT_EQ(model.footerSum(qty), D("5.25"));
    ds.setFiltered(false);
    EXPECT_EQ(model.footerSum(qty), D("8.5"));

    // Display formats apply to cells and footers alike.
    ds.fieldDef(amt).displayFormat = "#,##0.00";
    // 20 - 5.5 = 14.5, since "A" is gone and the appended row's null amount adds nothing.
    EXPECT_EQ(model.footerText(amt), "14.50");
    ds.fieldDef(amt).displayFormat = "******";
    EXPECT_EQ(model.data(model.index(0, amt)).toString(), "******");
}

TEST(DataSetModel, EditingAnotherRowDiscardsAnUntouchedNewRow)
{
    DataSet ds;
    MakeLines(ds);
    DataSetModel model(&ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ds.first();
    ds.insert();                          // untouched new row above "A"
    EXPECT_EQ(model.rowCount(), 4);
    // Row 2 is counted with the new row still on top. Discarding that row moves "B" up to row 1
    // during the call, so the target must be held by record and not by row number.
    ASSERT_TRUE(model.setData(model.index(2, 0), "BB"));   // the row of "B"
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "BB");
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
}

TEST(DataSetModel, ResetsAroundDisabledControlsAndSorts)
{
    DataSet ds;
    MakeLines(ds);
    DataSetModel model(&ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy headers(&model, &QAbstractItemModel::headerDataChanged);
    ds.fieldDef(0).caption = "商品编码";
    ds.notifyFieldDefsChanged();
    EXPECT_EQ(headers.count(), 1);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "商品编码");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Quantity");
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    {
        // The guard's scope is the point here: all edits inside it must reach the views as one
        // reset, counted after the block ends.
        ControlsDisabled off(ds);
        ds.first();
        while (!ds.eof()) {
            ds.edit();
            ds.setValue("Quantity", 1);
            // Moving on with the edit still open is deliberate, as the loop has no post of its
            // own.
            ds.next();
        }
        ds.append();
        // An explicit post keeps even an untouched row, hence four rows below.
        ds.post();
    }
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 4);
    model.sort(2, Qt::DescendingOrder);
    EXPECT_EQ(model.data(model.index(0, 2), DataSetModel::RawValueRole).value<Decimal>(), D("20"));
    EXPECT_TRUE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
    ds.fieldDef(0).readOnly = true;
    EXPECT_FALSE(model.setData(model.index(0, 0), "X"));
    ds.close();
    EXPECT_EQ(model.rowCount(), 0);
}

class PagedModel : public testsupport::AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        ExecPlain(db(), "create table TPgList (Id int primary key, Code varchar(20), Amount numeric(18,2))");
        // Codes are padded to five digits so that text order follows Id; row 101 is C00101 with
        // 101 * 1.25 = 126.25.
        ExecPlain(db(), "insert into TPgList select g, 'C' || lpad(g::text, 5, '0'), g * 1.25 "
                        "from generate_series(1, 1000) g");
    }
};

TEST_F(PagedModel, ReadsPagesOnDemandAndKeepsFewInMemory)
{
    PagedQueryModel model;
    model.setPageSize(50);
    model.setCachedPages(4);
    model.setQuery(db(), "select Id, Code, Amount from TPgList where Id > ? order by Id;", {100});
    EXPECT_EQ(model.rowCount(), 50);
    EXPECT_TRUE(model.canFetchMore({}));
    // Attached only after the first page was counted, because the tester may itself fetch more
    // rows.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "C00101");
    EXPECT_EQ(model.value(0, "amount").value<Decimal>(), D("126.25"));
    EXPECT_EQ(model.totalRowCount(), 900);
    // Ids 101 to 1000 add up to 495450, times 1.25. Count and sum cover the whole result while
    // only part of it has been fetched.
    EXPECT_EQ(model.sum("Amount"), D("619312.50"));

    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 900);
    // 900 rows make 18 pages of 50, yet at most 4 may stay in memory.
    EXPECT_LE(model.cachedPageCount(), 4);
    // A page dropped from memory is read again.
    EXPECT_EQ(model.data(model.index(3, 0)).toInt(), 104);
    EXPECT_EQ(model.data(model.index(899, 0)).toInt(), 1000);
    EXPECT_LE(model.cachedPageCount(), 4);

    // Rows changed meanwhile show only after refresh (one snapshot for all pages).
    ExecPlain(db(), "delete from TPgList where Id > 500");
    EXPECT_EQ(model.data(model.index(899, 0)).toInt(), 1000);
    model.refresh();
    EXPECT_EQ(model.rowCount() % 50, 0);   // the tester may have asked for more already
    while (model.canFetchMore({}))
        model.fetchMore({});
    // Ids 101 to 500 remain.
    EXPECT_EQ(model.rowCount(), 400);

    model.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "C00500");
    model.setHeaderCaption("Code", "编码");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "编码");
}

TEST_F(PagedModel, ExactPageMultipleAndEmptyResult)
{
    PagedQueryModel model;
    model.setPageSize(20);
    // 40 rows fill two pages of 20 exactly, so no short page marks the end; fetching must still
    // stop at 40 without an empty extra row.
    model.setQuery(db(), "select * from TPgList where Id <= 40 order by Id");
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 40);
    // Bound as a value, the quote and the condition are plain text that equals no Code. Spliced
    // into the SQL they would match every row.
    model.setQuery(db(), "select * from TPgList where Code = ?", {"x' or 1=1 --"});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 3);   // the columns are known without rows
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_THROW(model.setQuery(db(), "select * from NoSuchList"), DbError);

    // Cleared: no rows, no columns, nothing to fetch or count.
    model.setQuery(db(), "select * from TPgList order by Id");
    // The model takes a new query after the failed one, and having more to fetch here makes the
    // same check after clear meaningful.
    EXPECT_TRUE(model.canFetchMore({}));
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_EQ(model.totalRowCount(), 0);
}

} // namespace
