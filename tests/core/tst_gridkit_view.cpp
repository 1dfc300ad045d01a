// The grid on screen: the footer sits under the rows, the frozen columns stay at the
// left while the rest scroll, a banded title doubles the header.
#include "Grid/BrimGrid.h"
#include "QtTestMain.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QSet>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QtTest>

class TestGridView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void footerUnderTheRows();
    void frozenColumnsStayWhileOthersScroll();
    void lastRowReachableAboveTheFooter();
    void titleClicksKeepTheCurrentRowAndKeysFollowTheOrder_data();
    void titleClicksKeepTheCurrentRowAndKeysFollowTheOrder();
    void frozenCellsArePaintedByTheFrozenColumnsOnly();
    void replacedRowsLeaveTheTypingInTheGrid_data();
    void replacedRowsLeaveTheTypingInTheGrid();

private:
    QStandardItemModel* model_ = nullptr;
    TBrimGrid* grid_ = nullptr;
};

void TestGridView::init()
{
    model_ = new QStandardItemModel(0, 8, this);
    const QStringList fields{"GoodsCode", "GoodsName", "Unit", "InQty", "InAmount", "OutQty", "OutAmount", "Remark"};
    for (int c = 0; c < fields.size(); ++c)
        model_->setHeaderData(c, Qt::Horizontal, fields.at(c), Qt::UserRole);
    const QStringList names{"不锈钢螺丝", "六角螺母", "平垫片", "弹簧垫圈", "膨胀螺栓", "自攻螺钉", "铆钉", "轴承"};
    for (int r = 0; r < 40; ++r) {
        QList<QStandardItem*> row;
        row << new QStandardItem(QStringLiteral("%1").arg(10001 + r)) << new QStandardItem(names.at(r % names.size()))
            << new QStandardItem(r % 3 == 0 ? "2" : "1") << new QStandardItem(QString::number(10 + r))
            << new QStandardItem(QStringLiteral("%1.%2").arg(100 + 7 * r).arg(r % 10 * 5, 2, 10, QChar('0')))
            << new QStandardItem(QString::number(r % 7)) << new QStandardItem(QStringLiteral("%1.25").arg(3 * r))
            << new QStandardItem(r % 4 ? QString() : QStringLiteral("盘点调整"));
        model_->appendRow(row);
    }
    auto col = [](const char* f, const char* title, int width) {
        TBrimGridColumn c;
        c.fieldName = QString::fromLatin1(f);
        c.title = QString::fromUtf8(title);
        c.width = width;
        return c;
    };
    QList<TBrimGridColumn> cols{col("GoodsCode", "商品编号", 80), col("GoodsName", "商品名称", 110),
                                col("Unit", "单位", 50), col("InQty", "入库|数量", 70),
                                col("InAmount", "入库|金额", 90), col("OutQty", "出库|数量", 70),
                                col("OutAmount", "出库|金额", 90), col("Remark", "备注", 160)};
    cols[0].footer = TBrimGridColumn::TextFooter;
    cols[0].footerText = QStringLiteral("合计");
    cols[1].footer = TBrimGridColumn::CountFooter;
    cols[2].pickList = {"个", "箱"};
    cols[2].keyList = {"1", "2"};
    for (int i : {3, 4, 5, 6}) {
        cols[i].footer = TBrimGridColumn::SumFooter;
        cols[i].editor = TBrimGridColumn::NumberEditor;
    }
    cols[4].decimals = 2;
    cols[6].decimals = 2;
    grid_ = new TBrimGrid;
    grid_->setColumns(cols);
    grid_->setSourceModel(model_);
    grid_->setFooterVisible(true);
    grid_->setFrozenColumns(2);
    grid_->resize(560, 320);
    grid_->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid_));
}

void TestGridView::cleanup()
{
    delete grid_;
    grid_ = nullptr;
}

void TestGridView::footerUnderTheRows()
{
    auto* footer = grid_->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    Q_UNUSED(footer);
    const QRect vp = grid_->viewport()->geometry();
    QVERIFY(vp.bottom() < grid_->height() - grid_->fontMetrics().height());
    QCOMPARE(grid_->footerValue("InQty"), QStringLiteral("1180"));
    QCOMPARE(grid_->footerValue("GoodsName"), QStringLiteral("40"));
    QCOMPARE(grid_->footerValue("GoodsCode"), QStringLiteral("合计"));
    QVERIFY(grid_->horizontalHeader()->height() >= 2 * grid_->fontMetrics().height());
}

void TestGridView::frozenColumnsStayWhileOthersScroll()
{
    QTableView* frozen = grid_->frozenView();
    QVERIFY(frozen && frozen->isVisible());
    QCOMPARE(frozen->width(), 80 + 110);
    const int before = grid_->columnViewportPosition(5);
    grid_->horizontalScrollBar()->setValue(grid_->horizontalScrollBar()->maximum());
    QVERIFY(grid_->columnViewportPosition(5) < before);
    QCOMPARE(frozen->columnViewportPosition(0), 0);
    QCOMPARE(frozen->x(), grid_->viewport()->x());
}

void TestGridView::lastRowReachableAboveTheFooter()
{
    grid_->verticalScrollBar()->setValue(grid_->verticalScrollBar()->maximum());
    const int last = grid_->rowViewportPosition(39) + grid_->rowHeight(39);
    QVERIFY2(last <= grid_->viewport()->height(), qPrintable(QStringLiteral("%1 > %2").arg(last).arg(grid_->viewport()->height())));
}

namespace {

// Clicks the middle of a cell of the grid (or of its frozen columns' view).
void clickCell(QTableView* view, int row, int column)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, column)).center());
}

// Clicks the title of a model column in the header the clerk sees it in.
void clickTitle(TBrimGrid* grid, int column)
{
    QTableView* frozen = grid->frozenView();
    QHeaderView* header = frozen && frozen->isVisible() && !frozen->isColumnHidden(column)
                              ? frozen->horizontalHeader()
                              : grid->horizontalHeader();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() - 4));
}

QString currentCode(const TBrimGrid* grid)
{
    return grid->currentIndex().siblingAtColumn(0).data().toString();
}

} // namespace

void TestGridView::titleClicksKeepTheCurrentRowAndKeysFollowTheOrder_data()
{
    QTest::addColumn<int>("title");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QString>("firstAfterSort");
    QTest::addColumn<QString>("sixthAfterSort");
    QTest::addColumn<QString>("belowIt");
    // Out quantities repeat every seven rows: six rows of 0 come first, the sort keeping
    // their order. A title of the frozen columns is clicked in their own header.
    QTest::newRow("scrolling column, out quantity up")
        << 5 << 1 << Qt::AscendingOrder << QStringLiteral("10001") << QStringLiteral("10036") << QStringLiteral("10002");
    QTest::newRow("frozen column, code down")
        << 0 << 2 << Qt::DescendingOrder << QStringLiteral("10040") << QStringLiteral("10035") << QStringLiteral("10034");
}

void TestGridView::titleClicksKeepTheCurrentRowAndKeysFollowTheOrder()
{
    QFETCH(int, title);
    QFETCH(int, clicks);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QString, firstAfterSort);
    QFETCH(QString, sixthAfterSort);
    QFETCH(QString, belowIt);
    // Rows are chosen whole, as in the lists and query windows.
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    clickCell(grid_, 5, 3);
    QCOMPARE(currentCode(grid_), QStringLiteral("10006"));
    QVERIFY(grid_->proxy()->passesThrough());

    for (int i = 0; i < clicks; ++i)
        clickTitle(grid_, title);
    QCOMPARE(grid_->sortMarks(), (QList<TBrimGrid::SortMark>{{title, order}}));
    QVERIFY(!grid_->proxy()->passesThrough());
    QCOMPARE(grid_->model()->index(0, 0).data().toString(), firstAfterSort);
    if (title == 5) {
        // The current row stays on its goods, wherever the sort put them.
        QCOMPARE(currentCode(grid_), QStringLiteral("10006"));
        QCOMPARE(grid_->currentIndex().row(), 30);
    }
    // Keys go by the order shown; the frozen columns show the same current row.
    clickCell(grid_, 5, 3);
    QCOMPARE(currentCode(grid_), sixthAfterSort);
    QTest::keyClick(grid_, Qt::Key_Down);
    QCOMPARE(currentCode(grid_), belowIt);
    QCOMPARE(grid_->frozenView()->currentIndex().row(), 6);

    // Back to the model's order: the rows pass straight through again, the current
    // row still on its goods, and Down goes by the model's order.
    grid_->clearSortMarks();
    QVERIFY(grid_->proxy()->passesThrough());
    QCOMPARE(grid_->model()->index(0, 0).data().toString(), QStringLiteral("10001"));
    QCOMPARE(currentCode(grid_), belowIt);
    QCOMPARE(grid_->currentIndex().row(), belowIt.toInt() - 10001);
    QTest::keyClick(grid_, Qt::Key_Down);
    QCOMPARE(currentCode(grid_), QString::number(belowIt.toInt() + 1));
    QCOMPARE(grid_->frozenView()->currentIndex().row(), grid_->currentIndex().row());
}

// The frozen columns' cells are painted by their own view; the grid under it leaves
// them out, and paints every other shown column.
void TestGridView::frozenCellsArePaintedByTheFrozenColumnsOnly()
{
    class CountingDelegate : public TBrimGridDelegate {
    public:
        using TBrimGridDelegate::TBrimGridDelegate;
        void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
        {
            (option.widget == frozen ? frozenColumns : gridColumns) << index.column();
            TBrimGridDelegate::paint(painter, option, index);
        }
        const QWidget* frozen = nullptr;
        mutable QSet<int> gridColumns, frozenColumns;
    };
    auto* counting = new CountingDelegate(grid_);
    counting->frozen = grid_->frozenView();
    grid_->setItemDelegate(counting);
    grid_->frozenView()->setItemDelegate(counting);
    grid_->viewport()->repaint();
    grid_->frozenView()->viewport()->repaint();
    QCOMPARE(counting->frozenColumns, (QSet<int>{0, 1}));
    QVERIFY(!counting->gridColumns.contains(0) && !counting->gridColumns.contains(1));
    QVERIFY(counting->gridColumns.contains(2) && counting->gridColumns.contains(5));
}

namespace {

// Lines whose rows are all replaced (a reset) when a value is written, as a data set
// under an order or a filter of its own may answer a post, or whenever asked.
class ReplacingModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    bool replaceOnWrite = false;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!replaceOnWrite)
            return QStandardItemModel::setData(index, value, role);
        beginResetModel();
        const bool ok = QStandardItemModel::setData(index, value, role);
        endResetModel();
        return ok;
    }
    void replaceRows()
    {
        beginResetModel();
        endResetModel();
    }
};

} // namespace

void TestGridView::replacedRowsLeaveTheTypingInTheGrid_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a typed quantity written with Enter") << "commit";
    QTest::newRow("the rows replaced under the cursor") << "replace";
    QTest::newRow("the grid opened for typing") << "open";
}

// A writable grid that has the keyboard keeps it, and its current cell, while the rows
// are replaced: the editor of a value whose writing replaced them goes without a word
// and Enter moves on from its cell; rows replaced under a resting cursor keep its
// cell; a grid opened for typing while it has the keyboard shows its first cell to type.
// A field after the grid would take the keyboard, were it lost.
void TestGridView::replacedRowsLeaveTheTypingInTheGrid()
{
    QFETCH(QString, how);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* model = new ReplacingModel(0, 3, &window);
    const QStringList fields{"GoodsCode", "Quantity", "Price"};
    for (int c = 0; c < fields.size(); ++c)
        model->setHeaderData(c, Qt::Horizontal, fields.at(c), Qt::UserRole);
    for (int r = 0; r < 3; ++r)
        model->appendRow({new QStandardItem(QStringLiteral("G%1").arg(r + 1)), new QStandardItem(QStringLiteral("1")),
                          new QStandardItem(QStringLiteral("2"))});
    auto* grid = new TBrimGrid(&window);
    QList<TBrimGridColumn> cols;
    for (const QString& f : fields) {
        TBrimGridColumn c;
        c.fieldName = f;
        c.title = f;
        c.editor = f == QLatin1String("GoodsCode") ? TBrimGridColumn::TextEditor : TBrimGridColumn::NumberEditor;
        cols << c;
    }
    grid->setColumns(cols);
    grid->setSourceModel(model);
    grid->setFrozenColumns(1);
    auto* after = new QLineEdit(&window);
    layout->addWidget(grid);
    layout->addWidget(after);
    window.resize(500, 300);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    grid->setReadOnly(how == QLatin1String("open"));
    grid->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), grid);
    if (how == QLatin1String("commit")) {
        grid->setCurrentIndex(grid->model()->index(1, 1));
        model->replaceOnWrite = true;
        QTest::keyClick(grid, Qt::Key_7);   // the editor opens with the digit typed
        QVERIFY(QApplication::focusWidget() != grid && grid->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("7"));
        QCOMPARE(QApplication::focusWidget(), grid);
        QCOMPARE(grid->currentIndex(), grid->model()->index(1, 2));
        // The next value is typed where the cursor went.
        QTest::keyClick(grid, Qt::Key_9);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("9"));
        QCOMPARE(QApplication::focusWidget(), grid);
    } else if (how == QLatin1String("replace")) {
        grid->setCurrentIndex(grid->model()->index(2, 1));
        model->replaceRows();
        QCOMPARE(QApplication::focusWidget(), grid);
        QCOMPARE(grid->currentIndex(), grid->model()->index(2, 1));
        QVERIFY(grid->selectionModel()->isSelected(grid->currentIndex()));
    } else {
        model->replaceRows();   // a document shown again: no current cell
        QVERIFY(!grid->currentIndex().isValid());
        grid->setReadOnly(false);
        QCOMPARE(grid->currentIndex(), grid->model()->index(0, 0));
        QVERIFY(grid->selectionModel()->isSelected(grid->currentIndex()));
    }
}

BRIMTEK_QTEST_MAIN(TestGridView)
#include "tst_gridkit_view.moc"
