// The transfer window over a fresh account set with the seeded accounts (cash 001,
// bank 002, retail 003) at 1000 each: accounts are picked per line side, the same
// account on both sides clears the side just chosen, only lines with both accounts
// are saved, summed and posted, the total shows in the header, and the seeded account
// names show in the operator's language.
#include "ActionRun.h"
#include "BaseData.h"
#include "SelectStore.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "GridTyping.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "RootSelectOrder.h"
#include "Select.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "finance/FinanceBill.h"

#include <QDialog>
#include <QLineEdit>
#include <QtTest>

// Dialogs are driven by a queue. A helper adds a step to "scripts", the runner set in init() takes
// one step for each dialog that opens, and cleanup() fails if a step is left. Each test starts on
// a new account set, so counts and balances can be compared as absolute figures.
class TestCwBank : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowSetUp();
    void sameAccountOnBothSidesClearsTheSide_data();
    void sameAccountOnBothSidesClearsTheSide();
    void onlyLinesWithBothAccountsAreSavedAndPosted();
    void saveRefusals_data();
    void saveRefusals();
    void redReversalAndUnAudit();
    void seededAccountNamesShowTranslated();
    void queryOpensThePickedTransfer();

private:
    // The connection lives inside dm, so this reference is valid only between init() and
    // cleanup().
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    // Brings a single value into a form that compares as text. Numbers lose their trailing zeros,
    // so 80.00 reads "80", while text that is no number, such as an order number with letters,
    // comes back as it is.
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        // NULL gets a word of its own, so it cannot pass for an empty text or a zero.
        if (v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    // Puts all accounts into one text in code order, for example "001=1000 002=1000 003=1000", so
    // a posting to a wrong account shows as well. Amounts are rounded to whole units, which fits
    // the whole amounts used here.
    QString balances()
    {
        return scalar("select string_agg(AccSubjectCode || '=' || Amount::numeric(18,0), ' ' order by AccSubjectCode) "
                      "from JBAccountDetail");
    }
    // The account picker of the next line lookup picks the row of this code; "" closes it.
    void pickAccount(const QString& code)
    {
        // Nothing opens yet; the step runs when the next dialog does. The code is captured by
        // value because the step outlives this call.
        scripts << [code](QDialog* d) {
            auto* s = qobject_cast<TfrmSelect*>(d);
            QVERIFY(s);
            // Returning without a choice leaves the result at Rejected, as the runner set it.
            if (code.isEmpty())
                return;
            for (int r = 0; r < s->rowCount(); ++r) {
                // currentText() reads the current row only, so the search moves the selection
                // along. On a match the right row is already selected for the button.
                s->setCurrentRow(r);
                if (s->currentText(QStringLiteral("AccSubjectCode")) == code) {
                    // The click gives the dialog its result, which the runner reads once this step
                    // returns.
                    s->suibtSelect->click();
                    return;
                }
            }
            QFAIL(qPrintable(QStringLiteral("account not offered: ") + code));
        };
    }
    // Starts the lookup of a line side by typing into its code column.
    void chooseSide(TfrmCWBank& w, int row, const char* codeField, const QString& code)
    {
        // The step must be queued before the typing, because the picker opens and closes while
        // TypeIntoCell is still running.
        pickAccount(code);
        // The typed x is not the code of any seeded account. It only sets off the lookup, and the
        // account comes from the queued step.
        QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QLatin1String(codeField), QStringLiteral("x")));
        // The runner takes a step off the queue before running it, so a step still there means
        // that no dialog opened.
        QVERIFY2(scripts.isEmpty(), "the account picker did not open");
    }
    // A line set in code: keys only (the lookups are not run).
    void setLine(TfrmCWBank& w, int row, const char* out, const char* in, const char* amount)
    {
        // The hold lasts until the end of the method, so it covers post() too. Without it, setting
        // the fields could start the handling that typing starts.
        FieldSignalHold hold(*w.dtsDetail);
        w.dtsDetail->setRecNo(row);
        w.dtsDetail->edit();
        // A null pointer stands for a side without an account and is stored as a null value, not
        // as an empty text.
        w.dtsDetail->setValue(QStringLiteral("OutRePayType"), out ? QVariant(QLatin1String(out)) : QVariant());
        w.dtsDetail->setValue(QStringLiteral("InRePayType"), in ? QVariant(QLatin1String(in)) : QVariant());
        w.dtsDetail->setValue(QStringLiteral("Amount"), QLatin1String(amount));
        w.dtsDetail->post();
    }
    // The number has to be set before show(), which brings up that document. Without one the
    // window opens with no transfer chosen.
    std::unique_ptr<TfrmCWBank> openWindow(const QString& number = {})
    {
        auto w = std::make_unique<TfrmCWBank>();
        w->strMTableIDValue = number;
        w->show();
        return w;
    }
    // Cash → bank 50, cash → retail 30, saved.
    QString saveTransfer(TfrmCWBank& w)
    {
        RUN_ACTION(w.bAdd);
        setLine(w, 0, "0000000001", "0000000002", "50");
        setLine(w, 1, "0000000001", "0000000003", "30");
        RUN_ACTION(w.bSave);
        // A save button that is still enabled means the save was refused. The empty text tells the
        // callers so, and they check it before going on.
        return w.bSave->isEnabled() ? QString() : w.shownOrderNo();
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    // Steps run in the order they were queued, one for each dialog.
    QList<std::function<void(QDialog*)>> scripts;
};

void TestCwBank::init()
{
    // The data module comes first because db() reaches into it, and the connection must stand
    // before an operator can log in.
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    InstallBaseDataWindows();
    InstallDocumentWindows();
    scripts.clear();
    BaseDataModalRunner() = [this](QDialog* d) {
        // Rejected is set first, so a dialog that is closed without a choice, or opens with no
        // step queued, counts as cancelled.
        d->setResult(QDialog::Rejected);
        // show() does not block as exec() would, so the step can work on the visible dialog and
        // return here.
        d->show();
        if (!scripts.isEmpty())
            scripts.takeFirst()(d);
        if (d->isVisible())
            d->hide();
        return d->result();
    };
    // Equal round balances make each movement readable: a transfer of 50 from 001 to 002 gives 950
    // and 1050.
    ExecPlain(db(), "update JBAccountDetail set Amount = 1000");
}

void TestCwBank::cleanup()
{
    // A step left over means that a dialog the test counted on did not open.
    QVERIFY2(scripts.isEmpty(), "a queued dialog step never ran");
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    GLanguageFlag = 0;
    // The connection is closed before the scratch databases are released. The data module that
    // owns the connection goes last.
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestCwBank::windowSetUp()
{
    auto w = openWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("银行存取款单"));
    QCOMPARE(w->MTableName(), QStringLiteral("CWBank"));
    QCOMPARE(w->strJBBillName, QStringLiteral("CWBank"));
    // No settlement account in the header; the total is shown only.
    QVERIFY(!w->suidbRePayType);
    QVERIFY(w->suiDbAmount && !w->suiDbAmount->isEnabled());
    QVERIFY(w->slstFieldNames.isEmpty());
    QVERIFY(!w->pnlBarcodeInput->isVisible());
    QCOMPARE(w->buttonFields(), (QStringList{"InRePayCode", "OutRePayCode"}));
    // Adding a document opens the other fields for entry. The total must stay locked, since it
    // comes from the lines.
    RUN_ACTION(w->bAdd);
    QVERIFY(!w->suiDbAmount->isEnabled());
    QVERIFY(w->suiDbAmount->isReadOnly());
}

void TestCwBank::sameAccountOnBothSidesClearsTheSide_data()
{
    QTest::addColumn<QString>("first");    // the side chosen first
    QTest::addColumn<QString>("second");
    // Both directions are run because the side emptied is the one chosen last, not a fixed one.
    QTest::newRow("in-account equals the out-account") << "Out" << "In";
    QTest::newRow("out-account equals the in-account") << "In" << "Out";
}

void TestCwBank::sameAccountOnBothSidesClearsTheSide()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    // The field names are put together from the side, so "In" gives InRePayCode. The byte arrays
    // are named variables because chooseSide() takes bare pointers into them.
    const QByteArray firstCode = (first + QStringLiteral("RePayCode")).toLatin1();
    const QByteArray secondCode = (second + QStringLiteral("RePayCode")).toLatin1();
    chooseSide(*w, 0, firstCode.constData(), QStringLiteral("001"));
    chooseSide(*w, 0, secondCode.constData(), QStringLiteral("002"));
    w->dtsDetail->setRecNo(0);
    // The picker is asked for the code 002, while the line keeps the account's number 0000000002
    // with its code and name beside it.
    QCOMPARE(w->dtsDetail->value(second + QStringLiteral("RePayType")).toString(), QStringLiteral("0000000002"));
    QCOMPARE(w->dtsDetail->value(second + QStringLiteral("RePayName")).toString(), QStringLiteral("工商银行"));
    QVERIFY(boxes->messages().isEmpty());
    // With its amount typed the line is a transfer.
    QVERIFY(testsupport::TypeIntoCell(w->dbgDetail, 0, QStringLiteral("Amount"), QStringLiteral("50")));
    QVERIFY(w->lineCounts(0));

    // The account of the other side: the whole side just chosen is emptied.
    chooseSide(*w, 0, secondCode.constData(), QStringLiteral("001"));
    // No box had come up before this choice, so comparing the whole list also proves that the
    // message appears just once.
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("转出帐户与转入帐户不能相同")});
    w->dtsDetail->setRecNo(0);
    QVERIFY(w->dtsDetail->value(second + QStringLiteral("RePayType")).isNull());
    QCOMPARE(w->dtsDetail->value(second + QStringLiteral("RePayCode")).toString(), QString());
    QCOMPARE(w->dtsDetail->value(second + QStringLiteral("RePayName")).toString(), QString());
    // The side chosen first keeps its account, so the clerk has only one side to fill in again.
    QCOMPARE(w->dtsDetail->value(first + QStringLiteral("RePayType")).toString(), QStringLiteral("0000000001"));
    QVERIFY(!w->lineCounts(0));

    // Such a line is not saved: the transfer has no line left.
    {
        // With the amount in place, the missing account is the only thing that keeps this line
        // from counting.
        FieldSignalHold hold(*w->dtsDetail);
        w->dtsDetail->edit();
        w->dtsDetail->setValue(QStringLiteral("Amount"), QStringLiteral("50"));
        w->dtsDetail->post();
    }
    // The box about equal accounts is dropped, so that the list below holds only what the save
    // says.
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

void TestCwBank::onlyLinesWithBothAccountsAreSavedAndPosted()
{
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    setLine(*w, 0, "0000000001", "0000000002", "50");
    setLine(*w, 1, "0000000001", nullptr, "99");   // no in-account: no line
    setLine(*w, 2, "0000000001", "0000000003", "30");
    setLine(*w, 3, nullptr, "0000000003", "7");    // no out-account: no line
    // While entered, the header shows the total of the counted lines.
    QCOMPARE(Decimal::fromVariant(w->dtsMain->value(QStringLiteral("Amount"))).normalized().toNormalizedString(),
             QStringLiteral("80"));
    // The field is compared without its scale, but the edit must show the two places.
    QCOMPARE(w->suiDbAmount->text(), QStringLiteral("80.00"));
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QVERIFY2(no.contains(QStringLiteral("YH")), qPrintable(no));
    // The saved lines are joined in serial order, so a third line, a wrong order or swapped
    // accounts would all change this text.
    QCOMPARE(scalar("select string_agg(OutRePayType || '>' || InRePayType || ' ' || Amount::numeric(18,0), ',' order by SerialNo) "
                    "from CWBankDetail where OrderNo = ?",
                    {no}),
             QStringLiteral("0000000001>0000000002 50,0000000001>0000000003 30"));
    QCOMPARE(scalar("select Amount from CWBank where OrderNo = ?", {no}), QStringLiteral("80"));
    QCOMPARE(w->suiDbAmount->text(), QStringLiteral("80.00"));
    // Shown again with the accounts' codes and names.
    w->dtsDetail->setRecNo(0);
    // setLine() gave only the account numbers. The names and codes here were filled in when the
    // document was shown again.
    QCOMPARE(w->dtsDetail->value(QStringLiteral("OutRePayName")).toString(), QStringLiteral("现金"));
    QCOMPARE(w->dtsDetail->value(QStringLiteral("InRePayCode")).toString(), QStringLiteral("002"));

    boxes->clear();
    RUN_ACTION(w->bCheck);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    // Posting takes both amounts from cash: 1000 − 50 − 30 = 920. The bank gets 50 and the retail
    // account 30, so the sum stays 3000.
    QCOMPARE(balances(), QStringLiteral("001=920 002=1050 003=1030"));
    QCOMPARE(scalar("select CheckFlag from CWBank where OrderNo = ?", {no}), QStringLiteral("1"));
}

void TestCwBank::saveRefusals_data()
{
    QTest::addColumn<QString>("gaps");
    QTest::addColumn<QString>("box");
    QTest::newRow("no order date") << "date" << "开单日期不能为空！";
    QTest::newRow("no line") << "lines" << "单据明细不能为空！";
    // The checks run in order: the first gap is named.
    QTest::newRow("no date, same account") << "date,same" << "开单日期不能为空！";
    QTest::newRow("same account on both sides") << "same" << "转出帐户与转入帐户不能相同";
}

void TestCwBank::saveRefusals()
{
    // "gaps" lists what is wrong with the document, separated by commas. "date,same" makes two
    // faults at once, of which only the date may be reported.
    QFETCH(QString, gaps);
    QFETCH(QString, box);
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    if (gaps.contains("date")) {
        FieldSignalHold hold(*w->dtsMain);
        w->dtsMain->setValue(QStringLiteral("OrderDate"), QVariant());
    }
    // A complete line is set unless the missing line is what the row tests. Otherwise the empty
    // document would be refused before the fault in question.
    if (!gaps.contains("lines"))
        setLine(*w, 0, "0000000001", "0000000002", "50");
    if (gaps.contains("same"))
        setLine(*w, 1, "0000000003", "0000000003", "20");   // past the lookup, straight into the line
    boxes->clear();
    RUN_ACTION(w->bSave);
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{box});
    QCOMPARE(w->toolbarKind(), 1);
    // A refused save leaves no header behind.
    QCOMPARE(scalar("select count(*) from CWBank"), QStringLiteral("0"));
}

void TestCwBank::redReversalAndUnAudit()
{
    auto w = openWindow();
    const QString no = saveTransfer(*w);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    RUN_ACTION(w->bCheck);
    QCOMPARE(balances(), QStringLiteral("001=920 002=1050 003=1030"));
    // The answer is queued before the click, because the question is asked while the action runs.
    boxes->answerNext(mrYes);
    RUN_ACTION(w->bRed);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    // The reversal posts the negative amounts: 920 + 80, 1050 − 50 and 1030 − 30 all come back to
    // 1000.
    QCOMPARE(balances(), QStringLiteral("001=1000 002=1000 003=1000"));
    const QString red = scalar("select OrderNo from CWBank where RedFlag = 1");
    // After the reversal the window has moved on to the red copy and no longer shows the transfer
    // it was started from.
    QCOMPARE(w->shownOrderNo(), red);
    // The amount is joined with the memo in SQL, so it keeps the column's scale and reads -80.00.
    QCOMPARE(scalar("select Amount || ':' || Memo from CWBank where OrderNo = ?", {red}),
             QStringLiteral("-80.00:冲红单据[") + no + QStringLiteral("]"));
    QCOMPARE(scalar("select HasRed from CWBank where OrderNo = ?", {no}), QStringLiteral("1"));
    // Neither the copy nor the reversed transfer offers another posting.
    QVERIFY(!w->bRed->isEnabled() && !w->bUnCheck->isEnabled() && !w->bCheck->isEnabled());

    // The first transfer can no longer be posted, so taking back an audit needs a second one. The
    // balances are at 1000 again, and the same figures apply.
    auto other = openWindow();
    const QString second = saveTransfer(*other);
    RUN_ACTION(other->bCheck);
    QCOMPARE(balances(), QStringLiteral("001=920 002=1050 003=1030"));
    RUN_ACTION(other->bUnCheck);
    QCOMPARE(balances(), QStringLiteral("001=1000 002=1000 003=1000"));
    // A null flag and a zero both count as not audited.
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from CWBank where OrderNo = ?", {second}), QStringLiteral("0"));
}

void TestCwBank::seededAccountNamesShowTranslated()
{
    auto chinese = openWindow();
    const QString no = saveTransfer(*chinese);
    QVERIFY(!no.isEmpty());
    // The transfer was saved in Chinese and is opened again in English. The names must follow the
    // language now set, not the one at the time of saving.
    GLanguageFlag = 1;
    auto w = openWindow(no);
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
    // The account set is new for each test, so the transfer saved above is the only one to find.
    QCOMPARE(picker->rowCount(), 1);
    // The picker's lines are loaded separately from its list of documents, so this call must come
    // before they are read.
    picker->loadDetail();
    picker->dtsDetail->first();
    QCOMPARE(picker->dtsDetail->value(QStringLiteral("OutRePayName")).toString(), QStringLiteral("Cash"));
    QCOMPARE(picker->dtsDetail->value(QStringLiteral("InRePayName")).toString(), QStringLiteral("ICBC"));
}

void TestCwBank::queryOpensThePickedTransfer()
{
    auto first = openWindow();
    const QString no = saveTransfer(*first);
    QVERIFY(!no.isEmpty());
    std::unique_ptr<TfrmRootSelectOrder> picker(CreateDocumentPicker(QStringLiteral("frmCWBank"), nullptr));
    QVERIFY(picker);
    QCOMPARE(picker->windowTitle(), QStringLiteral("选择银行存取款单"));
    QCOMPARE(picker->MDataSQL(), QStringLiteral("SQLSelectCWBank"));
    picker->show();
    picker->btQueryClick();
    QCOMPARE(picker->rowCount(), 1);
    // The query leaves its first row current, so the number can be read without selecting a row.
    QCOMPARE(picker->currentValue(QStringLiteral("OrderNo")).toString(), no);
}

BRIMTEK_QTEST_MAIN(TestCwBank)
#include "tst_cwbank.moc"
