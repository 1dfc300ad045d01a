// A set older than the program, not upgraded at login: the administrator declines the
// upgrade, or an operator who is no administrator may not do it. The login says once
// that the set is older; the set is backed up through the backup window and the file
// restores through the restore window to an equal set; a category typed into the tree,
// a goods import and an audit are refused in that one text, and nothing is written.
// Table: the set one version below the newest, and the first version's (which lacks
// the server's rights test altogether).
#include "AccountDialogSteps.h"
#include "AccountRegistry.h"
#include "AccountUpgrade.h"
#include "BackupService.h"
#include "BackupWindows.h"
#include "BaseDataTest.h"
#include "CurrentSession.h"
#include "Globals.h"
#include "IniFile.h"
#include "MainForm.h"
#include "Rights.h"
#include "SchemaVersions.h"
#include "ServerOps.h"
#include "SqlUtil.h"
#include "StartUp.h"
#include "TestHelpers.h"
#include "TestDatabases.h"
#include "TypeWindows.h"
#include "UseAccount.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"
#include "system/ImportService.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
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

class OlderSetTest : public testsupport::BaseDataTest {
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

    // A category typed into the tree and saved: what the clerk was told.
    QStringList saveCategory(const QString& code, const QString& name)
    {
        boxes->clear();
        QStringList told;
        TfrmGoodsType t;
        t.show();
        t.suitreeBase->setCurrentItem(t.rootNode());
        onNextDialog([&](QDialog* d) {
            auto* e = qobject_cast<TfrmTypeEdit*>(d);
            ASSERT_NE(e, nullptr);
            QTest::keyClicks(e->suidbCode, code);
            QTest::keyClicks(e->suidnName, name);
            QTest::mouseClick(e->suibtSave, Qt::LeftButton);
            told = boxes->messages();
            if (e->isVisible())
                QTest::mouseClick(e->suibtQuit, Qt::LeftButton);
        });
        EXPECT_TRUE(t.bAdd->run());
        return told;
    }

    // The work a declined login refuses in the set's words, tried: a category typed into
    // the tree, a goods import and an audit, as their windows call them.
    void expectWritesRefusedAsOlder()
    {
        EXPECT_EQ(saveCategory("N1", "New type"), QStringList{OlderSetText()});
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
    }

    int programEnds = 0;
    QTemporaryDir tmp;
};

class OlderSet : public OlderSetTest, public ::testing::WithParamInterface<OlderSetCase> {};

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

    expectWritesRefusedAsOlder();
    EXPECT_EQ(count("select count(*) from XTUserLog where ActionContent not like '进入 [%' "
                    "and ActionContent not like '退出 [%'"),
              0);
    const QStringList afterRefusals = SetContents(db());
    EXPECT_TRUE(afterRefusals == contents) << "a refused save wrote into the set:\n"
                                           << s(OnlyIn(afterRefusals, contents)) << "\n----\n" << s(OnlyIn(contents, afterRefusals));

    // Work done after the backup goes when the file is restored: the set is as it was.
    {
        // The test's own write past the mark, standing for work done in the set after it.
        OlderSetWritesAllowed allowed(db());
        ExecPlain(db(), "insert into JBUser (UserNo, UserCode) values ('905', 'after backup')");
    }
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

// ---- 系统管理 → 切换帐套 -----------------------------------------------------

struct SwitchCase {
    const char* name;
    bool systemUser;   // the administrator; else an operator holding every right there is
};

void PrintTo(const SwitchCase& c, std::ostream* os)
{
    *os << c.name;
}

class OlderSetSwitch : public OlderSetTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    void SetUp() override
    {
        OlderSetTest::SetUp();
        GIniFileName = tmp.filePath("ConfigServer.ini");
        WriteIniString(GIniFileName, "SysSet", "servername", testsupport::ServerName());
        WriteIniString(GIniFileName, "SysSet", "adm", testsupport::ServerUser());
    }
    void TearDown() override
    {
        GIniFileName.clear();
        OlderSetTest::TearDown();
    }
    void registerSet(int no, const QString& name, const QString& dbName)
    {
        RegistryLink reg;
        ExecQuery(reg.db(), "insert into AccountInfo(AccountNo, AccountName, DBName, OrgDptNo) values (?,?,?,'1111')",
                  {no, name, dbName});
    }
    // The operator the case logs in as, in the set on conn: the administrator every set
    // has, or a clerk holding every right the set's catalogue knows.
    QString operatorIn(const QSqlDatabase& conn)
    {
        if (GetParam().systemUser)
            return QStringLiteral("系统管理员");
        ExecPlain(conn, "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('778', 'clerk', '开单员', 0)");
        ExecPlain(conn, "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) "
                        "select '778', m.ModuleId, r.RightTypeNo from XTModule m cross join XTSysRight r");
        return QStringLiteral("开单员");
    }
    // 系统管理 → 切换帐套 as the clerk works it: the menu's command, then in the account
    // dialog the set's row reached by arrow keys, 下一步, the operator chosen in the login
    // page's combo box from its list opened by Alt+Down, 确定 with the empty password.
    void switchTo(TfrmMain& main, const QString& dbName, const QString& operatorName)
    {
        bool stepRan = false;
        QTimer::singleShot(0, &main, [&] {
            auto* dlg = qobject_cast<TfrmUseAccount*>(QApplication::activeModalWidget());
            if (!dlg) {
                ADD_FAILURE() << "no account dialog";
                return;
            }
            stepRan = true;
            ChooseSetByKeys(dlg, dbName);
            // The operator from the combo box's list opened by the keyboard: in a window the
            // arrows on a closed combo box move between the controls, and the open list takes
            // a click only once the pointer has moved over it and the double-click interval
            // since it opened has passed, which a test cannot wait for without the clock.
            if (dlg->suicmbName->currentData().toString() != operatorName) {
                QTest::keyClick(dlg->suicmbName, Qt::Key_Down, Qt::AltModifier);
                QAbstractItemView* list = dlg->suicmbName->view();
                EXPECT_TRUE(list->isVisible()) << "Alt+Down did not open the operators' list";
                for (int i = 0; i < dlg->suicmbName->count() && list->currentIndex().data(Qt::UserRole).toString() != operatorName;
                     ++i)
                    QTest::keyClick(list, Qt::Key_Down);
                QTest::keyClick(list, Qt::Key_Return);
                EXPECT_FALSE(list->isVisible());
            }
            EXPECT_EQ(dlg->suicmbName->currentData().toString(), operatorName);
            QTest::mouseClick(dlg->suibtLogin, Qt::LeftButton);
            if (dlg->isVisible()) {
                ADD_FAILURE() << "the login did not close the dialog: " << s(boxes->messages().join('\n'));
                dlg->reject();
            }
        });
        main.commandAction(QStringLiteral("NXTChangeAccount"))->trigger();
        EXPECT_TRUE(stepRan);
        EXPECT_EQ(GOperatorName, operatorName);
    }
};

// From a set of this version into one a version older and back, through the menu and
// the account dialog: in the older set the sentence once and every save refused in it
// with nothing written, as after a declined login; back in the current set the mark is
// gone and a save is stored.
TEST_P(OlderSetSwitch, IntoAnOlderSetMarksItAsADeclinedLoginAndBackClearsTheMark)
{
    const QList<SchemaVersionScripts> versions = testsupport::AccountScriptVersions();
    ASSERT_GE(versions.size(), 2);
    const QString olderVersion = versions.at(versions.size() - 2).version;
    const QString older = scratch.freshAccountSetAt(olderVersion);
    QString olderOperator;
    {
        testsupport::OwnConnection o(older);
        ASSERT_TRUE(o.ok());
        olderOperator = operatorIn(o.db());
    }
    const QString currentOperator = operatorIn(db());
    registerSet(1, "当前帐套", accountDb);
    registerSet(2, "旧帐套", older);
    if (GetParam().systemUser)
        testsupport::LogInOperator(db(), "001", "001", true);
    else
        testsupport::LogInOperator(db(), "778", "clerk", false);

    TfrmMain main;
    main.show();
    boxes->clear();
    switchTo(main, older, olderOperator);
    ASSERT_EQ(db().databaseName(), older);
    EXPECT_EQ(GetSchemaVersion(db()), olderVersion);
    EXPECT_EQ(boxes->messages(), QStringList{OlderSetText()});
    const QStringList contents = SetContents(db());
    expectWritesRefusedAsOlder();
    const QStringList afterRefusals = SetContents(db());
    EXPECT_TRUE(afterRefusals == contents) << "a refused save wrote into the set:\n"
                                           << s(OnlyIn(afterRefusals, contents)) << "\n----\n" << s(OnlyIn(contents, afterRefusals));

    boxes->clear();
    switchTo(main, accountDb, currentOperator);
    ASSERT_EQ(db().databaseName(), accountDb);
    EXPECT_TRUE(boxes->messages().isEmpty()) << s(boxes->messages().join('\n'));
    EXPECT_EQ(saveCategory("N2", "Current type"), QStringList{});
    EXPECT_EQ(count("select count(*) from JBGoodsType where GoodsTypeCode = 'N2'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Operators, OlderSetSwitch,
                         ::testing::Values(SwitchCase{"Administrator", true}, SwitchCase{"Operator", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An operator of a set so old that its catalogue knows no backup nor restore may do
// neither, and is told that the set's age is the reason, not a missing right.
TEST_F(OlderSetTest, TheFirstVersionsOperatorIsToldOnlyTheAdministratorBacksItUp)
{
    const QString version = testsupport::AccountScriptVersions().first().version;
    const QString oldest = scratch.freshAccountSetAt(version);
    ASSERT_TRUE(testsupport::Connect(db(), oldest));
    GDBName = oldest;
    testsupport::LogInOperator(db(), "778", "clerk", false);
    ExecPlain(db(), "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) "
                    "select '778', m.ModuleId, r.RightTypeNo from XTModule m cross join XTSysRight r");
    GSetOlderThanProgram = true;   // as the login left it
    const QString file = tmp.filePath("oldest.dat");
    boxes->clear();
    {
        TfrmBackUp w;
        w.show();
        QTest::keyClicks(w.edtPath, file);
        QTest::mouseClick(w.btnStart, Qt::LeftButton);
    }
    EXPECT_EQ(boxes->messages(), QStringList{OlderSetSystemUserOnlyText()});
    EXPECT_FALSE(QFileInfo::exists(file));

    QFile junk(file);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not read");
    junk.close();
    boxes->clear();
    {
        TfrmDataBaseRestore w;
        w.show();
        QTest::keyClicks(w.edtPath, file);
        boxes->answerNext(mrYes);   // overwrite the set
        QTest::mouseClick(w.btnStart, Qt::LeftButton);
    }
    ASSERT_FALSE(boxes->messages().isEmpty());
    EXPECT_EQ(boxes->messages().last(), OlderSetSystemUserOnlyText());
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(db().databaseName(), oldest);
}

} // namespace
