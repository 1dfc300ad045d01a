// The sales-expense window over a fresh account set: a new expense starts as "对方垫付"
// without "结款", has no bar-code entry, stores the type's key whatever the box shows,
// leaves lines without an item out of the save, refuses in the order of its checks,
// moves the receivable or, with "结款", settles through a generated receipt (the six
// cases of type and "结款", each un-audited again), and opens on a handed number.
#include "ActionRun.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Main/MainCommands.h"
#include "GridTyping.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "WindowHandOver.h"
#include "sales/XSExpense.h"

#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

// Fills in, saves, audits and reverses expenses through the window's own controls and actions,
// then reads the results back with SQL, so window, save and booking are tested together. Each test
// or data row starts with customer C owing 0 and the cash account at 1000, and the expected
// balances are worked out from these two figures. The helpers follow one order: begin an expense,
// choose its type, fill the header, type the lines, save. Message boxes are recorded instead of
// answered by hand; tests clear the record before a step whose boxes they check, and queue an
// answer before the step that asks.
class TestXsExpense : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newExpenseStartsPaidByTheCustomer_data();
    void newExpenseStartsPaidByTheCustomer();
    void auditByTypeAndSettlement_data();
    void auditByTypeAndSettlement();
    void unAuditOnceWrittenOffIsRefused();
    void redReversalOfASettledExpense();
    void saveRefusals_data();
    void saveRefusals();
    void linesWithoutAnItemAreNotSaved();
    void menuCommandsOpenTheHandedNumber();

private:
    // Refers into dm, so it is valid only while init()'s objects exist.
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        // Results are compared as text: SQL null becomes "null", a number loses its trailing zeros
        // (200.00 gives "200"), and whatever does not convert to a Decimal is kept as it reads.
        const QVariant v = ScalarQuery(db(), sql, values);
        if (v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    std::unique_ptr<TfrmXSExpense> openWindow()
    {
        auto w = std::make_unique<TfrmXSExpense>();
        // isVisible() is false for the children of a window that was not shown, so the bar-code
        // checks would prove nothing without this.
        w->show();
        return w;
    }
    // The type chosen in the box as the operator does (its shown item).
    void chooseType(TfrmXSExpense& w, const QString& key)
    {
        // The search goes by the stored key and not by the shown text, so it works in either
        // language.
        const int index = w.suidbExpenseType->findData(key);
        QVERIFY(index >= 0);
        w.suidbExpenseType->setCurrentIndex(index);
        // Qt emits activated() only for a choice by the user, not for setCurrentIndex(), so it is
        // emitted by hand to reach the window as an operator's choice would.
        emit w.suidbExpenseType->activated(index);
    }
    // A line typed into the grid by keys: the item's name (the lookup fills the item),
    // then the amount; without an item only the amount is typed.
    void typeLine(TfrmXSExpense& w, int row, const char* expenseNo, const char* amount)
    {
        if (expenseNo) {
            const QString name = ScalarQuery(db(), "select ExpenseName from JBExpense where ExpenseNo = ?", {QString::fromLatin1(expenseNo)}).toString();
            QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QStringLiteral("ExpenseName"), name));
            // Proves that the lookup filled the item's number; without it the row would count as a
            // line without an item and drop out of the save.
            QCOMPARE(w.dtsDetail->valueAt(row, w.dtsDetail->fieldIndex(QStringLiteral("ExpenseNo"))).toString(), QString::fromLatin1(expenseNo));
        }
        QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QStringLiteral("Amount"), QString::fromLatin1(amount)));
    }
    void setHeader(TfrmXSExpense& w, bool client, bool account)
    {
        // The hold lasts to the end of the function and so covers both groups of fields. A group
        // that is switched off keeps whatever the new expense put there, which is how the refusal
        // tests get their gaps.
        FieldSignalHold hold(*w.dtsMain);
        if (client) {
            w.dtsMain->setValue(QStringLiteral("ClientNo"), QStringLiteral("C"));
            w.dtsMain->setValue(QStringLiteral("ClientName"), QStringLiteral("甲客户"));
        }
        if (account) {
            w.dtsMain->setValue(QStringLiteral("RePayType"), QStringLiteral("0000000001"));
            w.dtsMain->setValue(QStringLiteral("RePayName"), QStringLiteral("现金"));
        }
    }

    // A saved expense of 200 (150 + 50) of the type.
    QString saveExpense(TfrmXSExpense& w, const QString& type, bool collate)
    {
        // The type and "结款" are set before the lines are typed. The account is filled only for a
        // settled expense, the one case in which the save asks for it.
        RUN_ACTION(w.bAdd);
        chooseType(w, type);
        if (collate)
            w.chkCollateMoney->click();
        setHeader(w, true, collate);
        typeLine(w, 0, "E1", "150");
        typeLine(w, 1, "E2", "50");
        RUN_ACTION(w.bSave);
        // A save button that is still enabled means the save was refused; the empty string tells
        // the caller so.
        return w.bSave->isEnabled() ? QString() : w.shownOrderNo();
    }
    QString receivable() { return scalar("select NeedRecive from JBClient where ClientNo = 'C'"); }
    QString account() { return scalar("select Amount from JBAccountDetail where AccSubjectNo = '0000000001'"); }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
};

void TestXsExpense::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    InstallDocumentWindows();
    // Both items are needed for expenses of two lines. The cash account is updated and not
    // inserted, since a fresh account set already has it; its 1000 is the base of the expected
    // account figures.
    ExecPlain(db(), "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, AdvanceAmount) values "
                    "('C', 'c', '甲客户', 0, 0);"
                    "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values "
                    "('E1', 'e1', '运费', '00000003'), ('E2', 'e2', '装卸费', '00000003');"
                    "update JBAccountDetail set Amount = 1000 where AccSubjectNo = '0000000001'");
}

void TestXsExpense::cleanup()
{
    GLanguageFlag = 0;
    // The connection closes before its databases are dropped with scratch; dm holds the connection
    // object and therefore goes last.
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestXsExpense::newExpenseStartsPaidByTheCustomer_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Chinese") << 0;
    QTest::newRow("English") << 1;
}

void TestXsExpense::newExpenseStartsPaidByTheCustomer()
{
    QFETCH(int, language);
    GLanguageFlag = language;
    auto w = openWindow();
    // Expense lines have no goods: no bar-code entry.
    QVERIFY(!w->pnlBarcodeInput->isVisible());
    QVERIFY(!w->suidbExpenseType->isEnabled());
    // One comparison serves both rows: in Chinese the shown text equals the stored key, in English
    // it must differ from it.
    QCOMPARE(w->suidbExpenseType->itemText(0) == QStringLiteral("对方垫付"), language == 0);
    RUN_ACTION(w->bAdd);
    QCOMPARE(w->dtsMain->value(QStringLiteral("ExpenseType")).toString(), QStringLiteral("对方垫付"));
    // currentData() is the key, which stays Chinese in the English row too.
    QCOMPARE(w->suidbExpenseType->currentData().toString(), QStringLiteral("对方垫付"));
    QVERIFY(w->suidbExpenseType->isEnabled());
    QVERIFY(!w->chkCollateMoney->isChecked());
    QCOMPARE(w->dtsMain->value(QStringLiteral("CollateType")).toInt(), 0);
    // The settlement account can be chosen only with "结款", which a new expense does not have.
    QVERIFY(!w->suidbRePayType->isEnabled());
    QVERIFY(!w->pnlBarcodeInput->isVisible());
    // The box stores its key whatever it shows, and the saved key comes back.
    chooseType(*w, QStringLiteral("我方垫付"));
    // The key is in the dataset as soon as the type is chosen, before the save.
    QCOMPARE(w->dtsMain->value(QStringLiteral("ExpenseType")).toString(), QStringLiteral("我方垫付"));
    setHeader(*w, true, false);
    typeLine(*w, 0, "E1", "200");
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // The three values are joined into one text, so a mismatch shows them together; the cast to
    // numeric(18,0) turns 200.00 into 200.
    QCOMPARE(scalar("select ExpenseType || ':' || CollateType || ':' || Amount::numeric(18,0) from XSExpense where OrderNo = ?", {no}),
             QStringLiteral("我方垫付:0:200"));
    QCOMPARE(w->suidbExpenseType->currentData().toString(), QStringLiteral("我方垫付"));
    // Once saved, the expense is no longer being edited and the type is locked again.
    QVERIFY(!w->suidbExpenseType->isEnabled());
}

void TestXsExpense::auditByTypeAndSettlement_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QString>("receivableAfter");
    QTest::addColumn<QString>("accountAfter");
    QTest::addColumn<QString>("receipt");   // the generated receipt's amount, "none" without one
    QTest::addColumn<QString>("paid");
    // The customer paid 200 for us, so the receivable goes from 0 to -200 and cash stays at 1000.
    QTest::newRow("对方垫付") << "对方垫付" << false << "-200" << "1000" << "none" << "0";
    // We paid 200 for the customer, who now owes it: 0 + 200.
    QTest::newRow("我方垫付") << "我方垫付" << false << "200" << "1000" << "none" << "0";
    // An expense of our own concerns no customer, so neither figure moves.
    QTest::newRow("自营费用") << "自营费用" << false << "0" << "1000" << "none" << "0";
    // Settled at once: the receipt carries the sign of what the customer owes, and so
    // does what the expense counts as paid.
    QTest::newRow("对方垫付, 结款") << "对方垫付" << true << "0" << "800" << "-200" << "-200";
    // The audit adds 200 to what the customer owes and the receipt takes it off again, leaving 0,
    // while cash rises from 1000 to 1200. The row above is its mirror: a receipt of -200 takes
    // cash down to 800.
    QTest::newRow("我方垫付, 结款") << "我方垫付" << true << "0" << "1200" << "200" << "200";
    // Even with "结款" there is nothing to collect from the customer, so no receipt is generated and
    // cash stays as it was.
    QTest::newRow("自营费用, 结款") << "自营费用" << true << "0" << "1000" << "none" << "0";
}

void TestXsExpense::auditByTypeAndSettlement()
{
    QFETCH(QString, type);
    QFETCH(bool, collate);
    QFETCH(QString, receivableAfter);
    QFETCH(QString, accountAfter);
    QFETCH(QString, receipt);
    QFETCH(QString, paid);
    auto w = openWindow();
    const QString no = saveExpense(*w, type, collate);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // The header's 200 is the sum of the two typed lines, 150 + 50.
    QCOMPARE(scalar("select ExpenseType || ':' || CollateType || ':' || Amount::numeric(18,0) from XSExpense where OrderNo = ?", {no}),
             type + (collate ? ":1:200" : ":0:200"));
    // Drops whatever the save recorded, so the next check sees the audit's boxes only.
    boxes->clear();
    RUN_ACTION(w->bCheck);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select CheckFlag from XSExpense where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(receivable(), receivableAfter);
    QCOMPARE(account(), accountAfter);
    // max() over an empty table gives null, which becomes 'none'. The account set is fresh, so a
    // found amount can only be that of the generated receipt; the cast to text lets both results
    // share one type.
    QCOMPARE(scalar("select coalesce(max(Amount)::numeric(18,0)::text, 'none') from XSReceive"), receipt);
    QCOMPARE(scalar("select coalesce(PayAmount, 0) from XSExpense where OrderNo = ?", {no}), paid);
    if (receipt != QLatin1String("none")) {
        // Its one line writes this expense off, marked as an expense.
        QCOMPARE(scalar("select PayOrderNo || ':' || TableType || ':' || NowCollated::numeric(18,0) from XSReceiveDetail"),
                 no + QStringLiteral(":2:") + receipt);
        // The link runs both ways: the receipt's line names the expense, and the expense keeps the
        // receipt's number.
        QCOMPARE(scalar("select XSReceiveOrderNo from XSExpense where OrderNo = ?", {no}), scalar("select OrderNo from XSReceive"));
    }
    // The audit must not lose what the window shows, neither the tick nor the type.
    QCOMPARE(w->chkCollateMoney->isChecked(), collate);
    QCOMPARE(w->suidbExpenseType->currentData().toString(), type);

    // Un-audit puts every balance back and deletes the generated receipt.
    boxes->clear();
    RUN_ACTION(w->bUnCheck);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    // A null flag and a 0 both count as not audited.
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from XSExpense where OrderNo = ?", {no}), QStringLiteral("0"));
    // Every row goes back to the same start figures, whichever way its audit moved them.
    QCOMPARE(receivable(), QStringLiteral("0"));
    QCOMPARE(account(), QStringLiteral("1000"));
    QCOMPARE(scalar("select count(*) from XSReceive"), QStringLiteral("0"));
    QCOMPARE(scalar("select coalesce(PayAmount, 0) from XSExpense where OrderNo = ?", {no}), QStringLiteral("0"));
}

void TestXsExpense::unAuditOnceWrittenOffIsRefused()
{
    auto w = openWindow();
    // Not settled, so the audit leaves 200 on the customer's receivable and generates no receipt.
    const QString no = saveExpense(*w, QStringLiteral("我方垫付"), false);
    RUN_ACTION(w->bCheck);
    // A receipt wrote part of it off.
    ExecQuery(db(), "update XSExpense set AdjustAmount = 10 where OrderNo = ?", {no});
    boxes->clear();
    emit w->bUnCheck->execute();
    // The refusal is one information box, and the next line makes sure that no error box comes
    // with it.
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QStringLiteral("该单已结款，不能反审核。")});
    QVERIFY(boxes->messagesOfKind(mbkError).isEmpty());
    QCOMPARE(scalar("select CheckFlag from XSExpense where OrderNo = ?", {no}), QStringLiteral("1"));
    // The receivable still holds the audited 200: the refusal came before any balance was moved
    // back.
    QCOMPARE(receivable(), QStringLiteral("200"));
}

void TestXsExpense::redReversalOfASettledExpense()
{
    auto w = openWindow();
    const QString no = saveExpense(*w, QStringLiteral("对方垫付"), true);
    RUN_ACTION(w->bCheck);
    // Settled for the customer's account: 1000 - 200.
    QCOMPARE(account(), QStringLiteral("800"));
    boxes->clear();
    // The question comes up while the action runs, so its answer has to be queued first.
    boxes->answerNext(mrYes);
    RUN_ACTION(w->bRed);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select HasRed from XSExpense where OrderNo = ?", {no}), QStringLiteral("1"));
    // The account set holds one reversed expense, so the flag alone finds its copy.
    const QString red = scalar("select OrderNo from XSExpense where RedFlag = 1");
    QCOMPARE(w->shownOrderNo(), red);
    // The joined text is not a number, so scalar() leaves the amount with its two decimals, unlike
    // the plain amounts elsewhere.
    QCOMPARE(scalar("select Amount || ':' || Memo from XSExpense where OrderNo = ?", {red}),
             QStringLiteral("-200.00:冲红单据[") + no + QStringLiteral("]"));
    // The red copy's receipt gives the money back; the customer's balance never moved.
    QCOMPARE(account(), QStringLiteral("1000"));
    QCOMPARE(receivable(), QStringLiteral("0"));
    // The original receipt of -200 stays and the copy adds one of 200: two receipts that sum to 0.
    // Un-audit, by contrast, deletes the receipt.
    QCOMPARE(scalar("select count(*) from XSReceive"), QStringLiteral("2"));
    QCOMPARE(scalar("select sum(Amount) from XSReceive"), QStringLiteral("0"));
}

void TestXsExpense::saveRefusals_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("box");
    QTest::newRow("customer") << "customer" << "【客户】不能为空！";
    QTest::newRow("expense type") << "type" << "【费用类型】不能为空！";
    // The checks run in order: the first gap is named.
    QTest::newRow("customer and type") << "customer,type" << "【客户】不能为空！";
    // With the customer filled, the type is named before the empty lines. Together with the other
    // double rows this fixes the order customer, type, lines, settlement account.
    QTest::newRow("type and lines") << "type,lines" << "【费用类型】不能为空！";
    QTest::newRow("lines") << "lines" << "单据明细不能为空！";
    QTest::newRow("lines and account") << "lines,account" << "单据明细不能为空！";
    QTest::newRow("settlement account") << "account" << "结款时，请选择结算帐户！";
}

void TestXsExpense::saveRefusals()
{
    QFETCH(QString, missing);
    QFETCH(QString, box);
    // A name such as "customer,type" opens two gaps in one expense.
    const QStringList gaps = missing.split(',');
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    if (gaps.contains("type")) {
        // A new expense already has a type, so the gap has to be made in the dataset and in the
        // box alike.
        FieldSignalHold hold(*w->dtsMain);
        w->dtsMain->setValue(QStringLiteral("ExpenseType"), QVariant());
        w->suidbExpenseType->setCurrentIndex(-1);
    }
    if (gaps.contains("account"))
        w->chkCollateMoney->click();
    // The account is left empty in every row, but this matters only in those that tick "结款".
    setHeader(*w, !gaps.contains("customer"), false);
    if (!gaps.contains("lines"))
        typeLine(*w, 0, "E1", "100");
    else
        typeLine(*w, 0, nullptr, "100");   // an amount without an item is no line
    boxes->clear();
    RUN_ACTION(w->bSave);
    // The list holds exactly one text, so the checks stop at the first gap even if there are two.
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{box});
    QCOMPARE(w->toolbarKind(), 1);
    // A refused save must leave no header behind.
    QCOMPARE(scalar("select count(*) from XSExpense"), QStringLiteral("0"));
}

void TestXsExpense::linesWithoutAnItemAreNotSaved()
{
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    setHeader(*w, true, false);
    typeLine(*w, 0, "E1", "150");
    // The gap sits between two good lines, so the test also shows that the line after it is still
    // saved.
    typeLine(*w, 1, nullptr, "5");
    typeLine(*w, 2, "E2", "50");
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // The lines are joined in the order of their serial numbers, which makes order, items and
    // amounts one comparison.
    QCOMPARE(scalar("select string_agg(ExpenseNo || '=' || Amount::numeric(18,0), ',' order by SerialNo) from XSExpenseDetail where OrderNo = ?", {no}),
             QStringLiteral("E1=150,E2=50"));
    // The header adds up the saved lines only: 150 + 50, without the stray 5.
    QCOMPARE(scalar("select Amount from XSExpense where OrderNo = ?", {no}), QStringLiteral("200"));
    // Numbered from the expense counter.
    QVERIFY2(no.contains(QStringLiteral("XF")), qPrintable(no));
}

void TestXsExpense::menuCommandsOpenTheHandedNumber()
{
    // Written straight into the table with "结款" set, so the tick checked below can only come from
    // loading this expense.
    ExecPlain(db(), "insert into XSExpense (OrderNo, OrderDate, ClientNo, ExpenseType, CollateType, Amount) "
                    "values ('XF-9', now(), 'C', '自营费用', 1, 200)");
    // The sales menu and the cash menu open the same window.
    for (const char* command : {"NXSExpense", "NCWXSExpense"}) {
        // This is the route from a menu entry to its window: the command names a target, and the
        // target finds the factory that builds the window.
        const MainCommand* c = FindMainCommand(QLatin1String(command));
        QVERIFY2(c, command);
        const WindowFactory factory = WindowFactoryFor(QLatin1String(c->target));
        QVERIFY2(bool(factory), command);
        // The window gets no parent, so the pointer has to own it and destroys it at the end of
        // each pass.
        std::unique_ptr<QWidget> opened(factory(nullptr, WindowHandOver::forBill(QStringLiteral("XF-9"))));
        auto* w = qobject_cast<TfrmXSExpense*>(opened.get());
        QVERIFY(w);
        w->show();
        QCOMPARE(w->shownOrderNo(), QStringLiteral("XF-9"));
        QCOMPARE(w->suidbExpenseType->currentData().toString(), QStringLiteral("自营费用"));
        QVERIFY(w->chkCollateMoney->isChecked());
    }
}

BRIMTEK_QTEST_MAIN(TestXsExpense)
#include "tst_xsexpense.moc"
