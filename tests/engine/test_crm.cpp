// Customer relations without windows: who sees which customer, sharing and transfer
// of customers, and the sale chance's lines.
#include "DbError.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "clients/ClientRights.h"
#include "clients/ClientShareService.h"
#include "clients/SaleChance.h"

#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using testsupport::EngineAccountSetTest;

// Adds three ordinary users to the account set of the base fixture. User 001, the administrator in
// these tests, is not inserted here and has to come from the base. The helpers read the tables
// directly, so the checks do not depend on the service under test.
class CrmTest : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values "
                        "('002', 'u002', '张三', 0), ('003', 'u003', '李四', 0), ('005', 'u005', '王五', 0)");
    }
    Session crmSession()
    {
        Session s = session();
        // Log and sale chance keys start with this code, as in 1111000001, so the expected keys
        // below depend on it.
        s.orgCode = QStringLiteral("1111");
        return s;
    }
    // The marks are a QVariant so that a test can store SQL null, with QVariant(), as well as
    // text. The number doubles as the customer's code.
    void addClient(const QString& no, const QVariant& marks)
    {
        ExecQuery(db(), "insert into JBClient (ClientNo, ClientCode, ClientName, OperatorRight) values (?, ?, ?, ?)",
                  {no, no, QStringLiteral("客户 ") + no, marks});
    }
    QVariant marks(const QString& client)
    {
        return ScalarQuery(db(), "select OperatorRight from JBClient where ClientNo=?", {client});
    }
    // Returns one text per log row in key order, such as "C:张三>李四:共享:r". In PostgreSQL a null
    // operand makes the whole || result null, so a row with a missing column shows up as an empty
    // string and fails the comparison.
    QStringList log()
    {
        QStringList out;
        QSqlQuery q = ExecQuery(db(), "select ClientNo || ':' || OldOpName || '>' || NewOpName || ':' || ChangeType || ':' "
                                      "|| Reasons from KHOPChange order by KHOPChangeNo");
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Runs the wizard's own database function with only code, name and operator set; the four
    // filters between them stay null. The sorting makes the list comparable with a fixed one.
    QStringList offered(const QString& operatorNo, const QString& code = {}, const QString& name = {})
    {
        QStringList out;
        QSqlQuery q = ExecQuery(db(), "select ClientNo from P_MoveShareClient(?, ?, null, null, null, null, ?) order by ClientNo",
                                {code, name, operatorNo});
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

// ---------------------------------------------------------------- visibility

TEST_F(CrmTest, WizardOffersTheCustomersTheOperatorSees)
{
    // An operator's mark is the number between two P's. C1 and C2 are each marked for one
    // operator, while C3 with null and C4 with empty marks are open to everyone.
    addClient("C1", "P002P");
    addClient("C2", "P005P");
    addClient("C3", QVariant());
    addClient("C4", "");
    const struct {
        const char* operatorNo;
        QStringList seen;
    } cases[] = {
        {"002", {"C1", "C3", "C4"}},
        {"005", {"C2", "C3", "C4"}},
        {"003", {"C3", "C4"}},
        {"001", {"C1", "C2", "C3", "C4"}},   // the administrator sees all
    };
    for (const auto& c : cases)
        EXPECT_EQ(offered(c.operatorNo), c.seen) << c.operatorNo;
}

TEST_F(CrmTest, WizardSearchContainsIgnoringCaseWithEveryCharacterLiteral)
{
    // The rows are chosen so that a wildcard would show: as a LIKE pattern "b_" would match "B-",
    // "b_" and "B1", thus all three codes, and "%" would match every name. Code and name must both
    // match when both are given.
    ExecPlain(db(), "insert into JBClient (ClientNo, ClientCode, ClientName) values "
                    "('C1', 'AB-01', 'Fresh Mart'), ('C2', 'ab_02', '100% Foods'), ('C3', 'XB101', 'Corner shop')");
    const struct {
        const char* code;
        const char* name;
        QStringList found;
    } cases[] = {
        {"ab", "", {"C1", "C2"}},
        {"b_", "", {"C2"}},            // "_" is no wildcard
        {"", "%", {"C2"}},             // nor is "%"
        {"", "MART", {"C1"}},
        {"B1", "shop", {"C3"}},
        {"'; drop table JBClient; --", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(offered("001", c.code, c.name), c.found) << c.code << "|" << c.name;
    // The search text containing a drop statement was treated as plain text: the table still
    // exists with its three rows.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBClient").toInt(), 3);
}

TEST_F(CrmTest, MarkIsRemovedForTheOperatorPassed)
{
    addClient("C1", "P002PP005P");
    // A last argument of 1 takes the mark away and 0 adds it. The second call with 0 finds the
    // mark present and must not add another.
    SetClientOperatorRight(db(), "C1", "005", 1);
    EXPECT_EQ(marks("C1").toString(), "P002P");
    SetClientOperatorRight(db(), "C1", "005", 0);
    SetClientOperatorRight(db(), "C1", "005", 0);
    EXPECT_EQ(marks("C1").toString(), "P002PP005P");
}

// ---------------------------------------------------------------- share and transfer

TEST_F(CrmTest, ShareAndTransferChangeMarksAndLogEachChange)
{
    // Marks stand back to back and new ones go at the end. A share only adds; a transfer also
    // takes out the giver's mark and keeps those of others: P002PP003P loses P002P and gains
    // P005P, giving P003PP005P. The log gets a row for each receiver even when the marks stay the
    // same.
    const struct {
        const char* name;
        QVariant before;
        bool transfer;
        QList<ShareReceiver> receivers;
        QString after;
        QStringList log;
    } cases[] = {
        {"share with two", "P002P", false, {{"003", "李四"}, {"005", "王五"}}, "P002PP003PP005P",
         {"C:张三>李四:共享:r", "C:张三>王五:共享:r"}},
        {"share again adds no mark but logs", "P002PP003P", false, {{"003", "李四"}}, "P002PP003P",
         {"C:张三>李四:共享:r"}},
        {"share a customer without marks", QVariant(), false, {{"003", "李四"}}, "P003P", {"C:张三>李四:共享:r"}},
        {"transfer to one", "P002PP003P", true, {{"005", "王五"}}, "P003PP005P", {"C:张三>王五:转移:r"}},
        {"transfer to two removes the giver once", "P002P", true, {{"003", "李四"}, {"005", "王五"}}, "P003PP005P",
         {"C:张三>李四:转移:r", "C:张三>王五:转移:r"}},
        {"transfer of a customer without marks", QVariant(), true, {{"005", "王五"}}, "P005P",
         {"C:张三>王五:转移:r"}},
    };
    for (const auto& c : cases) {
        // Every case reuses customer C and compares the complete log, so rows of the case before
        // must go first.
        ExecPlain(db(), "delete from KHOPChange; delete from JBClient");
        addClient("C", c.before);
        ClientShareService service(crmSession());
        // Only a transfer needs the giver's number, to find the mark to remove. A share passes
        // just the name, for the log.
        if (c.transfer)
            service.transfer({"C"}, c.receivers, "002", "张三", "r");
        else
            service.share({"C"}, c.receivers, "张三", "r");
        EXPECT_EQ(marks("C").toString(), c.after) << c.name;
        EXPECT_EQ(log(), c.log) << c.name;
    }
}

TEST_F(CrmTest, AfterATransferOnlyReceiversAndSystemUsersSeeTheCustomer)
{
    // Without marks the customer is open to all operators. The transfer writes its first mark,
    // P005P, and that alone shuts 002 out, although 002 had no mark to lose.
    addClient("C", QVariant());
    ClientShareService(crmSession()).transfer({"C"}, {{"005", "王五"}}, "002", "张三", "r");
    EXPECT_EQ(offered("002"), QStringList());
    EXPECT_EQ(offered("005"), QStringList{"C"});
    EXPECT_EQ(offered("001"), QStringList{"C"});
}

TEST_F(CrmTest, KeysOfTheLogTakeSixDigits)
{
    addClient("C1", QVariant());
    addClient("C2", QVariant());
    // C2 is passed before C1 on purpose: keys follow the order of the call, customer by customer
    // and receiver by receiver within each, not the order of customer numbers.
    ClientShareService(crmSession()).share({"C2", "C1"}, {{"003", "李四"}, {"005", "王五"}}, "张三", "r");
    QStringList keys;
    QSqlQuery q = ExecQuery(db(), "select KHOPChangeNo || '=' || ClientNo || NewOpName from KHOPChange order by 1");
    while (q.next())
        keys << q.value(0).toString();
    EXPECT_EQ(keys, (QStringList{"1111000001=C2李四", "1111000002=C2王五", "1111000003=C1李四", "1111000004=C1王五"}));
}

TEST_F(CrmTest, TransferBySystemUserAsGiverIsRefusedAndWritesNothing)
{
    // The customer carries the giver's own mark, so the refusal can only come from 001 being a
    // system user, not from a mark that is missing.
    addClient("C", "P001P");
    try {
        ClientShareService(crmSession()).transfer({"C"}, {{"005", "王五"}}, "001", "系统管理员", "r");
        FAIL() << "transfer went through";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), SystemUserTransferRefusal());
        EXPECT_EQ(e.kind(), DbFailure::BusinessRule);
    }
    EXPECT_EQ(marks("C").toString(), "P001P");
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(CrmTest, AFinishFailingAtItsSecondRowChangesNothing)
{
    addClient("C1", "P002P");
    addClient("C2", "P002P");
    // The second receiver's name does not fit the log's column: the second row fails.
    const QList<ShareReceiver> receivers{{"003", "李四"}, {"005", QString(60, QLatin1Char('x'))}};
    // Both rounds use the same customers without a reset. That works only because the failed share
    // leaves nothing behind for the transfer to trip over.
    for (bool transfer : {false, true}) {
        ClientShareService service(crmSession());
        EXPECT_THROW(transfer ? service.transfer({"C1", "C2"}, receivers, "002", "张三", "r")
                              : service.share({"C1", "C2"}, receivers, "张三", "r"),
                     DbError);
        EXPECT_EQ(marks("C1").toString(), "P002P") << transfer;
        EXPECT_EQ(marks("C2").toString(), "P002P") << transfer;
        EXPECT_TRUE(log().isEmpty()) << transfer;
    }
}

TEST_F(CrmTest, AMissingCustomerRefusesTheWholeShare)
{
    // C1 exists and comes first in the call, so its unchanged marks show that work on a valid
    // customer is not kept when a later one is missing.
    addClient("C1", "P002P");
    EXPECT_THROW(ClientShareService(crmSession()).share({"C1", "C9"}, {{"003", "李四"}}, "张三", "r"), DbError);
    EXPECT_EQ(marks("C1").toString(), "P002P");
    EXPECT_TRUE(log().isEmpty());
}

// Two workstations share the same customer at once: the second waits for the
// first's lock on the customer and then adds its mark to the first one's.
TEST_F(CrmTest, TwoWorkstationsSharingOneCustomerKeepBothMarks)
{
    addClient("C", "P002P");
    // Row locks belong to a transaction, so each workstation needs its own connection. The
    // fixture's db() stays outside both and is free to watch pg_locks.
    testsupport::OwnConnection a(accountDb);
    ASSERT_TRUE(a.ok());
    Session sa = crmSession();
    sa.db = a.db();
    // This outer transaction stays open after share() returns and so keeps the lock on the
    // customer until the commit below. Without it the second share would find nothing to wait for.
    auto outer = std::make_unique<TransactionGuard>(a.db());
    ClientShareService(sa).share({"C"}, {{"003", "李四"}}, "张三", "a");

    // pid stays 0 until the second connection is up. done ends the wait loop even if the thread
    // finishes early or fails, so the test cannot spin forever.
    std::atomic<int> pid{0};
    std::atomic<bool> done{false};
    QString error;
    const QString database = accountDb;
    Session base = crmSession();
    // The connection is opened inside the thread because Qt allows a database connection to be
    // used only from the thread that created it. error is a plain QString and is read only after
    // join().
    std::thread other([&] {
        testsupport::OwnConnection b(database);
        if (!b.ok()) {
            error = QStringLiteral("no connection");
            done = true;
            return;
        }
        pid = ScalarQuery(b.db(), "select pg_backend_pid()").toInt();
        Session sb = base;
        sb.db = b.db();
        // An exception that left the thread function would end the whole program through
        // std::terminate, so it is carried out as text instead.
        try {
            ClientShareService(sb).share({"C"}, {{"005", "王五"}}, "张三", "b");
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        done = true;
    });
    bool waited = false;
    // Polls until PostgreSQL lists a lock request of the second connection as not granted. This
    // observes the wait itself instead of guessing its moment with a sleep.
    while (!waited && !done) {
        waited = pid != 0
                 && ScalarQuery(db(), "select count(*) from pg_locks where pid = ? and not granted", {pid.load()}).toInt() > 0;
        QThread::yieldCurrentThread();
    }
    // The commit must come before join(): the other thread is waiting for this lock, so joining
    // first would block both for good.
    outer->commit();
    outer.reset();
    other.join();

    // Proves that the two shares really overlapped. If the second had run after the first was
    // finished, the marks below would be right even without any locking.
    EXPECT_TRUE(waited);
    EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
    EXPECT_EQ(marks("C").toString(), "P002PP003PP005P");
    EXPECT_EQ(log().size(), 2);
}

// ---------------------------------------------------------------- sale chance

SaleChanceLine line(const char* cPrice, const char* qty, const char* wePrice, const char* clientPrice)
{
    // Only quantity and prices are set here. The amounts keep their defaults, so a test can see
    // which of them ApplySaleChanceChange works out.
    SaleChanceLine l;
    l.cPrice = Decimal::fromString(cPrice);
    l.quantity = Decimal::fromString(qty);
    l.wePrice = Decimal::fromString(wePrice);
    l.clientPrice = Decimal::fromString(clientPrice);
    return l;
}

TEST(SaleChanceLineTest, EachTypedFieldWorksOutItsLine)
{
    // Each case starts from quantity 3 and prices 5, 10 and 9. A price change recalculates only
    // its own amount, so our price 11 gives 33 while the customer amount stays 0, and the
    // difference is 33. A typed amount sets the price, rounded to four places: 40 / 3 is 13.3333,
    // and the amount stays 40 rather than becoming 39.9999.
    const struct {
        const char* name;
        SaleChanceField field;
        const char* typed;   // value typed into the field before the change
        const char* cAmount;
        const char* wePrice;
        const char* weAmount;
        const char* clientPrice;
        const char* clientAmount;
        const char* diff;
    } cases[] = {
        {"quantity", SaleChanceField::Quantity, "3", "15", "10", "30", "9", "27", "3"},
        {"our price", SaleChanceField::WePrice, "11", "0", "11", "33", "9", "0", "33"},
        {"customer price", SaleChanceField::ClientPrice, "8", "0", "10", "0", "8", "24", "-24"},
        {"our amount", SaleChanceField::WeAmount, "40", "0", "13.3333", "40", "9", "0", "40"},
        {"customer amount", SaleChanceField::ClientAmount, "30", "0", "10", "0", "10", "30", "-30"},
    };
    for (const auto& c : cases) {
        SaleChanceLine l = line("5", "3", "10", "9");
        const Decimal typed = Decimal::fromString(c.typed);
        switch (c.field) {
        case SaleChanceField::Quantity: l.quantity = typed; break;
        case SaleChanceField::WePrice: l.wePrice = typed; break;
        case SaleChanceField::WeAmount: l.weAmount = typed; break;
        case SaleChanceField::ClientPrice: l.clientPrice = typed; break;
        case SaleChanceField::ClientAmount: l.clientAmount = typed; break;
        }
        // The typed value must already be in the line; the field argument only tells which value
        // the others are to be derived from.
        ApplySaleChanceChange(l, c.field);
        EXPECT_EQ(l.cAmount, Decimal::fromString(c.cAmount)) << c.name;
        EXPECT_EQ(l.wePrice, Decimal::fromString(c.wePrice)) << c.name;
        EXPECT_EQ(l.weAmount, Decimal::fromString(c.weAmount)) << c.name;
        EXPECT_EQ(l.clientPrice, Decimal::fromString(c.clientPrice)) << c.name;
        EXPECT_EQ(l.clientAmount, Decimal::fromString(c.clientAmount)) << c.name;
        EXPECT_EQ(l.diffAmount, Decimal::fromString(c.diff)) << c.name;
    }
}

TEST(SaleChanceLineTest, AnAmountAtQuantityZeroKeepsThePrice)
{
    // With quantity 0 there is no price to derive from an amount, as that would divide by zero.
    // The price stays, but the difference still follows the amount: 30 - 0 = 30.
    SaleChanceLine l = line("5", "0", "10", "9");
    l.weAmount = 30;
    ApplySaleChanceChange(l, SaleChanceField::WeAmount);
    EXPECT_EQ(l.wePrice, Decimal(10));
    EXPECT_EQ(l.diffAmount, Decimal(30));
    l.clientAmount = 12;
    ApplySaleChanceChange(l, SaleChanceField::ClientAmount);
    EXPECT_EQ(l.clientPrice, Decimal(9));
}

// Supplies the records a sale chance refers to: customer C1, goods G1 and G2 and level L1. G9 is
// left out, and a test below relies on that.
class SaleChanceSave : public CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        addClient("C1", QVariant());
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values "
                        "('G1', 'g1', 'one', 5), ('G2', 'g2', 'two', 6)");
        // The level may already be in the table; the conflict clause keeps a duplicate key from
        // failing the set-up.
        ExecPlain(db(), "insert into KHBChanceLevel (ChanceLevelNo, ChanceLeveName) values ('L1', 'high') "
                        "on conflict do nothing");
    }
    // The data set is opened with a select, so the table and key it writes back to are named
    // separately.
    void openHeader(DataSet& ds, const QString& key)
    {
        ds.open(db(), "select * from KHSaleChance where SaleChanceNo = ?", {key});
        ds.setUpdateTable("KHSaleChance");
        ds.setKeyFields({"SaleChanceNo"});
    }
    // Fills the quantity last and applies it as a typed field, since that is the change that works
    // out all amounts. Quantity 3 at 10 and 9 gives 30 - 27, a difference of 3.
    SaleChanceLineRow row(const char* goods, const char* qty, const char* we, const char* client)
    {
        SaleChanceLineRow r;
        r.goodsNo = QString::fromUtf8(goods);
        r.values = line("5", "0", we, client);
        r.values.quantity = Decimal::fromString(qty);
        ApplySaleChanceChange(r.values, SaleChanceField::Quantity);
        return r;
    }
    QStringList lines(const QString& key)
    {
        QStringList out;
        QSqlQuery q = ExecQuery(db(), "select GoodsNo || ':' || cast(DiffAmount as text) from KHSaleChanceDetail "
                                      "where SaleChanceNo = ? order by GoodsNo", {key});
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Saves a new header with the given lines and returns its key. An exception from the save
    // passes through, which the refusal tests rely on.
    QString newChance(const QList<SaleChanceLineRow>& rows)
    {
        DataSet ds;
        openHeader(ds, "");
        ds.append();
        ds.setValue("ClientNo", "C1");
        ds.setValue("Theme", "summer");
        ds.setValue("ChanceLevelNo", "L1");
        RecordSave how;
        how.isNew = true;
        return SaveSaleChance(crmSession(), ds, how, rows);
    }
};

TEST_F(SaleChanceSave, HeaderTakesTheLinesDifferenceAndGoodslessLinesAreDropped)
{
    // The line without goods has a difference of 1 of its own. The header must show 3.00 and not
    // 4.00, so that line is dropped before the sum is taken.
    const QString key = newChance({row("G1", "3", "10", "9"), row("", "1", "1", "0")});
    EXPECT_EQ(key, "1111000001");
    EXPECT_EQ(lines(key), QStringList{"G1:3.00"});
    EXPECT_EQ(ScalarQuery(db(), "select cast(DiffAmount as text) from KHSaleChance where SaleChanceNo=?", {key}).toString(),
              "3.00");
}

TEST_F(SaleChanceSave, AnEditReplacesTheLines)
{
    const QString key = newChance({row("G1", "3", "10", "9")});
    DataSet ds;
    openHeader(ds, key);
    // Left at its defaults, with isNew not set, this makes the save an edit of the opened header.
    // The new difference is 2 * (10 - 8) = 4.
    RecordSave how;
    SaveSaleChance(crmSession(), ds, how, {row("G2", "2", "10", "8"), row("", "0", "0", "0")});
    EXPECT_EQ(lines(key), QStringList{"G2:4.00"});
    EXPECT_EQ(ScalarQuery(db(), "select cast(DiffAmount as text) from KHSaleChance").toString(), "4.00");
}

TEST_F(SaleChanceSave, ARepeatedGoodsIsRefusedAndNothingIsKept)
{
    EXPECT_THROW(newChance({row("G1", "3", "10", "9"), row("G1", "1", "10", "9")}), DbError);
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from KHSaleChance").toInt(), 0);
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from KHSaleChanceDetail").toInt(), 0);
}

TEST_F(SaleChanceSave, AFailingLineLeavesNoHeader)
{
    // The G1 line is valid by itself, so the empty tables show that header and lines are saved
    // together or not at all.
    EXPECT_THROW(newChance({row("G1", "3", "10", "9"), row("G9", "1", "10", "9")}), DbError);   // no such goods
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from KHSaleChance").toInt(), 0);
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from KHSaleChanceDetail").toInt(), 0);
}

TEST_F(SaleChanceSave, DeletingAChanceRemovesItsLines)
{
    const QString key = newChance({row("G1", "3", "10", "9"), row("G2", "1", "10", "9")});
    // A second chance with the same goods: the delete has to go by the chance's key, and this line
    // must survive it.
    const QString other = newChance({row("G1", "1", "10", "9")});
    DeleteSaleChance(crmSession(), key);
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from KHSaleChance where SaleChanceNo=?", {key}).toInt(), 0);
    EXPECT_TRUE(lines(key).isEmpty());
    EXPECT_EQ(lines(other), QStringList{"G1:1.00"});
}

} // namespace
