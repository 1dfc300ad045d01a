// The cash windows over a fresh account set with the seeded accounts (cash 001, bank
// 002, retail 003) at 1000 each and an expense item and an income item: the transfer
// between accounts (bank), the other expense and the other income. What the three have
// in common is run for each: the window's set-up, the save's refusals in the order of
// its checks, the audit with its red reversal and un-audit, the menu commands opening a
// handed number and the document pickers. The transfer's own cases (the accounts
// picked per line side, the same account on both sides clearing the side just chosen,
// only lines with both accounts saved, summed and posted, the seeded account names in
// the operator's language) and the expense and income's own (lines without an item not
// saved, the item picker opening on the window's category) follow.
#include "ActionRun.h"
#include "BaseData.h"
#include "SelectStore.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Main/MainCommands.h"
#include "GridTyping.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "RootSelectOrder.h"
#include "Select.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "WindowHandOver.h"
#include "finance/FinanceBill.h"

#include <QDialog>
#include <QLineEdit>
#include <QtTest>

namespace {

// What differs between the three cash windows, as the tests see it.
struct CashTestSide {
    const char* key;            // names the window's table rows: "bank"
    const char* module;         // "frmCWBank"
    const char* table;          // "CWBank"
    const char* title;          // the window's caption
    // Looked up with FindMainCommand, so it must match a registered command letter for letter,
    // capitals included: the income's is "NCWInCome" although its module is "frmCWIncome".
    const char* command;        // the menu command opening it
    const char* picker;         // the caption of its document picker
    const char* pickerMaster;   // the picker's statements
    const char* pickerDetail;
    bool transfer;              // lines move money between two accounts; no settlement account
    // The accounts' figures the tests read, after an audit of the saved document and
    // before it: all balances for a transfer, the cash for the others.
    const char* figuresSql;
    // Compared as text after scalar() has normalized it, so a plain number is written without
    // decimals: "900", not "900.00".
    const char* audited;
    const char* restored;
    // Read inside a longer concatenated text that scalar() leaves alone, so here the column's two
    // decimals stay.
    const char* redAmount;      // the red copy's amount
};

// All balances come back as one text in code order, so a single comparison covers every account,
// also those that should not have moved. The cast to numeric(18,0) drops the decimals: "001=920",
// not "001=920.00".
const char* const kBalances =
    "select string_agg(AccSubjectCode || '=' || Amount::numeric(18,0), ' ' order by AccSubjectCode) from JBAccountDetail";
const char* const kCash = "select Amount from JBAccountDetail where AccSubjectNo = '0000000001'";

// The figures follow from the lines in saveTransfer: 50 and 30 leave cash, so 001 is 1000 - 80 =
// 920, 002 is 1000 + 50 and 003 is 1000 + 30. The red copy carries the total negated. Change the
// lines there and these change with them.
const CashTestSide kBank{"bank", "frmCWBank", "CWBank", "银行存取款单", "NCWBank", "选择银行存取款单", "SQLSelectCWBank",
                         "SQLSelectCWBankDetail", true, kBalances, "001=920 002=1050 003=1030",
                         "001=1000 002=1000 003=1000", "-80.00"};
// saveDocument enters 60 + 40 here, and an expense takes it from cash: 1000 - 100 = 900.
const CashTestSide kExpense{"expense", "frmCWExpense", "CWExpense", "其他费用单", "NCWExpense", "选择其他费用单",
                            "SQLSelectCWExpense", "SQLSelectCWExpenseDetail", false, kCash, "900", "1000", "-100.00"};
// The same 100 is added to cash for an income: 1000 + 100 = 1100. The red copy's amount is
// negative here too, although the money moves the other way.
const CashTestSide kIncome{"income", "frmCWIncome", "CWInCome", "其他收入单", "NCWInCome", "选择其他收入单",
                           "SelectSQLCWIncome", "SelectSQLCWIncomeDetail", false, kCash, "1100", "1000", "-100.00"};
const CashTestSide* const kCashSides[] = {&kBank, &kExpense, &kIncome};

} // namespace

// QTest columns and QFETCH carry their values through QVariant, which needs the pointer type
// declared as a metatype. The macro specializes a Qt template, so it has to stand outside the
// anonymous namespace.
Q_DECLARE_METATYPE(const CashTestSide*)

class TestCashWindows : public QObject {
    Q_OBJECT
private slots:
    // Qt runs init and cleanup around every data row, not just around every test function, so each
    // row starts with an empty set of documents and balances of 1000.
    void init();
    void cleanup();

    // All three windows.
    void windowSetUp_data();
    void windowSetUp();
    void saveRefusals_data();
    void saveRefusals();
    void auditRedAndUnAudit_data();
    void auditRedAndUnAudit();
    void menuCommandsOpenTheHandedNumber_data();
    void menuCommandsOpenTheHandedNumber();
    void pickersByWindow_data();
    void pickersByWindow();

    // The transfer.
    void sameAccountOnBothSidesClearsTheSide_data();
    void sameAccountOnBothSidesClearsTheSide();
    void onlyLinesWithBothAccountsAreSavedAndPosted();
    void seededAccountNamesShowTranslated();

    // The other expense and income.
    void linesWithoutAnItemAreNotSaved_data();
    void linesWithoutAnItemAreNotSaved();
    void itemPickerOpensOnTheWindowsCategory_data();
    void itemPickerOpensOnTheWindowsCategory();

private:
    // The connection belongs to dm, so this may be used only between init creating dm and cleanup
    // releasing it.
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    // Reads one value as text fit for QCOMPARE. A null gives "null", which keeps it apart from an
    // empty text; anything that parses as a number is normalized, so 80.00 compares as "80"; other
    // text, such as the joined balances, is returned as it is.
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    static void sideRows()
    {
        QTest::addColumn<const CashTestSide*>("side");
        for (const CashTestSide* s : kCashSides)
            QTest::newRow(s->key) << s;
    }
    QString balances() { return scalar(QLatin1String(kBalances)); }
    // A module name that is neither the income's nor the bank's opens the expense window, so a
    // misspelt name shows up as the wrong window and not as an error. The number has to be set
    // before show(), which is when the window opens on the document.
    std::unique_ptr<TfrmFinanceBill> openWindow(const QString& module, const QString& number = {})
    {
        std::unique_ptr<TfrmFinanceBill> w;
        if (module == QLatin1String("frmCWIncome"))
            w = std::make_unique<TfrmCWIncome>();
        else if (module == QLatin1String("frmCWBank"))
            w = std::make_unique<TfrmCWBank>();
        else
            w = std::make_unique<TfrmCWExpense>();
        w->strMTableIDValue = number;
        w->show();
        return w;
    }
    std::unique_ptr<TfrmFinanceBill> openWindow(const CashTestSide& s, const QString& number = {})
    {
        return openWindow(QLatin1String(s.module), number);
    }
    std::unique_ptr<TfrmFinanceBill> openBank(const QString& number = {}) { return openWindow(kBank, number); }

    // ---- the transfer's lines
    // The account picker of the next line lookup picks the row of this code; "" closes it.
    void pickAccount(const QString& code)
    {
        // The step is only queued here and runs when the dialog opens, so the code is captured by
        // value. A QVERIFY or QFAIL inside it records the failure but leaves just the step, not
        // the test. For "" the step returns without a choice, and the modal runner then reports
        // the dialog as rejected.
        scripts << [code](QDialog* d) {
            auto* s = qobject_cast<TfrmSelect*>(d);
            QVERIFY(s);
            if (code.isEmpty())
                return;
            for (int r = 0; r < s->rowCount(); ++r) {
                // currentText reads the current row, so the row is made current before its code is
                // compared; the match is then already selected for the click.
                s->setCurrentRow(r);
                if (s->currentText(QStringLiteral("AccSubjectCode")) == code) {
                    s->suibtSelect->click();
                    return;
                }
            }
            QFAIL(qPrintable(QStringLiteral("account not offered: ") + code));
        };
    }
    // Starts the lookup of a line side by typing into its code column.
    void chooseSide(TfrmFinanceBill& w, int row, const char* codeField, const QString& code)
    {
        // The step must be queued before the typing, because the picker opens and is answered
        // within TypeIntoCell. The typed "x" merely starts the lookup; the account comes from the
        // queued step. An empty queue afterwards shows that the dialog did open.
        pickAccount(code);
        QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QLatin1String(codeField), QStringLiteral("x")));
        QVERIFY2(scripts.isEmpty(), "the account picker did not open");
    }
    // A line set in code: keys only (the lookups are not run).
    void setLine(TfrmFinanceBill& w, int row, const char* out, const char* in, const char* amount)
    {
        // With the signals held, a line can get accounts the lookups would refuse, such as the
        // same one on both sides. Names and codes stay unfilled, since just the keys are written.
        // The row must exist already, so callers run bAdd first.
        FieldSignalHold hold(*w.dtsDetail);
        w.dtsDetail->setRecNo(row);
        w.dtsDetail->edit();
        // A null pointer writes a null key, which makes a line with one side missing.
        w.dtsDetail->setValue(QStringLiteral("OutRePayType"), out ? QVariant(QLatin1String(out)) : QVariant());
        w.dtsDetail->setValue(QStringLiteral("InRePayType"), in ? QVariant(QLatin1String(in)) : QVariant());
        w.dtsDetail->setValue(QStringLiteral("Amount"), QLatin1String(amount));
        w.dtsDetail->post();
    }
    // Cash → bank 50, cash → retail 30, saved.
    QString saveTransfer(TfrmFinanceBill& w)
    {
        RUN_ACTION(w.bAdd);
        setLine(w, 0, "0000000001", "0000000002", "50");
        setLine(w, 1, "0000000001", "0000000003", "30");
        RUN_ACTION(w.bSave);
        // A save button that is still enabled means the save was refused; callers get an empty
        // number then and can show the recorded messages.
        return w.bSave->isEnabled() ? QString() : w.shownOrderNo();
    }

    // ---- the expense and income's lines
    void setAccount(TfrmFinanceBill& w)
    {
        {
            // The inner block ends the hold before loadControls runs. The fields were written
            // without their signals, so the header's controls are loaded from the dataset
            // explicitly.
            FieldSignalHold hold(*w.dtsMain);
            w.dtsMain->setValue(QStringLiteral("RePayType"), QStringLiteral("0000000001"));
            w.dtsMain->setValue(QStringLiteral("RePayName"), QStringLiteral("现金"));
        }
        w.loadControls();
    }
    // A line typed into the grid by keys: the item's name (the lookup fills the item),
    // then the amount. Without an item the line holds a name that never resolved.
    void typeLine(TfrmFinanceBill& w, int row, const char* expenseNo, const char* amount)
    {
        if (expenseNo) {
            // The name is read from the table by the item's key, so the typing follows whatever
            // init seeded: "E1" gives 房租.
            const QString name = ScalarQuery(db(), "select ExpenseName from JBExpense where ExpenseNo = ?", {QString::fromLatin1(expenseNo)}).toString();
            QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QStringLiteral("ExpenseName"), name));
            // Shows that the typed name resolved to the item. Without this check a failed lookup
            // would surface later as a missing line, far from its cause.
            QCOMPARE(w.dtsDetail->valueAt(row, w.dtsDetail->fieldIndex(QStringLiteral("ExpenseNo"))).toString(), QString::fromLatin1(expenseNo));
        } else {
            FieldSignalHold hold(*w.dtsDetail);
            w.dtsDetail->setRecNo(row);
            w.dtsDetail->edit();
            // The same name as item E1, but written under the hold, so no lookup runs and
            // ExpenseNo stays empty. The line then differs from a valid one in its key alone.
            w.dtsDetail->setValue(QStringLiteral("ExpenseName"), QStringLiteral("房租"));
            w.dtsDetail->post();
        }
        QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QStringLiteral("Amount"), QString::fromLatin1(amount)));
    }
    // A saved document: the transfer of 80 (saveTransfer), or 100 (60 + 40) on cash.
    QString saveDocument(TfrmFinanceBill& w)
    {
        // The window's class decides which kind of document is entered. As in saveTransfer, an
        // empty result means that the save was refused.
        if (qobject_cast<TfrmCWBank*>(&w))
            return saveTransfer(w);
        RUN_ACTION(w.bAdd);
        setAccount(w);
        typeLine(w, 0, "E1", "60");
        typeLine(w, 1, "E2", "40");
        RUN_ACTION(w.bSave);
        return w.bSave->isEnabled() ? QString() : w.shownOrderNo();
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    // Dialog steps still to run, first in first out, one for each dialog the test expects. Steps
    // may capture a test's locals by reference, so they have to run before that test function
    // returns.
    QList<std::function<void(QDialog*)>> scripts;
};

void TestCashWindows::init()
{
    // dm comes first because db() reads the connection from it. The account set must be connected
    // before the operator is logged in and the rows at the end are inserted.
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    InstallBaseDataWindows();
    InstallDocumentWindows();
    scripts.clear();
    // Stands in for the modal exec, which would wait for a user. The dialog is shown without
    // blocking, the next queued step acts on it, and its result is handed back as exec would do.
    BaseDataModalRunner() = [this](QDialog* d) {
        // Set before the step runs, so that a step accepting the dialog overrides it. A dialog
        // that no step answers counts as cancelled.
        d->setResult(QDialog::Rejected);
        d->show();
        if (!scripts.isEmpty())
            scripts.takeFirst()(d);
        // A step that made its choice may have closed the dialog already; one that returned
        // without choosing has not.
        if (d->isVisible())
            d->hide();
        return d->result();
    };
    // The two items lie in different types, which the item picker test depends on: the expense
    // window is to offer E1 and the income window E2. Their codes share the letter "e", so that
    // typing it matches both.
    ExecPlain(db(), "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values "
                    "('E1', 'e1', '房租', '00000002'), ('E2', 'e2', '利息收入', '00000001');"
                    "update JBAccountDetail set Amount = 1000");
}

void TestCashWindows::cleanup()
{
    QVERIFY2(scripts.isEmpty(), "a queued dialog step never ran");
    // The runner set in init captures this test object, so the ordinary modal call is put back.
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    // The language flag is global and one test sets it to 1; left so, the following rows would
    // compare Chinese names with translated ones.
    GLanguageFlag = 0;
    // The connection is closed before the scratch databases are released, as PostgreSQL does not
    // drop a database that still has a session.
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

// ---- all three windows

void TestCashWindows::windowSetUp_data()
{
    QTest::addColumn<const CashTestSide*>("side");
    QTest::addColumn<QStringList>("footer");
    QTest::addColumn<QStringList>("buttons");
    // The lists are compared with their order, so the in-account's button has to come before the
    // out-account's.
    QTest::newRow("bank") << &kBank << QStringList{} << QStringList{"InRePayCode", "OutRePayCode"};
    QTest::newRow("expense") << &kExpense << QStringList{"ExpenseName", "Amount"} << QStringList{"ExpenseName"};
    QTest::newRow("income") << &kIncome << QStringList{"ExpenseName", "Amount"} << QStringList{"ExpenseName"};
}

void TestCashWindows::windowSetUp()
{
    QFETCH(const CashTestSide*, side);
    QFETCH(QStringList, footer);
    QFETCH(QStringList, buttons);
    const QString table = QLatin1String(side->table);
    auto w = openWindow(*side);
    QCOMPARE(w->windowTitle(), QString::fromUtf8(side->title));
    QCOMPARE(w->MTableName(), table);
    QCOMPARE(w->DTableName(), table + QStringLiteral("Detail"));
    QCOMPARE(w->strJBBillName, table);
    QCOMPARE(w->slstFieldNames, footer);
    QVERIFY(!w->pnlBarcodeInput->isVisible());
    QCOMPARE(w->buttonFields(), buttons);
    if (side->transfer) {
        // No settlement account in the header; the total is shown only.
        QVERIFY(!w->suidbRePayType);
        QVERIFY(w->suiDbAmount && !w->suiDbAmount->isEnabled());
        // The box is checked a second time after bAdd, because a new document is open for entry
        // and the total must stay closed to it all the same.
        RUN_ACTION(w->bAdd);
        QVERIFY(!w->suiDbAmount->isEnabled());
        QVERIFY(w->suiDbAmount->isReadOnly());
    } else {
        QVERIFY(w->suidbRePayType && w->btSelectRePay && !w->suiDbAmount);
        QCOMPARE(w->dbgDetail->footerValue(QStringLiteral("ExpenseName")), QStringLiteral("合计"));
    }
}

void TestCashWindows::saveRefusals_data()
{
    QTest::addColumn<const CashTestSide*>("side");
    // A comma-separated list of what is left out or wrong, tested with contains(). No word may
    // therefore be part of another; "date", "lines", "same" and "account" are not.
    QTest::addColumn<QString>("gaps");
    QTest::addColumn<QString>("box");
    QTest::newRow("bank: no order date") << &kBank << "date" << "开单日期不能为空！";
    QTest::newRow("bank: no line") << &kBank << "lines" << "单据明细不能为空！";
    // The checks run in order: the first gap is named.
    QTest::newRow("bank: no date, same account") << &kBank << "date,same" << "开单日期不能为空！";
    QTest::newRow("bank: same account on both sides") << &kBank << "same" << "转出帐户与转入帐户不能相同";
    // The rows with two gaps fix the order of the checks: the date is named before the account,
    // and the account before the lines.
    for (const CashTestSide* s : {&kExpense, &kIncome}) {
        QTest::addRow("%s: order date", s->key) << s << "date" << "开单日期不能为空！";
        QTest::addRow("%s: settlement account", s->key) << s << "account" << "【结算帐户】不能为空！";
        QTest::addRow("%s: lines", s->key) << s << "lines" << "单据明细不能为空！";
        QTest::addRow("%s: date and account", s->key) << s << "date,account" << "开单日期不能为空！";
        QTest::addRow("%s: account and lines", s->key) << s << "account,lines" << "【结算帐户】不能为空！";
    }
}

void TestCashWindows::saveRefusals()
{
    QFETCH(const CashTestSide*, side);
    QFETCH(QString, gaps);
    QFETCH(QString, box);
    auto w = openWindow(*side);
    RUN_ACTION(w->bAdd);
    if (gaps.contains("date")) {
        FieldSignalHold hold(*w->dtsMain);
        // bAdd has given the new document a date, as the rows without this gap get past the date
        // check, so it has to be emptied by hand.
        w->dtsMain->setValue(QStringLiteral("OrderDate"), QVariant());
    }
    if (side->transfer) {
        // In the "same" rows this good line stands beside the bad one, so one such line is enough
        // to refuse the whole document.
        if (!gaps.contains("lines"))
            setLine(*w, 0, "0000000001", "0000000002", "50");
        if (gaps.contains("same"))
            setLine(*w, 1, "0000000003", "0000000003", "20");   // past the lookup, straight into the line
    } else {
        if (!gaps.contains("account"))
            setAccount(*w);
        // For the "lines" gap a line is still typed, with a name and an amount of 100 but no item.
        // The save has to treat that as no line at all.
        typeLine(*w, 0, gaps.contains("lines") ? nullptr : "E1", "100");
    }
    // Drops what was recorded during the entry, so the comparison below sees the save's own
    // messages.
    boxes->clear();
    RUN_ACTION(w->bSave);
    // Exactly one message: the save stops at its first failed check and does not collect the
    // others.
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{box});
    QCOMPARE(w->toolbarKind(), 1);
    // A refused save must not leave a header row behind either.
    QCOMPARE(scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(side->table))), QStringLiteral("0"));
}

void TestCashWindows::auditRedAndUnAudit_data()
{
    sideRows();
}

void TestCashWindows::auditRedAndUnAudit()
{
    QFETCH(const CashTestSide*, side);
    const QString table = QLatin1String(side->table);
    const QString audited = QString::fromUtf8(side->audited);
    const QString restored = QString::fromUtf8(side->restored);
    // Read afresh at each call, so the same lambda serves before and after a posting.
    auto figures = [&] { return scalar(QLatin1String(side->figuresSql)); };
    auto w = openWindow(*side);
    const QString no = saveDocument(*w);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    RUN_ACTION(w->bCheck);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(figures(), audited);
    QCOMPARE(scalar(QStringLiteral("select CheckFlag from %1 where OrderNo = ?").arg(table), {no}), QStringLiteral("1"));

    // The answer is queued before the click, because the red reversal asks for confirmation while
    // the action runs. That question is recorded as a message too, so the check after it looks at
    // errors alone, where the audit above allowed no message of any kind.
    boxes->answerNext(mrYes);
    RUN_ACTION(w->bRed);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(figures(), restored);
    // The database is new for this row and one reversal was made, so a single red document can be
    // found.
    const QString red = scalar(QStringLiteral("select OrderNo from %1 where RedFlag = 1").arg(table));
    // After the reversal the window shows the red copy and no longer the document it was started
    // from.
    QCOMPARE(w->shownOrderNo(), red);
    // The copy is stored audited straight away. For the transfer the text reads "-80.00", the memo
    // naming the reversed number, then "1"; being no number as a whole, it passes scalar()
    // unchanged.
    QCOMPARE(scalar(QStringLiteral("select Amount || ':' || Memo || ':' || CheckFlag from %1 where OrderNo = ?").arg(table), {red}),
             QLatin1String(side->redAmount) + QStringLiteral(":冲红单据[") + no + QStringLiteral("]:1"));
    QCOMPARE(scalar(QStringLiteral("select HasRed from %1 where OrderNo = ?").arg(table), {no}), QStringLiteral("1"));
    QCOMPARE(w->suidbMemo->text(), QStringLiteral("冲红单据[") + no + QStringLiteral("]"));
    // Neither the copy nor the reversed document offers another posting.
    QVERIFY(!w->bRed->isEnabled() && !w->bUnCheck->isEnabled() && !w->bCheck->isEnabled());

    // Another one un-audited instead.
    auto other = openWindow(*side);
    const QString second = saveDocument(*other);
    RUN_ACTION(other->bCheck);
    QCOMPARE(figures(), audited);
    RUN_ACTION(other->bUnCheck);
    QCOMPARE(figures(), restored);
    // Un-auditing may leave the flag null or 0; coalesce accepts both.
    QCOMPARE(scalar(QStringLiteral("select coalesce(CheckFlag, 0) from %1 where OrderNo = ?").arg(table), {second}),
             QStringLiteral("0"));
    QVERIFY(other->bEdit->isEnabled() && other->bCheck->isEnabled());
}

void TestCashWindows::menuCommandsOpenTheHandedNumber_data()
{
    QTest::addColumn<const CashTestSide*>("side");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("stored");
    // The documents are stored by SQL as bare headers without lines, so opening them does not
    // depend on the save. The transfer's row sets no RePayType, as that window has no settlement
    // account.
    QTest::newRow("expense") << &kExpense << "QF-9"
                             << "insert into CWExpense (OrderNo, OrderDate, RePayType, Amount) values ('QF-9', now(), '0000000001', 70)";
    QTest::newRow("income") << &kIncome << "QS-9"
                            << "insert into CWInCome (OrderNo, OrderDate, RePayType, Amount) values ('QS-9', now(), '0000000001', 80)";
    QTest::newRow("bank") << &kBank << "YH-9" << "insert into CWBank (OrderNo, OrderDate, Amount) values ('YH-9', now(), 90)";
}

void TestCashWindows::menuCommandsOpenTheHandedNumber()
{
    QFETCH(const CashTestSide*, side);
    QFETCH(QString, number);
    QFETCH(QString, stored);
    ExecPlain(db(), stored);
    // Follows the menu's own path: the command's name gives the command, its target gives the
    // factory, and the factory builds the window from the handed number. A break at either lookup
    // is reported with the command's name.
    const MainCommand* command = FindMainCommand(QLatin1String(side->command));
    QVERIFY2(command, side->command);
    const WindowFactory factory = WindowFactoryFor(QLatin1String(command->target));
    QVERIFY2(bool(factory), side->command);
    // Created without a parent, so the unique_ptr is the sole owner. The factory hands back a
    // plain QWidget, hence the cast to reach the document's number.
    std::unique_ptr<QWidget> opened(factory(nullptr, WindowHandOver::forBill(number)));
    auto* w = qobject_cast<TfrmFinanceBill*>(opened.get());
    QVERIFY(w);
    w->show();
    QCOMPARE(w->shownOrderNo(), number);
    QCOMPARE(w->windowTitle(), QString::fromUtf8(side->title));
}

void TestCashWindows::pickersByWindow_data()
{
    sideRows();
}

// A saved document of one window is offered by its own picker only.
void TestCashWindows::pickersByWindow()
{
    QFETCH(const CashTestSide*, side);
    auto w = openWindow(*side);
    const QString no = saveDocument(*w);
    QVERIFY(!no.isEmpty());
    // One saved document is tried against all three pickers. Over the three rows that makes nine
    // combinations, of which three must find a row.
    for (const CashTestSide* c : kCashSides) {
        std::unique_ptr<TfrmRootSelectOrder> picker(CreateDocumentPicker(QLatin1String(c->module), nullptr));
        QVERIFY2(picker, c->module);
        QCOMPARE(picker->windowTitle(), QString::fromUtf8(c->picker));
        QCOMPARE(picker->MDataSQL(), QLatin1String(c->pickerMaster));
        QCOMPARE(picker->DDataSQL(), QLatin1String(c->pickerDetail));
        picker->show();
        picker->btQueryClick();
        QCOMPARE(picker->rowCount(), c == side ? 1 : 0);
        if (c == side)
            QCOMPARE(picker->currentValue(QStringLiteral("OrderNo")).toString(), no);
    }
}

// ---- the transfer

void TestCashWindows::sameAccountOnBothSidesClearsTheSide_data()
{
    QTest::addColumn<QString>("first");    // the side chosen first
    QTest::addColumn<QString>("second");
    // Both orders are run because the side chosen last is the one to be emptied, whichever it is.
    QTest::newRow("in-account equals the out-account") << "Out" << "In";
    QTest::newRow("out-account equals the in-account") << "In" << "Out";
}

void TestCashWindows::sameAccountOnBothSidesClearsTheSide()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    auto w = openBank();
    RUN_ACTION(w->bAdd);
    // The names are kept in variables because chooseSide takes a const char*, which has to stay
    // valid during the call. "Out" gives "OutRePayCode".
    const QByteArray firstCode = (first + QStringLiteral("RePayCode")).toLatin1();
    const QByteArray secondCode = (second + QStringLiteral("RePayCode")).toLatin1();
    chooseSide(*w, 0, firstCode.constData(), QStringLiteral("001"));
    chooseSide(*w, 0, secondCode.constData(), QStringLiteral("002"));
    // value() reads the current record, so row 0 is made current again after the typing in the
    // grid.
    w->dtsDetail->setRecNo(0);
    QCOMPARE(w->dtsDetail->value(second + QStringLiteral("RePayType")).toString(), QStringLiteral("0000000002"));
    QCOMPARE(w->dtsDetail->value(second + QStringLiteral("RePayName")).toString(), QStringLiteral("工商银行"));
    QVERIFY(boxes->messages().isEmpty());
    // With its amount typed the line is a transfer.
    QVERIFY(testsupport::TypeIntoCell(w->dbgDetail, 0, QStringLiteral("Amount"), QStringLiteral("50")));
    QVERIFY(w->lineCounts(0));

    // The account of the other side: the whole side just chosen is emptied.
    chooseSide(*w, 0, secondCode.constData(), QStringLiteral("001"));
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("转出帐户与转入帐户不能相同")});
    w->dtsDetail->setRecNo(0);
    // The key must be truly null, while code and name may be null or empty, as toString() gives ""
    // for both.
    QVERIFY(w->dtsDetail->value(second + QStringLiteral("RePayType")).isNull());
    QCOMPARE(w->dtsDetail->value(second + QStringLiteral("RePayCode")).toString(), QString());
    QCOMPARE(w->dtsDetail->value(second + QStringLiteral("RePayName")).toString(), QString());
    QCOMPARE(w->dtsDetail->value(first + QStringLiteral("RePayType")).toString(), QStringLiteral("0000000001"));
    QVERIFY(!w->lineCounts(0));

    // Such a line is not saved: the transfer has no line left.
    {
        FieldSignalHold hold(*w->dtsDetail);
        // Works on row 0, still current from the setRecNo above. The amount is written again so
        // that the missing account is the one thing that keeps the line from counting.
        w->dtsDetail->edit();
        w->dtsDetail->setValue(QStringLiteral("Amount"), QStringLiteral("50"));
        w->dtsDetail->post();
    }
    boxes->clear();
    RUN_ACTION(w->bSave);
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{QStringLiteral("单据明细不能为空！")});
    QCOMPARE(scalar("select count(*) from CWBank"), QStringLiteral("0"));

    // Closing the picker empties the side too.
    chooseSide(*w, 0, firstCode.constData(), QString());
    w->dtsDetail->setRecNo(0);
    QVERIFY(w->dtsDetail->value(first + QStringLiteral("RePayType")).isNull());
    QCOMPARE(w->dtsDetail->value(first + QStringLiteral("RePayName")).toString(), QString());
}

void TestCashWindows::onlyLinesWithBothAccountsAreSavedAndPosted()
{
    auto w = openBank();
    RUN_ACTION(w->bAdd);
    // Counted and incomplete lines alternate, so the sum tells them apart: 50 + 30 = 80, whereas
    // all four would give 186. It also shows that a gap between two good lines does not end the
    // document.
    setLine(*w, 0, "0000000001", "0000000002", "50");
    setLine(*w, 1, "0000000001", nullptr, "99");   // no in-account: no line
    setLine(*w, 2, "0000000001", "0000000003", "30");
    setLine(*w, 3, nullptr, "0000000003", "7");    // no out-account: no line
    // While entered, the header shows the total of the counted lines.
    QCOMPARE(Decimal::fromVariant(w->dtsMain->value(QStringLiteral("Amount"))).normalized().toNormalizedString(),
             QStringLiteral("80"));
    QCOMPARE(w->suiDbAmount->text(), QStringLiteral("80.00"));
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QVERIFY2(no.contains(QStringLiteral("YH")), qPrintable(no));
    QCOMPARE(scalar("select string_agg(OutRePayType || '>' || InRePayType || ' ' || Amount::numeric(18,0), ',' order by SerialNo) "
                    "from CWBankDetail where OrderNo = ?",
                    {no}),
             QStringLiteral("0000000001>0000000002 50,0000000001>0000000003 30"));
    QCOMPARE(scalar("select Amount from CWBank where OrderNo = ?", {no}), QStringLiteral("80"));
    QCOMPARE(w->suiDbAmount->text(), QStringLiteral("80.00"));
    // Shown again with the accounts' codes and names.
    w->dtsDetail->setRecNo(0);
    // setLine wrote nothing but keys, so a name or code found here was filled in by the window
    // when it showed the saved document.
    QCOMPARE(w->dtsDetail->value(QStringLiteral("OutRePayName")).toString(), QStringLiteral("现金"));
    QCOMPARE(w->dtsDetail->value(QStringLiteral("InRePayCode")).toString(), QStringLiteral("002"));

    boxes->clear();
    RUN_ACTION(w->bCheck);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(balances(), QStringLiteral("001=920 002=1050 003=1030"));
    QCOMPARE(scalar("select CheckFlag from CWBank where OrderNo = ?", {no}), QStringLiteral("1"));
}

void TestCashWindows::seededAccountNamesShowTranslated()
{
    auto chinese = openBank();
    const QString no = saveTransfer(*chinese);
    QVERIFY(!no.isEmpty());
    // Set between the two windows: the first saves under the Chinese setting, and the second is
    // opened afterwards so that it loads the same document under the other language.
    GLanguageFlag = 1;
    auto w = openBank(no);
    QCOMPARE(w->shownOrderNo(), no);
    w->dtsDetail->setRecNo(0);
    QCOMPARE(w->dtsDetail->value(QStringLiteral("OutRePayName")).toString(), QStringLiteral("Cash"));
    QCOMPARE(w->dtsDetail->value(QStringLiteral("InRePayName")).toString(), QStringLiteral("ICBC"));
    w->dtsDetail->setRecNo(1);
    QCOMPARE(w->dtsDetail->value(QStringLiteral("InRePayName")).toString(), QStringLiteral("Retail Account"));
    // The picker's lines show them so as well.
    std::unique_ptr<TfrmRootSelectOrder> picker(CreateDocumentPicker(QStringLiteral("frmCWBank"), nullptr));
    QVERIFY(picker);
    picker->show();
    picker->suicmbStatus->setCurrentIndex(2);
    picker->btQueryClick();
    QCOMPARE(picker->rowCount(), 1);
    // The picker's lines are loaded explicitly for its current row, and the first of them is then
    // made current for value().
    picker->loadDetail();
    picker->dtsDetail->first();
    QCOMPARE(picker->dtsDetail->value(QStringLiteral("OutRePayName")).toString(), QStringLiteral("Cash"));
    QCOMPARE(picker->dtsDetail->value(QStringLiteral("InRePayName")).toString(), QStringLiteral("ICBC"));
}

// ---- the other expense and income

void TestCashWindows::linesWithoutAnItemAreNotSaved_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("expense") << "frmCWExpense" << "CWExpense" << "QF";
    QTest::newRow("income") << "frmCWIncome" << "CWInCome" << "QS";
}

void TestCashWindows::linesWithoutAnItemAreNotSaved()
{
    QFETCH(QString, module);
    QFETCH(QString, table);
    QFETCH(QString, prefix);
    auto w = openWindow(module);
    RUN_ACTION(w->bAdd);
    setAccount(*w);
    // E1 and E2 belong to different categories, yet both are typed into either window. A name
    // typed in full resolves whatever the window's category is; the category matters for the
    // picker.
    typeLine(*w, 0, "E1", "150");
    typeLine(*w, 1, nullptr, "5");   // typed but never resolved
    typeLine(*w, 2, "E2", "50");
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar(QStringLiteral("select string_agg(ExpenseNo || '=' || Amount::numeric(18,0), ',' order by SerialNo) "
                                   "from %1Detail where OrderNo = ?")
                        .arg(table),
                    {no}),
             QStringLiteral("E1=150,E2=50"));
    // 150 + 50 = 200. The 5 of the unresolved line must be missing from the header's total as well
    // as from the stored lines.
    QCOMPARE(scalar(QStringLiteral("select Amount from %1 where OrderNo = ?").arg(table), {no}), QStringLiteral("200"));
    QVERIFY2(no.contains(prefix), qPrintable(no));
}

void TestCashWindows::itemPickerOpensOnTheWindowsCategory_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<bool>("income");
    QTest::addColumn<QString>("item");   // the item of the window's category picked
    QTest::addColumn<QString>("name");
    QTest::newRow("expense") << "frmCWExpense" << false << "E1" << "房租";
    QTest::newRow("income") << "frmCWIncome" << true << "E2" << "利息收入";
}

void TestCashWindows::itemPickerOpensOnTheWindowsCategory()
{
    QFETCH(QString, module);
    QFETCH(bool, income);
    QFETCH(QString, item);
    QFETCH(QString, name);
    auto w = openWindow(module);
    RUN_ACTION(w->bAdd);
    // Starts as the opposite of the expected value, so the comparison below cannot pass unless the
    // step has set it.
    bool offered = !income;
    bool opened = false;
    // Capturing by reference works because the step runs inside the edit below, while these locals
    // still exist.
    scripts << [&](QDialog* d) {
        auto* s = qobject_cast<TfrmSelect*>(d);
        QVERIFY(s);
        opened = true;
        offered = s->handOver().pickIncomeItems;
        for (int r = 0; r < s->rowCount(); ++r) {
            s->setCurrentRow(r);
            // The seeded codes are the keys in lower case: "E1" has the code "e1". If no row
            // matches, the step returns without a choice and the comparison of ExpenseNo fails.
            if (s->currentText(QStringLiteral("ExpenseCode")) == item.toLower()) {
                s->suibtSelect->click();
                return;
            }
        }
    };
    // No FieldSignalHold here, unlike in typeLine: the lookup has to react to the new name and
    // open the picker.
    w->dtsDetail->setRecNo(0);
    w->dtsDetail->edit();
    // A part of both items' codes: the picker opens narrowed by it, on the window's category.
    w->dtsDetail->setValue(QStringLiteral("ExpenseName"), QStringLiteral("e"));
    w->dtsDetail->post();
    QVERIFY(opened);
    QCOMPARE(offered, income);
    w->dtsDetail->setRecNo(0);
    QCOMPARE(w->dtsDetail->value(QStringLiteral("ExpenseNo")).toString(), item);
    QCOMPARE(w->dtsDetail->value(QStringLiteral("ExpenseName")).toString(), name);
}

// Supplies main() for the test program. The class with Q_OBJECT is declared in a .cpp, so its moc
// output has to be included here, after the class.
BRIMTEK_QTEST_MAIN(TestCashWindows)
#include "tst_cashwindows.moc"
