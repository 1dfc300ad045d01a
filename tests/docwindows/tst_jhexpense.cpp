// The purchase-expense window over a fresh account set: the expense type moves the
// supplier's payable or, with "结款", pays at once through a generated payment; un-audit
// takes it back unless a payment settled the expense; refusals of the save.
#include "ActionRun.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "Globals.h"
#include "PurchasingFixture.h"
#include "GridTyping.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "purchasing/JHExpense.h"

#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

// Takes the purchase-expense window through save, audit, un-audit and red reversal, and checks the
// effect in the database tables rather than in the controls alone. The helpers type a document as
// an operator would, mostly through saveExpense(), which returns the order number that the later
// queries use. Expectations are reckoned from the state init() leaves: supplier S with nothing
// payable and a cash account of 1,000. The boxes recorder holds the messages, so it is cleared
// before a step whose messages are to be checked on their own.
class TestJhExpense : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newDocumentStartsAdvancedBySupplier();
    void auditMovesPayableOrPays_data();
    void auditMovesPayableOrPays();
    void unAuditOncePaidIsRefused();
    void redReversalOfASettledExpense();
    void saveRefusals_data();
    void saveRefusals();
    void linesWithoutAnItemAreNotSaved();

private:
    QSqlDatabase& db() { return fx.db(); }
    QString scalar(const QString& sql, const QVariantList& values = {}) { return fx.scalar(sql, values); }
    std::unique_ptr<TfrmJHExpense> openWindow()
    {
        auto w = std::make_unique<TfrmJHExpense>();
        w->show();
        return w;
    }
    // The type chosen in the box as the operator does (its shown item).
    void chooseType(TfrmJHExpense& w, const QString& key)
    {
        // Looked up by the stored key, not by the shown text; the index is -1 when the box has no
        // such key.
        const int index = w.suidbExpenseType->findData(key);
        QVERIFY(index >= 0);
        w.suidbExpenseType->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the signal is sent by hand for the window to take the type over.
        emit w.suidbExpenseType->activated(index);
    }
    // A line typed into the grid by keys: the item's name (the lookup fills the item),
    // then the amount; without an item only the amount is typed.
    void typeLine(TfrmJHExpense& w, int row, const char* expenseNo, const char* amount)
    {
        if (expenseNo) {
            const QString name = ScalarQuery(db(), "select ExpenseName from JBExpense where ExpenseNo = ?", {QString::fromLatin1(expenseNo)}).toString();
            QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QStringLiteral("ExpenseName"), name));
            // The typed name must have brought the item's number into the line; the save goes by
            // that number, and a line without it is dropped.
            QCOMPARE(w.dtsDetail->valueAt(row, w.dtsDetail->fieldIndex(QStringLiteral("ExpenseNo"))).toString(), QString::fromLatin1(expenseNo));
        }
        QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QStringLiteral("Amount"), QString::fromLatin1(amount)));
    }
    void setHeader(TfrmJHExpense& w, bool supplier, bool account)
    {
        // Key and shown name are set as a pair, because writing straight into the data set
        // bypasses the lookup that would fill both.
        FieldSignalHold hold(*w.dtsMain);
        if (supplier) {
            w.dtsMain->setValue(QStringLiteral("SupplierNo"), QStringLiteral("S"));
            w.dtsMain->setValue(QStringLiteral("SupplierName"), QStringLiteral("甲供应商"));
        }
        if (account) {
            w.dtsMain->setValue(QStringLiteral("RePayType"), QStringLiteral("0000000001"));
            w.dtsMain->setValue(QStringLiteral("RePayName"), QStringLiteral("现金"));
        }
    }
    // A saved expense of 100 of the type.
    QString saveExpense(TfrmJHExpense& w, const QString& type, bool collate)
    {
        RUN_ACTION(w.bAdd);
        chooseType(w, type);
        if (collate)
            w.chkCollateMoney->click();
        setHeader(w, true, collate);
        typeLine(w, 0, "E1", "60");
        typeLine(w, 1, "E2", "40");
        RUN_ACTION(w.bSave);
        return w.shownOrderNo();
    }

    PurchasingFixture fx;
    // A reference to the fixture's own pointer, so it stays good when open() and close() replace
    // what the pointer holds. fx has to be declared before it, since members are initialised in
    // that order.
    std::unique_ptr<TDMFM>& dm = fx.dm;
    std::unique_ptr<RecordingMessageBoxes>& boxes = fx.boxes;
};

void TestJhExpense::init()
{
    QVERIFY(fx.open());
    fx.addSupplierS(false);
    fx.addExpenseItems();
    fx.setCash(1000);
}

void TestJhExpense::cleanup()
{
    fx.close();
}

void TestJhExpense::newDocumentStartsAdvancedBySupplier()
{
    auto w = openWindow();
    // Without a document in edit the type is locked; it opens up only after bAdd.
    QVERIFY(!w->suidbExpenseType->isEnabled());
    RUN_ACTION(w->bAdd);
    QCOMPARE(w->dtsMain->value(QStringLiteral("ExpenseType")).toString(), QStringLiteral("对方垫付"));
    QCOMPARE(w->suidbExpenseType->currentData().toString(), QStringLiteral("对方垫付"));
    QVERIFY(w->suidbExpenseType->isEnabled());
    QVERIFY(!w->chkCollateMoney->isChecked());
    QVERIFY(!w->suidbRePayType->isEnabled());
    // The box stores its key whatever it shows.
    chooseType(*w, QStringLiteral("自营费用"));
    QCOMPARE(w->dtsMain->value(QStringLiteral("ExpenseType")).toString(), QStringLiteral("自营费用"));
}

void TestJhExpense::auditMovesPayableOrPays_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QString>("needPay");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("payment");   // the generated payment's amount, "none" without one
    QTest::addColumn<QString>("paid");
    // The supplier advanced the money, so 0 + 100 becomes payable and the cash stays at 1,000.
    QTest::newRow("对方垫付") << "对方垫付" << false << "100" << "1000" << "none" << "0";
    // The advance was ours, so the supplier's payable goes down instead: 0 - 100 = -100.
    QTest::newRow("我方垫付") << "我方垫付" << false << "-100" << "1000" << "none" << "0";
    QTest::newRow("自营费用") << "自营费用" << false << "0" << "1000" << "none" << "0";
    // The 100 is paid at once by a generated payment: the payable ends at 0, cash at 1000 - 100 =
    // 900, and the expense carries 100 as PayAmount.
    QTest::newRow("对方垫付, 结款") << "对方垫付" << true << "0" << "900" << "100" << "100";
    // The signs turn round: the generated payment is -100, so cash rises to 1000 + 100 = 1100.
    QTest::newRow("我方垫付, 结款") << "我方垫付" << true << "0" << "1100" << "-100" << "-100";
    // An expense of this type moves no payable, so there is nothing to settle and no payment
    // appears, even though "结款" is saved with the document.
    QTest::newRow("自营费用, 结款") << "自营费用" << true << "0" << "1000" << "none" << "0";
}

void TestJhExpense::auditMovesPayableOrPays()
{
    QFETCH(QString, type);
    QFETCH(bool, collate);
    QFETCH(QString, needPay);
    QFETCH(QString, account);
    QFETCH(QString, payment);
    QFETCH(QString, paid);
    auto w = openWindow();
    const QString no = saveExpense(*w, type, collate);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // Three columns joined into one text, for example 对方垫付:1:100. The cast to numeric(18,0) drops
    // the decimals so that the amount compares as plain digits.
    QCOMPARE(scalar("select ExpenseType || ':' || CollateType || ':' || Amount::numeric(18,0) from JHExpense where OrderNo = ?", {no}),
             type + (collate ? ":1:100" : ":0:100"));
    boxes->clear();
    RUN_ACTION(w->bCheck);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select CheckFlag from JHExpense where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(scalar("select NeedPay from JBSupplier where SupplierNo = 'S'"), needPay);
    QCOMPARE(scalar("select Amount from JBAccountDetail where AccSubjectNo = '0000000001'"), account);
    // max() over no rows is null, which coalesce turns into "none". The account set is fresh, so
    // the only payment that can be found is the generated one.
    QCOMPARE(scalar("select coalesce(max(Amount)::numeric(18,0)::text, 'none') from JHPay"), payment);
    QCOMPARE(scalar("select coalesce(PayAmount, 0) from JHExpense where OrderNo = ?", {no}), paid);
    QCOMPARE(w->chkCollateMoney->isChecked(), collate);
    QCOMPARE(w->suidbExpenseType->currentData().toString(), type);

    // Un-audit puts every balance back and deletes the generated payment.
    boxes->clear();
    RUN_ACTION(w->bUnCheck);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select CheckFlag from JHExpense where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(scalar("select NeedPay from JBSupplier where SupplierNo = 'S'"), QStringLiteral("0"));
    QCOMPARE(scalar("select Amount from JBAccountDetail where AccSubjectNo = '0000000001'"), QStringLiteral("1000"));
    QCOMPARE(scalar("select count(*) from JHPay"), QStringLiteral("0"));
    QCOMPARE(scalar("select coalesce(PayAmount, 0) from JHExpense where OrderNo = ?", {no}), QStringLiteral("0"));
}

void TestJhExpense::unAuditOncePaidIsRefused()
{
    auto w = openWindow();
    const QString no = saveExpense(*w, QStringLiteral("对方垫付"), false);
    RUN_ACTION(w->bCheck);
    // A supplier payment wrote part of it off.
    ExecQuery(db(), "update JHExpense set AdjustAmount = 10 where OrderNo = ?", {no});
    boxes->clear();
    emit w->bUnCheck->execute();
    // The refusal comes as an information box, not as an error, and neither the audit flag nor the
    // payable of 100 may move.
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QStringLiteral("该单已结款，不能反审核。")});
    QVERIFY(boxes->messagesOfKind(mbkError).isEmpty());
    QCOMPARE(scalar("select CheckFlag from JHExpense where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(scalar("select NeedPay from JBSupplier where SupplierNo = 'S'"), QStringLiteral("100"));
}

void TestJhExpense::redReversalOfASettledExpense()
{
    auto w = openWindow();
    const QString no = saveExpense(*w, QStringLiteral("对方垫付"), true);
    RUN_ACTION(w->bCheck);
    // Queued beforehand, because the confirmation is asked while the action is still running.
    boxes->answerNext(mrYes);
    RUN_ACTION(w->bRed);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select HasRed from JHExpense where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(scalar("select Amount from JHExpense where RedFlag = 1"), QStringLiteral("-100"));
    // The red copy's payment gives the money back to the account.
    QCOMPARE(scalar("select Amount from JBAccountDetail where AccSubjectNo = '0000000001'"), QStringLiteral("1000"));
    QCOMPARE(scalar("select NeedPay from JBSupplier where SupplierNo = 'S'"), QStringLiteral("0"));
    // The reversal keeps the original payment and adds an opposite one, giving two rows, whereas
    // un-audit deletes the generated payment and leaves none.
    QCOMPARE(scalar("select count(*) from JHPay"), QStringLiteral("2"));
}

void TestJhExpense::saveRefusals_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("box");
    QTest::newRow("supplier") << "supplier" << "【供应商】不能为空！";
    QTest::newRow("expense type") << "type" << "【费用类型】不能为空！";
    QTest::newRow("lines") << "lines" << "单据明细不能为空！";
    QTest::newRow("settlement account") << "account" << "结款时，请选择结算帐户！";
}

void TestJhExpense::saveRefusals()
{
    QFETCH(QString, missing);
    QFETCH(QString, box);
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    // A new document starts with a type already set, so this case has to empty it to reach the
    // refusal.
    if (missing == "type") {
        FieldSignalHold hold(*w->dtsMain);
        w->dtsMain->setValue(QStringLiteral("ExpenseType"), QVariant());
    }
    if (missing == "account")
        w->chkCollateMoney->click();
    // The account is left out in all cases, but it is needed only where "结款" was clicked above.
    // Each row thus lacks exactly one required thing, and exactly one error box is expected.
    setHeader(*w, missing != "supplier", false);
    if (missing != "lines")
        typeLine(*w, 0, "E1", "100");
    else
        typeLine(*w, 0, nullptr, "100");   // an amount without an item is no line
    boxes->clear();
    RUN_ACTION(w->bSave);
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{box});
    QCOMPARE(w->toolbarKind(), 1);
    QCOMPARE(scalar("select count(*) from JHExpense"), QStringLiteral("0"));
}

void TestJhExpense::linesWithoutAnItemAreNotSaved()
{
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    setHeader(*w, true, false);
    typeLine(*w, 0, "E1", "60");
    // The line without an item sits between two good ones, so the test also shows that the line
    // after it is still saved, in its order. The header must hold 60 + 40 = 100, not 105.
    typeLine(*w, 1, nullptr, "5");
    typeLine(*w, 2, "E2", "40");
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select string_agg(ExpenseNo || '=' || Amount::numeric(18,0), ',' order by SerialNo) from JHExpenseDetail where OrderNo = ?", {no}),
             QStringLiteral("E1=60,E2=40"));
    QCOMPARE(scalar("select Amount from JHExpense where OrderNo = ?", {no}), QStringLiteral("100"));
}

BRIMTEK_QTEST_MAIN(TestJhExpense)
#include "tst_jhexpense.moc"
