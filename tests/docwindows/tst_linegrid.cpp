// The line grid of the document windows as a clerk meets it: which columns of each
// registered document take typing, and the unsaved-data question over a grid whose
// layout must settle while the window under it is resized.
#include "ActionRun.h"
#include "Grid/BrimGrid.h"
#include "Main/MainCommands.h"
#include "PurchasingFixture.h"
#include "QtTestMain.h"
#include "RootOrder.h"
#include "ServerOps.h"
#include "SqlUtil.h"
#include "WindowHandOver.h"
#include "purchasing/CKJHOrder.h"

#include <QHeaderView>
#include <QPointer>
#include <QtTest>
#include <memory>

namespace {

// Counts the resizes of a grid's viewport. A layout that never settles would resize it
// without end: at the limit the window is given a height the rows fit both with and
// without the footer, which ends such a loop, so that the test can fail instead of hang.
class ViewportResizeCounter : public QObject {
public:
    int resizes = 0;
    int limit = 200;
    bool runaway = false;
    std::function<void()> escape;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize && ++resizes == limit) {
            runaway = true;
            escape();
        }
        return false;
    }
};

// Answers the question of a closing window after running a step inside it.
class StepThenAnswer final : public MessageBoxPresenter {
public:
    std::function<void()> step;
    QStringList asked;
    int answer = mrYes;
    MessageBoxAnswer present(const MessageBoxRequest& request) override
    {
        asked << request.message;
        if (step)
            step();
        return {answer, false};
    }
};

} // namespace

class TestLineGrid : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void closeQuestionOverAResizedGridSettles();
    void everyDocumentWindowIsInTheTable();
    void clerkTypesTheseColumnsOfEveryDocument_data();
    void clerkTypesTheseColumnsOfEveryDocument();
    void olderSetGetsTheTypedColumnsBack();

private:
    PurchasingFixture fx;
};

void TestLineGrid::init() { QVERIFY(fx.open()); }

void TestLineGrid::cleanup() { fx.close(); }

// The unsaved-data question of goods received, while the window under it is resized
// through the heights where the 30 blank lines fit the grid without its footer but not
// with it: every height settles after a few resizes, the answer closes the window.
void TestLineGrid::closeQuestionOverAResizedGridSettles()
{
    QPointer<TfrmCKJHOrder> w = new TfrmCKJHOrder;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->resize(1000, 900);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    RUN_ACTION(w->bAdd);
    TBrimGrid* grid = w->dbgDetail;
    QVERIFY(grid->isFooterVisible());
    const QModelIndex cell = grid->model()->index(0, grid->modelColumnOf(grid->columnIndexOf(QStringLiteral("Quantity"))));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QCoreApplication::processEvents();

    // The window height at which the viewport under the footer is as high as the rows.
    const int rows = grid->verticalHeader()->length();
    const int fits = w->height() + rows - grid->viewport()->height();
    ViewportResizeCounter counter;
    counter.escape = [&] { w->resize(w->width(), fits + 200); };
    grid->viewport()->installEventFilter(&counter);
    QList<int> settledAfter;
    StepThenAnswer question;
    question.step = [&] {
        for (int h = fits + 10; h > fits - 40 && !counter.runaway; --h) {
            counter.resizes = 0;
            w->resize(w->width(), h);
            // A settled layout leaves nothing to do; a looping one posts its next round.
            int round = 0;
            for (; round < 20 && !counter.runaway; ++round) {
                const int before = counter.resizes;
                QCoreApplication::processEvents();
                if (counter.resizes == before)
                    break;
            }
            settledAfter << counter.resizes;
        }
    };
    MessageBoxPresenter* previous = CurrentMessageBoxPresenter();
    SetMessageBoxPresenter(&question);
    QTest::keyClick(grid, Qt::Key_Escape);
    SetMessageBoxPresenter(previous);
    if (w)
        grid->viewport()->removeEventFilter(&counter);

    QCOMPARE(question.asked, QStringList{QStringLiteral("数据没有保存，确实要退出吗？")});
    QVERIFY2(!counter.runaway, "the grid's layout resized its viewport without end");
    QCOMPARE(settledAfter.size(), 50);
    for (int resizes : settledAfter)
        QVERIFY2(resizes <= 10, qPrintable(QStringLiteral("viewport resized %1 times for one height").arg(resizes)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);
}

// Every document window the program registers, by its class: the line columns a clerk
// may type into after "新增". Whatever a lookup, a picker, the stock or the line
// arithmetic fills is shown only.
static const QList<QPair<const char*, const char*>>& ClerkTypedColumns()
{
    static const char* purchaseLine = "GoodsCode,GoodsName,Unit,Quantity,OrigPrice,Discount,Price,BuyAmount,TaxRate,TaxAmount,Amount,Memo";
    static const char* receivedLine = "GoodsCode,GoodsName,Unit,Quantity,OrigPrice,DisCount,Price,BuyAmount,TaxRate,TaxAmount,Amount,Memo";
    static const char* salesLine = "GoodsCode,GoodsName,Unit,Quantity,OrigPrice,DisCount,Price,SaleAmount,TaxRate,TaxAmount,Amount,Memo";
    static const char* expenseLine = "ExpenseCode,ExpenseName,Amount,Memo";
    static const char* settledLine = "NowCollated,Adjust,Memo";
    static const QList<QPair<const char*, const char*>> table{
        {"TfrmBuyOrder", purchaseLine},
        {"TfrmBuyReturnOrder", purchaseLine},
        {"TfrmCKJHOrder", receivedLine},
        {"TfrmJHExpense", expenseLine},
        {"TfrmJHPay", settledLine},
        {"TfrmSaleOrder", salesLine},
        {"TfrmSaleReturnOrder", salesLine},
        {"TfrmCKXSOrder", salesLine},
        {"TfrmXSExpense", expenseLine},
        {"TfrmXSPay", settledLine},
        {"TfrmCWExpense", expenseLine},
        {"TfrmCWIncome", expenseLine},
        {"TfrmCWBank", "OutRePayCode,InRePayCode,Amount,Memo"},
        {"TfrmInitStoreGoods", "GoodsCode,GoodsName,Unit,Quantity,CKPrice,Memo"},
        {"TfrmCKMove", "GoodsCode,GoodsName,Unit,Quantity,Price,Memo"},
        {"TfrmCKOtherInOut", "GoodsCode,GoodsName,Unit,Quantity,Price,Amount,Memo"},
        {"TfrmCKCombine", "GoodsCode,GoodsName,Quantity"},
        {"TfrmCKDepart", "GoodsCode,GoodsName,Quantity"},
        {"TfrmCKLose", "GoodsCode,GoodsName,Unit,Quantity,Memo"},
        {"TfrmCKCheck", "GoodsCode,GoodsName,RealQuantity,Unit,UnitQuantity,Memo"},
        {"TfrmCKAllCheck", ""},   // filled from the stock and the count entries only
        {"TfrmCKInputCheck", "GoodsCode,GoodsName,Unit,UnitQuantity,Quantity,Memo"},
        {"TfrmCKAdjPrice", "GoodsCode,GoodsName,CkNPrice,Price,Memo"},
        {"TfrmSCTakeMaterial", "GoodsCode,GoodsName,BarCode,Quantity"},
        {"TfrmReturnMaterial", "GoodsCode,GoodsName,BarCode,Quantity"},
        {"TfrmSCInStoreOrder", "GoodsCode,GoodsName,BarCode,Quantity"},
        {"TfrmSCMPlan", ""},   // a header without lines
        {"TfrmSCManuOrder", "GoodsCode,GoodsName,BarCode,Quantity,Memo"},
    };
    return table;
}

// The registered document windows are exactly those of the table.
void TestLineGrid::everyDocumentWindowIsInTheTable()
{
    QStringList registered;
    for (const QString& className : BuiltWindowClasses()) {
        std::unique_ptr<QWidget> made(WindowFactoryFor(className)(nullptr, WindowHandOver{}));
        if (qobject_cast<TfrmRootOrder*>(made.get()))
            registered << className;
    }
    QStringList listed;
    for (const auto& [className, columns] : ClerkTypedColumns())
        listed << QLatin1String(className);
    registered.sort();
    listed.sort();
    QCOMPARE(registered, listed);
}

void TestLineGrid::clerkTypesTheseColumnsOfEveryDocument_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QStringList>("typed");
    for (const auto& [className, columns] : ClerkTypedColumns())
        QTest::newRow(className) << QString::fromLatin1(className)
                                 << QString::fromLatin1(columns).split(u',', Qt::SkipEmptyParts);
}

// A new document of each window: F2 on every shown line column opens the cell editor
// exactly on the columns of the table.
void TestLineGrid::clerkTypesTheseColumnsOfEveryDocument()
{
    QFETCH(QString, className);
    QFETCH(QStringList, typed);
    QPointer<QWidget> made = WindowFactoryFor(className)(nullptr, WindowHandOver{});
    auto* w = qobject_cast<TfrmRootOrder*>(made.data());
    QVERIFY2(w, "not a document window");
    w->show();
    RUN_ACTION(w->bAdd);
    TBrimGrid* grid = w->dbgDetail;
    // The whole stock-taking keeps its grid read-only while it is entered.
    QCOMPARE(grid->isReadOnly(), typed.isEmpty());
    QStringList editable;
    for (int d : grid->columnsInDisplayOrder()) {
        const int mc = grid->modelColumnOf(d);
        if (mc < 0 || grid->isColumnHidden(mc))
            continue;
        const QModelIndex index = grid->model()->index(0, mc);
        grid->setCurrentIndex(index);
        QTest::keyClick(grid, Qt::Key_F2);
        if (QWidget* editor = grid->indexWidget(index)) {
            editable << grid->columns().at(d).fieldName;
            // Closed without writing back: an empty goods cell written would look it up.
            emit grid->itemDelegateForIndex(index)->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        }
    }
    QCOMPARE(editable, typed);
    // Saved or browsed, nothing can be typed.
    RUN_ACTION(w->bCancel);
    QVERIFY(grid->isReadOnly());
    delete made;
}

// An account set whose line columns were all written read-only: the account script that
// mends them gives the purchase order's typed columns back and leaves the others shown only.
void TestLineGrid::olderSetGetsTheTypedColumnsBack()
{
    ExecPlain(fx.db(), "update XTSqlField set ReadFlag = 1 where DataNo in ('SQLJHOrderDetail', 'SQLXSOderDetail', "
                       "'SQLCKXSCheckeDetail', 'SQLJHExpenseDetail', 'SQLXSPayDetail')");
    QVERIFY(ExecuteSQLScript(fx.db(), QStringLiteral(BRIMTEK_SOURCE_DIR "/sql/account/127_line_grid_typing.sql")));
    QCOMPARE(fx.scalar("select string_agg(DataNo || '.' || SqFieldName, ',' order by DataNo, SerialNo) from XTSqlField "
                       "where DataNo in ('SQLJHOrderDetail', 'SQLXSOderDetail', 'SQLCKXSCheckeDetail', 'SQLJHExpenseDetail', "
                       "'SQLXSPayDetail') and ReadFlag = 1"),
             QStringLiteral("SQLCKXSCheckeDetail.OrderNo,SQLCKXSCheckeDetail.GoodsNo,SQLCKXSCheckeDetail.Model,"
                            "SQLCKXSCheckeDetail.CKPrice,SQLCKXSCheckeDetail.CKAmount,SQLCKXSCheckeDetail.RelatedOrderNo,"
                            "SQLJHExpenseDetail.OrderNo,SQLJHExpenseDetail.ExpenseNo,SQLJHExpenseDetail.ExpenseCode,"
                            "SQLJHOrderDetail.OrderNo,SQLJHOrderDetail.GoodsNo,SQLJHOrderDetail.Model,"
                            "SQLJHOrderDetail.InStoreQty,SQLJHOrderDetail.ReturnQty,"
                            "SQLXSOderDetail.OrderNo,SQLXSOderDetail.GoodsNo,SQLXSOderDetail.Model,"
                            "SQLXSOderDetail.OutStoreQty,SQLXSOderDetail.ReturnQty,"
                            "SQLXSPayDetail.OrderNo,SQLXSPayDetail.PayOrderNo,SQLXSPayDetail.PDOrderDate,"
                            "SQLXSPayDetail.PDRelateOrderNo,SQLXSPayDetail.StoreName,SQLXSPayDetail.NeedPayAmount,"
                            "SQLXSPayDetail.RealPayAmount,SQLXSPayDetail.Amount,SQLXSPayDetail.PDOperator,"
                            "SQLXSPayDetail.PDCheckMan,SQLXSPayDetail.PDDptNAme,SQLXSPayDetail.PDEployName,"
                            "SQLXSPayDetail.TableType"));
    // Run again, it changes nothing.
    QVERIFY(ExecuteSQLScript(fx.db(), QStringLiteral(BRIMTEK_SOURCE_DIR "/sql/account/127_line_grid_typing.sql")));
    QCOMPARE(fx.scalar("select count(*) from XTSqlField where DataNo = 'SQLJHOrderDetail' and ReadFlag = 0"),
             QStringLiteral("12"));
}

BRIMTEK_QTEST_MAIN(TestLineGrid)
#include "tst_linegrid.moc"
