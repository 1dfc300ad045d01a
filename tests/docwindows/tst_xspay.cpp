// The receipt window over a fresh account set: the five kinds saved, audited,
// reversed and un-audited, "选  单" through the receivables picker, "自动收款", the
// validation texts in their order and the menu commands.
#include "ActionRun.h"
#include "BaseData.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Main/MainCommands.h"
#include "PurchasingFixture.h"
#include "RootSelectOrder.h"
#include "GridTyping.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "SqlUtil.h"
#include "WindowHandOver.h"
#include "sales/SelectReciveDetail.h"
#include "sales/XSPay.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

using XsPayStep = std::function<void(TfrmSelectReciveDetail*)>;

} // namespace

// Takes receipts through save, audit, un-audit and reversal in TfrmXSPay and compares the
// customer's receivable, the advance and the cash after each step. The picker is modal, so init()
// swaps BaseDataModalRunner() for a runner that shows the dialog, runs the next function from
// steps on it and returns. A test therefore queues its step before it triggers the action, and
// cleanup() fails if a step was left over. Kinds count from 1 in the database and in the tests,
// but from 0 in the box.
class TestXSPay : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void menuCommandsOpenOnTheHandedNumber_data();
    void menuCommandsOpenOnTheHandedNumber();
    void kindsMoveTheirFiguresAndComeBack_data();
    void kindsMoveTheirFiguresAndComeBack();
    void autoSpreadOverOpenAmounts_data();
    void autoSpreadOverOpenAmounts();
    void autoSpreadWithoutAmountAsksForIt();
    void typedAmountShowsItsScale();
    void validationTextsInOrder();
    void pickingRefusalsAndRepeats();
    void lineOfAnotherDocumentTypeIsRefused();
    void lineGridTakesTheModuleColumns();
    void queryOpensTheReceiptList();

private:
    QSqlDatabase& db() { return fx.db(); }
    QString scalar(const QString& sql, const QVariantList& values = {}) { return fx.scalar(sql, values); }
    // Receivable / advance / cash.
    QString figures()
    {
        // The three figures become one text, "500/200/1000" at the start, so one comparison covers
        // them and a failure shows all of them.
        return scalar("select NeedRecive from JBClient where ClientNo = 'C'") + QLatin1Char('/')
               + scalar("select AdvanceAmount from JBClient where ClientNo = 'C'") + QLatin1Char('/')
               + scalar("select Amount from JBAccountDetail where AccSubjectNo = '0000000001'");
    }
    QString paid(const QString& no)
    {
        // The plus sign only separates the two amounts: "90+10" means 90 paid and 10 adjusted, not
        // a sum.
        return scalar("select PayAmount from CKXSCheck where OrderNo = ?", {no}) + QLatin1Char('+')
               + scalar("select AdjustAmount from CKXSCheck where OrderNo = ?", {no});
    }
    void delivery(const QString& no, const QString& amount)
    {
        // The delivery is inserted as already audited and open in full. The customer's receivable
        // is not touched here, so init() sets it to match. The amount is bound as text and needs
        // the cast.
        ExecQuery(db(),
                  "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag, CheckMan, "
                  "Operator) values (?, now(), 'C', 'W', 1, cast(? as numeric), 1, '系统管理员', '系统管理员')",
                  {no, amount});
    }
    std::unique_ptr<TfrmXSPay> openWindow(const QString& number = {})
    {
        auto w = std::make_unique<TfrmXSPay>();
        // Set before show(), so the window has the number when it opens; the default is empty, for
        // tests that begin a receipt themselves.
        w->strMTableIDValue = number;
        w->show();
        return w;
    }
    // A new receipt of a kind for customer C into the cash account.
    void start(TfrmXSPay& w, int kind, const QString& amount, bool client = true)
    {
        // A new document, unless the test already began one.
        if (w.bAdd->isEnabled())
            RUN_ACTION(w.bAdd);
        // Kind 1 is index 0 and kind 5 is index 4.
        w.suicmbPayType->setCurrentIndex(kind - 1);
        {
            // The inner block ends the hold before loadControls() runs.
            FieldSignalHold hold(*w.dtsMain);
            if (client) {
                w.dtsMain->setValue(QStringLiteral("ClientNo"), QStringLiteral("C"));
                w.dtsMain->setValue(QStringLiteral("ClientName"), QStringLiteral("甲客户"));
            }
            // Kinds 3 and 4 move money between receivable and advance without touching cash, so
            // they take no settlement account.
            if (kind != 3 && kind != 4) {
                w.dtsMain->setValue(QStringLiteral("RePayType"), QStringLiteral("0000000001"));
                w.dtsMain->setValue(QStringLiteral("RePayName"), QStringLiteral("现金"));
            }
            // An empty text leaves the amount as the new receipt has it; "0" is written as a zero.
            if (!amount.isEmpty())
                w.dtsMain->setValue(QStringLiteral("Amount"), amount);
        }
        // The fields were set in the dataset and not typed, so the controls still have to be
        // brought into line with them.
        w.loadControls();
    }
    // "选  单" with the picker choosing these of its rows.
    void pick(TfrmXSPay& w, const QList<int>& rows)
    {
        // Queued first, because the runner takes the step while the action below is still running.
        // The rows are captured by value, so the step does not depend on the caller's list.
        steps << [rows](TfrmSelectReciveDetail* d) {
            d->selectRows(rows);
            d->btSelectClick();
        };
        RUN_ACTION(w.bOtherB);
    }
    QStringList lineValues(TfrmXSPay& w, const char* field)
    {
        QStringList out;
        const int pay = w.dtsDetail->fieldIndex(QStringLiteral("PayOrderNo"));
        const int f = w.dtsDetail->fieldIndex(QLatin1String(field));
        for (int r = 0; r < w.dtsDetail->recordCount(); ++r) {
            // A grid row that names no document is not a picked line and is left out.
            if (w.dtsDetail->valueAt(r, pay).toString().isEmpty())
                continue;
            const QVariant v = w.dtsDetail->valueAt(r, f);
            bool ok = false;
            const Decimal d = Decimal::fromVariant(v, &ok);
            // Numbers lose their trailing zeros, so tests can write "100" for 100.00.
            out << (ok ? d.normalized().toNormalizedString() : v.toString());
        }
        return out;
    }

    PurchasingFixture fx;
    // A reference into the fixture, so fx must stay declared above it: members are initialised in
    // the order of their declaration.
    std::unique_ptr<RecordingMessageBoxes>& boxes = fx.boxes;
    QList<XsPayStep> steps;
    // Counts the dialogs opened through init()'s runner, which lets a test prove that none came
    // up.
    int modalShown = 0;
};

void TestXSPay::init()
{
    QVERIFY(fx.open());
    steps.clear();
    modalShown = 0;
    // Stands in for exec(), which would block the test until someone closed the dialog.
    BaseDataModalRunner() = [this](QDialog* d) {
        ++modalShown;
        // Rejected is the result unless the step accepts the dialog, so a step that does nothing
        // counts as a cancel.
        d->setResult(QDialog::Rejected);
        d->show();
        // Each dialog takes one step, in the order they were queued. The cast gives null for
        // another kind of dialog, so steps may be queued only for the receivables picker.
        if (!steps.isEmpty())
            steps.takeFirst()(qobject_cast<TfrmSelectReciveDetail*>(d));
        // A step that selects or closes has hidden the dialog already; otherwise it is hidden
        // here.
        if (d->isVisible())
            d->hide();
        return d->result();
    };
    // Customer C owes 500 (the open delivery XS-1), has 200 in advance; cash holds 1,000.
    fx.addStore();
    // Customer D owes nothing and serves the receipt list, which needs a second customer.
    ExecPlain(db(), "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, AdvanceAmount) values "
                    "('C', 'c', '甲客户', 500, 200), ('D', 'd', '乙客户', 0, 0)");
    fx.setCash(1000);
    delivery(QStringLiteral("XS-1"), QStringLiteral("500"));
}

void TestXSPay::cleanup()
{
    QVERIFY2(steps.isEmpty(), "a queued picker step never ran");
    // Puts the blocking exec() back in place of a runner that captures the test object or a test's
    // local variables.
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    fx.close();
}

void TestXSPay::menuCommandsOpenOnTheHandedNumber_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("NXSPay") << "NXSPay";
    QTest::newRow("NCWXSPay") << "NCWXSPay";
}

void TestXSPay::menuCommandsOpenOnTheHandedNumber()
{
    QFETCH(QString, command);
    // Inserted with the customer's number only, so the name checked below has to come from the
    // customer table.
    ExecPlain(db(), "insert into XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount) values ('SK-9', now(), 'C', 5, 30)");
    const MainCommand* c = FindMainCommand(command);
    QVERIFY(c);
    QCOMPARE(QString::fromLatin1(c->target), QStringLiteral("TfrmXSPay"));
    const WindowFactory factory = WindowFactoryFor(QString::fromLatin1(c->target));
    QVERIFY(bool(factory));
    std::unique_ptr<QWidget> shown(factory(nullptr, WindowHandOver::forBill(QStringLiteral("SK-9"))));
    auto* w = qobject_cast<TfrmXSPay*>(shown.get());
    QVERIFY(w);
    w->show();
    QCOMPARE(w->shownOrderNo(), QStringLiteral("SK-9"));
    // The stored kind 5 shows as index 4.
    QCOMPARE(w->suicmbPayType->currentIndex(), 4);
    QVERIFY(!w->suicmbPayType->isEnabled());
    QCOMPARE(w->suidbClient->text(), QStringLiteral("甲客户"));
    QCOMPARE(w->windowTitle(), QStringLiteral("销售收款单"));
}

void TestXSPay::kindsMoveTheirFiguresAndComeBack_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("picks");
    QTest::addColumn<QString>("audited");   // receivable/advance/cash after the audit
    QTest::addColumn<QString>("settled");   // XS-1 PayAmount+AdjustAmount
    // The line settles 100 of the debt, 500 to 400, but only the 90 collected reaches cash, 1000
    // to 1090; the 10 adjusted is written off.
    QTest::newRow("1 应收款") << 1 << "100" << true << "400/200/1090" << "90+10";
    // An advance of 70 raises the advance from 200 to 270 and cash to 1070; the debt stays.
    QTest::newRow("2 预收款") << 2 << "70" << false << "500/270/1070" << "0+0";
    // Here the advance pays, and it falls by the full 100, the adjusted 10 included: 200 to 100.
    // Cash does not move.
    QTest::newRow("3 预收冲应收") << 3 << "100" << true << "400/100/1000" << "90+10";
    // The reverse direction: receivable and advance both rise by 70, with no cash involved.
    QTest::newRow("4 应收转预收") << 4 << "70" << false << "570/270/1000" << "0+0";
    // Cash rises and the debt falls by 70, but without a line the delivery XS-1 itself stays
    // unsettled.
    QTest::newRow("5 直接收款") << 5 << "70" << false << "430/200/1070" << "0+0";
}

void TestXSPay::kindsMoveTheirFiguresAndComeBack()
{
    QFETCH(int, kind);
    QFETCH(QString, amount);
    QFETCH(bool, picks);
    QFETCH(QString, audited);
    QFETCH(QString, settled);
    auto w = openWindow();
    start(*w, kind, amount);
    if (picks) {
        // Row 0 is XS-1, the only open delivery here. Its line arrives with the open 500, which
        // the typing below replaces.
        pick(*w, {0});
        // Typed into the picked line by keys.
        QVERIFY(testsupport::TypeIntoCell(w->dbgDetail, 0, QStringLiteral("NowCollated"), QStringLiteral("90")));
        // 90 + 10 gives the header's 100; the save refuses a receipt whose lines do not add up to
        // its amount.
        QVERIFY(testsupport::TypeIntoCell(w->dbgDetail, 0, QStringLiteral("Adjust"), QStringLiteral("10")));
        // The line's amount follows its two parts.
        QCOMPARE(lineValues(*w, "Amount"), QStringList{"100"});
    }
    RUN_ACTION(w->bSave);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    const QString no = w->shownOrderNo();
    QVERIFY(!no.isEmpty());
    QCOMPARE(scalar("select PayType from XSReceive where OrderNo = ?", {no}), QString::number(kind));
    QCOMPARE(scalar("select count(*) from XSReceiveDetail where OrderNo = ?", {no}), picks ? QStringLiteral("1") : QStringLiteral("0"));
    // The header keeps the total of the lines' adjustments, 10 from the one line or 0 without
    // lines.
    QCOMPARE(scalar("select TAdjustAmount from XSReceive where OrderNo = ?", {no}), picks ? QStringLiteral("10") : QStringLiteral("0"));
    // Counting rows that carry the cash account shows both that kinds 1, 2 and 5 store it and that
    // kinds 3 and 4 do not.
    QCOMPARE(scalar("select count(*) from XSReceive where OrderNo = ? and RePayType = '0000000001'", {no}),
             kind != 3 && kind != 4 ? QStringLiteral("1") : QStringLiteral("0"));

    RUN_ACTION(w->bCheck);
    QCOMPARE(scalar("select CheckFlag from XSReceive where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(figures(), audited);
    QCOMPARE(paid(QStringLiteral("XS-1")), settled);
    RUN_ACTION(w->bUnCheck);
    // Un-audit must restore the start figures exactly, whatever the kind moved.
    QCOMPARE(figures(), QStringLiteral("500/200/1000"));
    QCOMPARE(paid(QStringLiteral("XS-1")), QStringLiteral("0+0"));
    // Audited once more, so that the reversal below has booked figures to take back.
    RUN_ACTION(w->bCheck);
    QCOMPARE(figures(), audited);
    // The reversal asks for confirmation, so the answer is queued before it runs.
    boxes->answerNext(mrYes);
    RUN_ACTION(w->bRed);
    // The same start figures as after the un-audit, but this time the original stays and a
    // negative copy offsets it.
    QCOMPARE(figures(), QStringLiteral("500/200/1000"));
    QCOMPARE(paid(QStringLiteral("XS-1")), QStringLiteral("0+0"));
    QCOMPARE(scalar("select HasRed from XSReceive where OrderNo = ?", {no}), QStringLiteral("1"));
    // The window shows the red copy.
    const QString red = w->shownOrderNo();
    QVERIFY(red != no);
    QCOMPARE(scalar("select RedFlag from XSReceive where OrderNo = ?", {red}), QStringLiteral("1"));
    QCOMPARE(scalar("select Amount from XSReceive where OrderNo = ?", {red}), QLatin1Char('-') + amount);
}

void TestXSPay::autoSpreadOverOpenAmounts_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("spread");
    QTest::addColumn<QString>("refusal");   // of the save; empty: it passes
    // The amount is used up line by line: 400 and 500 in full leave 100 for the third delivery,
    // which has 300 open.
    QTest::newRow("1000") << "1000" << QStringList{"400", "500", "100"} << QString();
    // The three deliveries take 1200 at most, so 100 of the 1300 finds no line and the save
    // refuses the difference.
    QTest::newRow("1300") << "1300" << QStringList{"400", "500", "300"}
                          << QStringLiteral("收款金额必须与收款明细的总金额相等！");
}

void TestXSPay::autoSpreadOverOpenAmounts()
{
    QFETCH(QString, amount);
    QFETCH(QStringList, spread);
    QFETCH(QString, refusal);
    // Removes XS-1, so rows 0 to 2 of the picker are the three deliveries below.
    ExecPlain(db(), "delete from CKXSCheck");
    delivery(QStringLiteral("XS-A"), QStringLiteral("400"));
    delivery(QStringLiteral("XS-B"), QStringLiteral("500"));
    delivery(QStringLiteral("XS-C"), QStringLiteral("300"));
    auto w = openWindow();
    start(*w, 1, amount);
    pick(*w, {0, 1, 2});
    QCOMPARE(lineValues(*w, "PayOrderNo"), (QStringList{"XS-A", "XS-B", "XS-C"}));
    w->spbtAutoPay->click();
    QCOMPARE(lineValues(*w, "NowCollated"), spread);
    // Nothing is adjusted, so each line's amount equals what it collects.
    QCOMPARE(lineValues(*w, "Amount"), spread);
    boxes->clear();
    RUN_ACTION(w->bSave);
    if (refusal.isEmpty()) {
        QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
        QCOMPARE(scalar("select count(*) from XSReceiveDetail"), QStringLiteral("3"));
    } else {
        QCOMPARE(boxes->messages(), QStringList{refusal});
        QCOMPARE(w->toolbarKind(), 1);
        // The refused receipt leaves no header in the table.
        QCOMPARE(scalar("select count(*) from XSReceive"), QStringLiteral("0"));
    }
}

void TestXSPay::autoSpreadWithoutAmountAsksForIt()
{
    auto w = openWindow();
    // A zero counts as no amount.
    start(*w, 1, QStringLiteral("0"));
    pick(*w, {0});
    boxes->clear();
    w->spbtAutoPay->click();
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("请输入【收款金额】")});
    // The line keeps the open 500 it was picked with: the refusal comes before any spreading.
    QCOMPARE(lineValues(*w, "NowCollated"), QStringList{"500"});
}

// The amount typed into the header shows with its column's scale once the clerk
// leaves the box; letters leave the stored amount in place.
void TestXSPay::typedAmountShowsItsScale()
{
    auto w = openWindow();
    start(*w, 1, QString());
    // The box is found through its field's name, so the test does not depend on what the control
    // is called.
    auto* amount = qobject_cast<QLineEdit*>(w->controlOfField(QStringLiteral("Amount")));
    QVERIFY(amount);
    amount->setFocus();
    QTest::keyClicks(amount, QStringLiteral("1300"));
    // Emitted by hand in place of leaving the box.
    emit amount->editingFinished();
    QCOMPARE(amount->text(), QStringLiteral("1300.00"));
    // With everything selected, accepted letters would replace the amount, so the unchanged text
    // proves that they had no effect.
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("abc"));
    emit amount->editingFinished();
    QCOMPARE(amount->text(), QStringLiteral("1300.00"));
    // The dataset must agree with the box, not just the shown text.
    QCOMPARE(Decimal::fromVariant(w->dtsMain->value(QStringLiteral("Amount"))).toString(2), QStringLiteral("1300.00"));
}

void TestXSPay::validationTextsInOrder()
{
    // prepare opens a gap in a receipt that is otherwise filled; text is the one message the save
    // must then give.
    struct Case {
        const char* name;
        std::function<void(TfrmXSPay&)> prepare;
        const char* text;
    };
    // No case picks a line, so each message but the last also shows that its check runs before the
    // one for empty lines.
    const Case cases[] = {
        {"date", [](TfrmXSPay& w) { w.dtsMain->setValue(QStringLiteral("OrderDate"), QVariant()); }, "开单日期不能为空！"},
        {"customer", [](TfrmXSPay& w) { w.dtsMain->setValue(QStringLiteral("ClientNo"), QVariant()); }, "【客户】不能为空！"},
        {"account",
         [](TfrmXSPay& w) {
             // Two gaps at once: the account has to be named before the amount.
             w.dtsMain->setValue(QStringLiteral("RePayName"), QVariant());
             w.dtsMain->setValue(QStringLiteral("Amount"), QVariant());
         },
         "【结算帐户】不能为空！"},
        {"amount", [](TfrmXSPay& w) { w.dtsMain->setValue(QStringLiteral("Amount"), QVariant()); }, "【收款金额】不能为空！"},
        {"lines", [](TfrmXSPay&) {}, "单据明细不能为空！"},
    };
    for (const Case& c : cases) {
        // A new window for each case keeps one case's gap out of the next.
        auto w = openWindow();
        start(*w, 1, QStringLiteral("100"));
        {
            FieldSignalHold hold(*w->dtsMain);
            c.prepare(*w);
        }
        w->loadControls();
        boxes->clear();
        RUN_ACTION(w->bSave);
        // The case's name goes into the failure text, since the loop gives no data row to tell the
        // cases apart.
        QVERIFY2(boxes->messages() == QStringList{QString::fromUtf8(c.text)},
                 qPrintable(QLatin1String(c.name) + QLatin1String(": ") + boxes->messages().join('|')));
        QCOMPARE(scalar("select count(*) from XSReceive"), QStringLiteral("0"));
    }
}

void TestXSPay::pickingRefusalsAndRepeats()
{
    // A second open delivery, so that a later pick can hold one repeated and one new document.
    delivery(QStringLiteral("XS-2"), QStringLiteral("50"));
    auto w = openWindow();
    boxes->clear();
    RUN_ACTION(w->bOtherB);   // not editing: nothing happens
    QVERIFY(boxes->messages().isEmpty());

    RUN_ACTION(w->bAdd);
    boxes->clear();
    // The new receipt has no customer yet, and the picker needs one.
    RUN_ACTION(w->bOtherB);
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("请选择【客户】")});

    for (int kind : {4, 5}) {
        // The receipt is already begun, so start() only changes the kind and fills the header.
        start(*w, kind, QStringLiteral("50"));
        boxes->clear();
        RUN_ACTION(w->bOtherB);
        QCOMPARE(boxes->messages(), QStringList{QStringLiteral("非应收款不能选单！")});
    }
    w->suicmbPayType->setCurrentIndex(1);   // 预收款: nothing happens
    boxes->clear();
    RUN_ACTION(w->bOtherB);
    QVERIFY(boxes->messages().isEmpty());
    // None of the attempts so far may have opened the picker, with or without a message.
    QCOMPARE(modalShown, 0);

    // Back to kind 1, with the customer that start() filled in.
    w->suicmbPayType->setCurrentIndex(0);
    pick(*w, {0});
    boxes->clear();
    // XS-1 is still offered in row 0. It is refused by name, while XS-2 from the same choice is
    // still added.
    pick(*w, {0, 1});
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("单据《XS-1》已被选过！")});
    QCOMPARE(lineValues(*w, "PayOrderNo"), (QStringList{"XS-1", "XS-2"}));
    // The added line continues the numbering, with no gap for the refused one.
    QCOMPARE(lineValues(*w, "SerialNo"), (QStringList{"1", "2"}));
    // Closing the picker appends nothing.
    steps << [](TfrmSelectReciveDetail* d) { d->suiButton6Click(); };
    RUN_ACTION(w->bOtherB);
    QCOMPARE(lineValues(*w, "PayOrderNo").size(), 2);
    // A kind without lines empties them.
    w->suicmbPayType->setCurrentIndex(4);
    QVERIFY(lineValues(*w, "PayOrderNo").isEmpty());
}

void TestXSPay::lineOfAnotherDocumentTypeIsRefused()
{
    auto w = openWindow();
    // The 500 equals the open amount the line brings along, so the totals agree and only the
    // line's type is left to refuse.
    start(*w, 1, QStringLiteral("500"));
    pick(*w, {0});
    w->dtsDetail->setRecNo(0);
    w->dtsDetail->edit();
    // In these tests 1 marks a delivery and 2 an expense; 3 is neither.
    w->dtsDetail->setValue(QStringLiteral("TableType"), 3);
    w->dtsDetail->post();
    boxes->clear();
    RUN_ACTION(w->bSave);
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("单据《XS-1》不是销售出库单或销售费用单，不能收款！")});
    QCOMPARE(scalar("select count(*) from XSReceive"), QStringLiteral("0"));
}

void TestXSPay::lineGridTakesTheModuleColumns()
{
    // A saved receipt that is not audited, with a line of 100 on XS-1.
    ExecPlain(db(), "insert into XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount) values ('SK-8', now(), 'C', 1, 100);"
                    "insert into XSReceiveDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount) "
                    "values ('SK-8', 1, 'XS-1', 1, 100, 0, 100)");
    auto w = openWindow(QStringLiteral("SK-8"));
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    // Finds a column by its field name, so the checks do not depend on the column order.
    const auto column = [&w](const char* f) { return w->dbgDetail->column(w->dbgDetail->columnIndexOf(QLatin1String(f))); };
    QVERIFY(w->dbgDetail->columnIndexOf(QStringLiteral("NeedPayAmount")) >= 0);
    QVERIFY(!column("TableType").visible);
    // The two parts of a line are the clerk's to type.
    QVERIFY(!column("NowCollated").readOnly && !column("Adjust").readOnly);
    QVERIFY(column("NeedPayAmount").readOnly);
    // Still the full 500: the 100 on a receipt that is not audited has not reduced what the
    // delivery has open.
    QCOMPARE(lineValues(*w, "NeedPayAmount"), QStringList{"500"});
    QCOMPARE(lineValues(*w, "RealPayAmount"), QStringList{"0"});
}

void TestXSPay::queryOpensTheReceiptList()
{
    // Two customers and two kinds, so a list of both rows shows that the query narrows by neither.
    ExecPlain(db(), "insert into XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount) values "
                    "('SK-7', now(), 'C', 2, 40), ('SK-6', now(), 'D', 5, 10)");
    auto w = openWindow();
    bool ran = false;
    // Replaces init()'s runner for this test, because the list is not the receivables picker that
    // the steps expect. It captures local variables by reference, so it must not be called after
    // the test ends.
    BaseDataModalRunner() = [&](QDialog* d) {
        auto* picker = qobject_cast<TfrmRootSelectOrder*>(d);
        d->show();
        if (picker) {
            ran = true;
            // A failed QCOMPARE returns without a value, which the runner cannot do as it must
            // return a result; the inner function takes that return instead.
            [&] {
                QCOMPARE(picker->metaObject()->className(), "TfrmSelectXSPay");
                QCOMPARE(picker->rowCount(), 2);
                QVERIFY(picker->strwhereExplain.isEmpty());
                // Looks for the receipt by number, so the order of the list does not matter.
                for (int r = 0; r < picker->rowCount(); ++r) {
                    picker->setCurrentRow(r);
                    if (picker->currentValue(QStringLiteral("OrderNo")).toString() == QLatin1String("SK-7"))
                        break;
                }
            }();
            picker->btSelect->click();
        }
        d->hide();
        return d->result();
    };
    RUN_ACTION(w->bQuery);
    // Without this the test could not tell a picker that never opened from one that was used.
    QVERIFY(ran);
    QCOMPARE(w->shownOrderNo(), QStringLiteral("SK-7"));
    // SK-7 has kind 2, which is index 1.
    QCOMPARE(w->suicmbPayType->currentIndex(), 1);
}

BRIMTEK_QTEST_MAIN(TestXSPay)
#include "tst_xspay.moc"
