// Each kind of failed save or delete shows its own message, on the goods card and its
// list and on a plain record editor and its list (stores); nothing is logged as done.
#include "BarCodeInput.h"
#include "BaseDataTest.h"
#include "DataSet.h"
#include "GoodsEdit.h"
#include "GoodsInfo.h"
#include "DataRoutines.h"
#include "StoreInfo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Makes a save or a delete fail in a chosen way and checks the message shown and that the tables
// are left as they were. Each entry of the case table names a window, a fault and the expected
// text; the test sends deletes to deleteRow and saves to saveGoodsCard or saveStore. The seeded
// goods, store and stock row are what the typed values and the deletes run into. Messages are
// cleared just before the failing step, so the comparison sees only what that step showed.
enum class FailingWindow { GoodsCard, Store };
enum class Fault { DuplicateCode, BarcodeClash, StillReferencedDelete, LostConnection };

struct SaveFailureCase {
    const char* name;
    FailingWindow window;
    Fault fault;
    const char* message;
    int kind;
};
// GoogleTest finds this by its name and prints the case name; without it a failing case would be
// shown as raw bytes.
void PrintTo(const SaveFailureCase& c, std::ostream* os) { *os << c.name; }

class SaveFailures : public testsupport::BaseDataTest, public ::testing::WithParamInterface<SaveFailureCase> {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        // These are the only store and goods, which is why the counts must still be 1 at the end.
        // Their codes 001 and 00007 are the ones the duplicate cases type again.
        ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('1111000001', '001', 'Main')");
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, BaseUnit) values "
                        "('1111000001', '00007', 'Bolt', '6900000000017', 'pc')");
        // Stock on hand keeps both the goods and the store from going.
        ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('1111000001', '1111000001', 5)");
    }

    // Another workstation ends this one's session; the next statement finds it gone.
    void loseConnection()
    {
        // The pid has to be asked for on the connection that is to be lost, before it goes.
        const int pid = ScalarQuery(db(), "select pg_backend_pid()").toInt();
        testsupport::OwnConnection other(accountDb);
        ASSERT_TRUE(other.ok());
        // With the second argument the server waits up to 60000 ms for the session to end and
        // returns true only once it has, so the next statement cannot still find it alive.
        ASSERT_TRUE(ScalarQuery(other.db(), "select pg_terminate_backend(?, 60000)", {pid}).toBool());
    }

    // Read on a connection of its own: the test's may be the one lost.
    int count(const QString& sql)
    {
        testsupport::OwnConnection own(accountDb);
        return ScalarQuery(own.db(), sql).toInt();
    }

    void saveGoodsCard(const SaveFailureCase& c)
    {
        QWidget owner;
        // The owner is declared first and therefore destroyed last. The other way round it would
        // delete the card, which lives on the stack.
        TfrmGoodsEdit card(&owner);
        QString sql;
        GetModuleSQL(QStringLiteral("SQLGoods"), sql);
        card.strTableName = QStringLiteral("JBGoods");
        card.strTableKey = QStringLiteral("GoodsNo");
        // The condition 1=2 lets no row through, so the card does not open on Bolt.
        card.strBaseSQL = FillCondition(sql, QStringLiteral("1=2"));
        card.intEdit = 1;
        card.show();
        // Only the duplicate case types Bolt's code; the others use the free 00008, so that no
        // second fault hides the one under test.
        QTest::keyClicks(card.suidbGoodsCode, c.fault == Fault::DuplicateCode ? "00007" : "00008");
        QTest::keyClicks(card.suidbGoodsName, "Copy");
        if (c.fault == Fault::BarcodeClash) {
            // Clicking sptADD opens the barcode dialog, so its handler must be set before the
            // click.
            onNextDialog([](QDialog* d) {
                auto* dlg = qobject_cast<TfrmBarCodeInPut*>(d);
                ASSERT_NE(dlg, nullptr);
                QTest::keyClicks(dlg->suidbBarCode, "6900000000017");   // Bolt's main barcode
                dlg->suibtOK->click();
            });
            card.sptADD->click();
        }
        // The session is cut after the card is open and filled in, so that the save is what runs
        // into the loss.
        if (c.fault == Fault::LostConnection)
            loseConnection();
        boxes->clear();
        card.suibtSave->click();
        // Comparing with a list of one item also fails when the message is shown twice.
        EXPECT_EQ(boxes->messagesOfKind(c.kind), QStringList{c.message});
        EXPECT_TRUE(card.isVisible());
        EXPECT_NE(card.dtsBaseInfo->state(), DataSet::State::Browse);   // still being edited
    }

    void saveStore(const SaveFailureCase& c)
    {
        TfrmStoreInfo w;
        w.show();
        // Set inside the handler: without it the test would pass even if the edit dialog never
        // opened and none of its checks ran.
        bool saved = false;
        onNextDialog([&](QDialog* d) {
            auto* e = qobject_cast<TfrmStoreEdit*>(d);
            ASSERT_NE(e, nullptr);
            // The field may already hold a code, and typed keys would be added to it.
            e->edtStoreCode->clear();
            QTest::keyClicks(e->edtStoreCode, c.fault == Fault::DuplicateCode ? "001" : "002");
            QTest::keyClicks(e->edtStoreName, "Second");
            if (c.fault == Fault::LostConnection)
                loseConnection();
            boxes->clear();
            e->suibtSave->click();
            saved = true;
            EXPECT_EQ(boxes->messagesOfKind(c.kind), QStringList{c.message});
            EXPECT_TRUE(e->isVisible());
            // The answer is queued first, because reject asks its question before it returns.
            boxes->answerNext(mrYes);   // leave without saving
            e->reject();
        });
        EXPECT_TRUE(w.bAdd->run()) << "w.bAdd did not run";
        EXPECT_TRUE(saved);
    }

    void deleteRow(const SaveFailureCase& c)
    {
        std::unique_ptr<TfrmRootBaseInfo> w;
        if (c.window == FailingWindow::GoodsCard)
            w = std::make_unique<TfrmGoodsInfo>();
        else
            w = std::make_unique<TfrmStoreInfo>();
        w->show();
        ASSERT_EQ(w->rowCount(), 1);
        w->setCurrentRow(0);
        boxes->clear();
        // Queued ahead for the question that the delete asks; any refusal can only come after this
        // yes.
        boxes->answerNext(mrYes);
        EXPECT_TRUE(w->bDeleteOrder->run()) << "w->bDeleteOrder did not run";
        EXPECT_EQ(boxes->messagesOfKind(c.kind), QStringList{c.message});
        EXPECT_EQ(w->rowCount(), 1);
    }
};

TEST_P(SaveFailures, ShowTheirOwnMessageAndKeepEverythingAsItWas)
{
    const SaveFailureCase& c = GetParam();
    // The fault is looked at before the window, because deleteRow serves both windows.
    if (c.fault == Fault::StillReferencedDelete)
        deleteRow(c);
    else if (c.window == FailingWindow::GoodsCard)
        saveGoodsCard(c);
    else
        saveStore(c);
    EXPECT_EQ(count("select count(*) from JBGoods"), 1);
    EXPECT_EQ(count("select count(*) from JBStore"), 1);
    // The clash case has entered a barcode line on the card, and none of it may reach the table.
    EXPECT_EQ(count("select count(*) from JBGoodsBarCode"), 0);
    // Only what was done is logged: no save, no delete.
    EXPECT_EQ(count("select count(*) from XTUserLog where ActionContent like '%完毕%' or ActionContent like '删除%'"), 0);
}

const char kDuplicateCode[] = "保存失败，已存在相同编号";
const char kReferenced[] = "该记录可能已经发生业务关系！不能删除";
// The part up to the colon is the same lead-in as in the barcode clash text; the reason follows
// it.
const char kLost[] = "保存失败！出错原因：与服务器的连接已断开";

// Failed saves are expected as errors, refused deletes as information.
const SaveFailureCase kCases[] = {
    {"goods_card_duplicate_code", FailingWindow::GoodsCard, Fault::DuplicateCode, kDuplicateCode, mbkError},
    {"goods_card_barcode_clash", FailingWindow::GoodsCard, Fault::BarcodeClash, "保存失败！出错原因：【条码】6900000000017已存在",
     mbkError},
    {"goods_list_delete_of_goods_in_stock", FailingWindow::GoodsCard, Fault::StillReferencedDelete, kReferenced, mbkInfo},
    {"goods_card_lost_connection", FailingWindow::GoodsCard, Fault::LostConnection, kLost, mbkError},
    {"store_duplicate_code", FailingWindow::Store, Fault::DuplicateCode, kDuplicateCode, mbkError},
    {"store_list_delete_of_store_in_use", FailingWindow::Store, Fault::StillReferencedDelete, kReferenced, mbkInfo},
    {"store_lost_connection", FailingWindow::Store, Fault::LostConnection, kLost, mbkError},
};
// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SaveFailures, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
