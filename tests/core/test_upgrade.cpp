// The account-set upgrade at login and the upgrade package, on package files the tests
// write themselves from account sets of their own.
#include "AccountRegistry.h"
#include "AccountUpgrade.h"
#include "CreateAccount.h"
#include "DbError.h"
#include "Globals.h"
#include "IniFile.h"
#include "Msg.h"
#include "SchemaVersions.h"
#include "ServerOps.h"
#include "SqlUtil.h"
#include "StartUp.h"
#include "TestServer.h"
#include "UpgradePackage.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include "TestHelpers.h"

using testsupport::AccountSetTest;

namespace {

// One version row of a package: its number and its two scripts.
struct UpgVersionRow {
    // Kept as text and cast to numeric on insert, so that the digits arrive as written, for
    // example 3.10.
    QString version;
    // Goes into the TableSQL column. Within one version it runs before viewSql.
    QString tableSql;
    QString viewSql;
};

// A script that records that it ran, in the order the scripts run.
QString upgStepScript(const QString& step, bool createsTable = false)
{
    QString sql;
    // GO on its own line ends the batch. Scripts made without this part rely on an earlier one
    // having created UpgSteps, so running them too early fails instead of passing unnoticed.
    if (createsTable)
        sql += QStringLiteral("create table if not exists UpgSteps (n serial primary key, step text)\nGO\n");
    return sql + QStringLiteral("insert into UpgSteps (step) values ('%1')\n").arg(step);
}

// Fixture for the upgrade tests. SetUp gives the set rows that make replacing, merging and keeping
// distinguishable, makePackage writes a package file from a second account set, and hooks connects
// UpdateOldAccount to that file and records what it shows. A test usually sets the version first,
// then makes the package, queues its answers and runs the upgrade.
class Upgrade : public AccountSetTest {
protected:
    QTemporaryDir tmp;
    // Databases an upgrade is expected to create. Names are entered before the upgrade runs, so
    // TearDown can remove them even when a test stops halfway.
    QStringList madeDatabases;
    QStringList stepsShown;
    // Label texts read from the visible busy window at each step, to compare with stepsShown.
    QStringList msgTextsSeen;

    void SetUp() override
    {
        // The base class goes first, because the statements below need the open connection it
        // provides.
        AccountSetTest::SetUp();
        // The ini path is a global. It points into the temporary directory here and is cleared in
        // TearDown, so it does not outlast the test.
        GIniFileName = tmp.filePath(QStringLiteral("ConfigServer.ini"));
        WriteIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("servername"), testsupport::ServerName());
        WriteIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("adm"), testsupport::ServerUser());
        testsupport::LogInOperator(db(), QStringLiteral("901"), QStringLiteral("sysop"), true);
        // What the set has of its own before an upgrade: a module and two templates.
        ExecPlain(db(), "insert into XTModule (ModuleId, ModuleNo, ModuleName) values (99902, 'frmOwnOnly', 'own')");
        // Three template names cover the merge: Shared is in both the set and the package with
        // different content, OwnOnly is here alone, and PkgOnly is added by makePackage.
        ExecPlain(db(), "insert into XTReport (ReportName, ModuleNo, Report) values "
                        "('Shared', 'frmUpg', 'own'), ('OwnOnly', 'frmUpg', 'own')");
    }
    void TearDown() override
    {
        // An upgrade may leave the connection closed. It is opened again on the test's own set,
        // since the maintenance connection below is derived from it.
        if (!db().isOpen())
            testsupport::Connect(db(), accountDb);
        {
            ScopedConnection maint(db(), MaintenanceDBName());
            if (maint.open())
                for (const QString& name : madeDatabases)
                    if (DatabaseExists(maint.db(), name))
                        QSqlQuery(maint.db()).exec(QStringLiteral("drop database ") + QuoteIdent(name)
                                                   + QStringLiteral(" with (force)"));
        }
        GIniFileName.clear();
        // Last, because the clean-up above still uses the connection that the base class looks
        // after.
        AccountSetTest::TearDown();
    }

    static void setVersion(const QSqlDatabase& conn, const QString& version)
    {
        // Clearing the table first makes the given version the highest one, even when it is lower
        // than what the set was created with.
        ExecPlain(conn, "delete from XTUpgrade");
        ExecQuery(conn, "insert into XTUpgrade (CurrVersion, Description) values (?::numeric, 'set')", {version});
    }
    int count(const QSqlDatabase& conn, const QString& sql) { return ScalarQuery(conn, sql).toInt(); }
    QString text(const QSqlDatabase& conn, const QString& sql) { return ScalarQuery(conn, sql).toString(); }

    // Writes a package from an account set of its own: the catalogue of the template
    // plus a new module and two templates, and the given versions (in the order given).
    QString makePackage(const QList<UpgVersionRow>& versions, const QString& name = QStringLiteral("Upgrade.dat"))
    {
        // A separate set is the source, so the package's rows do not appear in the set under test
        // until an upgrade brings them.
        const QString source = scratch.freshAccountSet();
        ScopedConnection src(db(), source);
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot
        // be used in a function that returns a QString.
        EXPECT_TRUE(src.open());
        ExecPlain(src.db(), "insert into XTModule (ModuleId, ModuleNo, ModuleName) values (99901, 'frmUpgNew', 'new')");
        ExecPlain(src.db(), "insert into XTReport (ReportName, ModuleNo, Report) values "
                            "('Shared', 'frmUpg', 'package'), ('PkgOnly', 'frmUpg', 'package')");
        // The source set's own versions are removed, so the package holds exactly the versions
        // passed in.
        ExecPlain(src.db(), "delete from XTUpgrade");
        for (const UpgVersionRow& v : versions)
            ExecQuery(src.db(), "insert into XTUpgrade (CurrVersion, TableSQL, ProceViewSQL) values (?::numeric, ?, ?)",
                      {v.version, v.tableSql, v.viewSql});
        // Tests that make several packages pass different names, so that one file does not take
        // the place of another.
        const QString file = tmp.filePath(name);
        WriteUpgradePackage(src.db(), file);
        return file;
    }

    // 3.10 (which must never run again) and three newer versions, stored out of order.
    QList<UpgVersionRow> threeNewer()
    {
        // The order of the rows matters. Both 3.10 scripts divide by zero, so running them again
        // fails the upgrade, and 3.40 stands before 3.20, whose table script is the one that
        // creates UpgSteps. Taking the rows as stored would therefore fail at once. Other tests
        // rely on 3.30 being at index 3.
        return {UpgVersionRow{"3.10", "select 1/0", "select 1/0"},
                UpgVersionRow{"3.40", upgStepScript("3.40 table"), upgStepScript("3.40 view")},
                UpgVersionRow{"3.20",
                              upgStepScript("3.20 table", true)
                                  + "GO\ninsert into XTModule (ModuleId, ModuleNo, ModuleName) values (99903, 'frmByScript', 's')\n",
                              upgStepScript("3.20 view")},
                UpgVersionRow{"3.30", upgStepScript("3.30 table"), upgStepScript("3.30 view")}};
    }

    UpgradeHooks hooks(const QString& file)
    {
        UpgradeHooks h;
        h.packageFile = file;
        // The lambda holds the fixture pointer, so the hooks must not be called after the test
        // object is gone.
        h.stepShown = [this](const QString& t) {
            stepsShown << t;
            // The window is looked up at the moment of the callback, because it belongs to the
            // upgrade and is gone when UpdateOldAccount returns.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* msg = qobject_cast<TfrmMsg*>(w); msg && msg->isVisible())
                    msgTextsSeen << msg->lblMSG->text();
        };
        return h;
    }

    // The set as an upgrade may leave it: its own module, the templates, the version.
    struct UpgSetState {
        // True before an upgrade. It turns false when the catalogue is replaced, since the package
        // has no frmOwnOnly.
        bool ownModule;
        bool packageModule;
        // Either "own" or "package", which tells whose version of the common template survived.
        QString sharedTemplate;
        bool packageTemplate;
        QString version;
        // UpgSteps is created by the first newer script, so its presence shows that scripts ran
        // and were kept.
        bool stepsTable;
    };
    UpgSetState state()
    {
        // The report column is binary, so its bytes are converted to text for comparison. The
        // highest version is cast to text in the server and keeps its trailing zero, as in "3.10".
        return {count(db(), "select count(*) from XTModule where ModuleNo = 'frmOwnOnly'") == 1,
                count(db(), "select count(*) from XTModule where ModuleNo = 'frmUpgNew'") == 1,
                text(db(), "select convert_from(Report, 'UTF8') from XTReport where ReportName = 'Shared'"),
                count(db(), "select count(*) from XTReport where ReportName = 'PkgOnly'") == 1,
                text(db(), "select max(CurrVersion)::text from XTUpgrade"),
                TableExists(db(), "UpgSteps")};
    }
    // Expects the rows from SetUp and a version of 3.10, so a test must call setVersion with 3.10
    // before using it.
    void expectUnchanged()
    {
        const UpgSetState st = state();
        EXPECT_TRUE(st.ownModule);
        EXPECT_FALSE(st.packageModule);
        EXPECT_EQ(st.sharedTemplate, "own");
        EXPECT_FALSE(st.packageTemplate);
        EXPECT_EQ(st.version, "3.10");
        EXPECT_FALSE(st.stepsTable);
    }
};

const QString kUpgQuestion = QStringLiteral(
    "系统检测到新版本，将升级到新版本。\r\n 强烈建议您升级前先备份该帐套数据！\r\n是否需要升级？");

// ---- versions ---------------------------------------------------------------

struct UpgRoadCase {
    // Text rather than floating point, so that D receives the exact digits. The difference between
    // 3.99 and 3.9901 is one the cases depend on.
    const char* current;
    const char* newest;
    bool newSet;
};
// A failing case names itself.
void PrintTo(const UpgRoadCase& c, std::ostream* os) { *os << c.current; }

// Derives from the plain parameter class and not from Upgrade, because the decision takes two
// numbers and needs no database.
class UpgradeRoad : public ::testing::TestWithParam<UpgRoadCase> {};

TEST_P(UpgradeRoad, WholeNumberGrowthTakesTheNewSetRoad)
{
    const UpgRoadCase c = GetParam();
    // The whole parts decide. From 2.95 to 3.10 the whole part goes from 2 to 3 and a new set is
    // needed, while from 3.27 to 3.9999 it stays 3 and the set is upgraded in place, however large
    // the fraction becomes.
    EXPECT_EQ(NeedsNewAccountSet(D(c.current), D(c.newest)), c.newSet) << c.current << " -> " << c.newest;
}

// The pairs sit close to the boundary on both sides: 3.99 to 3.9901 stays in place, and 3.9999 to
// 4.00 does not.
INSTANTIATE_TEST_SUITE_P(Versions, UpgradeRoad, ::testing::Values(
    UpgRoadCase{"2.10", "2.95", false},
    UpgRoadCase{"2.10", "3.00", true},
    UpgRoadCase{"2.95", "3.10", true},
    UpgRoadCase{"3.10", "3.40", false},
    UpgRoadCase{"3.99", "4.00", true},
    UpgRoadCase{"3.99", "3.9901", false},
    UpgRoadCase{"3.27", "3.9999", false},
    UpgRoadCase{"3.9999", "4.00", true}));

// A package written by the class alone: versions as text in the file still order as numbers.
TEST(UpgradePackageFile, NewerVersionsCompareAsNumbersNotText)
{
    QTemporaryDir dir;
    UpgradePackage p;
    p.openOrCreate(dir.filePath("p.dat"));
    p.ensureTable("XTUpgrade", {{"currversion", "numeric"}, {"tablesql", "text"}, {"proceviewsql", "text"}});
    // The values are chosen so that text order gives a wrong answer: as text "10.00" sorts before
    // "3.10" and "3.15" before "3.2" only by chance of the digits. As numbers 3.2 is 3.20, above
    // 3.15, and 10.00 is the highest.
    const QStringList stored{"3.2", "3.15", "3.10", "3.05", "10.00"};
    int i = 0;
    // The callback fills one row per call and returns false when there are no more. The counter is
    // captured by reference so that it advances between calls.
    p.insertRows("XTUpgrade", {"currversion", "tablesql", "proceviewsql"}, [&](QList<QVariant>& v) {
        if (i == stored.size())
            return false;
        v << stored[i] << QStringLiteral("t") + stored[i] << QStringLiteral("v") + stored[i];
        ++i;
        return true;
    });
    const QList<UpgradeVersion> newer = NewerVersions(p, D("3.10"));
    QStringList got;
    for (const UpgradeVersion& v : newer)
        got << v.version.toString() + QLatin1Char(':') + v.tableSql;
    // 3.05 is lower and 3.10 is equal, so both are left out. The versions keep the digits they
    // were stored with: "3.2" does not become "3.20".
    EXPECT_EQ(got, (QStringList{"3.15:t3.15", "3.2:t3.2", "10.00:t10.00"}));
}

// ---- in place ---------------------------------------------------------------

TEST_F(Upgrade, InPlaceReplacesTheCatalogueOnceMergesTemplatesAndRunsEveryNewerScriptInOrder)
{
    setVersion(db(), "3.10");
    const QString file = makePackage(threeNewer());
    // The answer has to be queued before the upgrade starts, because the question is asked inside
    // UpdateOldAccount.
    boxes->answerNext(mrYes);
    EXPECT_EQ(UpdateOldAccount(nullptr, hooks(file)), kUpgradeDone) << s(boxes->messages().join('\n'));
    // Comparing the whole list also shows that a successful upgrade in place puts up no box
    // besides the question.
    EXPECT_EQ(boxes->messages(), QStringList{kUpgQuestion});

    // The serial column gives the order of execution: versions ascending, and within each version
    // the table script before the view script.
    EXPECT_EQ(text(db(), "select string_agg(step, ',' order by n) from UpgSteps"),
              "3.20 table,3.20 view,3.30 table,3.30 view,3.40 table,3.40 view");
    const UpgSetState st = state();
    // The set's own module is gone because the catalogue is replaced, not merged.
    EXPECT_FALSE(st.ownModule);
    EXPECT_TRUE(st.packageModule);
    // The catalogue came first and only once: what a script added to it stays.
    EXPECT_EQ(count(db(), "select count(*) from XTModule where ModuleNo = 'frmByScript'"), 1);
    // Templates are merged instead: where both sides have the name the set's own one wins, PkgOnly
    // is added and OwnOnly stays.
    EXPECT_EQ(st.sharedTemplate, "own");
    EXPECT_TRUE(st.packageTemplate);
    EXPECT_EQ(count(db(), "select count(*) from XTReport where ReportName = 'OwnOnly'"), 1);
    EXPECT_EQ(st.version, "3.40");

    // Every catalogue table holds the package's rows (XTModule also the script's).
    UpgradePackage p;
    p.open(file);
    for (const QString& t : UpgradePackage::CatalogueTables()) {
        // These two tables cannot be compared by plain count. XTReport also keeps the set's own
        // templates, and XTModule has one row more from the 3.20 script, which is checked
        // separately.
        if (t == "XTReport" || t == "XTModule")
            continue;
        EXPECT_EQ(count(db(), QStringLiteral("select count(*) from ") + t), p.rows(t).size()) << s(t);
    }
    EXPECT_EQ(count(db(), "select count(*) from XTModule"), p.rows("XTModule").size() + 1);

    EXPECT_EQ(stepsShown, (QStringList{QStringLiteral("升级数据库 【系统数据】......"),
                                       QStringLiteral("升级数据库【表结构，存储过程，视图】.......")}));
    EXPECT_EQ(msgTextsSeen, stepsShown);   // the busy window showed each step
    // A cast that gives null for each remaining top-level widget means that no busy window is
    // left, not even a hidden one.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrmMsg*>(w), nullptr) << "the busy window outlives the upgrade";
}

struct UpgFailCase {
    const char* name;
    const char* version;    // whose script fails
    bool tableScript;
    // The part of the final message that follows the common prefix. It differs between table
    // scripts and view scripts.
    const char* fixedText;
};

class UpgradeFailing : public Upgrade, public ::testing::WithParamInterface<UpgFailCase> {};

// Each case fails after the 3.20 table script has run, so there is work to undo: a new table, a
// catalogue row, the replaced catalogue and the merged templates.
TEST_P(UpgradeFailing, AFailingScriptRollsEverythingBack)
{
    const UpgFailCase c = GetParam();
    setVersion(db(), "3.10");
    QList<UpgVersionRow> versions = threeNewer();
    for (UpgVersionRow& v : versions) {
        if (v.version != QLatin1String(c.version))
            continue;
        // The first batch succeeds and the second selects from a table that does not exist, so the
        // failing script itself has also written something by the time it stops.
        const QString failing = QStringLiteral("insert into UpgSteps (step) values ('x')\nGO\nselect * from upg_no_such_table\n");
        (c.tableScript ? v.tableSql : v.viewSql) = failing;
    }
    const QString file = makePackage(versions);
    boxes->answerNext(mrYes);
    EXPECT_EQ(UpdateOldAccount(nullptr, hooks(file)), kUpgradeFailed);
    expectUnchanged();
    // This row came from a script and not from the package's catalogue, so its absence shows that
    // the scripts' own data is rolled back as well.
    EXPECT_EQ(count(db(), "select count(*) from XTModule where ModuleNo = 'frmByScript'"), 0);
    // Three boxes are expected: the question, the script's error and the closing message. The
    // assertion protects the indexing below.
    ASSERT_EQ(boxes->asked.size(), 3) << s(boxes->messages().join('\n'));
    EXPECT_EQ(boxes->asked[1].kind, mbkError);   // the script's own box first
    EXPECT_TRUE(boxes->asked[1].message.contains("upg_no_such_table")) << s(boxes->asked[1].message);
    EXPECT_EQ(boxes->asked[2].message, QStringLiteral("系统升级 失败！失败原因：") + QString::fromUtf8(c.fixedText));
    // The connection takes statements again.
    EXPECT_EQ(count(db(), "select count(*) from XTUpgrade"), 1);
}

// The cases stop at an early, a middle and the last script, so the rollback is tried with a little
// and with nearly all of the work done.
INSTANTIATE_TEST_SUITE_P(Scripts, UpgradeFailing, ::testing::Values(
    UpgFailCase{"second_script", "3.20", false, "升级存储过程和视图时发生错误！"},
    UpgFailCase{"third_table_script", "3.30", true, "升级表结构时发生错误！"},
    UpgFailCase{"last_view_script", "3.40", false, "升级存储过程和视图时发生错误！"}),
    [](const auto& info) { return std::string(info.param.name); });

struct UpgRefuseCase {
    const char* name;
    // The reply queued for the next box. In the second case it is yes, so the refusal there comes
    // from the operator's rights and not from the answer.
    int answer;
    bool systemUser;
    const char* lastBox;   // before the set is said to be older
};

class UpgradeRefused : public Upgrade, public ::testing::WithParamInterface<UpgRefuseCase> {};

TEST_P(UpgradeRefused, LeavesTheSetAsItWas)
{
    const UpgRefuseCase c = GetParam();
    // Replaces the operator logged in by SetUp with one who is not a system user.
    if (!c.systemUser)
        testsupport::LogInOperator(db(), QStringLiteral("902"), QStringLiteral("clerk"), false);
    setVersion(db(), "3.10");
    const QString file = makePackage(threeNewer());
    boxes->answerNext(c.answer);
    // A refusal counts as nothing done, not as a failed upgrade.
    EXPECT_EQ(UpdateOldAccount(nullptr, hooks(file)), kUpgradeNothing);
    expectUnchanged();
    // Once, last: the set stays older, and the services the session calls refuse.
    const QStringList said = boxes->messages();
    // At least two boxes, since the checks below read the last two. Boxes before those are left
    // open.
    ASSERT_GE(said.size(), 2);
    EXPECT_EQ(said.at(said.size() - 2), QString::fromUtf8(c.lastBox));
    EXPECT_EQ(said.last(), QString("本帐套版本较旧，请由系统管理员登录并升级后再使用"));
    EXPECT_TRUE(GSetOlderThanProgram);
    // No step was announced, so the refusal came before the work began and not through a rollback.
    EXPECT_TRUE(stepsShown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, UpgradeRefused, ::testing::Values(
    UpgRefuseCase{"declined", mrNo, true, "系统检测到新版本，将升级到新版本。\r\n 强烈建议您升级前先备份该帐套数据！\r\n是否需要升级？"},
    UpgRefuseCase{"no_system_user", mrYes, false, "对不起，只有系统管理员有该权限！"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Upgrade, NothingNewerAsksNothing)
{
    // The package's highest version is 3.40 as well, and an equal version does not count as newer.
    setVersion(db(), "3.40");
    const QString file = makePackage(threeNewer());
    GSetOlderThanProgram = true;   // left by a login to an older set before
    EXPECT_EQ(UpdateOldAccount(nullptr, hooks(file)), kUpgradeNothing);
    EXPECT_TRUE(boxes->asked.isEmpty()) << s(boxes->messages().join('\n'));
    // The flag is global and outlives a login, so the upgrade check has to clear it for a set that
    // is up to date.
    EXPECT_FALSE(GSetOlderThanProgram);
    EXPECT_FALSE(TableExists(db(), "UpgSteps"));
}

// ---- new account set --------------------------------------------------------

TEST_F(Upgrade, WholeNumberGrowthCopiesTheDataIntoTheSetMadeByTheCreationDialog)
{
    setVersion(db(), "2.95");
    // A row that can be recognised in the new set, as proof that the data was copied.
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName) values ('777', 'olduser', 'old one')");
    // Going from 2.95 to 3.10 raises the whole part. Both scripts would fail if they ran, so the
    // successful result shows that this road does not run them.
    const QString file = makePackage({UpgVersionRow{"3.10", "select 1/0", "select 1/0"}});
    const QString newDb = scratch.uniqueName(QStringLiteral("upgnew"));
    madeDatabases << newDb;
    UpgradeHooks h = hooks(file);
    // Stands in for the person at the creation dialog: it fills in both names and presses the
    // button. The locals are captured by reference, so they must live until UpdateOldAccount
    // returns.
    h.createAccount = [&](TfrmCreateAccount& dlg) {
        dlg.suiedtAccountName->setText(QStringLiteral("升级后帐套"));
        dlg.suiedtDBName->setText(newDb);
        // Queued inside the hook, when the upgrade question has already been answered, so this
        // reply goes to the dialog's own question.
        boxes->answerNext(mrNo);   // no options now
        dlg.suibtNextClick();
    };
    boxes->answerNext(mrYes);
    EXPECT_EQ(UpdateOldAccount(nullptr, h), kUpgradeDone) << s(boxes->messages().join('\n'));
    // The first two boxes are compared exactly. Boxes that follow them are not pinned down here.
    EXPECT_EQ(boxes->messages().mid(0, 2),
              (QStringList{kUpgQuestion, QStringLiteral("系统为了数据的安全性，要求重建一帐套，并把现帐套数据复制到新帐套中.\r\n "
                                                        "升级后请使用新帐套！")}));
    EXPECT_EQ(stepsShown, (QStringList{QStringLiteral("升级数据库......"),
                                       QStringLiteral("正在将数据从旧帐套中导入新帐套，这可能要花几分钟时间......")}));
    // The new set is looked up by its database name, which shows that it was registered as well as
    // created.
    EXPECT_EQ(ReadAccountRowByDB(newDb).value(QStringLiteral("AccountName")).toString(), QStringLiteral("升级后帐套"));
    ScopedConnection set(db(), newDb);
    ASSERT_TRUE(set.open());
    EXPECT_EQ(text(set.db(), "select UserName from JBUser where UserNo = '777'"), "old one");
    EXPECT_EQ(text(set.db(), "select convert_from(Report, 'UTF8') from XTReport where ReportName = 'OwnOnly'"), "own");
    // The old set is left as it was, on its old version.
    EXPECT_EQ(text(db(), "select max(CurrVersion)::text from XTUpgrade"), "2.95");
    // The copying works with two sets, and afterwards the session's connection must be on the old
    // one again.
    EXPECT_EQ(db().databaseName(), accountDb);
}

TEST_F(Upgrade, AFailingCopyRemovesTheNewSetAndItsRegistryRow)
{
    setVersion(db(), "2.95");
    // Two operators whose codes the new set's unique index refuses together.
    ExecPlain(db(), "drop index JBUser_UserCode_ci");
    // The two codes differ in letter case alone. The old set accepts them because its index was
    // dropped just before, while the new set still has that index and the copy fails on it.
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode) values ('771', 'Twin'), ('772', 'twin')");
    const QString file = makePackage({UpgVersionRow{"3.10", {}, {}}});
    const QString newDb = scratch.uniqueName(QStringLiteral("upgfail"));
    madeDatabases << newDb;
    UpgradeHooks h = hooks(file);
    // Without this flag the test could pass for the wrong reason: a set that was never created is
    // also absent at the end.
    bool created = false;
    h.createAccount = [&](TfrmCreateAccount& dlg) {
        dlg.suiedtAccountName->setText(QStringLiteral("失败帐套"));
        dlg.suiedtDBName->setText(newDb);
        boxes->answerNext(mrNo);
        dlg.suibtNextClick();
        // Taken right after the dialog's work and before the copy starts, when both the database
        // and its registry row should exist.
        created = DatabaseExists(db(), newDb) && !ReadAccountRowByDB(newDb).isEmpty();
    };
    boxes->answerNext(mrYes);
    EXPECT_EQ(UpdateOldAccount(nullptr, h), kUpgradeFailed);
    EXPECT_TRUE(created);
    EXPECT_FALSE(DatabaseExists(db(), newDb));
    RegistryLink reg;
    // Counted in the registry by account name, since removing the database alone would leave an
    // entry that points nowhere.
    EXPECT_EQ(count(reg.db(), "select count(*) from AccountInfo where AccountName = '失败帐套'"), 0);
    // The upgrade may report that the copy failed, but not that removing the new set failed.
    for (const QString& m : boxes->messages())
        EXPECT_FALSE(m.contains(QStringLiteral("删除新建升级帐套时失败"))) << s(m);
}

// ---- start-up ---------------------------------------------------------------

struct UpgStartCase {
    const char* name;
    const char* fileKind;   // "missing", "text", "sqlite", "package_newer", "package_same", "cancel"
    // What IniMain should return: true lets the program go on, false ends start-up.
    bool runs;
    const char* box;        // the last box, or its start
};

class UpgradeAtStart : public Upgrade, public ::testing::WithParamInterface<UpgStartCase> {};

TEST_P(UpgradeAtStart, StartUpActsOnTheUpgrade)
{
    const UpgStartCase c = GetParam();
    const QString kind = QString::fromLatin1(c.fileKind);
    {
        // Start-up finds account sets through the registry, so the test's set is entered there.
        // The block closes the registry link before IniMain runs.
        RegistryLink reg;
        ExecQuery(reg.db(), "insert into AccountInfo (AccountNo, AccountName, DBName, VersionFlag) values (1, 'a', ?, 3)",
                  {accountDb});
    }
    // For the "missing" kind no branch below applies, so nothing is ever written at this path.
    QString file = tmp.filePath("Upgrade.dat");
    if (kind == "text") {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no package\n");
    } else if (kind == "sqlite") {
        sqlite3* lite = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &lite), SQLITE_OK);
        // This is a proper SQLite file and even has a table named XTUpgrade, but nothing else of a
        // package. That must not be enough for it to be accepted.
        sqlite3_exec(lite, "create table XTUpgrade (CurrVersion text)", nullptr, nullptr, nullptr);
        sqlite3_close(lite);
    } else if (kind == "package_newer") {
        setVersion(db(), "3.10");
        file = makePackage(threeNewer());
    } else if (kind == "package_same") {
        setVersion(db(), "3.40");
        file = makePackage(threeNewer());
    } else if (kind == "cancel") {
        // 2.95 against a newest version of 3.40 raises the whole part, which leads to the creation
        // dialog that this case leaves without creating.
        setVersion(db(), "2.95");
        file = makePackage(threeNewer());
    }
    StartUpHooks h;
    h.splashPauseMs = 0;
    // Replaces the account selection: it connects straight to the test's own set and returns the
    // result as the choice made.
    h.accountDialog = [this](int) { return UseDatabase(db(), accountDb); };
    h.upgrade = hooks(file);
    h.upgrade.createAccount = [](TfrmCreateAccount&) {};   // closed without creating
    // A standing answer instead of a queued one, because the number of boxes differs from case to
    // case.
    boxes->defaultAnswer = mrYes;
    // A successful upgrade also gives false, because the operator has to log in again. Of these
    // cases only the one with nothing newer goes on.
    EXPECT_EQ(IniMain(nullptr, h), c.runs) << s(boxes->messages().join('\n'));
    // An empty text in the table means that no box at all may appear, not that any box will do.
    if (*c.box) {
        ASSERT_FALSE(boxes->asked.isEmpty());
        // A prefix is compared because the messages about the file go on with its path, which
        // changes with the temporary directory.
        EXPECT_TRUE(boxes->asked.last().message.startsWith(QString::fromUtf8(c.box))) << s(boxes->asked.last().message);
    } else {
        EXPECT_TRUE(boxes->asked.isEmpty()) << s(boxes->messages().join('\n'));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, UpgradeAtStart, ::testing::Values(
    UpgStartCase{"missing_file", "missing", false, "【"},
    UpgStartCase{"text_file", "text", false, "【"},
    UpgStartCase{"sqlite_without_marks", "sqlite", false, "【"},
    UpgStartCase{"newer_versions", "package_newer", false, "系统升级完毕！系统将退出！请重新登陆！"},
    UpgStartCase{"nothing_newer", "package_same", true, ""},
    UpgStartCase{"creation_cancelled", "cancel", false, "未创建升级帐套！"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Upgrade, AFileThatIsNoPackageSaysWhy)
{
    struct NotAPackage {
        const char* name;
        QByteArray content;
        const char* says;
    };
    // Empty content selects the second branch below, which makes a real SQLite database instead of
    // writing bytes.
    const QList<NotAPackage> files{{"garbage", "plain text, no database", "不是升级文件"},
                                   {"empty sqlite", QByteArray(), "不是升级文件"}};
    for (const NotAPackage& f : files) {
        const QString path = tmp.filePath(QString::fromLatin1(f.name));
        if (!f.content.isEmpty()) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(f.content);
        } else {
            sqlite3* lite = nullptr;
            ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &lite), SQLITE_OK);
            // SQLite writes nothing to disk until something is stored, so a table is created to
            // obtain a database file and not an empty one.
            sqlite3_exec(lite, "create table t (a)", nullptr, nullptr, nullptr);
            sqlite3_close(lite);
        }
        try {
            UpdateOldAccount(nullptr, hooks(path));
            // Returning normally is the failure here: the upgrade has to leave by throwing
            // UpgradeStopped.
            ADD_FAILURE() << f.name << ": start-up was not stopped";
        } catch (const UpgradeStopped& e) {
            EXPECT_TRUE(e.reason().contains(path)) << s(e.reason());
            EXPECT_TRUE(e.reason().contains(QString::fromUtf8(f.says))) << s(e.reason());
        }
    }
    try {
        UpdateOldAccount(nullptr, hooks(tmp.filePath("nothing_here.dat")));
        ADD_FAILURE() << "a missing package did not stop start-up";
    } catch (const UpgradeStopped& e) {
        // A missing file has a reason of its own, which lets the operator tell it from a file with
        // the wrong content.
        EXPECT_TRUE(e.reason().endsWith(QStringLiteral("不存在"))) << s(e.reason());
    }
}

// A package whose pages no longer read (a byte of each page header changed) is told
// as damaged, by its name, in the program's words: no SQLite text, no column name.
TEST_F(Upgrade, APackageWithDamagedPagesIsToldAsDamagedAndChangesNothing)
{
    setVersion(db(), "3.10");
    const QString file = makePackage(threeNewer());
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray data = f.readAll();
        ASSERT_GT(data.size(), 100);
        // The SQLite header stores the page size at offset 16 as two bytes, high byte first: 0x10
        // 0x00 gives 4096. The value 1 stands for 65536, which does not fit into two bytes.
        int pageSize = (uchar(data[16]) << 8) | uchar(data[17]);
        if (pageSize == 1)
            pageSize = 65536;
        // There must be a second page, or the loop below would change nothing and the test would
        // prove nothing. The first page is left alone, so the file still opens as a database.
        ASSERT_GT(data.size(), pageSize);
        // The first byte of a page's header says what kind of page it is.
        for (qsizetype at = pageSize; at < data.size(); at += pageSize)
            data[at] = char(0x7f);
        // Reading left the position at the end of the file. Going back to the start overwrites the
        // content with the same number of bytes, where writing at once would append a second copy.
        f.seek(0);
        f.write(data);
    }
    try {
        UpdateOldAccount(nullptr, hooks(file));
        ADD_FAILURE() << "a damaged package did not stop start-up";
    } catch (const UpgradeStopped& e) {
        // The package's digests are read before anything else, so they are what finds it.
        EXPECT_EQ(e.reason(), QStringLiteral("【") + QFileInfo(file).absoluteFilePath()
                                  + QStringLiteral("】升级文件已损坏或不完整，未做任何更改"));
    }
    // trim_scale drops trailing zeros, so the unchanged version 3.10 appears as "3.1".
    EXPECT_EQ(text(db(), "select trim_scale(max(CurrVersion))::text from XTUpgrade"), QStringLiteral("3.1"));
    EXPECT_EQ(count(db(), "select count(*) from XTModule where ModuleNo = 'frmByScript'"), 0);
}

// A package whose bytes differ from what its maker wrote is refused before anything
// runs: a byte inside a script's text passes SQLite's own checks, the digests do not.
TEST_F(Upgrade, AChangedPackageIsRefusedNamingItAndChangesNothing)
{
    struct Damage {
        const char* name;
        std::function<void(const QString& file)> apply;
    };
    // Builds a damage step from one SQL statement. The lambda keeps only the pointer, which holds
    // because the statements passed in are string literals and live as long as the program.
    auto sql = [](const char* statement) {
        return [statement](const QString& file) {
            sqlite3* lite = nullptr;
            ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &lite), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(lite, statement, nullptr, nullptr, nullptr), SQLITE_OK) << statement;
            sqlite3_close(lite);
        };
    };
    const QList<Damage> damages{
        {"one byte inside a script's text",
         [](const QString& file) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             QByteArray bytes = f.readAll();
             // Looks for the text added to the 3.30 script below. The assertion that follows makes
             // sure that there is something to change.
             const qsizetype at = bytes.indexOf("varchar(5)");
             ASSERT_GE(at, 0);
             // Offset 8 is the digit in varchar(5), after the seven letters and the bracket. It
             // becomes varchar(9), which is the same length and still valid SQL, so neither the
             // file's structure nor the script would give the change away.
             bytes[at + 8] = '9';
             f.seek(0);
             f.write(bytes);
         }},
        {"a catalogue row", sql("update XTModule set ModuleName = 'changed' where ModuleNo = 'frmUpgNew'")},
        {"a version added", sql("insert into XTUpgrade (currversion, tablesql) values ('3.50', 'drop table XTModule')")},
        {"a template", sql("update XTReport set Report = x'00' where ReportName = 'PkgOnly'")},
        {"the digests gone", sql("drop table PackageDigests")},
        {"a digest made to match nothing", sql("update PackageDigests set Digest = upper(Digest)")},
    };
    QList<UpgVersionRow> versions = threeNewer();
    // Index 3 is version 3.30 in threeNewer. Its script already ends with a line break, so GO
    // stands on a line of its own.
    versions[3].tableSql += QStringLiteral("GO\ncreate table UpgWidth (a varchar(5))\n");
    setVersion(db(), "3.10");
    for (const Damage& d : damages) {
        // A newly written package for each damage, so that one change is tested at a time.
        const QString file = makePackage(versions, QString::fromLatin1(d.name).replace(' ', '_') + ".dat");
        d.apply(file);
        // The list of boxes is emptied for each round, so that a box is blamed on the damage that
        // caused it.
        boxes->asked.clear();
        try {
            UpdateOldAccount(nullptr, hooks(file));
            ADD_FAILURE() << d.name << ": the changed package was taken";
        } catch (const UpgradeStopped& e) {
            EXPECT_TRUE(e.reason().contains(QFileInfo(file).absoluteFilePath())) << d.name << ": " << s(e.reason());
            EXPECT_TRUE(e.reason().contains(QStringLiteral("升级文件已损坏或不完整"))) << d.name << ": " << s(e.reason());
        }
        // The refusal comes before the upgrade question, so the operator is not asked to agree to
        // a package that cannot be used.
        EXPECT_TRUE(boxes->asked.isEmpty()) << d.name << ": " << s(boxes->messages().join('\n'));
        expectUnchanged();
        EXPECT_FALSE(TableExists(db(), "UpgWidth")) << d.name;
    }
    // The same package untouched is taken.
    const QString intact = makePackage(versions, QStringLiteral("intact.dat"));
    // The counterpart to the loop: the same versions without damage go through, so the refusals
    // above are due to the changes and not to the scripts.
    boxes->answerNext(mrYes);
    EXPECT_EQ(UpdateOldAccount(nullptr, hooks(intact)), kUpgradeDone) << s(boxes->messages().join('\n'));
    EXPECT_TRUE(TableExists(db(), "UpgWidth"));
}

// ---- the package itself -----------------------------------------------------

// Rows of a table as text without the columns the server numbers itself.
QString upgTableRows(const QSqlDatabase& conn, const QString& table)
{
    // Taking a key away from jsonb does nothing when the key is absent, so one expression fits
    // tables that have none or some of these columns.
    const QString row = QStringLiteral("(to_jsonb(t) - 'fieldid' - 'conditionid' - 'reportno' - 'upgradeid')::text");
    // The rows are sorted by their own text, so two tables with the same rows in a different
    // physical order compare as equal. An empty table gives an empty string instead of null.
    return ScalarQuery(conn, QStringLiteral("select coalesce(string_agg(%1, '|' order by %1), '') from %2 t")
                                 .arg(row, QuoteIdent(CatalogTableName(conn, table))))
        .toString();
}

TEST_F(Upgrade, APackageWrittenFromASetReadsBackWithTheSameRowsBlobsAndDecimals)
{
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end. The 14 bytes are the 13 written ones and the literal's closing zero, so there is
    // a zero at both ends.
    const QByteArray blob("\x00\xff\x10<report/>\x01", 14);
    ExecQuery(db(), "insert into XTReport (ReportName, ModuleNo, Report, IsDefault) values ('Binary', 'frmUpg', ?, 1)",
              {blob});
    setVersion(db(), "3.10");
    ExecPlain(db(), "insert into XTUpgrade (CurrVersion, UpgradeDate, Description, TableSQL) values "
                    "(3.20, '2026-12-14 01:02:03.456', '说明', 'create table a (b int)\nGO\nselect 1')");
    // A date with a time close to midnight, for the comparison of rows after the copy at the end
    // of the test.
    ExecPlain(db(), "insert into JBBill (BillName, PreNo, OrderNo, BillDate) values ('UpgBill', 'UB', 7, '2026-01-31 23:59:59')");
    const QString file = tmp.filePath("written.dat");
    WriteUpgradePackage(db(), file);
    WriteUpgradePackage(db(), file);   // a second writing replaces, never adds

    UpgradePackage p;
    p.open(file);
    for (const QString& t : UpgradePackage::CarriedTables())
        EXPECT_EQ(p.rows(t).size(), count(db(), QStringLiteral("select count(*) from ") + t)) << s(t);

    // Straight from the file: the decimals' own digits and the blob byte for byte.
    int versionCol = -1, reportCol = -1, nameCol = -1;
    // The column's position is looked up by its lower-case name, because rows are read by index
    // and the order of columns is not assumed.
    const QList<PackageColumn> upg = p.columns("XTUpgrade");
    for (int i = 0; i < upg.size(); ++i)
        if (upg[i].name == "currversion")
            versionCol = i;
    ASSERT_GE(versionCol, 0);
    EXPECT_EQ(upg[versionCol].type, "numeric");
    QStringList versions;
    for (const auto& r : p.rows("XTUpgrade", "currversion"))
        versions << r[versionCol].toString();
    // "3.10" has to come back with its zero. Had the value passed through a floating-point number,
    // it would read 3.1.
    EXPECT_EQ(versions, (QStringList{"3.10", "3.20"}));
    const QList<PackageColumn> rep = p.columns("XTReport");
    for (int i = 0; i < rep.size(); ++i) {
        if (rep[i].name == "report")
            reportCol = i;
        if (rep[i].name == "reportname")
            nameCol = i;
    }
    ASSERT_GE(reportCol, 0);
    // Without this flag the loop would pass silently if the row were missing from the package.
    bool found = false;
    for (const auto& r : p.rows("XTReport"))
        if (r[nameCol].toString() == "Binary") {
            found = true;
            EXPECT_EQ(r[reportCol].toByteArray(), blob);
        }
    EXPECT_TRUE(found);

    // Into another set: the same rows, table for table.
    const QString other = scratch.freshAccountSet();
    ScopedConnection copy(db(), other);
    ASSERT_TRUE(copy.open());
    for (const QString& t : UpgradePackage::CarriedTables()) {
        // A fresh set brings catalogue rows of its own. They are removed first, so that what is
        // compared afterwards came from the package.
        DeleteRows(copy.db(), t, {});
        CopyTableRows(p, copy.db(), t, {}, t);
        EXPECT_EQ(upgTableRows(copy.db(), t), upgTableRows(db(), t)) << s(t);
    }
    EXPECT_EQ(ScalarQuery(copy.db(), "select Report from XTReport where ReportName = 'Binary'").toByteArray(), blob);
    // The milliseconds must survive the way through the file, not just the date and the whole
    // seconds.
    EXPECT_EQ(text(copy.db(), "select UpgradeDate::text from XTUpgrade where CurrVersion = 3.20"), "2026-12-14 01:02:03.456");
}

TEST_F(Upgrade, TheBuildsPackageHoldsNothingNewerThanTheSetsItMakes)
{
    const QString shipped = UpgradePackageFile();
    ASSERT_TRUE(QFile::exists(shipped)) << "the build writes " << s(shipped);
    UpgradePackage p;
    p.open(shipped);
    const QList<SchemaVersionScripts> versions = testsupport::AccountScriptVersions();
    // Asked from the newest version the sources know, the package must offer nothing, or a newly
    // created set would be told to upgrade at its first login.
    EXPECT_TRUE(NewerVersions(p, D(qPrintable(NewestSchemaVersion(versions)))).isEmpty());
    // A set of the first version finds every later one, in order, with its scripts.
    const QList<UpgradeVersion> newer = NewerVersions(p, D("3.00"));
    // One fewer than the list, because the first version is the starting point and not newer than
    // itself. The assertion also keeps the index i + 1 below within range.
    ASSERT_EQ(newer.size(), versions.size() - 1);
    for (int i = 0; i < newer.size(); ++i) {
        EXPECT_EQ(newer[i].version.toString(), versions[i + 1].version);
        EXPECT_EQ(newer[i].tableSql, VersionScriptText(versions[i + 1]));
    }
    EXPECT_EQ(p.rows("XTModule").size(), count(db(), "select count(*) from XTModule") - 1);   // less frmOwnOnly
}

TEST_F(Upgrade, TheBusyWindowShowsItsTextOnTop)
{
    TfrmMsg msg;
    EXPECT_EQ(msg.lblMSG->text(), QStringLiteral("系统正在处理中。。。。"));
    EXPECT_TRUE(msg.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(msg.windowFlags().testFlag(Qt::FramelessWindowHint));
    // A maximum of 1 gives the bar an ordinary range, so it stands still until the window is
    // shown.
    EXPECT_EQ(msg.Animate1->maximum(), 1);
    msg.show();
    // With minimum and maximum both 0 a QProgressBar shows a moving busy indicator instead of a
    // percentage.
    EXPECT_EQ(msg.Animate1->maximum(), 0);   // running
    msg.showStep(QStringLiteral("升级数据库......"));
    EXPECT_EQ(msg.lblMSG->text(), QStringLiteral("升级数据库......"));
}

} // namespace
