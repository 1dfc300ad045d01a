// The paged list model at any size: sorting by a title click on the server over all
// rows, pages read by key in both directions and after a jump, the row count, the
// shared read connection, no snapshot held between pages, and a failed read shown.
#include "DbError.h"
#include "Decimal.h"
#include "Grid/BrimGrid.h"
#include "InjectionStrings.h"
#include "Language.h"
#include "PagedQueryModel.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class PagedList : public testsupport::AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        // Amounts repeat and some are empty, so ties and empty cells meet page borders;
        // Qty has few values, for sorts by several columns.
        ExecPlain(db(), "create table TBig (Id int primary key, Code varchar(20), Amount numeric(18,2), Qty int, "
                        "Stamp timestamp)");
        ExecPlain(db(), "insert into TBig select g, 'C' || lpad(g::text, 6, '0'), "
                        "case when g % 37 = 0 then null else ((g * 7919) % 5003) * 1.25 end, g % 7, "
                        "timestamp '2026-01-01' + ((g * 31) % 977) * interval '1 minute' "
                        "from generate_series(1, 10000) g");
        ExecPlain(db(), "analyze TBig");
    }
    void TearDown() override
    {
        PagedQueryModel::closeReadConnections();
        AccountSetTest::TearDown();
    }

    QStringList serverIds(const QString& orderBy)
    {
        QStringList out;
        QSqlQuery q = ExecQuery(db(), "select Id from TBig order by " + orderBy);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    static QStringList modelIds(PagedQueryModel& m)
    {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.value(r, "Id").toString();
        return out;
    }
    static QStringList modelIdsBackwards(PagedQueryModel& m)
    {
        QStringList out;
        for (int r = m.rowCount() - 1; r >= 0; --r)
            out.prepend(m.value(r, "Id").toString());
        return out;
    }
    void open(PagedQueryModel& m, const QString& sql = "select Id, Code, Amount, Qty, Stamp from TBig")
    {
        m.setPageSize(100);
        m.setCachedPages(4);
        m.setKeyField("Id");
        m.setQuery(db(), sql);
    }
};

TEST_F(PagedList, ATitleClickSortsAllRowsOnTheServer)
{
    PagedQueryModel model;
    open(model);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    TBrimGrid grid;
    grid.setSourceModel(&model);
    const int amount = model.fieldIndex("Amount");
    grid.markSortColumn(amount, false);
    grid.markSortColumn(amount, false);   // a second click: descending
    ASSERT_EQ(grid.sortMarks(), (QList<TBrimGrid::SortMark>{{amount, Qt::DescendingOrder}}));
    // Sorted on the server, the rows pass through the grid as they come.
    EXPECT_TRUE(grid.proxy()->passesThrough());
    // The grid shows the model's order; the largest amount of all rows comes first
    // (empty amounts, which sort after every value, lead a descending list).
    const QString largest = Decimal::fromVariant(ScalarQuery(db(), "select max(Amount) from TBig")).toString(2);
    const QString smallest = Decimal::fromVariant(ScalarQuery(db(), "select min(Amount) from TBig")).toString(2);
    const int nulls = ScalarQuery(db(), "select count(*) from TBig where Amount is null").toInt();
    EXPECT_EQ(model.totalRowCount(), 10000);
    while (model.canFetchMore({}))
        model.fetchMore({});
    ASSERT_EQ(model.rowCount(), 10000);
    EXPECT_EQ(grid.model()->rowCount(), 10000);
    EXPECT_TRUE(model.value(0, amount).isNull());
    EXPECT_EQ(model.value(nulls, amount).value<Decimal>().toString(2), largest);
    EXPECT_EQ(grid.model()->index(nulls, amount).data(PagedQueryModel::RawValueRole).value<Decimal>().toString(2),
              largest);
    // Scrolled to the end: the smallest is last.
    EXPECT_EQ(model.value(9999, amount).value<Decimal>().toString(2), smallest);
    // Every row in the server's order, read forwards page after page and, after a
    // jump to the end, backwards.
    const QStringList expected = serverIds("Amount desc nulls first, Id");
    EXPECT_EQ(modelIds(model), expected);
    model.refresh();
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(modelIdsBackwards(model), expected);
    // A third click: ascending again, empty amounts last.
    grid.markSortColumn(amount, false);
    EXPECT_EQ(model.value(0, amount).value<Decimal>().toString(2), smallest);
}

struct SortCase {
    const char* name;
    QList<QPair<const char*, Qt::SortOrder>> marks;   // marking order
    const char* serverOrder;
};

class PagedSorts : public PagedList, public ::testing::WithParamInterface<SortCase> {};

TEST_P(PagedSorts, MarkedColumnsMatchTheServersOrder)
{
    const SortCase& c = GetParam();
    PagedQueryModel model;
    open(model);
    TBrimGrid grid;
    grid.setSourceModel(&model);
    bool first = true;
    for (const auto& [field, order] : c.marks) {
        const int col = model.fieldIndex(field);
        grid.markSortColumn(col, !first);
        if (order == Qt::DescendingOrder)
            grid.markSortColumn(col, !first);   // once more turns it round
        first = false;
    }
    const QStringList expected = serverIds(c.serverOrder);
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(modelIds(model), expected);
    model.refresh();
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(modelIdsBackwards(model), expected);
    // A jump into the middle reads there and goes on by key in both directions.
    model.refresh();
    while (model.canFetchMore({}))
        model.fetchMore({});
    QStringList middle;
    for (int r = 5050; r < 5350; ++r)
        middle << model.value(r, "Id").toString();
    for (int r = 5049; r >= 4800; --r)
        middle.prepend(model.value(r, "Id").toString());
    EXPECT_EQ(middle, expected.mid(4800, 550));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, PagedSorts,
    ::testing::Values(
        SortCase{"qty_then_amount_down", {{"Qty", Qt::AscendingOrder}, {"Amount", Qt::DescendingOrder}},
                 "Qty asc nulls last, Amount desc nulls first, Id"},
        SortCase{"amount_then_qty_down", {{"Amount", Qt::AscendingOrder}, {"Qty", Qt::DescendingOrder}},
                 "Amount asc nulls last, Qty desc nulls first, Id"},
        SortCase{"stamp_down_code", {{"Stamp", Qt::DescendingOrder}, {"Code", Qt::AscendingOrder}},
                 "Stamp desc nulls first, Code asc nulls last, Id"},
        SortCase{"key_down", {{"Id", Qt::DescendingOrder}}, "Id desc"},
        SortCase{"unmarked", {}, "Id"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PagedList, TheScrollBarSpansAllRowsOnceTheCountArrives)
{
    PagedQueryModel model;
    open(model);
    // The first screen does not wait for the count.
    EXPECT_EQ(model.rowCount(), 100);
    QSignalSpy arrived(&model, &PagedQueryModel::rowCountArrived);
    ASSERT_TRUE(arrived.wait(30000));
    EXPECT_EQ(arrived.first().first().toLongLong(), 10000);
    EXPECT_EQ(model.rowCount(), 10000);
    EXPECT_FALSE(model.canFetchMore({}));
    // The last row is one read away, however far it is.
    const int before = model.pagesRead();
    EXPECT_EQ(model.value(9999, "Id").toInt(), 10000);
    EXPECT_EQ(model.pagesRead(), before + 1);
}

TEST_F(PagedList, ListsShareOneReadConnectionAndHoldNoSnapshot)
{
    // Client sessions only: an autovacuum worker visiting the fresh table is no list's.
    auto backends = [&] {
        return ScalarQuery(db(), "select count(*) from pg_stat_activity where datname = current_database() "
                                 "and backend_type = 'client backend'")
            .toInt();
    };
    const int alone = backends();
    PagedQueryModel a, b, c;
    for (PagedQueryModel* m : {&a, &b, &c}) {
        m->setKeyField("Id");
        m->setQuery(db(), "select Id, Code from TBig where Id <= 50");
    }
    EXPECT_EQ(backends(), alone + 1);

    // With a list open on a page of rows, rows deleted elsewhere are vacuumed away.
    PagedQueryModel open;
    QSignalSpy counted(&open, &PagedQueryModel::rowCountArrived);
    this->open(open);
    // The count's own statement is over (it ran in the background).
    ASSERT_TRUE(counted.count() > 0 || counted.wait(30000));
    ASSERT_EQ(open.value(150, "Id").toInt(), 151);
    ExecPlain(db(), "delete from TBig");
    ExecPlain(db(), "vacuum TBig");
    // Every dead row removed: the emptied table is cut back to nothing.
    EXPECT_EQ(ScalarQuery(db(), "select pg_relation_size('tbig')").toLongLong(), 0);
    // The list still reads (and finds nothing more) without an error.
    QSignalSpy failed(&open, &PagedQueryModel::readFailed);
    open.refresh();
    EXPECT_EQ(open.rowCount(), 0);
    EXPECT_EQ(failed.count(), 0);
}

TEST_F(PagedList, AFailedReadIsReportedOnceAndTheListStaysUsable)
{
    PagedQueryModel model;
    open(model);
    QSignalSpy failed(&model, &PagedQueryModel::readFailed);
    while (model.canFetchMore({}))
        model.fetchMore({});
    ExecPlain(db(), "alter table TBig rename to TBigAway");
    EXPECT_FALSE(model.value(550, "Id").isValid());
    EXPECT_FALSE(model.value(560, "Id").isValid());
    EXPECT_EQ(failed.count(), 1);
    ExecPlain(db(), "alter table TBigAway rename to TBig");
    EXPECT_EQ(model.value(550, "Id").toInt(), 551);
}

// A condition value holding a NUL never reaches the server (the driver would write it
// into the statement's text and the NUL would end the text there): the list is refused
// in the program's words, and opens again with a clean value.
TEST_F(PagedList, AConditionValueWithANulIsRefusedBeforeTheServer)
{
    const QString sql = "select Id, Code from TBig where Code = ? or Id <= 3";
    for (const QString& nul : testsupport::NulStrings()) {
        PagedQueryModel model;
        model.setKeyField("Id");
        try {
            model.setQuery(db(), sql, {nul});
            ADD_FAILURE() << "opened with a NUL in its value";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbFailure::BusinessRule) << qPrintable(e.message());
            EXPECT_EQ(e.message(), NulFieldText(TranslateText(QStringLiteral("数据"))));
        }
        model.setQuery(db(), sql, {QStringLiteral("C000009")});
        EXPECT_EQ(model.rowCount(), 4);
    }
}

TEST_F(PagedList, TheKeysRowIsFoundWhereverItIs)
{
    PagedQueryModel model;
    open(model);
    TBrimGrid grid;
    grid.setSourceModel(&model);
    grid.markSortColumn(model.fieldIndex("Code"), false);
    grid.markSortColumn(model.fieldIndex("Code"), false);
    const int row = model.findRow("Id", 4321);
    EXPECT_EQ(row, 10000 - 4321);
    EXPECT_EQ(model.value(row, "Code").toString(), "C004321");
    EXPECT_EQ(model.findRow("Id", 99999), -1);
    // The statement for printing and export carries the order shown.
    QSqlQuery q = ExecQuery(db(), model.orderedStatement() + " limit 1");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 10000);
}

} // namespace

namespace {

TBrimGridColumn pagedListSumColumn()
{
    TBrimGridColumn c;
    c.fieldName = QStringLiteral("Amount");
    c.title = QStringLiteral("金额");
    c.footer = TBrimGridColumn::SumFooter;
    return c;
}


// The footer sum of a paged list is read by the server in the background: painting the
// first screen does not wait for a scan of every row, and what arrives is the exact sum.
TEST_F(PagedList, TheFooterSumArrivesAfterTheFirstScreen)
{
    PagedQueryModel model;
    open(model);
    TBrimGrid grid;
    grid.setColumns({pagedListSumColumn()});
    grid.setSourceModel(&model);
    grid.setFooterVisible(true);
    grid.resize(600, 400);
    QSignalSpy arrived(&model, &PagedQueryModel::sumsArrived);
    grid.grab();
    EXPECT_FALSE(model.sumKnown("Amount"));
    ASSERT_TRUE(arrived.wait(30000));
    EXPECT_TRUE(model.sumKnown("Amount"));
    const QString exact = ScalarQuery(db(), "select sum(Amount) from TBig").toString();
    EXPECT_EQ(grid.footerValue("Amount"), Decimal::fromString(exact).toString());
}

// A sum asked for an older statement is dropped when it comes: the footer shows the sum
// of the rows now listed.
TEST_F(PagedList, ASumForAnOlderStatementIsDropped)
{
    PagedQueryModel model;
    open(model);
    TBrimGrid grid;
    grid.setColumns({pagedListSumColumn()});
    grid.setSourceModel(&model);
    grid.setFooterVisible(true);
    grid.resize(600, 400);
    grid.grab();   // asks for the sum over all rows
    model.setQuery(db(), "select Id, Code, Amount, Qty, Stamp from TBig where Id <= 3");
    QSignalSpy arrived(&model, &PagedQueryModel::sumsArrived);
    grid.grab();   // asks for the sum over three rows
    ASSERT_TRUE(arrived.wait(30000));
    ASSERT_TRUE(model.sumKnown("Amount"));
    // 9362.50: the sum keeps the stored scale, as a number read exactly does.
    EXPECT_EQ(model.sum("Amount").toString(), QStringLiteral("9362.50"));
    EXPECT_EQ(grid.footerValue("Amount"), QStringLiteral("9362.50"));
}


// Lines keyed by their document's number and serial, as the detail queries list them:
// amounts tie across many lines and some are empty, serials pass 9 (so their order as
// numbers is not their order as text), and every row read by the line query advances
// a sequence, so a test can tell how many rows the server went through for a page.
class PagedLines : public testsupport::AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        ExecPlain(db(), "create table TLines (OrderNo varchar(20) not null, SerialNo int not null, "
                        "Amount numeric(18,2), primary key (OrderNo, SerialNo))");
        ExecPlain(db(), "insert into TLines select 'D' || lpad((g / 12)::text, 4, '0'), g % 12 + 1, "
                        "case when g % 13 = 0 then null else (g % 7) * 1.5 end from generate_series(0, 5999) g");
        ExecPlain(db(), "create sequence TLinesRead");
        ExecPlain(db(), "analyze TLines");
    }
    void TearDown() override
    {
        PagedQueryModel::closeReadConnections();
        AccountSetTest::TearDown();
    }
    static QString lines() { return QStringLiteral("select OrderNo, SerialNo, Amount from TLines where nextval('TLinesRead') > 0"); }
    void open(PagedQueryModel& m)
    {
        m.setPageSize(100);
        m.setCachedPages(4);
        m.setKeyField("OrderNo,SerialNo");
        m.setQuery(db(), lines());
    }
    QStringList serverLines(const QString& orderBy)
    {
        QStringList out;
        QSqlQuery q = ExecQuery(db(), "select OrderNo || '/' || SerialNo from TLines order by " + orderBy);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    static QString line(PagedQueryModel& m, int r)
    {
        return m.value(r, "OrderNo").toString() + u'/' + m.value(r, "SerialNo").toString();
    }
    static void readAll(PagedQueryModel& m)
    {
        while (m.canFetchMore({}))
            m.fetchMore({});
    }
    qlonglong rowsRead() { return ScalarQuery(db(), "select last_value from TLinesRead").toLongLong(); }
};

struct LineOrderCase {
    const char* name;
    QList<PagedQueryModel::SortField> order;
    const char* serverOrder;
};

class PagedLineOrders : public PagedLines, public ::testing::WithParamInterface<LineOrderCase> {};

// Every line exactly once and in the server's order: forwards page after page, backwards
// after a refresh, and both ways from a jump into the middle.
TEST_P(PagedLineOrders, EveryLineOnceInOrderBothWays)
{
    const LineOrderCase& c = GetParam();
    PagedQueryModel model;
    open(model);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSortOrder(c.order);
    const QStringList expected = serverLines(c.serverOrder);
    ASSERT_EQ(expected.size(), 6000);
    readAll(model);
    ASSERT_EQ(model.rowCount(), 6000);
    QStringList forwards;
    for (int r = 0; r < model.rowCount(); ++r)
        forwards << line(model, r);
    EXPECT_EQ(forwards, expected);

    model.refresh();
    readAll(model);
    QStringList backwards;
    for (int r = model.rowCount() - 1; r >= 0; --r)
        backwards.prepend(line(model, r));
    EXPECT_EQ(backwards, expected);

    model.refresh();
    readAll(model);
    QStringList middle;
    for (int r = 3050; r < 3350; ++r)
        middle << line(model, r);
    for (int r = 3049; r >= 2800; --r)
        middle.prepend(line(model, r));
    EXPECT_EQ(middle, expected.mid(2800, 550));
}

using SF = PagedQueryModel::SortField;

INSTANTIATE_TEST_SUITE_P(
    Orders, PagedLineOrders,
    ::testing::Values(
        LineOrderCase{"by_key", {}, "OrderNo, SerialNo"},
        LineOrderCase{"amount_up_ties", {SF{"Amount", Qt::AscendingOrder}}, "Amount asc nulls last, OrderNo, SerialNo"},
        LineOrderCase{"amount_down_ties", {SF{"Amount", Qt::DescendingOrder}}, "Amount desc nulls first, OrderNo, SerialNo"},
        LineOrderCase{"number_down", {SF{"OrderNo", Qt::DescendingOrder}}, "OrderNo desc, SerialNo"},
        LineOrderCase{"serial_down_then_number", {SF{"SerialNo", Qt::DescendingOrder}, SF{"OrderNo", Qt::AscendingOrder}},
                      "SerialNo desc, OrderNo"}),
    [](const auto& info) { return std::string(info.param.name); });

// Read by the key's own order, the next page (and the one before, reading backwards) is a
// range of the key's index: the server goes through about a page of rows, wherever it is,
// not through every row before it or every row of the list.
TEST_F(PagedLines, APageIsARangeOfTheKeysIndex)
{
    PagedQueryModel model;
    QSignalSpy counted(&model, &PagedQueryModel::rowCountArrived);
    open(model);
    ASSERT_TRUE(counted.count() > 0 || counted.wait(30000));   // the count has gone through every row
    const QStringList expected = serverLines("OrderNo, SerialNo");
    const qlonglong start = rowsRead();
    QStringList seen;
    for (int r = 0; r < 3000; ++r)
        seen << line(model, r);
    EXPECT_EQ(seen, expected.mid(0, 3000));
    // 30 pages: the first was read on opening, 29 more by key.
    const qlonglong forwards = rowsRead() - start;
    EXPECT_LE(forwards, 29 * 101) << "rows gone through for 29 pages read forwards";

    // Pages dropped from memory are read again backwards from the page after them.
    const qlonglong before = rowsRead();
    for (int r = 2999; r >= 2000; --r)
        EXPECT_EQ(line(model, r), expected.at(r));
    EXPECT_LE(rowsRead() - before, 10 * 101) << "rows gone through for the pages read backwards";
}

// The footer's sums hold for the same rows in another order: a title click does not
// read them again.
TEST_F(PagedLines, AnotherOrderKeepsTheFooterSums)
{
    PagedQueryModel model;
    open(model);
    QSignalSpy arrived(&model, &PagedQueryModel::sumsArrived);
    model.sumInBackground({"Amount"});
    ASSERT_TRUE(arrived.wait(30000));
    const QString exact = ScalarQuery(db(), "select sum(Amount) from TLines").toString();
    ASSERT_EQ(model.sum("Amount").toString(), Decimal::fromString(exact).toString());
    model.setSortOrder({SF{"Amount", Qt::DescendingOrder}});
    EXPECT_TRUE(model.sumKnown("Amount"));
    EXPECT_EQ(model.sum("Amount").toString(), Decimal::fromString(exact).toString());
    // Another statement has sums of its own.
    model.setQuery(db(), lines() + " and SerialNo = 1");
    EXPECT_FALSE(model.sumKnown("Amount"));
}

// The sums a footer shows are read in the count's own pass over the rows: when the count
// is there, so are they, without a pass of their own; a new statement reads its own.
TEST_F(PagedLines, TheFootersSumsComeWithTheCount)
{
    PagedQueryModel model;
    model.setFooterSums({"Amount", "SerialNo"});
    QSignalSpy counted(&model, &PagedQueryModel::rowCountArrived);
    open(model);
    ASSERT_TRUE(counted.count() > 0 || counted.wait(30000));
    EXPECT_TRUE(model.sumKnown("Amount"));
    EXPECT_TRUE(model.sumKnown("SerialNo"));
    EXPECT_EQ(model.sum("SerialNo").toString(), QStringLiteral("39000"));
    EXPECT_EQ(model.sum("Amount").toString(),
              Decimal::fromString(ScalarQuery(db(), "select sum(Amount) from TLines").toString()).toString());
    QSignalSpy recounted(&model, &PagedQueryModel::rowCountArrived);
    model.setQuery(db(), lines() + " and SerialNo <= 6");
    ASSERT_TRUE(recounted.wait(30000));
    EXPECT_EQ(model.sum("SerialNo").toString(), QStringLiteral("10500"));
}

// The count and the footer's sums come right together, whether the count was still
// waiting when the sums were asked for (one pass) or had begun (two).
TEST_F(PagedLines, CountAndSumsArriveTogetherRight)
{
    PagedQueryModel model;
    QSignalSpy counted(&model, &PagedQueryModel::rowCountArrived);
    QSignalSpy summed(&model, &PagedQueryModel::sumsArrived);
    open(model);
    model.sumInBackground({"Amount", "SerialNo"});
    ASSERT_TRUE(counted.count() > 0 || counted.wait(30000));
    ASSERT_TRUE(summed.count() > 0 || summed.wait(30000));
    EXPECT_EQ(model.rowCount(), 6000);
    EXPECT_EQ(counted.first().first().toLongLong(), 6000);
    EXPECT_EQ(model.sum("SerialNo").toString(), QStringLiteral("39000"));
    EXPECT_EQ(model.sum("Amount").toString(),
              Decimal::fromString(ScalarQuery(db(), "select sum(Amount) from TLines").toString()).toString());
}

} // namespace
