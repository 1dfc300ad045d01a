// Sets made by an earlier build (standing at an older schema version, with a clerk's
// documents in them) are brought up at login with the package the build writes, and
// afterwards equal a set made new: schema, catalogue, and their own data untouched.
#include "AccountUpgrade.h"
#include "DbError.h"
#include "Globals.h"
#include "IniFile.h"
#include "LocalServer.h"
#include "Rights.h"
#include "SchemaVersions.h"
#include "ServerOps.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "UpgradePackage.h"

#include <algorithm>
#include <iterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "TestHelpers.h"

using testsupport::AccountSetTest;

namespace {

QString NewestScriptVersion()
{
    return NewestSchemaVersion(testsupport::AccountScriptVersions());
}

// The schema of a database as pg_dump prints it, cut into its objects (one piece per
// "-- Name:" header) and sorted: two sets whose objects are the same compare equal
// whatever order the objects were made in. Columns stay in their table's piece, in
// their order.
QStringList SchemaObjects(const QString& database)
{
    QString host;
    int port = 0;
    testsupport::ServerHostPort(&host, &port);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), host);
    env.insert(QStringLiteral("PGPORT"), QString::number(port));
    env.insert(QStringLiteral("PGUSER"), testsupport::ServerUser());
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(LocalServer::tool(QStringLiteral("pg_dump")),
            {QStringLiteral("--schema-only"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
             QStringLiteral("-d"), database});
    p.waitForFinished(-1);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList objects = text.split(QRegularExpression(QStringLiteral("\n(?=-- Name: )")));
    objects.removeFirst();   // the dump's header
    // The dump's \restrict key is new on every run.
    static const QRegularExpression restrictKey(QStringLiteral("^\\\\(un)?restrict .*$"),
                                                QRegularExpression::MultilineOption);
    for (QString& o : objects)
        o = o.remove(restrictKey).trimmed();
    objects.sort();
    EXPECT_GT(objects.size(), 100) << "no schema read from " << database.toStdString();
    return objects;
}

// What the first list has that the second lacks, for a readable failure.
QString Missing(const QStringList& a, const QStringList& b)
{
    QStringList out;
    for (const QString& x : a)
        if (!b.contains(x))
            out << x.left(600);
    if (out.isEmpty() && a.size() != b.size())
        out << QStringLiteral("(%1 against %2 entries)").arg(a.size()).arg(b.size());
    return out.join(QStringLiteral("\n----\n"));
}

void ExpectSameLists(const QStringList& got, const QStringList& want, const std::string& what)
{
    EXPECT_TRUE(got == want) << what << "\nonly in the upgraded/after:\n" << s(Missing(got, want))
                             << "\nonly in the new/before:\n" << s(Missing(want, got));
}

#define EXPECT_SAME_LISTS(got, want, what) ExpectSameLists(got, want, what)

// Columns of a table in its order; those the table numbers itself (identity, serial)
// only when asked, since an upgrade's copy of the catalogue numbers them anew.
QStringList TableColumns(const QSqlDatabase& db, const QString& table, bool numbered)
{
    QSqlQuery q = ExecQuery(db,
        QStringLiteral("select column_name from information_schema.columns where table_schema = current_schema() "
                       "and table_name = lower(?) and (cast(? as boolean) or (is_identity = 'NO' and "
                       "coalesce(column_default, '') not like 'nextval(%')) order by ordinal_position"),
        {table, numbered});
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The rows of a table as text, sorted.
QStringList TableRows(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                      const QString& where = {})
{
    QStringList cells;
    for (const QString& c : columns)
        cells << QStringLiteral("quote_nullable(%1::text)").arg(QuoteIdent(c));
    QSqlQuery q = ExecQuery(db, QStringLiteral("select concat_ws('|', %1) from %2 %3 order by 1")
                                    .arg(cells.join(QLatin1Char(',')), QuoteIdent(table.toLower()),
                                         where.isEmpty() ? QString() : QStringLiteral("where ") + where));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The catalogue the upgrade refills, table by table; the set's own print templates
// (named Own…) left out.
QMap<QString, QStringList> CatalogueRows(const QSqlDatabase& db)
{
    QMap<QString, QStringList> out;
    for (const QString& t : UpgradePackage::CatalogueTables())
        out[t] = TableRows(db, t, TableColumns(db, t, false),
                           t == QLatin1String("XTReport") ? QStringLiteral("ReportName not like 'Own%'") : QString());
    return out;
}

// Every other table of the set, every column it has now: what must come through an
// upgrade unchanged.
struct SetData {
    QMap<QString, QStringList> columns;
    QMap<QString, QStringList> rows;
};

SetData OwnData(const QSqlDatabase& db)
{
    SetData d;
    const QStringList catalogue = UpgradePackage::CatalogueTables();
    QSqlQuery q = ExecQuery(db, QStringLiteral("select table_name from information_schema.tables where table_schema = "
                                               "current_schema() and table_type = 'BASE TABLE' order by 1"));
    while (q.next()) {
        const QString t = q.value(0).toString();
        bool isCatalogue = false;
        for (const QString& c : catalogue)
            isCatalogue = isCatalogue || c.compare(t, Qt::CaseInsensitive) == 0;
        if (isCatalogue)
            continue;
        d.columns[t] = TableColumns(db, t, true);
        d.rows[t] = TableRows(db, t, d.columns[t]);
    }
    return d;
}

// The same tables and columns read again.
SetData SameDataAgain(const QSqlDatabase& db, const SetData& before)
{
    SetData d;
    d.columns = before.columns;
    for (auto it = before.columns.cbegin(); it != before.columns.cend(); ++it)
        d.rows[it.key()] = TableRows(db, it.key(), it.value());
    return d;
}

class SchemaUpgrade : public AccountSetTest {
protected:
    QTemporaryDir tmp;
    QString newSet;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        GIniFileName = tmp.filePath(QStringLiteral("ConfigServer.ini"));
        WriteIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("servername"), testsupport::ServerName());
        WriteIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("adm"), testsupport::ServerUser());
        newSet = accountDb;   // made from the template: stands at the newest version
    }
    void TearDown() override
    {
        GIniFileName.clear();
        AccountSetTest::TearDown();
    }

    // The package as the build writes it: from a set made new. change, when given,
    // runs on that set first.
    QString packageFile(const std::function<void(const QSqlDatabase&)>& change = {})
    {
        const QString source = scratch.freshAccountSet();
        ScopedConnection src(db(), source);
        EXPECT_TRUE(src.open());
        if (change)
            change(src.db());
        const QString file = tmp.filePath(QStringLiteral("Upgrade.dat"));
        QFile::remove(file);
        WriteUpgradePackage(src.db(), file);
        return file;
    }

    // The main connection moves to a set as the build of a given version made it,
    // the administrator logged in.
    QString openSetAt(const QString& version)
    {
        const QString name = scratch.freshAccountSetAt(version);
        EXPECT_TRUE(testsupport::Connect(db(), name));
        GDBName = name;
        testsupport::LogInOperator(db(), QStringLiteral("001"), QStringLiteral("001"), true);
        return name;
    }

    // A clerk's work in a set of the first version: a purchase order and the goods
    // received on it, the stock they made, and a print template of the set's own.
    void putDocuments()
    {
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) values ('UG1', 'ug1', '旧商品', '个')");
        ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('US1', 'us1', '旧仓库')");
        ExecPlain(db(), "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values ('UP1', 'up1', '旧供应商')");
        ExecPlain(db(), "insert into JHOrder (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, Amount, BuyAmount, "
                        "CheckFlag, RecordCount) values ('JH-OLD-1', '2026-12-01 10:00', '系统管理员', 'UP1', 'US1', 120.50, "
                        "120.50, 1, 1)");
        ExecPlain(db(), "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Price, Amount, "
                        "InStoreQty) values ('JH-OLD-1', 1, 'UG1', 'US1', 10, 12.05, 120.50, 10)");
        ExecPlain(db(), "insert into CKJHCheck (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, BillOrderNo, Amount, "
                        "CKAmount, CheckFlag, RecordCount) values ('RK-OLD-1', '2026-12-02 11:00', '系统管理员', 'UP1', "
                        "'US1', 'JH-OLD-1', 120.50, 120.50, 1, 1)");
        ExecPlain(db(), "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Price, Amount, "
                        "CKPrice, CKAmount, RelatedOrderNo, OrderSerialNo) values ('RK-OLD-1', 1, 'UG1', 'US1', 10, 12.05, "
                        "120.50, 12.05, 120.50, 'JH-OLD-1', 1)");
        ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('UG1', 'US1', 10)");
        ExecPlain(db(), "insert into XTReport (ReportName, ModuleNo, Report) values ('OwnBuyOrder', 'frmBuyOrder', 'own')");
        // The firm's own customer kinds: a later version seeds these tables only while
        // they are empty, so they come through alone.
        ExecPlain(db(), "insert into KHBSourece (KHSoureceNo, KHSoureceName) values ('US-1', '老客户介绍')");
        ExecPlain(db(), "insert into KHBStatus (KHStatusNo, KHStatusNAme) values ('US-1', '老客户')");
        ExecPlain(db(), "insert into KHBCreditLevel (CreditNo, CreaditNAme) values ('US-1', '甲')");
        ExecPlain(db(), "insert into KHBClientKind (ClientKindNo, ClientKindName) values ('US-1', '经销商')");
        ExecPlain(db(), "insert into KHBIndustry (IndustryNo, IndustryName) values ('US-1', '五金')");
    }

    UpgradeHooks hooks(const QString& file)
    {
        UpgradeHooks h;
        h.packageFile = file;
        return h;
    }
    QString version() { return GetSchemaVersion(db()); }
};

// ---- upgraded equals new ------------------------------------------------------

TEST_F(SchemaUpgrade, ASetOfTheFirstVersionWithDocumentsBecomesANewSetAndKeepsItsData)
{
    ASSERT_GT(testsupport::AccountScriptVersions().size(), 1);
    const QString file = packageFile();
    QMap<QString, QStringList> newCatalogue;
    {
        ScopedConnection n(db(), newSet);
        ASSERT_TRUE(n.open());
        newCatalogue = CatalogueRows(n.db());
    }
    const QStringList newSchema = SchemaObjects(newSet);

    const QString old = openSetAt(QStringLiteral("3.00"));
    putDocuments();
    ASSERT_EQ(version(), "3.00");
    ASSERT_FALSE(TableExists(db(), "CKMove"));   // a table of a later version
    const SetData before = OwnData(db());

    boxes->answerNext(mrYes);
    ASSERT_EQ(UpdateOldAccount(nullptr, hooks(file)), kUpgradeDone) << s(boxes->messages().join('\n'));
    EXPECT_EQ(boxes->messages().size(), 1) << s(boxes->messages().join('\n'));   // the question only

    EXPECT_EQ(version(), NewestScriptVersion());
    EXPECT_SAME_LISTS(SchemaObjects(old), newSchema, "schema");
    const QMap<QString, QStringList> catalogue = CatalogueRows(db());
    for (auto it = newCatalogue.cbegin(); it != newCatalogue.cend(); ++it)
        EXPECT_SAME_LISTS(catalogue.value(it.key()), it.value(), s(it.key()));

    // The clerk's rows, every column they had, as they were; the own template too.
    const SetData after = SameDataAgain(db(), before);
    for (auto it = before.rows.cbegin(); it != before.rows.cend(); ++it)
        EXPECT_SAME_LISTS(after.rows.value(it.key()), it.value(), s(it.key()));
    EXPECT_EQ(ScalarQuery(db(), "select convert_from(Report, 'UTF8') from XTReport where ReportName = 'OwnBuyOrder'")
                  .toString(), "own");
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JHOrder where OrderNo = 'JH-OLD-1'").toInt(), 1);
    // The documents take the later versions' columns with their defaults.
    EXPECT_EQ(ScalarQuery(db(), "select coalesce(OccupyQty, 0)::text from CKCurrStore where GoodsNo = 'UG1'").toString(), "0.0000");

    // A second login finds nothing to do and asks nothing.
    boxes->clear();
    EXPECT_EQ(UpdateOldAccount(nullptr, hooks(file)), kUpgradeNothing);
    EXPECT_TRUE(boxes->asked.isEmpty());
}

// Sets made before versions were numbers: the version is text, "3.0.0".
TEST_F(SchemaUpgrade, ASetWhoseVersionIsStillTextIsUpgradedAsTheFirstVersion)
{
    const QString file = packageFile();
    const QString old = openSetAt(QStringLiteral("3.00"));
    ExecPlain(db(), "alter table XTUpgrade alter column CurrVersion type varchar(20)");
    ExecPlain(db(), "update XTUpgrade set CurrVersion = '3.0.0', TableSQL = null, Description = 'PostgreSQL'");
    boxes->answerNext(mrYes);
    ASSERT_EQ(UpdateOldAccount(nullptr, hooks(file)), kUpgradeDone) << s(boxes->messages().join('\n'));
    EXPECT_EQ(version(), NewestScriptVersion());
    EXPECT_SAME_LISTS(SchemaObjects(old), SchemaObjects(newSet), "schema");
}

// Before version 3.01 nothing kept a base row from being deleted while another named
// it: such rows must not stop the upgrade, and the key still guards every new row.
TEST_F(SchemaUpgrade, RowsNamingRowsDeletedBeforeKeysExistedDoNotStopTheUpgrade)
{
    const QString file = packageFile();
    openSetAt(QStringLiteral("3.00"));
    ExecPlain(db(), "insert into JBBrand (BrandNo, BrandCode, BrandName) values ('B1', 'b1', 'kept')");
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BrandNo) values "
                    "('UG1', 'ug1', 'brand gone', 'GONE'), ('UG2', 'ug2', 'brand kept', 'B1')");
    boxes->answerNext(mrYes);
    ASSERT_EQ(UpdateOldAccount(nullptr, hooks(file)), kUpgradeDone) << s(boxes->messages().join('\n'));
    EXPECT_EQ(version(), NewestScriptVersion());
    EXPECT_EQ(ScalarQuery(db(), "select BrandNo from JBGoods where GoodsNo = 'UG1'").toString(), "GONE");
    const QString validated = "select convalidated::text from pg_constraint where conname = ?";
    EXPECT_EQ(ScalarQuery(db(), validated, {QStringLiteral("jbgoods_brandno_fkey")}).toString(), "false");
    EXPECT_EQ(ScalarQuery(db(), validated, {QStringLiteral("jbgoods_goodstypeno_fkey")}).toString(), "true");
    try {
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BrandNo) values ('UG3', 'ug3', 'x', 'GONE')");
        ADD_FAILURE() << "a new row named a missing brand";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), "23503");
    }
    try {
        ExecPlain(db(), "delete from JBBrand where BrandNo = 'B1'");
        ADD_FAILURE() << "a brand still named was deleted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), "23503");
    }
}

// Lists that had no module row were open to every operator: an upgrade that gives them
// their row keeps them open to the operators the set had, and an operator made
// afterwards gets them only when granted.
TEST_F(SchemaUpgrade, OperatorsKeepTheListsThatGotARowOfTheirOwn)
{
    const QString file = packageFile();
    const QList<SchemaVersionScripts> versions = testsupport::AccountScriptVersions();
    // The set as the version before the one that gave the lists their rows left it.
    const auto rows = std::find_if(versions.cbegin(), versions.cend(), [](const SchemaVersionScripts& v) {
        return std::any_of(v.files.cbegin(), v.files.cend(),
                           [](const QString& f) { return f.endsWith(QStringLiteral("203_rights_modules.sql")); });
    });
    ASSERT_TRUE(rows != versions.cend() && rows != versions.cbegin());
    openSetAt(std::prev(rows)->version);
    ASSERT_EQ(ScalarQuery(db(), "select count(*) from XTModule where lower(ModuleNo) = 'frmgoodstype'").toInt(), 0);
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('101', 'clerk1', '店员甲', 0)");
    boxes->answerNext(mrYes);
    ASSERT_EQ(UpdateOldAccount(nullptr, hooks(file)), kUpgradeDone) << s(boxes->messages().join('\n'));
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('102', 'clerk2', '店员乙', 0)");
    const auto clerk = [this](const char* no, const char* code) {
        Session c;
        c.db = db();
        c.operatorNo = QString::fromLatin1(no);
        c.operatorCode = QString::fromLatin1(code);
        return c;
    };
    for (const char* module : {"frmGoodsType", "frmDepartMent", "frmBalanceType"}) {
        for (const char* action : {"bView", "bAdd", "bEdit", "bDelete"})
            EXPECT_EQ(RightRefusal(clerk("101", "clerk1"), QLatin1String(module), QLatin1String(action)), QString())
                << module << " " << action;
        EXPECT_EQ(RightRefusal(clerk("102", "clerk2"), QLatin1String(module), QStringLiteral("bEdit")), NoRightText())
            << module;
    }
}

// Each older version a set may stand at: started there, upgraded, equal to a new set.
class SchemaUpgradeFrom : public SchemaUpgrade, public ::testing::WithParamInterface<QString> {};

TEST_P(SchemaUpgradeFrom, EveryOlderVersionUpgradesToTheNewest)
{
    const QString file = packageFile();
    QMap<QString, QStringList> newCatalogue;
    {
        ScopedConnection n(db(), newSet);
        ASSERT_TRUE(n.open());
        newCatalogue = CatalogueRows(n.db());
    }
    const QString old = openSetAt(GetParam());
    ASSERT_EQ(version(), GetParam());
    boxes->answerNext(mrYes);
    ASSERT_EQ(UpdateOldAccount(nullptr, hooks(file)), kUpgradeDone) << s(boxes->messages().join('\n'));
    EXPECT_EQ(version(), NewestScriptVersion());
    // Every set made new has the template's schema: read once for the whole table.
    static const QStringList newSchema = SchemaObjects(newSet);
    EXPECT_SAME_LISTS(SchemaObjects(old), newSchema, "schema");
    const QMap<QString, QStringList> catalogue = CatalogueRows(db());
    for (auto it = newCatalogue.cbegin(); it != newCatalogue.cend(); ++it)
        EXPECT_SAME_LISTS(catalogue.value(it.key()), it.value(), s(it.key()));
}

QStringList OlderVersions()
{
    QStringList out;
    const QList<SchemaVersionScripts> versions = testsupport::AccountScriptVersions();
    for (int i = 0; i + 1 < versions.size(); ++i)
        out << versions[i].version;
    return out;
}

INSTANTIATE_TEST_SUITE_P(Versions, SchemaUpgradeFrom, ::testing::ValuesIn(OlderVersions()),
                         [](const auto& info) { return "v" + QString(info.param).replace('.', '_').toStdString(); });

// ---- a failing version -----------------------------------------------------------

struct BrokenVersionCase {
    const char* name;
    int which;            // 0 the first newer version, 1 one in the middle, 2 the newest
    const char* failing;  // appended to that version's table script
};

class SchemaUpgradeBroken : public SchemaUpgrade, public ::testing::WithParamInterface<BrokenVersionCase> {};

TEST_P(SchemaUpgradeBroken, AFailingVersionLeavesTheSetAsItWas)
{
    const BrokenVersionCase c = GetParam();
    const QList<SchemaVersionScripts> versions = testsupport::AccountScriptVersions();
    ASSERT_GT(versions.size(), 2);
    const QString broken = c.which == 0 ? versions[1].version
                           : c.which == 1 ? versions[versions.size() / 2].version
                                          : versions.last().version;
    const QString file = packageFile([&](const QSqlDatabase& set) {
        ExecQuery(set, "update XTUpgrade set TableSQL = TableSQL || ? where CurrVersion = cast(? as numeric)",
                  {QString::fromUtf8(c.failing), broken});
    });
    const QString old = openSetAt(QStringLiteral("3.00"));
    putDocuments();
    const QStringList schemaBefore = SchemaObjects(old);
    const QMap<QString, QStringList> catalogueBefore = CatalogueRows(db());
    const SetData before = OwnData(db());

    boxes->answerNext(mrYes);
    EXPECT_EQ(UpdateOldAccount(nullptr, hooks(file)), kUpgradeFailed);
    ASSERT_EQ(boxes->asked.size(), 3) << s(boxes->messages().join('\n'));
    EXPECT_EQ(boxes->asked[1].kind, mbkError);   // the script's own box with the server's reason
    EXPECT_TRUE(boxes->asked[1].message.contains("upg_missing_table")) << s(boxes->asked[1].message);
    EXPECT_EQ(boxes->asked[2].message, QStringLiteral("系统升级 失败！失败原因：升级表结构时发生错误！"));

    // Nothing of any version stayed: the set works on at its old version.
    EXPECT_EQ(version(), "3.00");
    EXPECT_SAME_LISTS(SchemaObjects(old), schemaBefore, "schema");
    const QMap<QString, QStringList> catalogue = CatalogueRows(db());
    for (auto it = catalogueBefore.cbegin(); it != catalogueBefore.cend(); ++it)
        EXPECT_SAME_LISTS(catalogue.value(it.key()), it.value(), s(it.key()));
    const SetData after = OwnData(db());
    EXPECT_EQ(after.columns, before.columns);
    for (auto it = before.rows.cbegin(); it != before.rows.cend(); ++it)
        EXPECT_SAME_LISTS(after.rows.value(it.key()), it.value(), s(it.key()));
    ExecPlain(db(), "insert into JHOrder (OrderNo, OrderDate) values ('JH-OLD-2', '2026-12-03')");
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JHOrder").toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(Versions, SchemaUpgradeBroken, ::testing::Values(
    BrokenVersionCase{"first_newer", 0, "select * from upg_missing_table\nGO\n"},
    // The second statement of a batch fails: the driver answers only for the first.
    BrokenVersionCase{"middle_second_statement", 1,
                      "insert into JBBrand (BrandNo, BrandCode, BrandName) values ('UPGB', 'upgb', 'x'); "
                      "select * from upg_missing_table\nGO\n"},
    BrokenVersionCase{"newest_second_statement", 2,
                      "create table upg_made_first (a int); select * from upg_missing_table\nGO\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- two workstations -------------------------------------------------------------

// Two workstations log in to one old set at once; a third holds the version table
// until both wait on it. Exactly one then runs the scripts; the other finds the set new.
TEST_F(SchemaUpgrade, TwoWorkstationsAtOnceUpgradeOnce)
{
    const QString file = packageFile();
    const QString old = openSetAt(QStringLiteral("3.00"));
    db().close();

    testsupport::OwnConnection holder(old);
    ASSERT_TRUE(holder.ok());
    ExecPlain(holder.db(), "begin");
    ExecPlain(holder.db(), "lock table XTUpgrade in exclusive mode");
    testsupport::OwnConnection watcher(old);
    ASSERT_TRUE(watcher.ok());

    struct Outcome {
        std::atomic<bool> finished{false};
        int result = -1;    // 1 ran the scripts, 0 found nothing to do
        QString failure;
        int scriptSteps = 0;
    };
    Outcome outcomes[2];
    auto workstation = [&](Outcome* out) {
        try {
            testsupport::OwnConnection conn(old);
            UpgradePackage package;
            package.open(file);
            const QList<UpgradeVersion> newer = NewerVersions(package, D("3.00"));
            QTemporaryDir scripts;
            const bool ran = UpgradeInPlace(conn.db(), package, newer, scripts.path(),
                                            [&](const QString&) { ++out->scriptSteps; });
            out->result = ran ? 1 : 0;
        } catch (const UpgradeFailure& f) {
            out->failure = f.text();
        } catch (const std::exception& e) {
            out->failure = QString::fromUtf8(e.what());
        }
        out->finished = true;
    };
    std::thread a(workstation, &outcomes[0]);
    std::thread b(workstation, &outcomes[1]);
    // Both wait, on the lock or on each other, or are done (were there no lock, or one failed).
    int waiting = 0, onTheVersions = 0;
    while (waiting + int(outcomes[0].finished) + int(outcomes[1].finished) < 2) {
        // Asked outside the holder's transaction, which sees the sessions as they were when it began.
        QSqlQuery q = ExecQuery(watcher.db(),
            "select count(distinct l.pid), count(distinct l.pid) filter (where c.relname = 'xtupgrade') "
            "from pg_locks l left join pg_class c on c.oid = l.relation "
            "where not l.granted and l.pid in "
            "(select pid from pg_stat_activity where datname = current_database() and pid <> pg_backend_pid())");
        q.next();
        waiting = q.value(0).toInt();
        onTheVersions = q.value(1).toInt();
        std::this_thread::yield();
    }
    EXPECT_EQ(onTheVersions, 2) << "the workstations did not wait for the version table";
    ExecPlain(holder.db(), "commit");
    a.join();
    b.join();
    EXPECT_TRUE(outcomes[0].failure.isEmpty()) << s(outcomes[0].failure);
    EXPECT_TRUE(outcomes[1].failure.isEmpty()) << s(outcomes[1].failure);
    EXPECT_EQ(outcomes[0].result + outcomes[1].result, 1);
    EXPECT_EQ(outcomes[0].scriptSteps + outcomes[1].scriptSteps, 1);   // one reached the scripts
    EXPECT_EQ(ScalarQuery(holder.db(), "select max(CurrVersion)::text from XTUpgrade").toString(), NewestScriptVersion());
    EXPECT_SAME_LISTS(SchemaObjects(old), SchemaObjects(newSet), "schema");
}

// ---- every script twice -----------------------------------------------------------

TEST_F(SchemaUpgrade, EveryScriptRunsAgainOnANewSetAndChangesNothing)
{
    const QStringList schemaBefore = SchemaObjects(accountDb);
    const QMap<QString, QStringList> catalogueBefore = CatalogueRows(db());
    const SetData before = OwnData(db());
    for (const QString& script : testsupport::AccountScripts())
        ASSERT_TRUE(ExecuteSQLScript(db(), script)) << s(script) << s(boxes->messages().join('\n'));
    EXPECT_TRUE(boxes->asked.isEmpty());
    EXPECT_SAME_LISTS(SchemaObjects(accountDb), schemaBefore, "schema");
    const QMap<QString, QStringList> catalogue = CatalogueRows(db());
    for (auto it = catalogueBefore.cbegin(); it != catalogueBefore.cend(); ++it)
        EXPECT_SAME_LISTS(catalogue.value(it.key()), it.value(), s(it.key()));
    const SetData after = OwnData(db());
    for (auto it = before.rows.cbegin(); it != before.rows.cend(); ++it)
        EXPECT_SAME_LISTS(after.rows.value(it.key()), it.value(), s(it.key()));
}

} // namespace
