// The editors and pickers of cards, shops, cashiers and operators.
#include "BaseDataTest.h"
#include "CounterEdits.h"
#include "DataSet.h"
#include "FindOrPick.h"
#include "LoginService.h"
#include "DataRoutines.h"
#include "SelectStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Tests open an editor through cardEditor(), shopEditor(), cashierEditor() or userEditor(), fill
// its widgets as a user would, click save and compare the last message with the rows in the
// database. An editor is created on first use and then reused, so a second opening in a test also
// shows whether anything was left over from the first. The helpers are public because the
// PasswordKind lambdas call them from outside the class.
class CounterEdits : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        InstallBaseDataWindows();
        owner = std::make_unique<QWidget>();
        // Keys as NextSerialCode gives them, so that a store or shop added later sorts last.
        ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName, StopFlag) values "
                        "('1111000001', 'ST01', 'Main store', 0), ('1111000002', 'ST02', 'Second store', 0)");
        // The two shops belong to different stores, so a mixed-up store or shop shows in the
        // result.
        ExecPlain(db(), "insert into QTShop (ShopNo, ShopCode, ShopNAme, StoreNo) values "
                        "('1111000001', 'SH01', 'North shop', '1111000001'), "
                        "('1111000002', 'SH02', 'South shop', '1111000002')");
    }
    void TearDown() override
    {
        // Deleting the owner deletes the editors parented to it, and this happens before the base
        // class cleans up. The raw editor pointers dangle from here on and must not be used.
        owner.reset();
        // Several tests switch this global to 1; resetting it here also covers a test that stopped
        // early on an ASSERT.
        GLanguageFlag = 0;
        BaseDataTest::TearDown();
    }

public:
    // Prepares an editor as its owner does before every show, and shows it.
    template <class E>
    E* open(E* e, const QString& table, const QString& key, const QString& moduleSql, int mode,
            const QString& keyValue = {})
    {
        // Mode 1 adds, 2 changes and 3 views. For an add the condition 1=2 yields no rows, so the
        // editor starts on an empty row set; the other modes use 1=1 and name their row through
        // keyValue. All the fields are set before show(), so the editor has them when it opens.
        QString sql;
        GetModuleSQL(moduleSql, sql);
        e->strTableName = table;
        e->strTableKey = key;
        e->strBaseSQL = FillCondition(sql, mode == 1 ? QStringLiteral("1=2") : QStringLiteral("1=1"));
        e->strKeyValue = keyValue;
        e->intEdit = mode;
        e->show();
        return e;
    }
    TfrmCardsInfoEdit* cardEditor(int mode = 1, const QString& keyValue = {})
    {
        // The editor is built once per test and handed out again on later calls, with fresh
        // settings from open().
        if (!cards)
            cards = new TfrmCardsInfoEdit(owner.get());
        return open(cards, "QTCards", "CardNo", "SQLSelectCards", mode, keyValue);
    }
    TfrmShopInfoEdit* shopEditor(int mode = 1, const QString& keyValue = {})
    {
        // A test that needs a new shop editor must delete the old one and set shops to nullptr,
        // otherwise this check hands out the deleted object.
        if (!shops)
            shops = new TfrmShopInfoEdit(owner.get());
        return open(shops, "QTShop", "ShopNo", "SQLShopInfo", mode, keyValue);
    }
    TfrmCashierEdit* cashierEditor(int mode = 1, const QString& keyValue = {})
    {
        if (!cashiers)
            cashiers = new TfrmCashierEdit(owner.get());
        return open(cashiers, "QTCashier", "CashierNo", "SQLSelectCashier", mode, keyValue);
    }
    TfrmUserEdit* userEditor(int mode = 1, const QString& keyValue = {})
    {
        if (!users)
            users = new TfrmUserEdit(owner.get());
        return open(users, "JBUser", "UserNo", "SQLUser", mode, keyValue);
    }

    // What the operator does: typing fires textEdited, choosing fires activated.
    static void type(QLineEdit* e, const QString& text)
    {
        // setText() emits textChanged but not textEdited, which Qt keeps for real typing, so the
        // signal is emitted by hand after the text is in place.
        e->setText(text);
        emit e->textEdited(text);
    }
    static void choose(QComboBox* c, const QVariant& stored)
    {
        // The lookup goes by the stored value and not by the shown text, so the same call works in
        // either language. On an unknown value the ASSERT leaves this helper only; the calling
        // test goes on with the failure recorded.
        const int i = c->findData(stored);
        ASSERT_GE(i, 0) << stored.toString().toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // last() must not be called on an empty list, so no message reads as an empty string.
    QString lastMessage() const { return boxes->messages().isEmpty() ? QString() : boxes->messages().last(); }
    // Returns the first value of the query as text; the values are bound to the ? marks in order.
    QString stored(const QString& sql, const QVariantList& values = {}) { return ScalarQuery(db(), sql, values).toString(); }

    // Parent of the editors below, and through Qt's parent ownership the one that deletes them.
    std::unique_ptr<QWidget> owner;
    TfrmCardsInfoEdit* cards = nullptr;
    TfrmShopInfoEdit* shops = nullptr;
    TfrmCashierEdit* cashiers = nullptr;
    TfrmUserEdit* users = nullptr;
};

// ---------------------------------------------------------------- cards

struct CardCase {
    const char* name;
    const char* code;
    const char* cardType;   // stored text; "" chooses none
    const char* salesType;
    const char* rate;       // typed while "固定折扣" shows the rate; "" types nothing
    int beginInDays;        // valid date relative to the issue date (today); 999: none
    const char* expected;   // the last message
};

// The valid date has to lie after the issue date: 0 and -3 days are refused, 1 day passes, and no
// date at all passes too. A rate is required for 固定折扣, and one that was typed must be above 0 even
// when the sales type is changed afterwards: "member prices with rate 0" types 0 under 固定折扣,
// switches to 会员价消费 and is still refused. The last three cases each leave one mandatory field
// empty.
const CardCase kCardCases[] = {
    {"same day refused", "C1", "普通会员卡", "会员价消费", "", 0, "有效日期不能小于发卡日期！"},
    {"earlier valid date refused", "C1", "普通会员卡", "会员价消费", "", -3, "有效日期不能小于发卡日期！"},
    {"next day accepted", "C1", "普通会员卡", "会员价消费", "", 1, "保存成功"},
    {"no valid date accepted", "C1", "储值卡", "累计积分折扣", "", 999, "保存成功"},
    {"fixed discount without a rate", "C1", "储值卡", "固定折扣", "", 999, "【折扣率】不能为空！"},
    {"member prices with rate 0", "C1", "普通会员卡", "会员价消费", "0", 999, "【折扣率】必须大于0！"},
    {"negative rate", "C1", "普通会员卡", "固定折扣", "-0.5", 999, "【折扣率】必须大于0！"},
    {"fixed discount with a rate", "C1", "普通会员卡", "固定折扣", "0.85", 999, "保存成功"},
    {"no card number", "", "普通会员卡", "会员价消费", "", 999, "【卡编号】不能为空"},
    {"no card type", "C1", "", "会员价消费", "", 999, "【卡类型】不能为空"},
    {"no sales type", "C1", "储值卡", "", "", 999, "【优惠方式】不能为空"},
};

TEST_F(CounterEdits, CardChecksInTheirOrder)
{
    // A new card takes its SendOperator from this global.
    GOperatorName = QStringLiteral("Tester");
    for (const CardCase& c : kCardCases) {
        SCOPED_TRACE(c.name);
        // Starting from an empty table keeps card number C1 from colliding with the previous case
        // and lets the count below be exactly 0 or 1.
        ExecPlain(db(), "delete from QTCards");
        boxes->clear();
        TfrmCardsInfoEdit* e = cardEditor();
        type(e->edtHolderName, "Holder");
        type(e->edtCardsCode, c.code);
        if (*c.rate) {
            // The rate is typed under 固定折扣 first, and the case's own sales type is chosen further
            // down. That order is what leaves a rate behind on a card with member prices.
            choose(e->cmbSalesType, QStringLiteral("固定折扣"));
            type(e->edtDiscount, c.rate);
        }
        // An empty text in the table means the box is left untouched, which is how the two "不能为空"
        // cases for the boxes arise.
        if (*c.cardType)
            choose(e->cmbCardType, QString::fromUtf8(c.cardType));
        if (*c.salesType)
            choose(e->cmbSalesType, QString::fromUtf8(c.salesType));
        if (c.beginInDays != 999)
            e->dtpBeginDate->setDate(QDate::currentDate().addDays(c.beginInDays));
        e->suibtSave->click();
        EXPECT_EQ(lastMessage(), QString::fromUtf8(c.expected));
        const bool saved = QString::fromUtf8(c.expected) == "保存成功";
        EXPECT_EQ(ScalarQuery(db(), "select count(*) from QTCards").toInt(), saved ? 1 : 0);
        // A successful save closes the editor; a refusal leaves it open with the input in it.
        EXPECT_EQ(e->isVisible(), !saved);
        if (saved && *c.rate) {
            // The column keeps four decimals, so the typed 0.85 reads back as 0.8500.
            EXPECT_EQ(stored("select Discount::text from QTCards"), "0.8500");
        }
        if (e->isVisible()) {
            // Closing an editor with unsaved input asks first. The answer is queued before
            // reject() because the question comes up inside that call, and the editor must be
            // closed before the next case reuses it.
            boxes->answerNext(mrYes);
            e->reject();
        }
    }
}

TEST_F(CounterEdits, CardTypeAndSalesTypeShowBalanceAndRateInEitherLanguage)
{
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        // Both passes use the same editor object, so the second one also shows that its texts
        // follow the language at each opening and are not fixed at creation.
        GLanguageFlag = language;
        TfrmCardsInfoEdit* e = cardEditor();
        EXPECT_TRUE(e->edtAmount->isHidden());     // nothing chosen yet
        EXPECT_TRUE(e->edtDiscount->isHidden());
        // The choice is made by the Chinese stored text in both languages; the shown text is
        // checked separately below.
        choose(e->cmbCardType, QStringLiteral("普通会员卡"));
        EXPECT_TRUE(e->edtAmount->isHidden());
        EXPECT_TRUE(e->lblAmount->isHidden());
        choose(e->cmbCardType, QStringLiteral("储值卡"));
        EXPECT_FALSE(e->edtAmount->isHidden());
        EXPECT_FALSE(e->lblAmount->isHidden());
        EXPECT_EQ(e->cmbCardType->currentText(), language ? "Stored-value card" : "储值卡");
        choose(e->cmbSalesType, QStringLiteral("固定折扣"));
        EXPECT_FALSE(e->edtDiscount->isHidden());
        choose(e->cmbSalesType, QStringLiteral("累计积分折扣"));
        // Going from 固定折扣 to another sales type must hide the rate again, not just leave it hidden
        // when it was never shown.
        EXPECT_TRUE(e->edtDiscount->isHidden());
        EXPECT_TRUE(e->lblDiscount->isHidden());
        // The stored value is the Chinese text whatever the language shows.
        EXPECT_EQ(e->dtsBaseInfo->value("CardType").toString(), "储值卡");
        boxes->answerNext(mrYes);
        e->reject();
    }
}

TEST_F(CounterEdits, NewCardTakesTodayZeroBalanceAndTheOperatorAndShowsThemOnOpening)
{
    GOperatorName = QStringLiteral("Tester");
    // The old card's values differ from what a new card gets: another operator, a date in 2020, a
    // balance of 50 and some sales. If the editor showed defaults for an existing card, or old
    // values for a new one, the checks would tell.
    ExecPlain(db(), "insert into QTCards (CardNo, CardsCode, CardType, SalesType, Amount, SendDate, BeginDate, "
                    "SendOperator, TotalSaleCount, TotalSaleAmount) values ('K1', 'OLD', '储值卡', '固定折扣', 50, "
                    "'2020-01-01', '2021-01-01', 'Ann', 3, 120)");
    TfrmCardsInfoEdit* e = cardEditor();
    EXPECT_EQ(e->dtpSendDate->date(), QDate::currentDate());
    EXPECT_EQ(e->edtAmount->text(), "0");
    EXPECT_EQ(e->edtSendOperator->text(), "Tester");
    EXPECT_TRUE(e->dtsBaseInfo->isEmpty());   // shown, not yet a row
    // The casts give the list one element type; a braced list of different pointer types would not
    // compile in a range-for.
    for (QWidget* w : {static_cast<QWidget*>(e->edtSendOperator), static_cast<QWidget*>(e->edtTotalSaleCount),
                       static_cast<QWidget*>(e->edtTotalSaleAmount)})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(e->edtPassword->text().isEmpty());
    EXPECT_EQ(e->edtPassword->echoMode(), QLineEdit::Password);
    type(e->edtCardsCode, "NEW1");
    choose(e->cmbCardType, QStringLiteral("储值卡"));
    choose(e->cmbSalesType, QStringLiteral("会员价消费"));
    choose(e->cmbSex, QStringLiteral("女"));
    e->suibtSave->click();
    ASSERT_EQ(lastMessage(), "保存成功");
    // The cast to date drops any time of day, so the value can be compared with today.
    QSqlQuery q = ExecQuery(db(), "select SendDate::date, Amount::text, SendOperator, Sex, CardNo, StopFlag "
                                  "from QTCards where CardsCode = 'NEW1'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDate(), QDate::currentDate());
    // The edit shows the balance as 0, while the stored number has two decimals and reads 0.00.
    EXPECT_EQ(q.value(1).toString(), "0.00");
    EXPECT_EQ(q.value(2).toString(), "Tester");
    EXPECT_EQ(q.value(3).toString(), "女");
    // The existing key K1 does not disturb the numbering: the first generated key is 1111000001.
    EXPECT_EQ(q.value(4).toString(), "1111000001");
    EXPECT_EQ(q.value(5).toInt(), 0);

    // An existing card shows its own values and keeps its rules.
    e = cardEditor(2, "K1");
    EXPECT_EQ(e->edtSendOperator->text(), "Ann");
    EXPECT_EQ(e->dtpSendDate->date(), QDate(2020, 1, 1));
    // K1 is a 储值卡 with 固定折扣, so both the balance and the rate must show as soon as it is opened,
    // without a choice being made in the boxes.
    EXPECT_FALSE(e->edtAmount->isHidden());
    EXPECT_FALSE(e->edtDiscount->isHidden());
    EXPECT_EQ(e->edtTotalSaleCount->text(), "3");
    // Nothing was edited, so no answer is queued for this close.
    e->reject();
}

// ---------------------------------------------------------------- shops

struct ShopCase {
    const char* name;
    const char* code;
    const char* shopName;
    const char* storeNo;   // "" chooses none
    const char* expected;
};

// The code may have 8 characters: ABCDEFGH passes and ABCDEFGHI, with 9, is refused. The third
// case has a long code, no name and no store at once, and the length message must win, which fixes
// the order of the checks. The last case types sh01 against the existing SH01, so codes are
// compared without regard to letter case.
const ShopCase kShopCases[] = {
    {"8 characters accepted", "ABCDEFGH", "East shop", "1111000001", "保存成功"},
    {"9 characters refused", "ABCDEFGHI", "East shop", "1111000001", "【零售店编号】长度不能大于 8"},
    {"length before the name", "ABCDEFGHI", "", "", "【零售店编号】长度不能大于 8"},
    {"empty code", "", "East shop", "1111000001", "【零售店编号】不能为空"},
    {"empty name", "E1", "", "1111000001", "【零售店名称】不能为空"},
    {"no store", "E1", "East shop", "", "【店仓库】不能为空"},
    {"duplicate code in other case", "sh01", "Copy", "1111000002", "保存失败，已存在相同编号"},
};

TEST_F(CounterEdits, ShopChecksInTheirOrder)
{
    for (const ShopCase& c : kShopCases) {
        SCOPED_TRACE(c.name);
        // The two shops from SetUp stay, since the duplicate case needs SH01; the shop saved by an
        // earlier case goes, so its code is free and the count starts from 2.
        ExecPlain(db(), "delete from QTShop where ShopNo not in ('1111000001', '1111000002')");
        boxes->clear();
        TfrmShopInfoEdit* e = shopEditor();
        EXPECT_EQ(e->cmbStore->count(), 2);
        type(e->edtShopCode, c.code);
        type(e->edtShopName, c.shopName);
        if (*c.storeNo)
            choose(e->cmbStore, QString::fromUtf8(c.storeNo));
        e->suibtSave->click();
        EXPECT_EQ(lastMessage(), QString::fromUtf8(c.expected));
        const bool saved = QString::fromUtf8(c.expected) == "保存成功";
        // Two shops from SetUp, plus one when the case is saved.
        EXPECT_EQ(ScalarQuery(db(), "select count(*) from QTShop").toInt(), saved ? 3 : 2);
        if (e->isVisible()) {
            boxes->answerNext(mrYes);
            e->reject();
        }
    }
}

TEST_F(CounterEdits, AddingAStoreBesideTheListSelectsTheLastStoreEvenWhenCancelled)
{
    struct Case {
        const char* name;
        bool registered;   // a store editor is registered (else the plain stand-in opens)
        bool adds;         // the store editor saves a store
        const char* selected;
    };
    // After the store editor closes, the shop's list is on its last store whatever happened:
    // 1111000002 when nothing was added, 1111000003 when a store was.
    const Case cases[] = {
        {"cancelled", true, false, "1111000002"},
        {"a store added", true, true, "1111000003"},
        {"stand-in editor adds", false, true, "1111000003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the store added by the previous case. The comparison is on text and works
        // because these keys have equal length.
        ExecPlain(db(), "delete from JBStore where StoreNo > '1111000002'");
        // A factory that returns nullptr counts as no registered editor, which sends the shop
        // editor to its plain fallback. The registration is replaced for each case, so the cases
        // do not depend on their order.
        if (c.registered)
            RegisterEditor("TfrmStoreEdit", [](QWidget* o) { return new TfrmRootSet("frmStoreEdit", o); });
        else
            RegisterEditor("TfrmStoreEdit", [](QWidget*) { return nullptr; });
        // A new shop editor each time: it creates its store editor once.
        delete shops;
        // shopEditor() creates an editor only when this pointer is null, so clearing it is what
        // makes the new one.
        shops = nullptr;
        TfrmShopInfoEdit* e = shopEditor();
        type(e->edtShopCode, "E1");
        // The lambda runs inside btStoreName->click() further down, while c and e are still alive,
        // so capturing them by reference holds.
        onNextDialog([&](QDialog* d) {
            auto* s = qobject_cast<TfrmRootSet*>(d);
            ASSERT_NE(s, nullptr);
            // The store editor has to be prepared just as open() prepares an add: table, key
            // field, no key value, mode 1 and a base SQL that yields no rows.
            EXPECT_EQ(s->parentWidget(), e);
            EXPECT_EQ(s->strTableName, "JBStore");
            EXPECT_EQ(s->strTableKey, "StoreNo");
            EXPECT_TRUE(s->strKeyValue.isEmpty());
            EXPECT_EQ(s->intEdit, 1);
            EXPECT_TRUE(s->strBaseSQL.contains("From JBStore a") && s->strBaseSQL.endsWith("Where 1=2")) << s->strBaseSQL.toStdString();
            if (!c.adds) {
                s->reject();
            } else if (c.registered) {
                // The registered editor is played by inserting the row directly and accepting; the
                // shop editor must then find the new store by reading the list again, since it is
                // handed nothing.
                ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('1111000003', 'ST03', 'New')");
                s->accept();
            } else {
                // The fallback editor has no class of its own with named members, so its edits are
                // looked up by object name.
                type(s->findChild<QLineEdit*>("edtStoreCode"), "ST03");
                type(s->findChild<QLineEdit*>("edtStoreName"), "New store");
                s->suibtSave->click();
                EXPECT_FALSE(s->isVisible());
            }
        });
        e->btStoreName->click();
        EXPECT_EQ(modalShown, 1);
        // The counter adds up over the loop and is reset so that the next case again expects
        // exactly 1.
        modalShown = 0;
        EXPECT_EQ(e->cmbStore->currentData().toString(), c.selected);
        // The row behind the editor must follow the box. Selecting an entry by code does not set
        // the stored field by itself, and the save below would then lack the store.
        EXPECT_EQ(e->dtsBaseInfo->value("StoreNo").toString(), c.selected);
        EXPECT_EQ(e->edtShopCode->text(), "E1");   // the shop's own input stays
        type(e->edtShopName, "East");
        e->suibtSave->click();
        EXPECT_EQ(stored("select StoreNo from QTShop where ShopCode = 'E1'"), c.selected);
        // Frees the code E1 and drops the reference to the store before the next case deletes that
        // store.
        ExecPlain(db(), "delete from QTShop where ShopCode = 'E1'");
    }
}

TEST_F(CounterEdits, ViewingDisablesTheAddButtonsAndTheRights)
{
    ExecPlain(db(), "insert into QTCashier (CashierNo, CashierCode, CashierName, Password, ShopNo) values "
                    "('Q1', 'K01', 'Kim', crypt('x', gen_salt('bf')), '1111000001')");
    TfrmCashierEdit* e = cashierEditor(3, "Q1");
    // click() does nothing on a disabled button, so the two clicks must neither open a dialog nor
    // tick a right.
    e->btStoreName->click();
    e->SpeedButton1->click();
    EXPECT_EQ(modalShown, 0);
    EXPECT_TRUE(e->tickedRights().isEmpty());
    EXPECT_FALSE(e->rightBox(3)->isEnabled());
    EXPECT_FALSE(e->edtPassword->isEnabled());
    // No answer is queued, because viewing leaves nothing unsaved to ask about.
    e->reject();
}

// ---------------------------------------------------------------- cashiers

TEST_F(CounterEdits, RightBoxesCarryTheirNumbers)
{
    TfrmCashierEdit* e = cashierEditor();
    // The right number saved in QTCashierRight comes from the box, so the pairing must not drift.
    // The object names are spelled unevenly (suichk, siuchk, suiChk) and have to stay exactly so,
    // as findChild() matches them letter for letter.
    const QList<QPair<int, QString>> boxesByNumber = {
        {1, "suichkCurrClass"}, {3, "suichkSale"}, {4, "siuchkQrySale"}, {5, "suiChkChangePWd"},
        {10, "suichkReturn"}, {16, "suiChkADDAmount"}, {17, "suiChkChangeCardPsw"}, {19, "suichkdelbill"},
        {20, "siuchkQryStore"}};
    for (const auto& [id, name] : boxesByNumber) {
        auto* box = e->grpRights->findChild<QCheckBox*>(name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        // Compares pointers, so the box found by name and the one found by number must be the same
        // widget, not just look alike.
        EXPECT_EQ(e->rightBox(id), box);
    }
    EXPECT_EQ(e->rightBoxes().size(), 20);
    EXPECT_EQ(e->rightBox(3)->text(), "前台销售");
    EXPECT_EQ(e->rightBox(10)->text(), "退货");
    // SpeedButton1 ticks all 20 boxes and SpeedButton2 clears them; later tests use both as
    // shortcuts.
    e->SpeedButton1->click();
    EXPECT_EQ(e->tickedRights().size(), 20);
    e->SpeedButton2->click();
    EXPECT_TRUE(e->tickedRights().isEmpty());
    boxes->answerNext(mrYes);
    e->reject();
}

TEST_F(CounterEdits, CashierRightsAreExactlyTheTickedBoxes)
{
    TfrmCashierEdit* e = cashierEditor();
    EXPECT_EQ(e->cmbPremiumType->currentIndex(), 0);   // gross sales for a new cashier
    EXPECT_EQ(e->cmbShop->count(), 2);
    type(e->edtCashierCode, "K01");
    type(e->edtCashierName, "Kim");
    type(e->edtPassword, "pw");
    choose(e->cmbShop, QStringLiteral("1111000002"));
    // click() instead of setChecked() makes the boxes send the signals of a real mouse click.
    e->findChild<QCheckBox*>("suichkSale")->click();
    e->findChild<QCheckBox*>("suichkReturn")->click();
    e->suibtSave->click();
    ASSERT_EQ(lastMessage(), "保存成功");
    const QString key = stored("select CashierNo from QTCashier where CashierCode = 'K01'");
    // Reads the saved rights from the database, ordered by number so that they compare directly
    // with a list. It captures key by reference and can be called again after each save.
    const auto rights = [&] {
        QList<int> out;
        QSqlQuery q = ExecQuery(db(), "select RightID from QTCashierRight where CashierNo = ? order by 1", {key});
        while (q.next())
            out << q.value(0).toInt();
        return out;
    };
    EXPECT_EQ(rights(), (QList<int>{3, 10}));
    EXPECT_EQ(stored("select PremiumType::text from QTCashier where CashierNo = ?", {key}), "0");

    struct Step {
        const char* name;
        std::function<void(TfrmCashierEdit*)> act;
        QList<int> expected;
    };
    // The steps build on each other: 3 and 10 become none, then 1 to 20, then 1 to 19, then 3 and
    // 10 again. A click toggles, so "one cleared" unticks box 20 because the step before left it
    // ticked, while "two again" clears all boxes first to be sure that its clicks tick. Reordering
    // the steps would change their results.
    const Step steps[] = {
        {"none ticked", [](TfrmCashierEdit* c) { c->SpeedButton2->click(); }, {}},
        {"all ticked", [](TfrmCashierEdit* c) { c->SpeedButton1->click(); }, QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                                                                                       11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"one cleared", [](TfrmCashierEdit* c) { c->rightBox(20)->click(); }, QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                                                                                         11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {"two again", [](TfrmCashierEdit* c) { c->SpeedButton2->click(); c->rightBox(3)->click(); c->rightBox(10)->click(); },
         QList<int>{3, 10}},
    };
    // What the previous save left, and so what the boxes must show on the next opening.
    QList<int> before = {3, 10};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        e = cashierEditor(2, key);
        EXPECT_EQ(e->tickedRights(), before);   // the boxes show the stored rights
        // The password edit opens empty and the save below still succeeds: a password is demanded
        // for a new cashier, not for a change.
        EXPECT_TRUE(e->edtPassword->text().isEmpty());
        s.act(e);
        e->suibtSave->click();
        EXPECT_EQ(lastMessage(), "保存成功");
        // The saved set is compared as a whole, so a right that was unticked but not deleted fails
        // as surely as one that was not added.
        EXPECT_EQ(rights(), s.expected);
        before = s.expected;
    }
}

TEST_F(CounterEdits, KeepingOnAfterACashierStartsACopyWithoutRightsOrPassword)
{
    TfrmCashierEdit* e = cashierEditor();
    // With this ticked, a successful save does not close the editor but starts the next new
    // cashier from the one just saved.
    e->suichkContinue->setChecked(true);
    type(e->edtCashierCode, "K01");
    type(e->edtCashierName, "Kim");
    type(e->edtPassword, "pw");
    choose(e->cmbShop, QStringLiteral("1111000002"));
    e->rightBox(7)->click();
    e->suibtSave->click();
    ASSERT_EQ(lastMessage(), "保存成功");
    EXPECT_TRUE(e->isVisible());
    // Still in add mode: the next save must insert a second cashier and not change the first.
    EXPECT_EQ(e->intEdit, 1);
    // Rights and password are left out of the copy, so that a new cashier does not silently get
    // those of the one before.
    EXPECT_TRUE(e->tickedRights().isEmpty());
    EXPECT_TRUE(e->edtPassword->text().isEmpty());
    EXPECT_EQ(e->cmbShop->currentData().toString(), "1111000002");   // the copy keeps the shop
    e->edtCashierCode->clear();
    type(e->edtCashierCode, "K02");
    // The copy has a name and a shop, and the save is refused for the password alone, which proves
    // the first one was not carried over in secret.
    e->suibtSave->click();
    EXPECT_EQ(lastMessage(), "【密码】不能为空");
    type(e->edtPassword, "pw2");
    // Switched off before the save, so that this save closes the editor.
    e->suichkContinue->setChecked(false);
    e->suibtSave->click();
    EXPECT_EQ(lastMessage(), "保存成功");
    EXPECT_FALSE(e->isVisible());
    // The left join keeps cashiers without rights and shows them as "-". K01:7,K02:- therefore
    // says that K01 still has its one right and that K02 got none.
    EXPECT_EQ(stored("select string_agg(c.CashierCode || ':' || coalesce(r.RightID::text, '-'), ',' order by c.CashierCode) "
                     "from QTCashier c left join QTCashierRight r on r.CashierNo = c.CashierNo"),
              "K01:7,K02:-");
}

struct CashierCase {
    const char* name;
    const char* code;
    const char* cashierName;
    const char* password;
    // False leaves the shop box without a choice.
    bool shop;
    const char* expected;
};

// The first case is complete and is saved; each of the others takes away a single field from it,
// so the message can have one cause.
const CashierCase kCashierCases[] = {
    {"complete", "K02", "Lee", "pw", true, "保存成功"},
    {"empty code", "", "Lee", "pw", true, "【收银员编号】不能为空"},
    {"empty name", "K02", "", "pw", true, "【收银员名称】不能为空"},
    {"no password for a new cashier", "K02", "Lee", "", true, "【密码】不能为空"},
    {"no shop", "K02", "Lee", "pw", false, "【零售店】不能为空"},
};

TEST_F(CounterEdits, CashierChecksInTheirOrder)
{
    for (const CashierCase& c : kCashierCases) {
        SCOPED_TRACE(c.name);
        // Without this the K02 saved by the first case would still be there, and the later cases
        // using K02 would meet a duplicate code.
        ExecPlain(db(), "delete from QTCashier");
        boxes->clear();
        TfrmCashierEdit* e = cashierEditor();
        type(e->edtCashierCode, c.code);
        type(e->edtCashierName, c.cashierName);
        type(e->edtPassword, c.password);
        if (c.shop)
            choose(e->cmbShop, QStringLiteral("1111000001"));
        e->suibtSave->click();
        EXPECT_EQ(lastMessage(), QString::fromUtf8(c.expected));
        if (e->isVisible()) {
            boxes->answerNext(mrYes);
            e->reject();
        }
    }
}

TEST_F(CounterEdits, AFailedCashierSaveKeepsTheOldRowAndRights)
{
    // Q2 is the cashier being edited. Q1 is there so that its code K01 can be hit by the duplicate
    // case, which types k01 in lower case.
    ExecPlain(db(), "insert into QTCashier (CashierNo, CashierCode, CashierName, Password, ShopNo) values "
                    "('Q1', 'K01', 'Kim', crypt('one', gen_salt('bf')), '1111000001'), "
                    "('Q2', 'K02', 'Lee', crypt('two', gen_salt('bf')), '1111000001')");
    // These two rights must survive both failed saves.
    ExecPlain(db(), "insert into QTCashierRight (CashierNo, RightID) values ('Q2', 1), ('Q2', 2)");
    // The rights are written after the row: a refusal there must take the row back too.
    ExecPlain(db(), "create function refuse_right_20() returns trigger language plpgsql as $$ begin "
                    "if new.RightID = 20 then raise exception 'refused'; end if; return new; end $$");
    ExecPlain(db(), "create trigger refuse_right_20 before insert on QTCashierRight for each row "
                    "execute function refuse_right_20()");
    struct Case {
        const char* name;
        const char* code;
        int extraRight;
        const char* message;   // a refusal by the server's rule shows its reason
    };
    // The first case fails on the cashier row itself. In the second the row with code K09 goes
    // through and the trigger refuses right 20 afterwards, so it passes only if row and rights are
    // written in one transaction that is rolled back.
    const Case cases[] = {{"duplicate code", "k01", 5, "保存失败，已存在相同编号"},
                          {"right refused after the row", "K09", 20, "保存失败！出错原因：refused"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes->clear();
        TfrmCashierEdit* e = cashierEditor(2, "Q2");
        // Read before the save and compared as text after it. A bcrypt hash contains a random
        // salt, so even hashing the same password again would give another text.
        const QString hash = stored("select Password from QTCashier where CashierNo = 'Q2'");
        e->edtCashierCode->clear();
        type(e->edtCashierCode, c.code);
        type(e->edtCashierName, "Changed");
        type(e->edtPassword, "new password");
        // The box is unticked at this point, as Q2 has rights 1 and 2, so the click adds a right.
        e->rightBox(c.extraRight)->click();
        e->suibtSave->click();
        // The whole list of errors is compared: there must be exactly one message, not a second
        // one from a later step.
        EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{c.message});
        EXPECT_TRUE(e->isVisible());
        // The row set stays in edit state, so the input is kept and can be corrected and saved
        // again.
        EXPECT_EQ(e->dtsBaseInfo->state(), DataSet::State::Edit);
        EXPECT_EQ(stored("select CashierCode || '/' || CashierName from QTCashier where CashierNo = 'Q2'"), "K02/Lee");
        EXPECT_EQ(stored("select Password from QTCashier where CashierNo = 'Q2'"), hash);
        // No cashier is named in the query because Q2 is the only one with rights; a right written
        // for anybody else would show here too.
        EXPECT_EQ(stored("select string_agg(RightID::text, ',' order by RightID) from QTCashierRight"), "1,2");
        boxes->answerNext(mrYes);
        e->reject();
    }
}

TEST_F(CounterEdits, AddingAShopBesideTheCashierShopListUsesTheShopEditor)
{
    TfrmCashierEdit* e = cashierEditor();
    // Typed before the shop editor opens, to check afterwards that the trip through it does not
    // lose the cashier's input.
    type(e->edtCashierCode, "K05");
    onNextDialog([&](QDialog* d) {
        // Here the list's add button opens the real shop editor, created by the cashier editor;
        // the fixture's own shops pointer stays unused.
        auto* s = qobject_cast<TfrmShopInfoEdit*>(d);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->strTableName, "QTShop");
        EXPECT_EQ(s->intEdit, 1);
        type(s->edtShopCode, "SH03");
        type(s->edtShopName, "West shop");
        choose(s->cmbStore, QStringLiteral("1111000002"));
        s->suibtSave->click();
        EXPECT_FALSE(s->isVisible());
    });
    e->btStoreName->click();
    const QString shop = stored("select ShopNo from QTShop where ShopCode = 'SH03'");
    // The generated key follows the two from SetUp, so the new shop also sorts last in the list.
    EXPECT_EQ(shop, "1111000003");
    EXPECT_EQ(e->cmbShop->count(), 3);
    EXPECT_EQ(e->cmbShop->currentData().toString(), shop);
    // Box and row must agree, as it is the row that a save would write.
    EXPECT_EQ(e->dtsBaseInfo->value("ShopNo").toString(), shop);
    EXPECT_EQ(e->edtCashierCode->text(), "K05");
    boxes->answerNext(mrYes);
    e->reject();
}

// ---------------------------------------------------------------- passwords

struct PasswordKind {
    // Also becomes the suffix of the test's name in the instantiation below, so it has to be
    // unique and made of letters, digits or underscores.
    const char* name;
    // Table and field names are put into the SQL text as they stand, since names cannot be bound
    // as values.
    const char* table;
    const char* keyField;
    const char* codeField;
    // Opens the editor (add or change) on the fixture.
    std::function<TfrmPasswordRootSet*(CounterEdits*, int, const QString&)> open;
    // Fills what a new row needs besides the password.
    std::function<void(TfrmPasswordRootSet*)> fill;
    // Types a password (and whatever must repeat it).
    std::function<void(TfrmPasswordRootSet*, const QString&)> typePassword;
};

// The parameter is an index into the table of passwordKind(): 0 card, 1 cashier, 2 operator.
class PasswordsAreHashed : public CounterEdits, public ::testing::WithParamInterface<int> {};

const PasswordKind& passwordKind(int i)
{
    // A local static is built on the first call. The name generator of the instantiation also
    // calls this function, outside any test, so the table must not depend on a fixture being set
    // up. The index is not checked; a new kind needs its number added to the Values list as well.
    static const PasswordKind kinds[] = {
        {"card", "QTCards", "CardNo", "CardsCode",
         [](CounterEdits* f, int mode, const QString& key) -> TfrmPasswordRootSet* {
             // The lambda states its return type because the editor's own type has to be converted
             // to the common base.
             return f->cardEditor(mode, key);
         },
         [](TfrmPasswordRootSet* e) {
             // The downcast holds because fill and typePassword are given the editor that the same
             // kind's open returned.
             auto* c = static_cast<TfrmCardsInfoEdit*>(e);
             CounterEdits::type(c->edtCardsCode, "P1");
             CounterEdits::choose(c->cmbCardType, QStringLiteral("储值卡"));
             CounterEdits::choose(c->cmbSalesType, QStringLiteral("会员价消费"));
         },
         [](TfrmPasswordRootSet* e, const QString& pw) { CounterEdits::type(static_cast<TfrmCardsInfoEdit*>(e)->edtPassword, pw); }},
        {"cashier", "QTCashier", "CashierNo", "CashierCode",
         [](CounterEdits* f, int mode, const QString& key) -> TfrmPasswordRootSet* {
             return f->cashierEditor(mode, key);
         },
         [](TfrmPasswordRootSet* e) {
             auto* c = static_cast<TfrmCashierEdit*>(e);
             CounterEdits::type(c->edtCashierCode, "P1");
             CounterEdits::type(c->edtCashierName, "Pat");
             CounterEdits::choose(c->cmbShop, QStringLiteral("1111000001"));
         },
         [](TfrmPasswordRootSet* e, const QString& pw) { CounterEdits::type(static_cast<TfrmCashierEdit*>(e)->edtPassword, pw); }},
        {"operator", "JBUser", "UserNo", "UserCode",
         [](CounterEdits* f, int mode, const QString& key) -> TfrmPasswordRootSet* {
             return f->userEditor(mode, key);
         },
         [](TfrmPasswordRootSet* e) {
             auto* u = static_cast<TfrmUserEdit*>(e);
             CounterEdits::type(u->edtUserCode, "P1");
             CounterEdits::type(u->edtUserName, "Pat");
         },
         [](TfrmPasswordRootSet* e, const QString& pw) {
             auto* u = static_cast<TfrmUserEdit*>(e);
             CounterEdits::type(u->edtPassword, pw);
             // An operator's password has to be repeated, so both edits get the text; the other
             // two kinds have one edit.
             CounterEdits::type(u->suidbPswConfir, pw);
         }},
    };
    return kinds[i];
}

TEST_P(PasswordsAreHashed, TypedTextIsNeverStoredAndAnEmptyEditKeepsThePassword)
{
    const PasswordKind& k = passwordKind(GetParam());
    const QString table = k.table, keyField = k.keyField;
    // The names are filled in with arg(), while the key stays a bound ? value.
    const QString hashSql = QStringLiteral("select Password from %1 where %2 = ?").arg(table, keyField);
    // Asks the shared password check whether the typed text fits the stored hash. Comparing texts
    // would not work, as the hash is salted.
    auto matches = [&](const QString& key, const QString& typed) {
        return PasswordMatches(db(), table, keyField, key, QStringLiteral("Password"), typed);
    };

    TfrmPasswordRootSet* e = k.open(this, 1, {});
    k.fill(e);
    k.typePassword(e, "Secret-1");
    e->suibtSave->click();
    ASSERT_EQ(lastMessage(), "保存成功");
    const QString key = stored(QStringLiteral("select %1 from %2 where %3 = 'P1'").arg(keyField, table, k.codeField));
    ASSERT_FALSE(key.isEmpty());
    const QString first = stored(hashSql, {key});
    EXPECT_NE(first, "Secret-1");
    // "$2" is how bcrypt hashes begin, so this tells a hash from any other changed text.
    EXPECT_TRUE(first.startsWith("$2")) << first.toStdString();
    EXPECT_TRUE(matches(key, "Secret-1"));
    // Differs from the right password in the first letter's case alone.
    EXPECT_FALSE(matches(key, "secret-1"));

    struct Step {
        const char* name;
        const char* typed;   // nullptr: the password edit stays empty
        const char* valid;
        const char* invalid;
    };
    // Each step starts from the password the one before it left. The first leaves the edit empty:
    // Secret-1 must stay valid and the empty text must not be accepted, which would happen if the
    // empty edit were hashed and stored. The second makes Secret-2 valid and Secret-1 invalid, and
    // the third does the same with a text containing a quote.
    const Step steps[] = {
        {"nothing typed keeps it", nullptr, "Secret-1", ""},
        {"typed text replaces it", "Secret-2", "Secret-2", "Secret-1"},
        {"a quote is plain text", "it's", "it's", "Secret-2"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const QString before = stored(hashSql, {key});
        e = k.open(this, 2, key);
        // Finds the password edits by echo mode and not by name, so the operator's confirmation
        // edit is covered as well.
        for (QLineEdit* edit : e->findChildren<QLineEdit*>())
            if (edit->echoMode() == QLineEdit::Password) {
                EXPECT_TRUE(edit->text().isEmpty());   // the hash is never shown
            }
        if (s.typed)
            k.typePassword(e, s.typed);
        e->suibtSave->click();
        EXPECT_EQ(lastMessage(), "保存成功");
        if (!s.typed) {
            // Equal hash texts mean the column was not touched: hashing Secret-1 again would have
            // drawn a new salt and given another text.
            EXPECT_EQ(stored(hashSql, {key}), before);
        }
        EXPECT_TRUE(matches(key, s.valid));
        EXPECT_FALSE(matches(key, s.invalid));
    }
    // The user log must not contain a typed password either. The doubled quote in the pattern is
    // SQL's way of writing the one in "it's".
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from XTUserLog where ActionContent like '%Secret%' "
                                "or ActionContent like '%it''s%'").toInt(), 0);
}

// Turns the index into a readable test name ending in card, cashier or operator.
INSTANTIATE_TEST_SUITE_P(CounterEdits, PasswordsAreHashed, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::string(passwordKind(info.param).name); });

// ---------------------------------------------------------------- operators

TEST_F(CounterEdits, OperatorPasswordMustEqualItsConfirmationAndLogsIn)
{
    struct Case {
        const char* name;
        const char* password;
        const char* confirmation;
        bool saved;
    };
    // The comparison is exact, including letter case, and a missing confirmation counts as
    // different. Two empty texts are equal, so an operator can be saved with an empty password and
    // then log in with it.
    const Case cases[] = {
        {"different texts", "abc", "abd", false},
        {"letter case counts", "abc", "ABC", false},
        {"confirmation missing", "abc", "", false},
        {"equal texts", "abc", "abc", true},
        {"both empty", "", "", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes->clear();
        // The counter is raised in the first initialiser and read in the second, which C++
        // evaluates in that order, so U1 goes with "User 1". Fresh codes and names keep the cases
        // from meeting each other's rows.
        const QString code = QStringLiteral("U%1").arg(++n), name = QStringLiteral("User %1").arg(n);
        TfrmUserEdit* e = userEditor();
        type(e->edtUserCode, code);
        type(e->edtUserName, name);
        type(e->edtPassword, c.password);
        type(e->suidbPswConfir, c.confirmation);
        e->suibtSave->click();
        EXPECT_EQ(lastMessage(), c.saved ? "保存成功" : "密码不一致");
        EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBUser where UserCode = ?", {code}).toInt(), c.saved ? 1 : 0);
        if (!c.saved) {
            boxes->answerNext(mrYes);
            // The editor is closed before the next case, because userEditor() hands out the same
            // object again.
            e->reject();
            continue;
        }
        // The login check takes the operator's name, not the code, and compares with the password
        // stored by this save.
        EXPECT_TRUE(CheckOPerator(name, c.password, nullptr));
        EXPECT_FALSE(CheckOPerator(name, QStringLiteral("wrong"), nullptr));
        EXPECT_TRUE(stored("select UserNo from JBUser where UserCode = ?", {code}).startsWith("1111"));
    }
}

TEST_F(CounterEdits, ChangingAnOperatorAsksForTheConfirmationOnlyWhenAPasswordIsTyped)
{
    TfrmUserEdit* e = userEditor();
    type(e->edtUserCode, "U1");
    type(e->edtUserName, "Ann");
    type(e->edtPassword, "first");
    type(e->suidbPswConfir, "first");
    e->suibtSave->click();
    const QString key = stored("select UserNo from JBUser where UserCode = 'U1'");

    e = userEditor(2, key);
    // The editor is the same object in which "first" was typed as the confirmation a moment ago,
    // so an empty edit proves that opening resets it.
    EXPECT_TRUE(e->suidbPswConfir->text().isEmpty());   // nothing typed is kept between uses
    type(e->edtUserName, "Ann B");
    // No password was typed, so none has to be confirmed, and the old one goes on working under
    // the changed name.
    e->suibtSave->click();
    EXPECT_EQ(lastMessage(), "保存成功");
    EXPECT_TRUE(CheckOPerator("Ann B", "first", nullptr));

    e = userEditor(2, key);
    type(e->edtPassword, "second");
    e->suibtSave->click();
    EXPECT_EQ(lastMessage(), "密码不一致");
    // The refused save left the editor open with the typed password still in it, so adding the
    // confirmation is enough for the second attempt.
    type(e->suidbPswConfir, "second");
    e->suibtSave->click();
    EXPECT_EQ(lastMessage(), "保存成功");
    EXPECT_TRUE(CheckOPerator("Ann B", "second", nullptr));
    // The new password replaces the old one; both must not be valid side by side.
    EXPECT_FALSE(CheckOPerator("Ann B", "first", nullptr));

    // A stopped operator no longer logs in.
    e = userEditor(2, key);
    e->chkStopFlag->click();
    e->suibtSave->click();
    // The password is still the right one, so the refusal comes from the stop flag.
    EXPECT_FALSE(CheckOPerator("Ann B", "second", nullptr));
}

// ---------------------------------------------------------------- pickers

struct PickerCase {
    const char* kind;
    // The four FindOrPick routines share this signature, which lets one loop drive them all. The
    // last argument receives the chosen row.
    bool (*routine)(const QString&, const QString&, const QString&, DataSet&);
    const char* codeColumn;
    const char* dialogClass;
    const char* caption;
    const char* typed;          // part of a code: opens the dialog
    QStringList offeredKeys;    // rows the dialog offers, in key order
    const char* keyField;
};

TEST_F(CounterEdits, PickersOpenOnTheirRowsAndReturnThePick)
{
    // K2 is stopped and so must be missing from the offered keys, although VIP02 matches the typed
    // "VIP" like the other two.
    ExecPlain(db(), "insert into QTCards (CardNo, CardsCode, HolderNAme, CardType, SalesType, StopFlag, Password) values "
                    "('K1', 'VIP01', 'Ann', '储值卡', '会员价消费', 0, crypt('a', gen_salt('bf'))), "
                    "('K2', 'VIP02', 'Bob', '普通会员卡', '会员价消费', 1, null), "
                    "('K3', 'VIP03', 'Cy', '普通会员卡', '固定折扣', 0, null)");
    ExecPlain(db(), "insert into QTCashier (CashierNo, CashierCode, CashierName, Password, ShopNo) values "
                    "('Q1', 'K01', 'Kim', crypt('x', gen_salt('bf')), '1111000001'), "
                    "('Q2', 'K02', 'Lee', crypt('y', gen_salt('bf')), '1111000002')");
    // Otto is stopped, which leaves Olga as the one operator offered for "OP". The dialog still
    // opens for this single match, since "OP" is part of a code and not a whole one.
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, PassWord, StopFlag) values "
                    "('1111000001', 'OP1', 'Olga', crypt('', gen_salt('bf')), 0), "
                    "('1111000002', 'OP2', 'Otto', crypt('', gen_salt('bf')), 1)");
    const PickerCase cases[] = {
        {"Card", FindOrPickCard, "CardsCode", "TfrmSelectCards", "选择会员卡/储值卡", "VIP",
         {"K1", "K3"}, "CardNo"},
        {"Shop", FindOrPickShop, "ShopCode", "TfrmSelectQTShop", "选择零售店", "SH",
         {"1111000001", "1111000002"}, "ShopNo"},
        {"Cashier", FindOrPickCashier, "CashierCode", "TfrmSelectCashier", "选择收银员", "K0",
         {"Q1", "Q2"}, "CashierNo"},
        {"User", FindOrPickUser, "UserCode", "TfrmSelectUser", "frmSelectUser", "OP", {"1111000001"},
         "UserNo"},
    };
    for (const PickerCase& c : cases) {
        SCOPED_TRACE(c.kind);
        QStringList offered, columns;
        QString picked;
        bool treeHidden = false;
        // Runs inside the call of c.routine below. What it sees is copied into locals, because the
        // dialog is not used after the call returns.
        onNextDialog([&](QDialog* d) {
            auto* s = qobject_cast<TfrmSelect*>(d);
            ASSERT_NE(s, nullptr);
            // The cast shows that the dialog is a TfrmSelect; the class name tells which of the
            // derived pickers it is.
            EXPECT_STREQ(s->metaObject()->className(), c.dialogClass);
            EXPECT_EQ(s->windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_NE(s->frmSRootSet, nullptr);
            treeHidden = s->suiTreeSelect->isHidden();
            columns = s->dtsSelect->fieldNames();
            for (int r = 0; r < s->rowCount(); ++r) {
                s->setCurrentRow(r);
                offered << s->currentText(c.keyField);
            }
            // The order of the rows is not under test, so the keys are sorted to match the table
            // of cases.
            offered.sort();
            // Taking the last row shows that the routine returns the row made current here and not
            // simply the first one, in the cases that offer more than one.
            s->setCurrentRow(s->rowCount() - 1);
            picked = s->currentText(c.keyField);
            s->suibtSelect->click();
        });
        DataSet ds;
        EXPECT_TRUE(c.routine(c.codeColumn, c.typed, "", ds));
        EXPECT_EQ(modalShown, 1);
        // Reset so that the check after the exact code below can expect 0.
        modalShown = 0;
        EXPECT_TRUE(treeHidden);
        EXPECT_EQ(offered, c.offeredKeys);
        // The rows carry no password column, not even a hashed one; lower-casing covers any
        // spelling such as PassWord in JBUser.
        for (const QString& col : columns)
            EXPECT_NE(col.toLower(), "password");
        EXPECT_EQ(ds.recordCount(), 1);
        EXPECT_EQ(ds.value(c.keyField).toString(), picked);
        // An exact code is taken without the dialog.
        EXPECT_TRUE(c.routine(c.codeColumn, ds.value(c.codeColumn).toString().toLower(), "", ds));
        // The full code was typed in lower case, so the exact match ignores letter case; with it
        // found, no dialog is needed.
        EXPECT_EQ(modalShown, 0);
    }
    // The shop list's module SQL, which no picker opens here, holds no password either.
    QString sql;
    ASSERT_TRUE(GetModuleSQL("SQLShopInfo", sql));
    DataSet shops;
    // The placeholder is filled with a condition that is true for all rows, so both shops must
    // come back.
    shops.open(db(), FillCondition(sql, "1=1"));
    EXPECT_EQ(shops.recordCount(), 2);
    EXPECT_FALSE(shops.hasField("Password"));
    // Read from the first row: North shop belongs to Main store, so the name shows that the SQL
    // joins the right store to the shop.
    EXPECT_EQ(shops.value("StoreName").toString(), "Main store");
}

TEST_F(CounterEdits, OperatorPickerShowsSeededValuesTranslated)
{
    // Olga is stopped, yet this picker, opened directly, still lists her and shows the flag as 是.
    // FindOrPickUser, in the test above, leaves a stopped operator out.
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, PassWord, StopFlag) values "
                    "('1111000001', 'OP1', 'Olga', crypt('', gen_salt('bf')), 1)");
    struct Case {
        int language;
        QStringList rows;   // UserName/SysTemDeflault/StoreopDeflault by key
    };
    // The seeded administrator's name and the yes/no values change with the language, while the
    // typed name Olga stays as it is. The lists are in sorted order, which differs between the
    // languages because the administrator's name does.
    const Case cases[] = {
        {0, {"Olga/否/是", "系统管理员/是/否"}},
        {1, {"Administrator/Yes/No", "Olga/No/Yes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        GLanguageFlag = c.language;
        // Created after the language is set and anew for each case, so no text from the other
        // language can remain.
        TfrmSelectUser s;
        s.show();
        QStringList rows;
        for (int r = 0; r < s.rowCount(); ++r) {
            s.setCurrentRow(r);
            rows << s.currentText("UserName") + "/" + s.currentText("SysTemDeflault") + "/"
                        + s.currentText("StoreopDeflault");
        }
        // Sorting makes the comparison independent of the order in which the picker lists its
        // rows.
        rows.sort();
        EXPECT_EQ(rows, c.rows);
        s.reject();
    }
}

TEST_F(CounterEdits, APickerAddsACardThroughItsEditor)
{
    TfrmSelectCards s;
    s.show();
    EXPECT_EQ(s.rowCount(), 0);
    // The card editor opens inside suibtAdd->click(), so the handler has to be in place before
    // that click.
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmCardsInfoEdit*>(d);
        ASSERT_NE(e, nullptr);
        type(e->edtCardsCode, "VIP09");
        type(e->edtHolderName, "Dee");
        choose(e->cmbCardType, QStringLiteral("普通会员卡"));
        choose(e->cmbSalesType, QStringLiteral("会员价消费"));
        e->suibtSave->click();
        EXPECT_FALSE(e->isVisible());
    });
    s.suibtAdd->click();
    // The picker must read its rows again once the editor has saved; it started with none.
    EXPECT_EQ(s.rowCount(), 1);
    EXPECT_EQ(s.currentText("HolderNAme"), "Dee");
    // A new card's password is the hash of the empty text: the shared check accepts "" only.
    const QString key = s.currentText("CardNo");
    // No password was typed for this card. Checking "" and "x" together separates a hash of the
    // empty text from a check that accepts anything.
    EXPECT_TRUE(PasswordMatches(db(), "QTCards", "CardNo", key, "Password", ""));
    EXPECT_FALSE(PasswordMatches(db(), "QTCards", "CardNo", key, "Password", "x"));
}

} // namespace
