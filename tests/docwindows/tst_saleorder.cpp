// The sales order window over a fresh account set, driven as the operator drives it:
// customer C (receivable 0), account 现金 at 0, goods G at cost 60 with 25 in store W;
// an order of G 10 at 100 with tax 17 (1,170, cost 600) saved and audited with each
// settlement choice, reversed and un-audited, the refusals of the window, the
// below-cost test and the customer's credit labels.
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
#include "sales/SaleOrder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// Values are kept as text because they are typed into grid cells. The pointers own nothing, so the
// characters behind them must live until typeLines has run; string literals do, built strings need
// a named buffer. goods holds the code the operator types ("g"), not the number stored in the
// tables ("G").
struct SaleOrderLine {
    const char* goods;
    const char* quantity;
    const char* price;
};

// The default order: 10 x 100 = 1000 before tax, 170 tax at 17 percent, 1170 in all, and 10 x 60 =
// 600 at cost. The expected figures in most tests come from this one line, so changing it means
// recalculating them.
const QList<SaleOrderLine> kSaleOrderLines{{"g", "10", "100"}};

} // namespace

// The tests share one path: openWindow, saveOrder with a settlement choice, an action on the
// window, then a comparison of both the database rows and what the window shows. Qt Test calls
// init and cleanup around each test function and each data row, so the members below are rebuilt
// every time and no test depends on another's orders.
class TestSaleOrder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void commandOpensTheWindowOnAHandedNumber();
    void savedOrderCarriesItsTotals();
    void checksBeforeSaving_data();
    void checksBeforeSaving();
    void priceBelowCostRefusesTheAudit_data();
    void priceBelowCostRefusesTheAudit();
    void creditLabelsShowTheCustomer();
    void auditBySettlementChoice_data();
    void auditBySettlementChoice();
    void redReversalRestoresEveryFigure_data();
    void redReversalRestoresEveryFigure();
    void unAuditOfASettledOrderRemovesWhatItGenerated();
    void plainOrderThenDeliveryRefusesUnAudit();
    void shortStockRefusesTheAuditAndGeneratesNothing();
    void settlementBoxesMirrorTheStoredChoice();
    void queryOpensTheOrderPicker();

private:
    // The connection is reached through dm, so this and the queries built on it work only between
    // init and the end of cleanup.
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    // Turns a single query result into comparable text. An invalid or null value becomes "null",
    // and a value Decimal accepts is normalised, so trailing zeros do not matter. Text joined
    // together inside SQL gets no such treatment, which is why those queries apply trim_scale
    // themselves.
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (!v.isValid() || v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    // The sum gives a row even when no stock record matches, so an absent record reads as 0. In
    // the three queries that follow, coalesce only covers a null in an existing row.
    QString stock() { return scalar("select coalesce(sum(Quantity), 0) from CKCurrStore where StoreNo = 'W' and GoodsNo = 'G'"); }
    QString receivable() { return scalar("select coalesce(NeedRecive, 0) from JBClient where ClientNo = 'C'"); }
    QString advance() { return scalar("select coalesce(AdvanceAmount, 0) from JBClient where ClientNo = 'C'"); }
    QString account() { return scalar("select coalesce(Amount, 0) from JBAccountDetail where AccSubjectNo = 'A1'"); }
    // Stock, receivable, advance and account in one text.
    QString figures() { return stock() + QLatin1Char('/') + receivable() + QLatin1Char('/') + advance() + QLatin1Char('/') + account(); }

    // The number is set before show(), so it is already in place when the window appears; without
    // one the window opens on no particular order. The caller owns the window, and as a local it
    // is destroyed before cleanup closes the connection.
    std::unique_ptr<TfrmSaleOrder> openWindow(const QString& number = {})
    {
        auto w = std::make_unique<TfrmSaleOrder>();
        w->strMTableIDValue = number;
        w->show();
        return w;
    }
    // Lines typed as the operator types them: the goods code (the goods fill the line
    // with their cost), the quantity, the tax rate and the price.
    void typeLines(TfrmSaleOrder& w, const QList<SaleOrderLine>& lines)
    {
        int row = 0;
        for (const SaleOrderLine& l : lines) {
            // A failed QVERIFY leaves only typeLines, which is why this helper returns void.
            // saveOrder still carries on to the save, so one typing failure can be followed by
            // further failures in the same test.
            QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QStringLiteral("GoodsCode"), QString::fromLatin1(l.goods)));
            QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QStringLiteral("Quantity"), QString::fromLatin1(l.quantity)));
            QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QStringLiteral("TaxRate"), QStringLiteral("17")));
            QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QStringLiteral("Price"), QString::fromLatin1(l.price)));
            ++row;
        }
    }
    // Maps the stored choice to its box: 1, 2 and 3 each have one, any other value gives nullptr.
    // Callers must allow for that, since choice 0 means no box is ticked.
    QCheckBox* settleBox(TfrmSaleOrder& w, int settle)
    {
        return settle == 1 ? w.chkSelectStore : settle == 2 ? w.chkSelectPay : settle == 3 ? w.chkSelectPayNStore : nullptr;
    }
    // A new order typed into the window: the customer, the store, the settlement box
    // ticked, the advance typed, the account, the lines; then "保存".
    QString saveOrder(TfrmSaleOrder& w, int settle, const QString& store = QStringLiteral("W"), const QString& pre = {},
                      const QString& accountNo = QStringLiteral("A1"), const QString& client = QStringLiteral("C"),
                      const QList<SaleOrderLine>& lines = kSaleOrderLines)
    {
        RUN_ACTION(w.bAdd);
        // click() is used instead of setChecked() so that the clicked signal is emitted as it is
        // for an operator. With choice 0 nothing is clicked.
        if (QCheckBox* box = settleBox(w, settle))
            box->click();
        // An empty argument becomes a null value, not empty text, so the refusal tests see a field
        // that was never filled in.
        w.dtsMain->setValue(QStringLiteral("ClientNo"), client.isEmpty() ? QVariant() : QVariant(client));
        w.dtsMain->setValue(QStringLiteral("StoreNo"), store.isEmpty() ? QVariant() : QVariant(store));
        if (!pre.isEmpty())
            QTest::keyClicks(w.suidbPreAmount, pre);
        // The account is written only for the two choices that take money. The default A1
        // therefore never reaches an order saved with choice 0 or 1.
        if (settle == 2 || settle == 3)
            w.dtsMain->setValue(QStringLiteral("RePayType"), accountNo.isEmpty() ? QVariant() : QVariant(accountNo));
        typeLines(w, lines);
        RUN_ACTION(w.bSave);
        // The tests read an empty number as a save that did not happen and print the recorded
        // messages to explain it. The refusal test ignores this result and looks at the messages
        // and tables itself.
        return w.shownOrderNo();
    }
    // Only choice 2 gets an advance, 300. The messages are cleared between save and audit: after a
    // failed save they are still there to be printed, after a good one only the audit's messages
    // remain. The number comes back even when the audit is refused, which the short stock test
    // relies on, so callers must check CheckFlag or the messages themselves.
    QString savedAndAudited(TfrmSaleOrder& w, int settle)
    {
        const QString no = saveOrder(w, settle, QStringLiteral("W"), settle == 2 ? QStringLiteral("300") : QString());
        if (no.isEmpty())
            return {};
        boxes->clear();
        RUN_ACTION(w.bCheck);
        return no;
    }

    std::unique_ptr<TDMFM> dm;
    // Records the messages the window raises, sorted by kind, and supplies the queued answers to
    // its questions, so no box waits for an operator.
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    // Steps for dialogs opened through the modal runner, used up first in, first out, one per
    // dialog. A test must queue its step before the action that opens the dialog.
    QList<std::function<void(TfrmRootSelectOrder*)>> pickerSteps;
};

// The order matters: dm must exist before db() can be called, and scratch must exist before it can
// hand out an account set. Login and seeding both need the open connection.
void TestSaleOrder::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    // The starting figures are 25/0/0/0 for stock, receivable, advance and account, which is also
    // what the reversal and un-audit tests must get back to. Number and code differ for each
    // record, so a test can tell what was typed from what was stored.
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit, StopFlag) values "
                    "('G', 'g', '商品G', 60, '个', 0);"
                    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', '总仓');"
                    "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, AdvanceAmount) "
                    "values ('C', 'c', '甲客户', 0, 0);"
                    "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
                    "values ('A1', '1001', '现金', 0);"
                    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', 'W', 25)");
    InstallDocumentWindows();
    pickerSteps.clear();
    // Takes the place of exec(), which would block with nobody there to close the dialog. The
    // dialog is shown, the next queued step acts on it, and its result is returned to the window
    // as if an operator had finished.
    BaseDataModalRunner() = [this](QDialog* d) {
        // Rejected is the starting result, so a dialog that no step accepts counts as cancelled.
        d->setResult(QDialog::Rejected);
        d->show();
        // The step leaves the queue before it runs, so an empty queue in cleanup means that all of
        // them were started. The cast gives null for a dialog that is not an order picker, so a
        // step has to check its pointer first.
        if (!pickerSteps.isEmpty())
            pickerSteps.takeFirst()(qobject_cast<TfrmRootSelectOrder*>(d));
        // A step may already have closed the dialog by pressing one of its buttons; only one still
        // open is hidden here.
        if (d->isVisible())
            d->hide();
        return d->result();
    };
}

void TestSaleOrder::cleanup()
{
    // A check inside a picker step proves nothing unless the picker opened.
    QVERIFY2(pickerSteps.isEmpty(), "a queued picker step never ran");
    // The runner and the flags below are global and outlive a test. They go back to their normal
    // state so that, for example, the allowed below-cost row does not leave sales below cost
    // permitted for the next test.
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    GGetBillType = 0;
    GUnderCostSale = false;
    GMinusStorage = false;
    // The connection is closed while dm still exists, because db() goes through it; dm is
    // therefore released last.
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestSaleOrder::commandOpensTheWindowOnAHandedNumber()
{
    auto first = openWindow();
    const QString no = saveOrder(*first, 0);
    QVERIFY(!no.isEmpty());
    // Looks up both commands by name and prints the one that has no factory.
    for (const char* command : {"TfrmSaleOrder", "TfrmSaleReturnOrder"})
        QVERIFY2(bool(WindowFactoryFor(QLatin1String(command))), command);
    // The window is created without a parent, so the unique_ptr is its only owner. The order
    // number travels in the hand-over instead of through strMTableIDValue as in openWindow.
    std::unique_ptr<QWidget> shown(WindowFactoryFor(QStringLiteral("TfrmSaleOrder"))(nullptr, WindowHandOver::forBill(no)));
    auto* w = qobject_cast<TfrmSaleOrder*>(shown.get());
    QVERIFY(w);
    w->show();
    QCOMPARE(w->shownOrderNo(), no);
    // The order stores the numbers C and W; the edits must show the names that belong to them.
    QCOMPARE(w->suidbClient->text(), QStringLiteral("甲客户"));
    QCOMPARE(w->suidbStoreName->text(), QStringLiteral("总仓"));
    QCOMPARE(w->windowTitle(), QStringLiteral("销售订单"));
    // The lines come through the order's own line statement, with the goods' names.
    QCOMPARE(w->dtsDetail->fieldByName(QStringLiteral("GoodsName")).asString(), QStringLiteral("商品G"));
}

void TestSaleOrder::savedOrderCarriesItsTotals()
{
    auto w = openWindow();
    const QString no = saveOrder(*w, 0);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // Sale amount 10 x 100 = 1000, tax 1000 x 17 / 100 = 170, total 1170, cost 10 x 60 = 600. The
    // cost was never typed, so it can only have come from the goods record.
    QCOMPARE(scalar("select concat(trim_scale(SaleAmount), '/', trim_scale(TaxAmount), '/', trim_scale(Amount), '/', "
                    "trim_scale(CKAmount), '/', ClientNo, '/', StoreNo) from XSOrder where OrderNo = ?", {no}),
             QStringLiteral("1000/170/1170/600/C/W"));
    QCOMPARE(scalar("select concat(SerialNo, ':', GoodsNo, ' ', trim_scale(Quantity), ' @', trim_scale(Price), ' ', "
                    "trim_scale(CKPrice), ' ', trim_scale(CKAmount)) from XSOrderDetail where OrderNo = ?", {no}),
             QStringLiteral("1:G 10 @100 60 600"));
    // A disabled save button shows that the window has left entry after the save.
    QVERIFY(!w->bSave->isEnabled());
}

void TestSaleOrder::checksBeforeSaving_data()
{
    QTest::addColumn<int>("settle");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("pre");
    QTest::addColumn<QString>("accountNo");
    QTest::addColumn<QString>("client");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("focused");
    // In the order the checks run: each row fails only its own check and the later ones.
    QTest::newRow("no customer") << 1 << "" << "" << "" << "" << false << "【客户】不能为空！" << "suidbClient";
    // The lines are missing as well, so this row also proves that the store is checked before the
    // lines.
    QTest::newRow("清货 without store") << 1 << "" << "" << "" << "C" << false << "清货或货款结清时请选择仓库" << "suidbStoreName";
    QTest::newRow("货款结清 without store") << 3 << "" << "" << "" << "C" << true << "清货或货款结清时请选择仓库" << "suidbStoreName";
    QTest::newRow("no lines") << 2 << "W" << "" << "" << "C" << false << "单据明细不能为空！" << "";
    // Amount and account are both missing and the amount must be reported first. The last row has
    // no amount either but expects the account refusal, so the amount is demanded for choice 2 and
    // not for choice 3.
    QTest::newRow("预收 without amount") << 2 << "W" << "" << "" << "C" << true << "预付时，请先输入预付金额" << "suidbPreAmount";
    QTest::newRow("预收 without account") << 2 << "W" << "300" << "" << "C" << true << "货款结清或预收时，请选择结算帐户" << "suidbRePayType";
    QTest::newRow("货款结清 without account") << 3 << "W" << "" << "" << "C" << true << "货款结清或预收时，请选择结算帐户" << "suidbRePayType";
}

void TestSaleOrder::checksBeforeSaving()
{
    QFETCH(int, settle);
    QFETCH(QString, store);
    QFETCH(QString, pre);
    QFETCH(QString, accountNo);
    QFETCH(QString, client);
    QFETCH(bool, lines);
    QFETCH(QString, refusal);
    QFETCH(QString, focused);
    auto w = openWindow();
    boxes->clear();
    saveOrder(*w, settle, store, pre, accountNo, client, lines ? kSaleOrderLines : QList<SaleOrderLine>{});
    // Comparing the whole list means exactly one error: the window must stop at the first failed
    // check and not go on to report the later ones.
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{refusal});
    QCOMPARE(scalar("select count(*) from XSOrder"), QStringLiteral("0"));
    QCOMPARE(w->toolbarKind(), 1);   // the typed document stays in entry
    if (!focused.isEmpty()) {
        // focusWidget() on the window gives the child that last received focus, even when the
        // window is not active on the desktop. The check guards the name comparison against a null
        // pointer.
        QVERIFY(w->focusWidget());
        QCOMPARE(w->focusWidget()->objectName(), focused);
    }
}

// The rows sit on both sides of the limit with a cost of 60: 59.99 is refused, 60 itself passes,
// so only a price strictly below cost counts.
void TestSaleOrder::priceBelowCostRefusesTheAudit_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("allowed");   // the account set allows sales below cost
    QTest::addColumn<bool>("refused");
    QTest::newRow("one cent below") << "59.99" << false << true;
    QTest::newRow("at cost") << "60" << false << false;
    QTest::newRow("below, allowed by the account set") << "59.99" << true << false;
}

void TestSaleOrder::priceBelowCostRefusesTheAudit()
{
    QFETCH(QString, price);
    QFETCH(bool, allowed);
    QFETCH(bool, refused);
    auto w = openWindow();
    // The order line keeps only a pointer into these bytes, so they need a named variable that
    // lives past the call to saveOrder.
    const QByteArray p = price.toLatin1();
    const QString no = saveOrder(*w, 0, QStringLiteral("W"), {}, QStringLiteral("A1"), QStringLiteral("C"), {{"g", "10", p.constData()}});
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // Set after the save, so the flag is in force for the audit alone.
    GUnderCostSale = allowed;
    boxes->clear();
    // Empties the log so that the text gathered below holds only what the audit wrote, without
    // entries from earlier steps.
    ExecPlain(db(), "delete from XTUserLog");
    RUN_ACTION(w->bCheck);
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from XSOrder where OrderNo = ?", {no}), refused ? QStringLiteral("0") : QStringLiteral("1"));
    // This refusal is reported as information, not as an error, so a search among the errors would
    // miss it.
    const QStringList infos = boxes->messagesOfKind(mbkInfo);
    const QString log = scalar("select string_agg(ActionContent, '|') from XTUserLog");
    if (refused) {
        QCOMPARE(infos.size(), 1);
        QVERIFY2(infos.first().startsWith(QStringLiteral("商品【商品G】的销售价低于成本价！")), qPrintable(infos.first()));
        QVERIFY2(log.contains(QStringLiteral("失败")) && log.contains(QStringLiteral("不允许单价低于成本销售")), qPrintable(log));
        // isVisibleTo asks whether the mark would show inside its window, whatever the state of
        // the window on screen.
        QVERIFY(!w->imgCheck->isVisibleTo(w.get()));
    } else {
        QVERIFY2(infos.isEmpty(), qPrintable(infos.join('|')));
        QVERIFY2(!log.contains(QStringLiteral("不允许单价低于成本销售")), qPrintable(log));
    }
}

void TestSaleOrder::creditLabelsShowTheCustomer()
{
    // Three different figures, so a label bound to the wrong field is noticed; 12.5 also shows
    // that the fraction is kept.
    ExecPlain(db(), "update JBClient set NeedRecive = 1500, SDayMax = 30, SAmountMax = 12.5 where ClientNo = 'C'");
    auto w = openWindow();
    // No customer: every figure 0.
    RUN_ACTION(w->bAdd);
    QCOMPARE(QStringList({w->lblNeedRecive->text(), w->lblMaxDay->text(), w->lblMaxAmount->text()}),
             QStringList({"0", "0", "0"}));
    // Choosing the customer by its code fills the labels at once.
    QTest::keyClicks(w->suidbClient, QStringLiteral("c"));
    // Typed keys alone do not finish an edit; that takes Enter or a loss of focus. The signal is
    // emitted by hand to set off the lookup of the code.
    emit w->suidbClient->editingFinished();
    QCOMPARE(w->dtsMain->fieldByName(QStringLiteral("ClientNo")).asString(), QStringLiteral("C"));
    QCOMPARE(QStringList({w->lblNeedRecive->text(), w->lblMaxDay->text(), w->lblMaxAmount->text()}),
             QStringList({"1500", "30", "12.5"}));
    RUN_ACTION(w->bCancel);
    const QString no = saveOrder(*w, 0);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // A second window on the stored number must fill the labels while loading, with no customer
    // being chosen. The receivable is still 1500 because saving without an audit posts nothing.
    auto again = openWindow(no);
    QCOMPARE(QStringList({again->lblNeedRecive->text(), again->lblMaxDay->text(), again->lblMaxAmount->text()}),
             QStringList({"1500", "30", "12.5"}));
    // The alignment usually carries a vertical flag too, so only the horizontal bit is tested.
    QVERIFY(again->lblNeedRecive->alignment() & Qt::AlignRight);
}

void TestSaleOrder::auditBySettlementChoice_data()
{
    QTest::addColumn<int>("settle");
    QTest::addColumn<QString>("after");        // stock/receivable/advance/account
    QTest::addColumn<QString>("delivery");     // generated goods delivered, empty: none
    QTest::addColumn<QString>("receipt");      // generated receipt, empty: none
    QTest::addColumn<QString>("delivered");    // OutStoreQty of the line
    // A plain audit marks the order and moves no figure: the stock stays at 25 and nothing is
    // generated.
    QTest::newRow("none") << 0 << "25/0/0/0" << "" << "" << "0";
    // 10 of the 25 leave the store, giving 15, and the customer owes 1170. The delivery carries 0
    // paid, amount 1170 and cost 600, and is itself audited.
    QTest::newRow("清货") << 1 << "15/1170/0/0" << "1/0/0/1170/600/1" << "" << "10";
    // Only money moves: 300 goes to the customer's advance and to the account. The receipt has no
    // lines because there is no delivery to write off.
    QTest::newRow("预收") << 2 << "25/0/300/300" << "" << "2/300/0/1" << "0";
    // Goods and money move together: the stock falls to 15, the account gains 1170, and the
    // receivable ends at 0 because the receipt covers the whole delivery. Its single line is that
    // write-off.
    QTest::newRow("货款结清") << 3 << "15/0/0/1170" << "1/1/1170/1170/600/1" << "1/1170/1/1" << "10";
}

void TestSaleOrder::auditBySettlementChoice()
{
    QFETCH(int, settle);
    QFETCH(QString, after);
    QFETCH(QString, delivery);
    QFETCH(QString, receipt);
    QFETCH(QString, delivered);
    auto w = openWindow();
    const QString no = savedAndAudited(*w, settle);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from XSOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(figures(), after);
    QCOMPARE(scalar("select trim_scale(coalesce(OutStoreQty, 0)) from XSOrderDetail where OrderNo = ?", {no}), delivered);
    // The goods delivered: out-type, collate type, paid, amount, cost, audited; linked both ways.
    QCOMPARE(scalar("select coalesce(string_agg(concat(c.InOutTypeNo, '/', c.CollateType, '/', trim_scale(c.PayAmount), '/', "
                    "trim_scale(c.Amount), '/', trim_scale(c.CKAmount), '/', c.CheckFlag), ','), '') "
                    "from CKXSCheck c join XSOrder o on o.CKXSCheckOrderNo = c.OrderNo and c.BillOrderNo = o.OrderNo "
                    "where o.OrderNo = ?", {no}),
             delivery);
    // Counts the whole table, so a delivery that was generated but not linked to the order is
    // caught as well.
    QCOMPARE(scalar("select count(*) from CKXSCheck"), delivery.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    // The receipt: pay type, amount, lines, audited.
    QCOMPARE(scalar("select coalesce(string_agg(concat(r.PayType, '/', trim_scale(r.Amount), '/', "
                    "(select count(*) from XSReceiveDetail d where d.OrderNo = r.OrderNo), '/', r.CheckFlag), ','), '') "
                    "from XSReceive r join XSOrder o on o.XSReceiveOrderNo = r.OrderNo and r.BillOrderNo = o.OrderNo "
                    "where o.OrderNo = ?", {no}),
             receipt);
    QCOMPARE(scalar("select count(*) from XSReceive"), receipt.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    if (settle == 3) {
        // The receipt's line writes the delivery off.
        QCOMPARE(scalar("select concat(d.PayOrderNo = o.CKXSCheckOrderNo, '/', trim_scale(d.NowCollated)) from XSReceiveDetail d "
                        "join XSOrder o on o.XSReceiveOrderNo = d.OrderNo where o.OrderNo = ?", {no}),
                 QStringLiteral("t/1170"));
    }
    QVERIFY(w->imgCheck->isVisibleTo(w.get()));
    // The first test must come first: for choice 0 settleBox gives nullptr.
    QVERIFY(settle == 0 || settleBox(*w, settle)->isChecked());
    // The receivable label follows the audit.
    QCOMPARE(w->lblNeedRecive->text(), receivable());
}

void TestSaleOrder::redReversalRestoresEveryFigure_data()
{
    QTest::addColumn<int>("settle");
    QTest::newRow("none") << 0;
    QTest::newRow("清货") << 1;
    QTest::newRow("预收") << 2;
    QTest::newRow("货款结清") << 3;
}

void TestSaleOrder::redReversalRestoresEveryFigure()
{
    QFETCH(int, settle);
    auto w = openWindow();
    const QString no = savedAndAudited(*w, settle);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // Queued before the action, because the question is asked while the action is still running.
    boxes->answerNext(mrYes);   // "冲红后红单将保存，确认要冲红该单吗？"
    RUN_ACTION(w->bRed);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    // Whatever the choice moved must be undone. For choice 3, for instance, 15/0/0/1170 has to
    // return to the seeded figures.
    QCOMPARE(figures(), QStringLiteral("25/0/0/0"));
    QCOMPARE(scalar("select HasRed from XSOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    // The account set holds one test's orders, so at most one red order exists. If none was made
    // this yields "null" and the comparisons below fail.
    const QString red = scalar("select OrderNo from XSOrder where RedFlag = 1");
    QCOMPARE(scalar("select concat(trim_scale(Amount), '/', Memo) from XSOrder where OrderNo = ?", {red}),
             QStringLiteral("-1170/冲红单据[%1]").arg(no));
    QCOMPARE(scalar("select trim_scale(Quantity) from XSOrderDetail where OrderNo = ?", {red}), QStringLiteral("-10"));
    // The window shows the red copy.
    QCOMPARE(w->shownOrderNo(), red);
}

void TestSaleOrder::unAuditOfASettledOrderRemovesWhatItGenerated()
{
    auto w = openWindow();
    const QString no = savedAndAudited(*w, 3);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(figures(), QStringLiteral("15/0/0/1170"));
    boxes->clear();
    RUN_ACTION(w->bUnCheck);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(figures(), QStringLiteral("25/0/0/0"));
    // Un-audit has to delete the generated documents. A red reversal cancels the figures by adding
    // a copy with the signs turned; here the tables must be empty again.
    QCOMPARE(scalar("select count(*) from CKXSCheck"), QStringLiteral("0"));
    QCOMPARE(scalar("select count(*) from XSReceive"), QStringLiteral("0"));
    // The order is unaudited and its line counts nothing as delivered, so it can be edited and
    // audited afresh.
    QCOMPARE(scalar("select concat(CheckFlag, '/', trim_scale(OutStoreQty)) from XSOrder o join XSOrderDetail d using (OrderNo) "
                    "where o.OrderNo = ?", {no}),
             QStringLiteral("0/0"));
    QVERIFY(w->bEdit->isEnabled());
}

void TestSaleOrder::plainOrderThenDeliveryRefusesUnAudit()
{
    auto w = openWindow();
    const QString no = savedAndAudited(*w, 0);
    QVERIFY(!no.isEmpty());
    // Goods delivered of the order's line, audited through the engine.
    ExecQuery(db(),
              "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, BillOrderNo, Amount, CKAmount) "
              "select 'XS-1', OrderDate, ClientNo, StoreNo, 1, OrderNo, Amount, CKAmount from XSOrder where OrderNo = ?",
              {no});
    // RelatedOrderNo and OrderSerialNo tie each delivery line to its order line; they are what the
    // audit has to go by when it raises OutStoreQty there.
    ExecQuery(db(),
              "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, TaxRate, TaxAmount, Amount, "
              "CKPrice, CKAmount, RelatedOrderNo, OrderSerialNo) select 'XS-1', SerialNo, GoodsNo, Quantity, Price, SaleAmount, "
              "TaxRate, TaxAmount, Amount, CKPrice, CKAmount, OrderNo, SerialNo from XSOrderDetail where OrderNo = ?",
              {no});
    const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmCKXSOrder"));
    // The audit goes straight to the posting service, without a delivery window, and uses the
    // session of the operator logged in by init.
    const PostingResult r = PostingService(CurrentSession()).audit(kind, QStringLiteral("XS-1"), StepsOf(kind));
    QVERIFY2(r.ok, qPrintable(r.text));
    // Confirms the precondition first: the refusal below means something only once the line really
    // counts 10 as delivered.
    QCOMPARE(scalar("select trim_scale(OutStoreQty) from XSOrderDetail where OrderNo = ?", {no}), QStringLiteral("10"));
    boxes->clear();
    RUN_ACTION(w->bUnCheck);
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QStringLiteral("该单已出库，不能反审核！")});
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from XSOrder where OrderNo = ?", {no}), QStringLiteral("1"));
}

void TestSaleOrder::shortStockRefusesTheAuditAndGeneratesNothing()
{
    // With 5 in store, delivering 10 would leave -5. Saving is still allowed; the shortage is
    // found only at the audit, when choice 1 generates the delivery.
    ExecPlain(db(), "update CKCurrStore set Quantity = 5 where GoodsNo = 'G'");
    auto w = openWindow();
    const QString no = savedAndAudited(*w, 1);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    const QStringList errors = boxes->messagesOfKind(mbkError);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("库存变为负数")), qPrintable(errors.first()));
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from XSOrder where OrderNo = ?", {no}), QStringLiteral("0"));
    // The figures and the empty tables together show that the refused audit left nothing half
    // posted: no receivable of 1170 and no stock taken.
    QCOMPARE(figures(), QStringLiteral("5/0/0/0"));
    QCOMPARE(scalar("select (select count(*) from CKXSCheck) + (select count(*) from XSReceive)"), QStringLiteral("0"));
}

void TestSaleOrder::settlementBoxesMirrorTheStoredChoice()
{
    const QList<QPair<int, const char*>> cases{{1, "chkSelectStore"}, {2, "chkSelectPay"}, {3, "chkSelectPayNStore"}, {0, ""}};
    for (const auto& [settle, ticked] : cases) {
        auto w = openWindow();
        // Choice 2 cannot be saved without an amount, so it alone is given 300.
        const QString no = saveOrder(*w, settle, QStringLiteral("W"), settle == 2 ? QStringLiteral("300") : QString());
        QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
        QCOMPARE(scalar("select SettleTypeFlag from XSOrder where OrderNo = ?", {no}), QString::number(settle));
        // A new window knows nothing of the clicks in the first one, so the ticks compared below
        // can only come from the stored SettleTypeFlag.
        auto again = openWindow(no);
        for (QCheckBox* box : {again->chkSelectStore, again->chkSelectPay, again->chkSelectPayNStore})
            QCOMPARE(box->isChecked(), box->objectName() == QLatin1String(ticked));
        // Browsing: the choice cannot be changed.
        QVERIFY(!again->grbSelectType->isEnabled());
    }
}

void TestSaleOrder::queryOpensTheOrderPicker()
{
    auto w = openWindow();
    const QString first = saveOrder(*w, 0);
    const QString second = saveOrder(*w, 1);
    QVERIFY(!first.isEmpty() && !second.isEmpty() && first != second);
    // A stopped order is not offered.
    ExecQuery(db(), "update XSOrder set StopFlag = 1 where OrderNo = ?", {second});
    bool ran = false;
    // The step captures locals by reference, which works because it runs inside the query action
    // below, before this function returns. A failed check in it leaves only the step, so ran is
    // also verified afterwards.
    pickerSteps << [&](TfrmRootSelectOrder* picker) {
        QVERIFY(picker);
        ran = true;
        QCOMPARE(picker->metaObject()->className(), "TfrmSelectSOrder");
        // Two orders were saved and the second one stopped, so exactly one is left to offer.
        QCOMPARE(picker->rowCount(), 1);
        QCOMPARE(picker->currentValue(QStringLiteral("OrderNo")).toString(), first);
        picker->btSelect->click();
    };
    RUN_ACTION(w->bQuery);
    QVERIFY(ran);
    // The window showed the second order after the last save, so seeing the first one proves that
    // the picked number was loaded.
    QCOMPARE(w->shownOrderNo(), first);
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the code moc
// generates for it has to be included here, after the class.
BRIMTEK_QTEST_MAIN(TestSaleOrder)
#include "tst_saleorder.moc"
