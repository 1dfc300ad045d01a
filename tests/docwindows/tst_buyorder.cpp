// The purchase order window over a fresh account set, driven as the operator drives
// it: supplier S (payable 0), account 现金 1,000, goods G1 with 10 in store W at cost
// 8; an order of G1 10 at 10 and G2 5 at 20 (amount 200) saved and audited with each
// settlement choice, reversed and un-audited, and the refusals of the window.
#include "ActionRun.h"
#include "BaseData.h"
#include "CurrentSession.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Main/MainCommands.h"
#include "GridTyping.h"
#include "PurchasingFixture.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "RootSelectOrder.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/PostingService.h"
#include "posting/PurchasingPostings.h"
#include "purchasing/BuyOrder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

namespace {

// Quantity and price are held as text because they reach the grid as key strokes. The goods field
// is the stored number in capitals, and typeLines lower-cases it to get the code an operator
// types.
struct BuyOrderLine {
    const char* goods;
    const char* quantity;
    const char* price;
};

// These lines set the figures checked below: 10 x 10 + 5 x 20 = 200 for the order, with half of it
// on each line. Changing a number here means recalculating the stock, cost, cash and payable
// checks.
const QList<BuyOrderLine> kBuyOrderLines{{"G1", "10", "10"}, {"G2", "5", "20"}};

} // namespace

// Each test starts from the data seeded in init, works the window through its actions, then reads
// the tables back by SQL, so a check does not depend on what the window itself claims. Dialogs the
// window opens are answered from pickerSteps and message boxes are recorded in boxes, so nothing
// waits for a person.
class TestBuyOrder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void commandOpensTheWindowOnAHandedNumber();
    void clearGoodsReceivesEverythingAtAudit();
    void clearGoodsRedReversalTakesItAllBack();
    void clearGoodsUnAuditTakesItAllBack();
    void prepayPaysTheAdvance();
    void settleAllReceivesAndPays();
    void plainOrderThenGoodsReceivedRefusesUnAudit();
    void checksBeforeSaving_data();
    void checksBeforeSaving();
    void quantityBelowReceivedGoesBack();
    void settlementBoxesMirrorTheStoredChoice();
    void queryOpensTheOrderPicker();
    void aScanAboveTheHighestPriceWarnsOnce();
    void aCopyKeepsTheSettlementChoice_data();
    void aCopyKeepsTheSettlementChoice();
    void anotherClerksSaveIsNotWrittenOver();
    void auditOnALostConnection();

private:
    QSqlDatabase& db() { return fx.db(); }
    QString scalar(const QString& sql, const QVariantList& values = {}) { return fx.scalar(sql, values); }
    // Rows with zero stock are left out, so "G1=10" holds both when G2 has no row and when its row
    // was brought back to 0. A leftover quantity of G2 would show up in the text.
    QString stock() { return scalar("select string_agg(GoodsNo || '=' || trim_scale(Quantity)::text, ',' order by GoodsNo) from CKCurrStore where StoreNo = 'W' and Quantity <> 0"); }
    QString costs() { return scalar("select string_agg(trim_scale(CostPrice)::text, ',' order by GoodsNo) from JBGoods"); }
    QString needPay() { return scalar("select NeedPay from JBSupplier where SupplierNo = 'S'"); }
    QString advance() { return scalar("select AdvanceAmount from JBSupplier where SupplierNo = 'S'"); }
    QString cash() { return scalar("select Amount from JBAccountDetail where AccSubjectNo = 'A1'"); }
    // One figure per order line in line order, with null read as 0. An order that was received and
    // then taken back gives "0,0", the same as one of which nothing ever came in.
    QString received(const QString& no)
    {
        return scalar("select string_agg(trim_scale(coalesce(InStoreQty, 0))::text, ',' order by SerialNo) from JHOrderDetail where OrderNo = ?", {no});
    }

    std::unique_ptr<TfrmBuyOrder> openWindow(const QString& number = {})
    {
        auto w = std::make_unique<TfrmBuyOrder>();
        // The number is handed over before show(), so the window already has it when it appears.
        // With no argument it stays empty and the window opens on no particular order.
        w->strMTableIDValue = number;
        w->show();
        return w;
    }
    // The lines typed into the grid: goods code, quantity and price by keys.
    void typeLines(TfrmBuyOrder& w, const QList<BuyOrderLine>& lines)
    {
        int row = 0;
        for (const BuyOrderLine& l : lines) {
            // A failed check here leaves only this helper, not the test that called it. The
            // failure is still recorded, but the caller goes on to save whatever lines were typed.
            QVERIFY(testsupport::TypeGoodsLine(w.dbgDetail, row, QString::fromLatin1(l.goods).toLower(),
                                               QString::fromLatin1(l.quantity), QString::fromLatin1(l.price)));
            // The code is typed in lower case and the number read back in capitals, so this passes
            // only if the grid looked the goods up rather than keeping the typed text.
            QCOMPARE(w.dtsDetail->valueAt(row, w.dtsDetail->fieldIndex(QStringLiteral("GoodsNo"))).toString(),
                     QString::fromLatin1(l.goods));
            ++row;
        }
    }
    // Maps the stored SettleTypeFlag to its box: 1 is 清货, 2 is 预付, 3 is 货款结清. Anything else gives
    // null, and saveOrder then ticks nothing.
    QCheckBox* settleBox(TfrmBuyOrder& w, int settle)
    {
        return settle == 1 ? w.chkSelectStore : settle == 2 ? w.chkSelectPay : settle == 3 ? w.chkSelectPayNStore : nullptr;
    }
    // A new order typed into the window: the supplier, the store, the settlement box
    // ticked, the prepaid amount typed, the account, the lines; then "保存".
    QString saveOrder(TfrmBuyOrder& w, int settle, const QString& store = QStringLiteral("W"), const QString& pre = {},
                      const QString& account = QStringLiteral("A1"), const QString& supplier = QStringLiteral("S"),
                      const QList<BuyOrderLine>& lines = kBuyOrderLines)
    {
        RUN_ACTION(w.bAdd);
        // The box is ticked before the amount is typed because the prepaid field is enabled only
        // under choice 2. Keys sent to a disabled field would be lost.
        if (QCheckBox* box = settleBox(w, settle))
            box->click();
        // An empty argument is written as a null value, which is how the refusal tests leave the
        // supplier, and likewise the store and the account, unchosen.
        w.dtsMain->setValue(QStringLiteral("SupplierNo"), supplier.isEmpty() ? QVariant() : QVariant(supplier));
        w.dtsMain->setValue(QStringLiteral("StoreNo"), store.isEmpty() ? QVariant() : QVariant(store));
        if (!pre.isEmpty())
            QTest::keyClicks(w.suidbPreAmount, pre);
        // The account is written for choices 2 and 3 alone. With 0 or 1 the default "A1" is
        // ignored and RePayType stays unset, which the copy test relies on when it expects an
        // empty account.
        if (settle == 2 || settle == 3)
            w.dtsMain->setValue(QStringLiteral("RePayType"), account.isEmpty() ? QVariant() : QVariant(account));
        typeLines(w, lines);
        RUN_ACTION(w.bSave);
        // Callers that need a stored order test this number for empty before going on.
        // checksBeforeSaving ignores it and counts the rows in JHOrder instead.
        return w.shownOrderNo();
    }
    // Goods received of everything still open on the order, audited through the engine.
    QString receiveThroughTheEngine(const QString& orderNo)
    {
        // The number is fixed, so this serves one receipt per test. It is returned on success and
        // the engine's refusal text otherwise, so comparing the result with "RK-1" prints the
        // reason when the audit fails.
        const QString no = QStringLiteral("RK-1");
        // BillOrderNo ties the receipt to the order. The header totals are taken over unchanged,
        // so the payable rises by the full 200 of the order.
        ExecQuery(db(),
                  "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, BillOrderNo, Amount, CKAmount) "
                  "select ?, OrderDate, SupplierNo, StoreNo, 1, OrderNo, Amount, BuyAmount from JHOrder where OrderNo = ?",
                  {no, orderNo});
        // RelatedOrderNo and OrderSerialNo point each receipt line at its order line. The whole
        // ordered Quantity is copied, which equals what is open as long as nothing has come in
        // yet.
        ExecQuery(db(),
                  "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, CKPrice, BuyAmount, Amount, CKAmount, "
                  "RelatedOrderNo, OrderSerialNo) select ?, SerialNo, GoodsNo, Quantity, Price, Price, BuyAmount, Amount, BuyAmount, "
                  "OrderNo, SerialNo from JHOrderDetail where OrderNo = ?",
                  {no, orderNo});
        const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmCKJHOrder"));
        const PostingResult r = PostingService(CurrentSession()).audit(kind, no, StepsOf(kind));
        return r.ok ? no : r.text;
    }

    // The fixture must stand before the two references below, because members are initialised in
    // the order of declaration. The references name the fixture's own pointers, not the objects,
    // so they stay right when open() fills those pointers later.
    PurchasingFixture fx;
    std::unique_ptr<TDMFM>& dm = fx.dm;
    std::unique_ptr<RecordingMessageBoxes>& boxes = fx.boxes;
    // Answers for dialogs still to come, first in, first out. A step has to be queued before the
    // action that opens its picker, since the dialog is run while that action is being carried
    // out.
    QList<std::function<void(TfrmRootSelectOrder*)>> pickerSteps;
};

void TestBuyOrder::init()
{
    // If the account set does not open, init returns here and Qt Test skips the test function, so
    // no test runs on half-seeded data.
    QVERIFY(fx.open());
    fx.addGoods();
    fx.addStore();
    fx.addSupplierS(true);
    // The 1,000 is the base of the cash checks: an advance of 50 leaves 950 and a full settlement
    // of 200 leaves 800.
    ExecPlain(db(), "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
                    "values ('A1', '1001', '现金', 1000)");
    fx.addStock("G1", "W", 10);
    pickerSteps.clear();
    // Stands in for exec(), which would block the test in a loop of its own. The dialog is merely
    // shown, the next queued step works on it at once, and its result is returned as if it had
    // been run modally.
    BaseDataModalRunner() = [this](QDialog* d) {
        // Set before the step runs, so a dialog that no step answers counts as cancelled.
        d->setResult(QDialog::Rejected);
        d->show();
        if (!pickerSteps.isEmpty())
            pickerSteps.takeFirst()(qobject_cast<TfrmRootSelectOrder*>(d));
        // A step that presses the select button may have closed the picker already. One that did
        // not would otherwise stay on screen after the runner returns.
        if (d->isVisible())
            d->hide();
        return d->result();
    };
}

void TestBuyOrder::cleanup()
{
    // A check inside a picker step proves nothing unless the picker opened.
    QVERIFY2(pickerSteps.isEmpty(), "a queued picker step never ran");
    // The runner set in init captures this object, so the ordinary exec() is put back before the
    // next user of the hook.
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    // A global outlives the window, so it is set back here to keep one test's value from reaching
    // the next.
    GGetBillType = 0;
    fx.close();
}

void TestBuyOrder::commandOpensTheWindowOnAHandedNumber()
{
    auto first = openWindow();
    const QString no = saveOrder(*first, 0);
    QVERIFY(!no.isEmpty());
    // The window is made by class name through the registered factory, not by its constructor, so
    // this covers the registration and the handing over of the number as well as the loading.
    const WindowFactory factory = WindowFactoryFor(QStringLiteral("TfrmBuyOrder"));
    QVERIFY(bool(factory));
    // The factory is given no parent, so the test owns the window and the pointer deletes it.
    std::unique_ptr<QWidget> shown(factory(nullptr, WindowHandOver::forBill(no)));
    auto* w = qobject_cast<TfrmBuyOrder*>(shown.get());
    QVERIFY(w);
    w->show();
    QCOMPARE(w->shownOrderNo(), no);
    // The order stores supplier number S and the field shows the name, so the lookup must have run
    // on opening.
    QCOMPARE(w->suidbSupplier->text(), QStringLiteral("甲供应商"));
    QCOMPARE(w->windowTitle(), QStringLiteral("采购订单"));
    QVERIFY(bool(WindowFactoryFor(QStringLiteral("TfrmBuyReturnOrder"))));
}

void TestBuyOrder::clearGoodsReceivesEverythingAtAudit()
{
    auto w = openWindow();
    const QString no = saveOrder(*w, 1);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select concat(SettleTypeFlag, '/', trim_scale(Amount)) from JHOrder where OrderNo = ?", {no}), QStringLiteral("1/200"));
    RUN_ACTION(w->bCheck);
    // G1 had 10 and gets 10 more; G2 had none and gets 5.
    QCOMPARE(stock(), QStringLiteral("G1=20,G2=5"));
    // The cost is a moving average: G1 gives (10 x 8 + 10 x 10) / 20 = 9, while G2 had no stock
    // and takes its purchase price of 20.
    QCOMPARE(costs(), QStringLiteral("9,20"));
    QCOMPARE(needPay(), QStringLiteral("200"));
    QCOMPARE(scalar("select count(*) from CKJHCheck where BillOrderNo = ? and CheckFlag = 1 and InOutTypeNo = 1", {no}), QStringLiteral("1"));
    // The link has to hold in both directions: the order names the receipt in CKJHCheckOrderNo,
    // and the receipt names the order in BillOrderNo.
    QCOMPARE(scalar("select count(*) from JHOrder o join CKJHCheck c on c.OrderNo = o.CKJHCheckOrderNo and c.BillOrderNo = o.OrderNo "
                    "where o.OrderNo = ?", {no}),
             QStringLiteral("1"));
    QCOMPARE(received(no), QStringLiteral("10,5"));
    QCOMPARE(scalar("select FinishFlag from JHOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(scalar("select string_agg(trim_scale(LastBuyPrice)::text, ',' order by GoodsNo) from JBGoods"), QStringLiteral("10,20"));
    // isVisibleTo asks whether the mark would show once its window does, so the check does not
    // depend on the window really being on screen.
    QVERIFY(w->imgCheck->isVisibleTo(w.get()));
    QVERIFY(w->chkSelectStore->isChecked());
}

void TestBuyOrder::clearGoodsRedReversalTakesItAllBack()
{
    auto w = openWindow();
    const QString no = saveOrder(*w, 1);
    RUN_ACTION(w->bCheck);
    // Queued ahead of the action because the question is asked while bRed is still running.
    boxes->answerNext(mrYes);   // "冲红后红单将保存，确认要冲红该单吗？"
    RUN_ACTION(w->bRed);
    // The reversal is a second order with RedFlag 1 and the amount negated. The account set is
    // fresh, so RedFlag = 1 finds just this one.
    QCOMPARE(scalar("select trim_scale(Amount) from JHOrder where RedFlag = 1"), QStringLiteral("-200"));
    QCOMPARE(stock(), QStringLiteral("G1=10"));
    // Taking the goods out at their purchase price undoes the average: (20 x 9 - 10 x 10) / 10 =
    // 8.
    QCOMPARE(scalar("select trim_scale(CostPrice) from JBGoods where GoodsNo = 'G1'"), QStringLiteral("8"));
    QCOMPARE(needPay(), QStringLiteral("0"));
    QCOMPARE(scalar("select HasRed from JHOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    // The window shows the red copy.
    QCOMPARE(w->shownOrderNo(), scalar("select OrderNo from JHOrder where RedFlag = 1"));
}

void TestBuyOrder::clearGoodsUnAuditTakesItAllBack()
{
    auto w = openWindow();
    const QString no = saveOrder(*w, 1);
    RUN_ACTION(w->bCheck);
    // Anything said during the save and the audit is dropped, so the next check judges the
    // un-audit alone.
    boxes->clear();
    RUN_ACTION(w->bUnCheck);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(stock(), QStringLiteral("G1=10"));
    QCOMPARE(scalar("select trim_scale(CostPrice) from JBGoods where GoodsNo = 'G1'"), QStringLiteral("8"));
    QCOMPARE(needPay(), QStringLiteral("0"));
    QCOMPARE(received(no), QStringLiteral("0,0"));
    // Un-auditing removes the receipt it had made, where a red reversal adds a counter-document.
    // The link in the order must go too, or it would name a receipt that is gone.
    QCOMPARE(scalar("select count(*) from CKJHCheck"), QStringLiteral("0"));
    QCOMPARE(scalar("select concat(CheckFlag, '/', coalesce(CKJHCheckOrderNo, '')) from JHOrder where OrderNo = ?", {no}), QStringLiteral("0/"));
    QVERIFY(w->bEdit->isEnabled());
}

void TestBuyOrder::prepayPaysTheAdvance()
{
    auto w = openWindow();
    const QString no = saveOrder(*w, 2, QStringLiteral("W"), QStringLiteral("50"));
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select trim_scale(PreAmount) from JHOrder where OrderNo = ?", {no}), QStringLiteral("50"));
    RUN_ACTION(w->bCheck);
    // PayType 2 marks an advance; the full settlement further down writes 1. The trailing 1 says
    // the payment was audited together with the order.
    QCOMPARE(scalar("select concat(PayType, '/', trim_scale(Amount), '/', CheckFlag) from JHPay where BillOrderNo = ?", {no}),
             QStringLiteral("2/50/1"));
    QCOMPARE(scalar("select count(*) from JHOrder o join JHPay p on p.OrderNo = o.JHPayOrderNo where o.OrderNo = ?", {no}),
             QStringLiteral("1"));
    // The 50 leaves the account, 1,000 - 50 = 950, and is kept as an advance with the supplier.
    // The payable and the stock do not move, since no goods have come in.
    QCOMPARE(cash(), QStringLiteral("950"));
    QCOMPARE(advance(), QStringLiteral("50"));
    QCOMPARE(needPay(), QStringLiteral("0"));
    QCOMPARE(stock(), QStringLiteral("G1=10"));
}

void TestBuyOrder::settleAllReceivesAndPays()
{
    auto w = openWindow();
    const QString no = saveOrder(*w, 3);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    RUN_ACTION(w->bCheck);
    QCOMPARE(stock(), QStringLiteral("G1=20,G2=5"));
    QCOMPARE(costs(), QStringLiteral("9,20"));
    // Receipt and payment happen in one audit: the payable rises by 200 and falls by 200 again,
    // ending at 0, while the account drops from 1,000 to 800.
    QCOMPARE(cash(), QStringLiteral("800"));
    QCOMPARE(needPay(), QStringLiteral("0"));
    const QString goods = scalar("select CKJHCheckOrderNo from JHOrder where OrderNo = ?", {no});
    QCOMPARE(scalar("select concat(CollateType, '/', trim_scale(PayAmount)) from CKJHCheck where OrderNo = ?", {goods}),
             QStringLiteral("1/200"));
    QCOMPARE(scalar("select concat(PayType, '/', trim_scale(Amount)) from JHPay where BillOrderNo = ?", {no}), QStringLiteral("1/200"));
    // The payment line settles the goods received, not the order, so it must carry the receipt's
    // number.
    QCOMPARE(scalar("select string_agg(d.PayOrderNo, ',') from JHPayDetail d join JHPay p on p.OrderNo = d.OrderNo "
                    "where p.BillOrderNo = ?", {no}),
             goods);
}

void TestBuyOrder::plainOrderThenGoodsReceivedRefusesUnAudit()
{
    auto w = openWindow();
    const QString no = saveOrder(*w, 0);
    RUN_ACTION(w->bCheck);
    // A plain audit is the stamp alone.
    QCOMPARE(scalar("select CheckFlag from JHOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(stock(), QStringLiteral("G1=10"));
    QCOMPARE(needPay(), QStringLiteral("0"));
    QCOMPARE(scalar("select count(*) from CKJHCheck"), QStringLiteral("0"));
    // The goods arrive through a separate receipt here, which gives the order a received quantity
    // without the order's own audit having made it.
    QCOMPARE(receiveThroughTheEngine(no), QStringLiteral("RK-1"));
    QCOMPARE(stock(), QStringLiteral("G1=20,G2=5"));
    QCOMPARE(received(no), QStringLiteral("10,5"));
    QCOMPARE(needPay(), QStringLiteral("200"));
    boxes->clear();
    RUN_ACTION(w->bUnCheck);
    // The refusal comes as an information box, not an error. The checks after it show that the
    // audit mark and the stock stayed as they were.
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QStringLiteral("该单已入库，不能反审核！")});
    QCOMPARE(scalar("select CheckFlag from JHOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(stock(), QStringLiteral("G1=20,G2=5"));
}

void TestBuyOrder::checksBeforeSaving_data()
{
    QTest::addColumn<int>("settle");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("pre");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("focused");
    // Each row leaves out one thing and supplies whatever else its settlement choice needs, so the
    // refusal can only be about that one. With choice 0 neither account nor amount is asked for.
    QTest::newRow("no supplier") << 0 << "W" << "" << "" << "" << true << "【供应商】不能为空！" << "suidbSupplier";
    QTest::newRow("清货 without store") << 1 << "" << "" << "" << "S" << true << "清货或货款结清时请选择仓库" << "suidbStoreName";
    QTest::newRow("货款结清 without store") << 3 << "" << "" << "A1" << "S" << true << "清货或货款结清时请选择仓库" << "suidbStoreName";
    QTest::newRow("no lines") << 0 << "W" << "" << "" << "S" << false << "单据明细不能为空！" << "";
    QTest::newRow("预付 without amount") << 2 << "W" << "" << "A1" << "S" << true << "预付时，请先输入预付金额" << "suidbPreAmount";
    // The amount is filled in here, so the check passes on from it to the account; the row before
    // has it the other way round.
    QTest::newRow("预付 without account") << 2 << "W" << "50" << "" << "S" << true << "货款结清或预付时，请选择结算帐户" << "suidbRePayType";
    QTest::newRow("货款结清 without account") << 3 << "W" << "" << "" << "S" << true << "货款结清或预付时，请选择结算帐户" << "suidbRePayType";
}

void TestBuyOrder::checksBeforeSaving()
{
    QFETCH(int, settle);
    QFETCH(QString, store);
    QFETCH(QString, pre);
    QFETCH(QString, account);
    QFETCH(QString, supplier);
    QFETCH(bool, lines);
    QFETCH(QString, refusal);
    QFETCH(QString, focused);
    auto w = openWindow();
    boxes->clear();
    saveOrder(*w, settle, store, pre, account, supplier, lines ? kBuyOrderLines : QList<BuyOrderLine>{});
    // The whole list is compared, so a second error after the first refusal would fail the test as
    // well.
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{refusal});
    QCOMPARE(scalar("select count(*) from JHOrder"), QStringLiteral("0"));
    QCOMPARE(w->toolbarKind(), 1);   // the typed document stays in entry
    // The control to mend gets the focus.
    if (!focused.isEmpty()) {
        // For a window this gives the child that last took the focus, even if the window is not
        // active, so it works without a desktop. It is tested for null before its name is read.
        QVERIFY(w->focusWidget());
        QCOMPARE(w->focusWidget()->objectName(), focused);
    }
}

void TestBuyOrder::quantityBelowReceivedGoesBack()
{
    auto w = openWindow();
    const QString no = saveOrder(*w, 0);
    // Part of line 1 came in already.
    ExecQuery(db(), "update JHOrderDetail set InStoreQty = 4 where OrderNo = ? and SerialNo = 1", {no});
    // The 4 was written behind the window's back, so the order is read again before editing;
    // otherwise the window would compare with the old received quantity.
    w->ReloadBill();
    RUN_ACTION(w->bEdit);
    boxes->clear();
    w->dtsDetail->setRecNo(0);
    w->dtsDetail->edit();
    // The check runs as the value is set, before any save. 3 is below the 4 received, so the
    // quantity becomes 4 and the line amount follows it: 4 x 10 = 40.
    w->dtsDetail->setValue(QStringLiteral("Quantity"), QStringLiteral("3"));
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QStringLiteral("订货数量不能小于入库数量")});
    QCOMPARE(w->dtsDetail->fieldByName(QStringLiteral("Quantity")).asDecimal().normalized().toNormalizedString(), QStringLiteral("4"));
    QCOMPARE(w->dtsDetail->fieldByName(QStringLiteral("BuyAmount")).asDecimal().normalized().toNormalizedString(), QStringLiteral("40"));
    // At or above what was received the quantity stays as typed.
    boxes->clear();
    w->dtsDetail->setValue(QStringLiteral("Quantity"), QStringLiteral("6"));
    QVERIFY(boxes->asked.isEmpty());
    QCOMPARE(w->dtsDetail->fieldByName(QStringLiteral("Quantity")).asDecimal().normalized().toNormalizedString(), QStringLiteral("6"));
}

void TestBuyOrder::settlementBoxesMirrorTheStoredChoice()
{
    // Choice 2 is not among the cases because saveOrder is called without an amount, and such an
    // order is refused. For choice 0 all three boxes must be clear.
    const QList<QPair<int, const char*>> cases{{1, "chkSelectStore"}, {3, "chkSelectPayNStore"}, {0, ""}};
    for (const auto& [settle, ticked] : cases) {
        auto w = openWindow();
        const QString no = saveOrder(*w, settle);
        QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
        // A second window reads the order from the database, so the ticks cannot be left over from
        // the clicks made while entering it.
        auto again = openWindow(no);
        for (QCheckBox* box : {again->chkSelectStore, again->chkSelectPay, again->chkSelectPayNStore})
            QCOMPARE(box->isChecked(), box->objectName() == QLatin1String(ticked));
        // Browsing: the choice cannot be changed.
        QVERIFY(!again->grbSelectType->isEnabled());
    }
}

void TestBuyOrder::queryOpensTheOrderPicker()
{
    auto w = openWindow();
    const QString first = saveOrder(*w, 0);
    // The window now shows the second order. Ending on the first one therefore proves that the
    // picker's choice was loaded.
    const QString second = saveOrder(*w, 1);
    QVERIFY(!first.isEmpty() && !second.isEmpty() && first != second);
    // A stopped order is not offered.
    ExecQuery(db(), "update JHOrder set StopFlag = 1 where OrderNo = ?", {second});
    bool ran = false;
    // The step holds references to locals of this test, so it has to run before the test returns.
    // A failed check inside it ends only the step, which is why ran is tested afterwards.
    pickerSteps << [&](TfrmRootSelectOrder* picker) {
        QVERIFY(picker);
        ran = true;
        QCOMPARE(picker->metaObject()->className(), "TfrmSelectBOrder");
        QCOMPARE(picker->rowCount(), 1);
        QCOMPARE(picker->currentValue(QStringLiteral("OrderNo")).toString(), first);
        picker->btSelect->click();
    };
    RUN_ACTION(w->bQuery);
    QVERIFY(ran);
    QCOMPARE(w->shownOrderNo(), first);
}

void TestBuyOrder::aScanAboveTheHighestPriceWarnsOnce()
{
    // The reference price of 10 is put above the highest price of 1, so one scan is enough to
    // bring the warning.
    ExecPlain(db(), "update JBGoods set BarCode = '6900001', BRefPrice = 10, MaxBPrice = 1 where GoodsNo = 'G1'");
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    // The scan writes the quantity, the discount, the price and the scanned quantity:
    // the warning is said once for it.
    QTest::keyClicks(w->suiEdtBarcode, QStringLiteral("6900001"));
    QTest::keyClick(w->suiEdtBarcode, Qt::Key_Return);
    const QString warning = QStringLiteral("价格大于最高进价。最高进价：1");
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{warning});
    const int price = w->dtsDetail->fieldIndex(QStringLiteral("Price"));
    // The warning does not block: the line keeps its price of 10.
    QCOMPARE(Decimal::fromVariant(w->dtsDetail->valueAt(0, price)), Decimal(10));
    // A second scan of it raises the quantity, and says it once again.
    QTest::keyClicks(w->suiEdtBarcode, QStringLiteral("6900001"));
    QTest::keyClick(w->suiEdtBarcode, Qt::Key_Return);
    // The extra brackets keep the comma inside the braces from being read as one between macro
    // arguments.
    QCOMPARE(boxes->messagesOfKind(mbkInfo), (QStringList{warning, warning}));
    QCOMPARE(Decimal::fromVariant(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex(QStringLiteral("Quantity")))), Decimal(2));
    QVERIFY(boxes->messagesOfKind(mbkError).isEmpty());
}

void TestBuyOrder::aCopyKeepsTheSettlementChoice_data()
{
    QTest::addColumn<int>("settle");
    QTest::addColumn<QString>("pre");
    QTest::addColumn<QString>("account");
    // The account column is what the copy should hold. saveOrder fills in A1 itself for choices 3
    // and 2 and leaves it unset for 1 and 0.
    QTest::newRow("货款结清") << 3 << QString() << "A1";
    QTest::newRow("预付") << 2 << "50" << "A1";
    QTest::newRow("清货") << 1 << QString() << "";
    QTest::newRow("none") << 0 << QString() << "";
}

void TestBuyOrder::aCopyKeepsTheSettlementChoice()
{
    QFETCH(int, settle);
    QFETCH(QString, pre);
    QFETCH(QString, account);
    auto w = openWindow();
    const QString no = saveOrder(*w, settle, QStringLiteral("W"), pre);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // The original is audited first so that it has an audit mark and, depending on the choice,
    // links and a finish flag that the copy could wrongly take along.
    RUN_ACTION(w->bCheck);
    RUN_ACTION(w->bCopy);
    QCOMPARE(w->toolbarKind(), 1);
    QVERIFY(w->shownOrderNo() != no);
    // The choice, its account and the advance come along, shown in their boxes.
    QCOMPARE(w->dtsMain->fieldByName(QStringLiteral("SettleTypeFlag")).asInteger(), settle);
    QCOMPARE(w->dtsMain->value(QStringLiteral("RePayType")).toString(), account);
    // The text is brought to its shortest decimal form first, so that 50.00 and 50 compare equal;
    // an empty field stays empty.
    QCOMPARE(w->suidbPreAmount->text().isEmpty() ? QString() : Decimal::fromString(w->suidbPreAmount->text()).normalized().toNormalizedString(), pre);
    QCOMPARE(w->chkSelectStore->isChecked(), settle == 1);
    QCOMPARE(w->chkSelectPay->isChecked(), settle == 2);
    QCOMPARE(w->chkSelectPayNStore->isChecked(), settle == 3);
    QCOMPARE(w->suidbRePayType->isEnabled(), settle == 2 || settle == 3);
    QCOMPARE(w->suidbPreAmount->isEnabled(), settle == 2);
    // Progress and links stay behind.
    QCOMPARE(w->dtsMain->fieldByName(QStringLiteral("FinishFlag")).asInteger(), 0);
    RUN_ACTION(w->bSave);
    const QString copy = w->shownOrderNo();
    QVERIFY2(!copy.isEmpty() && copy != no, qPrintable(boxes->messages().join('|')));
    // The saved copy is read back as one text: an advance gives "2/A1/50/0/" and a full settlement
    // "3/A1/0/0/". The 0 before the last stroke is the audit mark, and nothing after it means no
    // linked receipt.
    QCOMPARE(scalar("select concat(SettleTypeFlag, '/', coalesce(RePayType, ''), '/', trim_scale(coalesce(PreAmount, 0)), '/', "
                    "coalesce(CheckFlag, 0), '/', coalesce(CKJHCheckOrderNo, ''))"
                    " from JHOrder where OrderNo = ?", {copy}),
             QStringLiteral("%1/%2/%3/0/").arg(settle).arg(account, pre.isEmpty() ? QStringLiteral("0") : pre));
}

BRIMTEK_QTEST_MAIN(TestBuyOrder)
void TestBuyOrder::anotherClerksSaveIsNotWrittenOver()
{
    auto w = openWindow();
    const QString no = saveOrder(*w, 0);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    RUN_ACTION(w->bEdit);
    QCOMPARE(w->toolbarKind(), 2);
    // Meanwhile another clerk changes a line of the same order and saves it.
    {
        // The other clerk is played by the document store itself, past the window, which still
        // holds the order as it was before this change.
        DocumentStore store(CurrentSession(), *FindDocumentKind(QStringLiteral("frmBuyOrder")));
        DataSet header, lines;
        store.open(no, header, lines);
        // Records count from 0, so this is the second line, G2, whose quantity goes from 5 to 7.
        lines.setRecNo(1);
        lines.edit();
        lines.setValue(QStringLiteral("Quantity"), 7);
        lines.post();
        const StoreResult r = store.save(header, lines, false);
        QVERIFY2(r.ok, qPrintable(r.text));
    }
    boxes->clear();
    w->suidbMemo->setFocus();
    QTest::keyClicks(w->suidbMemo, QStringLiteral("typed here"));
    RUN_ACTION(w->bSave);
    // The clerk is told, and keeps what was typed; the other clerk's line stays.
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{QStringLiteral("保存失败！出错原因：记录已被其他用户修改或删除")});
    QCOMPARE(w->toolbarKind(), 2);
    QCOMPARE(w->suidbMemo->text(), QStringLiteral("typed here"));
    // The header must be untouched as well: a memo stored beside the other clerk's line would be
    // half a save.
    QCOMPARE(scalar("select coalesce(Memo, '') from JHOrder where OrderNo = ?", {no}), QString());
    QCOMPARE(scalar("select string_agg(trim_scale(Quantity)::text, ',' order by SerialNo) from JHOrderDetail where OrderNo = ?", {no}),
             QStringLiteral("10,7"));
}

// The server drops the window's connection: "审核" says the connection is lost, not
// that the document is empty or its statement wrong.
void TestBuyOrder::auditOnALostConnection()
{
    auto w = openWindow();
    const QString no = saveOrder(*w, 0);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // The session ends itself, so this very statement fails and the error is expected. The window
    // has not noticed yet, and its audit button is still enabled.
    QVERIFY_THROWS_EXCEPTION(DbError, ExecPlain(db(), "select pg_terminate_backend(pg_backend_pid())"));
    boxes->clear();
    QVERIFY(w->bCheck->isEnabled());
    RUN_ACTION(w->bCheck);
    // value(0) gives an empty text if no error was recorded, so the comparison fails cleanly
    // instead of reading past the end of the list.
    QCOMPARE(boxes->messagesOfKind(mbkError).value(0), QStringLiteral("打开数据失败！出错原因：与服务器的连接已断开"));
    QVERIFY(!boxes->messages().contains(QStringLiteral("空单不能审核！")));
    QVERIFY(!boxes->messages().contains(QStringLiteral("SQL语句存在语法错误")));
}

#include "tst_buyorder.moc"
