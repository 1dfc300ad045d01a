// Backup and restore through their dialogs: a round trip that ends the program, a
// file that is no backup, a declined disconnect, the safety backup, the main window's
// message poll around a restore, the rights checked by the service, and the file
// dialogs of "......." (where they open, their titles, the type and date columns they
// show, the name typed into them).
#include "BackupService.h"
#include "BackupWindows.h"
#include "BaseDataTest.h"
#include "Globals.h"
#include "IniFile.h"
#include "LoginService.h"
#include "PagedQueryModel.h"
#include "MainForm.h"
#include "ServerOps.h"
#include "SqlUtil.h"
#include "StartUp.h"
#include "TestHelpers.h"
#include "TestDatabases.h"
#include "DmBrim.h"
#include "FileDialogs.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QTest>
#include <ostream>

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

// The only user restores: the program's own connections to the set (the lists' read
// connection the login opens, another of its own) are no other user to ask about.
TEST_F(BackupWindows, TheOnlyUserIsNotAskedAboutTheProgramsOwnConnections)
{
    backUpTo("alone.dat");
    OpenListReadConnection();
    ASSERT_TRUE(PagedQueryModel::readConnectionOpen(db()));
    ScopedConnection own(db(), accountDb);
    ASSERT_TRUE(own.open());
    boxes->clear();
    restoreFrom("alone.dat");
    EXPECT_EQ(programEnds, 1) << s(boxes->messages().join('\n'));
    for (const QString& said : boxes->messages())
        EXPECT_FALSE(said.contains("其他用户")) << s(said);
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

// An operator without the restore's right is refused before anyone's work is ended:
// another user's connection stays, and nobody is asked about disconnecting it.
TEST_F(BackupWindows, AnOperatorWithoutTheRightEndsNobodysConnection)
{
    backUpTo("set3.dat");
    testsupport::LogInOperator(db(), "778", "clerk", false);
    testsupport::OwnConnection other(accountDb);
    ASSERT_TRUE(other.ok());
    boxes->clear();
    TfrmDataBaseRestore w;
    w.show();
    QTest::keyClicks(w.edtPath, "set3.dat");
    boxes->answerNext(mrYes);   // overwrite the set
    boxes->answerNext(mrYes);   // the default folder
    boxes->answerNext(mrYes);   // were the other user asked about, the answer would end it
    QTest::mouseClick(w.btnStart, Qt::LeftButton);
    EXPECT_EQ(programEnds, 0);
    ASSERT_FALSE(boxes->messages().isEmpty());
    EXPECT_EQ(boxes->messages().last(), NoRightText()) << s(boxes->messages().join('\n'));
    for (const QString& said : boxes->messages())
        EXPECT_FALSE(said.contains("其他用户")) << s(said);
    QSqlQuery alive(other.db());
    EXPECT_TRUE(alive.exec("select 1")) << s(alive.lastError().text());
}

// Another program connected under a database role of its own (a report tool, psql as
// another user): the program's role sees that session without its details, and still
// asks about it. Whether it may end it is the server's to say: with the role granted to
// the program's role the restore goes on; without, the operator reads in the program's
// words who can end it, and the set stays as it was.
struct OtherRoleCase {
    const char* name;
    bool grantedToProgram;   // the other role is granted to the program's role
};

void PrintTo(const OtherRoleCase& c, std::ostream* os)
{
    *os << c.name;
}

class OtherRoleRestore : public BackupWindows, public ::testing::WithParamInterface<OtherRoleCase> {
protected:
    void SetUp() override
    {
        BackupWindows::SetUp();
        // A role is made by the server's superuser, which the throw-away server trusts.
        QString host;
        int port = 0;
        testsupport::ServerHostPort(&host, &port);
        superuser = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("other_role_superuser"));
        superuser.setHostName(host);
        superuser.setPort(port);
        superuser.setUserName(QStringLiteral("postgres"));
        superuser.setDatabaseName(QStringLiteral("postgres"));
        if (!superuser.open())
            GTEST_SKIP() << "no superuser on the test server to make a second role: " << s(superuser.lastError().text());
        role = scratch.uniqueName(QStringLiteral("reporter"));
        ExecPlain(superuser, QStringLiteral("create role ") + QuoteIdent(role) + QStringLiteral(" login"));
        if (GetParam().grantedToProgram)
            ExecPlain(superuser, QStringLiteral("grant ") + QuoteIdent(role) + QStringLiteral(" to ")
                                     + QuoteIdent(testsupport::ServerUser()));
        reporter = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("other_role_reporter"));
        reporter.setHostName(host);
        reporter.setPort(port);
        reporter.setUserName(role);
        reporter.setDatabaseName(accountDb);
        reporter.setConnectOptions(QStringLiteral("application_name=report_tool"));
    }
    void TearDown() override
    {
        reporter.close();
        reporter = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other_role_reporter"));
        if (superuser.isOpen() && !role.isEmpty()) {
            QSqlQuery end(superuser);
            end.prepare(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where usename = ?"));
            end.addBindValue(role);
            end.exec();
            QSqlQuery(superuser).exec(QStringLiteral("drop role if exists ") + QuoteIdent(role));
        }
        superuser.close();
        superuser = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other_role_superuser"));
        BackupWindows::TearDown();
    }
    QSqlDatabase superuser, reporter;
    QString role;
};

TEST_P(OtherRoleRestore, IsAskedAboutAndEndedOrToldInTheProgramsWords)
{
    backUpTo("roles.dat");
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode) values ('902', 'after backup')");
    ASSERT_TRUE(reporter.open()) << s(reporter.lastError().text());
    boxes->clear();
    TfrmDataBaseRestore w;
    w.show();
    QTest::keyClicks(w.edtPath, "roles.dat");
    boxes->answerNext(mrYes);   // overwrite the set
    boxes->answerNext(mrYes);   // the default folder
    boxes->answerNext(mrYes);   // disconnect the other user
    QTest::mouseClick(w.btnStart, Qt::LeftButton);
    const QStringList said = boxes->messages();
    EXPECT_TRUE(said.contains(QStringLiteral("有其他用户正在使用该帐套，要还原数据库必须断开，连接确实要断开吗？")))
        << s(said.join('\n'));
    QSqlQuery alive(reporter);
    if (GetParam().grantedToProgram) {
        EXPECT_EQ(programEnds, 1) << s(said.join('\n'));
        EXPECT_EQ(count("select count(*) from JBUser where UserNo = '902'"), 0);
        EXPECT_FALSE(alive.exec("select 1"));
        return;
    }
    EXPECT_EQ(programEnds, 0);
    ASSERT_FALSE(said.isEmpty());
    EXPECT_EQ(said.last(), QStringLiteral("恢复数据失败！出错原因：") + OtherRoleSessionsText());
    EXPECT_EQ(db().databaseName(), accountDb);
    EXPECT_EQ(count("select count(*) from JBUser where UserNo = '902'"), 1);
    EXPECT_TRUE(alive.exec("select 1")) << s(alive.lastError().text());
    // The same words in English.
    const int language = GLanguageFlag;
    GLanguageFlag = 1;
    const QString english = OtherRoleSessionsText();
    GLanguageFlag = language;
    EXPECT_TRUE(english.startsWith(QStringLiteral("Other programs are connected to this account set under another database role")))
        << s(english);
}

INSTANTIATE_TEST_SUITE_P(Roles, OtherRoleRestore,
                         ::testing::Values(OtherRoleCase{"GrantedToTheProgramsRole", true},
                                           OtherRoleCase{"NotTheProgramsToEnd", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A backup cut short is told as damaged or incomplete, in the program's words: no
// text of the restore tool, no word of other users, the set as it was.
TEST_F(BackupWindows, ABackupCutShortIsToldAsDamagedAndLeavesTheSetAsItWas)
{
    backUpTo("whole.dat");
    const QString whole = QDir(BackupService::defaultFolder()).filePath("whole.dat");
    QFile in(whole);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray data = in.readAll();
    in.close();
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode) values ('902', 'kept')");
    for (const int percent : {95, 99}) {
        SCOPED_TRACE(percent);
        const QString name = QStringLiteral("cut%1.dat").arg(percent);
        QFile out(QDir(BackupService::defaultFolder()).filePath(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data.left(data.size() * percent / 100));
        out.close();
        boxes->clear();
        restoreFrom(name);
        EXPECT_EQ(programEnds, 0);
        EXPECT_EQ(db().databaseName(), accountDb);
        EXPECT_EQ(count("select count(*) from JBUser where UserNo = '902'"), 1);
        ASSERT_FALSE(boxes->messages().isEmpty());
        EXPECT_EQ(boxes->messages().last(), QString("恢复数据失败！备份文件已损坏或不完整"))
            << s(boxes->messages().join('\n'));
        for (const QString& m : boxes->messages()) {
            EXPECT_FALSE(m.contains("pg_restore")) << s(m);
            EXPECT_FALSE(m.contains("其他用户")) << s(m);
        }
    }
}

// A backup restored under a database name the server does not hold becomes a new
// account set, listed in the registry under the name given; the set in use is left alone.
TEST_F(BackupWindows, ABackupRestoresAsANewRegisteredAccountSet)
{
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode) values ('903', 'in backup')");
    backUpTo("source.dat");
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode) values ('902', 'after backup')");
    const QString file = QDir(BackupService::defaultFolder()).filePath("source.dat");
    const Session admin{db(), "001", "001"};
    struct NewSet {
        QString account;
        QString database;
        bool byName;   // restoreAsNew; else restore() onto a database not there yet
    };
    const QList<NewSet> sets{{QStringLiteral("恢复的帐套"), accountDb + QStringLiteral("_copy1"), true},
                             {accountDb + QStringLiteral("_copy2"), accountDb + QStringLiteral("_copy2"), false}};
    for (const NewSet& n : sets) {
        SCOPED_TRACE(qPrintable(n.database));
        boxes->clear();
        const BackupService::Result r = n.byName ? BackupService::restoreAsNew(admin, n.account, n.database, file)
                                                 : BackupService::restore(admin, n.database, file);
        EXPECT_EQ(r, BackupService::Result::Done) << s(boxes->messages().join('\n'));
        {
            testsupport::OwnConnection copy(n.database);
            ASSERT_TRUE(copy.ok());
            EXPECT_EQ(ScalarQuery(copy.db(), "select count(*) from JBUser where UserNo = '903'").toInt(), 1);
            EXPECT_EQ(ScalarQuery(copy.db(), "select count(*) from JBUser where UserNo = '902'").toInt(), 0);
        }
        testsupport::OwnConnection registry(registryDb);
        ASSERT_TRUE(registry.ok());
        EXPECT_EQ(ScalarQuery(registry.db(), "select AccountName from AccountInfo where DBName = ?", {n.database}).toString(),
                  n.account);
    }
    // The set in use keeps its own rows; no safety backup was asked for a set that was not there.
    EXPECT_EQ(count("select count(*) from JBUser where UserNo = '902'"), 1);
    EXPECT_EQ(backupFolder(), QStringList{"source.dat"});
    // A name the registry holds already is refused, and no database is made for it.
    boxes->clear();
    EXPECT_EQ(BackupService::restoreAsNew(admin, QStringLiteral("恢复的帐套"), accountDb + QStringLiteral("_copy3"), file),
              BackupService::Result::NameRefused);
    ScopedConnection maint(db(), MaintenanceDBName());
    ASSERT_TRUE(maint.open());
    EXPECT_FALSE(DatabaseExists(maint.db(), accountDb + QStringLiteral("_copy3")));
    for (const NewSet& n : sets)
        QSqlQuery(maint.db()).exec(QStringLiteral("drop database ") + QuoteIdent(n.database) + QStringLiteral(" with (force)"));
}

TEST_F(BackupWindows, TheServiceChecksTheRights)
{
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode, SystemFlag) values ('002', 'clerk', 0)");
    Session clerk{db(), "002", "clerk"};
    EXPECT_EQ(BackupService::backup(clerk, accountDb, "x.dat"), BackupService::Result::NoRight);
    EXPECT_EQ(BackupService::restore(clerk, accountDb, "x.dat"), BackupService::Result::NoRight);
    EXPECT_TRUE(backupFolder().isEmpty());
}

// What a file dialog of "......." showed: the folder it opened in, and for each entry of
// that folder its type and whether its size and date show whole.
struct BackupDialogSeen {
    bool shown = false;
    QString title;
    QString folder;
    QMap<QString, QString> types;
    QMap<QString, QString> dates;   // as the view shows them
    QStringList cutTexts;   // sizes and dates not shown whole
};

BackupDialogSeen browseBackupFolder(TfrmBackUpBase& w)
{
    BackupDialogSeen seen;
    QTimer::singleShot(0, &w, [&seen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen.shown = true;
        seen.title = dialog->windowTitle();
        seen.folder = dialog->directory().absolutePath();
        auto* model = dialog->findChild<QFileSystemModel*>();
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (model && view) {
            WaitForFolderListed(model, seen.folder);
            const QModelIndex root = model->index(seen.folder);
            // A text shows whole when its cell is as wide as the view would make it and
            // lies inside the part of the view the dialog shows.
            for (int r = 0; r < model->rowCount(root); ++r) {
                const QString name = model->index(r, 0, root).data().toString();
                seen.types.insert(name, model->index(r, 2, root).data().toString());
                for (int column : {1, 3}) {
                    QModelIndex cell = model->index(r, column, root);
                    const QString text = cell.data().toString();
                    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(view->model()))
                        cell = proxy->mapFromSource(cell);
                    if (column == 3)
                        seen.dates.insert(name, cell.data().toString());
                    const QRect rect = view->visualRect(cell);
                    if (rect.width() < view->sizeHintForIndex(cell).width() || rect.right() > view->viewport()->width())
                        seen.cutTexts << name + QLatin1Char(' ') + text;
                }
            }
        }
        dialog->reject();
    });
    QTest::mouseClick(w.btnBrowse, Qt::LeftButton);
    return seen;
}

// The dialogs open where the last backup was saved, else in the user's documents; in
// Chinese a folder's type is Chinese and no size or date is cut short.
TEST_F(BackupWindows, TheFileDialogsOpenWhereTheLastBackupWasSaved)
{
    // Chinese as the program starts in it: Qt's own texts and dates in Chinese too.
    LoadQtTranslations(0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = GIniFileName;
    GIniFileName = dir.filePath(QStringLiteral("ConfigServer.ini"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("saved/inner")));
    const QString saved = dir.filePath(QStringLiteral("saved"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString firstFolder = QFileInfo(QFileInfo(documents).isDir() ? documents : QDir::homePath()).absoluteFilePath();
    {
        TfrmBackUp w;
        w.show();
        const BackupDialogSeen first = browseBackupFolder(w);
        ASSERT_TRUE(first.shown);
        EXPECT_EQ(first.title, QString("保存文件"));
        EXPECT_EQ(first.folder, firstFolder);
        // A backup saved: the next dialog opens in its folder.
        QTest::keyClicks(w.edtPath, QDir(saved).filePath(QStringLiteral("set.dat")));
        QTest::mouseClick(w.btnStart, Qt::LeftButton);
        ASSERT_EQ(boxes->messages().last(), QString("备份数据成功！"));
        const BackupDialogSeen next = browseBackupFolder(w);
        ASSERT_TRUE(next.shown);
        EXPECT_EQ(next.folder, QFileInfo(saved).absoluteFilePath());
        EXPECT_EQ(next.types.value(QStringLiteral("inner")), QString("文件夹"));
        EXPECT_EQ(next.types.value(QStringLiteral("set.dat")), QString("dat 文件"));
        // The date as Chinese writes it, not the machine's locale.
        const QDateTime savedAt = QFileInfo(QDir(saved).filePath(QStringLiteral("set.dat"))).lastModified();
        EXPECT_EQ(next.dates.value(QStringLiteral("set.dat")),
                  QLocale(QLocale::Chinese, QLocale::China).toString(savedAt, QLocale::ShortFormat));
        EXPECT_TRUE(next.cutTexts.isEmpty()) << next.cutTexts.join(QLatin1Char('|')).toStdString();
    }
    // The restore looks for a backup there too.
    TfrmDataBaseRestore restore;
    restore.show();
    const BackupDialogSeen opened = browseBackupFolder(restore);
    EXPECT_EQ(opened.folder, QFileInfo(saved).absoluteFilePath());
    EXPECT_EQ(opened.title, QString("打开文件"));
    GIniFileName = ini;
    LoadQtTranslations(1);
}

// The name typed into the backup's file dialog gets the extension ".dat" only when it
// does not end with it already; in English the title's words stand apart.
TEST_F(BackupWindows, TheFileDialogAddsTheExtensionOnlyWhenItIsMissing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = GIniFileName;
    GIniFileName = dir.filePath(QStringLiteral("ConfigServer.ini"));
    WriteIniString(GIniFileName, QStringLiteral("BackUp"), QStringLiteral("LastFolder"), dir.path());
    const int language = GLanguageFlag;
    const struct {
        const char* typed;
        const char* path;   // in the path edit, in the dialog's folder
        int language;
        const char* title;
    } cases[] = {
        {"walk6bk.dat", "walk6bk.dat", 0, "保存文件"},
        {"walk6bk", "walk6bk.dat", 0, "保存文件"},
        {"WALK6BK.DAT", "WALK6BK.DAT", 1, "Save File"},
        {"walk6bk.dat.bak", "walk6bk.dat.bak.dat", 1, "Save File"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        GLanguageFlag = c.language;
        TfrmBackUp w;
        w.show();
        QString title;
        QTimer::singleShot(0, &w, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) {
                dialog->reject();
                return;
            }
            QTest::keyClicks(name, QString::fromUtf8(c.typed));
            QTest::keyClick(name, Qt::Key_Return);
        });
        QTest::mouseClick(w.btnBrowse, Qt::LeftButton);
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        EXPECT_EQ(w.edtPath->text(), QDir(dir.path()).filePath(QString::fromUtf8(c.path)));
    }
    GLanguageFlag = language;
    GIniFileName = ini;
}

} // namespace
