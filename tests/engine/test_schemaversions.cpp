// The schema version of an account-set script, read from its number.
#include "DbError.h"
#include "SchemaVersions.h"
#include "TestDatabases.h"
#include "TestHelpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A script file, with or without its folder, the number at the start of its name, and the schema
// version that number stands for.
struct SchemaNumberCase {
    const char* file;
    int number;
    const char* version;
};

class ScriptVersion : public ::testing::TestWithParam<SchemaNumberCase> {};

// Numbers below 100 share 3.00. From 100 to 198 the hundredths are the number less 99, so 126
// gives 3.27. From 199 on, two more digits follow 3.99, the number less 198, so 210 gives 3.9912.
// The version is worked out from the row's number, not from the one just read, so the two checks
// fail independently.
TEST_P(ScriptVersion, NumberGivesTheVersion)
{
    const SchemaNumberCase c = GetParam();
    EXPECT_EQ(ScriptNumber(QString::fromLatin1(c.file)), c.number) << c.file;
    EXPECT_EQ(ScriptSchemaVersion(c.number), QString::fromLatin1(c.version)) << c.file;
}

INSTANTIATE_TEST_SUITE_P(Files, ScriptVersion, ::testing::Values(
    SchemaNumberCase{"010_system.sql", 10, "3.00"},
    SchemaNumberCase{"/some/folder/099_partners.sql", 99, "3.00"},
    SchemaNumberCase{"100_references.sql", 100, "3.01"},
    SchemaNumberCase{"109_receipts_sql.sql", 109, "3.10"},
    SchemaNumberCase{"126_goodsprice_sql.sql", 126, "3.27"},
    SchemaNumberCase{"127_next.sql", 127, "3.28"},
    SchemaNumberCase{"169_later.sql", 169, "3.70"},
    SchemaNumberCase{"198_last_of_three.sql", 198, "3.99"},
    SchemaNumberCase{"199_ten_thousandths.sql", 199, "3.9901"},
    SchemaNumberCase{"210_later_still.sql", 210, "3.9912"},
    SchemaNumberCase{"297_last.sql", 297, "3.9999"}));

// Versions are compared as numbers: past 3.99 each still stands above the one before
// and keeps the whole number 3, so no set is sent down the new-set road.
TEST(ScriptVersionOrder, EveryNumberStandsAboveTheOneBeforeAndBelowFour)
{
    // Starts at 100 because the numbers below it share one version and would not rise. The step to
    // watch is 198 to 199, where 3.99 becomes 3.9901.
    for (int n = 100; n <= LastScriptNumber; ++n) {
        const double before = ScriptSchemaVersion(n - 1).toDouble(), here = ScriptSchemaVersion(n).toDouble();
        EXPECT_GT(here, before) << n;
        EXPECT_LT(here, 4.0) << n;
    }
}

TEST(ScriptVersionGroups, TenThousandthsSortAfterTheHundredths)
{
    const QList<SchemaVersionScripts> got = GroupScriptsByVersion({"/s/197_a.sql", "/s/198_b.sql", "/s/199_c.sql"});
    // The size is asserted first because the lines below index the list.
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[1].version, "3.99");
    EXPECT_EQ(got[2].version, "3.9901");
    EXPECT_EQ(NewestSchemaVersion(got), "3.9901");
}

// The number must open the file name itself: digits later in the name, as in "x_010", or in a
// folder name, as in "1b", do not count.
TEST(ScriptVersionFile, NoNumberIsMinusOne)
{
    EXPECT_EQ(ScriptNumber("system.sql"), -1);
    EXPECT_EQ(ScriptNumber("/a/1b/x_010.sql"), -1);
}

// Six files make three versions. 105 gives 3.06 (105 less 99 is 6), and the unused numbers 101 to
// 104 leave no empty groups between.
TEST(ScriptVersionGroups, ScriptsBelowHundredShareTheFirstVersionOneNumberIsOneVersionAndGapsAreAllowed)
{
    const QList<SchemaVersionScripts> got =
        GroupScriptsByVersion({"/s/010_a.sql", "/s/099_b.sql", "/s/099_c.sql", "/s/100_x.sql", "/s/105_y.sql",
                               "/s/105_z.sql"});
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].version, "3.00");
    EXPECT_EQ(got[0].files, (QStringList{"/s/010_a.sql", "/s/099_b.sql", "/s/099_c.sql"}));
    EXPECT_EQ(got[1].version, "3.01");
    EXPECT_EQ(got[1].files, QStringList{"/s/100_x.sql"});
    EXPECT_EQ(got[2].version, "3.06");
    EXPECT_EQ(got[2].files, (QStringList{"/s/105_y.sql", "/s/105_z.sql"}));
    EXPECT_EQ(NewestSchemaVersion(got), "3.06");
}

struct SchemaBadGroupCase {
    const char* name;
    QStringList files;
    const char* named;   // a file the error names
};

class ScriptVersionRefused : public ::testing::TestWithParam<SchemaBadGroupCase> {};

TEST_P(ScriptVersionRefused, VersionThatCannotBeToldRaises)
{
    try {
        GroupScriptsByVersion(GetParam().files);
        // Reached only when nothing was thrown. The file 298 is refused because it would need 100
        // in the two digits after 3.99, and 297 already uses 99.
        ADD_FAILURE() << "grouped";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromLatin1(GetParam().named))) << qPrintable(e.message());
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ScriptVersionRefused, ::testing::Values(
    SchemaBadGroupCase{"no_number", {"/s/010_a.sql", "/s/extra.sql"}, "extra.sql"},
    SchemaBadGroupCase{"past_the_last_version", {"/s/010_a.sql", "/s/298_late.sql"}, "298_late.sql"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptVersionText, EachScriptClosesItsLastBatch)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("120_a.sql"), b = dir.filePath("120_b.sql");
    // The first text has no line end and the second has a GO inside, so both ways a script can end
    // are covered. Each file closes when f leaves the loop body, which puts its text on disk
    // before VersionScriptText reads it.
    for (const auto& [file, text] : {std::pair{a, "select 1"}, std::pair{b, "select 2\nGO\nselect 3\n"}}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Each script gets a heading with its bare file name and a closing GO on its own line. Without
    // that GO the last batch of one script would run together with the first batch of the next.
    EXPECT_EQ(VersionScriptText({"3.21", {a, b}}),
              "-- 120_a.sql\nselect 1\nGO\n-- 120_b.sql\nselect 2\nGO\nselect 3\nGO\n");
}

// The shipped scripts: every one has a version.
TEST(ScriptVersionGroups, TheAccountScriptsAllHaveAVersion)
{
    const QStringList scripts = testsupport::AccountScripts();
    QList<SchemaVersionScripts> versions;
    // Must be fatal: after a throw the list would be empty, and first() needs an entry.
    ASSERT_NO_THROW(versions = GroupScriptsByVersion(scripts));
    EXPECT_EQ(versions.first().version, "3.00");
    // Takes the last script in the list as the one with the highest number, so this relies on
    // AccountScripts() being in order.
    EXPECT_EQ(NewestSchemaVersion(versions), ScriptSchemaVersion(ScriptNumber(scripts.last())));
    // A script dropped from the groups or put in two of them would change this sum.
    int files = 0;
    for (const SchemaVersionScripts& v : versions)
        files += int(v.files.size());
    EXPECT_EQ(files, scripts.size());
}

} // namespace
