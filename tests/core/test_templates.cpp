// The shipped templates: a dump of the scripts' database that account creation
// restores into a working account set.
#include "AccountTemplates.h"
#include "DmBrim.h"
#include "ServerOps.h"
#include "SchemaVersions.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes account-set templates from SQL scripts and checks that a template restores into a
// database that works, and that a template which cannot be built leaves nothing behind.
// WriteAccountTemplate runs the scripts over a maintenance connection and then hands the finished
// set to a callback, whose false result makes the writing fail. The good path goes on to restore
// the dump under a unique name, query it and drop it. The failing paths check three things: a
// false result, no output file and a message box. The scratch databases share a name prefix, so
// leftovers are counted in pg_database.
class ShippedTemplates : public testsupport::AccountSetTest {
protected:
    QTemporaryDir tmp;
};

TEST_F(ShippedTemplates, DumpsRestoreIntoWorkingAccountSets)
{
    struct Case {
        const char* file;
        QStringList scripts;
        bool demo;
    };
    // The demo flag does double duty: it makes the callback post the demonstration set, and it is
    // the expected answer of the checks on used records and posted documents.
    const Case cases[] = {{"Kavro.dat", testsupport::AccountScripts(), false},
                          {"yszt.dat", testsupport::DemoScripts(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = tmp.filePath(QString::fromLatin1(c.file));
        ScopedConnection maint(db(), MaintenanceDBName());
        ASSERT_TRUE(maint.open());
        // As the build writes them: every account script's version recorded in the set.
        ASSERT_TRUE(WriteAccountTemplate(maint.db(), c.scripts, file, [&c](const QSqlDatabase& set) {
            return RecordScriptVersions(set, testsupport::AccountScripts()) && (!c.demo || PostDemonstrationSet(set));
        })) << qPrintable(boxes->messages().join('\n'));
        EXPECT_GT(QFileInfo(file).size(), 0);
        // No scratch database is left behind.
        EXPECT_EQ(ScalarQuery(maint.db(), "select count(*) from pg_database where datname like 'brimtek_template_%'").toInt(), 0);

        const QString restored = scratch.uniqueName(QStringLiteral("shipped"));
        ASSERT_TRUE(RestoreDatabase(file, restored, {})) << qPrintable(boxes->messages().join('\n'));
        {
            ScopedConnection set(db(), restored);
            ASSERT_TRUE(set.open());
            // The restored set must report the version taken from the number of the last account
            // script.
            EXPECT_EQ(GetSchemaVersion(set.db()), ScriptSchemaVersion(ScriptNumber(testsupport::AccountScripts().last())));
            // Each version carries its scripts, so a package written from the set can bring an older set up.
            const QList<SchemaVersionScripts> versions = testsupport::AccountScriptVersions();
            EXPECT_EQ(ScalarQuery(set.db(), "select count(*) from XTUpgrade").toInt(), versions.size());
            for (const SchemaVersionScripts& v : versions)
                EXPECT_EQ(ScalarQuery(set.db(), "select TableSQL from XTUpgrade where CurrVersion = cast(? as numeric)",
                                      {v.version}).toString(),
                          VersionScriptText(v)) << qPrintable(v.version);
            // With the stored hash passed as the salt, crypt gives that same hash back when the
            // password matches, so a count of 1 proves both the user row and a working crypt
            // function.
            EXPECT_EQ(ScalarQuery(set.db(), "select count(*) from JBUser where UserNo = '001' and crypt('', PassWord) = PassWord").toInt(), 1);
            EXPECT_EQ(ScalarQuery(set.db(), "select count(*) from V_CheckUsedFlag").toInt() > 0, c.demo);
            // The demonstration documents were posted and their list is gone.
            EXPECT_EQ(ScalarQuery(set.db(), "select count(*) from CKJHCheck where CheckFlag = 1").toInt() > 0, c.demo);
            // to_regclass gives null for a relation that does not exist, where a plain select from
            // it would raise an error.
            EXPECT_FALSE(ScalarQuery(set.db(), "select to_regclass('demopostings') is not null").toBool());
            // The functions came along and work on the restored set.
            ExecPlain(set.db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('T1', 't1', 't')");
            ExecPlain(set.db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('T1', 't1', 't')");
            EXPECT_EQ(ScalarQuery(set.db(), "select ReturnQty from P_InOutCurrStock('T1', 'T1', 4, 1, 0)").toDouble(), 4.0);
            // PostgreSQL refuses a plain drop while a session is connected, so the connection is
            // closed before DropDatabase runs.
            set.db().close();
        }
        DropDatabase(db(), restored);
    }
}

struct BadTemplateScript {
    const char* name;
    const char* text;
};

// Joins the fixture with a parameter, so each bad script runs as a test of its own with a fresh
// temporary directory.
class ShippedTemplatesFailing : public ShippedTemplates, public ::testing::WithParamInterface<BadTemplateScript> {};

TEST_P(ShippedTemplatesFailing, FailingScriptIsReportedAndLeavesNothing)
{
    const QString bad = tmp.filePath("bad.sql");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().text);
    // Closing flushes the text to disk before WriteAccountTemplate reads the script by its path.
    f.close();
    ScopedConnection maint(db(), MaintenanceDBName());
    ASSERT_TRUE(maint.open());
    const QString file = tmp.filePath("never.dat");
    EXPECT_FALSE(WriteAccountTemplate(maint.db(), {bad}, file));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(boxes->messages().isEmpty());
    EXPECT_EQ(ScalarQuery(maint.db(), "select count(*) from pg_database where datname like 'brimtek_template_%'").toInt(), 0);
}

// Both scripts begin with a batch that succeeds, so the failure comes when the scratch database
// already holds a table. In the second script the error is a division by zero behind a valid
// create table in the same batch.
INSTANTIATE_TEST_SUITE_P(Scripts, ShippedTemplatesFailing, ::testing::Values(
    BadTemplateScript{"not_sql", "create table ok_one (a int)\nGO\nthis is not sql\nGO\n"},
    // The driver answers for the first statement of a batch only.
    BadTemplateScript{"second_statement_fails", "create table ok_one (a int)\nGO\ncreate table ok_two (a int); select 1/0\nGO\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShippedTemplates, ScriptsWhoseVersionCannotBeToldFailTheBuild)
{
    // A directory of its own keeps SqlScriptsIn to the three files written here. Of these,
    // extra.sql is the one whose name has no leading number.
    QTemporaryDir dir;
    for (const char* name : {"010_a.sql", "120_one.sql", "extra.sql"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("select 1\n");
    }
    ScopedConnection maint(db(), MaintenanceDBName());
    ASSERT_TRUE(maint.open());
    const QStringList scripts = SqlScriptsIn(dir.path());
    const QString file = tmp.filePath("twins.dat");
    EXPECT_FALSE(WriteAccountTemplate(maint.db(), {}, file, [&](const QSqlDatabase& set) {
        // The script list is empty, so no script has made XTUpgrade. The callback creates it, so
        // that the refusal comes from the script name and not from a missing table.
        ExecPlain(set, "create table XTUpgrade (CurrVersion numeric(9,2) primary key, Description varchar(500), "
                       "TableSQL text, ProceViewSQL text)");
        return RecordScriptVersions(set, scripts);
    }));
    EXPECT_FALSE(QFileInfo::exists(file));
    // An assertion that stops the test, because the next line indexes the first message.
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_TRUE(boxes->messages()[0].contains("extra.sql")) << qPrintable(boxes->messages()[0]);
}

} // namespace
