// The sales return window over a fresh account set: customer C, account 现金 at 0,
// goods G at cost 60 and G2 at cost 5 in store W, and an audited sales order O1 of
// G 10 at 100 with tax 17 (1,170) whose line 2 was delivered in full while line 1 (G2)
// was not. The return takes its lines from the order through the window's order picker
// and is audited with each settlement choice.
#include "ActionRun.h"
#include "BaseData.h"
#include "CurrentSession.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Main/MainCommands.h"
#include "GridTyping.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "RootSelectOrder.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"
#include "posting/SalesPostings.h"
#include "sales/SaleReturnOrder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Drives the sales return window from picking an order to auditing the return, and compares the
// resulting database figures. Each test seeds one audited order with auditedOrder, opens a window,
// and lets takeOrder or saveReturn work the buttons as an operator would. Dialogs never block:
// init replaces the modal runner with one that answers each dialog from the pickerSteps queue, so
// a step must be queued before the click that opens its dialog. Results are read back as short
// texts through scalar, figures and lines, which keeps the expected values in the data tables
// readable.
class TestSaleReturn : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void commandOpensTheWindowOnAHandedNumber();
    void takesWhatWasDeliveredOnTheOrdersLineNumbers();
    void orderWithNothingDeliveredGivesNoLines();
    void linesAreTakenOnlyIntoANewReturn();
    void checksBeforeSaving_data();
    void checksBeforeSaving();
    void auditBySettlementChoice_data();
    void auditBySettlementChoice();
    void aSecondReturnProposesNothing();
    void moreThanDeliveredIsRefused();
    void queryOpensTheReturnPicker();

private:
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    // Returns one value as comparable text. Numbers are normalized, so a stored 1170.00 reads
    // "1170", and a missing row and a null both read "null".
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (!v.isValid() || v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    QString stock() { return scalar("select coalesce(sum(Quantity), 0) from CKCurrStore where StoreNo = 'W' and GoodsNo = 'G'"); }
    // Stock of G, receivable, advance and account in one text.
    QString figures()
    {
        // Right after init this reads "15/1170/300/1170", the starting point from which the audit
        // expectations are worked out.
        return stock() + QLatin1Char('/') + scalar("select trim_scale(coalesce(NeedRecive, 0)) from JBClient where ClientNo = 'C'") +
               QLatin1Char('/') + scalar("select trim_scale(coalesce(AdvanceAmount, 0)) from JBClient where ClientNo = 'C'") +
               QLatin1Char('/') + scalar("select trim_scale(coalesce(Amount, 0)) from JBAccountDetail where AccSubjectNo = 'A1'");
    }
    // The window's goods lines: "serial:goods quantity amount <-order/line".
    QString lines(TfrmSaleReturnOrder& w)
    {
        QStringList out;
        for (int r = 0; r < w.dtsDetail->recordCount(); ++r) {
            auto value = [&](const char* f) { return w.dtsDetail->valueAt(r, w.dtsDetail->fieldIndex(QLatin1String(f))); };
            const QString goods = value("GoodsNo").toString();
            // Rows without goods are skipped, so blank grid rows do not count as lines.
            if (goods.isEmpty())
                continue;
            auto num = [&](const char* f) {
                const QVariant v = value(f);
                return v.isNull() ? QStringLiteral("null") : Decimal::fromVariant(v).normalized().toNormalizedString();
            };
            // The order's second line comes out as "2:G 10 1170 <-O1/2". A line typed by hand has
            // no order reference, so its last part shows no order number.
            out << QStringLiteral("%1:%2 %3 %4 <-%5/%6")
                       .arg(num("SerialNo"), goods, num("Quantity"), num("Amount"), value("RelateOrderNo").toString(),
                            num("OrderSerialNo"));
        }
        return out.join(QStringLiteral(", "));
    }
    // Order O1: line 1 G2 3 at 10 (nothing delivered), line 2 G 10 at 100 tax 17,
    // audited plain; the delivered quantity of line 2 as given.
    void auditedOrder(const QString& delivered)
    {
        // The header agrees with its two lines: net 30 + 1000 = 1030, tax 0 + 170 = 170, total
        // 1200, and cost 15 + 600 = 615.
        ExecPlain(db(), "insert into XSOrder (OrderNo, OrderDate, ClientNo, StoreNo, SettleTypeFlag, Amount, SaleAmount, TaxAmount, "
                        "CKAmount, Operator) values ('O1', now(), 'C', 'W', 0, 1200, 1030, 170, 615, 'clerk');"
                        "insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, OrigPrice, Price, DisCount, "
                        "SaleAmount, TaxRate, TaxAmount, Amount, CKPrice, CKAmount, Unit, UnitRate) values "
                        "('O1', 1, 'G2', 'W', 3, 10, 10, 100, 30, 0, 0, 30, 5, 15, '个', 1), "
                        "('O1', 2, 'G', 'W', 10, 100, 100, 100, 1000, 17, 170, 1170, 60, 600, '个', 1)");
        const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmSaleOrder"));
        // The order is audited by the posting service itself, with the steps registered for its
        // kind, so it carries the state a real audit leaves.
        const PostingResult r = PostingService(CurrentSession()).audit(kind, QStringLiteral("O1"), StepsOf(kind));
        QVERIFY2(r.ok, qPrintable(r.text));
        // The delivered quantity is written straight into the order line after the audit. No goods
        // delivered document is created and the stock of G stays at the 15 from init, which the
        // expected figures rely on.
        ExecQuery(db(), "update XSOrderDetail set OutStoreQty = ? where OrderNo = 'O1' and SerialNo = 2", {delivered});
    }
    std::unique_ptr<TfrmSaleReturnOrder> openWindow(const QString& number = {})
    {
        auto w = std::make_unique<TfrmSaleReturnOrder>();
        // The number must be in place before show; with the default empty number the window is
        // opened on no particular return.
        w->strMTableIDValue = number;
        w->show();
        return w;
    }
    // "..." beside the order number, the picker answered by choosing the order shown.
    void takeOrder(TfrmSaleReturnOrder& w, const QString& orderNo)
    {
        bool ran = false;
        // The step holds references to ran and orderNo. That works because the click below runs
        // the dialog, and with it this step, before takeOrder returns.
        pickerSteps << [&](TfrmRootSelectOrder* picker) {
            QVERIFY(picker);
            ran = true;
            QCOMPARE(picker->metaObject()->className(), "TfrmSelectSOrder");
            QCOMPARE(picker->rowCount(), 1);
            QCOMPARE(picker->currentValue(QStringLiteral("OrderNo")).toString(), orderNo);
            picker->btSelect->click();
        };
        w.bt->click();
        // Without this check a click that opened no picker would pass unnoticed here, as the
        // comparisons inside the step would not have run.
        QVERIFY(ran);
    }
    QCheckBox* settleBox(TfrmSaleReturnOrder& w, int settle)
    {
        // Choice 0 means no box at all and gives nullptr, which saveReturn tests before clicking.
        return settle == 1 ? w.chkSelectStore : settle == 2 ? w.chkSelectPay : settle == 3 ? w.chkSelectPayNStore : nullptr;
    }
    // A new return taking the order's lines, with the settlement choice; then "保存".
    QString saveReturn(TfrmSaleReturnOrder& w, int settle, const QString& pre = {})
    {
        RUN_ACTION(w.bAdd);
        takeOrder(w, QStringLiteral("O1"));
        if (QCheckBox* box = settleBox(w, settle))
            box->click();
        // The amount is typed key by key into the edit, so it takes the same way into the record
        // as an operator's input.
        if (!pre.isEmpty())
            QTest::keyClicks(w.suidbPreAmount, pre);
        // Only choices 2 and 3 move money on the account, so only they are given the settlement
        // account A1.
        if (settle == 2 || settle == 3)
            w.dtsMain->setValue(QStringLiteral("RePayType"), QStringLiteral("A1"));
        RUN_ACTION(w.bSave);
        // Callers take an empty number as a failed save and print the recorded messages.
        return w.shownOrderNo();
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    // One entry answers one dialog, in the order in which the dialogs open.
    QList<std::function<void(TfrmRootSelectOrder*)>> pickerSteps;
};

void TestSaleReturn::init()
{
    // As db() reaches into dm, the module has to exist before the connection is made.
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    // These amounts are the base of all expected figures: 15 of G in stock, 1170 receivable, 300
    // advance and 1170 on account A1. G2 gets no stock row.
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit, StopFlag) values "
                    "('G', 'g', '商品G', 60, '个', 0), ('G2', 'g2', '商品二', 5, '个', 0);"
                    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', '总仓');"
                    "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, AdvanceAmount) "
                    "values ('C', 'c', '甲客户', 1170, 300);"
                    "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
                    "values ('A1', '1001', '现金', 1170);"
                    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', 'W', 15)");
    InstallDocumentWindows();
    pickerSteps.clear();
    // Dialogs are shown without an event loop of their own: the runner shows the dialog, hands it
    // to the next queued step and returns its result. With an empty queue the dialog is simply
    // left as rejected. The cast gives the step a null pointer if the dialog is no order picker,
    // which is why steps verify their argument.
    BaseDataModalRunner() = [this](QDialog* d) {
        // Set before the step runs, so that a dialog nobody accepts counts as cancelled while a
        // choice made by the step is kept.
        d->setResult(QDialog::Rejected);
        d->show();
        if (!pickerSteps.isEmpty())
            pickerSteps.takeFirst()(qobject_cast<TfrmRootSelectOrder*>(d));
        if (d->isVisible())
            d->hide();
        return d->result();
    };
}

void TestSaleReturn::cleanup()
{
    // A leftover step means that a dialog the test counted on was not opened.
    QVERIFY2(pickerSteps.isEmpty(), "a queued picker step never ran");
    // The runner from init captures this test object, so the ordinary exec is put back for
    // whatever runs dialogs later.
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestSaleReturn::commandOpensTheWindowOnAHandedNumber()
{
    auditedOrder(QStringLiteral("10"));
    auto first = openWindow();
    const QString no = saveReturn(*first, 0);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // The window is made by the registered factory from its class name, the way a command opens
    // it, with the saved number handed over. The unique_ptr owns the resulting widget.
    std::unique_ptr<QWidget> shown(WindowFactoryFor(QStringLiteral("TfrmSaleReturnOrder"))(nullptr, WindowHandOver::forBill(no)));
    auto* w = qobject_cast<TfrmSaleReturnOrder*>(shown.get());
    QVERIFY(w);
    w->show();
    QCOMPARE(w->shownOrderNo(), no);
    QCOMPARE(w->windowTitle(), QStringLiteral("销售退回单"));
    QCOMPARE(w->suidbClient->text(), QStringLiteral("甲客户"));
    QCOMPARE(w->suidbSaleOrder->text(), QStringLiteral("O1"));
}

void TestSaleReturn::takesWhatWasDeliveredOnTheOrdersLineNumbers()
{
    auditedOrder(QStringLiteral("10"));
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    takeOrder(*w, QStringLiteral("O1"));
    QCOMPARE(lines(*w), QStringLiteral("2:G 10 1170 <-O1/2"));
    QCOMPARE(w->dtsMain->fieldByName(QStringLiteral("ClientNo")).asString(), QStringLiteral("C"));
    QCOMPARE(w->suidbClient->text(), QStringLiteral("甲客户"));
    QCOMPARE(w->suidbStoreName->text(), QStringLiteral("总仓"));
    QCOMPARE(w->suidbSaleOrder->text(), QStringLiteral("O1"));
    QCOMPARE(w->suidbMemo->text(), QStringLiteral("由销售订单《O1》生成"));
    // A line added afterwards continues after the highest line number.
    QVERIFY(testsupport::TypeGoodsLine(w->dbgDetail, 1, QStringLiteral("g2"), QStringLiteral("1"), QStringLiteral("10")));
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // The typed line gets 2 + 1 = 3 and carries no order reference, so nothing follows its arrow
    // but the slash.
    QCOMPARE(scalar("select string_agg(concat(SerialNo, ':', GoodsNo, '<-', coalesce(RelateOrderNo, ''), '/', "
                    "coalesce(OrderSerialNo::text, '')), ', ' order by SerialNo) from XSReOrderDetail where OrderNo = ?", {no}),
             QStringLiteral("2:G<-O1/2, 3:G2<-/"));
    // 1170 from the order plus 10 for the typed line gives 1180.
    QCOMPARE(scalar("select concat(ReturnOrderNo, '/', trim_scale(Amount)) from XSReOrder where OrderNo = ?", {no}),
             QStringLiteral("O1/1180"));
}

void TestSaleReturn::orderWithNothingDeliveredGivesNoLines()
{
    auditedOrder(QStringLiteral("0"));
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    // Earlier messages are dropped so that the comparison sees only what taking the order
    // produced.
    boxes->clear();
    takeOrder(*w, QStringLiteral("O1"));
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QStringLiteral("该销售订单商品未出库！")});
    QCOMPARE(lines(*w), QString());
    // The header is the order's all the same.
    QCOMPARE(w->suidbSaleOrder->text(), QStringLiteral("O1"));
}

void TestSaleReturn::linesAreTakenOnlyIntoANewReturn()
{
    auditedOrder(QStringLiteral("10"));
    auto w = openWindow();
    const QString no = saveReturn(*w, 0);
    QVERIFY(!no.isEmpty());
    // Editing a saved return must not allow taking an order again. No picker step is queued here,
    // since the refusal is expected in place of the picker.
    RUN_ACTION(w->bEdit);
    boxes->clear();
    w->bt->click();
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{QStringLiteral("单据不是新增单据，不能选单号")});
}

void TestSaleReturn::checksBeforeSaving_data()
{
    QTest::addColumn<int>("settle");
    QTest::addColumn<QString>("pre");
    QTest::addColumn<bool>("accountGiven");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("focused");
    // The account is given in this row, so the missing amount is the only thing left to refuse.
    QTest::newRow("预收 without amount") << 2 << "" << true << "预收时，请选输入预收金额" << "suidbPreAmount";
    // The amount is given here, which leaves the account as the only gap.
    QTest::newRow("预收 without account") << 2 << "300" << false << "货款结清或预付时，请选择结算帐户" << "suidbRePayType";
    // Choice 3 needs no advance amount, so only the account is asked for.
    QTest::newRow("货款结清 without account") << 3 << "" << false << "货款结清或预付时，请选择结算帐户" << "suidbRePayType";
}

void TestSaleReturn::checksBeforeSaving()
{
    QFETCH(int, settle);
    QFETCH(QString, pre);
    QFETCH(bool, accountGiven);
    QFETCH(QString, refusal);
    QFETCH(QString, focused);
    auditedOrder(QStringLiteral("10"));
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    takeOrder(*w, QStringLiteral("O1"));
    // The rows use choices 2 and 3 only, so settleBox returns a box and the pointer can be used
    // directly.
    settleBox(*w, settle)->click();
    if (!pre.isEmpty())
        QTest::keyClicks(w->suidbPreAmount, pre);
    if (accountGiven)
        w->dtsMain->setValue(QStringLiteral("RePayType"), QStringLiteral("A1"));
    boxes->clear();
    RUN_ACTION(w->bSave);
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{refusal});
    // A refused save must leave no header behind.
    QCOMPARE(scalar("select count(*) from XSReOrder"), QStringLiteral("0"));
    QVERIFY(w->focusWidget());
    // The refusal also moves the focus to the field to be filled in; the widget is identified by
    // its object name.
    QCOMPARE(w->focusWidget()->objectName(), focused);
    // The customer comes first, as on the order.
    w->dtsMain->setValue(QStringLiteral("ClientNo"), QVariant());
    boxes->clear();
    RUN_ACTION(w->bSave);
    // The settlement gap from before is still open, yet only the customer is reported, so the
    // customer check runs ahead of the settlement checks and stops the save.
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{QStringLiteral("【客户】不能为空！")});
}

void TestSaleReturn::auditBySettlementChoice_data()
{
    QTest::addColumn<int>("settle");
    QTest::addColumn<QString>("after");      // stock/receivable/advance/account
    QTest::addColumn<QString>("delivery");   // generated goods delivered: type/collate/paid/amount
    QTest::addColumn<QString>("receipt");    // generated receipt: pay type/amount/lines
    QTest::addColumn<QString>("returned");   // ReturnQty of the order's line
    // Without a choice the audit only marks the return: all figures stay as seeded and no document
    // is generated.
    QTest::newRow("none") << 0 << "15/1170/300/1170" << "" << "" << "0";
    // Goods come back, 15 + 10 = 25, and the receivable falls by the full amount, 1170 - 1170 = 0.
    // No money moves, so the paid part is 0 and there is no receipt.
    QTest::newRow("清货") << 1 << "25/0/300/1170" << "2/0/0/1170" << "" << "10";
    // Only the advance is paid back: 300 - 300 = 0, and the account falls to 1170 - 300 = 870. The
    // receipt is negative and has no lines, and stock is untouched.
    QTest::newRow("预收") << 2 << "15/1170/0/870" << "" << "2/-300/0" << "0";
    // Goods come back and the money is paid out at once, so the account drops to 1170 - 1170 = 0
    // while the receivable stays at 1170. The delivery is already settled, with -1170 paid, and
    // the receipt has one line.
    QTest::newRow("货款结清") << 3 << "25/1170/300/0" << "2/1/-1170/1170" << "1/-1170/1" << "10";
}

void TestSaleReturn::auditBySettlementChoice()
{
    QFETCH(int, settle);
    QFETCH(QString, after);
    QFETCH(QString, delivery);
    QFETCH(QString, receipt);
    QFETCH(QString, returned);
    auditedOrder(QStringLiteral("10"));
    auto w = openWindow();
    // Only choice 2 takes an advance amount; the other rows leave that field alone.
    const QString no = saveReturn(*w, settle, settle == 2 ? QStringLiteral("300") : QString());
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    boxes->clear();
    RUN_ACTION(w->bCheck);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from XSReOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(figures(), after);
    QCOMPARE(scalar("select trim_scale(coalesce(ReturnQty, 0)) from XSOrderDetail where OrderNo = 'O1' and SerialNo = 2"), returned);
    // The join asks for the link in both directions, the return naming the delivery and the
    // delivery naming the return. With no match string_agg gives null, which coalesce turns into
    // the empty text that some rows expect.
    QCOMPARE(scalar("select coalesce(string_agg(concat(c.InOutTypeNo, '/', c.CollateType, '/', trim_scale(c.PayAmount), '/', "
                    "trim_scale(c.Amount)), ','), '') from CKXSCheck c join XSReOrder o on o.CKXSCheckOrderNo = c.OrderNo "
                    "and c.BillOrderNo = o.OrderNo where o.OrderNo = ?", {no}),
             delivery);
    QCOMPARE(scalar("select coalesce(string_agg(concat(r.PayType, '/', trim_scale(r.Amount), '/', "
                    "(select count(*) from XSReceiveDetail d where d.OrderNo = r.OrderNo)), ','), '') "
                    "from XSReceive r join XSReOrder o on o.XSReceiveOrderNo = r.OrderNo where o.OrderNo = ?", {no}),
             receipt);
    // Asked relative to the window, so the mark counts as shown even if the window itself is not
    // on screen.
    QVERIFY(w->imgCheck->isVisibleTo(w.get()));
}

void TestSaleReturn::aSecondReturnProposesNothing()
{
    auditedOrder(QStringLiteral("10"));
    auto w = openWindow();
    const QString no = saveReturn(*w, 1);
    QVERIFY(!no.isEmpty());
    RUN_ACTION(w->bCheck);
    // The first return has used up the whole delivered quantity: 10 delivered less 10 returned
    // leaves 0 to propose.
    QCOMPARE(scalar("select trim_scale(ReturnQty) from XSOrderDetail where OrderNo = 'O1' and SerialNo = 2"), QStringLiteral("10"));
    auto second = openWindow();
    RUN_ACTION(second->bAdd);
    boxes->clear();
    takeOrder(*second, QStringLiteral("O1"));
    QCOMPARE(lines(*second), QString());
    // A line returned in full is reported with the same message as an order that was never
    // delivered.
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QStringLiteral("该销售订单商品未出库！")});
}

void TestSaleReturn::moreThanDeliveredIsRefused()
{
    auditedOrder(QStringLiteral("10"));
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    takeOrder(*w, QStringLiteral("O1"));
    // Choice 1 brings the goods back. Without a choice the audit leaves ReturnQty alone, as the
    // settlement table shows, so the limit would not come into play.
    w->chkSelectStore->click();
    w->dtsDetail->setRecNo(0);
    w->dtsDetail->edit();
    // One more than the 10 delivered. Saving still accepts it; the limit is enforced at the audit.
    w->dtsDetail->setValue(QStringLiteral("Quantity"), QStringLiteral("11"));
    w->dtsDetail->post();
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    boxes->clear();
    RUN_ACTION(w->bCheck);
    QCOMPARE(boxes->messagesOfKind(mbkError).size(), 1);
    // The refused audit must leave no trace: the return stays unaudited, the order line shows
    // nothing returned, the figures are those from init and no delivery has been generated.
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from XSReOrder where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(scalar("select trim_scale(coalesce(ReturnQty, 0)) from XSOrderDetail where OrderNo = 'O1' and SerialNo = 2"),
             QStringLiteral("0"));
    QCOMPARE(figures(), QStringLiteral("15/1170/300/1170"));
    QCOMPARE(scalar("select count(*) from CKXSCheck"), QStringLiteral("0"));
}

void TestSaleReturn::queryOpensTheReturnPicker()
{
    auditedOrder(QStringLiteral("10"));
    auto w = openWindow();
    const QString no = saveReturn(*w, 0);
    QVERIFY(!no.isEmpty());
    RUN_ACTION(w->bAdd);
    // The new return is abandoned before the query, and the single row expected in the picker
    // shows that it left nothing behind.
    RUN_ACTION(w->bCancel);
    bool ran = false;
    pickerSteps << [&](TfrmRootSelectOrder* picker) {
        QVERIFY(picker);
        ran = true;
        QCOMPARE(picker->metaObject()->className(), "TfrmSelectReSOrder");
        QCOMPARE(picker->rowCount(), 1);
        picker->btSelect->click();
    };
    RUN_ACTION(w->bQuery);
    QVERIFY(ran);
    // Choosing the row brings the saved return back into the window.
    QCOMPARE(w->shownOrderNo(), no);
}

BRIMTEK_QTEST_MAIN(TestSaleReturn)
#include "tst_salereturn.moc"
