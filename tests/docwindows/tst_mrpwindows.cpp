// The planning dialogs over a fresh account set, used as a planner would: order lines
// ticked by click and Space in the integration wizard, its pages walked with their
// buttons, the suggestions read from the grid (the steps write nothing), projected and
// confirmed with "确  认", refused when the data changed meanwhile; the projection of
// the confirmed balance by day and by month; MRP runs ticked and run.
#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "BaseData.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "production/MrpWindows.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

class TestMrpWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void integrationSuggestsAndConfirmsIntoPlans();
    void cancellingOnTheSuggestionsWritesNothing();
    void aChangeBeforeConfirmationRefusesIt();
    void confirmedBalanceProjectsByDayAndMonth();
    void mrpRunsRecordEachPlanOnce();
    void aSecondWindowsRunOfTakenPlansStoresNothing();

private:
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (v.isNull())
            return QStringLiteral("null");
        return v.toString();
    }
    static QModelIndex cellIndex(TBrimGrid* g, int row, const char* field)
    {
        const int column = g->modelColumnOf(g->columnIndexOf(QLatin1String(field)));
        return g->proxy()->mapFromSource(g->sourceModel()->index(row, column));
    }
    static QString cell(TBrimGrid* g, int row, const char* field) { return cellIndex(g, row, field).data().toString(); }
    static QString column(TBrimGrid* g, const char* field)
    {
        QStringList out;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            out << cell(g, r, field);
        return out.join(QLatin1Char(','));
    }
    static void clickTick(TBrimGrid* g, int row)
    {
        const QModelIndex i = cellIndex(g, row, "btSelect");
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    }
    static void spaceOn(TBrimGrid* g, int row)
    {
        g->setFocus();
        g->setCurrentIndex(cellIndex(g, row, "OrderNo"));
        QTest::keyClick(g, Qt::Key_Space);
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Ticks SO1 (by a click on its tick) and SO2 (by Space on its row); SO3 stays.
    void tickTheAprilLines(TfrmSCSOmrpBala& w)
    {
        QCOMPARE(column(w.dbgAutoPlan, "OrderNo"), QStringLiteral("SO1,SO2,SO3"));
        clickTick(w.dbgAutoPlan, 0);
        spaceOn(w.dbgAutoPlan, 1);
        QCOMPARE(column(w.dbgAutoPlan, "btSelect"), QStringLiteral("√,√,"));
    }
    // Opened on 15 March 2024, the April lines ticked and kept, on to the suggestions.
    void toTheAprilSuggestions(TfrmSCSOmrpBala& w)
    {
        w.openingDate = QDateTime(QDate(2024, 3, 15), QTime(8, 0));
        w.show();
        tickTheAprilLines(w);
        click(w.suiChkIsSave);
        click(w.suiBtNext);
        QCOMPARE(w.PageCntrol1->currentIndex(), 1);
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
};

void TestMrpWindows::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    InstallDocumentWindows();
    // G keeps 3 as safety stock and has 10 in the planning store S1 (the 50 in S2 do not
    // count). Demand 8 on 5 April, supply 5 on 10 April, demand 9 on 12 April; SO3 an
    // order of H that is listed but not ticked.
    ExecPlain(db(),
              "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit, Model, CombineFlag, MinStorage) values "
              "('G', 'g-1', '成品甲', 12, '台', 'M1', 1, 3), ('H', 'h-1', '成品乙', 5, '台', '', 1, 0);"
              "insert into JBStore (StoreNo, StoreCode, StoreName, MrpFlag) values ('S1', 's1', '一号仓', 1), "
              "('S2', 's2', '二号仓', 0);"
              "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', 'S1', 10), ('G', 'S2', 50);"
              "insert into XSOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag) values "
              "('SO1', '2024-03-01', '2024-04-05', 1), ('SO2', '2024-03-01', '2024-04-12', 1), "
              "('SO3', '2024-03-01', '2024-04-20', 1);"
              "insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) values "
              "('SO1', 1, 'G', 8), ('SO2', 1, 'G', 9), ('SO3', 1, 'H', 4);"
              "insert into JHOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag) values ('PO1', '2024-03-01', '2024-04-10', 1);"
              "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) values ('PO1', 1, 'G', 5)");
}

void TestMrpWindows::cleanup()
{
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestMrpWindows::integrationSuggestsAndConfirmsIntoPlans()
{
    TfrmSCSOmrpBala w;
    w.openingDate = QDateTime(QDate(2024, 3, 15), QTime(8, 0));
    w.show();
    QCOMPARE(w.PageCntrol1->currentIndex(), 0);
    tickTheAprilLines(w);
    click(w.suiChkIsSave);
    QVERIFY(w.suiChkIsSave->isChecked());
    click(w.suiBtNext);
    QCOMPARE(w.PageCntrol1->currentIndex(), 1);
    QCOMPARE(column(w.dbgSCSuggest, "WorkDate"), QStringLiteral("2024-04-04,2024-04-11"));
    QCOMPARE(column(w.dbgSCSuggest, "Quantity"), QStringLiteral("1,4"));
    QCOMPARE(column(w.dbgSCSuggest, "GoodsCode"), QStringLiteral("g-1,g-1"));

    // The step wrote nothing.
    QCOMPARE(scalar("select count(*) from SCMrpPlanBala"), QStringLiteral("0"));

    // Back, without the safety stock: one suggestion of 2 the day before the 12 April demand.
    click(w.suibtPre);
    QCOMPARE(w.PageCntrol1->currentIndex(), 0);
    click(w.suiChkIsSave);
    click(w.suiBtNext);
    QCOMPARE(column(w.dbgSCSuggest, "WorkDate") + " " + column(w.dbgSCSuggest, "Quantity"), QStringLiteral("2024-04-11 2"));
    QCOMPARE(scalar("select count(*) from SCMrpPlanBala"), QStringLiteral("0"));

    // "整合查询" projects the step just shown, from the suggestion's goods: its run is
    // written for it.
    int shown = 0;
    QString opening;
    BaseDataModalRunner() = [&](QDialog* d) {
        auto* q = qobject_cast<TfrmQrySCRequery*>(d);
        if (!q)
            return int(QDialog::Rejected);
        d->show();
        ++shown;
        opening = q->lblOpening->text() + " " + q->suiEdtGoodsCode->text() + " " + QString::number(q->dbgTSSTQty->model()->rowCount())
                  + " " + column(q->dbgDetailData, "InQuantity");
        d->hide();
        return int(QDialog::Accepted);
    };
    click(w.suiButton3);
    QCOMPARE(shown, 1);
    QCOMPARE(opening, QStringLiteral("期初库存：10 g-1 79 0,5,2,0"));
    QCOMPARE(scalar("select count(*) || '/' || sum(IsZhengHe) from SCMrpPlanBala"), QStringLiteral("5/0"));

    // With the safety stock again: the step leaves the run as it was, the projection
    // writes it anew.
    click(w.suibtPre);
    click(w.suiChkIsSave);
    click(w.suiBtNext);
    QCOMPARE(column(w.dbgSCSuggest, "Quantity"), QStringLiteral("1,4"));
    QCOMPARE(scalar("select string_agg(trim_scale(Quantity)::text, ',' order by Seq) from SCMrpPlanBala "
                    "where OrderName = '建议生产'"),
             QStringLiteral("2"));
    click(w.suiButton3);
    QCOMPARE(shown, 2);
    QCOMPARE(opening, QStringLiteral("期初库存：10 g-1 79 1,0,5,4,0"));
    // One run's rows however often it was projected.
    QCOMPARE(scalar("select count(*) || '/' || count(distinct RunId) from SCMrpPlanBala"), QStringLiteral("6/1"));

    click(w.suiBtMrpNext);
    QCOMPARE(w.PageCntrol1->currentIndex(), 2);
    click(w.suiButton1);
    QCOMPARE(boxes->messages().last(), QStringLiteral("整合成功！"));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(scalar("select string_agg(trim_scale(Quantity)::text || '@' || to_char(FinishDate, 'YYYY-MM-DD') || ' ' || Memo "
                    "|| ' ' || coalesce(CheckFlag, 0), '; ' order by FinishDate) from SCMPlan"),
             QStringLiteral("1@2024-04-04 由销售订单需求整合生成 0; 4@2024-04-11 由销售订单需求整合生成 0"));
    QCOMPARE(scalar("select string_agg(OrderNo || '=' || coalesce(PlanFlag, 0), ',' order by OrderNo) from XSOrderDetail"),
             QStringLiteral("SO1=1,SO2=1,SO3=0"));
    QCOMPARE(scalar("select count(*) || '/' || sum(IsZhengHe) from SCMrpPlanBala"), QStringLiteral("6/6"));
}

void TestMrpWindows::cancellingOnTheSuggestionsWritesNothing()
{
    {
        TfrmSCSOmrpBala w;
        w.show();
        tickTheAprilLines(w);
        click(w.suiBtNext);
        QCOMPARE(w.PageCntrol1->currentIndex(), 1);
        QCOMPARE(column(w.dbgSCSuggest, "Quantity"), QStringLiteral("2"));
        // The projection had the run written; cancelling drops it.
        BaseDataModalRunner() = [](QDialog*) { return int(QDialog::Accepted); };
        click(w.suiButton3);
        QCOMPARE(scalar("select count(*) from SCMrpPlanBala where coalesce(IsZhengHe, 0) = 0"), QStringLiteral("5"));
        click(w.suibtMrpCancel);
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }
    QCOMPARE(scalar("select count(*) from SCMPlan"), QStringLiteral("0"));
    QCOMPARE(scalar("select sum(coalesce(PlanFlag, 0)) from XSOrderDetail"), QStringLiteral("0"));
    QCOMPARE(scalar("select count(*) from SCMrpPlanBala"), QStringLiteral("0"));

    // Nothing ticked: an empty page of suggestions, and confirming writes nothing.
    TfrmSCSOmrpBala w;
    w.show();
    click(w.suiBtNext);
    QCOMPARE(w.dbgSCSuggest->model()->rowCount(), 0);
    click(w.suiBtMrpNext);
    click(w.suiButton1);
    QCOMPARE(boxes->messages().last(), QStringLiteral("整合成功！"));
    QCOMPARE(scalar("select count(*) from SCMPlan"), QStringLiteral("0"));
    QCOMPARE(scalar("select sum(coalesce(PlanFlag, 0)) from XSOrderDetail"), QStringLiteral("0"));
}

void TestMrpWindows::aChangeBeforeConfirmationRefusesIt()
{
    TfrmSCSOmrpBala w;
    toTheAprilSuggestions(w);
    QCOMPARE(column(w.dbgSCSuggest, "Quantity"), QStringLiteral("1,4"));
    // Meanwhile 6 of the 10 in the planning store leave it.
    ExecPlain(db(), "update CKCurrStore set Quantity = 4 where GoodsNo = 'G' and StoreNo = 'S1'");
    click(w.suiBtMrpNext);
    click(w.suiButton1);
    QCOMPARE(boxes->messages().last(), QStringLiteral("整合失败！原因：生产建议已变动，请重新计算"));
    QVERIFY(w.isVisible());
    QCOMPARE(w.PageCntrol1->currentIndex(), 2);
    QCOMPARE(scalar("select count(*) from SCMPlan"), QStringLiteral("0"));
    QCOMPARE(scalar("select sum(coalesce(PlanFlag, 0)) from XSOrderDetail"), QStringLiteral("0"));
    QCOMPARE(scalar("select count(*) from SCMrpPlanBala"), QStringLiteral("0"));

    // Back to the lines and on again: 7 now before the 5 April demand, confirmed.
    click(w.suiButton4);
    click(w.suibtPre);
    QCOMPARE(w.PageCntrol1->currentIndex(), 0);
    click(w.suiBtNext);
    QCOMPARE(column(w.dbgSCSuggest, "Quantity"), QStringLiteral("7,4"));
    click(w.suiBtMrpNext);
    click(w.suiButton1);
    QCOMPARE(boxes->messages().last(), QStringLiteral("整合成功！"));
    QCOMPARE(scalar("select string_agg(trim_scale(Quantity)::text, ',' order by FinishDate) from SCMPlan"), QStringLiteral("7,4"));
    QCOMPARE(scalar("select count(*) || '/' || sum(IsZhengHe) from SCMrpPlanBala"), QStringLiteral("6/6"));
}

void TestMrpWindows::confirmedBalanceProjectsByDayAndMonth()
{
    {
        TfrmSCSOmrpBala w;
        toTheAprilSuggestions(w);
        click(w.suiBtMrpNext);
        click(w.suiButton1);
        QCOMPARE(boxes->messages().last(), QStringLiteral("整合成功！"));
    }
    TfrmQrySCRequery q;
    q.show();
    // Nothing typed, then a goods without a balance.
    click(q.suiBtQuery);
    QCOMPARE(boxes->messages().last(), QStringLiteral("请选择【商品】"));
    QTest::keyClicks(q.suiEdtGoodsCode, "H-1");
    click(q.suiBtQuery);
    QCOMPARE(boxes->messages().last(), QStringLiteral("没找到【该商品】"));
    q.suiEdtGoodsCode->clear();
    // The code matches without regard to case; Enter queries by day.
    QTest::keyClicks(q.suiEdtGoodsCode, "G-1");
    QTest::keyClick(q.suiEdtGoodsCode, Qt::Key_Return);
    const int days = q.dbgTSSTQty->model()->rowCount();
    QCOMPARE(days, 79);
    QCOMPARE(cell(q.dbgTSSTQty, 0, "WorkDate"), QStringLiteral("已经超期"));
    QCOMPARE(cell(q.dbgTSSTQty, 1, "WorkDate"), QStringLiteral("2024-03-15"));
    QCOMPARE(cell(q.dbgTSSTQty, 2, "WorkDate"), QStringLiteral("2024-03-16"));
    QCOMPARE(cell(q.dbgTSSTQty, days - 1, "WorkDate"), QStringLiteral("2024-05-31"));
    QVERIFY(q.suiChkIsSafe->isChecked());
    QCOMPARE(q.lblPlanDate->text(), QStringLiteral("计划日期：2024-03-15"));
    // "月" picked from the period box's list: the projection reruns at once.
    QApplication::setActiveWindow(&q);
    q.suiComboBox1->setFocus();
    QTest::keyClick(q.suiComboBox1, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = q.suiComboBox1->view();
    QVERIFY(list->isVisible());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(q.suiComboBox1->currentIndex(), 2);
    QCOMPARE(column(q.dbgTSSTQty, "WorkDate"), QStringLiteral("已经超期,2024-03-15,2024-04-01,2024-05-01,2024-06-01"));
    QCOMPARE(column(q.dbgTSSTQty, "TuiSuanQty"), QStringLiteral("10,10,10,3,3"));
    QCOMPARE(column(q.dbgTSSTQty, "OrderNeedQty"), QStringLiteral("0,0,0,17,0"));
    QCOMPARE(column(q.dbgDetailData, "OrderNo"), QStringLiteral(",SO1,PO1,,SO2"));
    QCOMPARE(column(q.dbgDetailData, "InQuantity"), QStringLiteral("1,0,5,4,0"));
}

void TestMrpWindows::mrpRunsRecordEachPlanOnce()
{
    ExecPlain(db(),
              "insert into SCMPlan (OrderNo, OrderDate, GoodsNo, Quantity, ManuQuantity, FinishDate, CheckFlag, StopFlag) values "
              "('PL1', '2024-03-01', 'G', 10, 0, '2024-04-15', 1, 0), ('PL2', '2024-03-02', 'H', 5, 0, '2024-04-16', 1, 0), "
              "('PL3', '2024-03-03', 'H', 5, 0, '2024-04-17', 0, 0)");
    TfrmMRPCalculate w;
    w.show();
    const QString preview = w.edtMrpOrder->text();
    QVERIFY(!preview.isEmpty());
    QCOMPARE(column(w.dbgMrpCalculate, "OrderNo"), QStringLiteral("PL1,PL2"));
    click(w.spbtSelectAll);
    QCOMPARE(column(w.dbgMrpCalculate, "btSelect"), QStringLiteral("√,√"));
    click(w.spbtClear);
    clickTick(w.dbgMrpCalculate, 0);
    click(w.chkIsSafe);
    click(w.suiButton1);
    const QString first = w.edtMrpOrder->text();
    QCOMPARE(first, preview);
    QCOMPARE(scalar("select string_agg(BillOrderNo, ',') from SCMrpDetail where OrderNo = ?", {first}), QStringLiteral("PL1"));
    QCOMPARE(scalar("select concat(IsSafe, IsLose, ' ', Operator) from SCMrp where OrderNo = ?", {first}).left(3),
             QStringLiteral("10 "));
    // The list is read again: PL1 is gone; a run with nothing ticked is a header only.
    QCOMPARE(column(w.dbgMrpCalculate, "OrderNo"), QStringLiteral("PL2"));
    click(w.suiButton1);
    const QString second = w.edtMrpOrder->text();
    QVERIFY(second != first);
    QCOMPARE(scalar("select count(*) from SCMrpDetail where OrderNo = ?", {second}), QStringLiteral("0"));
    QCOMPARE(scalar("select count(*) from SCMrp"), QStringLiteral("2"));
    clickTick(w.dbgMrpCalculate, 0);
    click(w.suiButton1);
    QCOMPARE(scalar("select count(*) || '/' || count(distinct BillOrderNo) from SCMrpDetail"), QStringLiteral("2/2"));
    QCOMPARE(w.dbgMrpCalculate->model()->rowCount(), 0);
    // An empty list: nothing happens.
    click(w.suiButton1);
    QCOMPARE(scalar("select count(*) from SCMrp"), QStringLiteral("3"));
}

// Two MRP windows open on the same list, all ticked in both: the first run takes PL1
// and PL2; the second finds both taken, stores no run (no header, its number not
// drawn), says so, and lists what is still open (nothing).
void TestMrpWindows::aSecondWindowsRunOfTakenPlansStoresNothing()
{
    ExecPlain(db(),
              "insert into SCMPlan (OrderNo, OrderDate, GoodsNo, Quantity, ManuQuantity, FinishDate, CheckFlag, StopFlag) values "
              "('PL1', '2024-03-01', 'G', 10, 0, '2024-04-15', 1, 0), ('PL2', '2024-03-02', 'H', 5, 0, '2024-04-16', 1, 0)");
    TfrmMRPCalculate one;
    TfrmMRPCalculate two;
    one.show();
    two.show();
    const QString preview = one.edtMrpOrder->text();
    QCOMPARE(two.edtMrpOrder->text(), preview);
    click(one.spbtSelectAll);
    click(two.spbtSelectAll);
    QCOMPARE(column(two.dbgMrpCalculate, "btSelect"), QStringLiteral("√,√"));
    click(one.suiButton1);
    QCOMPARE(one.edtMrpOrder->text(), preview);
    QCOMPARE(scalar("select string_agg(BillOrderNo, ',' order by SerialNo) from SCMrpDetail where OrderNo = ?", {preview}),
             QStringLiteral("PL1,PL2"));
    QVERIFY(boxes->messages().isEmpty());
    const QString counter = scalar("select concat_ws(' ', OrderNo, BillLine, BillCount) from JBBill where BillName = 'MrpCal'");
    click(two.suiButton1);
    QCOMPARE(boxes->messagesOfKind(mbkInfo),
             QStringList{QStringLiteral("所选的计划单已在其他MRP运算单中，本次运算未保存！")});
    QVERIFY(boxes->messagesOfKind(mbkError).isEmpty());
    QCOMPARE(scalar("select count(*) from SCMrp"), QStringLiteral("1"));
    QCOMPARE(scalar("select count(*) from SCMrpDetail"), QStringLiteral("2"));
    QCOMPARE(scalar("select concat_ws(' ', OrderNo, BillLine, BillCount) from JBBill where BillName = 'MrpCal'"), counter);
    // The second window shows the number its next run would draw (the one it showed went
    // to the first window's run), and no taken plan.
    QVERIFY(!two.edtMrpOrder->text().isEmpty());
    QVERIFY(two.edtMrpOrder->text() != preview);
    QCOMPARE(scalar("select count(*) from SCMrp where OrderNo = ?", {two.edtMrpOrder->text()}), QStringLiteral("0"));
    QCOMPARE(two.dbgMrpCalculate->model()->rowCount(), 0);
}

BRIMTEK_QTEST_MAIN(TestMrpWindows)

#include "tst_mrpwindows.moc"
