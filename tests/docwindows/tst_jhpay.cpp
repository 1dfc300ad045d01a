// The supplier payment window over a fresh account set: picking open documents through
// the payables picker, "自动付款", the amount check, the five payment kinds audited,
// reversed and un-audited, and the picker's offer.
#include "ActionRun.h"
#include "BaseData.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Main/MainCommands.h"
#include "PurchasingFixture.h"
#include "GridTyping.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "WindowHandOver.h"
#include "purchasing/JHPay.h"
#include "purchasing/SelectPayDetail.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

using JHPayStep = std::function<void(TfrmSelectPayDetail*)>;

// Payables the tests settle: goods received asking 100 and 50.
const char* const kJHPayFirst = "RK-001";
// Comes second in the picker: the tests that select by index rely on row 0 being kJHPayFirst and
// row 1 this one.
const char* const kJHPaySecond = "RK-002";

} // namespace

// Runs supplier payments from picking to reversal and compares supplier, cash account and settled
// documents after each move. Pickers open inside an action, so a test first queues a step in
// steps; the modal runner from init() takes one step off for each dialog and hands it the picker.
// startPayment() and pick() build the document, lineValues() reads the grid's data back, and
// balances() and paid() turn the stored amounts into short texts. Opening figures are 150 payable,
// nothing prepaid and 1,000 cash, written 150/0/1000.
class TestJHPay : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void menuCommandOpensOnTheHandedNumber();
    void autoPaySpreadsInLineOrderAndTheAuditSettles();
    void redReversalRestoresEveryBalanceAndShowsTheCopy();
    void adjustedLinePaysLessCashThanItSettles();
    void amountAboveTheLinesIsRefused();
    void kindsMoveTheirBalances_data();
    void kindsMoveTheirBalances();
    void lineOfAnotherDocumentTypeIsRefused();
    void pickingRefusalsAndRepeats();
    void kindChangeClearsAccountAndLines();
    void pickerOffersOnlyOpenDocumentsSigned();
    void pickerNumberFilterAndMissingDate();
    void lineGridTakesTheModuleColumns_data();
    void lineGridTakesTheModuleColumns();

private:
    QSqlDatabase& db() { return fx.db(); }
    QString scalar(const QString& sql, const QVariantList& values = {}) { return fx.scalar(sql, values); }
    // Supplier payable, prepaid, cash account.
    QString balances()
    {
        return scalar("select NeedPay from JBSupplier where SupplierNo = 'S'") + QLatin1Char('/')
               + scalar("select AdvanceAmount from JBSupplier where SupplierNo = 'S'") + QLatin1Char('/')
               + scalar("select Amount from JBAccountDetail where AccSubjectNo = '0000000001'");
    }
    QString paid(const char* no)
    {
        // The plus sign only separates the two columns and nothing is added up: 90 paid with 10
        // written off reads "90+10".
        return scalar("select PayAmount from CKJHCheck where OrderNo = ?", {QString::fromLatin1(no)}) + QLatin1Char('+')
               + scalar("select AdjustAmount from CKJHCheck where OrderNo = ?", {QString::fromLatin1(no)});
    }
    void goodsReceived(const QString& no, const QString& amount, int inOut = 1, int checkFlag = 1, int daysBack = 0,
                       const QString& supplier = QStringLiteral("S"))
    {
        // Written straight into the table, by default as an audited receipt of today for supplier
        // S. Nothing here raises the supplier's payable, so init() sets the 150 itself to agree
        // with the two receipts of 100 and 50.
        ExecQuery(db(),
                  "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag, CheckMan, "
                  "Operator) values (?, now() - make_interval(days => ?), ?, 'W', ?, ?::numeric, ?, '系统管理员', '系统管理员')",
                  {no, daysBack, supplier, inOut, amount, checkFlag});
    }
    std::unique_ptr<TfrmJHPay> openWindow(const QString& number = {})
    {
        auto w = std::make_unique<TfrmJHPay>();
        w->strMTableIDValue = number;
        w->show();
        return w;
    }
    // A new payment of a kind for supplier S from the cash account.
    void startPayment(TfrmJHPay& w, int kind, const QString& amount)
    {
        // A new document, unless the test already began one.
        if (w.bAdd->isEnabled())
            RUN_ACTION(w.bAdd);
        // Kinds count from 1 and the box from 0, so kind 3 is index 2. The kind goes first because
        // a change of kind can clear the account and the lines, which would undo values set
        // earlier.
        w.suicmbPayType->setCurrentIndex(kind - 1);
        {
            // The inner block ends the hold before loadControls() runs, which then brings the
            // header values into the edits.
            FieldSignalHold hold(*w.dtsMain);
            w.dtsMain->setValue(QStringLiteral("SupplierNo"), QStringLiteral("S"));
            w.dtsMain->setValue(QStringLiteral("SupplierName"), QStringLiteral("甲供应商"));
            // Kinds 3 and 4 shift amounts between payable and prepaid without touching cash, so
            // they get no settlement account.
            if (kind != 3 && kind != 4) {
                w.dtsMain->setValue(QStringLiteral("RePayType"), QStringLiteral("0000000001"));
                w.dtsMain->setValue(QStringLiteral("RePayName"), QStringLiteral("现金"));
            }
            w.dtsMain->setValue(QStringLiteral("Amount"), amount);
        }
        w.loadControls();
    }
    // "选 单" with the picker choosing these of its rows.
    void pick(TfrmJHPay& w, const QList<int>& rows)
    {
        // The step is queued before the action, which does not return until the picker has closed.
        // rows is captured by value because the step is stored in the queue.
        steps << [rows](TfrmSelectPayDetail* d) {
            d->selectRows(rows);
            d->btSelectClick();
        };
        RUN_ACTION(w.bOtherB);
    }
    QStringList lineValues(TfrmJHPay& w, const char* field)
    {
        QStringList out;
        const int pay = w.dtsDetail->fieldIndex(QStringLiteral("PayOrderNo"));
        const int f = w.dtsDetail->fieldIndex(QLatin1String(field));
        for (int r = 0; r < w.dtsDetail->recordCount(); ++r) {
            // Grid lines without a document number are blank and are skipped, so a position in the
            // result need not be the row number in the grid.
            if (w.dtsDetail->valueAt(r, pay).toString().isEmpty())
                continue;
            const QVariant v = w.dtsDetail->valueAt(r, f);
            bool ok = false;
            // Amounts are brought to one spelling, so 100.00 compares as "100"; a value that is
            // not a number, such as RK-001, is returned as its text.
            const Decimal d = Decimal::fromVariant(v, &ok);
            out << (ok ? d.normalized().toNormalizedString() : v.toString());
        }
        return out;
    }

    PurchasingFixture fx;
    std::unique_ptr<TDMFM>& dm = fx.dm;
    std::unique_ptr<RecordingMessageBoxes>& boxes = fx.boxes;
    // First in, first out: one step is used up for each dialog that opens, and cleanup() fails the
    // test if one is left.
    QList<JHPayStep> steps;
    int modalShown = 0;
};

void TestJHPay::init()
{
    QVERIFY(fx.open());
    // A step left behind by a failed test must not answer a dialog of the next one.
    steps.clear();
    modalShown = 0;
    // Shows the dialog without blocking and lets the queued step work it. With no step queued, or
    // when the step leaves the dialog open, it is hidden and returns the Rejected set here, unless
    // the step changed the result.
    BaseDataModalRunner() = [this](QDialog* d) {
        ++modalShown;
        d->setResult(QDialog::Rejected);
        d->show();
        if (!steps.isEmpty())
            steps.takeFirst()(qobject_cast<TfrmSelectPayDetail*>(d));
        if (d->isVisible())
            d->hide();
        return d->result();
    };
    // Supplier S owes the two goods received below (150); cash holds 1,000.
    fx.addStore();
    fx.addSupplier("S", "s", "甲供应商", 150, true);
    fx.addSupplier("T", "t", "乙供应商", 0, true);
    fx.setCash(1000);
    goodsReceived(QString::fromLatin1(kJHPayFirst), QStringLiteral("100"));
    goodsReceived(QString::fromLatin1(kJHPaySecond), QStringLiteral("50"));
}

void TestJHPay::cleanup()
{
    // A check written inside a step proves nothing unless the picker really opened.
    QVERIFY2(steps.isEmpty(), "a queued picker step never ran");
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    fx.close();
}

void TestJHPay::menuCommandOpensOnTheHandedNumber()
{
    ExecPlain(db(), "insert into JHPay (OrderNo, OrderDate, SupplierNo, PayType, Amount) values ('FK-9', now(), 'S', 5, 30)");
    const WindowFactory factory = WindowFactoryFor(QStringLiteral("TfrmJHPay"));
    QVERIFY(bool(factory));
    // The window is made without a parent, so this pointer is its owner.
    std::unique_ptr<QWidget> shown(factory(nullptr, WindowHandOver::forBill(QStringLiteral("FK-9"))));
    auto* w = qobject_cast<TfrmJHPay*>(shown.get());
    QVERIFY(w);
    w->show();
    QCOMPARE(w->shownOrderNo(), QStringLiteral("FK-9"));
    // Payment kind 5 is shown at index 4. The box is locked because the document is opened for
    // viewing, not for editing.
    QCOMPARE(w->suicmbPayType->currentIndex(), 4);
    QVERIFY(!w->suicmbPayType->isEnabled());
    QCOMPARE(w->suidbSupplierName->text(), QStringLiteral("甲供应商"));
}

void TestJHPay::autoPaySpreadsInLineOrderAndTheAuditSettles()
{
    auto w = openWindow();
    startPayment(*w, 1, QStringLiteral("120"));
    pick(*w, {0, 1});
    QCOMPARE(modalShown, 1);
    QCOMPARE(lineValues(*w, "PayOrderNo"), (QStringList{kJHPayFirst, kJHPaySecond}));
    QCOMPARE(lineValues(*w, "NowCollated"), (QStringList{"100", "50"}));
    // Picking proposes each document in full, 100 and 50. "自动付款" then spreads the 120 from the
    // top: 100 for the first line and the remaining 20 for the second.
    w->btAutoPay->click();
    QCOMPARE(lineValues(*w, "NowCollated"), (QStringList{"100", "20"}));
    QCOMPARE(lineValues(*w, "Amount"), (QStringList{"100", "20"}));
    RUN_ACTION(w->bSave);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    const QString no = w->shownOrderNo();
    QVERIFY(!no.isEmpty());
    QCOMPARE(scalar("select count(*) from JHPayDetail where OrderNo = ?", {no}), QStringLiteral("2"));
    QCOMPARE(scalar("select PayType from JHPay where OrderNo = ?", {no}), QStringLiteral("1"));
    RUN_ACTION(w->bCheck);
    QCOMPARE(scalar("select CheckFlag from JHPay where OrderNo = ?", {no}), QStringLiteral("1"));
    // The payable falls by 120 from 150 to 30, and cash from 1,000 to 880.
    QCOMPARE(balances(), QStringLiteral("30/0/880"));
    QCOMPARE(paid(kJHPayFirst), QStringLiteral("100+0"));
    QCOMPARE(paid(kJHPaySecond), QStringLiteral("20+0"));
}

void TestJHPay::redReversalRestoresEveryBalanceAndShowsTheCopy()
{
    auto w = openWindow();
    startPayment(*w, 1, QStringLiteral("120"));
    pick(*w, {0, 1});
    w->btAutoPay->click();
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    RUN_ACTION(w->bCheck);
    // The answer to the confirmation is queued before the action that asks for it.
    boxes->answerNext(mrYes);
    RUN_ACTION(w->bRed);
    QCOMPARE(balances(), QStringLiteral("150/0/1000"));
    QCOMPARE(paid(kJHPayFirst), QStringLiteral("0+0"));
    QCOMPARE(paid(kJHPaySecond), QStringLiteral("0+0"));
    QCOMPARE(scalar("select HasRed from JHPay where OrderNo = ?", {no}), QStringLiteral("1"));
    // After the reversal the window shows the red copy, so the same call now returns a different
    // number and the grid holds the copy's negative lines.
    const QString red = w->shownOrderNo();
    QVERIFY(red != no);
    QCOMPARE(scalar("select RedFlag from JHPay where OrderNo = ?", {red}), QStringLiteral("1"));
    QCOMPARE(scalar("select Amount from JHPay where OrderNo = ?", {red}), QStringLiteral("-120"));
    QCOMPARE(lineValues(*w, "NowCollated"), (QStringList{"-100", "-20"}));
}

void TestJHPay::adjustedLinePaysLessCashThanItSettles()
{
    auto w = openWindow();
    startPayment(*w, 1, QStringLiteral("100"));
    pick(*w, {0});
    // Typed into the picked line by keys.
    QVERIFY(testsupport::TypeIntoCell(w->dbgDetail, 0, QStringLiteral("NowCollated"), QStringLiteral("90")));
    QVERIFY(testsupport::TypeIntoCell(w->dbgDetail, 0, QStringLiteral("Adjust"), QStringLiteral("10")));
    // The line's amount follows its two parts.
    QCOMPARE(lineValues(*w, "Amount"), QStringList{"100"});
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QCOMPARE(scalar("select TAdjustAmount from JHPay where OrderNo = ?", {no}), QStringLiteral("10"));
    RUN_ACTION(w->bCheck);
    // The written-off 10 settles the document without being paid: the payable falls by the full
    // 100 to 50, while cash falls only by 90 to 910.
    QCOMPARE(balances(), QStringLiteral("50/0/910"));
    QCOMPARE(paid(kJHPayFirst), QStringLiteral("90+10"));
    RUN_ACTION(w->bUnCheck);
    QCOMPARE(scalar("select CheckFlag from JHPay where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(balances(), QStringLiteral("150/0/1000"));
    QCOMPARE(paid(kJHPayFirst), QStringLiteral("0+0"));
}

void TestJHPay::amountAboveTheLinesIsRefused()
{
    auto w = openWindow();
    startPayment(*w, 1, QStringLiteral("200"));
    pick(*w, {0, 1});
    w->btAutoPay->click();
    // 50 stays unassigned.
    QCOMPARE(lineValues(*w, "NowCollated"), (QStringList{"100", "50"}));
    boxes->clear();
    RUN_ACTION(w->bSave);
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("付款金额必须与付款明细的总金额相等！")});
    QCOMPARE(w->toolbarKind(), 1);
    // A refused save leaves no header row behind.
    QCOMPARE(scalar("select count(*) from JHPay"), QStringLiteral("0"));
    // The typed lines stay for a correction.
    QCOMPARE(lineValues(*w, "PayOrderNo").size(), 2);
}

void TestJHPay::kindsMoveTheirBalances_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("picks");
    QTest::addColumn<QString>("audited");   // NeedPay/AdvanceAmount/cash after the audit
    QTest::addColumn<QString>("settled");   // the first document's PayAmount+AdjustAmount
    // Payable 150 - 100 = 50 and cash 1000 - 100 = 900, with the picked receipt fully settled.
    QTest::newRow("1 应付款") << 1 << "100" << true << "50/0/900" << "100+0";
    // Money paid ahead: prepaid rises to 50 and cash falls to 950, while the payable and the
    // receipts stay as they were.
    QTest::newRow("2 预付款") << 2 << "50" << false << "150/50/950" << "0+0";
    // The prepaid amount is set off against the payable, so cash does not move. Supplier S has
    // nothing prepaid, and the expected -100 shows that the audit lets this balance go below zero.
    QTest::newRow("3 预付冲应付") << 3 << "100" << true << "50/-100/1000" << "100+0";
    // The opposite shift: 50 is added both to the payable, 150 + 50 = 200, and to the prepaid
    // amount, again without cash.
    QTest::newRow("4 应付转预付") << 4 << "50" << false << "200/50/1000" << "0+0";
    // The payable falls to 100 and cash to 950 with no document picked, so RK-001 remains
    // unsettled.
    QTest::newRow("5 直接付款") << 5 << "50" << false << "100/0/950" << "0+0";
}

void TestJHPay::kindsMoveTheirBalances()
{
    QFETCH(int, kind);
    QFETCH(QString, amount);
    QFETCH(bool, picks);
    QFETCH(QString, audited);
    QFETCH(QString, settled);
    auto w = openWindow();
    startPayment(*w, kind, amount);
    if (picks)
        pick(*w, {0});
    RUN_ACTION(w->bSave);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    const QString no = w->shownOrderNo();
    QCOMPARE(scalar("select PayType from JHPay where OrderNo = ?", {no}), QString::number(kind));
    QCOMPARE(scalar("select count(*) from JHPayDetail where OrderNo = ?", {no}), picks ? QStringLiteral("1") : QStringLiteral("0"));
    // The same split as in startPayment(): the account must be stored for the kinds that move cash
    // and be absent for kinds 3 and 4.
    const bool account = kind != 3 && kind != 4;
    QCOMPARE(scalar("select count(*) from JHPay where OrderNo = ? and RePayType = '0000000001'", {no}),
             account ? QStringLiteral("1") : QStringLiteral("0"));

    RUN_ACTION(w->bCheck);
    QCOMPARE(balances(), audited);
    QCOMPARE(paid(kJHPayFirst), settled);
    RUN_ACTION(w->bUnCheck);
    QCOMPARE(balances(), QStringLiteral("150/0/1000"));
    QCOMPARE(paid(kJHPayFirst), QStringLiteral("0+0"));
    // The document is audited a second time after the un-audit. The same figures must come out,
    // which shows that the first round left nothing behind, and the reversal then has an audited
    // payment to undo.
    RUN_ACTION(w->bCheck);
    QCOMPARE(balances(), audited);
    boxes->answerNext(mrYes);
    RUN_ACTION(w->bRed);
    QCOMPARE(balances(), QStringLiteral("150/0/1000"));
    QCOMPARE(paid(kJHPayFirst), QStringLiteral("0+0"));
}

void TestJHPay::lineOfAnotherDocumentTypeIsRefused()
{
    auto w = openWindow();
    startPayment(*w, 1, QStringLiteral("100"));
    pick(*w, {0});
    w->dtsDetail->setRecNo(0);
    w->dtsDetail->edit();
    // Set past the picker, which gives type 1 to goods received and 2 to expenses; with any other
    // type the save must name the document and write nothing.
    w->dtsDetail->setValue(QStringLiteral("TableType"), 3);
    w->dtsDetail->post();
    boxes->clear();
    RUN_ACTION(w->bSave);
    QCOMPARE(boxes->messages(),
             QStringList{QStringLiteral("单据《RK-001》不是采购入库单或采购费用单，不能付款！")});
    QCOMPARE(scalar("select count(*) from JHPay"), QStringLiteral("0"));
}

void TestJHPay::pickingRefusalsAndRepeats()
{
    auto w = openWindow();
    boxes->clear();
    // The three refusals are met in turn: no document in edit, then no supplier, then a kind that
    // takes no lines. The count of zero dialogs below shows that each comes before the picker
    // opens.
    RUN_ACTION(w->bOtherB);
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("单据不在编辑状态")});

    RUN_ACTION(w->bAdd);
    boxes->clear();
    RUN_ACTION(w->bOtherB);
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("请选择【供应商】")});

    // The document begun above is still in edit, so startPayment() does not begin another and only
    // fills this one.
    startPayment(*w, 2, QStringLiteral("50"));
    boxes->clear();
    RUN_ACTION(w->bOtherB);
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("非应付款不能选单")});
    QCOMPARE(modalShown, 0);

    w->suicmbPayType->setCurrentIndex(0);
    pick(*w, {0});
    boxes->clear();
    // Row 0 is already in the grid: it is reported and left out, while row 1 from the same choice
    // is still added.
    pick(*w, {0, 1});
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("单据《RK-001》已被选过！")});
    QCOMPARE(lineValues(*w, "PayOrderNo"), (QStringList{kJHPayFirst, kJHPaySecond}));
    // Lines numbered on after the highest.
    QCOMPARE(lineValues(*w, "SerialNo"), (QStringList{"1", "2"}));
}

void TestJHPay::kindChangeClearsAccountAndLines()
{
    auto w = openWindow();
    startPayment(*w, 1, QStringLiteral("100"));
    QVERIFY(w->suicmbPayType->isEnabled());
    pick(*w, {0});
    // The move from kind 1 to kind 3 empties and locks the account but keeps the lines, because
    // both kinds settle picked documents.
    w->suicmbPayType->setCurrentIndex(2);   // 预付冲应付: no account, lines kept
    QVERIFY(!w->suidbRePayName->isEnabled() && !w->btRePay->isEnabled());
    QVERIFY(w->dtsMain->value(QStringLiteral("RePayType")).isNull());
    QCOMPARE(lineValues(*w, "PayOrderNo"), QStringList{kJHPayFirst});
    // Kind 5 pays without documents, so the lines go. The account edit opens again but the account
    // itself stays empty, which the save below then refuses.
    w->suicmbPayType->setCurrentIndex(4);   // 直接付款: account again, no lines
    QVERIFY(w->suidbRePayName->isEnabled());
    QVERIFY(lineValues(*w, "PayOrderNo").isEmpty());
    // Without the account the direct payment is refused naming it.
    boxes->clear();
    RUN_ACTION(w->bSave);
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("【结算帐户】不能为空！")});
    // Leaving the edit state locks the kind box again.
    RUN_ACTION(w->bCancel);
    QVERIFY(!w->suicmbPayType->isEnabled());
}

void TestJHPay::pickerOffersOnlyOpenDocumentsSigned()
{
    // From here on one document is added for each reason to be offered or left out. The return is
    // type 2 with a positive 30 in the table, and the picker must show it as -30.
    goodsReceived(QStringLiteral("RK-RET"), QStringLiteral("30"), 2);            // a return: negative
    goodsReceived(QStringLiteral("RK-NEW"), QStringLiteral("40"), 1, 0);         // not audited
    goodsReceived(QStringLiteral("RK-OLD"), QStringLiteral("40"), 1, 1, 16);     // before the period
    goodsReceived(QStringLiteral("RK-T"), QStringLiteral("40"), 1, 1, 0, QStringLiteral("T"));
    goodsReceived(QStringLiteral("RK-PAID"), QStringLiteral("40"));
    // 30 paid and 10 written off make up the whole 40, so RK-PAID has nothing open. RK-NEW is
    // marked as reversed besides being unaudited.
    ExecPlain(db(), "update CKJHCheck set PayAmount = 30, AdjustAmount = 10 where OrderNo = 'RK-PAID';"
                    "update CKJHCheck set HasRed = 1 where OrderNo = 'RK-NEW';");
    goodsReceived(QStringLiteral("RK-RED"), QStringLiteral("-40"));
    // RK-RED is itself a reversal copy and must not be offered. Of the three expenses, FY-A must
    // appear as 25 and FY-B as -15, while FY-C has a type that moves no payable and must be
    // missing.
    ExecPlain(db(), "update CKJHCheck set RedFlag = 1 where OrderNo = 'RK-RED';"
                    "insert into JHExpense (OrderNo, OrderDate, SupplierNo, ExpenseType, Amount, CheckFlag) values "
                    "('FY-A', now(), 'S', '对方垫付', 25, 1), ('FY-B', now(), 'S', '我方垫付', 15, 1), "
                    "('FY-C', now(), 'S', '自营费用', 35, 1)");
    // Partly paid, so it is still offered, but only the rest may be proposed for payment.
    ExecPlain(db(), "update CKJHCheck set PayAmount = 20 where OrderNo = 'RK-002'");
    auto w = openWindow();
    startPayment(*w, 1, QStringLiteral("1"));
    QStringList offered;
    // offered is captured by reference, which is sound because the step runs within RUN_ACTION
    // below, while the local still exists.
    steps << [&offered](TfrmSelectPayDetail* d) {
        for (int r = 0; r < d->dtsMain->recordCount(); ++r)
            offered << d->dtsMain->valueAt(r, d->dtsMain->fieldIndex(QStringLiteral("PDOrderNo"))).toString() + QLatin1Char(' ')
                           + Decimal::fromVariant(d->dtsMain->valueAt(r, d->dtsMain->fieldIndex(QStringLiteral("NeedPayAmount"))))
                                 .normalized()
                                 .toNormalizedString()
                           + QLatin1Char(' ')
                           + d->dtsMain->valueAt(r, d->dtsMain->fieldIndex(QStringLiteral("TableType"))).toString();
        // Every value travels bound: the supplier and the period.
        QVERIFY(!d->lastStatement().contains(QLatin1String("'S'")));
        QVERIFY(d->lastValues().contains(QVariant(QStringLiteral("S"))));
        QCOMPARE(d->dbtEndDate->date(), GetServerTime().date());
        // Takes all five documents that are expected in the list, whatever their order; both
        // results are sorted before they are compared.
        d->selectRows({0, 1, 2, 3, 4});
        d->btSelectClick();
    };
    RUN_ACTION(w->bOtherB);
    offered.sort();
    // Each entry is number, amount and document type. The amount is the full signed one, so RK-002
    // still shows 50 although 20 of it is paid.
    QCOMPARE(offered, (QStringList{"FY-A 25 2", "FY-B -15 2", "RK-001 100 1", "RK-002 50 1", "RK-RET -30 1"}));
    // What is still open is proposed: RK-002 had 20 paid.
    QStringList lines;
    const QStringList nos = lineValues(*w, "PayOrderNo");
    const QStringList now = lineValues(*w, "NowCollated");
    const QStringList real = lineValues(*w, "RealPayAmount");
    for (int i = 0; i < nos.size(); ++i)
        lines << nos.at(i) + QLatin1Char(' ') + now.at(i) + QLatin1Char(' ') + real.at(i);
    lines.sort();
    // Here the second figure is what is proposed now and the third what was paid before: RK-002
    // gives 50 - 20 = 30 and 20.
    QCOMPARE(lines, (QStringList{"FY-A 25 0", "FY-B -15 0", "RK-001 100 0", "RK-002 30 20", "RK-RET -30 0"}));
}

void TestJHPay::pickerNumberFilterAndMissingDate()
{
    auto w = openWindow();
    startPayment(*w, 1, QStringLiteral("1"));
    QStringList offered;
    steps << [this, &offered](TfrmSelectPayDetail* d) {
        // Only the end of the number is typed, and RK-002 alone must be found, so the filter
        // matches part of a number.
        d->edtOrderNo->setText(QStringLiteral("002"));
        d->btQueryClick();
        for (int r = 0; r < d->dtsMain->recordCount(); ++r)
            offered << d->dtsMain->valueAt(r, d->dtsMain->fieldIndex(QStringLiteral("PDOrderNo"))).toString();
        boxes->clear();
        // The picker takes the edit's minimum date as no date entered, and the query must then ask
        // for a start date.
        d->dbtBeginDate->setDate(d->dbtBeginDate->minimumDate());
        d->btQueryClick();
        QCOMPARE(boxes->messages(), QStringList{QStringLiteral("请选择【开始日期】")});
        d->suiButton6Click();   // "退出": nothing taken
    };
    RUN_ACTION(w->bOtherB);
    QCOMPARE(offered, QStringList{kJHPaySecond});
    QVERIFY(lineValues(*w, "PayOrderNo").isEmpty());
}

void TestJHPay::lineGridTakesTheModuleColumns_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Chinese") << 0;
    QTest::newRow("English") << 1;
}

void TestJHPay::lineGridTakesTheModuleColumns()
{
    QFETCH(int, language);
    // The language is a global that has to be set before the window is built. It is put back as
    // soon as the window is open, ahead of the checks, so that a failed one cannot carry English
    // into the next test.
    GLanguageFlag = language;
    ExecPlain(db(), "insert into JHPay (OrderNo, OrderDate, SupplierNo, PayType, Amount) values ('FK-8', now(), 'S', 1, 100);"
                    "insert into JHPayDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount) "
                    "values ('FK-8', 1, 'RK-001', 1, 100, 0, 100)");
    auto w = openWindow(QStringLiteral("FK-8"));
    GLanguageFlag = 0;
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    const auto column = [&w](const char* f) { return w->dbgDetail->column(w->dbgDetail->columnIndexOf(QLatin1String(f))); };
    QVERIFY(w->dbgDetail->columnIndexOf(QStringLiteral("NeedPayAmount")) >= 0);
    QVERIFY(!column("TableType").visible);
    // Only the amount paid now and the write-off are for typing. The document's own amount is
    // there to be read, and the type column is present but hidden.
    QVERIFY(!column("NowCollated").readOnly && !column("Adjust").readOnly);
    QVERIFY(column("NeedPayAmount").readOnly);
}

BRIMTEK_QTEST_MAIN(TestJHPay)
#include "tst_jhpay.moc"
