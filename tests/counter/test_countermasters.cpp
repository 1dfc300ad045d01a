// The counter masters kept as lists: counter groups, points bands and top-ups, each
// through its list's add and edit and the editor's keys; top-ups move the card's
// balance in the top-up's transaction.
#include "BaseDataTest.h"
#include "CounterMasterEdits.h"
#include "ListWindows.h"
#include "SelectStore.h"
#include "TestHelpers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Shared fixture for the tests below. Each one opens a list window, registers a handler for the
// next dialog, then runs the list's add or edit. The handler works the editor while run() is still
// busy, and the test checks message boxes and table rows afterwards.
class CounterMasters : public testsupport::BaseDataTest {
protected:
    // The base set-up comes first because the inserts here need its database. The seeded figures
    // are what later tests count from: K1 starts at 50 with DownLogNo 3, K2 at 0, and K3 is a
    // member card, not a stored-value one. The operator name is what the top-up editor is expected
    // to show.
    void SetUp() override
    {
        BaseDataTest::SetUp();
        InstallBaseDataWindows();
        GOperatorName = QStringLiteral("clerk");
        ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W1', 'w1', 'shop store');"
                        "insert into QTShop (ShopNo, ShopCode, ShopNAme, StoreNo) values ('P1', 'p1', 'North shop', 'W1');"
                        "insert into QTCards (CardNo, CardsCode, CardType, SalesType, Amount, DownLogNo) values "
                        "('K1', 'CZ1', '储值卡', '会员价', 50, 3), ('K2', 'CZ2', '储值卡', '会员价', 0, 1), "
                        "('K3', 'VIP1', '会员卡', '折扣', 0, 2)");
    }
    // The caller owns the window, so it closes when the test's unique_ptr goes out of scope.
    std::unique_ptr<TfrmListWindow> openList(const char* className)
    {
        auto w = std::make_unique<TfrmListWindow>(QString::fromLatin1(className));
        w->show();
        return w;
    }
    // Casts the dialog to the expected editor class. It returns a value, so it can only use
    // EXPECT, because a gtest ASSERT needs a void function. Callers therefore assert on the
    // pointer again before using it.
    template <class E>
    static E* editor(QDialog* d)
    {
        auto* e = qobject_cast<E*>(d);
        EXPECT_NE(e, nullptr);
        return e;
    }
    // Chooses an item of a drop-down as the clerk does: the list opened, the item clicked.
    static void chooseItem(QComboBox* combo, const QString& text)
    {
        // Alt+Down opens the list, and it must be open before the click so that the item has a
        // laid-out rectangle to hit. A failed ASSERT here leaves only this helper, and the caller
        // carries on.
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* list = combo->view();
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << s(text);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(i, 0)).center());
        ASSERT_EQ(combo->currentIndex(), i);
    }
    // Returns the first value as text, so balances are cast to numeric(18,2) in the SQL to compare
    // as fixed strings such as "150.00".
    QString text(const char* sql) { return ScalarQuery(db(), QString::fromUtf8(sql)).toString(); }
};

struct GroupCase {
    const char* name;
    const char* code;
    const char* groupName;
    // False leaves the shop drop-down untouched.
    bool shop;
    const char* message;   // the first box
};

class CounterGroupSave : public CounterMasters, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(CounterGroupSave, ChecksCodeNameAndShopInOrder)
{
    const GroupCase& c = GetParam();
    auto w = openList("TfrmShopTemInfo");
    // Registered before run(), which does not return until the editor closes. An ASSERT failing
    // inside the handler ends the handler only, not the test.
    onNextDialog([&](QDialog* d) {
        auto* e = editor<TfrmShopTemEdit>(d);
        ASSERT_NE(e, nullptr);
        QTest::keyClicks(e->edtShopTemCode, c.code);
        QTest::keyClicks(e->edtShopTemName, c.groupName);
        if (c.shop)
            chooseItem(e->cmbShop, "North shop");
        QTest::mouseClick(e->suibtSave, Qt::LeftButton);
        // A refused save leaves the editor open, and it has to be closed or run() would never
        // return. The answer is queued before Cancel is clicked, since the question comes up
        // during that click.
        if (e->isVisible()) {
            boxes->answerNext(mrYes);
            e->suibtCancel->click();
        }
    });
    ASSERT_TRUE(w->bAdd->run());
    // Guards the first() below, which must not be called on an empty list.
    ASSERT_FALSE(boxes->messages().isEmpty());
    EXPECT_EQ(boxes->messages().first(), QString::fromUtf8(c.message)) << s(boxes->messages().join('|'));
    // The expected message also decides the row count: only the success text means one row, any
    // refusal means none.
    const bool saved = QString::fromUtf8(c.message) == "保存成功";
    EXPECT_EQ(text("select count(*) from QTShopTem"), saved ? "1" : "0");
    if (saved) {
        EXPECT_EQ(w->rowCount(), 1);
    }
}

// Each refused case leaves out exactly one field, so the message can only come from that field.
// The last argument names the tests after the case, and gtest requires those names to be unique
// and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, CounterGroupSave,
    ::testing::Values(GroupCase{"NoCode", "", "Drinks", true, "【柜组编号】不能为空"},
                      GroupCase{"NoName", "G1", "", true, "【柜组名称】不能为空"},
                      GroupCase{"NoShop", "G1", "Drinks", false, "【所属店】不能为空"},
                      GroupCase{"Saved", "G1", "Drinks", true, "保存成功"}),
    [](const ::testing::TestParamInfo<GroupCase>& i) { return std::string(i.param.name); });

TEST_F(CounterMasters, ACounterGroupCodeTakenInAnotherCaseIsRefused)
{
    // Only the code clashes, "g1" against "G1". The names differ, so the refusal cannot come from
    // the name.
    ExecPlain(db(), "insert into QTShopTem (ShopTemNo, ShopTemCode, ShopTemName, ShopNo) values ('T1', 'g1', 'Snacks', 'P1')");
    auto w = openList("TfrmShopTemInfo");
    onNextDialog([&](QDialog* d) {
        auto* e = editor<TfrmShopTemEdit>(d);
        ASSERT_NE(e, nullptr);
        QTest::keyClicks(e->edtShopTemCode, "G1");
        QTest::keyClicks(e->edtShopTemName, "Drinks");
        chooseItem(e->cmbShop, "North shop");
        QTest::mouseClick(e->suibtSave, Qt::LeftButton);
        EXPECT_TRUE(e->isVisible());   // stays with what was typed
        EXPECT_EQ(e->edtShopTemName->text(), "Drinks");
        boxes->answerNext(mrYes);
        e->suibtCancel->click();
    });
    ASSERT_TRUE(w->bAdd->run());
    // Counts error boxes only, so the question raised by Cancel does not affect the result.
    EXPECT_EQ(boxes->messagesOfKind(mbkError).size(), 1) << s(boxes->messages().join('|'));
    EXPECT_EQ(text("select count(*) from QTShopTem"), "1");
}

// The bounds and rate are strings because they are typed into the editor; an empty one types
// nothing and leaves the field blank.
struct BandCase {
    const char* name;
    const char* down;
    const char* up;
    const char* discount;
    const char* message;
};

class PointsBandSave : public CounterMasters, public ::testing::WithParamInterface<BandCase> {};

TEST_P(PointsBandSave, ChecksBoundsAndRate)
{
    const BandCase& c = GetParam();
    auto w = openList("TfrmCardDiscount");
    onNextDialog([&](QDialog* d) {
        auto* e = editor<TfrmCardDiscountEdit>(d);
        ASSERT_NE(e, nullptr);
        QTest::keyClicks(e->edtDownAmount, c.down);
        QTest::keyClicks(e->edtUpAmount, c.up);
        QTest::keyClicks(e->edtDiscount, c.discount);
        QTest::mouseClick(e->suibtSave, Qt::LeftButton);
        if (e->isVisible()) {
            boxes->answerNext(mrYes);
            e->suibtCancel->click();
        }
    });
    ASSERT_TRUE(w->bAdd->run());
    ASSERT_FALSE(boxes->messages().isEmpty());
    EXPECT_EQ(boxes->messages().first(), QString::fromUtf8(c.message)) << s(boxes->messages().join('|'));
    EXPECT_EQ(text("select count(*) from QTCardDiscount"), QString::fromUtf8(c.message) == "保存成功" ? "1" : "0");
}

// A lower bound of 0 is accepted, as the Saved case shows, while a rate of 0 is refused with a
// different message from a blank rate.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointsBandSave,
    ::testing::Values(BandCase{"NoLowerBound", "", "100", "95", "【积分下限】不能为空！"},
                      BandCase{"NoUpperBound", "0", "", "95", "【积分上限】不能为空！"},
                      BandCase{"NoRate", "0", "100", "", "【折扣率】不能为空！"},
                      BandCase{"ZeroRate", "0", "100", "0", "【折扣率】必须大于0！"},
                      BandCase{"Saved", "0", "100", "95", "保存成功"}),
    [](const ::testing::TestParamInfo<BandCase>& i) { return std::string(i.param.name); });

TEST_F(CounterMasters, TopUpsMoveTheCardBalanceAndFollowACardChange)
{
    auto w = openList("TfrmAddCardAmount");
    // 100 on CZ1 (balance 50): the editor shows 50 before, the card holds 150 after.
    QString shownBefore;
    onNextDialog([&](QDialog* d) {
        auto* e = editor<TfrmAddCardAmountEdit>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->edtOperator->text(), "clerk");
        EXPECT_TRUE(e->edtEndAmount->isReadOnly());
        // Typed in lower case although the card is stored as CZ1, so the lookup on Return has to
        // ignore case.
        QTest::keyClicks(e->edtCardsCode, "cz1");
        QTest::keyClick(e->edtCardsCode, Qt::Key_Return);
        // Read after the lookup and before saving, so it is the balance without this top-up.
        shownBefore = e->edtEndAmount->text();
        QTest::keyClicks(e->edtAmount, "100");
        QTest::mouseClick(e->suibtSave, Qt::LeftButton);
    });
    ASSERT_TRUE(w->bAdd->run());
    EXPECT_EQ(shownBefore, "50.00");   // money with its two decimals
    EXPECT_EQ(boxes->messages(), QStringList{"充值成功"});
    EXPECT_EQ(text("select cast(Amount as numeric(18,2)) from QTCards where CardNo = 'K1'"), "150.00");
    // The top-up also raises the card's DownLogNo by one, from the seeded 3 to 4.
    EXPECT_EQ(text("select DownLogNo from QTCards where CardNo = 'K1'"), "4");
    ASSERT_EQ(w->rowCount(), 1);

    // The same top-up made 120: the card gains the difference.
    boxes->clear();
    w->setCurrentRow(0);
    onNextDialog([&](QDialog* d) {
        auto* e = editor<TfrmAddCardAmountEdit>(d);
        ASSERT_NE(e, nullptr);
        // Selecting all makes the typing replace the old amount instead of adding digits to it.
        e->edtAmount->selectAll();
        QTest::keyClicks(e->edtAmount, "120");
        QTest::mouseClick(e->suibtSave, Qt::LeftButton);
    });
    ASSERT_TRUE(w->bEdit->run());
    // 150 + (120 - 100) = 170. Adding the whole new amount again would give 270.
    EXPECT_EQ(text("select cast(Amount as numeric(18,2)) from QTCards where CardNo = 'K1'"), "170.00");

    // Moved to CZ2: CZ1 loses the 120 again, CZ2 gains it.
    boxes->clear();
    w->setCurrentRow(0);
    onNextDialog([&](QDialog* d) {
        auto* e = editor<TfrmAddCardAmountEdit>(d);
        ASSERT_NE(e, nullptr);
        e->edtCardsCode->selectAll();
        QTest::keyClicks(e->edtCardsCode, "CZ2");
        // Return looks up the new card before the save.
        QTest::keyClick(e->edtCardsCode, Qt::Key_Return);
        QTest::mouseClick(e->suibtSave, Qt::LeftButton);
    });
    ASSERT_TRUE(w->bEdit->run());
    EXPECT_EQ(boxes->messages(), QStringList{"充值成功"});
    // 170 - 120 = 50, the seeded balance, and CZ2 goes from 0 to 120.
    EXPECT_EQ(text("select cast(Amount as numeric(18,2)) from QTCards where CardNo = 'K1'"), "50.00");
    EXPECT_EQ(text("select cast(Amount as numeric(18,2)) from QTCards where CardNo = 'K2'"), "120.00");
    // Both edits changed the same top-up row; neither added another.
    EXPECT_EQ(text("select count(*) from QTADDCardAmount"), "1");
}

TEST_F(CounterMasters, AMemberCardIsNotOfferedForATopUp)
{
    auto w = openList("TfrmAddCardAmount");
    // Starts at -1 so that a handler that never got as far as counting differs from one that saw
    // no picker.
    int pickerShown = -1;
    onNextDialog([&](QDialog* d) {
        auto* e = editor<TfrmAddCardAmountEdit>(d);
        ASSERT_NE(e, nullptr);
        QTest::keyClicks(e->edtCardsCode, "VIP1");
        // Taking the difference leaves out dialogs shown earlier.
        const int before = modalShown;
        QTest::keyClick(e->edtCardsCode, Qt::Key_Return);   // not found among stored-value cards: the picker, closed
        pickerShown = modalShown - before;
        EXPECT_TRUE(e->edtCardsCode->text().isEmpty());
        QTest::keyClicks(e->edtAmount, "10");
        // The lookup cleared the code, so this save is refused for the missing card even though an
        // amount was typed.
        QTest::mouseClick(e->suibtSave, Qt::LeftButton);
        EXPECT_TRUE(e->isVisible());
        boxes->answerNext(mrYes);
        e->suibtCancel->click();
    });
    ASSERT_TRUE(w->bAdd->run());
    EXPECT_EQ(pickerShown, 1);
    EXPECT_TRUE(boxes->messages().contains("【卡号】不能为空")) << s(boxes->messages().join('|'));
    EXPECT_EQ(text("select count(*) from QTADDCardAmount"), "0");
    EXPECT_EQ(text("select cast(Amount as numeric(18,2)) from QTCards where CardNo = 'K3'"), "0.00");
}

} // namespace
