/*
 * Runs the account-set code against a live PostgreSQL server, from program start through login,
 * lost connections, creation, deletion and options to the server and organisation settings. The
 * Accounts fixture gives a test its own settings and password files, and the later fixtures add
 * users or parameter rows to it, except the organisation code checks, which need no database.
 * Tests call the free functions directly, queue answers for message boxes beforehand and read the
 * recorded boxes afterwards. Results are then checked in three places: the registry table
 * AccountInfo, the connected account set, and the G... globals that a login fills. Since globals
 * and environment outlive a test, SetUp and TearDown set and reset them.
 */
#include "AccountRegistry.h"
#include "DbError.h"
#include "Globals.h"
#include "IniFile.h"
#include "LoginService.h"
#include "MessageBox.h"
#include "Organ.h"
#include "ServerOps.h"
#include "SqlUtil.h"
#include "StartUp.h"
#include "InjectionStrings.h"
#include "TestServer.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <thread>
#include <gtest/gtest.h>
#include "TestHelpers.h"

using testsupport::AccountSetTest;

namespace {

// A workstation of its own for every test: settings file and password file in a
// temporary folder, the server of the test run in its settings.
class Accounts : public AccountSetTest {
protected:
    // Besides the two files it supplies paths that do not exist, for servers that cannot be
    // reached, and a folder without a template. The directory goes away with the fixture.
    QTemporaryDir tmp;
    // Databases that TearDown must drop. Tests add a name before they create the database, so that
    // a failed assertion in between still leaves nothing behind.
    QStringList madeDatabases;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        // libpq reads passwords from the file named by PGPASSFILE, so the tests neither use nor
        // change the password file of whoever runs them.
        qputenv("PGPASSFILE", tmp.filePath(QStringLiteral("pgpass")).toLocal8Bit());
        GIniFileName = tmp.filePath(QStringLiteral("ConfigServer.ini"));
        WriteIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("servername"), testsupport::ServerName());
        WriteIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("adm"), testsupport::ServerUser());
        // The chosen folder outlives a test, so the choice is cleared here and again in TearDown.
        SetAccountTemplateFolder({});
    }

    void TearDown() override
    {
        SetAccountTemplateFolder({});
        // A test may end with the connection closed, as the stopped-server test does, and the
        // clean-up below works from db().
        if (!dm->PADOConnetion1.isOpen())
            testsupport::Connect(db(), accountDb);
        {
            // PostgreSQL does not drop the database a session is connected to, so the drops run
            // from the maintenance database. The surrounding block closes this connection before
            // the base class tears down.
            ScopedConnection maint(db(), MaintenanceDBName());
            if (maint.open())
                for (const QString& name : madeDatabases + QStringList{DefaultAccountDBName()})
                    if (DatabaseExists(maint.db(), name))
                        QSqlQuery(maint.db()).exec(QStringLiteral("drop database if exists ") + QuoteIdent(name)
                                               + QStringLiteral(" with (force)"));
        }
        qunsetenv("PGPASSFILE");
        GIniFileName.clear();
        AccountSetTest::TearDown();
    }

    QSqlDatabase registry()
    {
        QSqlDatabase r = QSqlDatabase::cloneDatabase(db(), QStringLiteral("reg_%1").arg(quintptr(this)));
        r.setDatabaseName(registryDb);
        r.open();
        return r;
    }
    // The condition goes into the statement as plain text, so pass only literals written in the
    // test. Without an argument the condition 1=1 counts the whole registry.
    int registryCount(const QString& where = QStringLiteral("1=1"))
    {
        RegistryLink reg;
        return ScalarQuery(reg.db(), QStringLiteral("select count(*) from AccountInfo where ") + where).toInt();
    }
    // Writes the registry row only and creates no database. Several tests rely on that and
    // register names that do not exist on the server.
    void addRegistryRow(int no, const QString& name, const QString& dbName, int versionFlag)
    {
        RegistryLink reg;
        ExecQuery(reg.db(), QStringLiteral("insert into AccountInfo(AccountNo, AccountName, DBName, VersionFlag) "
                                           "values (?,?,?,?)"),
                  {no, name, dbName, versionFlag});
    }
    bool serverHas(const QString& name) { return DatabaseExists(db(), name); }
    // Counts in whichever database db() is connected to at the moment. After SelectAccountSet that
    // is the newly entered set, not the fixture's.
    int logLines(const QString& text)
    {
        return ScalarQuery(db(), QStringLiteral("select count(*) from XTUserLog where ActionContent = ?"), {text}).toInt();
    }
    // Hooks for a start without windows. The list is captured as a pointer, so it must outlive the
    // returned hooks.
    StartUpHooks loginAlways(QList<int>* pages)
    {
        StartUpHooks h;
        h.splashPauseMs = 0;
        // Notes which page the start wanted to open, then returns true as a successful login
        // would.
        h.accountDialog = [pages](int page) {
            pages->append(page);
            return true;
        };
        // This login enters no account set: there is no schema to upgrade.
        h.updateOldAccount = [](QWidget*) { return int(kUpgradeNothing); };
        return h;
    }
};

// ---- start-up and the default account set ------------------------------------

TEST_F(Accounts, FirstStartCreatesExactlyOneDefaultSetAndASecondStartNone)
{
    // The test is about creating the default set, so one that already exists on the server would
    // make the result meaningless.
    ASSERT_FALSE(serverHas(DefaultAccountDBName())) << "a default account set is left over on the test server";
    QList<int> pages;
    ASSERT_TRUE(IniMain(nullptr, loginAlways(&pages)));
    EXPECT_EQ(pages, QList<int>{kAccountPage});
    EXPECT_TRUE(boxes->asked.isEmpty()) << s(boxes->messages().join('\n'));
    ASSERT_EQ(registryCount(), 1);
    const QSqlRecord row = ReadAccountRowByDB(QStringLiteral("Vosk3"));
    // The registry was empty, so the first set gets number 1.
    EXPECT_EQ(row.value(QStringLiteral("AccountNo")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("VersionFlag")).toInt(), 3);
    EXPECT_EQ(row.value(QStringLiteral("PosFlag")).toInt(), 0);
    EXPECT_EQ(row.value(QStringLiteral("AccountName")).toString(), GAppTitle + QStringLiteral("(默认帐套)"));
    EXPECT_TRUE(serverHas(QStringLiteral("Vosk3")));

    // On the second start the row from the first one is found, and the count stays at 1.
    ASSERT_TRUE(IniMain(nullptr, loginAlways(&pages)));
    EXPECT_EQ(registryCount(), 1);
}

TEST_F(Accounts, StartWithoutLoginFails)
{
    // A row with version flag 3 keeps the start from making a default set, so the refused login
    // alone decides the result.
    addRegistryRow(1, QStringLiteral("a"), accountDb, 3);
    StartUpHooks h;
    h.splashPauseMs = 0;
    h.accountDialog = [](int) { return false; };
    EXPECT_FALSE(IniMain(nullptr, h));
}

TEST_F(Accounts, UnreachableServerAsksAndOpensTheServerPage)
{
    // libpq takes a host that begins with a slash as a socket directory. A path that does not
    // exist therefore fails at once, with no name lookup and no network timeout.
    WriteIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("servername"), tmp.filePath(QStringLiteral("nosuch")));
    QList<int> pages;
    // Queued before the start, because the question comes up inside IniMain. After No the start
    // goes on to the server page, and its result is still true since the dialog hook reports
    // success.
    boxes->answerNext(mrNo);
    EXPECT_TRUE(IniMain(nullptr, loginAlways(&pages)));
    EXPECT_EQ(pages, QList<int>{kServerPage});
    ASSERT_EQ(boxes->asked.size(), 1);
    EXPECT_EQ(boxes->asked[0].kind, mbkQuestion);
}

// One registry row that is enough by itself to stop the default set from being made.
struct BlockingRow {
    const char* name;
    const char* accountName;   // empty: the default account name
    const char* dbName;        // empty: the default database name
    // The default set itself carries 3. Rows with 2 do not appear in ListAccountSets, yet they
    // block when one of their names matches a default.
    int versionFlag;
};

// Accounts is already a test fixture, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class DefaultSetBlocked : public Accounts, public ::testing::WithParamInterface<BlockingRow> {};

TEST_P(DefaultSetBlocked, NoDefaultSetIsMade)
{
    const BlockingRow c = GetParam();
    // The dereference looks at the first character, so an empty string selects the default. The
    // second case, for example, registers "old books" with the default database name and flag 2.
    addRegistryRow(7, *c.accountName ? QString::fromUtf8(c.accountName) : DefaultAccountName(),
                   *c.dbName ? QString::fromUtf8(c.dbName) : DefaultAccountDBName(), c.versionFlag);
    CreateDemoAccount();
    // The count of 1 is the blocking row itself; a default set would make it 2.
    EXPECT_EQ(registryCount(), 1) << c.name;
    EXPECT_FALSE(serverHas(DefaultAccountDBName())) << c.name;
    EXPECT_TRUE(boxes->asked.isEmpty()) << c.name;
}

// In the first case neither name is a default, so flag 3 alone blocks, even though the database is
// gone. The other two have flag 2 and block through one matching name each.
INSTANTIATE_TEST_SUITE_P(Rows, DefaultSetBlocked, ::testing::Values(
    BlockingRow{"version3_database_gone", "old books", "gone_database", 3},
    BlockingRow{"default_database_name_other_version", "old books", "", 2},
    BlockingRow{"default_account_name_other_version", "", "elsewhere", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Accounts, MissingTemplateMakesNoDefaultSetAndSaysNothing)
{
    // The temporary folder holds no template. CreateAccountSet reports that with an error box,
    // while the default set made at start-up is skipped silently.
    SetAccountTemplateFolder(tmp.path());
    CreateDemoAccount();
    EXPECT_EQ(registryCount(), 0);
    EXPECT_FALSE(serverHas(DefaultAccountDBName()));
    EXPECT_TRUE(boxes->asked.isEmpty());
}

TEST_F(Accounts, MissingRegistryTableIsMadeFromTheScript)
{
    { RegistryLink reg; ExecPlain(reg.db(), QStringLiteral("drop table AccountInfo")); }
    SetAccountTemplateFolder(tmp.path());   // keep it to the registry
    CreateDemoAccount();
    RegistryLink reg;
    // PostgreSQL folds unquoted names to lower case, so the table created as AccountInfo is looked
    // up as accountinfo.
    EXPECT_TRUE(DBObjectExists(reg.db(), {}, QStringLiteral("accountinfo")));
}

// A registry made by an earlier build has no columns for the menu branches: the start
// adds them, defaulting to off, and keeps the rows and options it holds.
TEST_F(Accounts, RegistryOfAnEarlierBuildGetsTheBranchColumns)
{
    {
        RegistryLink reg;
        for (const char* c : {"UseProduce", "UseCRM", "UseReturnOrder"})
            ExecPlain(reg.db(), QStringLiteral("alter table AccountInfo drop column ") + QLatin1String(c));
        // PosFlag and USeOA are set to 1 so that kept values can be told from freshly defaulted
        // zeros.
        ExecQuery(reg.db(), QStringLiteral("insert into AccountInfo(AccountNo, AccountName, DBName, VersionFlag, PosFlag, USeOA) "
                                           "values (7, 'old books', 'old_db', 3, 1, 1)"));
    }
    SetAccountTemplateFolder(tmp.path());   // keep it to the registry
    CreateDemoAccount();
    CreateDemoAccount();   // a second start finds everything in place
    const QSqlRecord row = ReadAccountRow(7);
    ASSERT_FALSE(row.isEmpty());
    for (const char* c : {"UseProduce", "UseCRM", "UseReturnOrder"}) {
        // Must come before the value check: QSqlRecord gives an invalid value for a missing
        // column, and that converts to 0, which the next line would accept.
        ASSERT_TRUE(row.contains(QLatin1String(c))) << c;
        EXPECT_EQ(row.value(QLatin1String(c)).toInt(), 0) << c;
    }
    EXPECT_EQ(row.value(QStringLiteral("PosFlag")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("USeOA")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("AccountName")).toString(), QStringLiteral("old books"));
}

TEST_F(Accounts, LayByGoodsIsAddedOnceAndAnExistingOneIsKept)
{
    // The goods number starts with the organisation code: 1111 followed by 000001 gives the
    // 1111000001 expected below.
    GOrgDptNo = QStringLiteral("1111");
    auto count = [&](const QString& where) {
        return ScalarQuery(db(), QStringLiteral("select count(*) from JBGoods where ") + where).toInt();
    };
    EnsureLayByGoods();
    EnsureLayByGoods();
    EXPECT_EQ(count(QStringLiteral("GoodsName = 'LayBy'")), 1);
    EXPECT_EQ(count(QStringLiteral("GoodsCode = 'LayBy001' and BarCode = 'LayBy001' and StoreFlag = 1 and "
                                   "coalesce(StopFlag,0) = 0 and GoodsNo = '1111000001'")), 1);
    // With the code changed, the next call still adds no second LayBy row, so a goods code edited
    // by a user does not lead to a duplicate.
    ExecPlain(db(), QStringLiteral("update JBGoods set GoodsCode = 'X9' where GoodsName = 'LayBy'"));
    EnsureLayByGoods();
    EXPECT_EQ(count(QStringLiteral("GoodsName = 'LayBy'")), 1);
}

// ---- operator login ----------------------------------------------------------

struct LoginCase {
    const char* name;
    const char* user;
    const char* password;
    const char* box;   // empty: the login succeeds
};

// Adds three operators to the account set, next to the administrator it already has.
class Login : public Accounts, public ::testing::WithParamInterface<LoginCase> {
protected:
    void SetUp() override
    {
        Accounts::SetUp();
        // The clerk can log in, 102 has a correct hash but is stopped, and 103 holds its password
        // as plain text instead of a crypt hash.
        ExecQuery(db(), QStringLiteral("insert into JBUser(UserNo, UserCode, UserName, PassWord, SystemFlag, StopFlag) "
                                       "values ('101','101','clerk',crypt('pw1',gen_salt('bf')),0,0), "
                                       "('102','102','gone',crypt('pw2',gen_salt('bf')),0,1), "
                                       "('103','103','plain','pw3',0,0)"));
    }
};

TEST_P(Login, ChecksNameAndPasswordAgainstTheHash)
{
    const LoginCase c = GetParam();
    OperatorIdentity who;
    const bool ok = CheckOPerator(QString::fromUtf8(c.user), QString::fromUtf8(c.password), &who);
    // An empty expected box stands for success, so no box may appear and the identity must be
    // filled. Otherwise exactly one error box with the expected text is required.
    if (!*c.box) {
        EXPECT_TRUE(ok) << c.name << s(boxes->messages().join('\n'));
        EXPECT_TRUE(boxes->asked.isEmpty()) << c.name;
        EXPECT_FALSE(who.userNo.isEmpty());
    } else {
        EXPECT_FALSE(ok) << c.name;
        ASSERT_EQ(boxes->asked.size(), 1) << c.name;
        EXPECT_EQ(boxes->asked[0].kind, mbkError) << c.name;
        EXPECT_EQ(s(boxes->asked[0].message), c.box) << c.name;
    }
}

const char* const kWrongUser = "【用户名】不正确！";
const char* const kWrongPassword = "您输入的密码不正确";

// Blanks around name and password are cut, so " clerk " with "  pw1 " gets in. For the clerk "pw2"
// is wrong although it is another user's password. A stopped user gets the same message as an
// unknown one. The password of 103 equals the stored text and is still refused, because the stored
// value is compared as a hash.
INSTANTIATE_TEST_SUITE_P(Cases, Login, ::testing::Values(
    LoginCase{"admin_empty_password", "系统管理员", "", ""},
    LoginCase{"admin_wrong_password", "系统管理员", "x", kWrongPassword},
    LoginCase{"clerk_blanks_cut", " clerk ", "  pw1 ", ""},
    LoginCase{"clerk_wrong_password", "clerk", "pw2", kWrongPassword},
    LoginCase{"unknown_user", "nobody", "", kWrongUser},
    LoginCase{"stopped_user", "gone", "pw2", kWrongUser},
    LoginCase{"injection_as_name", "' or '1'='1", "' or '1'='1", kWrongUser},
    LoginCase{"injection_as_password", "clerk", "' or '1'='1", kWrongPassword},
    LoginCase{"plain_stored_password_never_matches", "plain", "pw3", kWrongPassword}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Login, LoginFillsTheStateAndLogsOnlyWithAnOrganisationCode)
{
    OperatorIdentity who;
    ASSERT_TRUE(CheckOPerator(QStringLiteral("系统管理员"), {}, &who));
    // Without an organisation code the login fills the globals but writes no log line; the zero
    // count below shows it.
    GOrgDptNo.clear();
    ApplyOperatorLogin(who);
    EXPECT_EQ(GOperatorNo, QStringLiteral("001"));
    EXPECT_EQ(GOperatorName, QStringLiteral("系统管理员"));
    // The administrator's filter is a condition that holds for all rows. The clerk's, further
    // down, contains the user number 101 between two P.
    EXPECT_EQ(GClientRightFilter, QStringLiteral(" 1=1 "));
    EXPECT_EQ(logLines(QStringLiteral("登陆系统")), 0);

    ASSERT_TRUE(CheckOPerator(QStringLiteral("clerk"), QStringLiteral("pw1"), &who));
    GOrgDptNo = QStringLiteral("1111");
    ApplyOperatorLogin(who);
    EXPECT_EQ(GOperatorName, QStringLiteral("clerk"));
    EXPECT_TRUE(GClientRightFilter.contains(QStringLiteral("P101P")));
    // The count covers both logins, so 1 means that only the one with an organisation code was
    // logged.
    EXPECT_EQ(logLines(QStringLiteral("登陆系统")), 1);
}

TEST_F(Login, HostileInputIsPlainDataEverywhere)
{
    // Taken before the loop, so that a text which ran as SQL and added or removed users would show
    // up in the comparison at the end.
    const int users = ScalarQuery(db(), QStringLiteral("select count(*) from JBUser")).toInt();
    for (const QString& text : testsupport::InjectionStrings()) {
        boxes->clear();
        EXPECT_FALSE(CheckOPerator(text, text, nullptr)) << s(text);
        EXPECT_FALSE(CheckOPerator(QStringLiteral("clerk"), text, nullptr)) << s(text);
        EXPECT_FALSE(CheckAdminOperator(QStringLiteral("系统管理员"), text)) << s(text);
        EXPECT_FALSE(CheckAdminOperator(text, text)) << s(text);
        // The prefixes keep the rules on empty names, leading digits and the Demo prefix out of
        // play, so acceptance shows that the text itself is treated as an ordinary name.
        EXPECT_TRUE(CheckAccount(QStringLiteral("New ") + text, QStringLiteral("n") + text)) << s(text);
    }
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select count(*) from JBUser")).toInt(), users);
    // CheckAccount judges names without storing them, so the accepted ones leave no row.
    EXPECT_EQ(registryCount(), 0);
}

TEST_F(Login, AdministratorCheckRefusesOthers)
{
    // The clerk's password is correct here; the refusal comes from who the operator is.
    EXPECT_FALSE(CheckAdminOperator(QStringLiteral("clerk"), QStringLiteral("pw1")));
    // value(0) yields an empty string when no box was shown, so the test fails with a readable
    // difference instead of reading past the list.
    EXPECT_EQ(s(boxes->messages().value(0)), "对不起，只有系统管理员有该权限！");
    boxes->clear();
    EXPECT_FALSE(CheckAdminOperator(QStringLiteral("系统管理员"), QStringLiteral("' or '1'='1")));
    EXPECT_EQ(s(boxes->messages().value(0)), kWrongPassword);
    boxes->clear();
    // A single blank is cut to nothing and so matches the administrator's empty password.
    EXPECT_TRUE(CheckAdminOperator(QStringLiteral("系统管理员"), QStringLiteral(" ")));
    EXPECT_TRUE(boxes->asked.isEmpty());
}

// ---- the exit question and the lost connection ---------------------------------

TEST_F(Accounts, ExitQuestionNoKeepsRunningAndLogsNothing)
{
    GOperatorNo = QStringLiteral("001");
    boxes->answerNext(mrNo);
    EXPECT_FALSE(AskExitQuestion());
    EXPECT_EQ(s(boxes->messages().value(0)), "你真的要退出系统吗？");
    EXPECT_EQ(logLines(QStringLiteral("退出系统")), 0);
    boxes->answerNext(mrYes);
    ASSERT_TRUE(AskExitQuestion());
    // Saying Yes and writing the log line are separate steps: the caller has to call this after
    // the question was answered with Yes.
    WriteExitSystemLog();
    EXPECT_EQ(logLines(QStringLiteral("退出系统")), 1);
}

TEST_F(Accounts, SoundConnectionIsLeftAlone)
{
    int ended = 0;
    // The callback stands for ending the program, and the counter shows whether it was called.
    EXPECT_EQ(ApplicationEvents1Exception(db(), [&] { ++ended; }), ConnectionRecovery::Alive);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(boxes->asked.isEmpty());
}

TEST_F(Accounts, KilledConnectionReconnectsOnceIntoTheAccountSet)
{
    // The backend's process number identifies the session. A different number afterwards proves a
    // new connection and not a surviving one.
    const qint64 pid = ScalarQuery(db(), QStringLiteral("select pg_backend_pid()")).toLongLong();
    {
        ScopedConnection other(db(), MaintenanceDBName());
        ASSERT_TRUE(other.open());
        ExecQuery(other.db(), QStringLiteral("select pg_terminate_backend(?)"), {pid});
    }
    // The client learns of the killed session when it next sends a statement, so this one has to
    // fail before recovery is asked for.
    EXPECT_THROW(ExecPlain(db(), QStringLiteral("select 1")), DbError);
    int ended = 0;
    EXPECT_EQ(ApplicationEvents1Exception(db(), [&] { ++ended; }), ConnectionRecovery::Reconnected);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(boxes->asked.isEmpty());
    // Recovery has to return to the account set that was open, not to the registry or the
    // maintenance database.
    EXPECT_EQ(db().databaseName(), accountDb);
    EXPECT_NE(ScalarQuery(db(), QStringLiteral("select pg_backend_pid()")).toLongLong(), pid);
    EXPECT_TRUE(db().connectOptions().contains(QStringLiteral("connect_timeout=15")));
}

TEST_F(Accounts, ConnectionKilledUnderARunningStatementReconnectsOnce)
{
    const qint64 pid = ScalarQuery(db(), QStringLiteral("select pg_backend_pid()")).toLongLong();
    // Written in the second thread and read here after the join.
    std::atomic<bool> killed{false};
    std::thread killer([&] {
        // A connection of the killer's own thread, as another workstation's would be.
        const QString name = QStringLiteral("killer");
        {
            QSqlDatabase k = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            if (testsupport::Connect(k, MaintenanceDBName())) {
                // Up to 200 tries with 25 ms between them give about 5 seconds of waiting, well
                // inside the 20 seconds the statement sleeps.
                for (int i = 0; i < 200 && !killed; ++i) {
                    QSqlQuery q(k);
                    // The row matches only while the sleep is running on the main connection, so
                    // the kill cannot come too early and hit an idle session. That idle case is
                    // covered by the test above.
                    q.prepare(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                                             "where pid = ? and state = 'active' and query like '%pg_sleep%'"));
                    q.addBindValue(pid);
                    if (q.exec() && q.next())
                        killed = true;
                    else
                        QThread::msleep(25);
                }
                k.close();
            }
        }
        // Qt wants no QSqlDatabase or query object left on a connection that is removed, hence the
        // inner block that ends their life first.
        QSqlDatabase::removeDatabase(name);
    });
    // Blocks until the other thread ends the session. It must be EXPECT and not ASSERT: leaving
    // the test here would destroy a thread not yet joined, which terminates the whole program.
    EXPECT_THROW(ExecPlain(db(), QStringLiteral("select pg_sleep(20)")), DbError);
    killer.join();
    ASSERT_TRUE(killed);
    int ended = 0;
    EXPECT_EQ(ApplicationEvents1Exception(db(), [&] { ++ended; }), ConnectionRecovery::Reconnected);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(ScalarQuery(db(), QStringLiteral("select 1")).isValid());
    // A second call finds the new connection sound and leaves it alone.
    EXPECT_EQ(ApplicationEvents1Exception(db(), [&] { ++ended; }), ConnectionRecovery::Alive);
}

TEST_F(Accounts, StoppedServerEndsTheProgramWithItsMessage)
{
    db().close();
    // Set after closing, since a changed host takes effect at the next open. The path has no
    // socket, so the reconnect fails at once.
    db().setHostName(tmp.filePath(QStringLiteral("stopped")));
    int ended = 0;
    EXPECT_EQ(ApplicationEvents1Exception(db(), [&] { ++ended; }), ConnectionRecovery::Failed);
    // Exactly one call: the program is told to end after the message, and not repeatedly.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{QStringLiteral("无法连接到服务器！系统将退出。")});
}

// ---- creation, deletion and options ---------------------------------------------

struct NameCase {
    const char* name;
    const char* accountName;
    const char* dbName;   // "@set": the fixture's account-set database (exists on the server)
    const char* box;      // empty: accepted
    // The input field CheckAccount has to name as the faulty one, or None when both names are
    // accepted.
    AccountField field;
};

class CreationChecks : public Accounts, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CreationChecks, RefusesWithTheMessage)
{
    const NameCase c = GetParam();
    // The existing set that the duplicate cases run into.
    addRegistryRow(1, QStringLiteral("Books"), QStringLiteral("booksdb"), 3);
    const QString dbName = QString::fromUtf8(c.dbName) == QLatin1String("@set") ? accountDb : QString::fromUtf8(c.dbName);
    AccountField bad = AccountField::None;
    const bool ok = CheckAccount(QString::fromUtf8(c.accountName), dbName, &bad);
    // Acceptance and an empty expected box are the same thing in these cases.
    EXPECT_EQ(ok, !*c.box) << c.name;
    EXPECT_EQ(bad, c.field) << c.name;
    if (*c.box) {
        ASSERT_EQ(boxes->asked.size(), 1) << c.name;
        EXPECT_EQ(boxes->asked[0].kind, mbkInfo);
        EXPECT_EQ(s(boxes->asked[0].message), c.box) << c.name;
    } else {
        EXPECT_TRUE(boxes->asked.isEmpty()) << c.name;
    }
}

// Duplicates are found regardless of case: "books" meets "Books" and "BooksDB" meets "booksdb".
// The Demo prefix, in contrast, is case-sensitive, so "demobooks" passes. The digit rule holds for
// the database name and not for the account name. The "@set" database is on the server without a
// registry row, so the server is asked as well as the registry.
INSTANTIATE_TEST_SUITE_P(Names, CreationChecks, ::testing::Values(
    NameCase{"empty_account", "  ", "newdb", "【帐套名】不能为空", AccountField::AccountName},
    NameCase{"empty_database", "New", " ", "【数据库名】不能为空", AccountField::DBName},
    NameCase{"demo_prefix", "New", "DemoBooks", "【数据库名】前四位不能为 Demo", AccountField::DBName},
    NameCase{"lower_demo_accepted", "New", "demobooks", "", AccountField::None},
    NameCase{"digit_first", "New", "3books", "【数据库名】不能以数字开头", AccountField::DBName},
    NameCase{"digit_first_account_accepted", "3 New", "newbooks", "", AccountField::None},
    NameCase{"account_exists", "books", "newbooks", "【帐套名】已存在", AccountField::AccountName},
    NameCase{"database_registered", "New", "BooksDB", "【数据库名】已存在", AccountField::DBName},
    NameCase{"database_on_server", "New", "@set", "【数据库名】已存在", AccountField::DBName},
    NameCase{"injection_text", "x' or '1'='1", "x' or '1'='1", "", AccountField::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Accounts, DemonstrationSetIsCreatedAndLogsIn)
{
    const QString dbName = scratch.uniqueName(QStringLiteral("demo"));
    madeDatabases << dbName;
    // Takes number 1, so the new set has to get 2.
    addRegistryRow(1, QStringLiteral("Books"), QStringLiteral("booksdb"), 3);
    int steps = 0;
    // The callback receives increments, not positions, so the test adds them up; a complete
    // creation comes to 90.
    ASSERT_TRUE(CreateAccountSet(QStringLiteral("演示帐套"), dbName, true, [&](int n) { steps += n; }))
        << s(boxes->messages().join('\n'));
    EXPECT_EQ(steps, 90);
    const QSqlRecord row = ReadAccountRowByDB(dbName);
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(row.value(QStringLiteral("AccountNo")).toInt(), 2);
    EXPECT_EQ(row.value(QStringLiteral("VersionFlag")).toInt(), 3);

    // Clears what earlier steps left in the globals, so the values checked below come from
    // SelectAccountSet.
    ResetLoginState();
    ASSERT_TRUE(SelectAccountSet(2));
    EXPECT_EQ(db().databaseName(), dbName);
    EXPECT_EQ(GDBName, dbName);
    EXPECT_EQ(GAccountName, QStringLiteral("演示帐套"));
    // The set's own organisation code (a fresh set without one gets the default code).
    EXPECT_FALSE(GOrgDptNo.isEmpty());
    EXPECT_EQ(LoadOrgan().organCode, GOrgDptNo);
    EXPECT_EQ(ReadIniString(GIniFileName, QStringLiteral("UserHistory"), QStringLiteral("DBName")), dbName);
    // The registry row, the set's own organisation record and the global must agree on the code.
    EXPECT_EQ(ReadAccountRow(2).value(QStringLiteral("OrgDptNo")).toString(), GOrgDptNo);
    const QList<OperatorEntry> ops = ListOperators();
    ASSERT_FALSE(ops.isEmpty());
    OperatorIdentity who;
    // Operators of a fresh set have an empty password, at least the first in the list, whose key
    // is used as the login name.
    ASSERT_TRUE(CheckOPerator(ops.first().key, {}, &who));
    ApplyOperatorLogin(who);
    // Exactly one line, counted in the new set, and written because its organisation code is not
    // empty.
    EXPECT_EQ(logLines(QStringLiteral("登陆系统")), 1);
}

// Every set made from the template gets its own salt for the administrator's empty
// password, hashed at the cost all passwords are hashed with.
TEST_F(Accounts, EachNewSetHashesTheAdministratorWithAFreshSalt)
{
    QStringList hashes;
    for (const QString& name : {QStringLiteral("SaltA"), QStringLiteral("SaltB")}) {
        const QString dbName = scratch.uniqueName(name.toLower());
        madeDatabases << dbName;
        ASSERT_TRUE(CreateAccountSet(name, dbName, false)) << s(boxes->messages().join('\n'));
        ScopedConnection set(db(), dbName);
        ASSERT_TRUE(set.open());
        const QString hash = ScalarQuery(set.db(), "select PassWord from JBUser where UserNo = '001'").toString();
        EXPECT_TRUE(hash.startsWith(QStringLiteral("$2a$10$"))) << s(hash);
        // crypt takes its salt and cost from the stored hash, so hashing the right password with
        // it yields the same hash again.
        EXPECT_TRUE(ScalarQuery(set.db(), "select crypt('', ?) = ?", {hash, hash}).toBool());
        // New passwords of the set take the same cost.
        EXPECT_TRUE(ScalarQuery(set.db(), "select HashPassword('x') like '$2a$10$%'").toBool());
        hashes << hash;
    }
    // 29 characters are the 7 of the prefix and the 22 of the bcrypt salt. Comparing just these
    // shows that the salts differ, not merely the hashes.
    EXPECT_NE(s(hashes[0].left(29)), s(hashes[1].left(29)));   // "$2a$10$" and the salt
}

TEST_F(Accounts, FailedRegistryInsertDropsTheNewDatabase)
{
    const QString dbName = scratch.uniqueName(QStringLiteral("half"));
    madeDatabases << dbName;
    const QString tooLong(80, QLatin1Char('n'));   // longer than AccountName holds
    // The name does not fit its registry column, so it is the insert that fails. A database
    // without a row would be unreachable from the program, hence both must be gone afterwards.
    EXPECT_FALSE(CreateAccountSet(tooLong, dbName, false));
    EXPECT_FALSE(serverHas(dbName));
    EXPECT_EQ(registryCount(), 0);
    ASSERT_EQ(boxes->messagesOfKind(mbkError).size(), 1);
    EXPECT_TRUE(boxes->messagesOfKind(mbkError)[0].startsWith(QStringLiteral("创建帐套失败！出错原因：")));
}

TEST_F(Accounts, MissingTemplateIsReportedBeforeAnythingIsMade)
{
    SetAccountTemplateFolder(tmp.path());
    const QString dbName = scratch.uniqueName(QStringLiteral("none"));
    EXPECT_FALSE(CreateAccountSet(QStringLiteral("New"), dbName, false));
    // A single error box, raised before a database or a registry row exists, so there is nothing
    // to undo.
    EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{QStringLiteral("Kavro.dat 文件不存在")});
    EXPECT_FALSE(serverHas(dbName));
    EXPECT_EQ(registryCount(), 0);
}

TEST_F(Accounts, FailedDropKeepsTheRowAndALaterDropRemovesBoth)
{
    const QString dbName = scratch.uniqueName(QStringLiteral("del"));
    madeDatabases << dbName;
    ASSERT_TRUE(CreateAccountSet(QStringLiteral("ToGo"), dbName, false));
    const int no = ReadAccountRowByDB(dbName).value(QStringLiteral("AccountNo")).toInt();
    {
        // An open session makes PostgreSQL refuse the drop. The row must then stay, or the set
        // would vanish from the list while its database lived on.
        ScopedConnection user(db(), dbName);   // somebody works in it
        ASSERT_TRUE(user.open());
        EXPECT_FALSE(DeleteAccountSet(no, dbName));
        EXPECT_EQ(boxes->messagesOfKind(mbkError),
                  QStringList{QStringLiteral("删除帐套失败！可能有其他用户正在使用该帐套")});
        EXPECT_EQ(registryCount(QStringLiteral("AccountNo = %1").arg(no)), 1);
        EXPECT_TRUE(serverHas(dbName));
    }
    // The other session ended with the block above, so the same call now succeeds.
    EXPECT_TRUE(DeleteAccountSet(no, dbName));
    // The deletion leaves the main connection in the registry database, not in an account set.
    EXPECT_EQ(db().databaseName(), registryDb);
    EXPECT_EQ(registryCount(QStringLiteral("AccountNo = %1").arg(no)), 0);
    EXPECT_FALSE(serverHas(dbName));
}

TEST_F(Accounts, OptionsAreSavedAndCopiedIntoTheLoginStateWithoutUseOA)
{
    addRegistryRow(4, QStringLiteral("Books"), accountDb, 3);
    // Starts from the stored row, so that options not changed below are written back as they were.
    AccountOptionsRow o = OptionsFromRow(ReadAccountRow(4));
    o.storageCountType = 2;
    o.getBillType = 1;
    o.orderNoLength = 8;
    o.minusStorage = true;
    o.salePriceType = 3;
    o.cPriceY = QStringLiteral("1.25");
    o.useOA = true;
    SaveAccountOptions(4, o);
    // Cleared first, so the later false shows that ApplyAccountOptions does not carry this option
    // over although the row has it set. GetAccountSet, called at the end, does.
    GUseOA = false;
    ApplyAccountOptions(ReadAccountRow(4));
    EXPECT_EQ(GAccountNo, 4);
    EXPECT_EQ(GStorageCountType, 2);
    EXPECT_EQ(GGetBillType, 1);
    EXPECT_EQ(GOrderNoLength, 8);
    EXPECT_TRUE(GMinusStorage);
    EXPECT_EQ(GSalePriceType, 3);
    EXPECT_FALSE(GUseOA);
    // Compared as a number, since the database may return the text with a different count of
    // decimals.
    EXPECT_EQ(OptionsFromRow(ReadAccountRow(4)).cPriceY.toDouble(), 1.25);
    GetAccountSet(ReadAccountRow(4));
    EXPECT_TRUE(GUseOA);
}

TEST_F(Accounts, HiddenSetsLeaveTheListUntilAllAreShown)
{
    addRegistryRow(1, QStringLiteral("A"), QStringLiteral("a_db"), 3);
    addRegistryRow(2, QStringLiteral("B"), QStringLiteral("b_db"), 3);
    addRegistryRow(3, QStringLiteral("Old"), QStringLiteral("c_db"), 2);
    // Row 3 has version flag 2 and is left out, which gives 2 of 3.
    EXPECT_EQ(ListAccountSets().size(), 2);
    SetAccountHidden(1);
    ASSERT_EQ(ListAccountSets().size(), 1);
    EXPECT_EQ(ListAccountSets()[0].accountNo, 2);
    // Asking for a hidden set by its database name does not bring it back either.
    EXPECT_EQ(ListAccountSets(QStringLiteral("a_db")).size(), 0);
    ShowAllAccountSets();
    // Showing all lifts the hiding and nothing else: the row with flag 2 still stays out.
    EXPECT_EQ(ListAccountSets().size(), 2);
}

// ---- server settings -------------------------------------------------------------

TEST_F(Accounts, ServerPagePutsThePasswordIntoThePasswordFileOnly)
{
    addRegistryRow(1, QStringLiteral("A"), QStringLiteral("a_db"), 3);   // no default set wanted here
    WriteIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("admpsw"), ScramblePassword(QStringLiteral("sa2009")));
    EXPECT_EQ(ReadServerSettings().password, QStringLiteral("sa2009"));   // an older file still reads
    ASSERT_TRUE(ConnectServer(testsupport::ServerName(), testsupport::ServerUser(), QStringLiteral("Secret9")))
        << s(boxes->messages().join('\n'));
    QFile ini(GIniFileName);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_FALSE(text.contains("Secret9"));
    // A successful connect also empties the old scrambled entry, so the settings file keeps no
    // password in either form.
    EXPECT_TRUE(ReadIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("admpsw")).isEmpty());
    QFile pass(tmp.filePath(QStringLiteral("pgpass")));
    ASSERT_TRUE(pass.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pass.readAll().contains("Secret9"));
    // On Unix libpq ignores a password file that group or others can access, so wider permissions
    // would break later connections.
    EXPECT_EQ(pass.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    EXPECT_EQ(db().databaseName(), registryDb);
}

TEST_F(Accounts, ServerPageRefusesAServerThatDoesNotAnswer)
{
    const QString before = ReadIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("servername"));
    EXPECT_FALSE(ConnectServer(tmp.filePath(QStringLiteral("nosuch")), QStringLiteral("u"), {}));
    EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{QStringLiteral("连接 失败！请确认输入是否正确")});
    // Settings are stored after the connection has worked. A mistyped server must not replace the
    // one that works.
    EXPECT_EQ(ReadIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("servername")), before);
}

// ---- own organisation ------------------------------------------------------------

struct OrganCase {
    const char* name;
    const char* no;
    const char* code;
    const char* organName;
    const char* box;   // empty with accepted false: refused without a box
    // Kept apart from box because one case is refused without a message, so an empty box alone
    // does not mean acceptance.
    bool accepted;
    OrganField field;
};
// A failing case names itself.
void PrintTo(const OrganCase& c, std::ostream* os) { *os << c.name; }

class OrganChecks : public ::testing::TestWithParam<OrganCase> {};

TEST_P(OrganChecks, FollowTheCodeRules)
{
    // This fixture does not derive from Accounts, so the test brings its own recorder for the
    // boxes.
    RecordingMessageBoxes boxes;
    const OrganCase c = GetParam();
    OrganData d;
    d.organNo = QString::fromUtf8(c.no);
    d.organCode = QString::fromUtf8(c.code);
    d.organName = QString::fromUtf8(c.organName);
    OrganField bad = OrganField::None;
    EXPECT_EQ(CheckOrgan(d, &bad), c.accepted) << c.name;
    EXPECT_EQ(bad, c.field) << c.name;
    // Joining the messages makes an unexpected second box fail the comparison, and no box at all
    // gives the empty string.
    EXPECT_EQ(s(boxes.messages().join('|')), c.box) << c.name;
}

// A code has four digits, does not start with 0 and is at most 1999, so 1000 and 1999 are the
// accepted ends and 2000 the first one too big. "1a1b" has the right length and no leading zero,
// but is no number and is refused silently.
INSTANTIATE_TEST_SUITE_P(Codes, OrganChecks, ::testing::Values(
    OrganCase{"accepted_1999", "001", "1999", "Firm", "", true, OrganField::None},
    OrganCase{"accepted_1000", "001", "1000", "Firm", "", true, OrganField::None},
    OrganCase{"too_big_2000", "001", "2000", "Firm", "【机构标志】不能大于 1999！", false, OrganField::Code},
    OrganCase{"leading_zero", "001", "0999", "Firm", "【机构标志】不能以0开头！", false, OrganField::Code},
    OrganCase{"three_digits", "001", "123", "Firm", "【机构标志】长度必须是: 4 ！", false, OrganField::Code},
    OrganCase{"empty_code", "001", "", "Firm", "【机构标志】不能为空", false, OrganField::Code},
    OrganCase{"empty_number", "", "1111", "Firm", "【单位编号】不能为空", false, OrganField::No},
    OrganCase{"empty_name", "001", "1111", " ", "【单位名称】不能为空", false, OrganField::Name},
    OrganCase{"not_a_number", "001", "1a1b", "Firm", "", false, OrganField::Code}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Accounts, OrganSaveKeepsTheCodeEqualInAllThreePlaces)
{
    addRegistryRow(5, QStringLiteral("Books"), accountDb, 3);
    // SaveOrgan gets no account number, so this global tells it which registry row to update.
    GAccountNo = 5;
    GOrgDptNo.clear();
    OrganData d = LoadOrgan();
    d.organNo = QStringLiteral("001");
    d.organCode = QStringLiteral("1234");
    d.organName = QStringLiteral("本公司");
    SaveOrgan(d);
    EXPECT_EQ(GOrgDptNo, QStringLiteral("1234"));
    EXPECT_EQ(LoadOrgan().organCode, QStringLiteral("1234"));
    EXPECT_EQ(ReadAccountRow(5).value(QStringLiteral("OrgDptNo")).toString(), QStringLiteral("1234"));

    // The new code is valid by itself and the name makes the save fail. The old code 1234 must
    // then remain in the global, the set and the registry row, because a change in one of them
    // alone would leave them contradicting each other.
    d.organCode = QStringLiteral("1555");
    d.organName = QString(300, QLatin1Char('x'));   // longer than the column: the save fails
    EXPECT_THROW(SaveOrgan(d), DbError);
    EXPECT_EQ(GOrgDptNo, QStringLiteral("1234"));
    EXPECT_EQ(LoadOrgan().organCode, QStringLiteral("1234"));
    EXPECT_EQ(ReadAccountRow(5).value(QStringLiteral("OrgDptNo")).toString(), QStringLiteral("1234"));
}

TEST_F(Accounts, OrganCodeIsInUseOnceDataUsesIt)
{
    EXPECT_FALSE(OrganCodeInUse());
    // One client type whose number starts with an organisation code is enough to count as use.
    ExecPlain(db(), QStringLiteral("insert into JBClientType(TypeNo, TypeCode, TypeName) values ('11110001', '001', 'x')"));
    EXPECT_TRUE(OrganCodeInUse());
}

} // namespace
