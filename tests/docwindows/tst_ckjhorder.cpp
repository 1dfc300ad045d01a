// The goods-received window over a fresh account set: lines taken from an audited
// purchase order through its picker at the order's price, audit with and without
// "结款", un-audit, the refusals of the window and of its audit, and the opening on a
// handed number.
#include "ActionRun.h"
#include "BaseData.h"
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
#include "WindowHandOver.h"
#include "purchasing/CKJHOrder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QtTest>

namespace {

// Plain C strings in ASCII, since typeLines reads them with fromLatin1. Quantity and price stay
// text so that they reach the grid as typed and are multiplied as Decimal, never passing through a
// double.
struct CkjhTypedLine {
    const char* goods;
    const char* quantity;
    const char* price;
};

} // namespace

// Each data row gets its own account set: init opens the fixture and cleanup closes it. The tests
// drive the real window through its actions and buttons, then compare what the database holds with
// what the message boxes recorded. The windows are locals of the test functions, so they are gone
// before cleanup closes the fixture.
class TestCkjhOrder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void orderLinesTakenThroughThePicker_data();
    void orderLinesTakenThroughThePicker();
    void auditAndUnAudit_data();
    void auditAndUnAudit();
    void unAuditOncePaidIsRefused();
    void secondReceiptOfAFinishedOrderIsRefused();
    void newDocumentProposesGoodsIn();
    void aCopyKeepsItsType();
    void returnWithTooLittleStockNamesTheGoods();
    void saveRefusals_data();
    void saveRefusals();
    void sourceButtonRefusals();
    void menuCommandOpensTheHandedNumber();

private:
    QSqlDatabase& db() { return fx.db(); }
    QString scalar(const QString& sql, const QVariantList& values = {}) { return fx.scalar(sql, values); }
    // The number is set before show, so the window already has it when it opens. With the default
    // empty number it opens with no document on it, which is how the tests here use it.
    std::unique_ptr<TfrmCKJHOrder> openWindow(const QString& number = {})
    {
        auto w = std::make_unique<TfrmCKJHOrder>();
        w->strMTableIDValue = number;
        w->show();
        return w;
    }
    // The audited order of the scenario: G1 10 at 10, G2 5 at 20 (amount 200).
    void insertOrder(const QString& no, const char* receivedG1 = "0")
    {
        // CheckFlag 1 marks the order as audited, the state in which the picker offers it. The
        // header amount of 200 is the sum of the two lines below, 100 and 100.
        ExecQuery(db(), "insert into JHOrder (OrderNo, OrderDate, SupplierNo, StoreNo, Amount, BuyAmount, CheckFlag, CheckMan) "
                        "values (?, now(), 'S', 'W', 200, 200, 1, '操作员001')",
                  {no});
        // The received quantity of G1 is bound as text, hence the cast to numeric. The number is
        // bound twice, once for each line, so the values must stay in the order number, received,
        // number.
        ExecQuery(db(), "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, UnitRate, OrigPrice, Price, BuyAmount, "
                        "TaxRate, TaxAmount, Amount, InStoreQty) values "
                        "(?, 1, 'G1', 10, 1, 10, 10, 100, 0, 0, 100, cast(? as numeric)), "
                        "(?, 2, 'G2', 5, 1, 20, 20, 100, 0, 0, 100, 0)",
                  {no, QString::fromLatin1(receivedG1), no});
    }
    // The next picker: the row of this number chosen.
    void chooseInNextPicker(const QString& orderNo)
    {
        // Counts the pickers a test expects; cleanup compares this with the count of dialogs that
        // really ran. The runner stays installed after its first dialog, so an unexpected second
        // one would also upset the balance.
        ++queued;
        // The order number is captured by value because the runner is called later, from the
        // button's click, when this function has long returned.
        BaseDataModalRunner() = [this, orderNo](QDialog* d) {
            ++ran;
            auto* picker = qobject_cast<TfrmRootSelectOrder*>(d);
            if (!picker)
                return int(QDialog::Rejected);
            // The dialog is shown without exec, so no event loop waits for a user and the lines
            // below can work the picker directly. The rows are counted only after show.
            d->show();
            pickerRows = picker->rowCount();
            for (int r = 0; r < picker->rowCount(); ++r) {
                picker->setCurrentRow(r);
                if (picker->currentValue(QStringLiteral("OrderNo")).toString() == orderNo) {
                    picker->btSelectClick();
                    break;
                }
            }
            // Accepted is returned whether or not a row matched. A number that was not on offer
            // therefore shows up in the caller's checks, such as pickerRows or the fields of the
            // document.
            d->hide();
            return int(QDialog::Accepted);
        };
    }
    // A new document taken from the order, saved; its number.
    QString receiveFromOrder(TfrmCKJHOrder& w, const QString& orderNo, bool collate)
    {
        // The order of steps matters: the source button refuses outside a new document and refuses
        // without a type, and the picker runner must be in place before the click that opens the
        // dialog.
        RUN_ACTION(w.bAdd);
        w.suiCmbInStoreType->setCurrentIndex(0);
        chooseInNextPicker(orderNo);
        w.bt->click();
        if (collate) {
            // Ticking the box makes a settlement account compulsory on save (see the "settlement
            // account" row of saveRefusals_data), so one is set here. Its code is the account
            // whose balance auditAndUnAudit reads.
            w.chkCollateMoney->click();
            FieldSignalHold hold(*w.dtsMain);
            w.dtsMain->setValue(QStringLiteral("RePayType"), QStringLiteral("0000000001"));
            w.dtsMain->setValue(QStringLiteral("RePayName"), QStringLiteral("现金"));
        }
        RUN_ACTION(w.bSave);
        return w.shownOrderNo();
    }
    // The lines typed into the grid by keys: goods code, quantity, price.
    void typeLines(TfrmCKJHOrder& w, const QList<CkjhTypedLine>& lines)
    {
        // A failed QVERIFY or QCOMPARE in here leaves only this helper. The test is marked as
        // failed, but the calling function carries on with its next step.
        int row = 0;
        for (const CkjhTypedLine& l : lines) {
            // The code is typed in lower case although the goods are stored as G1, so the line
            // also has to find its goods regardless of case.
            QVERIFY(testsupport::TypeGoodsLine(w.dbgDetail, row, QString::fromLatin1(l.goods).toLower(),
                                               QString::fromLatin1(l.quantity), QString::fromLatin1(l.price)));
            // The window must work out the amount itself from what was typed: 15 at 8 has to give
            // 120 in the line's Amount field.
            const Decimal amount = Decimal::fromString(QString::fromLatin1(l.quantity)) * Decimal::fromString(QString::fromLatin1(l.price));
            QCOMPARE(Decimal::fromVariant(w.dtsDetail->valueAt(row, w.dtsDetail->fieldIndex(QStringLiteral("Amount")))), amount);
            ++row;
        }
    }
    void setHeader(TfrmCKJHOrder& w, const char* supplier, const char* store)
    {
        // A null pointer becomes an empty QVariant, which clears the field; saveRefusals uses that
        // to leave out the supplier or the store.
        FieldSignalHold hold(*w.dtsMain);
        w.dtsMain->setValue(QStringLiteral("SupplierNo"), supplier ? QVariant(QString::fromLatin1(supplier)) : QVariant());
        w.dtsMain->setValue(QStringLiteral("StoreNo"), store ? QVariant(QString::fromLatin1(store)) : QVariant());
    }

    // Must stay declared before the two references below, which bind to its members during
    // construction. They refer to the smart pointers and not to the objects held, so they remain
    // valid when the fixture replaces those objects for the next test.
    PurchasingFixture fx;
    std::unique_ptr<TDMFM>& dm = fx.dm;
    std::unique_ptr<RecordingMessageBoxes>& boxes = fx.boxes;
    int queued = 0;
    int ran = 0;
    // -1 means that no picker ran, as opposed to 0 for a picker that opened empty.
    int pickerRows = -1;
};

void TestCkjhOrder::init()
{
    QVERIFY(fx.open());
    fx.addGoods();
    fx.addStore();
    fx.addSupplierS(false);
    // Ten pieces of G1 and none of G2 are the starting stock. Receiving the whole order later
    // gives 20 and 5, and the cash of 1000 is the base of the account checks.
    fx.addStock("G1", "W", 10);
    fx.setCash(1000);
    // Qt Test runs all functions on the same object, so counts left by an earlier test would
    // otherwise carry over into this one.
    queued = ran = 0;
    pickerRows = -1;
}

void TestCkjhOrder::cleanup()
{
    // A picker step queued but never run proves nothing.
    QCOMPARE(ran, queued);
    // Puts the ordinary exec back, so that the runner of this test, with its order number, does
    // not answer dialogs of the next.
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    fx.close();
}

void TestCkjhOrder::orderLinesTakenThroughThePicker_data()
{
    // receivedG1 is what the order already has in for G1. The other three columns are comma-joined
    // lists in line order, compared with Quantity, Amount and CKAmount of the saved lines.
    QTest::addColumn<QString>("receivedG1");
    QTest::addColumn<QString>("quantities");
    QTest::addColumn<QString>("amounts");
    QTest::addColumn<QString>("stockValues");
    // Nothing received yet: 10 at 10 and 5 at 20, so each line comes to 100.
    QTest::newRow("open order") << "0" << "10,5" << "100,100" << "100,100";
    // A partly received line offers only what is still open, valued at the order price.
    QTest::newRow("partly received") << "4" << "6,5" << "60,100" << "60,100";
    // With 10 of 10 received nothing of G1 is open, so only G2 remains: 5 at 20, amount 100.
    QTest::newRow("fully received line left out") << "10" << "5" << "100" << "100";
}

void TestCkjhOrder::orderLinesTakenThroughThePicker()
{
    QFETCH(QString, receivedG1);
    QFETCH(QString, quantities);
    QFETCH(QString, amounts);
    QFETCH(QString, stockValues);
    insertOrder(QStringLiteral("CG-1"), receivedG1.toLatin1().constData());
    // Orders that cannot be received are not offered.
    insertOrder(QStringLiteral("CG-STOP"));
    // This order is audited and wholly open like the first, so the stop flag alone can keep it out
    // of the picker. The row count of 1 below proves that it does.
    ExecPlain(db(), "update JHOrder set StopFlag = 1 where OrderNo = 'CG-STOP'");
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    w->suiCmbInStoreType->setCurrentIndex(0);
    chooseInNextPicker(QStringLiteral("CG-1"));
    w->bt->click();
    QCOMPARE(pickerRows, 1);
    // Choosing the order must fill the header as well: supplier, store and the number of the
    // source order, both in the data set and in the edits that show it.
    QCOMPARE(w->dtsMain->value(QStringLiteral("SupplierNo")).toString(), QStringLiteral("S"));
    QCOMPARE(w->dtsMain->value(QStringLiteral("StoreName")).toString(), QStringLiteral("总仓"));
    QCOMPARE(w->dtsMain->value(QStringLiteral("BillOrderNo")).toString(), QStringLiteral("CG-1"));
    QCOMPARE(w->suidbBuyOrder->text(), QStringLiteral("CG-1"));
    QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("suidbSupplier"))->text(), QStringLiteral("甲供应商"));
    QVERIFY(boxes->asked.isEmpty());

    const QString no = [&] {
        RUN_ACTION(w->bSave);
        return w->shownOrderNo();
    }();
    QVERIFY(!no.isEmpty());
    // The type is stored as a code and not as the combo index: index 0 is saved as 1, index 1 as
    // 2.
    QCOMPARE(scalar("select InOutTypeNo from CKJHCheck where OrderNo = ?", {no}), QStringLiteral("1"));
    // The cast to numeric(18,0) drops the decimal places, so the text compares as "10,5" whatever
    // scale the column has. The order by inside string_agg keeps the lines in a fixed sequence.
    QCOMPARE(scalar("select string_agg(Quantity::numeric(18,0)::text, ',' order by SerialNo) from CKJHCheckDetail where OrderNo = ?", {no}),
             quantities);
    QCOMPARE(scalar("select string_agg(Amount::numeric(18,0)::text, ',' order by SerialNo) from CKJHCheckDetail where OrderNo = ?", {no}),
             amounts);
    QCOMPARE(scalar("select string_agg(CKAmount::numeric(18,0)::text, ',' order by SerialNo) from CKJHCheckDetail where OrderNo = ?", {no}),
             stockValues);
    // Own line numbers from 1; the order line stays in the link columns.
    const int taken = int(quantities.split(',').size());
    QCOMPARE(scalar("select string_agg(SerialNo::text, ',' order by SerialNo) from CKJHCheckDetail where OrderNo = ?", {no}),
             taken == 2 ? QStringLiteral("1,2") : QStringLiteral("1"));
    QCOMPARE(scalar("select string_agg(RelatedOrderNo || ':' || OrderSerialNo, ',' order by SerialNo) from CKJHCheckDetail where OrderNo = ?", {no}),
             taken == 2 ? QStringLiteral("CG-1:1,CG-1:2") : QStringLiteral("CG-1:2"));
    QCOMPARE(scalar("select string_agg(Price::numeric(18,0)::text, ',' order by SerialNo) from CKJHCheckDetail where OrderNo = ?", {no}),
             taken == 2 ? QStringLiteral("10,20") : QStringLiteral("20"));
}

void TestCkjhOrder::auditAndUnAudit_data()
{
    // Both rows audit the same receipt of 200. Without the tick the supplier is owed 200 and the
    // cash stays at 1000; with it nothing is owed, the cash falls to 1000 - 200 = 800 and one
    // payment appears.
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QString>("needPay");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("payments");
    QTest::newRow("payable") << false << "200" << "1000" << "0";
    QTest::newRow("结款") << true << "0" << "800" << "1";
}

void TestCkjhOrder::auditAndUnAudit()
{
    QFETCH(bool, collate);
    QFETCH(QString, needPay);
    QFETCH(QString, account);
    QFETCH(QString, payments);
    insertOrder(QStringLiteral("CG-1"));
    auto w = openWindow();
    const QString no = receiveFromOrder(*w, QStringLiteral("CG-1"), collate);
    QVERIFY(!no.isEmpty());
    QCOMPARE(scalar("select CollateType from CKJHCheck where OrderNo = ?", {no}), collate ? QStringLiteral("1") : QStringLiteral("0"));
    // Drops the messages of the saving steps, so that the error check after the audit sees only
    // what the audit itself said.
    boxes->clear();
    RUN_ACTION(w->bCheck);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select CheckFlag from CKJHCheck where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(scalar("select Quantity from CKCurrStore where GoodsNo = 'G1' and StoreNo = 'W'"), QStringLiteral("20"));
    QCOMPARE(scalar("select Quantity from CKCurrStore where GoodsNo = 'G2' and StoreNo = 'W'"), QStringLiteral("5"));
    // The cost moves with the receipt and does not jump to the order price. A value of 9 fits an
    // average over old and new stock with the old ten at 8: (10 x 8 + 10 x 10) / 20.
    QCOMPARE(scalar("select CostPrice from JBGoods where GoodsNo = 'G1'"), QStringLiteral("9"));
    // The audit writes the received quantities back to the order lines. With 10 of 10 and 5 of 5
    // in, the order counts as finished.
    QCOMPARE(scalar("select string_agg(InStoreQty::numeric(18,0)::text, ',' order by SerialNo) from JHOrderDetail where OrderNo = 'CG-1'"),
             QStringLiteral("10,5"));
    QCOMPARE(scalar("select FinishFlag from JHOrder where OrderNo = 'CG-1'"), QStringLiteral("1"));
    QCOMPARE(scalar("select NeedPay from JBSupplier where SupplierNo = 'S'"), needPay);
    QCOMPARE(scalar("select Amount from JBAccountDetail where AccSubjectNo = '0000000001'"), account);
    QCOMPARE(scalar("select count(*) from JHPay"), payments);
    // The generated payment and the receipt must agree: the payment is for the full 200, the
    // receipt shows 200 as paid and carries the payment's number.
    if (collate) {
        QCOMPARE(scalar("select Amount from JHPay"), QStringLiteral("200"));
        QCOMPARE(scalar("select PayAmount from CKJHCheck where OrderNo = ?", {no}), QStringLiteral("200"));
        QCOMPARE(scalar("select JHPayOrderNo from CKJHCheck where OrderNo = ?", {no}), scalar("select OrderNo from JHPay"));
    }
    // isVisibleTo asks whether the mark would show if the window did, so the result does not
    // depend on the window really being on screen.
    QVERIFY(w->imgCheck->isVisibleTo(w.get()));
    QVERIFY(!w->suiCmbInStoreType->isEnabled());
    QCOMPARE(w->chkCollateMoney->isChecked(), collate);

    // Un-audit takes it all back, the generated payment with it.
    boxes->clear();
    RUN_ACTION(w->bUnCheck);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    // Coalesce lets a flag that is null count as not audited, the same as 0.
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from CKJHCheck where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(scalar("select Quantity from CKCurrStore where GoodsNo = 'G1' and StoreNo = 'W'"), QStringLiteral("10"));
    QCOMPARE(scalar("select string_agg(InStoreQty::numeric(18,0)::text, ',' order by SerialNo) from JHOrderDetail where OrderNo = 'CG-1'"),
             QStringLiteral("0,0"));
    QCOMPARE(scalar("select NeedPay from JBSupplier where SupplierNo = 'S'"), QStringLiteral("0"));
    QCOMPARE(scalar("select Amount from JBAccountDetail where AccSubjectNo = '0000000001'"), QStringLiteral("1000"));
    QCOMPARE(scalar("select count(*) from JHPay"), QStringLiteral("0"));
}

void TestCkjhOrder::unAuditOncePaidIsRefused()
{
    insertOrder(QStringLiteral("CG-1"));
    auto w = openWindow();
    const QString no = receiveFromOrder(*w, QStringLiteral("CG-1"), false);
    RUN_ACTION(w->bCheck);
    // A supplier payment settled part of it.
    ExecQuery(db(), "update CKJHCheck set PayAmount = 50 where OrderNo = ?", {no});
    boxes->clear();
    emit w->bUnCheck->execute();
    // The refusal has to come as information and not as an error, and the checks after it confirm
    // that the audit stands: stock still 20, payable still 200.
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QStringLiteral("该单已结款，不能反审核。")});
    QVERIFY(boxes->messagesOfKind(mbkError).isEmpty());
    QCOMPARE(scalar("select CheckFlag from CKJHCheck where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(scalar("select Quantity from CKCurrStore where GoodsNo = 'G1' and StoreNo = 'W'"), QStringLiteral("20"));
    QCOMPARE(scalar("select NeedPay from JBSupplier where SupplierNo = 'S'"), QStringLiteral("200"));
}

void TestCkjhOrder::secondReceiptOfAFinishedOrderIsRefused()
{
    insertOrder(QStringLiteral("CG-1"));
    auto w = openWindow();
    // Two receipts of the whole order saved before either is audited.
    const QString first = receiveFromOrder(*w, QStringLiteral("CG-1"), false);
    const QString second = receiveFromOrder(*w, QStringLiteral("CG-1"), false);
    QVERIFY(!first.isEmpty() && !second.isEmpty() && first != second);
    // One window serves both documents: setting the number and calling ReloadBill switches it to
    // the given receipt, and the next audit acts on that one.
    w->strMTableIDValue = first;
    w->ReloadBill();
    RUN_ACTION(w->bCheck);
    QCOMPARE(scalar("select FinishFlag from JHOrder where OrderNo = 'CG-1'"), QStringLiteral("1"));
    w->strMTableIDValue = second;
    w->ReloadBill();
    boxes->clear();
    RUN_ACTION(w->bCheck);
    // What the order stands on is told, not reported as a failure.
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QStringLiteral("该单引用的采购订单已完成。不能再入库！")});
    QVERIFY(boxes->messagesOfKind(mbkError).isEmpty());
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from CKJHCheck where OrderNo = ?", {second}), QStringLiteral("0"));
    // Still 20, the result of the first audit alone; a second receipt let through would have made
    // it 30.
    QCOMPARE(scalar("select Quantity from CKCurrStore where GoodsNo = 'G1' and StoreNo = 'W'"), QStringLiteral("20"));
}

void TestCkjhOrder::newDocumentProposesGoodsIn()
{
    auto w = openWindow();
    QCOMPARE(w->suiCmbInStoreType->currentIndex(), -1);   // nothing shown
    RUN_ACTION(w->bAdd);
    QCOMPARE(w->suiCmbInStoreType->currentText(), QStringLiteral("采购收货"));
    QVERIFY(w->suiCmbInStoreType->isEnabled());
    // Saved as it was proposed: goods in.
    setHeader(*w, "S", "W");
    typeLines(*w, {{"G1", "2", "10"}});
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select InOutTypeNo from CKJHCheck where OrderNo = ?", {no}), QStringLiteral("1"));
}

void TestCkjhOrder::aCopyKeepsItsType()
{
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    // Index 1 differs from the type a new document proposes, so the check after copying can tell a
    // copied type from a proposed one.
    w->suiCmbInStoreType->setCurrentIndex(1);   // 采购退回
    setHeader(*w, "S", "W");
    typeLines(*w, {{"G1", "2", "10"}});
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    RUN_ACTION(w->bCopy);
    // The new document proposes goods in; the copy shows the copied type instead.
    QCOMPARE(w->suiCmbInStoreType->currentText(), QStringLiteral("采购退回"));
    RUN_ACTION(w->bSave);
    const QString copy = w->shownOrderNo();
    // The copy must be saved under a number of its own; with the same number the type check below
    // would merely read the original again.
    QVERIFY2(!copy.isEmpty() && copy != no, qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select InOutTypeNo from CKJHCheck where OrderNo = ?", {copy}), QStringLiteral("2"));
}

void TestCkjhOrder::returnWithTooLittleStockNamesTheGoods()
{
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    w->suiCmbInStoreType->setCurrentIndex(1);
    setHeader(*w, "S", "W");
    // 15 pieces against a stock of 10. Saving is allowed all the same, since the stock is tested
    // at the audit.
    typeLines(*w, {{"G1", "15", "8"}});
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY(!no.isEmpty());
    QCOMPARE(scalar("select InOutTypeNo from CKJHCheck where OrderNo = ?", {no}), QStringLiteral("2"));
    boxes->clear();
    RUN_ACTION(w->bCheck);
    const QStringList errors = boxes->messagesOfKind(mbkError);
    // Exactly one error, and it must contain the goods name, so that the user can tell which line
    // is short. Stock and payable must be as they were before the attempt.
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("商品一")), qPrintable(errors.first()));
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from CKJHCheck where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(scalar("select Quantity from CKCurrStore where GoodsNo = 'G1' and StoreNo = 'W'"), QStringLiteral("10"));
    QCOMPARE(scalar("select NeedPay from JBSupplier where SupplierNo = 'S'"), QStringLiteral("0"));
    // Within the stock, the goods go back and the payable falls.
    ExecQuery(db(), "update CKJHCheckDetail set Quantity = 4, BuyAmount = 32, Amount = 32 where OrderNo = ?", {no});
    ExecQuery(db(), "update CKJHCheck set Amount = 32 where OrderNo = ?", {no});
    w->ReloadBill();
    boxes->clear();
    RUN_ACTION(w->bCheck);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    // The return takes 4 from 10 and leaves 6. The payable started at 0, so it goes below zero, to
    // -32.
    QCOMPARE(scalar("select Quantity from CKCurrStore where GoodsNo = 'G1' and StoreNo = 'W'"), QStringLiteral("6"));
    QCOMPARE(scalar("select NeedPay from JBSupplier where SupplierNo = 'S'"), QStringLiteral("-32"));
}

void TestCkjhOrder::saveRefusals_data()
{
    // Each row leaves out one thing and names the message it must bring. Everything else is filled
    // in, so no other refusal can answer in its place.
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("box");
    QTest::newRow("supplier") << "supplier" << "【供应商】不能为空！";
    QTest::newRow("store") << "store" << "【仓库】不能为空！";
    QTest::newRow("in/out type") << "type" << "请选择【入库类型】";
    QTest::newRow("lines") << "lines" << "单据明细不能为空！";
    QTest::newRow("settlement account") << "account" << "货款结清或预付时，请选择结算帐户";
}

void TestCkjhOrder::saveRefusals()
{
    QFETCH(QString, missing);
    QFETCH(QString, box);
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    // Adding a document already proposes a type, so for the "type" row it has to be taken away
    // again with -1.
    w->suiCmbInStoreType->setCurrentIndex(missing == "type" ? -1 : 0);
    setHeader(*w, missing == "supplier" ? nullptr : "S", missing == "store" ? nullptr : "W");
    if (missing != "lines")
        typeLines(*w, {{"G1", "1", "8"}});
    if (missing == "account")
        w->chkCollateMoney->click();
    boxes->clear();
    RUN_ACTION(w->bSave);
    // Comparing the whole list also rules out a second message after the first. The count below
    // confirms that a refused save leaves no receipt behind.
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{box});
    QCOMPARE(w->toolbarKind(), 1);
    QCOMPARE(scalar("select count(*) from CKJHCheck"), QStringLiteral("0"));
}

void TestCkjhOrder::sourceButtonRefusals()
{
    auto w = openWindow();
    // Browsing: no source can be taken.
    boxes->clear();
    // QPushButton::click does nothing on a disabled button. Enabling it by force lets the click
    // reach the handler, whose own refusal is what is tested.
    w->bt->setEnabled(true);
    w->bt->click();
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{QStringLiteral("单据不是新增单据，不能选单号")});
    // A new document without its type.
    RUN_ACTION(w->bAdd);
    // The proposed type is cleared first, otherwise the button would go on to the picker. None is
    // queued in this test, because both refusals must come before any dialog opens.
    w->suiCmbInStoreType->setCurrentIndex(-1);
    boxes->clear();
    w->bt->click();
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{QStringLiteral("请选择【入库类型】")});
    QCOMPARE(w->dtsDetail->value(QStringLiteral("GoodsNo")).toString(), QString());
}

void TestCkjhOrder::menuCommandOpensTheHandedNumber()
{
    insertOrder(QStringLiteral("CG-1"));
    QString no;
    {
        // The inner block destroys the first window before the second is made, so the document
        // shown later can only come from the saved data.
        auto w = openWindow();
        no = receiveFromOrder(*w, QStringLiteral("CG-1"), false);
    }
    const WindowFactory factory = WindowFactoryFor(QStringLiteral("TfrmCKJHOrder"));
    QVERIFY(bool(factory));
    // The factory gets no parent, so the unique_ptr is the sole owner of the window.
    std::unique_ptr<QWidget> opened(factory(nullptr, WindowHandOver::forBill(no)));
    auto* w = qobject_cast<TfrmCKJHOrder*>(opened.get());
    QVERIFY(w);
    w->show();
    QCOMPARE(w->shownOrderNo(), no);
    QCOMPARE(w->suiCmbInStoreType->currentIndex(), 0);
    // A saved document that is merely opened shows its type but does not let it be changed.
    QVERIFY(!w->suiCmbInStoreType->isEnabled());
    // Checks only that a factory is registered under this name; no such window is opened.
    QVERIFY(bool(WindowFactoryFor(QStringLiteral("TfrmJHExpense"))));
}

// Supplies main for this test program. The moc file is included after it because the Q_OBJECT
// class is declared in a .cpp file and not in a header.
BRIMTEK_QTEST_MAIN(TestCkjhOrder)
#include "tst_ckjhorder.moc"
