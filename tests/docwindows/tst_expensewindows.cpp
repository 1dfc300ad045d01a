// The purchase-expense and sales-expense windows over a fresh account set, each case
// run for both sides: a new expense starts as "对方垫付" without "结款" and without
// bar-code entry, stores the type's key whatever the box shows, leaves lines without
// an item out of the save, refuses in the order of its checks, moves the partner's
// balance or, with "结款", settles through a generated payment or receipt (the six
// cases of type and "结款", each un-audited again), keeps its audit once a settlement
// wrote it off, reverses a settled expense, and opens on a handed number.
#include "ActionRun.h"
#include "DataSet.h"
#include "Globals.h"
#include "GridTyping.h"
#include "Main/MainCommands.h"
#include "PurchasingFixture.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "SqlUtil.h"
#include "WindowHandOver.h"
#include "posting/DocumentKind.h"
#include "purchasing/JHExpense.h"
#include "sales/XSExpense.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace {

// What differs between the two sides, as the tests see it.
struct ExpenseSide {
    const char* key;             // the data rows' prefix
    const char* header;          // "JHExpense"
    const char* lines;           // "JHExpenseDetail"
    const char* partnerNo;       // "SupplierNo"
    const char* partnerName;     // "SupplierName"
    const char* partner;         // "S"
    const char* partnerCode;     // "s": typed into the partner edit
    const char* partnerEdit;     // "suidbSupplier"
    const char* partnerText;     // "甲供应商"
    const char* balance;         // the partner's balance
    const char* money;           // the generated payment or receipt
    const char* moneyLines;
    const char* moneyKey;        // the expense's column naming it
    const char* partnerRefusal;  // "【供应商】不能为空！"
    const char* commands[2];     // the purchasing (sales) menu's and the cash menu's command
    int theirs;                  // the balance's sign of "对方垫付" (payable up, receivable down)
    bool followsRedCopy;         // the window goes on with the red copy
    std::unique_ptr<TfrmExpenseBill> (*make)();
};

const ExpenseSide kPurchase{"purchase", "JHExpense", "JHExpenseDetail", "SupplierNo", "SupplierName", "S", "s", "suidbSupplier",
                            "甲供应商",
                            "select NeedPay from JBSupplier where SupplierNo = 'S'", "JHPay", "JHPayDetail", "JHPayOrderNo",
                            "【供应商】不能为空！", {"NJHExpense", "NCWJHExpense"}, 1, false,
                            [] { return std::unique_ptr<TfrmExpenseBill>(new TfrmJHExpense); }};
const ExpenseSide kSales{"sales", "XSExpense", "XSExpenseDetail", "ClientNo", "ClientName", "C", "c", "suidbClient", "甲客户",
                         "select NeedRecive from JBClient where ClientNo = 'C'", "XSReceive", "XSReceiveDetail",
                         "XSReceiveOrderNo", "【客户】不能为空！", {"NXSExpense", "NCWXSExpense"}, -1, true,
                         [] { return std::unique_ptr<TfrmExpenseBill>(new TfrmXSExpense); }};
const ExpenseSide* const kSides[] = {&kPurchase, &kSales};

QString Signed(int value)
{
    return QString::number(value);
}

} // namespace

Q_DECLARE_METATYPE(const ExpenseSide*)

class TestExpenseWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newExpenseStartsPaidByThePartner_data();
    void newExpenseStartsPaidByThePartner();
    void auditByTypeAndSettlement_data();
    void auditByTypeAndSettlement();
    void unAuditOnceWrittenOffIsRefused_data();
    void unAuditOnceWrittenOffIsRefused();
    void redReversalOfASettledExpense_data();
    void redReversalOfASettledExpense();
    void saveRefusals_data();
    void saveRefusals();
    void linesWithoutAnItemAreNotSaved_data();
    void linesWithoutAnItemAreNotSaved();
    void menuCommandsOpenTheHandedNumber_data();
    void menuCommandsOpenTheHandedNumber();

private:
    QSqlDatabase& db() { return fx.db(); }
    QString scalar(const QString& sql, const QVariantList& values = {}) { return fx.scalar(sql, values); }
    // "select … from %1": the side's expense header.
    QString onHeader(const ExpenseSide& s, const char* sql, const QVariantList& values = {})
    {
        return scalar(QString::fromUtf8(sql).arg(QLatin1String(s.header)), values);
    }
    static void sidesColumn()
    {
        QTest::addColumn<const ExpenseSide*>("side");
    }
    static void sideRows()
    {
        sidesColumn();
        for (const ExpenseSide* s : kSides)
            QTest::newRow(s->key) << s;
    }
    std::unique_ptr<TfrmExpenseBill> openWindow(const ExpenseSide& s)
    {
        auto w = s.make();
        w->show();
        return w;
    }
    // The type chosen in the box as the operator does (its shown item).
    void chooseType(TfrmExpenseBill& w, const QString& key)
    {
        // Chosen by keys, as a clerk steps through the box: the first kind, then down.
        QComboBox* box = w.suidbExpenseType;
        QVERIFY(box->findData(key) >= 0);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < box->count() && box->currentData().toString() != key; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentData().toString(), key);
    }
    // A line typed into the grid by keys: the item's name (the lookup fills the item),
    // then the amount; without an item only the amount is typed.
    void typeLine(TfrmExpenseBill& w, int row, const char* expenseNo, const char* amount)
    {
        if (expenseNo) {
            const QString name = ScalarQuery(db(), "select ExpenseName from JBExpense where ExpenseNo = ?", {QString::fromLatin1(expenseNo)}).toString();
            QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QStringLiteral("ExpenseName"), name));
            QCOMPARE(w.dtsDetail->valueAt(row, w.dtsDetail->fieldIndex(QStringLiteral("ExpenseNo"))).toString(), QString::fromLatin1(expenseNo));
        }
        QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QStringLiteral("Amount"), QString::fromLatin1(amount)));
    }
    // The partner's and the cash account's codes typed into their header edits with
    // Enter, as a clerk names them.
    void setHeader(const ExpenseSide& s, TfrmExpenseBill& w, bool partner, bool account)
    {
        if (partner) {
            QVERIFY(testsupport::TypeIntoHeader(w.findChild<QLineEdit*>(QLatin1String(s.partnerEdit)), QLatin1String(s.partnerCode)));
            QCOMPARE(w.dtsMain->value(QLatin1String(s.partnerNo)).toString(), QLatin1String(s.partner));
            QCOMPARE(w.dtsMain->value(QLatin1String(s.partnerName)).toString(), QString::fromUtf8(s.partnerText));
        }
        if (account) {
            QVERIFY(testsupport::TypeIntoHeader(w.suidbRePayType, QStringLiteral("001")));
            QCOMPARE(w.dtsMain->value(QStringLiteral("RePayType")).toString(), QStringLiteral("0000000001"));
        }
    }
    // A saved expense of 200 (150 + 50) of the type.
    QString saveExpense(const ExpenseSide& s, TfrmExpenseBill& w, const QString& type, bool collate)
    {
        RUN_ACTION(w.bAdd);
        chooseType(w, type);
        if (collate)
            testsupport::ClickByKey(w.chkCollateMoney);
        setHeader(s, w, true, collate);
        typeLine(w, 0, "E1", "150");
        typeLine(w, 1, "E2", "50");
        RUN_ACTION(w.bSave);
        return w.bSave->isEnabled() ? QString() : w.shownOrderNo();
    }
    QString balance(const ExpenseSide& s) { return scalar(QLatin1String(s.balance)); }
    QString account() { return scalar("select Amount from JBAccountDetail where AccSubjectNo = '0000000001'"); }

    PurchasingFixture fx;
    std::unique_ptr<RecordingMessageBoxes>& boxes = fx.boxes;
};

void TestExpenseWindows::init()
{
    QVERIFY(fx.open());
    fx.addSupplierS(false);
    ExecPlain(db(), "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, AdvanceAmount) values "
                    "('C', 'c', '甲客户', 0, 0)");
    fx.addExpenseItems();
    fx.setCash(1000);
}

void TestExpenseWindows::cleanup()
{
    GLanguageFlag = 0;
    fx.close();
}

void TestExpenseWindows::newExpenseStartsPaidByThePartner_data()
{
    sidesColumn();
    QTest::addColumn<int>("language");
    for (const ExpenseSide* s : kSides) {
        QTest::addRow("%s, Chinese", s->key) << s << 0;
        QTest::addRow("%s, English", s->key) << s << 1;
    }
}

void TestExpenseWindows::newExpenseStartsPaidByThePartner()
{
    QFETCH(const ExpenseSide*, side);
    QFETCH(int, language);
    GLanguageFlag = language;
    auto w = openWindow(*side);
    // Expense lines have no goods: no bar-code entry.
    QVERIFY(!w->pnlBarcodeInput->isVisible());
    QVERIFY(!w->suidbExpenseType->isEnabled());
    QCOMPARE(w->suidbExpenseType->itemText(0) == QStringLiteral("对方垫付"), language == 0);
    RUN_ACTION(w->bAdd);
    QCOMPARE(w->dtsMain->value(QStringLiteral("ExpenseType")).toString(), QStringLiteral("对方垫付"));
    QCOMPARE(w->suidbExpenseType->currentData().toString(), QStringLiteral("对方垫付"));
    QVERIFY(w->suidbExpenseType->isEnabled());
    QVERIFY(!w->chkCollateMoney->isChecked());
    QCOMPARE(w->dtsMain->value(QStringLiteral("CollateType")).toInt(), 0);
    QVERIFY(!w->suidbRePayType->isEnabled());
    QVERIFY(!w->pnlBarcodeInput->isVisible());
    // The box stores its key whatever it shows, and the saved key comes back.
    chooseType(*w, QStringLiteral("自营费用"));
    QCOMPARE(w->dtsMain->value(QStringLiteral("ExpenseType")).toString(), QStringLiteral("自营费用"));
    chooseType(*w, QStringLiteral("我方垫付"));
    QCOMPARE(w->dtsMain->value(QStringLiteral("ExpenseType")).toString(), QStringLiteral("我方垫付"));
    setHeader(*side, *w, true, false);
    typeLine(*w, 0, "E1", "200");
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(onHeader(*side, "select ExpenseType || ':' || CollateType || ':' || Amount::numeric(18,0) from %1 where OrderNo = ?", {no}),
             QStringLiteral("我方垫付:0:200"));
    QCOMPARE(w->suidbExpenseType->currentData().toString(), QStringLiteral("我方垫付"));
    QVERIFY(!w->suidbExpenseType->isEnabled());
}

void TestExpenseWindows::auditByTypeAndSettlement_data()
{
    sidesColumn();
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QString>("balanceAfter");
    QTest::addColumn<QString>("accountAfter");
    QTest::addColumn<QString>("money");   // the generated payment's or receipt's amount, "none" without one
    QTest::addColumn<QString>("paid");
    for (const ExpenseSide* s : kSides) {
        const int t = s->theirs;
        QTest::addRow("%s, 对方垫付", s->key) << s << "对方垫付" << false << Signed(200 * t) << "1000" << "none" << "0";
        QTest::addRow("%s, 我方垫付", s->key) << s << "我方垫付" << false << Signed(-200 * t) << "1000" << "none" << "0";
        QTest::addRow("%s, 自营费用", s->key) << s << "自营费用" << false << "0" << "1000" << "none" << "0";
        // Settled at once: the money document carries the sign of what the partner is
        // owed or owes, and so does what the expense counts as paid.
        QTest::addRow("%s, 对方垫付, 结款", s->key) << s << "对方垫付" << true << "0" << "800" << Signed(200 * t) << Signed(200 * t);
        QTest::addRow("%s, 我方垫付, 结款", s->key) << s << "我方垫付" << true << "0" << "1200" << Signed(-200 * t) << Signed(-200 * t);
        QTest::addRow("%s, 自营费用, 结款", s->key) << s << "自营费用" << true << "0" << "1000" << "none" << "0";
    }
}

void TestExpenseWindows::auditByTypeAndSettlement()
{
    QFETCH(const ExpenseSide*, side);
    QFETCH(QString, type);
    QFETCH(bool, collate);
    QFETCH(QString, balanceAfter);
    QFETCH(QString, accountAfter);
    QFETCH(QString, money);
    QFETCH(QString, paid);
    const ExpenseSide& s = *side;
    auto w = openWindow(s);
    const QString no = saveExpense(s, *w, type, collate);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(onHeader(s, "select ExpenseType || ':' || CollateType || ':' || Amount::numeric(18,0) from %1 where OrderNo = ?", {no}),
             type + (collate ? ":1:200" : ":0:200"));
    boxes->clear();
    RUN_ACTION(w->bCheck);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(onHeader(s, "select CheckFlag from %1 where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(balance(s), balanceAfter);
    QCOMPARE(account(), accountAfter);
    QCOMPARE(scalar(QStringLiteral("select coalesce(max(Amount)::numeric(18,0)::text, 'none') from %1").arg(QLatin1String(s.money))),
             money);
    QCOMPARE(onHeader(s, "select coalesce(PayAmount, 0) from %1 where OrderNo = ?", {no}), paid);
    if (money != QLatin1String("none")) {
        // Its one line writes this expense off, marked as an expense.
        QCOMPARE(scalar(QStringLiteral("select PayOrderNo || ':' || TableType || ':' || NowCollated::numeric(18,0) from %1")
                            .arg(QLatin1String(s.moneyLines))),
                 no + QStringLiteral(":2:") + money);
        QCOMPARE(scalar(QStringLiteral("select %1 from %2 where OrderNo = ?").arg(QLatin1String(s.moneyKey), QLatin1String(s.header)), {no}),
                 scalar(QStringLiteral("select OrderNo from %1").arg(QLatin1String(s.money))));
    }
    QCOMPARE(w->chkCollateMoney->isChecked(), collate);
    QCOMPARE(w->suidbExpenseType->currentData().toString(), type);

    // Un-audit puts every balance back and deletes the generated document.
    boxes->clear();
    RUN_ACTION(w->bUnCheck);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(onHeader(s, "select coalesce(CheckFlag, 0) from %1 where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(balance(s), QStringLiteral("0"));
    QCOMPARE(account(), QStringLiteral("1000"));
    QCOMPARE(scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(s.money))), QStringLiteral("0"));
    QCOMPARE(onHeader(s, "select coalesce(PayAmount, 0) from %1 where OrderNo = ?", {no}), QStringLiteral("0"));
}

void TestExpenseWindows::unAuditOnceWrittenOffIsRefused_data() { sideRows(); }

void TestExpenseWindows::unAuditOnceWrittenOffIsRefused()
{
    QFETCH(const ExpenseSide*, side);
    const ExpenseSide& s = *side;
    auto w = openWindow(s);
    const QString no = saveExpense(s, *w, QStringLiteral("我方垫付"), false);
    RUN_ACTION(w->bCheck);
    // A payment or receipt wrote part of it off.
    ExecQuery(db(), QStringLiteral("update %1 set AdjustAmount = 10 where OrderNo = ?").arg(QLatin1String(s.header)), {no});
    boxes->clear();
    RUN_ACTION(w->bUnCheck);
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QStringLiteral("该单已结款，不能反审核。")});
    QVERIFY(boxes->messagesOfKind(mbkError).isEmpty());
    QCOMPARE(onHeader(s, "select CheckFlag from %1 where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(balance(s), Signed(-200 * s.theirs));
}

void TestExpenseWindows::redReversalOfASettledExpense_data() { sideRows(); }

void TestExpenseWindows::redReversalOfASettledExpense()
{
    QFETCH(const ExpenseSide*, side);
    const ExpenseSide& s = *side;
    auto w = openWindow(s);
    const QString no = saveExpense(s, *w, QStringLiteral("对方垫付"), true);
    RUN_ACTION(w->bCheck);
    QCOMPARE(account(), QStringLiteral("800"));
    boxes->clear();
    boxes->answerNext(mrYes);
    RUN_ACTION(w->bRed);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(onHeader(s, "select HasRed from %1 where OrderNo = ?", {no}), QStringLiteral("1"));
    const QString red = onHeader(s, "select OrderNo from %1 where RedFlag = 1");
    QCOMPARE(w->shownOrderNo(), s.followsRedCopy ? red : no);
    QCOMPARE(onHeader(s, "select Amount || ':' || Memo from %1 where OrderNo = ?", {red}),
             QStringLiteral("-200.00:冲红单据[") + no + QStringLiteral("]"));
    // The red copy's payment or receipt gives the money back; the partner's balance
    // never moved.
    QCOMPARE(account(), QStringLiteral("1000"));
    QCOMPARE(balance(s), QStringLiteral("0"));
    QCOMPARE(scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(s.money))), QStringLiteral("2"));
    QCOMPARE(scalar(QStringLiteral("select sum(Amount) from %1").arg(QLatin1String(s.money))), QStringLiteral("0"));
}

void TestExpenseWindows::saveRefusals_data()
{
    sidesColumn();
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("box");
    for (const ExpenseSide* s : kSides) {
        const QString partner = QString::fromUtf8(s->partnerRefusal);
        QTest::addRow("%s, partner", s->key) << s << "partner" << partner;
        QTest::addRow("%s, expense type", s->key) << s << "type" << "【费用类型】不能为空！";
        // The checks run in order: the first gap is named.
        QTest::addRow("%s, partner and type", s->key) << s << "partner,type" << partner;
        QTest::addRow("%s, type and lines", s->key) << s << "type,lines" << "【费用类型】不能为空！";
        QTest::addRow("%s, lines", s->key) << s << "lines" << "单据明细不能为空！";
        QTest::addRow("%s, lines and account", s->key) << s << "lines,account" << "单据明细不能为空！";
        QTest::addRow("%s, settlement account", s->key) << s << "account" << "结款时，请选择结算帐户！";
    }
}

void TestExpenseWindows::saveRefusals()
{
    QFETCH(const ExpenseSide*, side);
    QFETCH(QString, missing);
    QFETCH(QString, box);
    const ExpenseSide& s = *side;
    const QStringList gaps = missing.split(',');
    auto w = openWindow(s);
    RUN_ACTION(w->bAdd);
    if (gaps.contains("type")) {
        // No clerk can empty the box; the save's own check is what this guards.
        FieldSignalHold hold(*w->dtsMain);
        w->dtsMain->setValue(QStringLiteral("ExpenseType"), QVariant());
        w->suidbExpenseType->setCurrentIndex(-1);
    }
    if (gaps.contains("account"))
        testsupport::ClickByKey(w->chkCollateMoney);
    setHeader(s, *w, !gaps.contains("partner"), false);
    if (!gaps.contains("lines"))
        typeLine(*w, 0, "E1", "100");
    else
        typeLine(*w, 0, nullptr, "100");   // an amount without an item is no line
    boxes->clear();
    RUN_ACTION(w->bSave);
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{box});
    QCOMPARE(w->toolbarKind(), 1);
    QCOMPARE(onHeader(s, "select count(*) from %1"), QStringLiteral("0"));
}

void TestExpenseWindows::linesWithoutAnItemAreNotSaved_data() { sideRows(); }

void TestExpenseWindows::linesWithoutAnItemAreNotSaved()
{
    QFETCH(const ExpenseSide*, side);
    const ExpenseSide& s = *side;
    auto w = openWindow(s);
    RUN_ACTION(w->bAdd);
    setHeader(s, *w, true, false);
    typeLine(*w, 0, "E1", "150");
    typeLine(*w, 1, nullptr, "5");
    typeLine(*w, 2, "E2", "50");
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar(QStringLiteral("select string_agg(ExpenseNo || '=' || Amount::numeric(18,0), ',' order by SerialNo) "
                                   "from %1 where OrderNo = ?").arg(QLatin1String(s.lines)), {no}),
             QStringLiteral("E1=150,E2=50"));
    QCOMPARE(onHeader(s, "select Amount from %1 where OrderNo = ?", {no}), QStringLiteral("200"));
    // Numbered from the kind's own counter.
    const DocumentKind* kind = DocumentKindOfTable(QLatin1String(s.header));
    QVERIFY(kind);
    const QString mark = ScalarQuery(db(), "select PreNo from JBBill where BillName = ?", {kind->counter}).toString();
    QVERIFY(!mark.isEmpty());
    QVERIFY2(no.contains(mark), qPrintable(no + QLatin1Char('/') + mark));
}

void TestExpenseWindows::menuCommandsOpenTheHandedNumber_data() { sideRows(); }

void TestExpenseWindows::menuCommandsOpenTheHandedNumber()
{
    QFETCH(const ExpenseSide*, side);
    const ExpenseSide& s = *side;
    ExecQuery(db(), QStringLiteral("insert into %1 (OrderNo, OrderDate, %2, ExpenseType, CollateType, Amount) "
                                   "values ('XF-9', now(), ?, '自营费用', 1, 200)")
                        .arg(QLatin1String(s.header), QLatin1String(s.partnerNo)),
              {QLatin1String(s.partner)});
    // Every menu command of the window opens the handed document.
    for (const char* command : s.commands) {
        const MainCommand* c = FindMainCommand(QLatin1String(command));
        QVERIFY2(c, command);
        const WindowFactory factory = WindowFactoryFor(QLatin1String(c->target));
        QVERIFY2(bool(factory), command);
        std::unique_ptr<QWidget> opened(factory(nullptr, WindowHandOver::forBill(QStringLiteral("XF-9"))));
        auto* w = qobject_cast<TfrmExpenseBill*>(opened.get());
        QVERIFY(w);
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()),
                 QString::fromLatin1(s.header == QLatin1String("JHExpense") ? "TfrmJHExpense" : "TfrmXSExpense"));
        w->show();
        QCOMPARE(w->shownOrderNo(), QStringLiteral("XF-9"));
        QCOMPARE(w->suidbExpenseType->currentData().toString(), QStringLiteral("自营费用"));
        QVERIFY(w->chkCollateMoney->isChecked());
    }
}

BRIMTEK_QTEST_MAIN(TestExpenseWindows)
#include "tst_expensewindows.moc"
