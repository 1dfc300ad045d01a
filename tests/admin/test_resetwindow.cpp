// The reset dialog through its ticks and buttons: the rule between the options, a
// reset with its safety backup and the pictures dropped after the commit, and the
// refusals.
#include "BackupService.h"
#include "BaseDataTest.h"
#include "GoodsPictures.h"
#include "IniFile.h"
#include "SysTemReset.h"
#include "TestHelpers.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// Fixture with one order and one picture file as witnesses: the order count tells whether the
// reset took effect, and the file whether the pictures were dropped.
class ResetWindow : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        // A global, so TearDown clears it again for the tests that follow.
        GDBName = accountDb;
        // Emptied before the test, so that the backups counted later are those of this test alone.
        QDir(BackupService::defaultFolder()).removeRecursively();
        ExecPlain(db(), "insert into JHOrder (OrderNo, OrderDate) values ('R-1', now())");
        picture = QDir(PictureFolder("JBGoodsPicture")).filePath("reset_test.jpg");
        // The content is no real picture; the tests look only at whether the file exists. It is
        // written and closed when f goes out of scope.
        QFile f(picture);
        f.open(QIODevice::WriteOnly);
        f.write("jpg");
    }
    void TearDown() override
    {
        // Removing a file that a successful reset has already dropped just returns false, so this
        // fits both outcomes.
        QFile::remove(picture);
        QDir(BackupService::defaultFolder()).removeRecursively();
        GDBName.clear();
        BaseDataTest::TearDown();
    }
    int count(const QString& sql) { return ScalarQuery(db(), sql).toInt(); }
    QString picture;
};

TEST_F(ResetWindow, KeepOpeningFollowsKeepBase)
{
    TfrmSysTemReset w;
    w.show();
    // Each step names the box to click and the state of chkKeepFirst expected after it. Ticking
    // keep base enables and ticks it, unticking disables and clears it, and the user box changes
    // nothing in either state.
    struct Step {
        QCheckBox* TfrmSysTemReset::*box;
        bool firstEnabled;
        bool firstChecked;
    } steps[] = {{&TfrmSysTemReset::chkKeepBase, true, true},
                 {&TfrmSysTemReset::chkKeepUser, true, true},
                 {&TfrmSysTemReset::chkKeepBase, false, false},
                 {&TfrmSysTemReset::chkKeepUser, false, false}};
    EXPECT_FALSE(w.chkKeepFirst->isEnabled());
    for (const Step& s : steps) {
        // A check box reacts on its mark and text, not on the empty space beside them, so the
        // click goes near the left edge at half height and not to the middle of the widget.
        QTest::mouseClick(w.*(s.box), Qt::LeftButton, {}, QPoint(5, (w.*(s.box))->height() / 2));
        EXPECT_EQ(w.chkKeepFirst->isEnabled(), s.firstEnabled);
        EXPECT_EQ(w.chkKeepFirst->isChecked(), s.firstChecked);
    }
}

TEST_F(ResetWindow, AResetKeepsASafetyBackupAndDropsThePicturesAfterTheCommit)
{
    TfrmSysTemReset w;
    w.show();
    QTest::mouseClick(w.chkKeepBase, Qt::LeftButton, {}, QPoint(5, w.chkKeepBase->height() / 2));
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    boxes->answerNext(mrYes);
    QTest::mouseClick(w.btnStart, Qt::LeftButton);
    EXPECT_EQ(boxes->messages().last(), QString("系统重建完毕!")) << s(boxes->messages().join('\n'));
    EXPECT_EQ(count("select count(*) from JHOrder"), 0);
    // The picture goes although base data is kept.
    EXPECT_FALSE(QFile::exists(picture));
    const QStringList backups = QDir(BackupService::defaultFolder()).entryList(QDir::Files);
    // Fatal, because the next check takes the first entry of the list.
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(BackupService::isBackupFile(QDir(BackupService::defaultFolder()).filePath(backups.first())));
}

TEST_F(ResetWindow, AFailedResetRollsBackWithThePicturesInPlace)
{
    // ResetBlocker refers to G1, so the goods cannot be deleted. No option is ticked below, which
    // means the reset does try to delete them.
    ExecPlain(db(), "create table ResetBlocker (GoodsNo varchar(20) references JBGoods (GoodsNo));"
                    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G1', 'G1', 'g');"
                    "insert into ResetBlocker values ('G1')");
    // The failure reads in the operator's language, its marks as that language writes them.
    for (const auto& [language, said] : {std::pair{0, "系统重建失败！出错原因："}, std::pair{1, "Rebuild System failed! Reason: "}}) {
        // Set before the window is built, so that its texts and its messages are in the same
        // language.
        GLanguageFlag = language;
        TfrmSysTemReset w;
        w.show();
        boxes->answerNext(mrYes);
        QTest::mouseClick(w.btnStart, Qt::LeftButton);
        EXPECT_TRUE(boxes->messages().last().startsWith(QString::fromUtf8(said))) << s(boxes->messages().last());
        // The order is back after each failure, so the second language starts from the same data
        // as the first.
        EXPECT_EQ(count("select count(*) from JHOrder"), 1);
        EXPECT_TRUE(QFile::exists(picture));
        EXPECT_TRUE(w.isVisible());
    }
    // The language is a global and would carry over into later tests.
    GLanguageFlag = 0;
}

TEST_F(ResetWindow, TheNotesInEnglishWriteEnglishMarks)
{
    GLanguageFlag = 1;
    TfrmSysTemReset w;
    w.show();
    QStringList notes;
    // The plain bracket is part of the check: a note opening with a full-width one would not be
    // collected, and the count of four would fail.
    for (const QLabel* l : w.findChildren<QLabel*>())
        if (l->text().startsWith('('))
            notes << l->text();
    // Set back before the assertions, since a failing ASSERT leaves the test at once.
    GLanguageFlag = 0;
    ASSERT_EQ(notes.size(), 4) << s(notes.join('\n'));
    EXPECT_EQ(notes.first(), QString("(1) Rebuilding the system deletes all data of the account set"));
    for (const QString& n : notes)
        EXPECT_FALSE(n.contains(QRegularExpression("[（）【】。：，]"))) << s(n);
}

TEST_F(ResetWindow, NoSystemUserNoReset)
{
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode, SystemFlag) values ('002', 'clerk', 0)");
    // The window takes the operator from these globals, so they are changed before it is built.
    GOperatorNo = "002";
    GOperatorCode = "clerk";
    TfrmSysTemReset w;
    w.show();
    QTest::mouseClick(w.btnStart, Qt::LeftButton);
    // The whole list is compared: the refusal is the one message, with no question before it.
    EXPECT_EQ(boxes->messages(), QStringList{"对不起，只有系统管理员有该权限！"});
    EXPECT_EQ(count("select count(*) from JHOrder"), 1);
}

} // namespace
