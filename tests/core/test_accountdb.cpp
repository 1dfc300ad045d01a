// The account-set database: templates, seed rows, stock, cost and progress
// functions, views, and the classification of database failures.
#include "DbError.h"
#include "FailureText.h"
#include "DmBrim.h"
#include "SchemaVersions.h"
#include "SqlUtil.h"
#include "StockLocks.h"
#include "TestServer.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QThread>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>
#include <atomic>
#include <optional>
#include <thread>
#include <ostream>
#include "TestHelpers.h"

namespace {

using testsupport::AccountSetTest;

// Runs SQL against an account-set database and checks its tables, seed rows, stored functions and
// views, and how its failures are classified. The fixtures get db() from AccountSetTest; a test
// seeds rows, calls a stored function and reads the tables back through count, stockOf or
// ScalarQuery. Expected refusals go through failureOf, which turns the thrown DbError into a value
// whose kind and SQLSTATE can be compared. The parameterised suites run one test body over a table
// of cases. Tests reuse keys such as G1 and O1, so they rely on a set that doesn't hold those rows
// yet.
int count(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    return ScalarQuery(db, sql, values).toInt();
}

// Runs sql and returns the failure it raised; fails the test when it ran.
DbError failureOf(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    try {
        ExecQuery(db, sql, values);
    } catch (const DbError& e) {
        return e;
    }
    // ADD_FAILURE marks the test as failed but lets it go on, and unlike FAIL it may stand in a
    // function that returns a value. The caller therefore still needs some DbError, and gets one
    // with an empty message.
    ADD_FAILURE() << "no error from: " << qPrintable(sql);
    return DbError(QString());
}

// Goods G1..G10 and stores S1, S2 for the stock tests.
void addGoodsAndStores(const QSqlDatabase& db)
{
    // Only goods and stores are made, no CKCurrStore rows, so each test decides for itself whether
    // a stock row exists before the call.
    for (int i = 1; i <= 10; ++i)
        ExecQuery(db, "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values (?, ?, ?)",
                  {QStringLiteral("G%1").arg(i), QStringLiteral("C%1").arg(i), QStringLiteral("goods %1").arg(i)});
    ExecPlain(db, "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'one'), ('S2', 's2', 'two')");
}

// Keeps a missing stock row apart from a row that holds 0: the first gives nullopt, the second
// 0.0. The movement cases need this to prove that a refused issue created no row.
std::optional<double> stockOf(const QSqlDatabase& db, const QString& goods, const QString& store)
{
    const QVariant v =
        ScalarQuery(db, "select Quantity from CKCurrStore where GoodsNo = ? and StoreNo = ?", {goods, store});
    if (!v.isValid())
        return std::nullopt;
    return v.toDouble();
}

// ---- templates and seed rows -------------------------------------------------

class AccountTemplates : public AccountSetTest {};

TEST_F(AccountTemplates, EmptySetHasEveryTableTheProgramReads)
{
    const QStringList tables = {
        "JBOrgan", "JBBill", "XTUserLog", "XTModule", "XTModuleGroup", "XTSysRight", "XTSqlData", "XTSqlField",
        "XTFCondition", "XTTables", "XTFilterTemp", "XTUpgrade", "FZAffiche", "FZMemory", "XTOPRight", "FZOAInfo",
        "XTReport", "JBUser", "XTGroupRight", "XTSqlDataE", "XTSqlFieldE", "XTModuleE", "XTModuleGroupE",
        "XTFConditionE", "JBGoods", "JBGoodsBarCode", "JBGoodsCombine", "JBGoodsPicture", "JBGoodsPhoto", "JBGoodsType",
        "JBClient", "JBClientType", "JBClientLevel", "JBSupplier", "JBSupplierType", "JBStore", "JBEmployee",
        "JBDepartMent", "JBBrand", "JBExpense", "JBExpenseType", "JBAccountDetail", "JBAccountObj", "JBSTInOutType",
        "QTShop", "QTShopTem", "QTCashier", "QTCashierRight", "QTCards", "CKCurrStore", "JHOrder", "JHOrderDetail",
        "JHReOrder", "JHReOrderDetail", "CKJHCheck", "CKJHCheckDetail", "JHExpense", "JHExpenseDetail", "JHPay",
        "JHPayDetail", "XSOrder", "XSOrderDetail", "XSReOrder", "XSReOrderDetail", "CKXSCheck", "CKXSCheckDetail",
        "XSExpense", "XSExpenseDetail", "XSReceive", "XSReceiveDetail", "CKInitStore", "CKInitStoreDetail",
        "SCManuOrder", "SCManuOrderDetail"};
    for (const QString& t : tables)
        EXPECT_FALSE(CatalogTableName(db(), t).isEmpty()) << qPrintable(t);
    // PostgreSQL folds unquoted names to lower case, so the catalog is searched with lower-case
    // names. The count must be exactly 1, which also fails when a second overload of a function
    // has been left in the scripts.
    for (const char* f : {"p_inoutcurrstock", "p_inoutcurrstockorfail", "p_updatecostprice", "p_updatejxorderfinishi",
                          "p_updatemanufinishi", "p_lockstockrows", "operations"})
        EXPECT_EQ(count(db(), "select count(*) from pg_proc where proname = ?", {QString::fromLatin1(f)}), 1) << f;
    for (const char* v : {"v_jxcallorder", "v_checkusedflag"})
        EXPECT_EQ(count(db(), "select count(*) from pg_views where viewname = ?", {QString::fromLatin1(v)}), 1) << v;
}

TEST_F(AccountTemplates, EmptySetSeedRows)
{
    // One version row per version of the scripts, the newest the last script's.
    EXPECT_EQ(ScalarQuery(db(), "Select Max(CurrVersion) As CurrVersion From XTUpgrade").toString(),
              ScriptSchemaVersion(ScriptNumber(testsupport::AccountScripts().last())));
    EXPECT_EQ(count(db(), "select count(*) from XTUpgrade where TableSQL like '%GO%'"),
              testsupport::AccountScriptVersions().size());
    // The administrator's empty password is a salted hash, checked by one expression.
    EXPECT_EQ(count(db(), "select count(*) from JBUser where UserNo = '001' and SystemFlag = 1 "
                          "and PassWord <> '' and crypt(?, PassWord) = PassWord", {QStringLiteral("")}), 1);
    // crypt takes its salt from the stored hash, so only the right password reproduces that hash.
    // The wrong word must find no row; otherwise the check above would prove little.
    EXPECT_EQ(count(db(), "select count(*) from JBUser where UserNo = '001' and crypt(?, PassWord) = PassWord",
                    {QStringLiteral("x")}), 0);
    EXPECT_EQ(ScalarQuery(db(), "select coalesce(OrganCode, '') from JBOrgan where OrganNO = '001'").toString(), "");
    // Each bill name needs exactly one row, so a missing and a doubled one both fail. A null
    // prefix is treated like an empty one, and OrderNo and BillLine must still be null in an
    // unused set.
    for (const char* bill : {"JHOrder", "CKJHCheck", "JHReOrder", "JHExpense", "JHPay", "XSOrder", "XSReOrder",
                             "CKXSCheck", "XSExpens", "XSReceive", "SCInStoreOrder", "SCManuOrder", "CKMove"})
        EXPECT_EQ(count(db(), "select count(*) from JBBill where BillName = ? and coalesce(PreNo, '') <> '' "
                              "and OrderNo is null and BillLine is null", {QString::fromLatin1(bill)}), 1) << bill;
    EXPECT_EQ(count(db(), "select count(*) from XTSysRight where SysFlag = 1"), 1);
    for (const char* action : {"bAdd", "bEdit", "bDelete", "bPrint", "bExcel", "bCheck", "bRed", "bUnCheck"})
        EXPECT_EQ(count(db(), "select count(*) from XTSysRight where AsRightName = ?", {QString::fromLatin1(action)}), 1)
            << action;
    EXPECT_GT(count(db(), "select count(*) from XTModule where IsMain = 1"), 150);
    // "group by 1" groups by the lower-cased module number, so two modules whose numbers differ
    // only in letter case count as a duplicate.
    EXPECT_EQ(count(db(), "select count(*) from (select lower(ModuleNo) from XTModule group by 1 having count(*) > 1) d"), 0);
    EXPECT_EQ(count(db(), "select count(*) from XTModule where ModuleNo in ('frmBuyOrder', 'frmGoodsInfo', 'frmUserInfo')"), 3);
    // The seeded settlement accounts hang below the subject "货币资金".
    EXPECT_EQ(count(db(), "select count(*) from JBAccountDetail a join JBAccountObj s on s.TypeNo = a.TypeNo "
                          "join JBAccountObj p on s.AutoCode like p.AutoCode || '%' and p.TypeName = '货币资金' "
                          "where a.SysFlag = 1 and a.AccSubjectName in ('现金', '工商银行', '零售账户')"), 3);
    EXPECT_EQ(count(db(), "select count(*) from JBExpenseType where ParentNo = 0"), 2);
}

TEST_F(AccountTemplates, EveryListedTableExistsAndLevelsAreInRange)
{
    QSqlQuery q = ExecQuery(db(), "select TableName, TLevel from XTTables order by TableName");
    int rows = 0;
    while (q.next()) {
        ++rows;
        EXPECT_FALSE(CatalogTableName(db(), q.value(0).toString()).isEmpty()) << qPrintable(q.value(0).toString());
        EXPECT_GE(q.value(1).toInt(), -3);
        EXPECT_LE(q.value(1).toInt(), 8);
    }
    // Without this floor an empty XTTables would skip the loop and the test would pass having
    // checked nothing.
    EXPECT_GT(rows, 50);
    // Lines are emptied before their headers, stock before goods, goods before categories.
    auto level = [&](const char* t) { return ScalarQuery(db(), "select TLevel from XTTables where TableName = ?", {QString::fromLatin1(t)}).toInt(); };
    // The greater level is emptied first. The comparison is strict because two tables on the same
    // level have no order between them, and a header could then go before the lines that refer to
    // it.
    EXPECT_GT(level("JHOrderDetail"), level("JHOrder"));
    EXPECT_GT(level("CKCurrStore"), level("JBGoods"));
    EXPECT_GT(level("JBGoods"), level("JBGoodsType"));
    EXPECT_EQ(count(db(), "select count(*) from XTTables where TableName = 'XTUpgrade' and SysDefault = 1"), 1);
}

TEST_F(AccountTemplates, OrganisationCodeIsFreeUntilDataUsesIt)
{
    // The set already holds the administrator '001', yet the view has no rows: seeded data doesn't
    // count as use. The operator added at the end does count, beside the client, which makes 2.
    EXPECT_EQ(count(db(), "select count(*) from V_CheckUsedFlag"), 0);
    // The goods row the main window adds on its own does not count.
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode) values ('10010000001', 'LayBy001', 'LayBy', 'LayBy001')");
    EXPECT_EQ(count(db(), "select count(*) from V_CheckUsedFlag"), 0);
    ExecPlain(db(), "insert into JBClient (ClientNo, ClientCode, ClientName) values ('1001000001', '1', 'c')");
    EXPECT_EQ(count(db(), "select count(*) from V_CheckUsedFlag"), 1);
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName) values ('1001000001', 'op', 'op')");
    EXPECT_EQ(count(db(), "select count(*) from V_CheckUsedFlag"), 2);
}

TEST_F(AccountTemplates, DemoSetHoldsSampleDataThatAddsUp)
{
    const QString demo = scratch.freshDemoSet();
    // The demonstration set is a database of its own, while db() stays on the empty one. The
    // checks below must therefore go through c.db().
    ScopedConnection c(db(), demo);
    ASSERT_TRUE(c.open());
    for (const char* t : {"JBGoods", "JBClient", "JBSupplier", "JBStore", "JBEmployee", "CKCurrStore"})
        EXPECT_GT(count(c.db(), QStringLiteral("select count(*) from %1").arg(QLatin1String(t))), 1) << t;
    EXPECT_EQ(ScalarQuery(c.db(), "select OrganCode from JBOrgan").toString(), "1001");
    EXPECT_GT(count(c.db(), "select count(*) from V_CheckUsedFlag"), 0);
    // Keys follow the organisation code; every goods line points at real rows.
    EXPECT_EQ(count(c.db(), "select count(*) from JBGoods where GoodsNo not like '1001%'"), 0);
    // The left join leaves the category side null where no category matches. Goods without any
    // category are let through by the "is not null" condition; the employee and expense checks
    // below have no such condition, so there a null key counts as missing too.
    EXPECT_EQ(count(c.db(), "select count(*) from JBGoods g left join JBGoodsType t on t.GoodsTypeNo = g.GoodsTypeNo "
                            "where g.GoodsTypeNo is not null and t.GoodsTypeNo is null"), 0);
    EXPECT_EQ(count(c.db(), "select count(*) from JBEmployee e left join JBDepartMent d on d.DepartmentNo = e.DepartmentNo "
                            "where d.DepartmentNo is null"), 0);
    EXPECT_EQ(count(c.db(), "select count(*) from JBExpense e left join JBExpenseType t on t.TypeNo = e.TypeNo "
                            "where t.TypeNo is null"), 0);
    // The administrator logs in to the demonstration set as to an empty one.
    EXPECT_EQ(count(c.db(), "select count(*) from JBUser where UserNo = '001' and crypt('', PassWord) = PassWord"), 1);
}

// ---- uniqueness --------------------------------------------------------------

struct DuplicateCase {
    // Becomes part of the test's name, so it has to be unique in the suite and made of letters,
    // digits or underscores.
    const char* name;
    // Must succeed, or the thrown error ends the test before the second statement is tried.
    const char* first;
    const char* second;
};

class Uniqueness : public AccountSetTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(Uniqueness, SecondRowIsADuplicateKey)
{
    // G0 with barcode '111' is the row that ExtraBarcodeEqualsMain clashes with, which is why that
    // case's first statement is a bare "select 1". It also gives the extra barcodes a goods row to
    // belong to.
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode) values ('G0', 'A0', 'base', '111')");
    ExecPlain(db(), GetParam().first);
    const DbError e = failureOf(db(), GetParam().second);
    EXPECT_EQ(e.kind(), DbFailure::DuplicateKey) << qPrintable(e.sqlState() + ' ' + e.message());
    // A unique index covers one table, but a main barcode in JBGoods and an extra one in
    // JBGoodsBarCode must clash as well. Those pairs have to raise the same SQLSTATE as an
    // ordinary index, so that callers need no special case.
    EXPECT_EQ(e.sqlState(), "23505");
}

// Apart from DocumentNumber, the paired rows differ in their row keys, so the clash comes from the
// code or barcode under test. Most codes also differ in letter case: 'Ab-1' and 'aB-1' must count
// as the same.
INSTANTIATE_TEST_SUITE_P(
    Codes, Uniqueness,
    ::testing::Values(
        DuplicateCase{"GoodsCodeIgnoresCase", "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G1', 'Ab-1', 'x')",
                      "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G2', 'aB-1', 'y')"},
        DuplicateCase{"MainBarcodeTwice", "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode) values ('G1', 'c1', 'x', 'abc')",
                      "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode) values ('G2', 'c2', 'y', 'ABC')"},
        DuplicateCase{"ExtraBarcodeEqualsMain", "select 1",
                      "insert into JBGoodsBarCode (GoodsNo, BarCode, UnitType) values ('G0', '111', 2)"},
        DuplicateCase{"MainBarcodeEqualsExtra", "insert into JBGoodsBarCode (GoodsNo, BarCode) values ('G0', 'xyz')",
                      "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode) values ('G2', 'c2', 'y', 'XYZ')"},
        DuplicateCase{"ClientCode", "insert into JBClient (ClientNo, ClientCode, ClientName) values ('K1', 'k', 'x')",
                      "insert into JBClient (ClientNo, ClientCode, ClientName) values ('K2', 'K', 'y')"},
        DuplicateCase{"SupplierCode", "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values ('P1', 'p', 'x')",
                      "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values ('P2', 'P', 'y')"},
        DuplicateCase{"OperatorCode", "insert into JBUser (UserNo, UserCode, UserName) values ('U1', 'Boss', 'x')",
                      "insert into JBUser (UserNo, UserCode, UserName) values ('U2', 'boss', 'y')"},
        DuplicateCase{"DocumentNumber", "insert into JHOrder (OrderNo) values ('CD20261213-0001')",
                      "insert into JHOrder (OrderNo) values ('CD20261213-0001')"}),
    [](const auto& info) { return std::string(info.param.name); });

// TEST_F on a parameterised fixture runs once and has no parameter, so GetParam must not be called
// here. Two empty barcodes and a null one have to live side by side.
TEST_F(Uniqueness, SameBarcodeOnTheSameGoodsIsAllowedAndEmptyBarcodesNeverClash)
{
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode) values ('G1', 'c1', 'x', '')");
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode) values ('G2', 'c2', 'y', '')");
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G3', 'c3', 'z')");
    ExecPlain(db(), "update JBGoods set BarCode = '555' where GoodsNo = 'G1'");
    // The update writes the barcode G1 already has. The check for duplicates must leave out the
    // goods' own row, or no goods with a barcode could be saved again.
    EXPECT_NO_THROW(ExecPlain(db(), "update JBGoods set BarCode = '555', GoodsName = 'x2' where GoodsNo = 'G1'"));
}

// Two workstations add the same barcode at once, one as a goods' main barcode and
// one as an extra barcode: whichever comes second is refused as a duplicate,
// although neither could see the other's row when it started.
struct ConcurrentBarcodeCase {
    const char* name;
    const char* first;    // workstation A, left uncommitted
    const char* second;   // workstation B, runs while A is open
};

class ConcurrentBarcode : public AccountSetTest, public ::testing::WithParamInterface<ConcurrentBarcodeCase> {};

TEST_P(ConcurrentBarcode, SecondOfTwoAtOnceIsADuplicateKey)
{
    // G0 has no barcode of its own. It is there so that the extra barcodes have a goods row to
    // refer to.
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G0', 'A0', 'base')");
    testsupport::OwnConnection a(accountDb);
    ASSERT_TRUE(a.ok());
    ExecPlain(a.db(), "begin");
    ExecPlain(a.db(), GetParam().first);

    // The main thread polls bDone while B is running, so it has to be atomic. The two strings are
    // plain because they are read only after join, which makes B's writes visible.
    std::atomic<bool> bDone{false};
    QString bState, bFailure;
    std::thread b([&] {
        // Qt allows a database connection to be used only in the thread that opened it, so B opens
        // its own here instead of being handed one.
        testsupport::OwnConnection conn(accountDb);
        if (!conn.ok()) {
            bFailure = "no connection";
        } else {
            try {
                ExecPlain(conn.db(), "begin");
                ExecPlain(conn.db(), GetParam().second);
                ExecPlain(conn.db(), "commit");
            } catch (const DbError& e) {
                bState = e.sqlState();
                // Run directly on QSqlQuery, whose exec reports failure by returning false. A
                // DbError thrown from inside this handler would leave the thread function and end
                // the whole program.
                QSqlQuery(conn.db()).exec("rollback");
            }
        }
        // Set on each of the paths above, also when no connection could be opened, so that the
        // waiting loop below doesn't run to its time limit.
        bDone = true;
    });
    // B either finished (it found the barcode free) or waits for A.
    const auto waiting = [&] {
        // Asked through db(), a third session, because A's transaction is open and B's connection
        // belongs to the other thread. The join keeps out lock waits in other databases of the
        // same server.
        return count(db(), "select count(*) from pg_locks l join pg_database d on d.oid = l.database "
                           "where not l.granted and d.datname = current_database()");
    };
    QElapsedTimer guard;
    guard.start();
    // The loop ends when B has finished, when some session waits for a lock, or after 30 seconds.
    // Until then A stays uncommitted, so B's insert meets a row it can't see yet.
    while (!bDone && waiting() == 0 && guard.elapsed() < 30000)
        QThread::yieldCurrentThread();
    // A must commit before the join. B may be waiting for A's lock, and joining first would leave
    // each waiting for the other for good.
    ExecPlain(a.db(), "commit");
    b.join();
    EXPECT_TRUE(bFailure.isEmpty()) << qPrintable(bFailure);
    EXPECT_EQ(bState, "23505");
    // Adds up both tables, since the two barcodes may have gone to different ones. Exactly 1 means
    // A's row was kept and B's wasn't; lower() is needed because B writes the code in other letter
    // case.
    EXPECT_EQ(count(db(), "select (select count(*) from JBGoods where lower(BarCode) = 'cc1') "
                          "+ (select count(*) from JBGoodsBarCode where lower(BarCode) = 'cc1')"),
              1);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ConcurrentBarcode,
    ::testing::Values(
        ConcurrentBarcodeCase{"MainThenExtra",
                              "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode) values ('G1', 'c1', 'x', 'cc1')",
                              "insert into JBGoodsBarCode (GoodsNo, BarCode) values ('G0', 'CC1')"},
        ConcurrentBarcodeCase{"ExtraThenMain", "insert into JBGoodsBarCode (GoodsNo, BarCode) values ('G0', 'cc1')",
                              "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode) values ('G1', 'c1', 'x', 'CC1')"},
        ConcurrentBarcodeCase{"ExtraTwice", "insert into JBGoodsBarCode (GoodsNo, BarCode) values ('G0', 'cc1')",
                              "insert into JBGoodsBarCode (GoodsNo, BarCode) values ('G0', 'Cc1')"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- P_InOutCurrStock ----------------------------------------------------------

struct MoveCase {
    const char* name;
    std::optional<double> before;   // no stock row when empty
    // Negative on red documents, which turns the direction round: a receipt of -3 lowers the stock
    // by 3.
    double quantity;
    // 1 refuses a movement that would end below zero, 0 lets it through. With 3 in stock and 5
    // going out, 1 leaves 3 and 0 gives -2.
    int negInFlag;
    // 0 adds the quantity to the stock, 1 takes it off.
    int inOutFlag;
    // 0 when the stock was moved, 1 when the movement was refused.
    int returnMsg;
    // The new stock after a movement, or the unchanged current stock after a refusal; 0 when there
    // is no row to read.
    double returnQty;
    std::optional<double> after;
};

class StockMovement : public AccountSetTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(StockMovement, MovesOrRefuses)
{
    const MoveCase& c = GetParam();
    addGoodsAndStores(db());
    if (c.before)
        ExecQuery(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'S1', ?)", {*c.before});
    QSqlQuery q = ExecQuery(db(), "select ReturnMsg, ReturnQty from P_InOutCurrStock(?, ?, ?, ?, ?)",
                            {QStringLiteral("G1"), QStringLiteral("S1"), c.quantity, c.negInFlag, c.inOutFlag});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), c.returnMsg);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), c.returnQty);
    // Compares two optionals, so an expected nullopt matches only a missing row and not one that
    // holds 0. The quantities, such as 1.75, are exact in binary, so plain equality is enough.
    EXPECT_EQ(stockOf(db(), "G1", "S1"), c.after);
    // Other stores and goods are untouched.
    EXPECT_EQ(count(db(), "select count(*) from CKCurrStore where not (GoodsNo = 'G1' and StoreNo = 'S1')"), 0);
}

// The sign of the result decides, not the direction flag. A red receipt on stock 2 gives 2 + (-3)
// = -1 and is refused, a red issue gives 2 - (-3) = 5 and passes. Stock that is already negative
// may still take goods in: -2 + 5 = 3.
INSTANTIATE_TEST_SUITE_P(
    Contract, StockMovement,
    ::testing::Values(
        MoveCase{"InCreatesTheRow", std::nullopt, 5, 1, 0, 0, 5, 5},
        MoveCase{"InAdds", 3, 2, 1, 0, 0, 5, 5},
        MoveCase{"FractionalIn", 1.25, 0.5, 1, 0, 0, 1.75, 1.75},
        MoveCase{"OutWithinStock", 10, 4, 1, 1, 0, 6, 6},
        MoveCase{"OutToExactlyZero", 4, 4, 1, 1, 0, 0, 0},
        MoveCase{"OutOverStockRefusedWithCurrentStock", 3, 5, 1, 1, 1, 3, 3},
        MoveCase{"OutWithoutStockRowRefusedAndCreatesNothing", std::nullopt, 1, 1, 1, 1, 0, std::nullopt},
        MoveCase{"OutOverStockAllowed", 3, 5, 0, 1, 0, -2, -2},
        MoveCase{"OutWithoutRowAllowed", std::nullopt, 2, 0, 1, 0, -2, -2},
        MoveCase{"RedReceiptBelowZeroRefused", 2, -3, 1, 0, 1, 2, 2},
        MoveCase{"RedIssueRaisesStock", 2, -3, 1, 1, 0, 5, 5},
        MoveCase{"NegativeStockRefusesFurtherOut", -2, 1, 1, 1, 1, -2, -2},
        MoveCase{"NegativeStockTakesIn", -2, 5, 1, 0, 0, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StockMovement, StrictFormRaisesNegativeStockAsABusinessRule)
{
    addGoodsAndStores(db());
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'S1', 3)");
    const DbError e = failureOf(db(), "select P_InOutCurrStockOrFail('G1', 'S1', 5, 1, 1)");
    EXPECT_EQ(e.sqlState(), QLatin1String(BusinessCode::NegativeStock));
    EXPECT_EQ(e.kind(), DbFailure::BusinessRule);
    EXPECT_TRUE(e.message().contains("G1")) << qPrintable(e.message());
    // The message carries the current stock with four decimals, beside the goods number, so a
    // clerk can see how much is left.
    EXPECT_TRUE(e.message().contains("3.0000")) << qPrintable(e.message());
    EXPECT_EQ(stockOf(db(), "G1", "S1"), 3.0);
    // The same call with the negative flag at 0 goes through and returns the new stock, 3 - 5 =
    // -2.
    EXPECT_DOUBLE_EQ(ScalarQuery(db(), "select P_InOutCurrStockOrFail('G1', 'S1', 5, 0, 1)").toDouble(), -2.0);
}

TEST_F(StockMovement, UnknownGoodsOrStoreIsStillReferencedNotACreatedRow)
{
    addGoodsAndStores(db());
    // StillReferenced is the kind of SQLSTATE 23503. PostgreSQL raises that state for both ends of
    // a foreign key: for deleting a row still in use, and, as here, for naming a goods or store
    // that doesn't exist.
    EXPECT_EQ(failureOf(db(), "select * from P_InOutCurrStock('NOPE', 'S1', 1, 1, 0)").kind(), DbFailure::StillReferenced);
    EXPECT_EQ(failureOf(db(), "select * from P_InOutCurrStock('G1', 'NOPE', 1, 1, 0)").kind(), DbFailure::StillReferenced);
}

// ---- P_UpdateCostPrice -----------------------------------------------------------

struct CostCase {
    const char* name;
    double stockS1;
    double stockS2;
    // Kept as text, like costAfter, so that the decimals reach the database and come back without
    // passing through a double.
    const char* costBefore;
    double quantity;
    double price;
    // 0 averages the receipt into the cost, 1 takes a receipt back out of it when a document is
    // un-audited.
    int inOutFlag;
    // Compared as text, so it must have all six decimals: "5" would not match "5.000000".
    const char* costAfter;
};

class MovingAverageCost : public AccountSetTest, public ::testing::WithParamInterface<CostCase> {};

// The expected cost is (stock * cost + quantity * price) / (stock + quantity), with the stock
// summed over both stores and the quantity subtracted when the flag is 1. The function must return
// the same cost that it writes to the goods row.
TEST_P(MovingAverageCost, AveragesWithTheStockOverAllStores)
{
    const CostCase& c = GetParam();
    addGoodsAndStores(db());
    ExecQuery(db(), "update JBGoods set CostPrice = ? where GoodsNo = 'G1'", {QString::fromLatin1(c.costBefore)});
    ExecQuery(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'S1', ?), ('G1', 'S2', ?)",
              {c.stockS1, c.stockS2});
    const QString returned =
        ScalarQuery(db(), "select P_UpdateCostPrice(?, ?, ?, ?)", {QStringLiteral("G1"), c.quantity, c.price, c.inOutFlag})
            .toString();
    EXPECT_EQ(returned, QLatin1String(c.costAfter));
    EXPECT_EQ(ScalarQuery(db(), "select CostPrice from JBGoods where GoodsNo = 'G1'").toString(), QLatin1String(c.costAfter));
    // Cost never moves stock.
    EXPECT_DOUBLE_EQ(ScalarQuery(db(), "select sum(Quantity) from CKCurrStore").toDouble(), c.stockS1 + c.stockS2);
}

// ReceiptAverages is (10*5 + 20*8) / 30 = 7, and UnAudit reverses it: (30*7 - 20*8) / 10 = 5. The
// cost stays when nothing is left to divide by, or when the average would be negative: (10*5 -
// 5*20) / 5 = -10. Starting from stock -5 the formula would give (-20 + 60) / 5 = 8, so the
// receipt's own price, 6, is taken instead.
INSTANTIATE_TEST_SUITE_P(
    Contract, MovingAverageCost,
    ::testing::Values(
        CostCase{"FirstReceiptSetsTheCost", 0, 0, "0", 10, 5, 0, "5.000000"},
        CostCase{"ReceiptAverages", 10, 0, "5", 20, 8, 0, "7.000000"},
        CostCase{"AverageIsRoundedToSixPlaces", 10, 0, "5", 5, 6, 0, "5.333333"},
        CostCase{"StockOfEveryStoreCounts", 4, 6, "5", 10, 7, 0, "6.000000"},
        CostCase{"UnAuditTakesTheReceiptBackOut", 30, 0, "7", 20, 8, 1, "5.000000"},
        CostCase{"RedReceiptWithNegativeQuantity", 10, 0, "5", -4, 5, 0, "5.000000"},
        CostCase{"NothingLeftKeepsTheCost", 10, 0, "5", 10, 8, 1, "5.000000"},
        CostCase{"NegativeAverageKeepsTheCost", 10, 0, "5", 5, 20, 1, "5.000000"},
        CostCase{"NegativeStockTakesThePrice", -5, 0, "4", 10, 6, 0, "6.000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovingAverageCost, PostingLinesCostBeforeStockGivesTheWeightedAverage)
{
    addGoodsAndStores(db());
    // Three receipts posted as a document posts them: cost first, then stock.
    const struct { double qty; double price; const char* store; } lines[] = {{10, 4, "S1"}, {30, 6, "S2"}, {20, 9, "S1"}};
    for (const auto& l : lines) {
        // The cost goes first because the function reads the stock as it was before the receipt.
        // Posting stock first would count the receipt twice: the first line would average 10 at
        // cost 0 with 10 at 4 and give 2. In this order the cost runs 4, then (40 + 180) / 40 =
        // 5.5, then (220 + 180) / 60 = 6.666667.
        ExecQuery(db(), "select P_UpdateCostPrice('G1', ?, ?, 0)", {l.qty, l.price});
        ExecQuery(db(), "select * from P_InOutCurrStock('G1', ?, ?, 1, 0)", {QString::fromLatin1(l.store), l.qty});
    }
    // (10*4 + 30*6 + 20*9) / 60
    EXPECT_EQ(ScalarQuery(db(), "select CostPrice from JBGoods where GoodsNo = 'G1'").toString(), "6.666667");
    const DbError e = failureOf(db(), "select P_UpdateCostPrice('NOPE', 1, 1, 0)");
    EXPECT_EQ(e.sqlState(), QLatin1String(BusinessCode::NotFound));
    EXPECT_EQ(e.kind(), DbFailure::BusinessRule);
}

// ---- order progress ----------------------------------------------------------------

struct OrderKind {
    // Tells P_UpdateJXOrderFinishi which pair of tables to update, so it must agree with the
    // header and lines named beside it.
    int jxFlag;
    const char* header;
    const char* lines;
    // The column that collects the quantity done so far; its name differs between the purchase and
    // the sales tables.
    const char* done;
};

class OrderProgress : public AccountSetTest, public ::testing::WithParamInterface<OrderKind> {
protected:
    double doneOf(int serial)
    {
        // Table and column names can't be bound as parameters, so they are put into the text from
        // the fixed cases; the serial number is bound. A null quantity reads as 0.
        return ScalarQuery(db(), QStringLiteral("select %1 from %2 where OrderNo = 'O1' and SerialNo = ?")
                                     .arg(QLatin1String(GetParam().done), QLatin1String(GetParam().lines)),
                           {serial})
            .toDouble();
    }
    int finished()
    {
        return ScalarQuery(db(), QStringLiteral("select FinishFlag from %1 where OrderNo = 'O1'").arg(QLatin1String(GetParam().header)))
            .toInt();
    }
    // Adds the quantity to the line's progress when addFlag is 0 and takes it off when it is 1.
    // The order is always O1, so changes to O2 can only come from the function itself.
    void post(int serial, double qty, int addFlag)
    {
        ExecQuery(db(), "select P_UpdateJXOrderFinishi(?, ?, ?, ?, ?)",
                  {QStringLiteral("O1"), serial, qty, addFlag, GetParam().jxFlag});
    }
};

TEST_P(OrderProgress, MovesTheLineAndKeepsTheFinishFlag)
{
    addGoodsAndStores(db());
    const OrderKind& k = GetParam();
    ExecPlain(db(), QStringLiteral("insert into %1 (OrderNo, CheckFlag) values ('O1', 1), ('O2', 1)").arg(QLatin1String(k.header)));
    ExecPlain(db(), QStringLiteral("insert into %1 (OrderNo, SerialNo, GoodsNo, Quantity) values "
                                   "('O1', 1, 'G1', 10), ('O1', 2, 'G2', 5), ('O2', 1, 'G1', 10)")
                        .arg(QLatin1String(k.lines)));
    post(1, 10, 0);
    EXPECT_DOUBLE_EQ(doneOf(1), 10);
    EXPECT_EQ(finished(), 0);
    post(2, 2, 0);
    post(2, 3, 0);
    EXPECT_DOUBLE_EQ(doneOf(2), 5);
    EXPECT_EQ(finished(), 1);
    post(1, 3, 1);   // an un-audit takes the quantity off again
    EXPECT_DOUBLE_EQ(doneOf(1), 7);
    EXPECT_EQ(finished(), 0);
    // 7 + 5 = 12 against 10 ordered. The test for done must be "at least", since a test for
    // equality would leave an over-delivered order open for good.
    post(1, 5, 0);   // more than ordered still counts as done
    EXPECT_DOUBLE_EQ(doneOf(1), 12);
    EXPECT_EQ(finished(), 1);
    // The other order is untouched.
    EXPECT_EQ(count(db(), QStringLiteral("select count(*) from %1 where OrderNo = 'O2' and coalesce(%2, 0) <> 0")
                              .arg(QLatin1String(k.lines), QLatin1String(k.done))), 0);

    const DbError missing = failureOf(db(), "select P_UpdateJXOrderFinishi('O1', 9, 1, 0, ?)", {k.jxFlag});
    EXPECT_EQ(missing.sqlState(), QLatin1String(BusinessCode::NotFound));
    EXPECT_EQ(missing.kind(), DbFailure::BusinessRule);
}

TEST_P(OrderProgress, RedCopyWithNegativeQuantitiesFinishesByAbsoluteValue)
{
    addGoodsAndStores(db());
    const OrderKind& k = GetParam();
    ExecPlain(db(), QStringLiteral("insert into %1 (OrderNo, RedFlag) values ('O1', 1)").arg(QLatin1String(k.header)));
    ExecPlain(db(), QStringLiteral("insert into %1 (OrderNo, SerialNo, GoodsNo, Quantity) values ('O1', 1, 'G1', -4)")
                        .arg(QLatin1String(k.lines)));
    // After -3 of -4 the order is still open, because 3 is less than 4. Comparing the signed
    // values would call it done too early, as -3 is greater than -4. The next -1 brings it to 4 of
    // 4.
    post(1, -3, 0);
    EXPECT_EQ(finished(), 0);
    post(1, -1, 0);
    EXPECT_DOUBLE_EQ(doneOf(1), -4);
    EXPECT_EQ(finished(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OrderProgress,
                         ::testing::Values(OrderKind{0, "JHOrder", "JHOrderDetail", "InStoreQty"},
                                           OrderKind{1, "JHReOrder", "JHReOrderDetail", "InStoreQty"},
                                           OrderKind{2, "XSOrder", "XSOrderDetail", "OutStoreQty"},
                                           OrderKind{3, "XSReOrder", "XSReOrderDetail", "OutStoreQty"}),
                         [](const auto& info) { return std::string(info.param.header); });

// Runs without a parameter, so doneOf, finished and post, which call GetParam, can't be used here.
// No order O1 has been inserted, yet the expected code is BadArgument and not NotFound: the kind,
// valid from 0 to 3, is what gets refused.
TEST_F(OrderProgress, UnknownOrderKindIsRefused)
{
    const DbError e = failureOf(db(), "select P_UpdateJXOrderFinishi('O1', 1, 1, 0, 4)");
    EXPECT_EQ(e.sqlState(), QLatin1String(BusinessCode::BadArgument));
    EXPECT_EQ(e.kind(), DbFailure::BusinessRule);
}

TEST_F(OrderProgress, ManufacturingOrderLinesKeepTheIssuedQuantity)
{
    addGoodsAndStores(db());
    ExecPlain(db(), "insert into SCManuOrder (OrderNo, GoodsNo, Quantity, CheckFlag) values ('M1', 'G1', 2, 1)");
    ExecPlain(db(), "insert into SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) values ('M1', 1, 'G2', 10), ('M1', 2, 'G3', 4)");
    auto take = [&](int serial) {
        return ScalarQuery(db(), "select TakeQuantity from SCManuOrderDetail where OrderNo = 'M1' and SerialNo = ?", {serial}).toDouble();
    };
    EXPECT_DOUBLE_EQ(ScalarQuery(db(), "select P_UpdateManuFinishi('M1', 1, 4, 0)").toDouble(), 4);
    ExecPlain(db(), "select P_UpdateManuFinishi('M1', 1, 1.5, 1)");   // a material return
    EXPECT_DOUBLE_EQ(take(1), 2.5);
    EXPECT_DOUBLE_EQ(take(2), 0);
    ExecPlain(db(), "select P_UpdateManuFinishi('M1', 1, -2.5, 0)");  // a red issue
    EXPECT_DOUBLE_EQ(take(1), 0);
    const DbError e = failureOf(db(), "select P_UpdateManuFinishi('M1', 3, 1, 0)");
    EXPECT_EQ(e.sqlState(), QLatin1String(BusinessCode::NotFound));
}

// ---- desktop figures and views -----------------------------------------------------

class DesktopFigures : public AccountSetTest {};

// The deliveries count audited or not (the basis of the desktop's turnover chart), the
// receipts once audited, into a bank account or not; the counter's sales closed or not.
TEST_F(DesktopFigures, OperationsSumsTheDeliveriesAndCounterSalesOfThePeriod)
{
    addGoodsAndStores(db());
    ExecPlain(db(), "insert into QTShop (ShopNo, ShopCode, ShopNAme, StoreNo) values ('Q1', 'q1', 'shop', 'S1')");
    // D2, one minute before midnight on the last day, must count, and D5 on the day after must
    // not: the end date covers the whole day. D3 is of type 2, a return, and D4 is unaudited.
    ExecPlain(db(), "insert into CKXSCheck (OrderNo, OrderDate, InOutTypeNo, Amount, CheckFlag) values "
                    "('D1', '2026-12-01 10:00', 1, 100.50, 1), ('D2', '2026-12-03 23:59', 1, 20, 1), "
                    "('D3', '2026-12-02', 2, -30, 1), ('D4', '2026-12-02', 1, 999, 0), ('D5', '2026-12-04', 1, 999, 1)");
    ExecPlain(db(), "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity) values "
                    "('D1', 1, 'G1', 3), ('D1', 2, 'G2', 2), ('D2', 1, 'G1', 1), ('D3', 1, 'G1', 4), ('D4', 1, 'G1', 50), ('D5', 1, 'G1', 50)");
    ExecPlain(db(), "insert into XSReceive (OrderNo, OrderDate, Amount, CheckFlag, RePayType) values "
                    "('R1', '2026-12-02', 70, 1, null), ('R2', '2026-12-02', 5, 0, null), "
                    "('R3', '2026-12-03', 30, 1, '0000000002'), ('R4', '2026-12-03', 8, 1, '0000000001')");
    ExecPlain(db(), "insert into QTSaleORder (OrderNo, OrderDate, Amount, CashAmount, CardAmount, BankCardAmount, Card1Amount, "
                    "TotalFlag) values ('L1', '2026-12-01 09:00', 12, 2, 4, 6, 0, 0), ('L2', '2026-12-03 20:00', -3, -3, 0, 0, 0, 1), "
                    "('L3', '2026-12-02', 7, 0, 0, 0, 7, 1), ('L4', '2026-12-04', 500, 500, 0, 0, 0, 0)");
    ExecPlain(db(), "insert into QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Amount) values "
                    "('L1', 1, 'G1', 2, 4), ('L1', 2, 'G2', 4, 8), ('L2', 1, 'G1', -1, -3), ('L3', 1, 'G2', 1.5, 7), "
                    "('L4', 1, 'G1', 100, 500)");
    QSqlQuery q = ExecQuery(db(), "select * from Operations(?, ?, ?)",
                            {QStringLiteral("2026-12-01"), QStringLiteral("2026-12-03"), QString()});
    ASSERT_TRUE(q.next());
    // Unquoted column names come back from PostgreSQL in lower case, so the mixed-case names used
    // below are lowered before the lookup.
    auto col = [&](const char* n) { return q.value(QString::fromLatin1(n).toLower()).toDouble(); };
    EXPECT_EQ(q.value("shopqty").toInt(), 1);
    // L1 gives 2 + 4, L2 gives -1 and L3 gives 1.5, together 6.5. The returned piece is also
    // reported alone, as a positive 1. L4 lies after the period and would add 100.
    EXPECT_DOUBLE_EQ(col("QSaleQty"), 6.5);
    EXPECT_DOUBLE_EQ(col("QSaleAmount"), 16);
    EXPECT_DOUBLE_EQ(col("QSaleOutQty"), 1);
    EXPECT_DOUBLE_EQ(col("QCashAmount"), -1);
    EXPECT_DOUBLE_EQ(col("QCardAmount"), 4);
    EXPECT_DOUBLE_EQ(col("QBankCardAmount"), 6);
    EXPECT_DOUBLE_EQ(col("QOrtherAmount"), 7);
    // D1 has 3 + 2, D2 has 1 and the unaudited D4 has 50, together 56. D3's 4 goes to the returns
    // figure instead, and its -30 is left out of the amount: 100.50 + 20 + 999 = 1119.5.
    EXPECT_DOUBLE_EQ(col("HSaleQty"), 56);
    EXPECT_DOUBLE_EQ(col("HSaleOutQty"), 4);
    EXPECT_DOUBLE_EQ(col("HSaleAmount"), 1119.5);
    // R1's 70 and R4's 8 make 78, so a missing pay type and '0000000001' both count as cash. R3's
    // 30 is the bank figure, and the unaudited R2 is left out.
    EXPECT_DOUBLE_EQ(col("HCashAmount"), 78);
    EXPECT_DOUBLE_EQ(col("HBankCardAmount"), 30);
    EXPECT_FALSE(q.next());
}

TEST_F(DesktopFigures, UnauditedDocumentsCountByTypeLargestFirst)
{
    // A null CheckFlag counts as unaudited, just like 0, so A1 and A2 are counted and the audited
    // A3 is not.
    ExecPlain(db(), "insert into JHOrder (OrderNo, OrderDate, CheckFlag) values ('A1', '2026-12-01', 0), ('A2', '2026-12-01', null), ('A3', '2026-12-01', 1)");
    // One table yields two document types: InOutTypeNo 1 is counted as a receipt, 2 as a return to
    // the supplier.
    ExecPlain(db(), "insert into CKJHCheck (OrderNo, OrderDate, InOutTypeNo) values ('B1', '2026-12-02', 1), ('B2', '2026-12-02', 2), ('B3', '2026-12-02', 2)");
    ExecPlain(db(), "insert into JHReOrder (OrderNo, OrderDate) values ('C1', '2026-12-02')");
    ExecPlain(db(), "insert into XSOrder (OrderNo, OrderDate) values ('X1', '2026-11-01')");
    QSqlQuery q = ExecQuery(db(), "Select OrderType,Count(OrderType) As OrderCount From V_JXCAllOrder Where coalesce(CheckFlag,0)=0 "
                                  "And OrderDate::date between ? and ? Group By OrderType Order By OrderCount Desc, OrderType",
                            {QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31")});
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + '=' + q.value(1).toString();
    // Types with equal counts are sorted by name, so the expected order also depends on how the
    // database sorts Chinese text. X1 is missing because its date falls in November.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("进货订单=2"), QStringLiteral("采购退货出库单=2"), QStringLiteral("进货退回单=1"),
                             QStringLiteral("采购收货入库单=1")}));
}

// ---- module SQL ------------------------------------------------------------------------

class ModuleSql : public AccountSetTest {};

// Every template runs with a bare condition, holds exactly one %s, and its column
// rows name columns of its result with one key column (group rows of the module kinds,
// DataType "0", carry no statement). Named parameters (":BeginDate") run unset.
TEST_F(ModuleSql, EveryTemplateRunsAndItsColumnsExist)
{
    QSqlQuery rows = ExecQuery(db(), "select DataNo, DataSql from XTSqlData where coalesce(DataType, '') <> '0' order by DataNo");
    int templates = 0;
    while (rows.next()) {
        ++templates;
        const QString no = rows.value(0).toString();
        const QString sql = rows.value(1).toString();
        EXPECT_EQ(sql.count(QStringLiteral("%s")), 1) << qPrintable(no);
        // Finds ":BeginDate" but leaves a cast such as "::date" alone: its first colon is followed
        // by no letter, and its second is ruled out by the colon before it.
        static const QRegularExpression named(QStringLiteral("(?<![:\\w]):[A-Za-z_]\\w*"));
        // The condition is filled in first, then the parameters become null. A template that fails
        // to run throws here and so fails the test.
        QSqlQuery q = ExecQuery(db(), QString(sql).replace(QStringLiteral("%s"), QStringLiteral("1=1")).replace(named, QStringLiteral("null")));
        QStringList columns;
        for (int i = 0; i < q.record().count(); ++i)
            columns << q.record().fieldName(i).toLower();
        QSqlQuery f = ExecQuery(db(), "select SqFieldName, KeyFlag from XTSqlField where DataNo = ? order by SerialNo", {no});
        int keys = 0;
        while (f.next()) {
            EXPECT_TRUE(columns.contains(f.value(0).toString().toLower())) << qPrintable(no + ": " + f.value(0).toString());
            // Adds the flags up instead of looking for one, so a list with no key column and a
            // list with two both miss the expected 1.
            keys += f.value(1).toInt();
        }
        EXPECT_EQ(keys, 1) << qPrintable(no);
    }
    // Keeps the test from passing on an empty XTSqlData, where the loop would check nothing.
    EXPECT_GE(templates, 4);
}

TEST_F(ModuleSql, StockAlarmsListShortAndOverstockedGoodsPerStore)
{
    addGoodsAndStores(db());
    ExecPlain(db(), "update JBGoods set MinStorage = 10, MaxStorage = 50 where GoodsNo in ('G1', 'G2')");
    // G1 is 7 short of its minimum of 10 in S1 and within its limits in S2; G2 is 8 over its
    // maximum of 50. G3 has no stock but gets no limits here either, and must appear in neither
    // list.
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values "
                    "('G1', 'S1', 3), ('G1', 'S2', 12), ('G2', 'S1', 58), ('G3', 'S1', 0)");
    auto rowsOf = [&](const char* key, const char* amount) {
        const QString sql = ScalarQuery(db(), "select DataSql from XTSqlData where DataNo = ?", {QString::fromLatin1(key)}).toString();
        // The sort is added behind the finished statement, so these templates must not end in an
        // "order by" of their own.
        QSqlQuery q = ExecQuery(db(), QString(sql).replace(QStringLiteral("%s"), QStringLiteral(" 1=1  And  1=1 ")) + " order by GoodsCode, StoreName");
        QStringList out;
        while (q.next())
            out << q.value("goodscode").toString() + '/' + q.value("storename").toString() + '/' +
                       QString::number(q.value(amount).toDouble());
        return out;
    };
    EXPECT_EQ(rowsOf("SQLQryCKGoodsLack", "lackquantity"), QStringList{"C1/one/7"});
    EXPECT_EQ(rowsOf("SQLQryCKGoodsAlarm", "overquantity"), QStringList{"C2/one/8"});
}

// ---- failures ----------------------------------------------------------------------

struct StateCase {
    const char* state;
    DbFailure kind;
};
// A failing case names itself.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.state; }

class FailureKinds : public ::testing::TestWithParam<StateCase> {};

TEST_P(FailureKinds, SqlStateGivesTheKind)
{
    EXPECT_EQ(ClassifySqlState(QString::fromLatin1(GetParam().state)), GetParam().kind);
}

// Whole groups of states share a kind, while 23514 and P0001 fall to Other. P0001 is what a plain
// RAISE EXCEPTION gives, so a stored function has to raise one of the BR codes to be reported as a
// business rule.
INSTANTIATE_TEST_SUITE_P(
    States, FailureKinds,
    ::testing::Values(StateCase{"", DbFailure::None}, StateCase{"23505", DbFailure::DuplicateKey},
                      StateCase{"23503", DbFailure::StillReferenced}, StateCase{"23502", DbFailure::NotNull},
                      StateCase{"22001", DbFailure::TooLong},
                      StateCase{"08006", DbFailure::ConnectionLost}, StateCase{"08001", DbFailure::ConnectionLost},
                      StateCase{"57P01", DbFailure::ConnectionLost}, StateCase{"57P02", DbFailure::ConnectionLost},
                      StateCase{"42P01", DbFailure::Syntax}, StateCase{"42883", DbFailure::Syntax},
                      StateCase{"BR001", DbFailure::BusinessRule}, StateCase{"BR002", DbFailure::BusinessRule},
                      StateCase{"BR003", DbFailure::BusinessRule}, StateCase{"40P01", DbFailure::Conflict},
                      StateCase{"40001", DbFailure::Conflict}, StateCase{"23514", DbFailure::Other}, StateCase{"P0001", DbFailure::Other}),
    [](const auto& info) {
        // The state serves as the test's name, and GoogleTest accepts no empty name, so the case
        // without a state needs a word of its own.
        const std::string s = info.param.state;
        return s.empty() ? std::string("empty") : s;
    });

class DatabaseFailures : public AccountSetTest {};

TEST_F(DatabaseFailures, RealErrorsAreClassified)
{
    addGoodsAndStores(db());
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'S1', 1)");
    EXPECT_EQ(failureOf(db(), "delete from JBGoods where GoodsNo = 'G1'").kind(), DbFailure::StillReferenced);
    // The store number S9 is new, so the clash lies in the code 's1', which addGoodsAndStores has
    // already used. The next insert leaves the code out altogether and meets the not-null rule
    // instead.
    EXPECT_EQ(failureOf(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S9', 's1', 'dup')").kind(),
              DbFailure::DuplicateKey);
    EXPECT_EQ(failureOf(db(), "insert into JBStore (StoreNo, StoreName) values ('S9', 'x')").kind(), DbFailure::NotNull);
    // A missing table gives 42P01 and a missing function 42883; both are reported as Syntax,
    // although the statements themselves are well formed.
    EXPECT_EQ(failureOf(db(), "select * from NoSuchTable").kind(), DbFailure::Syntax);
    EXPECT_EQ(failureOf(db(), "select P_NoSuchProcedure(1)").kind(), DbFailure::Syntax);
    EXPECT_EQ(failureOf(db(), "select P_InOutCurrStockOrFail('G1', 'S1', 2, 1, 1)").kind(), DbFailure::BusinessRule);
}

TEST_F(DatabaseFailures, ATerminatedSessionIsALostConnection)
{
    const int pid = ScalarQuery(db(), "select pg_backend_pid()").toInt();
    // A second session ends the first, so the terminating call itself returns normally and the
    // failure shows up on the next statement sent through db(). The process id has to be read from
    // db() beforehand.
    ScopedConnection other(db(), accountDb);
    ASSERT_TRUE(other.open());
    ExecQuery(other.db(), "select pg_terminate_backend(?)", {pid});
    const DbError e = failureOf(db(), "select count(*) from JBGoods");
    EXPECT_EQ(e.kind(), DbFailure::ConnectionLost) << qPrintable(e.sqlState() + ' ' + e.message());
}

TEST_F(DatabaseFailures, SaveTextsOfADocument)
{
    ExecPlain(db(), "insert into JHOrder (OrderNo) values ('N1')");
    const DbError dup = failureOf(db(), "insert into JHOrder (OrderNo) values ('N1')");
    // A repeated document number gets a fixed sentence that names the field, not the server's
    // reason. DuplicateBillNoText must give the same sentence without an error at hand, so the two
    // have to be changed together.
    EXPECT_EQ(SaveFailureText(dup), QStringLiteral("保存失败！出错原因：【单号】已存在."));
    EXPECT_EQ(DuplicateBillNoText(), QStringLiteral("保存失败！出错原因：【单号】已存在."));
    const DbError other = failureOf(db(), "select * from NoSuchTable");
    EXPECT_TRUE(SaveFailureText(other).startsWith(QStringLiteral("保存失败！出错原因："))) << qPrintable(SaveFailureText(other));
    // The server's reason, without its severity, detail lines and SQLSTATE.
    EXPECT_TRUE(SaveFailureText(other).endsWith(ServerReason(other))) << qPrintable(SaveFailureText(other));
    EXPECT_FALSE(SaveFailureText(other).contains(QStringLiteral("(42P01)"))) << qPrintable(SaveFailureText(other));
    EXPECT_FALSE(other.message().isEmpty());
}

// ---- lock helper ---------------------------------------------------------------------

class StockLocks : public AccountSetTest {};

TEST_F(StockLocks, ArrayLiteralCarriesAnyText)
{
    // Each value would be damaged if written into the literal as it is: commas and braces separate
    // elements, quotes and backslashes need escaping, an unquoted NULL becomes a null, and outer
    // blanks are dropped. The ordinality column brings the elements back in the order given.
    const QStringList values = {"plain", "with \"quote\"", "back\\slash", "a,b", "{brace}", "", "中文", "NULL", " pad "};
    QSqlQuery q = ExecQuery(db(), "select t from unnest(cast(? as varchar[])) with ordinality as u(t, n) order by n",
                            {TextArrayLiteral(values)});
    QStringList back;
    while (q.next())
        back << q.value(0).toString();
    EXPECT_EQ(back, values);
}

TEST_F(StockLocks, LockCreatesMissingStockRowsOnceAndLeavesQuantities)
{
    addGoodsAndStores(db());
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G2', 'S1', 7)");
    // Row locks last until the transaction ends, so locking and the work it protects have to share
    // one transaction.
    TransactionGuard tx(db());
    // Four keys are given but G2 in S1 appears twice, so three rows are locked. The two missing
    // rows are created with 0, and the existing one keeps its 7.
    EXPECT_EQ(LockStockRows(db(), {{"G2", "S1"}, {"G1", "S1"}, {"G2", "S1"}, {"G1", "S2"}}), 3);
    tx.commit();
    EXPECT_EQ(stockOf(db(), "G2", "S1"), 7.0);
    EXPECT_EQ(stockOf(db(), "G1", "S1"), 0.0);
    EXPECT_EQ(stockOf(db(), "G1", "S2"), 0.0);
    EXPECT_EQ(LockStockRows(db(), {}), 0);
    // The two arrays are read in pairs, so one goods number with no store has to be refused rather
    // than padded with a null.
    EXPECT_EQ(failureOf(db(), "select P_LockStockRows(array['G1']::varchar[], array[]::varchar[])").kind(),
              DbFailure::BusinessRule);
}

TEST_F(StockLocks, LockingInKeyOrderStillRefusesTheDocumentsOwnFirstBadLine)
{
    addGoodsAndStores(db());
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'S1', 5), ('G2', 'S1', 1), ('G3', 'S1', 0)");
    // Document order G2, G3, G1: G2 and G3 both lack stock; G2 is refused first.
    const QList<StockKey> lines = {{"G2", "S1"}, {"G3", "S1"}, {"G1", "S1"}};
    // Declared outside the block so that it outlives the transaction. The braces matter: with
    // QString() in their place the line would declare a function instead of a variable.
    DbError refusal(QString{});
    {
        // No commit follows, as the failed statement has already aborted the transaction. It has
        // to end with this block, because PostgreSQL refuses further statements in an aborted one
        // and the stock is read again below.
        TransactionGuard tx(db());
        LockStockRows(db(), lines);
        // The lines are posted in the document's order by one statement; the refusal
        // and the goods it names come from the stock function, not from this test.
        refusal = failureOf(db(),
                            "select P_InOutCurrStockOrFail(t.g, t.s, t.q, 1, 1) "
                            "from unnest(cast(? as varchar[]), cast(? as varchar[]), cast(? as numeric[])) "
                            "with ordinality as t(g, s, q, n)",
                            {TextArrayLiteral({"G2", "G3", "G1"}), TextArrayLiteral({"S1", "S1", "S1"}),
                             QStringLiteral("{2,1,1}")});
    }
    EXPECT_EQ(refusal.sqlState(), QLatin1String(BusinessCode::NegativeStock));
    // G2 has 1 and needs 2, G3 has 0 and needs 1, so both would be refused, and the message must
    // name the one that comes first in the document. The blank after G2 keeps a longer number that
    // starts the same from matching.
    EXPECT_TRUE(refusal.message().contains("goods G2 ")) << qPrintable(refusal.message());
    // G1 had enough stock, yet it must still hold 5: a refused document moves none of its lines.
    EXPECT_EQ(stockOf(db(), "G1", "S1"), 5.0);
    EXPECT_EQ(stockOf(db(), "G2", "S1"), 1.0);
}

} // namespace
