// The upgrade-package maker and the about box: versions proposed and checked as numbers,
// the package's files, a failed copy, the question that stops everything, and a package
// made here bringing an older set up at login.
#include "AccountUpgrade.h"
#include "BaseDataTest.h"
#include "CreateUpgrade.h"
#include "IniFile.h"
#include "MessageBox.h"
#include "SchemaVersions.h"
#include "ServerOps.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "system/UpgradeVersions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the upgrade maker on the test's account set with its settings file and package folder
// inside a temporary directory. A version is added through newVersion, its script is typed and
// saved as a row of XTUpgrade, and the make button turns the set into package files. Questions are
// answered through boxes, and an answer must be queued before the click that raises the question.
// The globals GIniFileName and GDBName are set for each test and cleared afterwards.
class UpgradeMaker : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        GIniFileName = dir.filePath("ConfigServer.ini");
        WriteIniString(GIniFileName, "SysSet", "servername", testsupport::ServerName());
        WriteIniString(GIniFileName, "SysSet", "adm", testsupport::ServerUser());
        GDBName = accountDb;
    }
    void TearDown() override
    {
        // A test may have moved db() to another set; the base TearDown should find it on the
        // account set again.
        if (db().databaseName() != accountDb)
            testsupport::Connect(db(), accountDb);
        GDBName.clear();
        GIniFileName.clear();
        BaseDataTest::TearDown();
    }
    QString text(const QString& sql) { return ScalarQuery(db(), sql).toString(); }
    // "新升级" with the version typed into the dialog; the message of a refusal, if any.
    void newVersion(TfrmCreateUpgrade& w, const QString& typed, QString* proposed = nullptr)
    {
        onNextDialog([&, typed, proposed](QDialog* d) {
            auto* input = qobject_cast<TfrmVesionInput*>(d);
            ASSERT_NE(input, nullptr);
            // Read before the typing below replaces the proposal.
            if (proposed)
                *proposed = input->edtVersion->text();
            input->edtVersion->selectAll();
            QTest::keyClicks(input->edtVersion, typed);
            QTest::mouseClick(input->btnOK, Qt::LeftButton);
            // A refused version leaves the dialog open, and without this Cancel it would never
            // close and the test would hang.
            if (input->isVisible())
                QTest::mouseClick(input->btnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(w.btnNew, Qt::LeftButton);
    }
    // The package folder is redirected before the window is shown or used, so the files land in
    // the temporary directory.
    std::unique_ptr<TfrmCreateUpgrade> open()
    {
        auto w = std::make_unique<TfrmCreateUpgrade>();
        w->strPackageFolder = dir.filePath("pkg");
        w->show();
        return w;
    }
    QTemporaryDir dir;
};

TEST(UpgradeVersionNumbers, ProposedAndCheckedAsNumbers)
{
    // The proposal is the last version plus 0.01 with trailing zeros dropped: 3.99 gives 4.00,
    // written "4". No last version counts as zero.
    EXPECT_EQ(ProposedVersion("3.15"), QString("3.16"));
    EXPECT_EQ(ProposedVersion("3.99"), QString("4"));
    EXPECT_EQ(ProposedVersion(""), QString("0.01"));
    // Checked against 3.15 as decimal numbers, so 3.2 lies above it (3.20) and 3.1 below it
    // (3.10). A third decimal, as in 3.155, is refused with the same message as letters.
    struct Case {
        const char* typed;
        const char* refusal;
    } cases[] = {{"3.16", ""},
                 {"3.2", ""},
                 {"3.15", "本次版本号必须大于上一次版本号！"},
                 {"3.1", "本次版本号必须大于上一次版本号！"},
                 {"", "【版本号】不能为空！"},
                 {"abc", "【版本号】必须是数字！"},
                 {"3.155", "【版本号】必须是数字！"}};
    for (const Case& c : cases)
        EXPECT_EQ(NewVersionRefusal(c.typed, "3.15"), QString(c.refusal)) << c.typed;
}

TEST_F(UpgradeMaker, VersionsAreProposedCheckedAndSaved)
{
    // Makes 3.15 the upper limit of the set's versions before the window loads them, so that the
    // proposal is 3.16 whatever the build's newest version is.
    ExecPlain(db(), "delete from XTUpgrade where CurrVersion > 3.15");
    auto w = open();
    QString proposed;
    newVersion(*w, "3.16", &proposed);
    EXPECT_EQ(proposed, QString("3.16"));
    // Stops here on failure, because the script typed next has to belong to the new 3.16 row.
    ASSERT_EQ(w->rows().last().version, QString("3.16"));
    QTest::keyClicks(w->memTableSQL, "create table MakerProbe (x int)");
    QTest::mouseClick(w->btnSave, Qt::LeftButton);
    EXPECT_EQ(text("select TableSQL from XTUpgrade where CurrVersion = 3.16"), QString("create table MakerProbe (x int)"));
    // 3.16 again is refused; 3.2 lies above it.
    newVersion(*w, "3.16");
    EXPECT_EQ(boxes->messages().last(), QString("本次版本号必须大于上一次版本号！"));
    EXPECT_EQ(w->rows().last().version, QString("3.16"));
    newVersion(*w, "3.2");
    EXPECT_EQ(w->rows().last().version, QString("3.2"));
    // Deleting asks first.
    boxes->answerNext(mrNo);
    QTest::mouseClick(w->btnDelete, Qt::LeftButton);
    EXPECT_EQ(w->rows().last().version, QString("3.2"));
    // With no version row at all the first proposal is 0.01.
    ExecPlain(db(), "delete from XTUpgrade");
    // A second window, because the first one loaded its rows before the table was emptied.
    auto empty = open();
    newVersion(*empty, "0.01", &proposed);
    EXPECT_EQ(proposed, QString("0.01"));
}

// The question comes before any writing, so a No leaves neither the package file nor the Pack
// folder behind.
TEST_F(UpgradeMaker, NoToTheEmptinessQuestionWritesNothing)
{
    auto w = open();
    boxes->answerNext(mrNo);
    QTest::mouseClick(w->btnMake, Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("pkg/Upgrade.dat")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("pkg/Pack")));
}

TEST_F(UpgradeMaker, AFailedCopyIsNoFinishedPackage)
{
    // The parent folder must exist first: opening a QFile creates the file but not the folders
    // above it.
    QDir().mkpath(dir.filePath("pkg"));
    QFile blocker(dir.filePath("pkg/Pack"));   // a file where the folder must go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto w = open();
    boxes->answerNext(mrYes);
    QTest::mouseClick(w->btnMake, Qt::LeftButton);
    // The label carries the short text, while the message box adds the reason, which varies and so
    // is matched by its beginning only.
    EXPECT_EQ(w->lblStatus->text(), QString("拷贝升级文件时失败，制作失败！"));
    EXPECT_TRUE(boxes->messages().last().startsWith("拷贝升级文件时失败，制作失败！原因：")) << s(boxes->messages().last());
    EXPECT_FALSE(boxes->messages().join('\n').contains("完成"));
}

// The full round trip: make a package from one set, then connect to a second, older set and
// upgrade it from that package.
TEST_F(UpgradeMaker, APackageMadeHereBringsAnOlderSetUpAtLogin)
{
    const QString older = scratch.freshAccountSet();
    // The maker's version stands above the newest the build writes.
    QString built = NewestSchemaVersion(testsupport::AccountScriptVersions());
    // For example 3.15 gives "3.16". From 3.99 the sum is "4.00", whose whole part differs, and
    // the branch below takes over.
    QString made = QString::number(built.toDouble() + 0.01, 'f', 2);
    if (made.section(QLatin1Char('.'), 0, 0) != built.section(QLatin1Char('.'), 0, 0)) {
        // A whole-number step would send the older set down the new-set road, and the
        // maker's versions have two decimals: where the build's newest is 3.99 or past it
        // (3.9901 …), both sets are taken back below 3.99, and the maker makes 3.99 again
        // as an upgrade in place.
        made = built.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".99");
        // A connection of its own for the older set, so db() stays on the maker's set until the
        // package is finished.
        testsupport::OwnConnection olderSet(older);
        ASSERT_TRUE(olderSet.ok());
        for (QSqlDatabase set : {db(), olderSet.db()})
            ExecQuery(set, "delete from XTUpgrade where CurrVersion >= cast(? as numeric)", {made});
        // Read again because the newest rows are gone; the older set is expected at this lower
        // version further down.
        built = GetSchemaVersion(db());
    }
    auto w = open();
    newVersion(*w, made);
    // Typed key by key, with Return ending each line, so that GO stands alone between the two
    // statements.
    for (const char* line : {"create table if not exists MakerProbe (x int)", "GO", "insert into MakerProbe values (394)"}) {
        QTest::keyClicks(w->memTableSQL, line);
        QTest::keyClick(w->memTableSQL, Qt::Key_Return);
    }
    // Saved before making, so the script is in its XTUpgrade row when the package is built.
    QTest::mouseClick(w->btnSave, Qt::LeftButton);
    boxes->answerNext(mrYes);
    QTest::mouseClick(w->btnMake, Qt::LeftButton);
    EXPECT_EQ(boxes->messages().last(), QString("制作升级程序完成")) << s(boxes->messages().join('\n'));
    const QDir pkg(dir.filePath("pkg"));
    // QFileInfo::size() is 0 for a missing file as well as an empty one, so one check covers both.
    // The program itself is expected in Pack under the running test's own file name.
    for (const QString& f : {QString("Upgrade.dat"), QString("Data/Kavro.dat"), QString("Pack/Upgrade.dat"),
                             QString("Pack/Data/Kavro.dat"),
                             "Pack/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName()})
        EXPECT_TRUE(QFileInfo(pkg.filePath(f)).size() > 0) << s(f);
    // The maker's own set keeps running: nothing stopped it.
    EXPECT_EQ(GetSchemaVersion(db()), made);

    // From here db() is the older set; TearDown switches it back.
    ASSERT_TRUE(testsupport::Connect(db(), older));
    EXPECT_EQ(GetSchemaVersion(db()), built);
    UpgradeHooks hooks;
    // Uses the copy in Pack, so the copied file is shown to work and not just to exist.
    hooks.packageFile = pkg.filePath("Pack/Upgrade.dat");
    boxes->answerNext(mrYes);
    EXPECT_EQ(UpdateOldAccount(nullptr, hooks), int(kUpgradeDone)) << s(boxes->messages().join('\n'));
    EXPECT_EQ(GetSchemaVersion(db()), made);
    // The value comes from the typed insert, so the script really ran in this set and the version
    // number was not merely raised.
    EXPECT_EQ(text("select x from MakerProbe"), QString("394"));
}

// The session globals are switched along with the login, so the maker meets an ordinary operator;
// the refusal comes without a package file being written.
TEST_F(UpgradeMaker, OnlyASystemUserMakesAPackage)
{
    testsupport::LogInOperator(db(), "778", "clerk", false);
    GOperatorNo = "778";
    GOperatorCode = "clerk";
    auto w = open();
    QTest::mouseClick(w->btnMake, Qt::LeftButton);
    EXPECT_EQ(boxes->messages().last(), QString("对不起，只有系统管理员有该权限！"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("pkg/Upgrade.dat")));
}

TEST_F(UpgradeMaker, TheAboutBoxNamesTheProgramAndTheSetsVersion)
{
    TfrmAbout about;
    about.show();
    EXPECT_EQ(about.lblVersion->text(), "V" + GetSchemaVersion(db()));
    // Together with the line above, this also requires the test's set to stand at the newest
    // version the build knows.
    EXPECT_EQ(about.lblVersion->text(), "V" + NewestSchemaVersion(testsupport::AccountScriptVersions()));
    EXPECT_FALSE(about.lblTitle->text().isEmpty());
}

} // namespace
