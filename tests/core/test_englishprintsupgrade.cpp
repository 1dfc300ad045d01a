// The English print-outs reach a set made before them as the upgrade adds templates:
// each where the set has no template of its name. A firm's own template of that name
// stays, the Chinese defaults stay as they are, and running the script again adds nothing.
#include "SqlUtil.h"
#include "TestServer.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class EnglishPrintsUpgrade : public testsupport::AccountSetTest {
protected:
    void runScript()
    {
        QFile f(QStringLiteral(BRIMTEK_SOURCE_DIR "/sql/account/206_english_prints.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QString& batch : SplitSqlBatches(QString::fromUtf8(f.readAll())))
            if (!batch.trimmed().isEmpty())
                ExecPlain(db(), batch);
    }
    int count(const char* sql) { return ScalarQuery(db(), QString::fromUtf8(sql)).toInt(); }
    QString text(const char* sql) { return ScalarQuery(db(), QString::fromUtf8(sql)).toString(); }
};

TEST_F(EnglishPrintsUpgrade, AddsTheMissingEnglishPrintOutsAndKeepsAFirmsOwn)
{
    const int english = count("select count(*) from XTReport where ReportName like '%（英文）'");
    ASSERT_GT(english, 1);
    // The set as it stood before: no English print-outs, and a firm's own English purchase order.
    ExecPlain(db(), "delete from XTReport where ReportName like '%（英文）';"
                    "insert into XTReport (ReportName, ModuleNo, Report, IsDefault) "
                    "values ('采购订单（英文）', 'frmBuyOrder', convert_to('own', 'UTF8'), 0)");
    const char* chinese = "select string_agg(ReportName || md5(Report), ',' order by ReportNo) from XTReport "
                          "where ReportName not like '%（英文）'";
    const QString chineseBefore = text(chinese);

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        runScript();
        EXPECT_EQ(count("select count(*) from XTReport where ReportName like '%（英文）'"), english);
        EXPECT_EQ(count("select count(*) from XTReport where ReportName like '%（英文）' and IsDefault = 1"),
                  english - 1);
        // The firm's own stays its own.
        EXPECT_EQ(text("select string_agg(convert_from(Report, 'UTF8'), ',') from XTReport "
                       "where ModuleNo = 'frmBuyOrder' and ReportName = '采购订单（英文）'"),
                  QStringLiteral("own"));
        EXPECT_EQ(text(chinese), chineseBefore);
    }
    // Every other module gained its English print-out beside its Chinese default.
    EXPECT_EQ(count("select count(*) from XTReport e where e.ReportName like '%（英文）' and e.IsDefault = 1 and "
                    "not exists (select 1 from XTReport c where c.ModuleNo = e.ModuleNo and c.IsDefault = 1 and "
                    "c.ReportName || '（英文）' = e.ReportName)"),
              0);
}

} // namespace
