// The message dialog through its buttons and keys: moving operators, sending to
// several receivers in one go, and the refusals of an empty message or receiver list.
#include "system/AdminServices.h"
#include "BaseDataTest.h"
#include "OASend.h"
#include "QueriesInstall.h"
#include "RootReport.h"
#include "TestHelpers.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Adds four operators to the one the base data already holds, 001, so the dialog starts with five.
// The tests count on 001 standing first and u2 to u5 following in order.
class OASendWindow : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, PassWord, SystemFlag) values "
                        "('002', 'u2', 'B', HashPassword(''), 0), ('003', 'u3', 'C', HashPassword(''), 0), "
                        "('004', 'u4', 'D', HashPassword(''), 0), ('005', 'u5', 'E', HashPassword(''), 0)");
    }
    // For queries that return a single number.
    int count(const QString& sql) { return ScalarQuery(db(), sql).toInt(); }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
};

TEST_F(OASendWindow, AllAndBackOverFive)
{
    TfrmOASend w;
    w.show();
    ASSERT_EQ(w.dbgSource->rowCount(), 5);
    click(w.btnAll);
    EXPECT_EQ(w.dbgSource->rowCount(), 0);
    EXPECT_EQ(w.dbgReceiver->rowCount(), 5);
    // Moving all keeps the order, so u5 is still last; column 0 holds the operator's code.
    EXPECT_EQ(w.dbgReceiver->item(4, 0)->text(), QString("u5"));
    click(w.btnBackAll);
    EXPECT_EQ(w.dbgSource->rowCount(), 5);
    EXPECT_EQ(w.dbgReceiver->rowCount(), 0);
    click(w.btnOne);   // the current row: the last one moved back
    EXPECT_EQ(w.dbgReceiver->item(0, 0)->text(), QString("u5"));
    EXPECT_EQ(w.dbgSource->rowCount(), 4);
}

TEST_F(OASendWindow, ThreeReceiversGetThreeRowsOfOneSendTime)
{
    TfrmOASend w;
    w.show();
    for (int i = 0; i < 3; ++i) {
        // Row 1 is picked each time because the list closes up: with u2 gone, u3 takes its place,
        // then u4. Row 0, the sender, stays behind.
        w.dbgSource->setCurrentCell(1, 0);
        click(w.btnOne);   // u2, u3, u4 in turn
    }
    // The quotes check that the subject reaches the table unchanged; in the SQL below they are
    // doubled.
    QTest::keyClicks(w.edtSubject, "subject 'x'");
    QTest::keyClicks(w.memMsg, "hello");
    // Ctrl+Return in the message field sends, without the button.
    QTest::keyClick(w.memMsg, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(count("select count(*) from FZOAInfo where SendOperaterID = '001' and SendSubject = 'subject ''x''' "
                    "and SendMsg = 'hello' and ReceiveOperaterID in ('002', '003', '004')"),
              3);
    // One distinct time over three rows shows that the receivers share a single timestamp rather
    // than getting one each.
    EXPECT_EQ(count("select count(distinct SendTime) from FZOAInfo"), 1);
    EXPECT_EQ(boxes->messages(), QStringList{"【OA】发送成功!"});
    // After a successful send the dialog is ready for the next message: receivers are back in the
    // source list and the text is empty.
    EXPECT_EQ(w.dbgReceiver->rowCount(), 0);
    EXPECT_EQ(w.dbgSource->rowCount(), 5);
    EXPECT_TRUE(w.memMsg->toPlainText().isEmpty());
}

TEST_F(OASendWindow, EmptyTextOrNoReceiverSendsNothing)
{
    TfrmOASend w;
    w.show();
    // Each refusal is provoked alone: first a receiver without text, then text with the receivers
    // moved back. The order of the expected messages follows from this.
    click(w.btnOne);
    click(w.btnSend);
    QTest::keyClicks(w.memMsg, "x");
    click(w.btnBackAll);
    click(w.btnSend);
    EXPECT_EQ(boxes->messages(), (QStringList{"【发送内容】不能为空", "【信息接收员】不能为空"}));
    EXPECT_EQ(count("select count(*) from FZOAInfo"), 0);
}

TEST_F(OASendWindow, AMessageToOneselfIsClaimedByOnesOwnPoll)
{
    TfrmOASend w;
    w.show();
    click(w.btnOne);   // 001, the operator himself
    QTest::keyClicks(w.memMsg, "note");
    click(w.btnSend);
    // Claimed as "1" although the message was sent to 001.
    const QList<OAMessage> got = MessageService::claim(db(), "1");   // the number compares as a number
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.first().text, "note");
    // A claim hands a message out once. The full number is used here, so the empty result cannot
    // come from the shorter spelling.
    EXPECT_TRUE(MessageService::claim(db(), "001").isEmpty());
}

} // namespace

namespace {

TEST_F(OASendWindow, TheQueryOfMessagesNamesSenderAndReceiver)
{
    MessageService::send(Session{db(), "001", "001"}, {"002", "003"}, "s", "m");
    // Installed only if the descriptor is not yet registered, since another test in the same
    // process may have done it.
    if (!QueryDescriptorFor("TfrmQryOAMSG"))
        InstallQueryWindows();
    const QueryDescriptor* d = QueryDescriptorFor("TfrmQryOAMSG");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->dateField, QString("SendTime"));
    // The statement is stored in the database under the descriptor's moduleSql, with %s where the
    // filter goes; the receiver's name is then bound as a parameter.
    QString sql = ScalarQuery(db(), "select DataSql from XTSqlData where DataNo = ?", {d->moduleSql}).toString();
    sql.replace("%s", "ReceiveName = ? and SendTime >= current_date");
    // Two rows were sent, to B and C, so filtering on C must leave exactly one.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from (" + sql + ") q", {"C"}).toInt(), 1);
    // The sender's number 001 has to come out as that operator's name.
    EXPECT_EQ(ScalarQuery(db(), "select SendName from (" + sql + ") q", {"B"}).toString(), QString("系统管理员"));
}

} // namespace
