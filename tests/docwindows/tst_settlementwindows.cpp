// The supplier payment and the receipt from customers over a fresh account set, each case
// run for both sides: the header typed as a clerk types it, picking open documents
// through the side's picker, the automatic spread, the amount checks and the validation
// texts in their order, the five kinds saved, audited, un-audited and reversed, the
// red copy of a settled payment, the kind box clearing account and lines, the line
// grid's module columns, the menu commands and "查询"; the payables picker's offer for
// the supplier's side.
#include "ActionRun.h"
#include "BaseData.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "GridTyping.h"
#include "Main/MainCommands.h"
#include "PurchasingFixture.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "RootSelectOrder.h"
#include "SelectSettleDetail.h"
#include "SqlUtil.h"
#include "WindowHandOver.h"
#include "purchasing/JHPay.h"
#include "sales/XSPay.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// What differs between the two sides, as the tests see it.
struct SettlementTestSide {
    // Goes into QTest::newRow and addRow as the data tag, so a failing row names its side, for
    // example "payment, date".
    const char* key;              // the data rows' prefix
    const char* header;           // "JHPay"
    const char* lines;            // "JHPayDetail"
    // Also serves as a table name in SQL built with arg(), since an identifier cannot be bound as
    // a value. The other table and column names here are used the same way; numbers, partners and
    // amounts travel as bound values.
    const char* goods;            // the open goods documents: "CKJHCheck"
    const char* partnerNo;        // "SupplierNo"
    const char* partner;          // "S": the partner the tests settle with
    const char* partnerCode;      // "s": typed into the partner edit
    const char* partnerText;      // "甲供应商"
    const char* otherPartner;     // "T"
    // Returns two parts joined by a slash, with the partner bound to its one placeholder.
    // figures() appends the cash as a third part, which is why `opening` and the expected strings
    // of the tests have three. trim_scale drops trailing zeros, so 150.00 compares as "150".
    const char* figures;          // balance / advance of the partner, "%1": the partner
    // Must agree with what init() stores: "150/0/1000" is a balance of 150, no advance and 1000 in
    // cash. The tests compare against it after un-auditing and after a reversal.
    const char* opening;          // the figures and the cash before any posting
    const char* first;            // the partner's open goods documents
    const char* firstAmount;
    const char* second;
    const char* secondAmount;
    const char* numberFilter;     // typed into the picker's number filter: finds only `second`
    const char* partnerEmpty;     // "【供应商】不能为空！"
    const char* pickNoPartner;    // "请选择【供应商】"
    const char* amountEmpty;      // "【付款金额】不能为空！"
    const char* amountAsked;      // "请输入【付款金额】"
    const char* totalRefusal;     // the amount differs from the lines
    const char* wrongType;        // a line of another document type, after "单据《…》"
    const char* notSettling;      // "选单" for a kind without lines
    // A null here makes pickingRefusalsAndRepeats expect an empty message list instead of a text.
    const char* notEditing;       // "选单" while not editing; null: nothing happens
    bool quietForAdvance;         // "选单" for the advance kind does nothing, silently
    const char* title;            // the window's caption
    const char* commands[2];      // the purchasing (sales) menu's and the cash menu's command
    const char* listPicker;       // the class of "查询"'s picker
    // A plain function pointer, so the captureless lambdas below convert to it and the table needs
    // no state. Each call builds a new window that the caller owns.
    std::unique_ptr<TfrmSettlementBill> (*make)();
};

// The initialisers are positional: a field added to or moved in the struct has to be added or
// moved at the same place in both tables, or the many neighbouring const char* members would shift
// without a type error.
const SettlementTestSide kPayment{
    "payment", "JHPay", "JHPayDetail", "CKJHCheck", "SupplierNo", "S", "s", "甲供应商", "T",
    "select trim_scale(NeedPay) || '/' || trim_scale(AdvanceAmount) from JBSupplier where SupplierNo = ?", "150/0/1000",
    "RK-001", "100", "RK-002", "50", "002",
    "【供应商】不能为空！", "请选择【供应商】", "【付款金额】不能为空！", "请输入【付款金额】",
    "付款金额必须与付款明细的总金额相等！", "不是采购入库单或采购费用单，不能付款！", "非应付款不能选单", "单据不在编辑状态", false,
    "采购付款单", {"NJHPay", "NCWJhPay"}, "TfrmSelectJHPay",
    [] { return std::unique_ptr<TfrmSettlementBill>(new TfrmJHPay); }};
// The balance of 500 is stored by itself and is not the sum of the open deliveries, which come to
// 550 (500 and 50). The advance starts at 200, so a kind that draws on it stays positive, whereas
// the payment side starts from 0 and goes negative.
const SettlementTestSide kReceipt{
    "receipt", "XSReceive", "XSReceiveDetail", "CKXSCheck", "ClientNo", "C", "c", "甲客户", "D",
    "select trim_scale(NeedRecive) || '/' || trim_scale(AdvanceAmount) from JBClient where ClientNo = ?", "500/200/1000",
    "XS-1", "500", "XS-2", "50", "S-2",
    "【客户】不能为空！", "请选择【客户】", "【收款金额】不能为空！", "请输入【收款金额】",
    "收款金额必须与收款明细的总金额相等！", "不是销售出库单或销售费用单，不能收款！", "非应收款不能选单！", nullptr, true,
    "销售收款单", {"NXSPay", "NCWXSPay"}, "TfrmSelectXSPay",
    [] { return std::unique_ptr<TfrmSettlementBill>(new TfrmXSPay); }};
// Drives the rows that apply to both sides, and init() walks it to store both sides' goods
// documents whichever side the current row tests.
const SettlementTestSide* const kSides[] = {&kPayment, &kReceipt};

using PickerStep = std::function<void(TfrmSelectSettleDetail*)>;

// Object names of the side's header edits and buttons (the window's own table).
enum HeaderControl { PartnerEdit = 0, AccountEdit = 6, AccountButton = 7, AmountEdit = 8, AutoSpread = 9 };

} // namespace

// Lets the pointer travel through addColumn and QFETCH, which carry values by metatype. The macro
// specialises a Qt template and so has to stand outside the unnamed namespace, after the type it
// names.
Q_DECLARE_METATYPE(const SettlementTestSide*)

class TestSettlementWindows : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after each data row, not once per function, so a
    // row starts from newly stored figures and cannot lean on what an earlier row posted.
    void init();
    void cleanup();

    void menuCommandsOpenOnTheHandedNumber_data();
    void menuCommandsOpenOnTheHandedNumber();
    void kindsMoveTheirFiguresAndComeBack_data();
    void kindsMoveTheirFiguresAndComeBack();
    void autoSpreadOverOpenAmounts_data();
    void autoSpreadOverOpenAmounts();
    void redReversalRestoresEveryBalanceAndShowsTheCopy_data();
    void redReversalRestoresEveryBalanceAndShowsTheCopy();
    void autoSpreadWithoutAmountAsksForIt_data();
    void autoSpreadWithoutAmountAsksForIt();
    void typedAmountShowsItsScale_data();
    void typedAmountShowsItsScale();
    void validationTextsInOrder_data();
    void validationTextsInOrder();
    void lineOfAnotherDocumentTypeIsRefused_data();
    void lineOfAnotherDocumentTypeIsRefused();
    void pickingRefusalsAndRepeats_data();
    void pickingRefusalsAndRepeats();
    void kindChangeClearsAccountAndLines_data();
    void kindChangeClearsAccountAndLines();
    void pickerNumberFilterAndMissingDate_data();
    void pickerNumberFilterAndMissingDate();
    void lineGridTakesTheModuleColumns_data();
    void lineGridTakesTheModuleColumns();
    void queryOpensTheList_data();
    void queryOpensTheList();
    void payablesPickerOffersOnlyOpenDocumentsSigned();

private:
    QSqlDatabase& db() { return fx.db(); }
    QString scalar(const QString& sql, const QVariantList& values = {}) { return fx.scalar(sql, values); }
    // "select … from %1": the side's header.
    QString onHeader(const SettlementTestSide& s, const char* sql, const QVariantList& values = {})
    {
        return scalar(QString::fromUtf8(sql).arg(QLatin1String(s.header)), values);
    }
    // The column type has to be spelled exactly as in the QFETCH of the test functions, const
    // included, because Qt Test checks the fetched type against the declared one.
    static void sidesColumn() { QTest::addColumn<const SettlementTestSide*>("side"); }
    static void sideRows()
    {
        // Declares the column before adding rows; newRow needs at least one column to exist. Tests
        // with further columns call sidesColumn() themselves and write their own rows.
        sidesColumn();
        for (const SettlementTestSide* s : kSides)
            QTest::newRow(s->key) << s;
    }
    // The partner's balance / advance / cash.
    QString figures(const SettlementTestSide& s)
    {
        // Gives for example "50/0/900": balance 50, advance 0, cash 900. Comparing one string
        // checks the three figures together, so a posting that moves the right balance but also
        // touches cash fails as well.
        return scalar(QLatin1String(s.figures), {QLatin1String(s.partner)}) + QLatin1Char('/')
               + scalar("select Amount from JBAccountDetail where AccSubjectNo = '0000000001'");
    }
    // An open goods document's PayAmount+AdjustAmount.
    QString paid(const SettlementTestSide& s, const QString& no)
    {
        // Yields for example "90+10" for 90 paid and 10 adjusted. The two parts stay apart so that
        // an adjustment booked as a payment shows up even though the sum would be the same.
        const QString table = QLatin1String(s.goods);
        return scalar(QStringLiteral("select PayAmount from %1 where OrderNo = ?").arg(table), {no}) + QLatin1Char('+')
               + scalar(QStringLiteral("select AdjustAmount from %1 where OrderNo = ?").arg(table), {no});
    }
    // An audited goods received (delivered) of the partner, a return for inOut 2.
    void goodsDocument(const SettlementTestSide& s, const QString& no, const QString& amount, int inOut = 1, int checkFlag = 1,
                       int daysBack = 0, const char* partner = nullptr)
    {
        // Inserted straight into the table, past the windows, so the document exists without any
        // posting: the partner's balance does not move with it. The date is counted back from the
        // database's now(), and the amount arrives as text and is cast to numeric, which keeps it
        // exact. A null partner means the side's own partner.
        ExecQuery(db(),
                  QStringLiteral("insert into %1 (OrderNo, OrderDate, %2, StoreNo, InOutTypeNo, Amount, CheckFlag, CheckMan, "
                                 "Operator) values (?, now() - make_interval(days => ?), ?, 'W', ?, ?::numeric, ?, '系统管理员', "
                                 "'系统管理员')")
                      .arg(QLatin1String(s.goods), QLatin1String(s.partnerNo)),
                  {no, daysBack, QLatin1String(partner ? partner : s.partner), inOut, amount, checkFlag});
    }
    // A stored, unaudited document of the side's header of a kind.
    void storedDocument(const SettlementTestSide& s, const char* no, const char* partner, int kind, int amount)
    {
        // Writes only the header, with no lines and no account. Tests use it where a document
        // merely has to be found and shown, not saved or audited.
        ExecQuery(db(),
                  QStringLiteral("insert into %1 (OrderNo, OrderDate, %2, PayType, Amount) values (?, now(), ?, ?, ?)")
                      .arg(QLatin1String(s.header), QLatin1String(s.partnerNo)),
                  {QLatin1String(no), QLatin1String(partner), kind, amount});
    }
    // A non-empty number makes the window open on that stored document; the default leaves it
    // without one, and start() then begins a new document. The number is set between construction
    // and show().
    std::unique_ptr<TfrmSettlementBill> openWindow(const SettlementTestSide& s, const QString& number = {})
    {
        auto w = s.make();
        w->strMTableIDValue = number;
        w->show();
        // Active as the clerk's window is: Enter in an edit ends its typing there.
        if (!QTest::qWaitForWindowActive(w.get()))
            QTest::qFail("the window did not become active", __FILE__, __LINE__);
        // Reached even after the failure above: QVERIFY expands to a plain return and cannot be
        // used in a function with a result, so qFail marks the test failed and the caller still
        // gets a window instead of a null pointer.
        return w;
    }
    static QLineEdit* edit(TfrmSettlementBill& w, HeaderControl c)
    {
        // The enum value is an index into the side's table of object names, so one test body
        // reaches the right edit in either window. findChild returns null when the name or the
        // widget type does not match.
        return w.findChild<QLineEdit*>(QLatin1String(w.settlementSide().names[c]));
    }
    static QPushButton* button(TfrmSettlementBill& w, HeaderControl c)
    {
        return w.findChild<QPushButton*>(QLatin1String(w.settlementSide().names[c]));
    }
    // A code typed into a header lookup edit and Enter, as a clerk names a party.
    void typeCode(TfrmSettlementBill& w, HeaderControl c, const QString& code, const char* keyField, const QString& key)
    {
        // A failing check here leaves only this helper, not the test that called it; the test is
        // still marked failed and runs on.
        QVERIFY(testsupport::TypeIntoHeader(edit(w, c), code));
        // Compares the key behind the code, not the text in the edit. An unknown code is expected
        // to leave the key empty, so callers pass an empty QString for it, as
        // validationTextsInOrder does with "nobody".
        QCOMPARE(w.dtsMain->value(QLatin1String(keyField)).toString(), key);
    }
    // The amount typed into its edit; the clerk leaves it with Enter.
    void typeAmount(TfrmSettlementBill& w, const QString& amount) { QVERIFY(testsupport::TypeIntoHeader(edit(w, AmountEdit), amount)); }
    // A new document of a kind for the side's partner, typed into the header: the kind
    // chosen, the partner's code, the cash account's code where the kind has one, and
    // the amount unless empty.
    void start(const SettlementTestSide& s, TfrmSettlementBill& w, int kind, const QString& amount)
    {
        // A new document, unless the test already began one.
        if (w.bAdd->isEnabled())
            RUN_ACTION(w.bAdd);
        // Kinds run from 1 to 5 and the box counts from 0, so kind 3 is index 2. The kind is
        // chosen before the account is typed, because switching to a kind without an account
        // clears that field.
        w.suicmbPayType->setCurrentIndex(kind - 1);
        typeCode(w, PartnerEdit, QLatin1String(s.partnerCode), s.partnerNo, QLatin1String(s.partner));
        // Kinds 3 and 4 move value between the balance and the advance and leave the cash alone,
        // so their account edit is not typed into.
        if (kind != 3 && kind != 4)
            typeCode(w, AccountEdit, QStringLiteral("001"), "RePayType", QStringLiteral("0000000001"));
        // Only an empty text skips the edit. "0" is typed like any other amount, which
        // autoSpreadWithoutAmountAsksForIt relies on.
        if (!amount.isEmpty())
            typeAmount(w, amount);
    }
    // "选单" with the picker choosing these of its rows.
    void pick(TfrmSettlementBill& w, const QList<int>& rows)
    {
        // The step is queued before the action starts, because the picker opens and closes inside
        // RUN_ACTION and nothing after that line can still reach it. If the action refuses to open
        // the picker, the step stays queued and cleanup() reports it. Rows are positions in the
        // picker's list, from 0.
        steps << [rows](TfrmSelectSettleDetail* d) {
            d->selectRows(rows);
            d->btSelectClick();
        };
        RUN_ACTION(w.bOtherB);
    }
    QStringList lineValues(TfrmSettlementBill& w, const char* field)
    {
        // Collects one field over the lines that name a document, in line order. Lines with an
        // empty PayOrderNo are passed over, so an empty result means that no document is picked,
        // whether or not blank rows stand in the grid.
        QStringList out;
        const int pay = w.dtsDetail->fieldIndex(QStringLiteral("PayOrderNo"));
        const int f = w.dtsDetail->fieldIndex(QLatin1String(field));
        for (int r = 0; r < w.dtsDetail->recordCount(); ++r) {
            if (!w.dtsDetail->valueAt(r, pay).toString().isEmpty())
                out << DocWindowFixture::valueText(w.dtsDetail->valueAt(r, f));
        }
        return out;
    }

    // Declared before `boxes`, because members are initialised in declaration order and the
    // reference below binds to a member of this object.
    PurchasingFixture fx;
    // An alias of the fixture's pointer, not a second owner. It follows whatever recorder the
    // fixture holds at the moment, so it must not be kept as a raw pointer across open() and
    // close().
    std::unique_ptr<RecordingMessageBoxes>& boxes = fx.boxes;
    // Steps for the coming pickers, first in, first out; each opened dialog consumes one. A dialog
    // that opens with the queue empty is shown, hidden and reported as rejected.
    QList<PickerStep> steps;
    // Counts the dialogs handed to the runner of init(), which lets a test prove that a refusal
    // came before any picker opened.
    int modalShown = 0;
};

void TestSettlementWindows::init()
{
    // Opened first, since the inserts below need the database; if it fails, QVERIFY returns and
    // the test function is not run.
    QVERIFY(fx.open());
    steps.clear();
    modalShown = 0;
    // Stands in for the modal loop, which would otherwise wait for a user. The dialog is shown,
    // the queued step works on it directly, and its result is returned as if it had been closed by
    // hand. The result is set to Rejected beforehand, so a step that does not accept the dialog
    // counts as a cancel.
    BaseDataModalRunner() = [this](QDialog* d) {
        ++modalShown;
        d->setResult(QDialog::Rejected);
        d->show();
        if (!steps.isEmpty())
            steps.takeFirst()(qobject_cast<TfrmSelectSettleDetail*>(d));
        if (d->isVisible())
            d->hide();
        // Read after the dialog is hidden. An accepting click inside the step has by then replaced
        // the Rejected set at the start.
        return d->result();
    };
    // Supplier S owes its two goods received (150); customer C owes 500 of its delivery
    // XS-1 (and 50 of XS-2) and has 200 in advance; cash holds 1,000.
    fx.addStore();
    // The balance of 150 is the sum of the two receipts stored below, 100 and 50, so settling both
    // in full would bring it to 0.
    fx.addSupplier("S", "s", "甲供应商", 150, true);
    // A second partner with nothing owed. Its documents serve to show what a list or picker leaves
    // in or out.
    fx.addSupplier("T", "t", "乙供应商", 0, true);
    ExecPlain(db(), "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, AdvanceAmount) values "
                    "('C', 'c', '甲客户', 500, 200), ('D', 'd', '乙客户', 0, 0)");
    fx.setCash(1000);
    for (const SettlementTestSide* s : kSides) {
        // Stored first before second, and tests pick them as rows 0 and 1. The expected spreads
        // and line orders depend on the picker offering them in that order.
        goodsDocument(*s, QLatin1String(s->first), QLatin1String(s->firstAmount));
        goodsDocument(*s, QLatin1String(s->second), QLatin1String(s->secondAmount));
    }
}

void TestSettlementWindows::cleanup()
{
    // A check written inside a step proves nothing unless the picker really opened.
    QVERIFY2(steps.isEmpty(), "a queued picker step never ran");
    // The language flag is a global and outlives the test object's windows, so it is put back
    // before the next row builds its own.
    GLanguageFlag = 0;
    fx.close();
}

void TestSettlementWindows::menuCommandsOpenOnTheHandedNumber_data()
{
    sidesColumn();
    // An index into SettlementTestSide::commands; with two sides and two commands each, four rows
    // result.
    QTest::addColumn<int>("command");
    for (const SettlementTestSide* s : kSides)
        for (int c = 0; c < 2; ++c)
            QTest::addRow("%s, %s", s->key, s->commands[c]) << s << c;
}

void TestSettlementWindows::menuCommandsOpenOnTheHandedNumber()
{
    QFETCH(const SettlementTestSide*, side);
    QFETCH(int, command);
    const SettlementTestSide& s = *side;
    // Kind 5 is stored on purpose away from the first entry, so the index 4 checked below cannot
    // be the box's initial state.
    storedDocument(s, "SK-9", s.partner, 5, 30);
    // Follows the path a menu click takes: the command's name gives its entry, the entry's target
    // names a window, and the window's factory builds it with the number handed over. Each stage
    // is checked, so a break in the chain is reported where it happens.
    const MainCommand* c = FindMainCommand(QLatin1String(s.commands[command]));
    QVERIFY(c);
    const WindowFactory factory = WindowFactoryFor(QString::fromLatin1(c->target));
    QVERIFY(bool(factory));
    // The factory returns a bare QWidget without a parent, so the test takes ownership here and
    // casts afterwards; the cast also proves that the command leads to a settlement window at all.
    std::unique_ptr<QWidget> shown(factory(nullptr, WindowHandOver::forBill(QStringLiteral("SK-9"))));
    auto* w = qobject_cast<TfrmSettlementBill*>(shown.get());
    QVERIFY(w);
    // One operand is a QLatin1String, so the texts are compared. With two bare const char* the
    // comparison would be between addresses.
    QCOMPARE(w->settlementSide().side, s.header == QLatin1String("JHPay") ? SettlementSide::Supplier : SettlementSide::Customer);
    w->show();
    QCOMPARE(w->shownOrderNo(), QStringLiteral("SK-9"));
    QCOMPARE(w->suicmbPayType->currentIndex(), 4);
    // The kind can be changed only while editing; a document that is merely shown keeps its box
    // disabled.
    QVERIFY(!w->suicmbPayType->isEnabled());
    QCOMPARE(edit(*w, PartnerEdit)->text(), QString::fromUtf8(s.partnerText));
    QCOMPARE(w->windowTitle(), QString::fromUtf8(s.title));
}

void TestSettlementWindows::kindsMoveTheirFiguresAndComeBack_data()
{
    sidesColumn();
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("amount");
    // Whether the kind settles documents through lines. A row that picks without adjusting needs
    // an amount equal to the open amount of the side's first document, because the picked line
    // proposes that amount unchanged.
    QTest::addColumn<bool>("picks");
    QTest::addColumn<bool>("adjusts");     // the picked line typed as 90 paid and 10 adjusted
    QTest::addColumn<QString>("audited");  // balance/advance/cash after the audit
    QTest::addColumn<QString>("settled");  // the first document's PayAmount+AdjustAmount
    // Opening 150/0/1000. Paying 100 lowers the balance to 50 and the cash to 900, and RK-001 is
    // settled as "100+0".
    QTest::newRow("payment, 1 应付款") << &kPayment << 1 << "100" << true << false << "50/0/900" << "100+0";
    // The line's 100 consists of 90 paid and 10 adjusted. The balance falls by the full 100 to 50,
    // but only 90 leaves the cash, hence 910.
    QTest::newRow("payment, 1 应付款, adjusted") << &kPayment << 1 << "100" << true << true << "50/0/910" << "90+10";
    QTest::newRow("payment, 2 预付款") << &kPayment << 2 << "50" << false << false << "150/50/950" << "0+0";
    // Sets the advance against the debt: both fall by 100 and the cash stays. The advance starts
    // at 0, so it ends at -100; this kind is expected to pass without enough advance.
    QTest::newRow("payment, 3 预付冲应付") << &kPayment << 3 << "100" << true << false << "50/-100/1000" << "100+0";
    // Turns debt into advance without cash: the balance rises from 150 to 200 and the advance from
    // 0 to 50.
    QTest::newRow("payment, 4 应付转预付") << &kPayment << 4 << "50" << false << false << "200/50/1000" << "0+0";
    // Pays against the balance without naming a document: 150 becomes 100 and the cash 950, while
    // RK-001 stays at "0+0".
    QTest::newRow("payment, 5 直接付款") << &kPayment << 5 << "50" << false << false << "100/0/950" << "0+0";
    // Here the cash grows: 1000 plus the 90 received is 1090, and the balance drops by 100 to 400.
    // XS-1 is open with 500, so typing 90 and 10 over the proposal is also what brings the line
    // down to the header's 100.
    QTest::newRow("receipt, 1 应收款, adjusted") << &kReceipt << 1 << "100" << true << true << "400/200/1090" << "90+10";
    QTest::newRow("receipt, 2 预收款") << &kReceipt << 2 << "70" << false << false << "500/270/1070" << "0+0";
    // Unlike the cash in kind 1, the advance falls by the whole line, adjustment included: 200
    // less 100 leaves 100, although only 90 stands as paid on the document.
    QTest::newRow("receipt, 3 预收冲应收, adjusted") << &kReceipt << 3 << "100" << true << true << "400/100/1000" << "90+10";
    QTest::newRow("receipt, 4 应收转预收") << &kReceipt << 4 << "70" << false << false << "570/270/1000" << "0+0";
    QTest::newRow("receipt, 5 直接收款") << &kReceipt << 5 << "70" << false << false << "430/200/1070" << "0+0";
}

void TestSettlementWindows::kindsMoveTheirFiguresAndComeBack()
{
    QFETCH(const SettlementTestSide*, side);
    QFETCH(int, kind);
    QFETCH(QString, amount);
    QFETCH(bool, picks);
    QFETCH(bool, adjusts);
    QFETCH(QString, audited);
    QFETCH(QString, settled);
    const SettlementTestSide& s = *side;
    const QString first = QLatin1String(s.first);
    const QString opening = QLatin1String(s.opening);
    auto w = openWindow(s);
    // The steps build on each other from here: type, pick, save, audit, un-audit, audit again,
    // reverse. Later checks compare with the opening figures, so a step that failed to undo its
    // postings shows up at once.
    start(s, *w, kind, amount);
    if (picks) {
        pick(*w, {0});
        if (adjusts) {
            // Typed into the picked line by keys.
            QVERIFY(testsupport::TypeIntoCell(w->dbgDetail, 0, QStringLiteral("NowCollated"), QStringLiteral("90")));
            QVERIFY(testsupport::TypeIntoCell(w->dbgDetail, 0, QStringLiteral("Adjust"), QStringLiteral("10")));
        }
        // The line's amount follows its two parts.
        QCOMPARE(lineValues(*w, "Amount"), QStringList{amount});
    }
    // A refused save would show a text, so an empty recorder is checked before the number is read.
    RUN_ACTION(w->bSave);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    // Kept from here on, because after the reversal the window shows another document and
    // shownOrderNo() no longer names this one.
    const QString no = w->shownOrderNo();
    QVERIFY(!no.isEmpty());
    QCOMPARE(onHeader(s, "select PayType from %1 where OrderNo = ?", {no}), QString::number(kind));
    QCOMPARE(scalar(QStringLiteral("select count(*) from %1 where OrderNo = ?").arg(QLatin1String(s.lines)), {no}),
             picks ? QStringLiteral("1") : QStringLiteral("0"));
    // The header carries the sum of its lines' adjustments; with one line it is that line's 10, or
    // 0 when nothing was adjusted.
    QCOMPARE(onHeader(s, "select TAdjustAmount from %1 where OrderNo = ?", {no}), adjusts ? QStringLiteral("10") : QStringLiteral("0"));
    QCOMPARE(onHeader(s, "select count(*) from %1 where OrderNo = ? and RePayType = '0000000001'", {no}),
             kind != 3 && kind != 4 ? QStringLiteral("1") : QStringLiteral("0"));

    RUN_ACTION(w->bCheck);
    QCOMPARE(onHeader(s, "select CheckFlag from %1 where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(figures(s), audited);
    QCOMPARE(paid(s, first), settled);
    // Un-auditing has to take back both the partner's figures and the amounts on the settled
    // document; checking only one of them would let a half-undone posting pass.
    RUN_ACTION(w->bUnCheck);
    QCOMPARE(onHeader(s, "select CheckFlag from %1 where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(figures(s), opening);
    QCOMPARE(paid(s, first), QStringLiteral("0+0"));
    // Audited a second time so that the reversal starts from posted figures. It also shows that
    // the round trip left nothing behind that would make the second posting differ from the first.
    RUN_ACTION(w->bCheck);
    QCOMPARE(figures(s), audited);
    // The answer has to be queued before the action, since the reversal asks its question while
    // RUN_ACTION is still running.
    boxes->answerNext(mrYes);
    RUN_ACTION(w->bRed);
    QCOMPARE(figures(s), opening);
    QCOMPARE(paid(s, first), QStringLiteral("0+0"));
    QCOMPARE(onHeader(s, "select HasRed from %1 where OrderNo = ?", {no}), QStringLiteral("1"));
    // The window shows the red copy.
    const QString red = w->shownOrderNo();
    QVERIFY(red != no);
    QCOMPARE(onHeader(s, "select RedFlag from %1 where OrderNo = ?", {red}), QStringLiteral("1"));
    // The copy carries the negated amount, for example "-100" for 100, and together with the
    // original it cancels out.
    QCOMPARE(onHeader(s, "select Amount from %1 where OrderNo = ?", {red}), QLatin1Char('-') + amount);
}

void TestSettlementWindows::autoSpreadOverOpenAmounts_data()
{
    sidesColumn();
    QTest::addColumn<QStringList>("documents");  // the partner's open documents, "number=amount"
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("spread");
    QTest::addColumn<QString>("refusal");        // of the save; empty: it passes
    QTest::addColumn<QString>("audited");        // the figures after the audit; empty: not audited
    QTest::addColumn<QStringList>("settled");    // each document's PayAmount+AdjustAmount after the audit
    const QStringList received{"RK-001=100", "RK-002=50"};
    const QStringList delivered{"XS-A=400", "XS-B=500", "XS-C=300"};
    // The first document takes its full 100 and the next the remaining 20. After the audit the
    // balance is 150 - 120 = 30 and the cash 1000 - 120 = 880.
    QTest::newRow("payment, 120") << &kPayment << received << "120" << QStringList{"100", "20"} << QString() << "30/0/880"
                                  << QStringList{"100+0", "20+0"};
    // The two documents can take only 150 of the 200. The spread fills each up to its open amount
    // and no further, the lines then differ from the header, and the save is refused.
    QTest::newRow("payment, 200") << &kPayment << received << "200" << QStringList{"100", "50"}
                                  << QString::fromUtf8(kPayment.totalRefusal) << QString() << QStringList();
    // 400 and 500 are filled and the last 100 goes to the third document, which has 300 open. The
    // lines add up to 1000, so the save passes.
    QTest::newRow("receipt, 1000") << &kReceipt << delivered << "1000" << QStringList{"400", "500", "100"} << QString()
                                   << QString() << QStringList();
    // 400 + 500 + 300 is 1200, so 100 of the 1300 finds no place and the totals check refuses the
    // save.
    QTest::newRow("receipt, 1300") << &kReceipt << delivered << "1300" << QStringList{"400", "500", "300"}
                                   << QString::fromUtf8(kReceipt.totalRefusal) << QString() << QStringList();
}

void TestSettlementWindows::autoSpreadOverOpenAmounts()
{
    QFETCH(const SettlementTestSide*, side);
    QFETCH(QStringList, documents);
    QFETCH(QString, amount);
    QFETCH(QStringList, spread);
    QFETCH(QString, refusal);
    QFETCH(QString, audited);
    QFETCH(QStringList, settled);
    const SettlementTestSide& s = *side;
    // Removes the two documents stored by init(), so the picker offers exactly this row's
    // documents and its rows match the indexes gathered below.
    ExecPlain(db(), QStringLiteral("delete from %1").arg(QLatin1String(s.goods)));
    QStringList numbers;
    QList<int> all;
    for (const QString& d : documents) {
        numbers << d.section(QLatin1Char('='), 0, 0);
        goodsDocument(s, numbers.last(), d.section(QLatin1Char('='), 1));
        // Appends the current length, which produces 0, 1, 2 and so on: one picker row per stored
        // document.
        all << all.size();
    }
    auto w = openWindow(s);
    start(s, *w, 1, amount);
    pick(*w, all);
    QCOMPARE(modalShown, 1);
    // The spread depends on line order, so the order is checked before the amounts are; otherwise
    // a changed picker order would look like a wrong spread.
    QCOMPARE(lineValues(*w, "PayOrderNo"), numbers);
    button(*w, AutoSpread)->click();
    QCOMPARE(lineValues(*w, "NowCollated"), spread);
    // With no adjustment typed, each line's amount equals the part spread onto it.
    QCOMPARE(lineValues(*w, "Amount"), spread);
    boxes->clear();
    RUN_ACTION(w->bSave);
    if (!refusal.isEmpty()) {
        QCOMPARE(boxes->messages(), QStringList{refusal});
        QCOMPARE(w->toolbarKind(), 1);
        // A refusal must come before anything is written: no header may be left in the table.
        QCOMPARE(onHeader(s, "select count(*) from %1"), QStringLiteral("0"));
        // The typed lines stay for a correction.
        QCOMPARE(lineValues(*w, "PayOrderNo").size(), spread.size());
        return;
    }
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    const QString no = w->shownOrderNo();
    QVERIFY(!no.isEmpty());
    QCOMPARE(scalar(QStringLiteral("select count(*) from %1 where OrderNo = ?").arg(QLatin1String(s.lines)), {no}),
             QString::number(spread.size()));
    QCOMPARE(onHeader(s, "select PayType from %1 where OrderNo = ?", {no}), QStringLiteral("1"));
    // Rows that give no audited figures end with the stored document.
    if (audited.isEmpty())
        return;
    RUN_ACTION(w->bCheck);
    QCOMPARE(onHeader(s, "select CheckFlag from %1 where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(figures(s), audited);
    QStringList paidNow;
    for (const QString& n : numbers)
        paidNow << paid(s, n);
    QCOMPARE(paidNow, settled);
}

void TestSettlementWindows::redReversalRestoresEveryBalanceAndShowsTheCopy_data()
{
    sidesColumn();
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("redLines");   // the red copy's NowCollated
    // 120 is spread as 100 and 20, and the copy repeats the same lines negated.
    QTest::newRow("payment") << &kPayment << "120" << QStringList{"-100", "-20"};
    // 520 fills XS-1 with 500 and leaves 20 for XS-2, which has 50 open, so a fully and a partly
    // settled document are both reversed.
    QTest::newRow("receipt") << &kReceipt << "520" << QStringList{"-500", "-20"};
}

void TestSettlementWindows::redReversalRestoresEveryBalanceAndShowsTheCopy()
{
    QFETCH(const SettlementTestSide*, side);
    QFETCH(QString, amount);
    QFETCH(QStringList, redLines);
    const SettlementTestSide& s = *side;
    auto w = openWindow(s);
    start(s, *w, 1, amount);
    pick(*w, {0, 1});
    button(*w, AutoSpread)->click();
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    RUN_ACTION(w->bCheck);
    // Proves that the audit moved something. Without it the comparison after the reversal would
    // also pass if neither action had posted anything.
    QVERIFY(figures(s) != QLatin1String(s.opening));
    boxes->answerNext(mrYes);
    RUN_ACTION(w->bRed);
    QCOMPARE(figures(s), QLatin1String(s.opening));
    QCOMPARE(paid(s, QLatin1String(s.first)), QStringLiteral("0+0"));
    QCOMPARE(paid(s, QLatin1String(s.second)), QStringLiteral("0+0"));
    QCOMPARE(onHeader(s, "select HasRed from %1 where OrderNo = ?", {no}), QStringLiteral("1"));
    const QString red = w->shownOrderNo();
    QVERIFY(red != no);
    QCOMPARE(onHeader(s, "select RedFlag from %1 where OrderNo = ?", {red}), QStringLiteral("1"));
    QCOMPARE(onHeader(s, "select Amount from %1 where OrderNo = ?", {red}), QLatin1Char('-') + amount);
    // Read from the window's line data, not from the table, so this also shows that the copy's
    // lines were loaded along with its header.
    QCOMPARE(lineValues(*w, "NowCollated"), redLines);
}

void TestSettlementWindows::autoSpreadWithoutAmountAsksForIt_data() { sideRows(); }

void TestSettlementWindows::autoSpreadWithoutAmountAsksForIt()
{
    QFETCH(const SettlementTestSide*, side);
    const SettlementTestSide& s = *side;
    auto w = openWindow(s);
    // A typed zero counts as no amount for the spread, which asks for one instead of spreading
    // nothing.
    start(s, *w, 1, QStringLiteral("0"));
    pick(*w, {0});
    boxes->clear();
    button(*w, AutoSpread)->click();
    QCOMPARE(boxes->messages(), QStringList{QString::fromUtf8(s.amountAsked)});
    // The refused spread leaves the line as the picker proposed it, with the document's whole open
    // amount, and does not reset it to 0.
    QCOMPARE(lineValues(*w, "NowCollated"), QStringList{QLatin1String(s.firstAmount)});
}

void TestSettlementWindows::typedAmountShowsItsScale_data() { sideRows(); }

// The amount typed into the header shows with its column's scale once the clerk
// leaves the box; letters leave the stored amount in place.
void TestSettlementWindows::typedAmountShowsItsScale()
{
    QFETCH(const SettlementTestSide*, side);
    const SettlementTestSide& s = *side;
    auto w = openWindow(s);
    // The empty amount keeps start() out of the edit, so the typing below is the first to reach
    // it.
    start(s, *w, 1, QString());
    QLineEdit* amount = edit(*w, AmountEdit);
    QVERIFY(amount);
    // The edit found by its object name and the one bound to the Amount field have to be the same
    // widget; otherwise the test would type into one and the window would store from another.
    QCOMPARE(amount, qobject_cast<QLineEdit*>(w->controlOfField(QStringLiteral("Amount"))));
    typeAmount(*w, QStringLiteral("1300"));
    QCOMPARE(amount->text(), QStringLiteral("1300.00"));
    typeAmount(*w, QStringLiteral("abc"));
    QCOMPARE(amount->text(), QStringLiteral("1300.00"));
    // The stored value is checked besides the text, since an edit could show 1300.00 again while
    // the field had been emptied.
    QCOMPARE(Decimal::fromVariant(w->dtsMain->value(QStringLiteral("Amount"))).toString(2), QStringLiteral("1300.00"));
}

void TestSettlementWindows::validationTextsInOrder_data()
{
    sidesColumn();
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("text");
    for (const SettlementTestSide* s : kSides) {
        QTest::addRow("%s, date", s->key) << s << "date" << "开单日期不能为空！";
        QTest::addRow("%s, partner", s->key) << s << "partner" << QString::fromUtf8(s->partnerEmpty);
        // The checks run in order: the first gap is named.
        QTest::addRow("%s, account and amount", s->key) << s << "account,amount" << "【结算帐户】不能为空！";
        QTest::addRow("%s, amount", s->key) << s << "amount" << QString::fromUtf8(s->amountEmpty);
        // No gap is opened in the header and no document is picked, so the missing lines are the
        // one thing left to complain about. An empty text splits into an empty list because of
        // SkipEmptyParts.
        QTest::addRow("%s, lines", s->key) << s << "" << "单据明细不能为空！";
    }
}

void TestSettlementWindows::validationTextsInOrder()
{
    QFETCH(const SettlementTestSide*, side);
    QFETCH(QString, missing);
    QFETCH(QString, text);
    const SettlementTestSide& s = *side;
    const QStringList gaps = missing.split(QLatin1Char(','), Qt::SkipEmptyParts);
    auto w = openWindow(s);
    // Begins with a complete header and then opens the gaps, so the expected text can only stem
    // from the gap named in the row.
    start(s, *w, 1, QStringLiteral("100"));
    // What the clerk left empty: the parties and the amount cleared in their edits (the
    // date edit always holds a date: the stored value is emptied).
    if (gaps.contains(QLatin1String("date"))) {
        {
            // The inner block limits the hold to this one assignment, so it has ended by the time
            // loadControls() runs.
            FieldSignalHold hold(*w->dtsMain);
            w->dtsMain->setValue(QStringLiteral("OrderDate"), QVariant());
        }
        w->loadControls();
    }
    // An unknown code clears the key; typeCode() checks that it is empty before the save is tried.
    if (gaps.contains(QLatin1String("partner")))
        typeCode(*w, PartnerEdit, QStringLiteral("nobody"), s.partnerNo, QString());
    if (gaps.contains(QLatin1String("account")))
        typeCode(*w, AccountEdit, QStringLiteral("nothing"), "RePayType", QString());
    if (gaps.contains(QLatin1String("amount")))
        typeAmount(*w, QString());
    boxes->clear();
    RUN_ACTION(w->bSave);
    // The comparison covers the whole list: exactly one text may appear, so the checks have to
    // stop at the first gap.
    QCOMPARE(boxes->messages(), QStringList{text});
    QCOMPARE(onHeader(s, "select count(*) from %1"), QStringLiteral("0"));
}

void TestSettlementWindows::lineOfAnotherDocumentTypeIsRefused_data() { sideRows(); }

void TestSettlementWindows::lineOfAnotherDocumentTypeIsRefused()
{
    QFETCH(const SettlementTestSide*, side);
    const SettlementTestSide& s = *side;
    auto w = openWindow(s);
    // The amount equals the first document's open amount, so the totals agree and the document
    // type is the only thing the save can object to.
    start(s, *w, 1, QLatin1String(s.firstAmount));
    pick(*w, {0});
    // A hidden column no clerk reaches: the line is made to name another document type.
    w->dtsDetail->setRecNo(0);
    w->dtsDetail->edit();
    // Types 1 and 2 are those that the payables picker hands out, for goods documents and
    // expenses; 3 is neither of them.
    w->dtsDetail->setValue(QStringLiteral("TableType"), 3);
    w->dtsDetail->post();
    boxes->clear();
    RUN_ACTION(w->bSave);
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("单据《") + QLatin1String(s.first) + QStringLiteral("》")
                                            + QString::fromUtf8(s.wrongType)});
    QCOMPARE(onHeader(s, "select count(*) from %1"), QStringLiteral("0"));
}

void TestSettlementWindows::pickingRefusalsAndRepeats_data() { sideRows(); }

void TestSettlementWindows::pickingRefusalsAndRepeats()
{
    QFETCH(const SettlementTestSide*, side);
    const SettlementTestSide& s = *side;
    const QString notSettling = QString::fromUtf8(s.notSettling);
    auto w = openWindow(s);
    boxes->clear();
    RUN_ACTION(w->bOtherB);   // not editing
    QCOMPARE(boxes->messages(), s.notEditing ? QStringList{QString::fromUtf8(s.notEditing)} : QStringList());

    // A new document without a partner: the kind box is on a kind that settles documents, so the
    // missing partner is what stops the picker.
    RUN_ACTION(w->bAdd);
    boxes->clear();
    RUN_ACTION(w->bOtherB);
    QCOMPARE(boxes->messages(), QStringList{QString::fromUtf8(s.pickNoPartner)});

    // Kind 3 is left out because it settles documents like kind 1. start() does not begin a second
    // document here, since one is already being edited; it only changes the kind and retypes
    // partner, account and amount.
    for (int kind : {2, 4, 5}) {
        start(s, *w, kind, QStringLiteral("50"));
        boxes->clear();
        RUN_ACTION(w->bOtherB);
        QCOMPARE(boxes->messages(), kind == 2 && s.quietForAdvance ? QStringList() : QStringList{notSettling});
    }
    // The refusals came before the picker; none of the attempts so far opened it.
    QCOMPARE(modalShown, 0);

    w->suicmbPayType->setCurrentIndex(0);
    pick(*w, {0});
    boxes->clear();
    // The line for row 0 is not stored yet, so the picker still offers its document. The repeat is
    // named in a message and skipped, while row 1 of the same choice is still appended.
    pick(*w, {0, 1});
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("单据《") + QLatin1String(s.first) + QStringLiteral("》已被选过！")});
    QCOMPARE(lineValues(*w, "PayOrderNo"), (QStringList{QLatin1String(s.first), QLatin1String(s.second)}));
    // Lines numbered on after the highest.
    QCOMPARE(lineValues(*w, "SerialNo"), (QStringList{"1", "2"}));
    // Closing the picker appends nothing.
    steps << [](TfrmSelectSettleDetail* d) { d->suiButton6Click(); };
    RUN_ACTION(w->bOtherB);
    QCOMPARE(lineValues(*w, "PayOrderNo").size(), 2);
    // A kind without lines empties them.
    w->suicmbPayType->setCurrentIndex(4);
    QVERIFY(lineValues(*w, "PayOrderNo").isEmpty());
}

void TestSettlementWindows::kindChangeClearsAccountAndLines_data() { sideRows(); }

void TestSettlementWindows::kindChangeClearsAccountAndLines()
{
    QFETCH(const SettlementTestSide*, side);
    const SettlementTestSide& s = *side;
    auto w = openWindow(s);
    start(s, *w, 1, QStringLiteral("100"));
    QVERIFY(w->suicmbPayType->isEnabled());
    pick(*w, {0});
    // Index 2 is kind 3, which settles documents but uses no cash account.
    w->suicmbPayType->setCurrentIndex(2);   // the advance set against open documents: no account, lines kept
    QVERIFY(!edit(*w, AccountEdit)->isEnabled() && !button(*w, AccountButton)->isEnabled());
    QVERIFY(w->dtsMain->value(QStringLiteral("RePayType")).isNull());
    QCOMPARE(lineValues(*w, "PayOrderNo"), QStringList{QLatin1String(s.first)});
    w->suicmbPayType->setCurrentIndex(4);   // direct: account again, no lines
    // The edit is enabled again but the cleared account does not return; the clerk has to name it
    // anew, which the refused save below shows.
    QVERIFY(edit(*w, AccountEdit)->isEnabled());
    QVERIFY(lineValues(*w, "PayOrderNo").isEmpty());
    // Without the account the direct kind is refused naming it.
    boxes->clear();
    RUN_ACTION(w->bSave);
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("【结算帐户】不能为空！")});
    // Cancelling leaves the editing state, and with it the kind box goes back to disabled.
    RUN_ACTION(w->bCancel);
    QVERIFY(!w->suicmbPayType->isEnabled());
}

void TestSettlementWindows::pickerNumberFilterAndMissingDate_data() { sideRows(); }

void TestSettlementWindows::pickerNumberFilterAndMissingDate()
{
    QFETCH(const SettlementTestSide*, side);
    const SettlementTestSide& s = *side;
    auto w = openWindow(s);
    start(s, *w, 1, QStringLiteral("1"));
    QStringList offered;
    // The captured locals are still alive when the step runs, because the picker opens inside
    // RUN_ACTION further down in this function. A check that fails within the step leaves only the
    // step.
    steps << [this, &s, &offered](TfrmSelectSettleDetail* d) {
        QTest::keyClicks(d->edtOrderNo, QLatin1String(s.numberFilter));
        d->btQueryClick();
        for (int r = 0; r < d->dtsMain->recordCount(); ++r)
            offered << d->dtsMain->valueAt(r, d->dtsMain->fieldIndex(QStringLiteral("PDOrderNo"))).toString();
        boxes->clear();
        // A QDateEdit cannot be empty, so its minimum date stands for a missing one, and the query
        // asks for a begin date instead of searching from there.
        d->dbtBeginDate->setDate(d->dbtBeginDate->minimumDate());
        d->btQueryClick();
        QCOMPARE(boxes->messages(), QStringList{QStringLiteral("请选择【开始日期】")});
        d->suiButton6Click();   // "退出": nothing taken
    };
    RUN_ACTION(w->bOtherB);
    // Compared after the step has run. Of the two open documents only the second contains the
    // typed part: "002" is in RK-002 and not in RK-001, "S-2" in XS-2 and not in XS-1.
    QCOMPARE(offered, QStringList{QLatin1String(s.second)});
    QVERIFY(lineValues(*w, "PayOrderNo").isEmpty());
}

void TestSettlementWindows::lineGridTakesTheModuleColumns_data()
{
    sidesColumn();
    QTest::addColumn<int>("language");
    for (const SettlementTestSide* s : kSides) {
        QTest::addRow("%s, Chinese", s->key) << s << 0;
        QTest::addRow("%s, English", s->key) << s << 1;
    }
}

void TestSettlementWindows::lineGridTakesTheModuleColumns()
{
    QFETCH(const SettlementTestSide*, side);
    QFETCH(int, language);
    const SettlementTestSide& s = *side;
    // Stored directly, header here and line below, so the grid is filled by loading a document and
    // not by the picker.
    storedDocument(s, "SK-8", s.partner, 1, 100);
    ExecQuery(db(),
              QStringLiteral("insert into %1 (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount) "
                             "values ('SK-8', 1, ?, 1, 100, 0, 100)")
                  .arg(QLatin1String(s.lines)),
              {QLatin1String(s.first)});
    // Set only while the window is built and loaded, which is when the columns are under test; the
    // checks below run under language 0 again.
    GLanguageFlag = language;
    auto w = openWindow(s, QStringLiteral("SK-8"));
    GLanguageFlag = 0;
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    const auto column = [&w](const char* f) { return w->dbgDetail->column(w->dbgDetail->columnIndexOf(QLatin1String(f))); };
    // Checked before the column is looked up below, because the lookup needs a valid index.
    QVERIFY(w->dbgDetail->columnIndexOf(QStringLiteral("NeedPayAmount")) >= 0);
    // TableType has to be present, as the save checks it, but it is kept out of the clerk's sight.
    QVERIFY(!column("TableType").visible);
    QVERIFY(!column("NowCollated").readOnly && !column("Adjust").readOnly);
    QVERIFY(column("NeedPayAmount").readOnly);
    // The inserted line gives no such value and its own amount is 100 on both sides, yet 500 is
    // expected for the receipt: the figure comes from the settled document, not from the line.
    QCOMPARE(lineValues(*w, "NeedPayAmount"), QStringList{QLatin1String(s.firstAmount)});
    // The stored settlement is not audited, so nothing counts as paid on the goods document yet.
    QCOMPARE(lineValues(*w, "RealPayAmount"), QStringList{"0"});
}

void TestSettlementWindows::queryOpensTheList_data() { sideRows(); }

void TestSettlementWindows::queryOpensTheList()
{
    QFETCH(const SettlementTestSide*, side);
    const SettlementTestSide& s = *side;
    storedDocument(s, "SK-7", s.partner, 2, 40);
    // Belongs to another partner and has another kind, so the two rows expected below show that
    // the list is narrowed by neither.
    storedDocument(s, "SK-6", s.otherPartner, 5, 10);
    auto w = openWindow(s);
    bool ran = false;
    // Replaces the runner of init() for this test, because the list is not a
    // TfrmSelectSettleDetail and would reach a queued step as a null pointer. init() installs its
    // own again for the next row.
    BaseDataModalRunner() = [&](QDialog* d) {
        auto* picker = qobject_cast<TfrmRootSelectOrder*>(d);
        d->show();
        if (picker) {
            ran = true;
            // The checks sit in a lambda of their own, since a failing QCOMPARE returns from the
            // enclosing function, and this runner has to return a result. After a failure the
            // select button is still clicked and the dialog still hidden.
            [&] {
                QCOMPARE(picker->metaObject()->className(), s.listPicker);
                QCOMPARE(picker->rowCount(), 2);
                QVERIFY(picker->strwhereExplain.isEmpty());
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
    // The checks above count only if a list picker really came up; without this a query that opens
    // nothing would skip them unnoticed.
    QVERIFY(ran);
    QCOMPARE(w->shownOrderNo(), QStringLiteral("SK-7"));
    // Index 1 is the stored kind 2, which shows that SK-7 itself was loaded and not just its
    // number.
    QCOMPARE(w->suicmbPayType->currentIndex(), 1);
}

// The payables picker offers the supplier's audited goods received and expenses of the
// period still open, each signed as it moves the payable: a return and "我方垫付"
// negative.
void TestSettlementWindows::payablesPickerOffersOnlyOpenDocumentsSigned()
{
    const SettlementTestSide& s = kPayment;
    goodsDocument(s, QStringLiteral("RK-RET"), QStringLiteral("30"), 2);            // a return: negative
    goodsDocument(s, QStringLiteral("RK-NEW"), QStringLiteral("40"), 1, 0);         // not audited
    // Sixteen days back lies before the begin date that the picker sets by itself, so the document
    // must not be offered although it is audited and open.
    goodsDocument(s, QStringLiteral("RK-OLD"), QStringLiteral("40"), 1, 1, 16);     // before the period
    // Audited, open and within the period, but owed to the other supplier.
    goodsDocument(s, QStringLiteral("RK-T"), QStringLiteral("40"), 1, 1, 0, "T");
    goodsDocument(s, QStringLiteral("RK-PAID"), QStringLiteral("40"));
    // Paid 30 and adjusted 10 make up the full 40, so nothing is open: the adjustment counts as
    // settled just like the payment.
    ExecPlain(db(), "update CKJHCheck set PayAmount = 30, AdjustAmount = 10 where OrderNo = 'RK-PAID';"
                    "update CKJHCheck set HasRed = 1 where OrderNo = 'RK-NEW';");
    goodsDocument(s, QStringLiteral("RK-RED"), QStringLiteral("-40"));
    // Also stores three expenses. Two affect the payable, one with each sign; the third, "自营费用",
    // must not be offered.
    ExecPlain(db(), "update CKJHCheck set RedFlag = 1 where OrderNo = 'RK-RED';"
                    "insert into JHExpense (OrderNo, OrderDate, SupplierNo, ExpenseType, Amount, CheckFlag) values "
                    "('FY-A', now(), 'S', '对方垫付', 25, 1), ('FY-B', now(), 'S', '我方垫付', 15, 1), "
                    "('FY-C', now(), 'S', '自营费用', 35, 1)");
    // Leaves 30 of the 50 open. The document stays on offer, and the picker still lists its full
    // 50 while the line proposes the rest.
    ExecPlain(db(), "update CKJHCheck set PayAmount = 20 where OrderNo = 'RK-002'");
    auto w = openWindow(s);
    start(s, *w, 1, QStringLiteral("1"));
    QStringList offered;
    steps << [&offered](TfrmSelectSettleDetail* d) {
        // Builds "number amount type" for each row. The amount is normalised so that a trailing
        // scale such as 100.00 does not enter the comparison.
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
        // The period ends on the server's day, not on that of the local machine, which could
        // differ around midnight.
        QCOMPARE(d->dbtEndDate->date(), GetServerTime().date());
        // Takes the five rows expected below, so the line checks further down cover each kind of
        // offer.
        d->selectRows({0, 1, 2, 3, 4});
        d->btSelectClick();
    };
    RUN_ACTION(w->bOtherB);
    // Goods documents and expenses come from different tables; sorting by text keeps the check
    // independent of the order in which the picker mixes them.
    offered.sort();
    QCOMPARE(offered, (QStringList{"FY-A 25 2", "FY-B -15 2", "RK-001 100 1", "RK-002 50 1", "RK-RET -30 1"}));
    // What is still open is proposed: RK-002 had 20 paid.
    QStringList lines;
    const QStringList nos = lineValues(*w, "PayOrderNo");
    const QStringList now = lineValues(*w, "NowCollated");
    const QStringList real = lineValues(*w, "RealPayAmount");
    // Joins number, proposed amount and amount already paid per line. RK-002 reads "RK-002 30 20":
    // 50 less the 20 paid leaves 30 to settle now.
    for (int i = 0; i < nos.size(); ++i)
        lines << nos.at(i) + QLatin1Char(' ') + now.at(i) + QLatin1Char(' ') + real.at(i);
    lines.sort();
    QCOMPARE(lines, (QStringList{"FY-A 25 0", "FY-B -15 0", "RK-001 100 0", "RK-002 30 20", "RK-RET -30 0"}));
}

BRIMTEK_QTEST_MAIN(TestSettlementWindows)
#include "tst_settlementwindows.moc"
