// The grid kit over a plain item model: footer sums, filters, sorting, read-only
// cells, banded titles, frozen columns, column order and the export hook.
#include "DataSetModel.h"
#include "Decimal.h"
#include "Grid/BrimGrid.h"
#include "Grid/GridLayout.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QValidator>
#include <QStandardItemModel>
#include <gtest/gtest.h>
#include "TestHelpers.h"

namespace {

// Rows of goods: name, quantity and amount as the server sends numerics (text).
std::unique_ptr<QStandardItemModel> goodsModel()
{
    // The four columns must exist before the headers are set, since the model refuses header data
    // for a column it doesn't have.
    auto m = std::make_unique<QStandardItemModel>(0, 4);
    const QStringList fields{"GoodsName", "Quantity", "Amount", "Unit"};
    // The field names go under the user role of the header, and this is the only place where the
    // model carries them for the columns to bind to.
    for (int c = 0; c < fields.size(); ++c)
        m->setHeaderData(c, Qt::Horizontal, fields.at(c), Qt::UserRole);
    // The quantities stand in text order, 10, 2.5, 9, which is not their order by value. A sort
    // that compared text would leave them as they are and be noticed.
    const QList<QStringList> rows{{"螺丝", "10", "12.50", "1"},
                                  {"螺母", "2.5", "0.10", "2"},
                                  {"垫片", "9", "100.01", "1"}};
    for (const QStringList& r : rows) {
        QList<QStandardItem*> items;
        for (const QString& v : r)
            items << new QStandardItem(v);
        // The model takes ownership of the items.
        m->appendRow(items);
    }
    return m;
}

// Definitions in the model's own order, each showing other features: a plain text column, a summed
// number, a summed read-only number with two decimals, and a column of keys shown as words.
QList<TBrimGridColumn> goodsColumns()
{
    TBrimGridColumn name;
    name.fieldName = "GoodsName";
    name.title = "商品名称";
    name.tag = 1;
    TBrimGridColumn qty;
    qty.fieldName = "quantity";   // field names match without regard to case
    // The part before the bar is a band shared with the amount column, and the part after it is
    // the column's own title.
    qty.title = "数量|本期";
    qty.footer = TBrimGridColumn::SumFooter;
    qty.editor = TBrimGridColumn::NumberEditor;
    qty.tag = 2;
    TBrimGridColumn amount;
    amount.fieldName = "Amount";
    amount.title = "数量|金额";
    amount.footer = TBrimGridColumn::SumFooter;
    amount.decimals = 2;
    amount.editor = TBrimGridColumn::NumberEditor;
    amount.readOnly = true;
    amount.tag = 3;
    TBrimGridColumn unit;
    unit.fieldName = "Unit";
    unit.title = "单位";
    // The two lists run in parallel: key 1 shows the first word and key 2 the second, so they must
    // keep the same length and order.
    unit.pickList = {"个", "箱"};
    unit.keyList = {"1", "2"};
    unit.tag = 4;
    return {name, qty, amount, unit};
}

// The model is declared before the grid, so the grid is destroyed first and its source outlives
// it. The members are public because the step tables change them from lambdas.
struct GridFixture : ::testing::Test {
    std::unique_ptr<QStandardItemModel> model = goodsModel();
    TBrimGrid grid;
    void SetUp() override
    {
        grid.setColumns(goodsColumns());
        grid.setSourceModel(model.get());
        grid.setFooterVisible(true);
    }
    // Writes to the source model directly, past the grid, so it can also change the amount column
    // that the grid keeps read-only.
    void setCell(int row, int col, const QString& v) { model->item(row, col)->setText(v); }
};

// The tester ends the program at the first broken model rule, so reaching the last line is the
// result. The row is removed while a sort is in force, when the proxy has to translate the source
// row into its own.
TEST_F(GridFixture, ProxyPassesTheModelTester)
{
    QAbstractItemModelTester tester(grid.proxy(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model->appendRow({new QStandardItem("x"), new QStandardItem("1"), new QStandardItem("1"), new QStandardItem("1")});
    grid.sortByColumn(1, Qt::DescendingOrder);
    model->removeRow(0);
    SUCCEED();
}

// Each step changes the rows or their order and says which goods the grid shows then,
// in order, whether its rows still pass straight through from the model, and which
// goods a cell held from the start (the selection's and the current cell's kind of
// index) stands on: nothing once its row is left out.
struct OrderStep {
    const char* name;
    std::function<void(GridFixture&)> change;
    QStringList shown;
    bool passesThrough;
    const char* held;
};

// One grid runs through all the steps, so each expectation builds on the steps before it. A step
// put in or moved changes what the later ones must show.
TEST_F(GridFixture, RowsFollowSortsFiltersAndTheModelsOwnChanges)
{
    QAbstractItemModelTester tester(grid.proxy(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto shown = [this] {
        QStringList out;
        for (int r = 0; r < grid.proxy()->rowCount(); ++r)
            out << grid.proxy()->index(r, 0).data().toString();
        return out;
    };
    // Gives a step that sets a filter. The filter returns true for rows to keep, and it holds its
    // own copy of the pointer because the proxy keeps it after the step has returned.
    auto without = [](const char* goods) {
        return [goods](GridFixture& f) {
            f.grid.proxy()->setRowFilter([goods](const QAbstractItemModel* m, int row) {
                return m->index(row, 0).data().toString() != QString::fromUtf8(goods);
            });
        };
    };
    EXPECT_TRUE(grid.proxy()->passesThrough());
    // Row 1 is 螺母. A persistent index is moved along by the model when rows change place, where a
    // plain index would keep its old row number.
    const QPersistentModelIndex held(grid.proxy()->index(1, 0));
    // Quantities 10, 2.5 and 9 sort to 螺母, 垫片, 螺丝, and a second click on the title turns them
    // round. Rows pass straight through only while there is neither a sort nor a filter, so
    // clearing the marks isn't enough until the filter goes too. Once the held row has been
    // filtered out, its index stays empty even after the row returns.
    const std::vector<OrderStep> steps{
        {"sort by quantity", [](GridFixture& f) { f.grid.sortByTitle(1); }, {"螺母", "垫片", "螺丝"}, false, "螺母"},
        {"the same title again: descending", [](GridFixture& f) { f.grid.sortByTitle(1); },
         {"螺丝", "垫片", "螺母"}, false, "螺母"},
        {"a filter under the sort", without("垫片"), {"螺丝", "螺母"}, false, "螺母"},
        {"marks cleared, the filter stays", [](GridFixture& f) { f.grid.clearSortMarks(); }, {"螺丝", "螺母"}, false,
         "螺母"},
        {"the filter removed", [](GridFixture& f) { f.grid.proxy()->setRowFilter({}); }, {"螺丝", "螺母", "垫片"}, true,
         "螺母"},
        {"the model sorts itself", [](GridFixture& f) { f.model->sort(0); }, {"垫片", "螺丝", "螺母"}, true, "螺母"},
        {"a row appended",
         [](GridFixture& f) {
             f.model->appendRow({new QStandardItem("轴承"), new QStandardItem("1"), new QStandardItem("1"),
                                 new QStandardItem("1")});
         },
         {"垫片", "螺丝", "螺母", "轴承"}, true, "螺母"},
        {"a row removed", [](GridFixture& f) { f.model->removeRow(0); }, {"螺丝", "螺母", "轴承"}, true, "螺母"},
        {"sort by amount", [](GridFixture& f) { f.grid.sortByTitle(2); }, {"螺母", "轴承", "螺丝"}, false, "螺母"},
        {"a row appended under the sort",
         [](GridFixture& f) {
             // The amount 0.50 lies between 0.10 and 1, yet the new row is expected at the end. An
             // appended row isn't sorted into place, and setting a filter afterwards doesn't move
             // it either.
             f.model->appendRow({new QStandardItem("垫圈"), new QStandardItem("3"), new QStandardItem("0.50"),
                                 new QStandardItem("1")});
         },
         {"螺母", "轴承", "螺丝", "垫圈"}, false, "螺母"},
        {"the held row filtered out", without("螺母"), {"轴承", "螺丝", "垫圈"}, false, ""},
        {"marks and filter gone", [](GridFixture& f) { f.grid.clearSortMarks(); f.grid.proxy()->setRowFilter({}); },
         {"螺丝", "螺母", "轴承", "垫圈"}, true, ""},
        {"sorted again, then every row removed",
         [](GridFixture& f) {
             // The sort stays in force on the empty model, so the rows still don't count as
             // passing through.
             f.grid.sortByTitle(2);
             f.model->setRowCount(0);
         },
         {}, false, ""},
    };
    for (const OrderStep& s : steps) {
        s.change(*this);
        EXPECT_EQ(shown(), s.shown) << s.name;
        EXPECT_EQ(grid.proxy()->passesThrough(), s.passesThrough) << s.name;
        EXPECT_EQ(held.isValid() ? held.data().toString() : QString(), QString::fromUtf8(s.held)) << s.name;
        // Every cell shown is the model's cell it maps to, and back.
        for (int r = 0; r < grid.proxy()->rowCount(); ++r) {
            // Column 3 is mapped and not column 0, so a mapping that lost the column would fail as
            // well.
            const QModelIndex source = grid.proxy()->mapToSource(grid.proxy()->index(r, 3));
            EXPECT_EQ(grid.proxy()->mapFromSource(source), grid.proxy()->index(r, 3)) << s.name;
            // The source row found through column 3 must carry the goods name shown in that place.
            EXPECT_EQ(model->item(source.row(), 0)->text(), shown().at(r)) << s.name;
        }
    }
}

TEST(GridRowFilter, AFilterSetBeforeTheModelHoldsForItsRows)
{
    TBrimGrid grid;
    grid.setColumns(goodsColumns());
    // No model is set yet, so the proxy has to keep the filter and apply it when the rows arrive.
    grid.proxy()->setRowFilter(
        [](const QAbstractItemModel* m, int row) { return m->index(row, 0).data().toString() != "螺母"; });
    const auto model = goodsModel();
    grid.setSourceModel(model.get());
    // The next check reads the second row, so the test stops if it isn't there.
    ASSERT_EQ(grid.proxy()->rowCount(), 2);
    // 垫片 is row 2 of the model and moves up to row 1 because 螺母 is left out.
    EXPECT_EQ(grid.proxy()->index(1, 0).data().toString(), "垫片");
    EXPECT_FALSE(grid.proxy()->passesThrough());
    // An empty function removes the filter.
    grid.proxy()->setRowFilter({});
    EXPECT_EQ(grid.proxy()->rowCount(), 3);
    EXPECT_TRUE(grid.proxy()->passesThrough());
}

// Each step changes the rows and says what the footer must read afterwards.
struct FooterStep {
    const char* name;
    std::function<void(GridFixture&)> change;
    const char* quantity;
    const char* amount;
};

// The steps add up on one grid, so each footer value follows from all the changes before it.
TEST_F(GridFixture, FooterSumsFollowEditsAndFilters)
{
    // 10 + 2.5 + 9 gives 21.5, and 12.50 + 0.10 + 100.01 gives 112.61. The column is defined as
    // quantity and asked for as Quantity.
    EXPECT_EQ(grid.footerValue("Quantity"), "21.5");
    EXPECT_EQ(grid.footerValue("Amount"), "112.61");
    // The amount 0.005 makes the exact sum 12.605, which the footer shows as 12.61, so a half is
    // rounded up. With 螺母 filtered out the sums are 12 - 2.5 = 9.5 and 12.505, shown as 12.51. The
    // last two steps leave 2.5 + 9 - 1.25 = 10.25 and, with the 2.5 emptied, 7.75.
    const std::vector<FooterStep> steps{
        {"edit a quantity", [](GridFixture& f) { f.setCell(0, 1, "0.5"); }, "12", "112.61"},
        {"edit an amount", [](GridFixture& f) { f.setCell(2, 2, "0.005"); }, "12", "12.61"},
        {"filter out a row",
         [](GridFixture& f) {
             f.grid.proxy()->setRowFilter([](const QAbstractItemModel* m, int row) {
                 return m->index(row, 0).data().toString() != "螺母";
             });
         },
         "9.5", "12.51"},
        {"append a row under the filter",
         [](GridFixture& f) {
             // The new row passes the filter, so it counts at once: 9.5 - 1.25 = 8.25.
             f.model->appendRow({new QStandardItem("轴承"), new QStandardItem("-1.25"), new QStandardItem("1"),
                                 new QStandardItem("2")});
         },
         "8.25", "13.51"},
        {"sort changes nothing", [](GridFixture& f) { f.grid.sortByColumn(2, Qt::AscendingOrder); }, "8.25", "13.51"},
        {"remove the filter", [](GridFixture& f) { f.grid.proxy()->setRowFilter({}); }, "10.75", "13.61"},
        {"remove a row", [](GridFixture& f) { f.model->removeRow(0); }, "10.25", "1.11"},
        {"empty cell counts as nothing", [](GridFixture& f) { f.setCell(0, 1, ""); }, "7.75", "1.11"},
    };
    for (const FooterStep& s : steps) {
        s.change(*this);
        EXPECT_EQ(grid.footerValue("Quantity"), s.quantity) << s.name;
        EXPECT_EQ(grid.footerValue("Amount"), s.amount) << s.name;
    }
}

// Neither 0.1 nor 0.01 has an exact binary form, so adding them a thousand times as doubles would
// drift. Decimal sums must come to exactly 100 and 10.
TEST_F(GridFixture, SumsAreExactOverManyRows)
{
    // The rows are replaced in the model the grid already shows, so the old sums have to disappear
    // as well.
    model->removeRows(0, model->rowCount());
    for (int i = 0; i < 1000; ++i)
        model->appendRow({new QStandardItem("g"), new QStandardItem("0.1"), new QStandardItem("0.01"),
                          new QStandardItem("1")});
    EXPECT_EQ(grid.columnSum("Quantity"), Decimal::fromString("100"));
    EXPECT_EQ(grid.footerValue("Amount"), "10.00");
}

TEST_F(GridFixture, TitleClicksSortNumbersByValue)
{
    // Reads one column from top to bottom as the grid shows it.
    auto column = [this](int c) {
        QStringList out;
        for (int r = 0; r < grid.proxy()->rowCount(); ++r)
            out << grid.proxy()->index(r, c).data().toString();
        return out;
    };
    EXPECT_EQ(column(1), (QStringList{"10", "2.5", "9"}));   // the model's order until a click
    grid.sortByTitle(1);
    EXPECT_EQ(column(1), (QStringList{"2.5", "9", "10"}));
    grid.sortByTitle(1);
    EXPECT_EQ(column(1), (QStringList{"10", "9", "2.5"}));
    // The quantity column was left descending, but a click on another title starts ascending
    // again.
    grid.sortByTitle(0);
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
}

// The display role gives what the operator sees, while the edit role keeps the stored value, here
// key 2 behind its word.
TEST_F(GridFixture, ShownValuesFollowTheColumn)
{
    EXPECT_EQ(grid.proxy()->index(1, 2).data().toString(), "0.10");   // two decimals
    EXPECT_EQ(grid.proxy()->index(0, 2).data().toString(), "12.50");
    EXPECT_EQ(grid.proxy()->index(1, 3).data().toString(), "箱");      // key 2 shows its item
    EXPECT_EQ(grid.proxy()->index(1, 3).data(Qt::EditRole).toString(), "2");
    EXPECT_EQ(grid.proxy()->headerData(0, Qt::Vertical).toInt(), 1);   // row numbers
    EXPECT_EQ(grid.indicatorTitle(), "序号");
}

TEST_F(GridFixture, ReadOnlyCellsRefuseEdits)
{
    const QModelIndex amount = grid.proxy()->index(0, 2);
    const QModelIndex qty = grid.proxy()->index(0, 1);
    EXPECT_FALSE(grid.proxy()->flags(amount) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.proxy()->flags(qty) & Qt::ItemIsEditable);
    // Flags only tell views not to open an editor. Code can still call setData, so the proxy must
    // refuse the write itself and leave the model's text alone.
    EXPECT_FALSE(grid.proxy()->setData(amount, "1"));
    EXPECT_EQ(model->item(0, 2)->text(), "12.50");
    // The switch for the whole grid overrides a column that allows edits by its own definition.
    grid.setReadOnly(true);
    EXPECT_FALSE(grid.proxy()->flags(qty) & Qt::ItemIsEditable);
}

TEST_F(GridFixture, BandedTitlesAndFrozenColumns)
{
    // The cast is unchecked and relies on the grid having installed its own header class.
    auto* header = static_cast<TBrimHeader*>(grid.horizontalHeader());
    EXPECT_TRUE(header->hasBands());
    EXPECT_EQ(SplitBandedTitle("数量|金额"), qMakePair(QString("数量"), QString("金额")));
    // Only the part after the bar counts for the column's width, since the band above spreads over
    // several columns.
    EXPECT_EQ(TitleWidthPart("数量|本期金额"), "本期金额");
    // The frozen view has the same columns as the grid and hides those past the frozen ones, so
    // just 0 and 1 remain.
    grid.setFrozenColumns(2);
    ASSERT_NE(grid.frozenView(), nullptr);
    QList<int> shown;
    for (int c = 0; c < grid.proxy()->columnCount(); ++c)
        if (!grid.frozenView()->isColumnHidden(c))
            shown << c;
    EXPECT_EQ(shown, (QList<int>{0, 1}));
}

TEST_F(GridFixture, ColumnsBindByFieldNameInDefinitionOrder)
{
    // The definitions name the model's columns in another order; one field is missing.
    QList<TBrimGridColumn> cols = goodsColumns();
    // The definitions now run Amount, quantity, GoodsName, Unit, while the model's columns stay
    // where they were.
    std::swap(cols[0], cols[2]);
    TBrimGridColumn missing;
    missing.fieldName = "NoSuchField";
    missing.title = "无";
    missing.tag = 9;
    cols.insert(1, missing);
    grid.setColumns(cols);
    // The list holds positions in the definitions, not model columns, so it is used to index
    // columns().
    const QList<int> order = grid.columnsInDisplayOrder();
    QStringList fields;
    for (int d : order)
        fields << grid.columns().at(d).fieldName;
    // The field without a model column was put in second but comes out last, after the columns
    // that can be shown.
    EXPECT_EQ(fields, (QStringList{"Amount", "quantity", "GoodsName", "Unit", "NoSuchField"}));
    // Header sections are numbered by model column. Amount is model column 2 and is now shown
    // first.
    EXPECT_EQ(grid.horizontalHeader()->visualIndex(2), 0);
    // Dragging a column to the front changes the display order.
    grid.horizontalHeader()->moveSection(grid.horizontalHeader()->visualIndex(3), 0);
    EXPECT_EQ(grid.columns().at(grid.columnsInDisplayOrder().first()).fieldName, "Unit");
}

TEST_F(GridFixture, ExportHookGivesShownColumnsRowsAndFooter)
{
    // The flag is changed in the stored definition, and the definitions are then set again to
    // apply it.
    grid.column(3).visible = false;
    grid.setColumns(grid.columns());
    const TBrimGridExport e = grid.exportData();
    // The titles keep their bar, so the receiver of the export can still build the bands.
    EXPECT_EQ(e.titles, (QStringList{"商品名称", "数量|本期", "数量|金额"}));
    ASSERT_EQ(e.rows.size(), 3);
    EXPECT_EQ(e.rows.at(1), (QStringList{"螺母", "2.5", "0.10"}));
    // A column without a sum gives an empty text, which keeps the footer in line with the titles.
    EXPECT_EQ(e.footer, (QStringList{"", "21.5", "112.61"}));
}

TEST(GridColumnsFromRows, WidthsTitlesAndFlags)
{
    struct Case {
        const char* name;
        int clientWidth;
        const char* caption;
        int expected;
    };
    // A width of zero or less becomes 90, and a title then raises the width to six for each
    // Chinese character if that is more. Nine characters give 54 over a stored 20, and sixteen
    // give 96 over 90. In the title with a bar only one character counts, 6, so the stored 10
    // stays.
    const Case cases[] = {
        {"stored width", 120, "名称", 120},
        {"zero width gives 90", 0, "名称", 90},
        {"negative width gives 90", -5, "名称", 90},
        {"wide title raises the width", 20, "这是一个很长的标题", 54},
        {"only the part after the bar counts", 10, "很长很长的带区|短", 10},
        {"90 raised by a long title", 0, "一二三四五六七八九十一二三四五六", 96},
    };
    for (const Case& c : cases) {
        // The two flags are set against the usual case, read-only and hidden, so that a conversion
        // which ignored them would be seen.
        SqlFieldRow r;
        r.serialNo = 3;
        r.sqFieldName = "F";
        r.cClientName = QString::fromUtf8(c.caption);
        r.clientWidth = c.clientWidth;
        r.readFlag = true;
        r.clientVisibleFlag = false;
        const TBrimGridColumn col = GridColumnsFromFieldRows({r}).first();
        EXPECT_EQ(col.width, c.expected) << c.name;
        EXPECT_EQ(col.tag, 3);
        EXPECT_TRUE(col.readOnly);
        EXPECT_FALSE(col.visible);
    }
}

} // namespace

// The grid over the data-set model: the data set's own filter and edits reach the
// footer, and numbers sort by value although the model shows them as text.
TEST(GridOverDataSet, FooterFollowsTheDataSet)
{
    // The data set is declared before the model and the grid, so it outlives both of them. Its
    // fields are added before it is created.
    DataSet ds;
    ds.addField("GoodsName", FieldKind::Text, 50);
    ds.addField("Amount", FieldKind::Decimal, 18, 2);
    ds.createDataSet();
    const QList<QPair<const char*, const char*>> rows{{"a", "10.10"}, {"b", "9.05"}, {"c", "100.00"}};
    for (const auto& [name, amount] : rows) {
        // Each record is opened by append, filled, and stored by post.
        ds.append();
        ds.setValue("GoodsName", QString::fromUtf8(name));
        ds.setValue("Amount", Decimal::fromString(amount).toVariant());
        ds.post();
    }
    DataSetModel model(&ds);
    TBrimGrid grid;
    TBrimGridColumn name;
    name.fieldName = "GoodsName";
    name.title = "商品名称";
    TBrimGridColumn amount;
    amount.fieldName = "Amount";
    amount.title = "金额";
    amount.footer = TBrimGridColumn::SumFooter;
    amount.decimals = 2;
    grid.setColumns({name, amount});
    grid.setSourceModel(&model);
    QAbstractItemModelTester tester(grid.proxy(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // 10.10 + 9.05 + 100.00.
    EXPECT_EQ(grid.footerValue("Amount"), "119.15");
    // The condition is set first and then switched on, and the footer has to lose the 9.05 of b.
    ds.setFilter("GoodsName<>'b'");
    ds.setFiltered(true);
    EXPECT_EQ(grid.footerValue("Amount"), "110.10");
    // Row 0 is still a, so the edit goes through the proxy into the data set and the footer
    // becomes 0.90 + 100.00.
    ASSERT_TRUE(grid.proxy()->setData(grid.proxy()->index(0, 1), "0.9"));
    EXPECT_EQ(grid.footerValue("Amount"), "100.90");
    ds.setFiltered(false);
    // With b back the sum is 0.90 + 9.05 + 100.00, so the edit made under the filter has lasted.
    EXPECT_EQ(grid.footerValue("Amount"), "109.95");
    // By value 100.00 leads and 0.90 comes last. Sorted as text, 9.05 would have come first.
    grid.sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(grid.proxy()->index(0, 0).data().toString(), "c");
    EXPECT_EQ(grid.proxy()->index(2, 0).data().toString(), "a");
}

namespace {

// Editors by column kind: numbers keep their exact text, dates their day, combo
// columns store the key of the chosen item.
TEST_F(GridFixture, EditorsByColumnKind)
{
    model->setItem(0, 3, new QStandardItem("1"));
    auto* delegate = grid.itemDelegate();
    QStyleOptionViewItem option;
    // Parent of the editors. It is declared before them, so each editor is deleted first and
    // leaves its parent, and none is deleted twice.
    QWidget host;

    const QModelIndex qty = grid.proxy()->index(0, 1);
    std::unique_ptr<QWidget> numberEditor(delegate->createEditor(&host, option, qty));
    auto* edit = qobject_cast<QLineEdit*>(numberEditor.get());
    ASSERT_NE(edit, nullptr);
    delegate->setEditorData(edit, qty);
    EXPECT_EQ(edit->text(), "10");
    int pos = 0;
    // The validator takes its text and position by reference, so both have to be variables.
    QString bad = "1.2x";
    EXPECT_EQ(edit->validator()->validate(bad, pos), QValidator::Invalid);
    // Eighteen digits are more than a double can hold, so a detour through one would change the
    // text.
    edit->setText("0.333333333333333333");
    delegate->setModelData(edit, grid.proxy(), qty);
    EXPECT_EQ(model->item(0, 1)->text(), "0.333333333333333333");   // no rounding through double

    const QModelIndex unit = grid.proxy()->index(0, 3);
    std::unique_ptr<QWidget> comboEditor(delegate->createEditor(&host, option, unit));
    auto* combo = qobject_cast<QComboBox*>(comboEditor.get());
    ASSERT_NE(combo, nullptr);
    delegate->setEditorData(combo, unit);
    EXPECT_EQ(combo->currentText(), "个");
    // The second entry stands for key 2. The model must get the key, while the cell goes on to
    // show the word.
    combo->setCurrentIndex(1);
    delegate->setModelData(combo, grid.proxy(), unit);
    EXPECT_EQ(model->item(0, 3)->text(), "2");
    EXPECT_EQ(unit.data().toString(), "箱");

    // A fresh item takes the place of the goods name, so the cell holds a real date and not text.
    model->setItem(1, 0, new QStandardItem);
    model->item(1, 0)->setData(QDate(2026, 12, 13), Qt::EditRole);
    // The editor kind is changed in place, without setting the columns again, and the next editor
    // must already follow it.
    grid.column(0).editor = TBrimGridColumn::DateEditor;
    const QModelIndex day = grid.proxy()->index(1, 0);
    EXPECT_EQ(day.data().toString(), "2026-12-13");
    std::unique_ptr<QWidget> dateEditor(delegate->createEditor(&host, option, day));
    auto* date = qobject_cast<QDateEdit*>(dateEditor.get());
    ASSERT_NE(date, nullptr);
    delegate->setEditorData(date, day);
    EXPECT_EQ(date->date(), QDate(2026, 12, 13));
    date->setDate(QDate(2027, 1, 2));
    delegate->setModelData(date, grid.proxy(), day);
    EXPECT_EQ(model->item(1, 0)->data(Qt::EditRole).toDate(), QDate(2027, 1, 2));
}

} // namespace
