// Counter vouchers and the mobile settings: batches of consecutive codes (all or none,
// each with its own change number), the batch dialog's checks, the voucher editor, the
// WeChat view by hand-over only, and the one row of MB_SysSet.
#include "BaseDataTest.h"
#include "MobileSet.h"
#include "system/MobileSettings.h"
#include "TestHelpers.h"
#include "system/VoucherService.h"
#include "Vouchers.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Covers voucher codes from the service up through the dialogs, and the mobile settings beside
// them. Input goes in by keys and clicks, and the outcome is read from the tables with count and
// text, often with several rows joined into one string so that a single comparison covers them
// all.
class Vouchers : public testsupport::BaseDataTest {
protected:
    int count(const QString& sql) { return ScalarQuery(db(), sql).toInt(); }
    QString text(const QString& sql) { return ScalarQuery(db(), sql).toString(); }
    // Clears first, because keys typed into a field with a default would be added to it.
    void type(QLineEdit* e, const QString& t)
    {
        e->clear();
        QTest::keyClicks(e, t);
    }
};

TEST_F(Vouchers, BatchCodesKeepTheStartCodesWidth)
{
    // Leading zeros are kept, so A00998 runs on to A01000, and a number that outgrows its width
    // simply gets longer, A99 to A100. In the last case only the final nine digits count: the
    // prefix is X99, and 999999999 plus one gives 1000000000.
    struct Case {
        const char* start;
        int count;
        QStringList codes;
    } cases[] = {{"A00998", 3, {"A00998", "A00999", "A01000"}},
                 {"A99", 2, {"A99", "A100"}},
                 {"1000", 2, {"1000", "1001"}},
                 {"X99999999999", 2, {"X99999999999", "X991000000000"}}};
    for (const Case& c : cases)
        EXPECT_EQ(VoucherService::BatchCodes(c.start, c.count), c.codes) << c.start;
    const VoucherStart s = VoucherService::SplitStartCode("A00123");
    EXPECT_EQ(s.prefix, QString("A"));
    EXPECT_EQ(s.number, 123);
}

TEST_F(Vouchers, TheBatchDialogChecksThenWritesAllOrNone)
{
    // The order matters: the fifth case saves the batch that the last two collide with. The last
    // one differs from a saved code only in its letter case and is still a duplicate.
    struct Case {
        const char* start;
        const char* count;
        const char* amount;
        const char* message;   // empty: saved
    } cases[] = {
        {"", "3", "50", "【起始号码】不能为空"},
        {"0123", "3", "50", "【起始号码】不能以0开头"},
        {"A00998", "0", "50", "【数量】必须大于0"},
        {"A00998", "3", "0", "【面值】必须大于0"},
        {"A00998", "3", "50", ""},
        // A00999 is taken by the batch above: nothing of this one stays.
        {"A00997", "3", "20", "保存失败，已存在相同编号"},
        {"a01000", "1", "20", "保存失败，已存在相同编号"},
    };
    for (const Case& c : cases) {
        TfrmAllAddVoucher d;
        d.show();
        type(d.edtStartCode, c.start);
        type(d.edtCount, c.count);
        type(d.edtAmount, c.amount);
        // Messages pile up across the cases, so each one is measured against the count before its
        // click.
        const int before = int(boxes->messages().size());
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        if (*c.message) {
            ASSERT_EQ(int(boxes->messages().size()), before + 1) << c.start;
            EXPECT_EQ(boxes->messages().last(), QString(c.message));
            // A refusal keeps the dialog open with its input for correction.
            EXPECT_TRUE(d.isVisible());
        } else {
            EXPECT_EQ(int(boxes->messages().size()), before) << s(boxes->messages().join('\n'));
        }
    }
    // A00997 was free, yet it is missing here: the refused batch was dropped as a whole.
    EXPECT_EQ(text("select string_agg(VoucherCode || '=' || Amount::text, ',' order by VoucherCode) from QTVoucher"),
              "A00998=50.00,A00999=50.00,A01000=50.00");
    // Change numbers one above the other, keys in series.
    EXPECT_EQ(text("select string_agg(DownLogNo::text, ',' order by VoucherCode) from QTVoucher"), "1,2,3");
    // Three different keys, all under the 1111 prefix.
    EXPECT_EQ(count("select count(distinct VoucherNo) from QTVoucher where VoucherNo like '1111%'"), 3);
}

TEST_F(Vouchers, TheListOffersTheBatchAndTheWeChatViewOnlyByHandOver)
{
    ExecPlain(db(), "insert into QTVoucher (VoucherNo, VoucherCode, Amount, IsWXTake) values "
                    "('1111000001', 'V1', 10, 0), ('1111000002', 'W1', 10, 1)");
    {
        TfrmVoucherInfo w;
        w.show();
        EXPECT_EQ(w.windowTitle(), QString("购物券/礼券资料"));
        EXPECT_TRUE(w.bAllAdd->isVisible());
        EXPECT_EQ(w.rowCount(), 2);
        // Registered before the trigger below, which opens the dialog and returns once it is done.
        onNextDialog([&](QDialog* d) {
            auto* batch = qobject_cast<TfrmAllAddVoucher*>(d);
            ASSERT_NE(batch, nullptr);
            type(batch->edtStartCode, "B10");
            type(batch->edtCount, "2");
            type(batch->edtAmount, "5");
            QTest::mouseClick(batch->btnOK, Qt::LeftButton);
        });
        w.bAllAdd->trigger();
        // Two rows plus B10 and B11: the list reloads after the batch without being opened again.
        EXPECT_EQ(w.rowCount(), 4);
    }
    // The same window class with page 1 handed over becomes the WeChat view: another title, no
    // batch action, and one of the four rows.
    WindowHandOver weChat;
    weChat.page = 1;
    TfrmVoucherInfo w(nullptr, weChat);
    w.show();
    EXPECT_EQ(w.windowTitle(), QString("微信会员卡/优惠券"));
    EXPECT_FALSE(w.bAllAdd->isVisible());
    EXPECT_EQ(w.rowCount(), 1);
}

// The checks run in the order code, amount, expiry date and stop at the first gap, so each field
// filled brings up the next message.
TEST_F(Vouchers, TheEditorChecksItsFields)
{
    TfrmVoucherEdit e(nullptr);
    // The editor is set up by hand here, without the list. The condition 1=2 gives it the columns
    // but no row.
    e.strTableName = "QTVoucher";
    e.strTableKey = "VoucherNo";
    e.strBaseSQL = "Select a.*, '' As BackStatus From QTVoucher a Where 1=2";
    e.intEdit = 1;
    e.show();
    EXPECT_TRUE(e.edtBeginDate->dateTime().isValid());
    EXPECT_EQ(e.edtBeginDate->date(), QDate::currentDate());
    QTest::mouseClick(e.suibtSave, Qt::LeftButton);
    EXPECT_EQ(boxes->messages().last(), QString("编号不能为空"));
    QTest::keyClicks(e.edtVoucherCode, "C1");
    QTest::mouseClick(e.suibtSave, Qt::LeftButton);
    EXPECT_EQ(boxes->messages().last(), QString("【面值】不能为空"));
    QTest::keyClicks(e.edtAmount, "30");
    QTest::mouseClick(e.suibtSave, Qt::LeftButton);
    EXPECT_EQ(boxes->messages().last(), QString("【有效日期】不能为空"));
}

TEST_F(Vouchers, MobileSettingsKeepOneRowAndCancelKeepsIt)
{
    ASSERT_EQ(count("select count(*) from MB_SysSet"), 0);
    {
        TfrmMobileSet d;
        d.show();
        d.edtAddGoodsCount->clear();
        QTest::keyClicks(d.edtAddGoodsCount, "35");
        // Clicked near the left edge, on the indicator: a check box or radio button reacts only
        // over its indicator and text, which the middle of a wide widget can miss.
        QTest::mouseClick(d.chkChart3D, Qt::LeftButton, {}, QPoint(5, d.chkChart3D->height() / 2));
        QTest::mouseClick(d.rbQuantity, Qt::LeftButton, {}, QPoint(5, d.rbQuantity->height() / 2));
        QTest::mouseClick(d.rbMonth, Qt::LeftButton, {}, QPoint(5, d.rbMonth->height() / 2));
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    }
    // Only the goods count, 3D, quantity and month were touched; the 20 lines and the bar chart
    // are the dialog's defaults.
    EXPECT_EQ(text("select AddGoodsCount || '|' || RptLines || '|' || Chart3D || ChartQuantityTotal || ChartBar || "
                   "ChartMonth from MB_SysSet"),
              "35|20|1111");
    {
        TfrmMobileSet d;
        d.show();
        EXPECT_EQ(d.edtAddGoodsCount->text(), QString("35"));
        EXPECT_TRUE(d.rbMonth->isChecked());
        d.edtRptLines->clear();
        QTest::keyClicks(d.edtRptLines, "99");
        QTest::mouseClick(d.rbDay, Qt::LeftButton, {}, QPoint(5, d.rbDay->height() / 2));
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    }
    EXPECT_EQ(count("select count(*) from MB_SysSet"), 1);
    // Reads as 20 and 1: neither the 99 lines nor the day choice was stored.
    EXPECT_EQ(text("select RptLines || ChartMonth from MB_SysSet"), "201");
    // The table itself refuses a second row, so the rule does not rest on the dialog alone.
    EXPECT_THROW(ExecPlain(db(), "insert into MB_SysSet (Id) values (2)"), DbError);
}

} // namespace
