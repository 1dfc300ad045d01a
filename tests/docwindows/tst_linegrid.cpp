// The line grid of the document windows as a clerk meets it.
#include "DataSet.h"
#include "Grid/BrimGrid.h"
#include "PurchasingFixture.h"
#include "QtTestMain.h"
#include "RootOrder.h"
#include "purchasing/CKJHOrder.h"

#include <QPointer>
#include <QScrollBar>
#include <QHeaderView>
#include <QtTest>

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
    w->bAdd->run();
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
        QVERIFY2(resizes <= 6, qPrintable(QStringLiteral("viewport resized %1 times for one height").arg(resizes)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);
}

BRIMTEK_QTEST_MAIN(TestLineGrid)
#include "tst_linegrid.moc"
