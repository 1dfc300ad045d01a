// A set marked older than the program takes no write from it. The writes are found in
// the program's own sources: every statement text that inserts, updates, deletes,
// merges or truncates, named by its table, and every server function those texts call
// whose body writes. A statement whose table comes from data (a list's update table,
// an import's) may write any table of the set, so every table of the set is tried: in
// a set marked as the login marks it (GSetOlderThanProgram on the main connection),
// an insert, an update and a delete of each, alone, batched and inside a transaction,
// are refused in the set's words and nothing is written. Then the sources are held to
// the one path those tries go through: no statement runs on a QSqlQuery of its own
// outside the files named here, and no door in the refusal opens but the ones named.
// Last, the windows' writes that had gone into such a set, each through its window.
#include "AdminInstall.h"
#include "BaseDataTest.h"
#include "BrandInfo.h"
#include "CurrentSession.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "MessageBox.h"
#include "ModuleMeta.h"
#include "ReportDesign.h"
#include "Rights.h"
#include "SetColumns.h"
#include "SqlUtil.h"
#include "TestHelpers.h"
#include "production/AutoCreatePlan.h"
#include "Operators.h"
#include "../docwindows/GridTyping.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

// The folders of the program's sources (tests, benchmarks, tools and the scratch sets
// of the tests are no part of the program).
const char* const kProgramFolders[] = {"admin", "app",     "basedata", "core",    "counter",  "crm",
                                       "desktop", "documents", "engine", "queries", "reports", "startpage"};

struct SourceFile {
    QString path;   // relative to the source tree
    QString text;
};

QList<SourceFile> ProgramSources()
{
    QList<SourceFile> out;
    const QDir root(QStringLiteral(BRIMTEK_SOURCE_DIR));
    for (const char* folder : kProgramFolders) {
        QDirIterator it(root.filePath(QLatin1String(folder)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            out << SourceFile{root.relativeFilePath(f.fileName()), QString::fromUtf8(f.readAll())};
        }
    }
    return out;
}

// The source without its comments, so that a name in one is no use of it.
QString WithoutComments(const QString& source)
{
    static const QRegularExpression token(
        QStringLiteral(R"("(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*'|//[^\n]*|/\*.*?\*/)"),
        QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype at = 0;
    for (auto m = token.globalMatch(source); m.hasNext();) {
        const QRegularExpressionMatch t = m.next();
        if (!t.captured().startsWith(QLatin1Char('/')))
            continue;
        out += source.mid(at, t.capturedStart() - at);
        at = t.capturedEnd();
    }
    return out + source.mid(at);
}

// The string literals of a source, adjacent ones (split over lines) joined as the
// compiler joins them; comments are passed over, so that a word in one is no write.
QStringList Literals(const QString& source)
{
    static const QRegularExpression token(
        QStringLiteral(R"("(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*'|//[^\n]*|/\*.*?\*/)"),
        QRegularExpression::DotMatchesEverythingOption);
    QStringList out;
    QString run;
    qsizetype runEnd = -1;   // where the literal being joined ended
    for (auto m = token.globalMatch(source); m.hasNext();) {
        const QRegularExpressionMatch t = m.next();
        const QString text = t.captured();
        if (!text.startsWith(QLatin1Char('"')))
            continue;
        const bool joins = runEnd >= 0 && source.mid(runEnd, t.capturedStart() - runEnd).trimmed().isEmpty();
        if (!joins && runEnd >= 0) {
            out << run;
            run.clear();
        }
        run += text.mid(1, text.size() - 2);
        runEnd = t.capturedEnd();
    }
    if (runEnd >= 0)
        out << run;
    return out;
}

// One write found in the sources: its kind, its table (lower case; "%" where the
// table is put in from data) and where it is.
struct FoundWrite {
    QString kind;
    QString table;
    QString where;
};

QList<FoundWrite> WritesIn(const QList<SourceFile>& sources, QSet<QString>* tempTables, QSet<QString>* serverCalls)
{
    static const QRegularExpression write(
        QStringLiteral(R"(\b(insert\s+into|delete\s+from|merge\s+into|truncate(?:\s+table)?)\s+("?[A-Za-z_]\w*"?|%\d|\?|$))"
                       R"(|\b(update)\s+("?[A-Za-z_]\w*"?|%\d)\s+(?:as\s+)?(?:[A-Za-z_]\w*\s+)?set\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression temp(QStringLiteral(R"(\bcreate\s+(?:local\s+)?temp(?:orary)?\s+table\s+(?:if\s+not\s+exists\s+)?(\w+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression call(QStringLiteral(R"(\b(P_\w+)\s*\()"), QRegularExpression::CaseInsensitiveOption);
    QList<FoundWrite> out;
    for (const SourceFile& f : sources) {
        for (const QString& text : Literals(f.text)) {
            for (auto m = write.globalMatch(text); m.hasNext();) {
                const QRegularExpressionMatch w = m.next();
                const bool update = !w.captured(3).isEmpty();
                QString table = (update ? w.captured(4) : w.captured(2)).toLower();
                table.remove(QLatin1Char('"'));
                if (table.isEmpty() || table.startsWith(QLatin1Char('%')) || table == QLatin1String("?"))
                    table = QStringLiteral("%");
                const QString kind = (update ? w.captured(3) : w.captured(1)).section(QLatin1Char(' '), 0, 0).toLower();
                out << FoundWrite{kind, table, f.path};
            }
            for (auto m = temp.globalMatch(text); m.hasNext();)
                tempTables->insert(m.next().captured(1).toLower());
            for (auto m = call.globalMatch(text); m.hasNext();)
                serverCalls->insert(m.next().captured(1).toLower());
        }
    }
    return out;
}

// What the set holds: every base table's rows, as a count and a digest each. The log
// of the windows opened and left is the one table left out: it is written in an older
// set too (WriteVisitLog).
std::map<QString, QString> SetRows(const QSqlDatabase& db)
{
    std::map<QString, QString> out;
    QStringList tables;
    QSqlQuery t = ExecQuery(db, "select table_name from information_schema.tables where table_schema = current_schema() "
                                "and table_type = 'BASE TABLE' and table_name <> 'xtuserlog' order by 1");
    while (t.next())
        tables << t.value(0).toString();
    for (const QString& table : tables)
        out[table] = ScalarQuery(db, QStringLiteral("select count(*) || ' ' || coalesce(md5(string_agg(cast(r as text), '|' "
                                                    "order by cast(r as text))), '') from %1 r")
                                         .arg(QuoteIdent(table)))
                         .toString();
    return out;
}

QStringList Changed(const std::map<QString, QString>& before, const std::map<QString, QString>& after)
{
    QStringList out;
    for (const auto& [table, rows] : after)
        if (auto it = before.find(table); it == before.end() || it->second != rows)
            out << table;
    return out;
}

class OlderSetWrites : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        testsupport::LogInOperator(db(), "001", "001", true);
    }
    void TearDown() override
    {
        GSetOlderThanProgram = false;
        BaseDataTest::TearDown();
    }
    // The mark a login leaves on a set whose upgrade was declined.
    void markOlder() { GSetOlderThanProgram = true; }

    // Runs a write as the program would; what it was told ("" when it went through).
    template <class Write>
    QString refusalOf(Write write)
    {
        try {
            write();
            return {};
        } catch (const DbError& e) {
            return IsOlderSetError(e) ? e.message() : QStringLiteral("not the older set's refusal: ") + e.message();
        }
    }
};

// Every table the sources write is a table of the set (or a temporary one of the
// session, or the registry's); every table of the set refuses every kind of write,
// whichever helper sends it, and keeps its rows; the server functions the program calls
// that write, write tables so refused, and one called for real is refused.
TEST_F(OlderSetWrites, EveryWriteTheSourcesHoldIsRefusedInTheSetsWordsAndNothingIsWritten)
{
    const QList<SourceFile> sources = ProgramSources();
    ASSERT_GT(sources.size(), 100);
    QSet<QString> tempTables, serverCalls;
    const QList<FoundWrite> found = WritesIn(sources, &tempTables, &serverCalls);
    // The finder finds: the writes of this change's windows are among its finds.
    const auto has = [&](const char* kind, const char* table, const char* file) {
        for (const FoundWrite& w : found)
            if (w.kind == QLatin1String(kind) && w.table == QLatin1String(table) && w.where.endsWith(QLatin1String(file)))
                return true;
        return false;
    };
    EXPECT_TRUE(has("update", "xtsqlfield", "engine/ModuleSqlStore.cpp"));      // 模块列设置 保存, 恢复默认
    EXPECT_TRUE(has("insert", "xtreport", "reports/ReportStore.cpp"));          // 报表设计器 新增, 导入
    EXPECT_TRUE(has("delete", "xtsqlfield", "core/Grid/GridLayout.cpp"));       // 保存列界面
    EXPECT_TRUE(has("insert", "xtsqlfield", "core/Grid/GridLayout.cpp"));
    EXPECT_TRUE(has("update", "xsorderdetail", "engine/posting/ProductionPostings.cpp"));   // 销售订单转主生产计划单
    EXPECT_TRUE(has("insert", "scmplan", "engine/posting/ProductionPostings.cpp"));
    EXPECT_TRUE(serverCalls.contains("p_addloseqty"));

    QSet<QString> setTables;
    {
        QSqlQuery q = ExecQuery(db(), "select lower(table_name) from information_schema.tables "
                                      "where table_schema = current_schema() and table_type = 'BASE TABLE'");
        while (q.next())
            setTables.insert(q.value(0).toString());
    }
    // Written outside the account set: the registry of the sets, the upgrade package's
    // own file, and a temporary table of the session the day close makes by name.
    const QSet<QString> registryTables{"accountinfo", "packagecolumns", "packagedigests", "qt_close_groups"};
    QStringList unknown;
    int named = 0;
    for (const FoundWrite& w : found) {
        if (w.table == QLatin1String("%"))
            continue;   // any table of the set: all are tried below
        ++named;
        if (!setTables.contains(w.table) && !tempTables.contains(w.table) && !registryTables.contains(w.table))
            unknown << w.kind + QLatin1Char(' ') + w.table + QLatin1String(" in ") + w.where;
    }
    EXPECT_GT(named, 100);
    EXPECT_TRUE(unknown.isEmpty()) << "writes of tables the set does not have:\n" << s(unknown.join('\n'));

    // The server functions the program calls whose bodies write: what they write.
    QStringList writingFunctions;
    {
        static const QRegularExpression bodyWrite(
            QStringLiteral(R"(\b(?:insert\s+into|delete\s+from|update)\s+(\w+))"), QRegularExpression::CaseInsensitiveOption);
        QSqlQuery q = ExecQuery(db(), "select lower(p.proname), p.prosrc from pg_proc p "
                                      "where p.pronamespace = cast(current_schema() as regnamespace)");
        while (q.next()) {
            if (!serverCalls.contains(q.value(0).toString()))
                continue;
            bool writes = false;
            for (auto m = bodyWrite.globalMatch(q.value(1).toString()); m.hasNext();) {
                const QString table = m.next().captured(1).toLower();
                if (setTables.contains(table))
                    writes = true;
            }
            if (writes)
                writingFunctions << q.value(0).toString();
        }
    }
    EXPECT_TRUE(writingFunctions.contains("p_addloseqty")) << s(writingFunctions.join(','));
    EXPECT_TRUE(writingFunctions.contains("p_takecosttrail")) << s(writingFunctions.join(','));

    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G1', 'g1', 'goods');"
                    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'store')");
    const std::map<QString, QString> before = SetRows(db());
    markOlder();
    QStringList notRefused;
    const auto expectRefused = [&](const QString& what, const QString& refusal) {
        if (refusal != OlderSetText())
            notRefused << what + QLatin1String(": ") + (refusal.isEmpty() ? QStringLiteral("written") : refusal);
    };
    for (const QString& table : std::as_const(setTables)) {
        if (table == QLatin1String("xtuserlog"))
            continue;
        const QString t = QuoteIdent(CatalogTableName(db(), table));
        const QString column =
            ScalarQuery(db(), "select column_name from information_schema.columns where table_schema = current_schema() "
                              "and lower(table_name) = ? order by ordinal_position limit 1",
                        {table})
                .toString();
        const QString c = QuoteIdent(column);
        expectRefused("insert " + table,
                      refusalOf([&] { ExecStatement(db(), QStringLiteral("insert into %1 default values").arg(t)); }));
        expectRefused("update " + table, refusalOf([&] {
                          ExecStatement(db(), QStringLiteral("update %1 set %2 = %2 where cast(? as int) = 1").arg(t, c), {1});
                      }));
        expectRefused("delete " + table, refusalOf([&] { ExecPlain(db(), QStringLiteral("delete from %1").arg(t)); }));
        expectRefused("batched delete " + table, refusalOf([&] {
                          ExecStatements(db(), {{QStringLiteral("select 1"), {}},
                                                {QStringLiteral("delete from %1 where cast(? as int) = 1").arg(t), {1}}});
                      }));
        expectRefused("delete in a transaction " + table, refusalOf([&] {
                          TransactionGuard tx(db());
                          ExecQuery(db(), QStringLiteral("delete from %1").arg(t));
                          tx.commit();
                      }));
    }
    // A server function's body writes in the caller's transaction: refused with it.
    expectRefused("P_AddLoseQty", refusalOf([&] { ScalarQuery(db(), "select P_AddLoseQty(?, ?, ?)", {"G1", "S1", 2}); }));
    EXPECT_TRUE(notRefused.isEmpty()) << s(notRefused.join('\n'));
    EXPECT_GT(setTables.size(), 100);
    const QStringList changed = Changed(before, SetRows(db()));
    EXPECT_TRUE(changed.isEmpty()) << "written into the older set: " << s(changed.join(','));

    // The mark gone, the same connection writes again.
    GSetOlderThanProgram = false;
    EXPECT_EQ(refusalOf([&] { ScalarQuery(db(), "select P_AddLoseQty(?, ?, ?)", {"G1", "S1", 2}); }), QString());
    EXPECT_EQ(ScalarQuery(db(), "select cast(trim_scale(LoseQty) as text) from CKCurrStore "
                                "where GoodsNo = 'G1' and StoreNo = 'S1'")
                  .toString(),
              "2");
}

// Only the statement helpers, and the few files named here, run a statement on a
// QSqlQuery of their own; and the writes allowed in an older set are the ones named.
// A new file that runs statements itself, or a new door in the refusal, fails here
// until it is named with its reason.
TEST(OlderSetPaths, StatementsLeaveThroughTheHelpersAndOnlyTheNamedWritesPassTheMark)
{
    static const QHash<QString, const char*> ownQueries = {
        {"engine/SqlUtil.cpp", "the helpers themselves, each after ApplyOlderSetMode"},
        {"engine/DataSet.cpp", "a data set's own read, after ApplyOlderSetMode"},
        {"engine/ModuleMeta.cpp", "a statement run for each row, after ApplyOlderSetMode"},
        {"reports/RowSource.cpp", "an export's rows, read in a read-only transaction"},
        {"core/LocalServer.cpp", "the program's own database server: its maintenance database"},
        {"core/PagedQueryModel.cpp", "the lists' reading connection: reads, and the session's plan setting"},
        {"core/ServerOps.cpp", "the server's maintenance and the upgrade's copy into the new set, made before any mark"},
        {"core/DmBrim.cpp", "the connection's statement timeout"},
        {"documents/SelectUnit.cpp", "reads a goods' units"},
    };
    static const QHash<QString, const char*> allowedWrites = {
        {"engine/SqlUtil.h", "the scope itself"},
        {"engine/SqlUtil.cpp", "the scope itself"},
        {"core/DataRoutines.cpp", "the log of the login and of the windows opened and closed (WriteVisitLog)"},
        {"core/StartUp.cpp", "the counter's LayBy goods row, written at every login"},
    };
    // A query made on a connection: "QSqlQuery q(db)", "QSqlQuery(maint.db())", not a
    // function that returns one ("QSqlQuery ExecQuery(const QSqlDatabase& db, ...").
    static const QRegularExpression ownQuery(QStringLiteral(
        R"(\bQSqlQuery\s*(?:[a-z_]\w*\s*)?\(\s*(?!const\b)[\w.>\-]+(?:\(\))?\s*\)|make_unique<QSqlQuery>\s*\()"));
    static const QRegularExpression allowedWrite(QStringLiteral(R"(\bOlderSetWritesAllowed\b)"));
    QStringList unnamed;
    QSet<QString> seenOwn, seenAllowed;
    for (const SourceFile& source : ProgramSources()) {
        const SourceFile f{source.path, WithoutComments(source.text)};
        if (ownQuery.match(f.text).hasMatch()) {
            seenOwn.insert(f.path);
            if (!ownQueries.contains(f.path))
                unnamed << QStringLiteral("runs statements itself: ") + f.path;
        }
        if (allowedWrite.match(f.text).hasMatch()) {
            seenAllowed.insert(f.path);
            if (!allowedWrites.contains(f.path))
                unnamed << QStringLiteral("writes in an older set: ") + f.path;
        }
    }
    EXPECT_TRUE(unnamed.isEmpty()) << qPrintable(unnamed.join('\n'));
    for (auto it = ownQueries.cbegin(); it != ownQueries.cend(); ++it)
        EXPECT_TRUE(seenOwn.contains(it.key())) << qPrintable(it.key()) << " is named but runs no statement itself";
    for (auto it = allowedWrites.cbegin(); it != allowedWrites.cend(); ++it)
        EXPECT_TRUE(seenAllowed.contains(it.key())) << qPrintable(it.key()) << " is named but opens no door";
}

// ---- the windows' writes, through their windows

// The templates manager with its file and name dialogs answered, counting the asks.
class Templates : public TfrmReportDesign {
public:
    int asked = 0;

protected:
    QString askNewTemplateName() override
    {
        ++asked;
        return QStringLiteral("新样式");
    }
    QString askModelTemplate() override { return {}; }
    QString askImportFile() override
    {
        ++asked;
        return {};
    }
    void runDesigner() override {}
};

// 模块列设置: a width typed into the grid and 保存, then 恢复默认 answered Yes; 打印 →
// 报表设计器: 新增 and 导入; a list's 保存列界面 after a column was widened; 修改密码;
// 销售订单转主生产计划单 with a line ticked. Each says the set's refusal alone, once,
// and nothing is written.
TEST_F(OlderSetWrites, TheWindowsWritesAreRefusedInTheSetsWordsAndWriteNothing)
{
    InstallAdminWindows();
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) values ('P', 'p', '成品甲', '台');"
                    "insert into XSOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag) values "
                    "('SO1', now(), now() + interval '3 days', 1);"
                    "insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) values ('SO1', 1, 'P', 12);"
                    "update JBUser set PassWord = HashPassword('old') where UserNo = '001'");
    const std::map<QString, QString> before = SetRows(db());
    markOlder();

    struct Path {
        const char* name;
        std::function<void()> run;
        QStringList asked = {};   // the questions before the refusal
    };
    const Path paths[] = {
        {"模块列设置 保存",
         [&] {
             TfrmSetColumns d;
             d.strIniDataNo = QStringLiteral("SQLBrand");
             d.show();
             ASSERT_EQ(d.shownDataNo(), QStringLiteral("SQLBrand"));
             ASSERT_TRUE(testsupport::TypeIntoCell(d.dbgColumns, 0, QStringLiteral("ClientWidth"), QStringLiteral("181")));
             QTest::mouseClick(d.spbtSave, Qt::LeftButton);
             EXPECT_TRUE(d.isVisible());
             d.hide();
         }},
        {"模块列设置 恢复默认",
         [&] {
             TfrmSetColumns d;
             d.strIniDataNo = QStringLiteral("SQLBrand");
             d.show();
             ASSERT_EQ(d.shownDataNo(), QStringLiteral("SQLBrand"));
             boxes->answerNext(mrYes);
             QTest::mouseClick(d.spbtDefault, Qt::LeftButton);
             d.hide();
         },
         {QStringLiteral("确实要恢复默认值吗？")}},
        {"报表设计器 新增",
         [&] {
             Templates m;
             m.strPrintModule = QStringLiteral("frmBuyOrder");
             m.show();
             m.suitbAdd->trigger();
             EXPECT_EQ(m.asked, 0);
         }},
        {"报表设计器 导入",
         [&] {
             Templates m;
             m.strPrintModule = QStringLiteral("frmBuyOrder");
             m.show();
             m.suitbQuery->trigger();
             EXPECT_EQ(m.asked, 0);
         }},
        {"保存列界面",
         [&] {
             TfrmBrandInfo w;
             w.show();
             TBrimGrid* grid = w.dbgBaseInfo;
             QHeaderView* header = grid->horizontalHeader();
             const int section = header->logicalIndexAt(4);
             header->resizeSection(section, header->sectionSize(section) + 40);   // as a drag of its edge
             QAction* save = w.suiDetailMenu->findChild<QAction*>(QStringLiteral("btSaveDesk"));
             ASSERT_NE(save, nullptr);
             save->trigger();
         }},
        {"修改密码",
         [&] {
             TfrmChangePasswoed d;
             d.show();
             QTest::keyClicks(d.edtOld, "old");
             QTest::keyClicks(d.edtNew, "new");
             QTest::keyClicks(d.edtConfirm, "new");
             QTest::mouseClick(d.suibtSAve, Qt::LeftButton);
             EXPECT_TRUE(d.isVisible());
         }},
        {"销售订单转主生产计划单",
         [&] {
             TfrmAutoCreatePlan d;
             d.show();
             ASSERT_EQ(d.dtsAutoPlan->recordCount(), 1);
             const QModelIndex tick = testsupport::GridCell(d.dbgAutoPlan, 0, QStringLiteral("btSelect"));
             QTest::mouseClick(d.dbgAutoPlan->viewport(), Qt::LeftButton, {}, d.dbgAutoPlan->visualRect(tick).center());
             ASSERT_EQ(d.tickedCount(), 1);
             QTest::mouseClick(d.suiButton2, Qt::LeftButton);
         }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        boxes->clear();
        p.run();
        EXPECT_EQ(boxes->messages(), p.asked + QStringList{OlderSetText()});
        const QStringList changed = Changed(before, SetRows(db()));
        EXPECT_TRUE(changed.isEmpty()) << "written: " << s(changed.join(','));
    }
    EXPECT_TRUE(CheckUserPassword(db(), "001", "old"));
}

} // namespace
