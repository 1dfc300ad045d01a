// Backup and restore through their dialogs: a round trip that ends the program, a
// file that is no backup, a declined disconnect, the safety backup, the main window's
// message poll around a restore, and the rights checked by the service.
#include "BackupService.h"
#include "BackupWindows.h"
#include "BaseDataTest.h"
#include "Globals.h"
#include "IniFile.h"
#include "MainForm.h"
#include "TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

namespace {

class BackupWindows : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        GDBName = accountDb;
        QDir(BackupService::defaultFolder()).removeRecursively();
        TfrmDataBaseRestore::endProgram() = [this] { ++programEnds; };
    }
    void TearDown() override
    {
        TfrmDataBaseRestore::endProgram() = [] {};
        QDir(BackupService::defaultFolder()).removeRecursively();
        GDBName.clear();
        BaseDataTest::TearDown();
    }
    int count(const QString& sql) { return ScalarQuery(db(), sql).toInt(); }
    QStringList backupFolder() { return QDir(BackupService::defaultFolder()).entryList(QDir::Files, QDir::Name); }
    void backUpTo(const QString& name)
    {
        TfrmBackUp w;
        w.show();
        QTest::keyClicks(w.edtPath, name);
        boxes->answerNext(mrYes);   // a bare name goes to the default folder
        QTest::mouseClick(w.btnStart, Qt::LeftButton);
    }
    void restoreFrom(const QString& name)
    {
        TfrmDataBaseRestore w;
        w.show();
        QTest::keyClicks(w.edtPath, name);
        boxes->answerNext(mrYes);   // overwrite the set
        boxes->answerNext(mrYes);   // the default folder
        QTest::mouseClick(w.btnStart, Qt::LeftButton);
    }
    int programEnds = 0;
};

TEST_F(BackupWindows, RoundTripRestoresTheBackedUpRowsAndEndsTheProgram)
{
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode) values ('903', 'in backup')");
    backUpTo("set1.dat");
    EXPECT_EQ(boxes->messages().last(), QString("备份数据成功！"));
    EXPECT_EQ(backupFolder(), QStringList{"set1.dat"});   // no temporary file left
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode) values ('902', 'after backup')");
    boxes->clear();
    restoreFrom("set1.dat");
    EXPECT_EQ(programEnds, 1) << s(boxes->messages().join('\n'));
    EXPECT_EQ(db().databaseName(), accountDb);
    EXPECT_EQ(count("select count(*) from JBUser where UserNo = '902'"), 0);
    EXPECT_EQ(count("select count(*) from JBUser where UserNo = '903'"), 1);
    // The set as it was before the restore is kept beside the backup.
    const QStringList files = backupFolder();
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files.last().startsWith(accountDb + "_before_restore_")) << s(files.join(','));
}

TEST_F(BackupWindows, AFileThatIsNoBackupLeavesTheSetAsItWas)
{
    QFile f(QDir(BackupService::defaultFolder()).filePath("junk.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a backup");
    f.close();
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode) values ('902', 'kept')");
    restoreFrom("junk.dat");
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(db().databaseName(), accountDb);
    EXPECT_EQ(count("select count(*) from JBUser where UserNo = '902'"), 1);
    EXPECT_EQ(boxes->messages().last(), QString("恢复数据失败！该文件不是备份文件"));
}

TEST_F(BackupWindows, TheMessagePollRunsOnAfterAFailedRestoreAndStopsForTheProgramEnd)
{
    backUpTo("poll.dat");
    QFile f(QDir(BackupService::defaultFolder()).filePath("junk.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a backup");
    f.close();
    const bool useOA = GUseOA;
    GUseOA = true;
    {
        TfrmMain main;
        main.show();
        ASSERT_TRUE(main.Timer1->isActive());
        boxes->clear();
        restoreFrom("junk.dat");
        EXPECT_EQ(boxes->messages().last(), QString("恢复数据失败！该文件不是备份文件"));
        EXPECT_EQ(programEnds, 0);
        EXPECT_TRUE(main.Timer1->isActive());

        restoreFrom("poll.dat");
        EXPECT_EQ(programEnds, 1) << s(boxes->messages().join('\n'));
        // The set was replaced under it: no poll until the program ends.
        EXPECT_FALSE(main.Timer1->isActive());
        main.Timer1->stop();
    }
    GUseOA = useOA;
}

TEST_F(BackupWindows, AFailedBackupKeepsTheOlderGoodFile)
{
    backUpTo("keep.dat");
    const QString file = QDir(BackupService::defaultFolder()).filePath("keep.dat");
    const qint64 size = QFileInfo(file).size();
    ASSERT_GT(size, 0);
    GDBName = "no_such_database";
    boxes->clear();
    backUpTo("keep.dat");
    EXPECT_EQ(boxes->messages().last(), QString("备份数据失败！"));
    EXPECT_EQ(QFileInfo(file).size(), size);
    EXPECT_TRUE(BackupService::isBackupFile(file));
    EXPECT_EQ(backupFolder(), QStringList{"keep.dat"});
}

TEST_F(BackupWindows, ADeclinedDisconnectLeavesTheSetUntouched)
{
    backUpTo("set2.dat");
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode) values ('902', 'kept')");
    testsupport::OwnConnection other(accountDb);
    ASSERT_TRUE(other.ok());
    boxes->clear();
    TfrmDataBaseRestore w;
    w.show();
    QTest::keyClicks(w.edtPath, "set2.dat");
    boxes->answerNext(mrYes);
    boxes->answerNext(mrYes);
    boxes->answerNext(mrNo);   // do not disconnect the other user
    QTest::mouseClick(w.btnStart, Qt::LeftButton);
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(db().databaseName(), accountDb);
    EXPECT_EQ(count("select count(*) from JBUser where UserNo = '902'"), 1);
    EXPECT_EQ(boxes->messages().last(), QString("恢复数据失败！可能有其他用户正在使用该帐套"));
}

TEST_F(BackupWindows, TheServiceChecksTheRights)
{
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode, SystemFlag) values ('002', 'clerk', 0)");
    Session clerk{db(), "002", "clerk"};
    EXPECT_EQ(BackupService::backup(clerk, accountDb, "x.dat"), BackupService::Result::NoRight);
    EXPECT_EQ(BackupService::restore(clerk, accountDb, "x.dat"), BackupService::Result::NoRight);
    EXPECT_TRUE(backupFolder().isEmpty());
}

} // namespace
