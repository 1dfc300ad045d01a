// Pickers over many rows: they read a page, sort over all rows on the server and keep
// the operator's marks (by key) across a sort.
#include "BaseDataTest.h"
#include "DataSet.h"
#include "FindOrPick.h"
#include "Grid/BrimGrid.h"
#include "PagedQueryModel.h"
#include "SelectGoods.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kPagedPickerGoods = 10000;

// Receives the picked goods as a document window does.
class PagedPickerReceiver : public QWidget {
public:
    QList<QPair<qint32, int>> got;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == GoodsPickedEventType()) {
            auto* p = static_cast<TGoodsPickedEvent*>(e);
            got << qMakePair(p->wParam, p->lParam);
            return true;
        }
        return QWidget::event(e);
    }
};

class PagedPicker : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        InstallBaseDataWindows();
        ExecPlain(db(), "insert into JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) values "
                        "('11110001', '01', 'Hardware', 0, '11110001')");
        // Codes rise with the serial, names fall: the first page by code holds the
        // last rows by name.
        ExecPlain(db(), QStringLiteral("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, GoodsTypeNo, StopFlag, CombineFlag) "
                                       "select '1111' || lpad(g::text, 6, '0'), 'C' || lpad(g::text, 5, '0'), "
                                       "'N' || lpad((%1 + 1 - g)::text, 5, '0'), '11110001', 0, 0 "
                                       "from generate_series(1, %1) g")
                            .arg(kPagedPickerGoods));
    }

    std::unique_ptr<TfrmSelectGoods> openPicker()
    {
        std::unique_ptr<TfrmSelectGoods> s(NewGoodsPicker(&receiver));
        s->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(s.get()));
        return s;
    }

    static int pagedRowOf(TfrmSelectGoods& s, const QString& key) { return s.rowOfKey(key); }

    // A click on the row, as the operator marks it (the grid scrolls there first).
    static void pagedClickRow(TfrmSelectGoods& s, int row)
    {
        const QModelIndex i = s.dbgSelect->proxy()->mapFromSource(s.dbgSelect->sourceModel()->index(row, 1));
        s.dbgSelect->scrollTo(i);
        QTest::mouseClick(s.dbgSelect->viewport(), Qt::LeftButton, {}, s.dbgSelect->visualRect(i).center());
    }

    static QString pagedKey(int serial) { return QStringLiteral("1111%1").arg(serial, 6, 10, QLatin1Char('0')); }

    PagedPickerReceiver receiver;
};

TEST_F(PagedPicker, GoodsPickerReadsAPageAndSortsOverAllRowsOnTheServer)
{
    auto s = openPicker();
    ASSERT_TRUE(s->isOpen());
    PagedQueryModel* model = s->pagedSelect;
    ASSERT_EQ(s->dbgSelect->sourceModel(), model);
    EXPECT_GT(model->loadedRowCount(), 0);
    EXPECT_LE(model->loadedRowCount(), 4 * model->pageSize());
    EXPECT_EQ(model->totalRowCount(), kPagedPickerGoods);
    // Ordered by code: the first goods first.
    EXPECT_EQ(s->valueAt(0, "GoodsNo").toString(), pagedKey(1));

    // A title click sorts every row, not the page in memory: the last goods by
    // serial has the first name.
    s->dbgSelect->sortByTitle(model->fieldIndex("GoodsName"));
    EXPECT_EQ(s->valueAt(0, "GoodsNo").toString(), pagedKey(kPagedPickerGoods));
    EXPECT_EQ(s->valueAt(0, "GoodsName").toString(), "N00001");
    EXPECT_LE(model->loadedRowCount(), 4 * model->pageSize());
    // A second click turns it round.
    s->dbgSelect->sortByTitle(model->fieldIndex("GoodsName"));
    EXPECT_EQ(s->valueAt(0, "GoodsNo").toString(), pagedKey(1));
}

TEST_F(PagedPicker, ThreeMarkedGoodsAcrossTheListAreSentInMarkingOrderAfterASort)
{
    auto s = openPicker();
    PagedQueryModel* model = s->pagedSelect;
    const int far = pagedRowOf(*s, pagedKey(9000));
    ASSERT_EQ(far, 8999);
    for (int serial : {9000, 3, 42})
        pagedClickRow(*s, pagedRowOf(*s, pagedKey(serial)));
    EXPECT_EQ(s->markedRows(), (QList<int>{8999, 2, 41}));
    EXPECT_LE(model->loadedRowCount(), 8 * model->pageSize());

    // The sort moves the rows; the marks follow their goods.
    s->dbgSelect->sortByTitle(model->fieldIndex("GoodsName"));
    EXPECT_EQ(s->markedRows(),
              (QList<int>{kPagedPickerGoods - 9000, kPagedPickerGoods - 3, kPagedPickerGoods - 42}));
    for (int row : s->markedRows())
        EXPECT_TRUE(s->dbgSelect->selectionModel()->isRowSelected(s->dbgSelect->proxy()->mapFromSource(model->index(row, 0)).row()))
            << row;

    s->suibtSelect->click();
    EXPECT_EQ(receiver.got, (QList<QPair<qint32, int>>{{1111009000, 1}, {1111000003, 1}, {1111000042, 2}}));
    EXPECT_EQ(s->intChangeTap, 2);
}

TEST_F(PagedPicker, TheTypedTextNarrowsTheRowsAndANewSearchDropsTheMarks)
{
    auto s = openPicker();
    pagedClickRow(*s, 0);
    ASSERT_EQ(s->markedRows().size(), 1);
    s->suiCodeWhere->setText("c0999");
    s->siobtQuery->click();
    // C09990 .. C09999, whatever the case typed.
    EXPECT_EQ(s->pagedSelect->totalRowCount(), 10);
    EXPECT_EQ(s->rowCount(), 10);
    EXPECT_TRUE(s->markedRows().isEmpty());
    EXPECT_EQ(s->valueAt(0, "GoodsCode").toString(), "C09990");
}

TEST_F(PagedPicker, APlainPickerOfFindOrPickReadsAPage)
{
    ExecPlain(db(), "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, CountermanFlag, StopFlag) "
                    "select 'E' || g, 'P' || lpad(g::text, 5, '0'), 'Person ' || g, 1, 0 from generate_series(1, 3000) g");
    DataSet ds;
    int loaded = -1, total = -1;
    onNextDialog([&](QDialog* d) {
        auto* s = qobject_cast<TfrmSelect*>(d);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->isOpen());
        loaded = s->pagedSelect->loadedRowCount();
        total = int(s->pagedSelect->totalRowCount());
        s->setCurrentRow(s->rowOfKey("E2500"));
        s->suibtSelect->click();
    });
    EXPECT_TRUE(FindOrPickEmployee("EmployeeCode", "P", "", ds));
    EXPECT_EQ(total, 3000);
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, 3000 / 4);
    EXPECT_EQ(ds.value("EmployeeName").toString(), "Person 2500");
}

} // namespace
