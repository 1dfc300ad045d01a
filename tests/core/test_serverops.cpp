/*
 * Runs the server helpers against a live PostgreSQL server: scripts split at GO lines, batches
 * that fail, databases created, backed up, restored and dropped, sessions ended, and rows copied
 * between account sets. Only the splitting cases need no server; the other tests build on
 * AccountSetTest, which supplies the connection db(), the set's name accountDb, names for further
 * databases through scratch, and boxes, which records the message boxes. Helpers that talk to the
 * user are checked by their return value and the recorded box, the others by the DbError they
 * throw. An answer to a question has to be queued with answerNext before the call that asks it.
 */
#include "DbError.h"
#include "Globals.h"
#include "ServerOps.h"
#include "SchemaVersions.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "TestHelpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using testsupport::AccountSetTest;

namespace {

// ---- GO batches -----------------------------------------------------------

struct SplitCase {
    const char* name;
    const char* script;
    // The expected batches carry CR LF after every line, whatever line ends the script had, and
    // leave out the separator lines.
    QStringList batches;
};
// A failing case names itself.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class GoSplitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(GoSplitting, SplitsOnlyAtLinesThatReadGo)
{
    EXPECT_EQ(SplitSqlBatches(QString::fromUtf8(GetParam().script)), GetParam().batches) << GetParam().name;
}

// A line separates only if, blanks and case aside, it reads GO and nothing more: " GO " splits,
// while "GO 2" and "goto" stay in the batch as text. A separator at the very end adds no empty
// batch, so "a\nGO\n" gives one. googletest accepts only letters, digits and underscores in a test
// name, so "go with count stays" becomes go_with_count_stays.
INSTANTIATE_TEST_SUITE_P(Separators, GoSplitting, ::testing::Values(
    SplitCase{"lower", "a\ngo\nb\n", {"a\r\n", "b\r\n"}},
    SplitCase{"blanks around", "a\n GO \nb", {"a\r\n", "b\r\n"}},
    SplitCase{"mixed case", "a\nGo\nb\n", {"a\r\n", "b\r\n"}},
    SplitCase{"go with count stays", "a\nGO 2\nb\n", {"a\r\nGO 2\r\nb\r\n"}},
    SplitCase{"no separator", "a\nb\n", {"a\r\nb\r\n"}},
    SplitCase{"last batch without separator", "a\nGO\nb", {"a\r\n", "b\r\n"}},
    SplitCase{"crlf lines", "a\r\nGO\r\nb\r\n", {"a\r\n", "b\r\n"}},
    SplitCase{"trailing separator", "a\nGO\n", {"a\r\n"}},
    SplitCase{"word containing go", "select 'GO'\ngoto\n", {"select 'GO'\r\ngoto\r\n"}}),
    [](const auto& info) { std::string n = info.param.name; for (char& c : n) if (!isalnum(c)) c = '_'; return n; });

// ---- scripts ---------------------------------------------------------------

class ServerOps : public AccountSetTest {
protected:
    // googletest builds a new fixture for each test, so every test has its own folder, which is
    // removed with its files when the fixture goes.
    QTemporaryDir tmp;
    QString writeFile(const QString& name, const QString& text)
    {
        const QString path = tmp.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        // f closes as the function returns, so the text is on disk before the caller uses the
        // path.
        return path;
    }
    int count(const QSqlDatabase& conn, const QString& sql) { return ScalarQuery(conn, sql).toInt(); }
    // Databases a restore of this program left behind (copies and replaced sets).
    int strayCopies()
    {
        // LIKE takes a bare underscore as any single character, so the literal ones are escaped.
        // The process number limits the count to databases of this run: for process 4711 the
        // pattern is brimtek\_%\_4711\_%, and a run going on beside it is not counted.
        return ScalarQuery(db(), "select count(*) from pg_database where datname like ?",
                           {QStringLiteral("brimtek\\_%\\_%1\\_%").arg(QCoreApplication::applicationPid())})
            .toInt();
    }
};

TEST_F(ServerOps, ScriptRunsBatchesAndColonsAreNoParameters)
{
    // 'x:y' and ':name' look like Qt's named placeholders. The script has to reach the server
    // without being prepared for binding, or these values would be taken for parameters.
    const QString f = writeFile("ok.sql",
        "create table t1 (a int, b text)\nGO\ninsert into t1 values (1, 'x:y'), (2, ':name');\n"
        "insert into t1 values (3, 'z')\ngo\n");
    ASSERT_TRUE(ExecuteSQLScript(db(), f));
    // Two rows come from the first insert and one from the second, so both statements of the
    // second batch ran.
    EXPECT_EQ(count(db(), "select count(*) from t1"), 3);
    EXPECT_EQ(ScalarQuery(db(), "select b from t1 where a = 2").toString(), ":name");
    EXPECT_TRUE(boxes->asked.isEmpty());
}

TEST_F(ServerOps, ScriptErrorStopsWithItsBoxAndKeepsEarlierBatches)
{
    // Three batches: the first takes effect, the second fails, and the third must never start.
    const QString f = writeFile("bad.sql",
        "create table t2 (a int)\nGO\ninsert into nosuchtable values (1)\nGO\ncreate table t3 (a int)\nGO\n");
    EXPECT_FALSE(ExecuteSQLScript(db(), f));
    ASSERT_EQ(boxes->asked.size(), 1);
    EXPECT_EQ(boxes->asked[0].kind, mbkError);
    EXPECT_TRUE(boxes->asked[0].message.startsWith(QStringLiteral("执行SQL脚本文件错误！出错原因：")));
    EXPECT_TRUE(boxes->asked[0].message.contains("nosuchtable"));
    // Batches that finished before the error are not rolled back, so a script that stops halfway
    // leaves its earlier work in the set.
    EXPECT_TRUE(TableExists(db(), "t2"));
    EXPECT_FALSE(TableExists(db(), "t3"));
}

// Batches of several statements where one fails: the driver answers the first
// statement only, so each case must still be refused as a whole.
struct FailingBatchCase {
    const char* name;
    const char* batch;
    // Matched as a substring, in the server's English wording.
    const char* reason;   // part of the server's error text
};

// ServerOps already derives from googletest's Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FailingBatch : public ServerOps, public ::testing::WithParamInterface<FailingBatchCase> {
protected:
    void SetUp() override
    {
        // The base goes first because the lines below already work through db().
        ServerOps::SetUp();
        ExecPlain(db(), "create table batch_t (a int)");
        ExecPlain(db(), "insert into batch_t values (1), (2)");
    }
    // Puts the whole table into one string, "1,2" when untouched, so that a lost row and an added
    // row both show in a single comparison.
    QString rows() { return ScalarQuery(db(), "select string_agg(a::text, ',' order by a) from batch_t").toString(); }
};

TEST_P(FailingBatch, ExecPlainRaisesTheFailureAndAppliesNothing)
{
    // Caught by hand rather than with EXPECT_THROW because the message is examined too.
    // ADD_FAILURE does not leave the test, so the checks on the rows below run in either case.
    try {
        ExecPlain(db(), QString::fromUtf8(GetParam().batch));
        ADD_FAILURE() << "the batch passed";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().reason))) << s(e.message());
    }
    // In second_of_three the delete comes before the division fails, yet both rows must still be
    // there: a batch takes effect as a whole or not at all.
    EXPECT_EQ(rows(), "1,2");
    // The failure must not leave the connection unusable for the next statement.
    EXPECT_TRUE(IsConnectionAlive(db()));
}

TEST_P(FailingBatch, ScriptIsRefusedWithItsBox)
{
    // The failing batch stands between two good ones. Had its error been missed, the script would
    // go on and create batch_after.
    const QString f = writeFile("batch.sql", QStringLiteral("create table batch_before (a int)\nGO\n")
                                                 + QString::fromUtf8(GetParam().batch)
                                                 + QStringLiteral("\nGO\ncreate table batch_after (a int)\nGO\n"));
    EXPECT_FALSE(ExecuteSQLScript(db(), f));
    ASSERT_EQ(boxes->asked.size(), 1);
    EXPECT_EQ(boxes->asked[0].kind, mbkError);
    EXPECT_TRUE(boxes->asked[0].message.contains(QString::fromUtf8(GetParam().reason))) << s(boxes->asked[0].message);
    EXPECT_EQ(rows(), "1,2");
    EXPECT_FALSE(TableExists(db(), "batch_after"));
}

// The failing statement stands first, in the middle and last, since an error behind a successful
// first statement is the one easily missed. In third_after_ddl a create and an insert succeed
// before 'x' is refused as an integer, and the inserted 9 must be gone again.
INSTANTIATE_TEST_SUITE_P(Statements, FailingBatch, ::testing::Values(
    FailingBatchCase{"second_of_three", "delete from batch_t; select 1/0; insert into batch_t values (9)", "division by zero"},
    FailingBatchCase{"last_of_two", "insert into batch_t values (9);\ninsert into no_such_batch_table values (1)",
                     "no_such_batch_table"},
    FailingBatchCase{"third_after_ddl", "create table batch_mid (a int); insert into batch_t values (9); "
                                        "update batch_t set a = 'x'", "invalid input syntax"},
    FailingBatchCase{"first_of_two", "select 1/0; delete from batch_t", "division by zero"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerOps, MissingScriptSaysSo)
{
    // A missing file is reported with its full path in the box and False as the result, not with
    // an exception.
    EXPECT_FALSE(ExecuteSQLScript(db(), tmp.filePath("none.brim")));
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0], QStringLiteral("【%1】不存在!").arg(tmp.filePath("none.brim")));
}

// ---- connection and databases ---------------------------------------------

TEST_F(ServerOps, ConnectToRegistryCreatesItOnAFreshServer)
{
    // A name not used before makes the server look fresh: no registry database exists under it, so
    // connecting has to create one.
    GRegistryDBName = scratch.uniqueName("reg");
    // Held by reference: the test's own connection is the one that is moved to the registry and
    // later back.
    QSqlDatabase& conn = db();
    // The name passed in is "MSDB", yet the connection ends up in the database named by
    // GRegistryDBName, as the check below shows.
    ASSERT_TRUE(ConnectDatabase(conn, testsupport::ServerName(), testsupport::ServerUser(), "MSDB", {}));
    scratch.forget(GRegistryDBName);
    EXPECT_EQ(conn.databaseName(), GRegistryDBName);
    // Connecting creates only the empty database; the table arrives with the script run next.
    EXPECT_FALSE(DBObjectExists(conn, GRegistryDBName, "ACCountInfo"));
    ASSERT_TRUE(ExecuteSQLScript(conn, QStringLiteral(BRIMTEK_SOURCE_DIR "/sql/registry/account.brim")));
    EXPECT_TRUE(DBObjectExists(conn, GRegistryDBName, "ACCountInfo"));
    // PostgreSQL refuses to drop a database that a session is in, so the connection goes back to
    // the account set first.
    ASSERT_TRUE(UseDatabase(conn, accountDb));
    DropDatabase(conn, GRegistryDBName);
}

TEST_F(ServerOps, TestConnectionOpensAndClosesATemporaryConnection)
{
    EXPECT_TRUE(TestConnection(testsupport::ServerName(), testsupport::ServerUser(), {}, {}));
    // libpq takes an absolute path given as host for the folder of a Unix socket. The temporary
    // folder holds none, so the attempt fails without touching the network.
    EXPECT_FALSE(TestConnection(tmp.path(), testsupport::ServerUser(), {}, {}));   // no server there
    EXPECT_FALSE(TestConnection(testsupport::ServerName(), "nobody_here", {}, {}));
    // Checked after one success and two failures: each way out has to take the connection's name
    // out of Qt's list again.
    EXPECT_FALSE(QSqlDatabase::contains("brimtek_test_connection"));
}

TEST_F(ServerOps, UseDatabaseFailureStaysOnPreviousDatabase)
{
    // A PostgreSQL session belongs to one database for its whole life, so changing databases means
    // connecting anew. When that fails, the connection must be back in the old database and
    // working, not left closed.
    EXPECT_FALSE(UseDatabase(db(), "no_such_database_here"));
    EXPECT_EQ(db().databaseName(), accountDb);
    EXPECT_TRUE(IsConnectionAlive(db()));
}

TEST_F(ServerOps, ObjectAndTableLookupsIgnoreCase)
{
    // With an empty database name the lookup goes to the database the connection is in.
    EXPECT_TRUE(DBObjectExists(db(), {}, "jbuser"));
    EXPECT_TRUE(DBObjectExists(db(), accountDb, "JBUSER"));
    // An unknown database counts as "not there" and raises no error.
    EXPECT_FALSE(DBObjectExists(db(), "no_such_database_here", "JBUser"));
    EXPECT_TRUE(TableExists(db(), "XtUpGrade"));
    // pg_class exists in every PostgreSQL database, but system catalogs do not count as tables
    // here.
    EXPECT_FALSE(TableExists(db(), "pg_class"));
    // A new set stands at the version of the last account script.
    EXPECT_EQ(GetSchemaVersion(db()), ScriptSchemaVersion(ScriptNumber(testsupport::AccountScripts().last())));
    EXPECT_TRUE(IsConnectionAlive(db()));
}

TEST_F(ServerOps, HostileDatabaseNameReachesExactlyThatDatabase)
{
    const QString victim = scratch.create();
    // The name holds a double quote and a complete drop statement. Unless the inner quote is
    // doubled when the name is quoted, the name would end after x and the drop would hit victim,
    // which exists for this check. The text around victim takes 22 bytes, so victim's own name may
    // have at most 41 for the whole to stay within PostgreSQL's 63.
    const QString hostile = QStringLiteral("x\"; drop database %1; --").arg(victim);
    CreateDatabase(db(), hostile);
    EXPECT_TRUE(DatabaseExists(db(), hostile));
    EXPECT_TRUE(DatabaseExists(db(), victim));
    ASSERT_TRUE(UseDatabase(db(), hostile));
    // Asks the server itself, since databaseName() only repeats what the client was told.
    EXPECT_EQ(ScalarQuery(db(), "select current_database()").toString(), hostile);
    DropDatabase(db(), hostile);   // moves off it first
    EXPECT_FALSE(DatabaseExists(db(), hostile));
    EXPECT_TRUE(DatabaseExists(db(), victim));

    const QString chinese = scratch.uniqueName(QStringLiteral("帐套"));
    CreateDatabase(db(), chinese);
    EXPECT_TRUE(DatabaseExists(db(), chinese));
    DropDatabase(db(), chinese);

    // 64 bytes, one more than PostgreSQL keeps of a name. The server would cut it to 63 with a
    // mere notice and create a database under another name, so CreateDatabase has to refuse it and
    // say which name it was.
    const QString tooLong(64, QLatin1Char('a'));
    try {
        CreateDatabase(db(), tooLong);
        FAIL() << "a name over 63 bytes was accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(tooLong));
    }
}

TEST_F(ServerOps, BackupThenRestoreUnderNewNameKeepsRows)
{
    // The Chinese name shows whether the text encoding survives both the backup and the restore.
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName) values ('900', 'z', '张三')");
    const QString file = tmp.filePath("set.bak");
    ASSERT_TRUE(BackupDatabase(db(), accountDb, file));
    const QString copy = scratch.uniqueName("restored");
    ASSERT_TRUE(RestoreDatabase(file, copy, GetSQLDataFolder())) << qPrintable(boxes->messages().join('\n'));
    ScopedConnection c(db(), copy);
    ASSERT_TRUE(c.open());
    EXPECT_EQ(ScalarQuery(c.db(), "select UserName from JBUser where UserNo = '900'").toString(), QStringLiteral("张三"));
    // c lives until the end of the test, and a session still in the copy would stand in the way of
    // the drop.
    c.db().close();
    DropDatabase(db(), copy);
}

TEST_F(ServerOps, FailedRestoreLeavesTheAccountSetUnchanged)
{
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode) values ('901', 'keep')");
    const QString junk = writeFile("junk.bak", "this is not a backup");
    // The target is the set in use. If the restore removed it before finding the file unreadable,
    // row 901 would be lost.
    EXPECT_FALSE(RestoreDatabase(junk, accountDb, {}));
    ASSERT_EQ(boxes->asked.size(), 1);
    EXPECT_TRUE(boxes->asked[0].message.startsWith(QStringLiteral("恢复数据失败！出错原因：")));
    EXPECT_EQ(db().databaseName(), accountDb);
    EXPECT_EQ(ScalarQuery(db(), "select UserCode from JBUser where UserNo = '901'").toString(), "keep");
}

TEST_F(ServerOps, RestoreOverTheSetInUseReplacesItAndReconnects)
{
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode) values ('903', 'in backup')");
    const QString file = tmp.filePath("set.bak");
    ASSERT_TRUE(BackupDatabase(db(), accountDb, file));
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode) values ('902', 'after backup')");
    // The backup has 903 but not 902, the live set now has 902 but not 903. After the restore 902
    // must be gone and 903 back, which neither a merge nor a restore that did nothing would give.
    ExecPlain(db(), "delete from JBUser where UserNo = '903'");
    ASSERT_TRUE(RestoreDatabase(file, accountDb, {})) << qPrintable(boxes->messages().join('\n'));
    // The set was replaced under the connection, which must nevertheless end up in the database of
    // the same name.
    EXPECT_EQ(db().databaseName(), accountDb);
    EXPECT_EQ(count(db(), "select count(*) from JBUser where UserNo = '902'"), 0);
    // The backed-up rows are back, the administrator among them.
    EXPECT_EQ(ScalarQuery(db(), "select UserCode from JBUser where UserNo = '903'").toString(), "in backup");
    EXPECT_EQ(count(db(), "select count(*) from JBUser where UserNo = '001'"), 1);
    EXPECT_EQ(strayCopies(), 0);
}

// The backup was read in, and then the copy cannot take the account set's name:
// somebody works in the account set, or in the copy itself. The account set keeps
// its name and its data, the program stays in it, the copy is gone, and the box
// says why.
struct RefusedSwapCase {
    const char* name;
    bool inTheSet;   // false: in the restored copy
};

class RefusedSwap : public ServerOps, public ::testing::WithParamInterface<RefusedSwapCase> {
protected:
    void TearDown() override
    {
        // The hook holds references to local variables of the test body, which has ended by now; a
        // later restore would call it with dangling references. Clearing it here also covers a
        // body left early by a failed ASSERT.
        SetRestoreSwapHook({});
        ServerOps::TearDown();
    }
};

TEST_P(RefusedSwap, LeavesTheAccountSetAsItWasAndSaysSo)
{
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode) values ('903', 'in backup')");
    const QString file = tmp.filePath("set.bak");
    ASSERT_TRUE(BackupDatabase(db(), accountDb, file));
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode) values ('902', 'after backup')");
    // Row 903 now differs from its backed-up value, so the check at the end can tell the untouched
    // set ("changed") from the restored one ("in backup").
    ExecPlain(db(), "update JBUser set UserCode = 'changed' where UserNo = '903'");

    // Declared outside the hook so that the session stays open after the hook returns and is still
    // there when the names are to be exchanged.
    std::unique_ptr<testsupport::OwnConnection> other;
    QString copy;
    // The restore calls this with the copy's name when the backup has been read in and the copy
    // has yet to take the set's name. Connecting at this point plays a user who arrives in
    // between.
    SetRestoreSwapHook([&](const QString& name) {
        copy = name;
        other = std::make_unique<testsupport::OwnConnection>(GetParam().inTheSet ? accountDb : name);
    });
    EXPECT_FALSE(RestoreDatabase(file, accountDb, {}));
    ASSERT_FALSE(copy.isEmpty()) << "the backup was not read in";
    ASSERT_TRUE(other && other->ok());
    ASSERT_EQ(boxes->asked.size(), 1);
    EXPECT_TRUE(boxes->asked[0].message.startsWith(QStringLiteral("恢复数据失败！出错原因：")))
        << qPrintable(boxes->asked[0].message);
    EXPECT_TRUE(boxes->asked[0].message.contains("is being accessed by other users")) << qPrintable(boxes->asked[0].message);
    EXPECT_EQ(db().databaseName(), accountDb);
    EXPECT_EQ(count(db(), "select count(*) from JBUser where UserNo = '902'"), 1);
    EXPECT_EQ(ScalarQuery(db(), "select UserCode from JBUser where UserNo = '903'").toString(), "changed");
    // The other connection is still held here. In the CopyInUse case it went to the copy itself,
    // which must be removed all the same.
    EXPECT_FALSE(DatabaseExists(db(), copy));
    other.reset();
    EXPECT_EQ(strayCopies(), 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, RefusedSwap,
                         ::testing::Values(RefusedSwapCase{"AccountSetInUse", true}, RefusedSwapCase{"CopyInUse", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- sessions ----------------------------------------------------------------

// The program's own connections to the set are ended without a word; the question
// comes only for another copy's or another program's.
TEST_F(ServerOps, KillSessionsAsksOnlyWhenOthersAreConnected)
{
    // A database of its own, because db() stays in the account set and must not be among the
    // sessions ended.
    const QString target = scratch.create();
    EXPECT_TRUE(KillDatabaseSessions(db(), target));
    EXPECT_TRUE(boxes->asked.isEmpty());

    ScopedConnection own(db(), target);
    ASSERT_TRUE(own.open());
    EXPECT_TRUE(KillDatabaseSessions(db(), target));
    EXPECT_TRUE(boxes->asked.isEmpty()) << s(boxes->messages().join('\n'));
    // The client object still believes it is open; the failing query proves that the server ended
    // the session.
    EXPECT_FALSE(QSqlQuery(own.db()).exec("select 1"));

    // Opened by this same process, but it has to count as somebody else's and so bring up the
    // question.
    testsupport::OwnConnection other(target);
    ASSERT_TRUE(other.ok());
    boxes->answerNext(mrNo);
    EXPECT_FALSE(KillDatabaseSessions(db(), target));
    ASSERT_EQ(boxes->asked.size(), 1);
    EXPECT_EQ(boxes->asked[0].kind, mbkQuestion);
    EXPECT_EQ(boxes->asked[0].message,
              QStringLiteral("有其他用户正在使用该帐套，要还原数据库必须断开，连接确实要断开吗？"));
    // After No the other session goes on working: nothing may be ended before the answer.
    EXPECT_TRUE(QSqlQuery(other.db()).exec("select 1"));

    boxes->answerNext(mrYes);
    EXPECT_TRUE(KillDatabaseSessions(db(), target));
    EXPECT_FALSE(QSqlQuery(other.db()).exec("select 1"));
}

// ---- copying rows ------------------------------------------------------------

TEST_F(ServerOps, CopyTableRowsCopiesBlobsAndLeavesComputedColumnsToTheTarget)
{
    const QString other = scratch.freshAccountSet();
    ScopedConnection target(db(), other);
    ASSERT_TRUE(target.open());
    // All 256 byte values, among them zero, quotes and backslash, so any treatment of the blob as
    // text would alter it.
    QByteArray blob;
    for (int i = 0; i < 256; ++i)
        blob.append(char(i));
    // The explicit number 77 makes it visible whether the copy carries the source's identity value
    // along.
    ExecQuery(db(), "insert into XTReport (ReportNo, ReportName, ModuleNo, Report) values (77, 'r1', 'frmA', ?)", {blob});
    ExecPlain(target.db(), "insert into XTReport (ReportName, ModuleNo) values ('own', 'frmA')");

    CopyTableRows(db(), target.db(), "xtreport", "ReportName = 'r1'", "XTReport");
    QSqlQuery q = ExecQuery(target.db(), "select ReportNo, Report from XTReport where ReportName = 'r1'");
    ASSERT_TRUE(q.next());
    EXPECT_NE(q.value(0).toInt(), 77);   // identity comes from the target
    EXPECT_EQ(q.value(1).toByteArray(), blob);

    // A missing target table copies nothing and raises nothing.
    EXPECT_NO_THROW(CopyTableRows(db(), target.db(), "XTReport", {}, "NoSuchTable"));
    // A missing source table is an error for the caller.
    ExecPlain(target.db(), "create table Lonely (a int)");
    // Lonely exists in the target only, so here it is the source that is missing.
    EXPECT_THROW(CopyTableRows(db(), target.db(), "Lonely", {}, "Lonely"), DbError);
}

TEST_F(ServerOps, DeleteRowsTakesTheProgramsCondition)
{
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode) values ('1', 'a'), ('2', 'b')");
    DeleteRows(db(), "jbuser", "UserNo = '1'");
    EXPECT_EQ(count(db(), "select count(*) from JBUser where UserNo in ('1', '2')"), 1);
    // An empty condition means every row, so the set's administrator goes as well and the count
    // falls to 0.
    DeleteRows(db(), "JBUser", {});
    EXPECT_EQ(count(db(), "select count(*) from JBUser"), 0);
    // The whole text must be taken as a single table name, which matches no table; the drop inside
    // it must not run.
    EXPECT_THROW(DeleteRows(db(), "JBUser; drop table XTReport", {}), DbError);
    EXPECT_TRUE(TableExists(db(), "XTReport"));
}

TEST_F(ServerOps, CopyAccountDataCopiesListedLevelsButNeverXTUpgrade)
{
    const QString fresh = scratch.freshAccountSet();
    ScopedConnection target(db(), fresh);
    ASSERT_TRUE(target.open());
    for (const QString& t : {QStringLiteral("LvlLow"), QStringLiteral("LvlHigh"), QStringLiteral("LvlOut"),
                             QStringLiteral("LvlSys")}) {
        ExecPlain(db(), QStringLiteral("create table %1 (a int)").arg(t));
        ExecPlain(target.db(), QStringLiteral("create table %1 (a int)").arg(t));
        // Only the source tables get a row, so a count of 1 in the target means copied and 0 means
        // left out.
        ExecPlain(db(), QStringLiteral("insert into %1 values (1)").arg(t));
    }
    ExecPlain(db(), "delete from XTTables");
    // Levels -3 and 8 are still copied and 9 is not. A null SysDefault counts like 0, while 1
    // keeps the table out. XTUpgrade is listed with level 0, inside the range, to show that it is
    // left out for its name alone.
    ExecPlain(db(), "insert into XTTables (TableName, TLevel, SysDefault) values "
                    "('LvlLow', -3, 0), ('LvlHigh', 8, null), ('LvlOut', 9, 0), ('LvlSys', 1, 1), ('XTUpgrade', 0, 0), "
                    "('JBUser', 2, 0)");
    // 9.99 is a mark that would show up in the target if the version table were copied. The target
    // has to keep the version that fits its own tables.
    ExecPlain(db(), "insert into XTUpgrade (CurrVersion) values (9.99)");
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode) values ('005', 'old')");
    ExecPlain(target.db(), "insert into JBUser (UserNo, UserCode) values ('006', 'new')");
    // 'Same' exists in both sets with different content and 'Extra' only in the old one, so
    // keeping and adding can be told apart.
    ExecPlain(db(), "insert into XTReport (ReportName, ModuleNo, Report) values ('Same', 'frmA', 'old'), ('Extra', 'frmA', 'old')");
    ExecPlain(target.db(), "insert into XTReport (ReportName, ModuleNo, Report) values ('Same', 'frmA', 'new')");

    CopyAccountData(db(), target.db());

    auto n = [&](const QString& t) { return count(target.db(), QStringLiteral("select count(*) from %1").arg(t)); };
    EXPECT_EQ(n("LvlLow"), 1);
    EXPECT_EQ(n("LvlHigh"), 1);
    EXPECT_EQ(n("LvlOut"), 0);
    EXPECT_EQ(n("LvlSys"), 0);
    EXPECT_EQ(count(target.db(), "select count(*) from XTUpgrade where CurrVersion = 9.99"), 0);
    // The target's own operators give way to the old set's (its administrator included).
    EXPECT_EQ(ScalarQuery(target.db(), "select string_agg(UserNo, ',' order by UserNo) from JBUser").toString(), "001,005");
    // Templates: the new set keeps its own, gains the ones it lacks.
    EXPECT_EQ(count(target.db(), "select count(*) from XTReport where ReportName = 'Same'"), 1);
    // Report holds bytes, so it is decoded before being compared as text.
    EXPECT_EQ(ScalarQuery(target.db(), "select convert_from(Report, 'UTF8') from XTReport where ReportName = 'Same'").toString(), "new");
    EXPECT_EQ(count(target.db(), "select count(*) from XTReport where ReportName = 'Extra'"), 1);
    EXPECT_EQ(count(target.db(), "select count(*) from XTReport where ReportName like '#%'"), 0);
}

} // namespace
