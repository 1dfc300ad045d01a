// The counter dialogs' module rows sit in the catalogue's own numbers, in the counter
// group; running the renumbering again changes nothing, and on a set whose catalogue
// came renumbered while its operators' rights still name 1401 and 1402 (and an older
// script put a row at 1401 again) the rights follow and the stray row goes.
#include "BaseDataTest.h"
#include "ServerOps.h"
#include "TestDatabases.h"
#include "TestHelpers.h"

namespace {

class CounterModules : public testsupport::BaseDataTest {
protected:
    QString text(const QString& sql) { return ScalarQuery(db(), sql).toString(); }
    QString script()
    {
        for (const QString& f : testsupport::AccountScripts())
            if (f.endsWith(QLatin1String("193_counter_modules.sql")))
                return f;
        return {};
    }
    QString state()
    {
        return text("select string_agg(ModuleNo || '@' || ModuleId || '/' || coalesce(GroupNo, ''), ',' order by ModuleNo) "
                    "from XTModule where lower(ModuleNo) in ('frmqtdaysale_total', 'frmshopsysset')");
    }
};

TEST_F(CounterModules, TheDialogsSitInTheCatalogueRangeAndRightsFollow)
{
    ASSERT_FALSE(script().isEmpty());
    EXPECT_EQ(text("select count(*) from XTModule where ModuleId in (1401, 1402)"), "0");
    const int top = ScalarQuery(db(), "select max(ModuleId) from XTModule where lower(ModuleNo) not in "
                                      "('frmqtdaysale_total', 'frmshopsysset') and ModuleId < 1401").toInt();
    const int close = ScalarQuery(db(), "select ModuleId from XTModule where ModuleNo = 'frmQTDaySale_Total'").toInt();
    const int settings = ScalarQuery(db(), "select ModuleId from XTModule where ModuleNo = 'frmSHOPSysSet'").toInt();
    EXPECT_LT(close, 1401);
    EXPECT_LT(settings, 1401);
    EXPECT_EQ(settings, close + 1);
    EXPECT_LE(close, top + 1);
    EXPECT_EQ(text("select count(*) from XTModule where GroupNo = '0002' and lower(ModuleNo) in "
                   "('frmqtdaysale_total', 'frmshopsysset')"),
              "2");
    const QString before = state();
    ASSERT_TRUE(ExecuteSQLScript(db(), script())) << s(boxes->messages().join('\n'));
    EXPECT_EQ(state(), before);

    // An upgraded set: rights on the old numbers and the old row added again.
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, PassWord, SystemFlag) values "
                    "('009', 'cashdesk', 'desk', 'x', 0);"
                    "insert into XTOPRight (UserNo, RightTypeNo, ModuleId) values ('009', 1, 1401), ('009', 1, 1402);"
                    "insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain, SerialNo) values "
                    "(1401, 'frmQTDaySale_Total', '零售数据日结', 1, 1401)");
    ASSERT_TRUE(ExecuteSQLScript(db(), script())) << s(boxes->messages().join('\n'));
    EXPECT_EQ(state(), before);
    EXPECT_EQ(text("select count(*) from XTOPRight where ModuleId in (1401, 1402)"), "0");
    EXPECT_EQ(text(QStringLiteral("select string_agg(ModuleId::text, ',' order by ModuleId) from XTOPRight where UserNo = '009'")),
              QStringLiteral("%1,%2").arg(close).arg(settings));
}

} // namespace
