// The shipped templates: a dump of the scripts' database that account creation
// restores into a working account set.
#include "AccountTemplates.h"
#include "DmBrim.h"
#include "ServerOps.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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
    const Case cases[] = {{"Kavro.dat", testsupport::AccountScripts(), false},
                          {"yszt.dat", testsupport::DemoScripts(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = tmp.filePath(QString::fromLatin1(c.file));
        ScopedConnection maint(db(), MaintenanceDBName());
        ASSERT_TRUE(maint.open());
        ASSERT_TRUE(WriteAccountTemplate(maint.db(), c.scripts, file)) << qPrintable(boxes->messages().join('\n'));
        EXPECT_GT(QFileInfo(file).size(), 0);
        // No scratch database is left behind.
        EXPECT_EQ(ScalarQuery(maint.db(), "select count(*) from pg_database where datname like 'brimtek_template_%'").toInt(), 0);

        const QString restored = scratch.uniqueName(QStringLiteral("shipped"));
        ASSERT_TRUE(RestoreDatabase(file, restored, {})) << qPrintable(boxes->messages().join('\n'));
        {
            ScopedConnection set(db(), restored);
            ASSERT_TRUE(set.open());
            EXPECT_EQ(GetSchemaVersion(set.db()), "3.00");
            EXPECT_EQ(ScalarQuery(set.db(), "select count(*) from JBUser where UserNo = '001' and crypt('', PassWord) = PassWord").toInt(), 1);
            EXPECT_EQ(ScalarQuery(set.db(), "select count(*) from V_CheckUsedFlag").toInt() > 0, c.demo);
            // The functions came along and work on the restored set.
            ExecPlain(set.db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('T1', 't1', 't')");
            ExecPlain(set.db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('T1', 't1', 't')");
            EXPECT_EQ(ScalarQuery(set.db(), "select ReturnQty from P_InOutCurrStock('T1', 'T1', 4, 1, 0)").toDouble(), 4.0);
            set.db().close();
        }
        DropDatabase(db(), restored);
    }
}

TEST_F(ShippedTemplates, FailingScriptIsReportedAndLeavesNothing)
{
    const QString bad = tmp.filePath("bad.sql");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("create table ok_one (a int)\nGO\nthis is not sql\nGO\n");
    f.close();
    ScopedConnection maint(db(), MaintenanceDBName());
    ASSERT_TRUE(maint.open());
    const QString file = tmp.filePath("never.dat");
    EXPECT_FALSE(WriteAccountTemplate(maint.db(), {bad}, file));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(boxes->messages().isEmpty());
    EXPECT_EQ(ScalarQuery(maint.db(), "select count(*) from pg_database where datname like 'brimtek_template_%'").toInt(), 0);
}

} // namespace
