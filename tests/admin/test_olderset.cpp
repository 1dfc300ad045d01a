// A set older than the program, not upgraded at login: the administrator declines the
// upgrade, or an operator who is no administrator may not do it. The login says once
// that the set is older; the set is backed up through the backup window and the file
// restores through the restore window to an equal set; a category typed into the tree,
// a goods import and an audit are refused in that one text, and nothing is written.
// Table: the set one version below the newest, and the first version's (which lacks
// the server's rights test altogether).
#include "AccountUpgrade.h"
#include "BackupService.h"
#include "BackupWindows.h"
#include "BaseDataTest.h"
#include "CurrentSession.h"
#include "Globals.h"
#include "Rights.h"
#include "SchemaVersions.h"
#include "ServerOps.h"
#include "SqlUtil.h"
#include "TestHelpers.h"
#include "TestDatabases.h"
#include "TypeWindows.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"
#include "system/ImportService.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <ostream>

namespace {

struct OlderSetCase {
    const char* name;
    bool previousVersion;   // one version below the newest; else the first version
    bool systemUser;        // declines the upgrade; else may not upgrade and goes on
};

void PrintTo(const OlderSetCase& c, std::ostream* os)
{
    *os << c.name;
}

// What the first list has that the second lacks, for a readable failure.
QString OnlyIn(const QStringList& a, const QStringList& b)
{
    QStringList out;
    for (const QString& x : a)
        if (!b.contains(x))
            out << x;
    return out.join(QLatin1Char('\n'));
}

// What a set is: its tables' and views' columns, functions, indexes, constraints and
// triggers, and every table's rows, each as one line, sorted. A view's text is left
// out (the server words it anew when a backup is restored), and so is the log of the
// windows opened and left, which every window writes as it opens and closes.
QStringList SetContents(const QSqlDatabase& db)
{
    QStringList out;
    QSqlQuery q = ExecQuery(
        db,
        "select x from ("
        " select 'column ' || table_name || '.' || column_name || ' ' || data_type || ' ' || is_nullable || ' '"
        "        || coalesce(column_default, '') as x"
        "   from information_schema.columns where table_schema = current_schema()"
        " union all select 'function ' || p.proname || '(' || pg_get_function_identity_arguments(p.oid) || ') '"
        "        || md5(pg_get_functiondef(p.oid))"
        "   from pg_proc p where p.pronamespace = cast(current_schema() as regnamespace) and p.prokind in ('f', 'p')"
        " union all select 'view ' || viewname from pg_views where schemaname = current_schema()"
        " union all select 'index ' || indexdef from pg_indexes where schemaname = current_schema()"
        " union all select 'constraint ' || cast(conrelid as regclass) || ' ' || conname || ' ' || pg_get_constraintdef(oid)"
        "   from pg_constraint where connamespace = cast(current_schema() as regnamespace)"
        " union all select 'trigger ' || pg_get_triggerdef(oid) from pg_trigger where not tgisinternal"
        ") s order by 1");
    while (q.next())
        out << q.value(0).toString();
    QStringList tables;
    QSqlQuery t = ExecQuery(db, "select table_name from information_schema.tables where table_schema = current_schema() "
                                "and table_type = 'BASE TABLE' and table_name <> 'xtuserlog' order by 1");
    while (t.next())
        tables << t.value(0).toString();
    for (const QString& table : tables)
        out << table + QLatin1Char(' ')
                   + ScalarQuery(db, QStringLiteral("select count(*) || ' ' || coalesce(md5(string_agg(cast(r as text), '|' "
                                                    "order by cast(r as text))), '') from %1 r")
                                         .arg(QuoteIdent(table)))
                         .toString();
    return out;
}

class OlderSet : public testsupport::BaseDataTest, public ::testing::WithParamInterface<OlderSetCase> {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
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
    int count(const char* sql) { return ScalarQuery(db(), QString::fromUtf8(sql)).toInt(); }
    int programEnds = 0;
    QTemporaryDir tmp;
};

TEST_P(OlderSet, SaidOnceAtLoginBackedUpAndRestoredAndEverySaveRefusedInWords)
{
    const OlderSetCase& c = GetParam();
    const QList<SchemaVersionScripts> versions = testsupport::AccountScriptVersions();
    ASSERT_GE(versions.size(), 2);
    const QString version = c.previousVersion ? versions.at(versions.size() - 2).version : versions.first().version;

    // The package as the build writes it, from a set made new; then the older set.
    const QString package = tmp.filePath("Upgrade.dat");
    WriteUpgradePackage(db(), package);
    const QString older = scratch.freshAccountSetAt(version);
    ASSERT_TRUE(testsupport::Connect(db(), older));
    GDBName = older;
    if (c.systemUser) {
        testsupport::LogInOperator(db(), "001", "001", true);
    } else {
        // An operator holding every right there is: only the set's age stops the work.
        testsupport::LogInOperator(db(), "778", "clerk", false);
        ExecPlain(db(), "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) "
                        "select '778', m.ModuleId, r.RightTypeNo from XTModule m cross join XTSysRight r");
    }

    UpgradeHooks hooks;
    hooks.packageFile = package;
    boxes->answerNext(c.systemUser ? mrNo : mrYes);
    EXPECT_EQ(UpdateOldAccount(nullptr, hooks), int(kUpgradeNothing));
    QStringList said = boxes->messages();
    ASSERT_FALSE(said.isEmpty());
    said.removeFirst();   // the question
    const QStringList expected =
        c.systemUser ? QStringList{OlderSetText()} : QStringList{OnlySystemUserText(), OlderSetText()};
    EXPECT_EQ(said, expected);
    EXPECT_EQ(GetSchemaVersion(db()), version);
    const QStringList contents = SetContents(db());

    // The backup the question recommends.
    const QString file = tmp.filePath("older.dat");
    boxes->clear();
    {
        TfrmBackUp w;
        w.show();
        QTest::keyClicks(w.edtPath, file);
        QTest::mouseClick(w.btnStart, Qt::LeftButton);
    }
    EXPECT_EQ(boxes->messages(), QStringList{"备份数据成功！"});
    ASSERT_TRUE(QFileInfo::exists(file));

    // A category typed into the tree and saved.
    boxes->clear();
    {
        TfrmGoodsType t;
        t.show();
        t.suitreeBase->setCurrentItem(t.rootNode());
        onNextDialog([&](QDialog* d) {
            auto* e = qobject_cast<TfrmTypeEdit*>(d);
            ASSERT_NE(e, nullptr);
            QTest::keyClicks(e->suidbCode, "N1");
            QTest::keyClicks(e->suidnName, "New type");
            QTest::mouseClick(e->suibtSave, Qt::LeftButton);
            EXPECT_EQ(boxes->messages(), QStringList{OlderSetText()});
            QTest::mouseClick(e->suibtQuit, Qt::LeftButton);
        });
        EXPECT_TRUE(t.bAdd->run());
    }
    // A goods import and an audit, as their windows call them.
    try {
        ImportRows rows;
        rows.columns = QStringList{"GoodsCode", "GoodsName"};
        rows.rows = {{"N1", "新商品"}};
        ImportService::run(CurrentSession(), *ImportKindByTitle("商品资料"), rows,
                           {{"GoodsCode", "GoodsCode"}, {"GoodsName", "GoodsName"}});
        ADD_FAILURE() << "imported into the older set";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), OlderSetText());
    }
    const PostingResult audit =
        PostingService(CurrentSession()).audit(*FindDocumentKind(QStringLiteral("frmCKJHOrder")), QStringLiteral("CG1"));
    EXPECT_FALSE(audit.ok);
    EXPECT_EQ(audit.text, OlderSetText());
    EXPECT_EQ(count("select count(*) from XTUserLog where ActionContent not like '进入 [%' "
                    "and ActionContent not like '退出 [%'"),
              0);
    const QStringList afterRefusals = SetContents(db());
    EXPECT_TRUE(afterRefusals == contents) << "a refused save wrote into the set:\n"
                                           << s(OnlyIn(afterRefusals, contents)) << "\n----\n" << s(OnlyIn(contents, afterRefusals));

    // Work done after the backup goes when the file is restored: the set is as it was.
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode) values ('905', 'after backup')");
    boxes->clear();
    {
        TfrmDataBaseRestore w;
        w.show();
        QTest::keyClicks(w.edtPath, file);
        boxes->answerNext(mrYes);   // overwrite the set
        QTest::mouseClick(w.btnStart, Qt::LeftButton);
    }
    EXPECT_EQ(programEnds, 1) << s(boxes->messages().join('\n'));
    ASSERT_EQ(db().databaseName(), older);
    EXPECT_EQ(GetSchemaVersion(db()), version);
    const QStringList restored = SetContents(db());
    EXPECT_TRUE(restored == contents) << s(OnlyIn(restored, contents)) << "\n----\n" << s(OnlyIn(contents, restored));
}

const OlderSetCase kCases[] = {
    {"PreviousVersionAdministratorDeclines", true, true},
    {"PreviousVersionOperatorMayNotUpgrade", true, false},
    // The first version's catalogue knows no backup module: only an administrator backs it up.
    {"FirstVersionAdministratorDeclines", false, true},
};

INSTANTIATE_TEST_SUITE_P(Logins, OlderSet, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
