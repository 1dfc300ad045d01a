// A paged list sorted by two marked columns whose values repeat across page borders:
// the grid, its export and its default print-out show the rows in one order, the
// server's; the print-out streams its rows and its sums from the server.
#include "Decimal.h"
#include "GridExport.h"
#include "Grid/BrimGrid.h"
#include "ListTemplate.h"
#include "PagedQueryModel.h"
#include "ReportEngine.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "Workbook.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fills a table with 400 rows, opens it as a paged grid list and compares the codes read back from
// the grid, the exported workbook and the printed pages with those of one plain select. The
// fixture owns the model and the grid, and its reader methods each reduce one output to a list of
// codes; a code is unique, so equal lists mean equal row order. A test calls openList first, marks
// its sort columns next, and builds the streamed print list last, printing it once.
constexpr int kOrderRows = 400;

struct ListOrderCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    const char* first;
    Qt::SortOrder firstOrder;
    const char* second;
    Qt::SortOrder secondOrder;
    // The same order written by hand as an order by clause. It must agree with the four fields
    // above, spell out where nulls go, and end in id so that equal rows have one defined order.
    const char* serverOrder;
};

class ListOrderFixture : public testsupport::AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Few distinct values in every column, so that runs of equal values cross the
        // borders of 16-row pages; times carry microseconds (and a zone), ratios are
        // inexact binary fractions, some cells are empty.
        ExecPlain(db(), "create table order_rows (id int primary key, code text, stamp timestamp, stampz timestamptz, "
                        "ratio float8, amount numeric(12,2), label varchar(10))");
        // The id is scrambled so that ties broken by id do not follow the codes: g = 1 gives 7919,
        // but g = 13 gives 102947 % 100003 = 2944 and sorts earlier. The three stampz values lie
        // within one millisecond (0, 457 and 914 microseconds), so a sort value cut to
        // milliseconds would merge them. Labels differ only in case, which leaves their order to
        // the database's collation.
        ExecPlain(db(), QStringLiteral("insert into order_rows select (g * 7919) % 100003, 'R' || lpad(g::text, 4, '0'), "
                                       "case when g % 11 = 0 then null "
                                       "else timestamp '2026-03-01 10:00:00' + (g % 4) * interval '1.000123 second' end, "
                                       "timestamptz '2026-03-01 10:00:00+08' + (g % 3) * interval '0.000457 second', "
                                       "case when g % 13 = 0 then null else (g % 5) / 3.0::float8 end, (g % 6) * 0.25, "
                                       "case when g % 2 = 0 then 'b' else 'B' end from generate_series(1, %1) g")
                            .arg(kOrderRows));
    }
    void TearDown() override
    {
        // Done before the base class tears down the account set, so that no read connection is
        // still open on it. The model itself is destroyed only after TearDown, too late for this.
        PagedQueryModel::closeReadConnections();
        AccountSetTest::TearDown();
    }

    // The list as a list window shows it: small pages, captions, the key hidden.
    void openList()
    {
        // With 16 rows a page the 400 rows make 25 pages, far more than the 3 set to be cached.
        model.setPageSize(16);
        model.setCachedPages(3);
        model.setKeyField("id");
        model.setQuery(db(), "select id, code, stamp, stampz, ratio, amount, label from order_rows");
        grid.setSourceModel(&model);
        QList<TBrimGridColumn> columns;
        for (auto [field, title] : {std::pair{"id", "内码"}, {"code", "编号"}, {"stamp", "时间"}, {"stampz", "时刻"},
                                    {"ratio", "比率"}, {"amount", "金额"}, {"label", "标记"}}) {
            TBrimGridColumn c;
            c.fieldName = QString::fromUtf8(field);
            c.title = QString::fromUtf8(title);
            // The key stays in the query, since the model is told to use it, but is hidden from
            // the user.
            c.visible = c.fieldName != "id";
            // Amount alone gets a sum footer; the print-out test looks for this column's sum on
            // the last page.
            c.footer = c.fieldName == "amount" ? TBrimGridColumn::SumFooter : TBrimGridColumn::NoFooter;
            columns << c;
        }
        grid.setColumns(columns);
        grid.setReadOnly(true);
    }

    // Gives the expected order from a single unpaged statement, independent of how the model
    // builds its own queries.
    QStringList serverCodes(const QString& orderBy)
    {
        QStringList out;
        QSqlQuery q = ExecQuery(db(), "select code from order_rows order by " + orderBy);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // The codes in the grid's rows, read forward page by page.
    QStringList gridCodes()
    {
        // Fetches until the model reports no more, because the row count below would otherwise
        // cover just the rows fetched so far.
        while (model.canFetchMore({}))
            model.fetchMore({});
        QStringList out;
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            out << grid.model()->index(r, model.fieldIndex("code")).data().toString();
        return out;
    }
    // Refreshes the model and then reads from the last row up, so pages are asked for in the
    // opposite order. Prepending turns the result back to top-down, comparable with gridCodes. If
    // ties were not settled the same way for each page, rows would repeat or go missing here.
    QStringList gridCodesBackwards()
    {
        model.refresh();
        while (model.canFetchMore({}))
            model.fetchMore({});
        QStringList out;
        for (int r = model.rowCount() - 1; r >= 0; --r)
            out.prepend(model.value(r, "code").toString());
        return out;
    }
    QStringList exportedCodes()
    {
        const QString file = dir.filePath("list.xlsx");
        ExportGridToFile(&grid, file, "list");
        const report::Sheet sheet = report::ReadXlsx(file);
        QStringList out;
        if (sheet.rows.isEmpty())
            return out;
        // The export is searched by caption, not by field name or position, as the hidden id
        // column shifts the positions.
        const int column = int(sheet.rows.first().indexOf(QStringLiteral("编号")));
        for (int r = 1; r < sheet.rows.size(); ++r)
            out << sheet.rows.at(r).value(column).toString();
        return out;
    }
    // The codes in the default print-out, page after page.
    static QStringList printedCodes(const report::PreparedReport& printed)
    {
        // Anchored at both ends, so captions, sums, counts and page numbers are passed over and
        // R0001 to R0400 remain.
        static const QRegularExpression code(QStringLiteral("^R\\d{4}$"));
        QStringList out;
        for (int p = 0; p < printed.pageCount(); ++p)
            for (const QString& text : printed.pageTexts(p))
                if (code.match(text).hasMatch())
                    out << text;
        return out;
    }
    // Reading the rows uses them up, since the list's source is forward only; build a new
    // StreamedListPrint for each print-out.
    report::PreparedReport printList(const report::StreamedListPrint& list)
    {
        report::ReportInputs inputs;
        inputs.title = QStringLiteral("列表");
        list.addTo(inputs);
        return report::PrepareReport(list.reportTemplate(), inputs);
    }

    QTemporaryDir dir;
    PagedQueryModel model;
    // Declared after the model, so it is destroyed first and never outlives its source.
    TBrimGrid grid;
};

// Adds the parameter to the fixture in a subclass, which lets the TEST_F tests below use the plain
// fixture without one.
class ListOrder : public ListOrderFixture, public ::testing::WithParamInterface<ListOrderCase> {};

TEST_P(ListOrder, GridExportAndPrintShowTheServersOrder)
{
    const ListOrderCase& c = GetParam();
    openList();
    const int first = model.fieldIndex(c.first), second = model.fieldIndex(c.second);
    grid.markSortColumn(first, false);
    // Marking the same column again turns it from ascending to descending.
    if (c.firstOrder == Qt::DescendingOrder)
        grid.markSortColumn(first, false);
    // Passing true adds this column behind the first one; false would start the marks anew.
    grid.markSortColumn(second, true);
    if (c.secondOrder == Qt::DescendingOrder)
        grid.markSortColumn(second, true);
    // Stops here if the marks did not reach the model, as the comparisons below would then test
    // some other order.
    ASSERT_EQ(model.sortOrder(), (QList<PagedQueryModel::SortField>{{c.first, c.firstOrder}, {c.second, c.secondOrder}}));

    const QStringList expected = serverCodes(c.serverOrder);
    // Guards against two empty lists comparing equal.
    ASSERT_EQ(expected.size(), kOrderRows);
    EXPECT_EQ(gridCodes(), expected);
    EXPECT_EQ(gridCodesBackwards(), expected);
    EXPECT_EQ(exportedCodes(), expected);
    const report::StreamedListPrint list(grid, model, QStringLiteral("列表"));
    EXPECT_EQ(printedCodes(printList(list)), expected);
}

// In the first case 31 rows share the earliest stamp and the amount 1.00, more than a 16-row page,
// so id decides across a page border: R0076 (id 1826) comes first, then R0316 (id 2329).
// Descending columns put nulls first and ascending ones last, PostgreSQL's own defaults.
INSTANTIATE_TEST_SUITE_P(
    Orders, ListOrder,
    ::testing::Values(
        ListOrderCase{"stamp_amount_down", "stamp", Qt::AscendingOrder, "amount", Qt::DescendingOrder,
                      "stamp asc nulls last, amount desc nulls first, id"},
        ListOrderCase{"stampz_down_label", "stampz", Qt::DescendingOrder, "label", Qt::AscendingOrder,
                      "stampz desc nulls first, label asc nulls last, id"},
        ListOrderCase{"amount_down_stamp_down", "amount", Qt::DescendingOrder, "stamp", Qt::DescendingOrder,
                      "amount desc nulls first, stamp desc nulls first, id"},
        ListOrderCase{"ratio_label_down", "ratio", Qt::AscendingOrder, "label", Qt::DescendingOrder,
                      "ratio asc nulls last, label desc nulls first, id"},
        ListOrderCase{"label_ratio_down", "label", Qt::AscendingOrder, "ratio", Qt::DescendingOrder,
                      "label asc nulls last, ratio desc nulls first, id"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListOrderFixture, ThePrintOutStreamsEveryRowWithTheServersSums)
{
    openList();
    grid.markSortColumn(model.fieldIndex("amount"), false);
    // Both counters are taken after the sort mark, so that any change in them comes from printing
    // alone.
    const int loadedBefore = model.loadedRowCount();
    const int readBefore = model.pagesRead();
    const report::StreamedListPrint list(grid, model, QStringLiteral("列表"));
    // The rows are a statement read once and forward, not a copy in memory.
    EXPECT_TRUE(list.rows().forwardOnly());
    // The count is known before any row is printed, although the rows can be read just once.
    EXPECT_EQ(list.rows().rowCount(), kOrderRows);
    const report::PreparedReport printed = printList(list);
    EXPECT_EQ(model.loadedRowCount(), loadedBefore);
    EXPECT_EQ(model.pagesRead(), readBefore);
    EXPECT_GT(printed.pageCount(), 1);
    EXPECT_EQ(printedCodes(printed).size(), kOrderRows);

    // The amounts repeat 0 to 1.25 every six rows: 66 rounds of 3.75 plus 2.50 for the last four
    // rows give 250.00.
    const QString sum = ScalarQuery(db(), "select to_char(sum(amount), 'FM999,990.00') from order_rows").toString();
    const QStringList last = printed.pageTexts(printed.pageCount() - 1);
    EXPECT_TRUE(last.contains(sum)) << qPrintable(sum + " | " + last.join('|'));
    EXPECT_TRUE(last.contains(QStringLiteral("合计记录：%1").arg(kOrderRows))) << qPrintable(last.join('|'));
    // The template prints the sum it was given, not one added up again from rows gone by.
    const report::ReportTemplate& tmpl = list.reportTemplate();
    bool sumsGiven = false;
    // An object whose whole text is the sum variable in brackets shows that the total is passed in
    // as a variable.
    for (const report::ReportBand& b : tmpl.bands)
        for (const report::ReportObject& o : b.objects)
            sumsGiven = sumsGiven || o.text == QStringLiteral("[%1]").arg(report::ListSumVariable("amount"));
    EXPECT_TRUE(sumsGiven);
}

// The statement delivers codes descending while the sort text asks for code, so an applied sort
// would reverse the rows. The order must instead be 0, 1, 2 up to 399.
TEST_F(ListOrderFixture, ASortTextDoesNotReorderStreamedRows)
{
    report::StatementRowSource rows(db(), "select code from order_rows order by code desc");
    const QVector<int> order = report::SortedRowOrder(rows, "code");
    ASSERT_EQ(order.size(), kOrderRows);
    for (int r = 0; r < order.size(); ++r)
        ASSERT_EQ(order.at(r), r);
    // The first row, R0400, must still be readable: working out the order may not have moved a
    // forward-only source past it.
    EXPECT_EQ(rows.value(0, 0).toString(), QStringLiteral("R%1").arg(kOrderRows, 4, 10, QLatin1Char('0')));
}

} // namespace
