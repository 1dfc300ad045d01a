// The system reset against the demonstration set: the option combinations as one
// table, the seed rows after a full reset, names that are no table, a rollback, the
// refusal of non-system operators and a document saved meanwhile by another
// workstation (emptied whole or kept whole).
#include "system/AdminServices.h"
#include "SqlUtil.h"
#include "TestHelpers.h"
#include "TestServer.h"

#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Fixture with a demonstration set of its own for each test: demo holds the connection to it, and
// count, text and admin work on that connection. db() stays the account set of the base class,
// which the seed row test uses as its fresh set to compare with.
class Reset : public testsupport::AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        demoDb = scratch.freshDemoSet();
        demo = std::make_unique<testsupport::OwnConnection>(demoDb);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on without a
        // connection. TearDown still runs after it.
        ASSERT_TRUE(demo->ok());
    }
    void TearDown() override
    {
        // Closed before the base class tears down, the reverse of SetUp: PostgreSQL refuses to
        // drop a database somebody is still connected to.
        demo.reset();
        AccountSetTest::TearDown();
    }
    // The reference belongs to demo and holds from SetUp to TearDown.
    QSqlDatabase& d() { return demo->db(); }
    // Number and code of the operator, in that order. User 001 is the one the options test expects
    // to find with SystemFlag 1 after a reset.
    Session admin() { return Session{d(), "001", "001"}; }
    int count(const QString& sql) { return ScalarQuery(d(), sql).toInt(); }
    // Amounts are compared as text with their decimals, so a bank set back to 50 has to read
    // "50.00".
    QString text(const QString& sql) { return ScalarQuery(d(), sql).toString(); }
    QString demoDb;
    std::unique_ptr<testsupport::OwnConnection> demo;
};

// One row of a test table. The name becomes the suffix of the test's name, so it must be unique in
// its suite and made of letters and digits.
struct ResetCase {
    const char* name;
    ResetOptions options;
};

// The parameter is added here and not in Reset, so that the tests without a table can go on using
// Reset with TEST_F.
class ResetOptionsTable : public Reset, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetOptionsTable, EmptiesWhatTheOptionsSay)
{
    const ResetOptions o = GetParam().options;
    // The user is no system operator, so its survival depends on keepUsers alone. The bank has 80
    // now against 50 at the beginning: after the reset 50 shows the opening amount put back, 0 an
    // amount wiped.
    ExecPlain(d(), "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('777', 'keepme', 'K', 0)");
    ExecPlain(d(), "insert into JBBank (BankNo, BankName, BeginAmount, NowAmount) values ('B1', 'bank', 50, 80)");
    // Without orders to begin with, the zero counts after the reset would prove nothing.
    ASSERT_GT(count("select count(*) from JHOrder"), 0);
    const int goods = count("select count(*) from JBGoods");
    // Counted before the reset, as the figure to compare with when the opening stock is kept.
    // Lines of documents not audited are left out.
    const int initLines = count("select count(*) from CKInitStoreDetail d join CKInitStore h on h.OrderNo = d.OrderNo "
                                "where h.CheckFlag = 1");
    ResetService::reset(admin(), o);

    // Documents and stock go whatever the options.
    for (const char* t : {"JHOrder", "JHOrderDetail", "XSOrder", "CKJHCheck", "XTUserLog", "FZOAInfo"})
        EXPECT_EQ(count(QString("select count(*) from ") + t), 0) << t;
    // Operators.
    EXPECT_EQ(count("select count(*) from JBUser where UserNo = '777'"), o.keepUsers ? 1 : 0);
    // The stored hash serves as its own salt: crypt returns the same hash when the password
    // matches. The row is expected under every option, with or without kept users.
    EXPECT_EQ(count("select count(*) from JBUser where UserNo = '001' and SystemFlag = 1 "
                    "and PassWord = crypt('', PassWord)"),
              1);
    // keepFirst is not looked at in this branch, and no case of the table sets it without
    // keepBase.
    if (!o.keepBase) {
        EXPECT_EQ(count("select count(*) from JBGoods"), 0);
        EXPECT_EQ(count("select count(*) from JBBank"), 0);
        EXPECT_EQ(count("select count(*) from CKInitStore"), 0);
        // The seed rows of an empty set.
        EXPECT_EQ(count("select count(*) from JBAccountDetail where SysFlag = 1"), 3);
        EXPECT_EQ(count("select count(*) from JBAccountObj"), 18);
        EXPECT_EQ(count("select count(*) from JBExpenseType"), 5);
        EXPECT_EQ(count("select count(*) from JBSTInOutType"), 4);
        EXPECT_EQ(count("select count(*) from JBOrgan where OrganNO = '001' and OrganCode is null"), 1);
    } else {
        EXPECT_EQ(count("select count(*) from JBGoods"), goods);
        EXPECT_EQ(count("select count(*) from JBOrgan"), 1);
        // Goods without an opening line have nothing to take a cost from, so theirs must be 0.
        // When the opening stock is dropped too, no lines are left and the check covers all goods.
        EXPECT_EQ(count("select count(*) from JBGoods where CostPrice <> 0 and not exists "
                        "(select 1 from CKInitStoreDetail d where d.GoodsNo = JBGoods.GoodsNo)"),
                  0);
        // Each running figure must equal its opening figure. The stock check further down uses a
        // full join, so a goods and store found on one side only is compared with 0: opening 7
        // without a stock row counts as a difference, opening 0 without one does not. A line
        // without a store takes the store of its document.
        if (o.keepFirst) {
            EXPECT_EQ(count("select count(*) from JBClient where NeedRecive <> PreAmount"), 0);
            EXPECT_EQ(count("select count(*) from JBSupplier where NeedPay <> PreAmount"), 0);
            EXPECT_EQ(count("select count(*) from JBAccountDetail where Amount <> BeginAmount"), 0);
            // NowAmount was 80 before the reset and comes back to BeginAmount.
            EXPECT_EQ(text("select NowAmount from JBBank"), "50.00");
            EXPECT_EQ(count("select count(*) from CKInitStoreDetail d join CKInitStore h on h.OrderNo = d.OrderNo "
                            "where h.CheckFlag = 1"),
                      initLines);
            // Current stock is the audited opening stock.
            EXPECT_EQ(count("select count(*) from (select a.GoodsNo, coalesce(a.StoreNo, b.StoreNo) s, sum(a.Quantity) q "
                            "from CKInitStoreDetail a join CKInitStore b on a.OrderNo = b.OrderNo where b.CheckFlag = 1 "
                            "group by 1, 2) o full join CKCurrStore c on c.GoodsNo = o.GoodsNo and c.StoreNo = o.s "
                            "where coalesce(c.Quantity, 0) <> coalesce(o.q, 0)"),
                      0);
        } else {
            // With the opening figures dropped, both the opening column and the running column go
            // to 0. Checking the running one alone would not tell this case from a kept opening of
            // 0.
            EXPECT_EQ(count("select count(*) from JBClient where PreAmount <> 0 or NeedRecive <> 0"), 0);
            EXPECT_EQ(count("select count(*) from JBAccountDetail where BeginAmount <> 0 or Amount <> 0"), 0);
            EXPECT_EQ(count("select count(*) from CKInitStore"), 0);
            EXPECT_EQ(count("select count(*) from CKCurrStore"), 0);
            EXPECT_EQ(text("select BeginAmount from JBBank"), "0.00");
        }
    }
}

// The flags stand in the order keepBase, keepFirst, keepUsers, so {true, false, false} keeps the
// goods and drops opening stock and users. Each case gets a fresh fixture and with it a fresh
// demonstration set.
INSTANTIATE_TEST_SUITE_P(
    Options, ResetOptionsTable,
    ::testing::Values(ResetCase{"Nothing", {false, false, false}}, ResetCase{"KeepUsers", {false, false, true}},
                      ResetCase{"KeepBaseAndOpening", {true, true, false}},
                      ResetCase{"KeepBaseNoOpening", {true, false, false}},
                      ResetCase{"KeepAll", {true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// The rows a reset that keeps base data writes, as one text per table.
QStringList KeptRows(const QSqlDatabase& db)
{
    // A whole row is cast to text, so every column counts and null differs from 0. Sorting by that
    // text makes the result independent of the order in which rows are stored, and coalesce turns
    // the null of an empty table into an empty text.
    QStringList out;
    for (const char* t : {"JBGoods", "CKCurrStore", "JBClient", "JBSupplier", "JBBill", "JBAccountDetail", "JBBank",
                          "CKInitStore", "CKInitStoreDetail"})
        out << QString::fromLatin1(t) + QStringLiteral(": ")
                   + ScalarQuery(db, QStringLiteral("select coalesce(string_agg(x::text, E'\\n' order by x::text), '') "
                                                    "from %1 x")
                                         .arg(QString::fromLatin1(t)))
                         .toString();
    return out;
}

// Figures the reset has to put back: opening lines of one goods in several stores and at
// several prices (the cost moves more than once), a line taking stock out, one of nothing,
// an opening stock not audited, counters already at nothing or never set, a bank.
void AddKeptFigures(const QSqlDatabase& db)
{
    // These lines go into a document the demonstration set already has. Goods 1001000004 gets 7 at
    // 9.75 in one store and 13 at 8.333333 in another, so a posting that merged the prices or the
    // stores would show in the comparison.
    ExecPlain(db, "insert into CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, CKPrice) values "
                  "('YS-QC-0101', 101, '1001000004', '1001000003', 7, 9.75),"
                  "('YS-QC-0101', 102, '1001000004', '1001000002', 13, 8.333333),"
                  "('YS-QC-0101', 103, '1001000005', '1001000002', -10, 5),"
                  "('YS-QC-0101', 104, '1001000002', '1001000003', 0, 3),"
                  "('YS-QC-0101', 105, '1001000003', '1001000001', 30, 3.5)");
    // CheckFlag 0 keeps this document out of the posting. A quantity of 999 at a price of 77 would
    // stand out in stock and cost if it were posted all the same.
    ExecPlain(db, "insert into CKInitStore (OrderNo, StoreNo, CheckFlag) values ('RS-QC-0002', '1001000001', 0);"
                  "insert into CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, CKPrice) "
                  "values ('RS-QC-0002', 1, '1001000001', '1001000001', 999, 77)");
    // The row with the smallest number is picked, so both sets get the change on the same row. The
    // nulls matter: a null SaleCount has to become 0, while a null PreAmount is copied as null
    // into NeedPay when the opening is kept.
    ExecPlain(db, "update JBClient set SaleCount = null, PreAmount = 15.5 where ClientNo = (select min(ClientNo) from JBClient);"
                  "update JBSupplier set AdvanceAmount = 3, PreAmount = null "
                  "where SupplierNo = (select min(SupplierNo) from JBSupplier);"
                  "update JBGoods set LastBuyPrice = null, LastBuyDate = timestamp '2026-03-02 10:30:00' "
                  "where GoodsNo = (select min(GoodsNo) from JBGoods);"
                  "insert into JBBank (BankNo, BankName, BeginAmount, NowAmount) values ('B1', 'bank', 50, 80), "
                  "('B2', 'bank 2', 0, 0)");
}

// A fixture apart from ResetOptionsTable, because its cases all keep base data and each needs a
// second set as reference.
class ResetKeptRows : public Reset, public ::testing::WithParamInterface<ResetCase> {};

// The running figures are written back table by table and the opening stock posted
// in one statement: the kept rows come out as the statements of a row at a time leave
// them (every row written, each opening line posted by P_UpdateCostPrice and
// P_InOutCurrStock in goods and store order).
TEST_P(ResetKeptRows, AsWritingEveryRowAndPostingLineByLineLeavesThem)
{
    const ResetOptions o = GetParam().options;
    // The second set is the reference: the service resets d(), and plain statements do the same
    // work here row by row.
    const QString otherDb = scratch.freshDemoSet();
    testsupport::OwnConnection other(otherDb);
    ASSERT_TRUE(other.ok());
    AddKeptFigures(d());
    AddKeptFigures(other.db());
    // Both sets must start out equal, otherwise a difference at the end could not be put down to
    // the reset.
    ASSERT_EQ(KeptRows(d()), KeptRows(other.db()));

    ResetService::reset(admin(), o);

    const QSqlDatabase& r = other.db();
    TransactionGuard tx(r);
    QStringList names;
    // The list comes from the service itself, so this test is about the figures and not about
    // which tables are emptied. The two opening stock tables are taken out because the branches
    // below treat them differently: one posts from them, the other deletes them.
    for (const QString& t : ResetService::tablesToEmpty(r, o))
        if (t.compare("CKInitStore", Qt::CaseInsensitive) != 0 && t.compare("CKInitStoreDetail", Qt::CaseInsensitive) != 0)
            names << QuoteIdent(t);
    // One statement for all tables: PostgreSQL truncates a table that others refer to only if
    // those are named in the same command.
    ExecPlain(r, "truncate " + names.join(", "));
    // No where clause, so rows already at nothing are written as well and a null counter becomes
    // 0. The opening columns are left alone here, since the branches below decide about them.
    ExecPlain(r, "update JBClient set AdvanceAmount = 0, NeedRecive = 0, SaleAmount = 0, SplusAmount = 0, SaleCount = 0;"
                 "update JBSupplier set AdvanceAmount = 0, NeedPay = 0, BuyAmount = 0, SplusAmount = 0, BuyCount = 0;"
                 "update JBBill set BillDate = null, BillLine = null, BillCount = null, OrderNo = null;"
                 "update JBAccountDetail set Amount = 0;"
                 "update JBBank set NowAmount = 0;"
                 "update JBGoods set CostPrice = 0, LastBuyPrice = 0, LastBuyDate = null");
    if (o.keepFirst) {
        // The opening figure is copied over the zero just written: bank B1 goes from 80 to 0 and
        // then to 50.
        ExecPlain(r, "update JBSupplier set NeedPay = PreAmount;"
                     "update JBClient set NeedRecive = PreAmount;"
                     "update JBAccountDetail set Amount = BeginAmount;"
                     "update JBBank set NowAmount = BeginAmount");
        // Lines are summed per goods, store and price, so one goods at two prices is posted twice.
        // Of the added lines alone, 1001000004 comes first with 13 at 8.333333 from store
        // 1001000002, then with 7 at 9.75 from 1001000003. The order counts because each posting
        // can move the cost the next one starts from.
        ExecPlain(r, "select P_UpdateCostPrice(s.GoodsNo, s.Quantity, s.CKPrice, 0), "
                     "P_InOutCurrStock(s.GoodsNo, s.StoreNo, s.Quantity, 0, 0) "
                     "from (select a.GoodsNo, sum(coalesce(a.Quantity, 0)) as Quantity, "
                     "coalesce(a.StoreNo, b.StoreNo) as StoreNo, a.CKPrice "
                     "from CKInitStoreDetail a join CKInitStore b on a.OrderNo = b.OrderNo "
                     "where coalesce(b.CheckFlag, 0) = 1 "
                     "group by a.GoodsNo, coalesce(a.StoreNo, b.StoreNo), a.CKPrice "
                     "order by a.GoodsNo, coalesce(a.StoreNo, b.StoreNo)) s");
    } else {
        // Opening figures go to 0 along with the running ones. Detail lines are deleted before
        // their documents, so that no line is left pointing at a missing one.
        ExecPlain(r, "update JBSupplier set PreAmount = 0;"
                     "update JBClient set PreAmount = 0;"
                     "update JBAccountDetail set BeginAmount = 0;"
                     "update JBBank set BeginAmount = 0;"
                     "delete from CKInitStoreDetail;"
                     "delete from CKInitStore");
    }
    tx.commit();

    const QStringList mine = KeptRows(d()), expected = KeptRows(r);
    ASSERT_EQ(mine.size(), expected.size());
    // Compared table by table, so a failure prints the rows of the table concerned and not of all
    // nine.
    for (int i = 0; i < mine.size(); ++i)
        EXPECT_EQ(s(mine.at(i)), s(expected.at(i)));
    // The figures are there to be put back.
    if (o.keepFirst)
        EXPECT_EQ(count("select count(*) from CKCurrStore"), 12);
    else
        EXPECT_EQ(count("select count(*) from CKInitStoreDetail"), 0);
}

// Both cases keep base data, as the compared rows would otherwise be gone. keepUsers differs
// between them and must make no difference to these tables.
INSTANTIATE_TEST_SUITE_P(Options, ResetKeptRows,
                         ::testing::Values(ResetCase{"KeepBaseAndOpening", {true, true, false}},
                                           ResetCase{"KeepBaseNoOpening", {true, false, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Reset, AFullResetLeavesTheSeedRowsOfAnEmptySet)
{
    // Empty braces leave the options at their defaults, which here means that nothing is kept.
    ResetService::reset(admin(), {});
    for (const char* t : {"JBAccountObj", "JBAccountDetail", "JBExpenseType", "JBSTInOutType", "JBOrgan", "KHBSourece",
                          "KHBStatus", "KHBClientKind", "KHBIndustry", "KHBCreditLevel", "KHContactMeans", "KHContactKind",
                          "KHBChanceLevel", "KHBInterviewType"}) {
        // The hash stands for all rows and columns of the table, in an order that does not depend
        // on storage. The same query runs on the reset set and on the fresh set of the base class,
        // and an empty table gives the same hash on both.
        const QString sql = QString("select md5(coalesce(string_agg(x::text, '|' order by x::text), '')) from %1 x").arg(t);
        EXPECT_EQ(text(sql), ScalarQuery(db(), sql).toString()) << t << ": differs from a fresh set";
    }
}

TEST_F(Reset, ANameThatIsNoTablePassesAndAFailureRollsBack)
{
    // The catalogue row names a table that does not exist. It stays in place for both resets
    // below, and the second one has to get past it.
    ExecPlain(d(), "insert into XTTables (TableName, TLevel, TType, SysDefault) values ('NoSuchTable', 3, 0, 0)");
    const int goods = count("select count(*) from JBGoods");
    // A referencing table outside the catalogue makes the delete of the goods fail.
    ExecPlain(d(), "create table ResetBlocker (GoodsNo varchar(20) references JBGoods (GoodsNo));"
                   "insert into ResetBlocker select GoodsNo from JBGoods limit 1");
    EXPECT_THROW(ResetService::reset(admin(), {}), DbError);
    // These counts also show that the transaction was ended: PostgreSQL refuses every query on a
    // connection whose failed transaction is still open.
    EXPECT_EQ(count("select count(*) from JBGoods"), goods);
    EXPECT_GT(count("select count(*) from JHOrder"), 0);
    ExecPlain(d(), "drop table ResetBlocker");
    // The same connection and the same catalogue row, with the blocker gone: now the reset goes
    // through.
    ResetService::reset(admin(), {});
    EXPECT_EQ(count("select count(*) from JBGoods"), 0);
}

TEST_F(Reset, TablesAreEmptiedWholeNotRowByRow)
{
    // TRUNCATE gives a table new storage; deleting its rows would keep the old one.
    const auto storage = [&] {
        // PostgreSQL folds unquoted names to lower case, so the catalogue has to be asked for
        // jhorderdetail.
        return ScalarQuery(d(), "select relfilenode from pg_class where relname = 'jhorderdetail'").toLongLong();
    };
    const qint64 before = storage();
    // Everything that can be kept is kept, and the document tables must still be truncated.
    ResetService::reset(admin(), {true, true, true});
    EXPECT_NE(storage(), before);
    EXPECT_EQ(count("select count(*) from JHOrderDetail"), 0);
}

TEST_F(Reset, AnEmptyTableOfTheFirmsOwnReferringToGoodsDoesNotStopIt)
{
    // PostgreSQL will not truncate goods while another table refers to them, rows or not:
    // the reset deletes instead, as long as nothing refers to a row.
    ExecPlain(d(), "create table ResetBlocker (GoodsNo varchar(20) references JBGoods (GoodsNo))");
    // The blocker is the one of the rollback test but has no row in it, so the delete that failed
    // there succeeds here.
    ResetService::reset(admin(), {});
    EXPECT_EQ(count("select count(*) from JBGoods"), 0);
    EXPECT_EQ(count("select count(*) from JHOrder"), 0);
}

TEST_F(Reset, RefusedToAnOperatorWhoIsNoSystemUser)
{
    ExecPlain(d(), "insert into JBUser (UserNo, UserCode, SystemFlag) values ('778', 'clerk', 0)");
    // Number and code match the row just added, so the refusal comes from its SystemFlag of 0 and
    // not from an unknown operator.
    EXPECT_THROW(ResetService::reset(Session{d(), "778", "clerk"}, {}), DbError);
    EXPECT_GT(count("select count(*) from JHOrder"), 0);
}

TEST_F(Reset, ADocumentSavedMeanwhileIsEmptiedWholeOrKeptWhole)
{
    // A second connection to the same set plays the other workstation. Its transaction stays open
    // from the begin below to the commit after the detail row, and its insert holds a lock on
    // JHOrder that a truncate has to wait for.
    testsupport::OwnConnection other(demoDb);
    ASSERT_TRUE(other.ok());
    // The other workstation has begun to save a document: the reset waits for it.
    ExecPlain(other.db(), "begin; insert into JHOrder (OrderNo, OrderDate) values ('MID-1', now())");
    const QString otherPid = ScalarQuery(other.db(), "select pg_backend_pid()").toString();
    QString resetError;
    // The reset blocks, so it runs in a thread of its own. It opens its own connection there,
    // since a Qt database connection may be used only in the thread that created it.
    QThread* worker = QThread::create([&] {
        testsupport::OwnConnection mine(demoDb);
        try {
            ResetService::reset(Session{mine.db(), "001", "001"}, {true, true, true});
        } catch (const DbError& e) {
            // Written by the worker and read here only after wait(), so the text needs no lock.
            resetError = e.message();
        }
    });
    worker->start();
    // Decided by the lock table, not the clock: the reset is waiting on a lock.
    testsupport::OwnConnection watch(demoDb);
    bool waiting = false;
    // Waiting shows as a lock request not granted. Other databases on the server and the saving
    // connection itself are left out, so what remains is the reset. The number of rounds is
    // limited, so a reset that does not wait ends in a failed test and not in an endless loop.
    for (int i = 0; i < 100000 && !waiting; ++i)
        waiting = ScalarQuery(watch.db(), "select count(*) from pg_locks l join pg_stat_activity a on a.pid = l.pid "
                                          "where not l.granted and a.datname = current_database() and l.pid <> ?",
                              {otherPid})
                      .toInt()
                  > 0;
    ASSERT_TRUE(waiting);
    // The document is finished while the reset is waiting. This works only if the waiting reset
    // does not already hold a conflicting lock on JHOrderDetail; otherwise the two would block
    // each other.
    ExecPlain(other.db(), "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) "
                          "select 'MID-1', 1, GoodsNo, 1 from JBGoods limit 1; commit");
    // QThread::create leaves the thread object to the caller, who deletes it once it has finished.
    worker->wait();
    delete worker;
    EXPECT_TRUE(resetError.isEmpty()) << s(resetError);
    // The reset came after the whole document: both its rows are gone.
    EXPECT_EQ(count("select count(*) from JHOrder where OrderNo = 'MID-1'"), 0);
    // A detail row left without its order would mean that the reset had cut the document in two.
    EXPECT_EQ(count("select count(*) from JHOrderDetail where OrderNo = 'MID-1'"), 0);
}

} // namespace
