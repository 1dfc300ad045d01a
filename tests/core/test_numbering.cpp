/*
 * Checks how document numbers, table keys and the organisation code are made. NewBillNo takes its
 * serial from a counter row in JBBill, either as a proposal that changes nothing or as a draw that
 * stores the new count. The globals GOrgDptNo, GOrderNoLength and GGetBillType shape the result,
 * so they have to be set before a number is asked for. Locking and rollback are tested with
 * threads that each open their own connection. The last tests cover codes computed from the keys
 * already in a table, and EnsureOrganCode, which fills GOrgDptNo and records the code in the
 * registry.
 */
#include "DataRoutines.h"

#include "DbError.h"
#include "Globals.h"
#include "InjectionStrings.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QDate>
#include <QMutex>
#include <QSet>
#include <QSqlQuery>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>
#include "TestHelpers.h"

namespace {

const QString kMissing = QStringLiteral("未找到该表相关单类型名");

// Sets the globals again before every test, because the tests overwrite them. Counter rows are
// written and read directly in JBBill, so what NewBillNo stores can be checked apart from what it
// returns.
class Numbering : public testsupport::AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        GOrgDptNo = QStringLiteral("1111");
        GOrderNoLength = 6;
        GGetBillType = kBillNoRunning;
    }

    // A counter row of our own; a null QVariant stands for a null column.
    void setCounter(const QString& billName, const QString& prefix, const QVariant& orderNo,
                    const QVariant& billLine = {}, const QString& billDateSql = QStringLiteral("null"))
    {
        // Removes an earlier row of that name first, so the loops over cases can call this again
        // and again.
        ExecQuery(db(), QStringLiteral("delete from JBBill where BillName = ?"), {billName});
        // billDateSql is pasted in as SQL because the server has to evaluate it, for example
        // "cast(localtimestamp as date) - 1"; the other values are bound. The casts give the two
        // counters an integer type even when null is bound.
        ExecQuery(db(),
                  QStringLiteral("insert into JBBill(BillName, PreNo, OrderNo, BillLine, BillDate) "
                                 "values (?, ?, cast(? as integer), cast(? as integer), %1)")
                      .arg(billDateSql),
                  {billName, prefix, orderNo, billLine});
    }

    QVariant column(const QString& billName, const QString& col)
    {
        // A column name cannot be bound as a parameter, so col becomes part of the text and must
        // be a plain identifier.
        return ScalarQuery(db(), QStringLiteral("select %1 from JBBill where BillName = ?").arg(col), {billName});
    }

    QDate serverDay()
    {
        // The cases place their dates relative to the server's localtimestamp, so the expected day
        // must come from the same clock.
        return GetServerTime().date();
    }

    // With save 0 the number is only proposed, with 1 it is drawn and the counter stored. The
    // preset text makes a call that does not touch its output visible as a wrong number.
    QString draw(const QString& billName, int save)
    {
        QString number = QStringLiteral("not emptied");
        NewBillNo(billName, save, number);
        return number;
    }
};

// The expected number is org, then prefix, then the serial filled up with zeros to length.
// nextExpected belongs to a second draw straight after the first.
struct RunningCase {
    const char* name;
    const char* org;
    const char* prefix;
    int length;
    QVariant orderNo;   // null: a counter never used
    const char* expected;
    qint64 counterAfter;
    const char* nextExpected;
};

// In Counting the stored 41 becomes 42, six digits wide, so 1111 + CG + 000042. In NoPrefix 98
// becomes 099 at width 3, and the second draw gives 1111100.
const RunningCase kRunningCases[] = {
    {"Counting", "1111", "CG", 6, 41, "1111CG000042", 42, "1111CG000043"},
    {"NeverUsed", "1111", "CG", 6, QVariant(), "1111CG000001", 1, "1111CG000002"},
    {"Zero", "1111", "XS", 6, 0, "1111XS000001", 1, "1111XS000002"},
    // Past the length the serial stays whole and stays unique.
    {"PastLength", "1111", "CG", 4, 9999, "1111CG10000", 10000, "1111CG10001"},
    {"LongSerial", "1200", "PD", 14, 7, "1200PD00000000000008", 8, "1200PD00000000000009"},
    {"NoPrefix", "1111", "", 3, 98, "1111099", 99, "1111100"}};

// Each case asks twice for a proposal and then draws twice. The cases share one database, so the
// counter row and the globals are set anew in each round.
TEST_F(Numbering, RunningSerialProposesThenDrawsThenCountsOn)
{
    for (const RunningCase& c : kRunningCases) {
        SCOPED_TRACE(c.name);
        boxes->clear();
        GOrgDptNo = QString::fromLatin1(c.org);
        GOrderNoLength = c.length;
        setCounter(QStringLiteral("JHOrder"), QString::fromLatin1(c.prefix), c.orderNo);

        // A proposal leaves the counter where it was.
        EXPECT_EQ(draw(QStringLiteral("JHOrder"), 0), QString::fromLatin1(c.expected));
        EXPECT_EQ(draw(QStringLiteral("JHOrder"), 0), QString::fromLatin1(c.expected));
        const QVariant before = column(QStringLiteral("JHOrder"), QStringLiteral("OrderNo"));
        // A null converts to 0 as well, so the number alone could not show that a proposal turned
        // an unused counter into a stored 0.
        EXPECT_EQ(before.isNull(), c.orderNo.isNull());
        EXPECT_EQ(before.toLongLong(), c.orderNo.toLongLong());

        EXPECT_EQ(draw(QStringLiteral("JHOrder"), 1), QString::fromLatin1(c.expected));
        EXPECT_EQ(column(QStringLiteral("JHOrder"), QStringLiteral("OrderNo")).toLongLong(), c.counterAfter);
        EXPECT_EQ(draw(QStringLiteral("JHOrder"), 1), QString::fromLatin1(c.nextExpected));
        EXPECT_TRUE(boxes->asked.isEmpty());
    }
}

// billDateSql and billLine describe the counter row before the call, and lineAfter is what
// BillLine must hold after the first draw.
struct DailyCase {
    const char* name;
    const char* billDateSql;     // relative to the server's day
    QVariant billLine;
    int expectedDayOffset;       // the day the number carries, from the server's day
    const char* expectedSerial;
    qint64 lineAfter;
};

const DailyCase kDailyCases[] = {
    {"NewDayRestarts", "cast(localtimestamp as date) - 1", 17, 0, "0001", 1},
    {"LongAgoRestarts", "cast(localtimestamp as date) - 400", 5000, 0, "0001", 1},
    {"SameDayCountsOn", "cast(localtimestamp as date)", 17, 0, "0018", 18},
    {"SameDayWithTimeCountsOn", "cast(localtimestamp as date) + time '17:45'", 3, 0, "0004", 4},
    {"LaterBillDateKeepsCounting", "cast(localtimestamp as date) + 1", 5, 1, "0006", 6},
    {"NeverUsed", "null", QVariant(), 0, "0001", 1},
    {"DateWithoutLine", "cast(localtimestamp as date)", QVariant(), 0, "0001", 1},
    {"LineWithoutDate", "null", 40, 0, "0001", 1},
    // The 10,000th number of a day gets a fifth digit and stays unique.
    {"PastFourDigits", "cast(localtimestamp as date)", 9999, 0, "10000", 10000}};

// Follows the pattern of the running test, but also checks the stored date and that OrderNo keeps
// its 123.
TEST_F(Numbering, DailySerialDayAndSerial)
{
    for (const DailyCase& c : kDailyCases) {
        SCOPED_TRACE(c.name);
        boxes->clear();
        GGetBillType = kBillNoDaily;
        setCounter(QStringLiteral("XSOrder"), QStringLiteral("XS"), 123, c.billLine, QString::fromLatin1(c.billDateSql));
        const QDate today = serverDay();
        const QDate day = today.addDays(c.expectedDayOffset);
        const QString expected =
            QStringLiteral("XS") + day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') + QString::fromLatin1(c.expectedSerial);

        const QVariant lineBefore = column(QStringLiteral("XSOrder"), QStringLiteral("BillLine"));
        EXPECT_EQ(draw(QStringLiteral("XSOrder"), 0), expected);
        const QVariant lineAfterProposal = column(QStringLiteral("XSOrder"), QStringLiteral("BillLine"));
        EXPECT_EQ(lineAfterProposal.isNull(), lineBefore.isNull());
        EXPECT_EQ(lineAfterProposal.toLongLong(), lineBefore.toLongLong());

        EXPECT_EQ(draw(QStringLiteral("XSOrder"), 1), expected);
        EXPECT_EQ(column(QStringLiteral("XSOrder"), QStringLiteral("BillLine")).toLongLong(), c.lineAfter);
        // BillDate is stored as midnight of the number's day, even in the case that was seeded
        // with a time of day.
        EXPECT_EQ(column(QStringLiteral("XSOrder"), QStringLiteral("BillDate")).toDateTime(), QDateTime(day, QTime(0, 0)));
        // The running counter of the other mode is not touched.
        EXPECT_EQ(column(QStringLiteral("XSOrder"), QStringLiteral("OrderNo")).toInt(), 123);

        // rightJustified pads but does not cut, so after 10000 the expected serial is 10001 with
        // all five digits.
        const QString next = QStringLiteral("XS") + day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') +
                             QString::number(c.lineAfter + 1).rightJustified(4, QLatin1Char('0'));
        EXPECT_EQ(draw(QStringLiteral("XSOrder"), 1), next);
        EXPECT_TRUE(boxes->asked.isEmpty());
    }
}

// One row holds both counters, 41 for the running mode and 17 for the daily one, so the number
// tells which of them was read. The calls only propose, which is why the last one can expect 42
// again.
TEST_F(Numbering, ModesFollowTheAccountSet)
{
    setCounter(QStringLiteral("JHOrder"), QStringLiteral("CG"), 41, 17, QStringLiteral("cast(localtimestamp as date)"));
    const QString today = serverDay().toString(QStringLiteral("yyyyMMdd"));
    GGetBillType = kBillNoDaily;
    EXPECT_EQ(draw(QStringLiteral("JHOrder"), 0), QStringLiteral("CG") + today + QStringLiteral("-0018"));
    GGetBillType = kBillNoRunning;
    EXPECT_EQ(draw(QStringLiteral("JHOrder"), 0), QStringLiteral("1111CG000042"));
    // Windows draw nothing with numbers typed by hand; asked anyway, the running
    // serial answers.
    GGetBillType = kBillNoManual;
    EXPECT_EQ(draw(QStringLiteral("JHOrder"), 0), QStringLiteral("1111CG000042"));
}

TEST_F(Numbering, MissingCounterRowSaysSoAndGivesNoNumber)
{
    // Both modes and both kinds of call have to behave alike: an empty number and exactly one
    // error box. The boxes are cleared in each round so that the size check sees one call.
    for (int mode : {kBillNoDaily, kBillNoRunning}) {
        for (int save : {0, 1}) {
            GGetBillType = mode;
            boxes->clear();
            EXPECT_EQ(draw(QStringLiteral("NoSuchKind"), save), QString()) << mode << save;
            ASSERT_EQ(boxes->asked.size(), 1);
            EXPECT_EQ(boxes->asked.first().kind, mbkError);
            EXPECT_EQ(boxes->asked.first().message, kMissing);
        }
    }
}

// Draws with save 1 under hostile names, which must look like unknown bill names. The checks at
// the end show that the real counters stayed at 1 and that JBUser still has its one row.
TEST_F(Numbering, BillNamesAreBoundNotPasted)
{
    setCounter(QStringLiteral("JHOrder"), QStringLiteral("CG"), 1, 1, QStringLiteral("cast(localtimestamp as date)"));
    for (const QString& bad : testsupport::InjectionStrings()) {
        SCOPED_TRACE(bad.toStdString());
        for (int mode : {kBillNoRunning, kBillNoDaily}) {
            GGetBillType = mode;
            boxes->clear();
            EXPECT_EQ(draw(bad, 1), QString());
            EXPECT_EQ(boxes->messages(), QStringList{kMissing});
        }
    }
    EXPECT_EQ(column(QStringLiteral("JHOrder"), QStringLiteral("OrderNo")).toInt(), 1);
    EXPECT_EQ(column(QStringLiteral("JHOrder"), QStringLiteral("BillLine")).toInt(), 1);
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select count(*) from JBUser")).toInt(), 1);
}

// The draw belongs to the caller's transaction: when that is rolled back the counter goes back
// too, and the next draw repeats the number. The two modes use different columns of the row, so
// the first round does not disturb the second.
TEST_F(Numbering, FailedSaveGivesItsNumberBack)
{
    setCounter(QStringLiteral("JHOrder"), QStringLiteral("CG"), 41, 8, QStringLiteral("cast(localtimestamp as date)"));
    for (int mode : {kBillNoRunning, kBillNoDaily}) {
        GGetBillType = mode;
        QString first;
        {
            // This guard is not committed, so leaving the block rolls it back. That has to happen
            // before the next guard starts, since PostgreSQL refuses further statements in a
            // transaction after one has failed.
            TransactionGuard tx(db());
            first = draw(QStringLiteral("JHOrder"), 1);
            ASSERT_FALSE(first.isEmpty());
            // The save fails after the draw: the guard rolls back.
            EXPECT_THROW(ExecPlain(db(), QStringLiteral("insert into NoSuchTable values (1)")), DbError);
        }
        TransactionGuard tx(db());
        EXPECT_EQ(draw(QStringLiteral("JHOrder"), 1), first) << mode;
        tx.commit();
        // After the commit the number is used up, so another draw must give a different one.
        EXPECT_NE(draw(QStringLiteral("JHOrder"), 1), first) << mode;
    }
}

// Shows the lock in two ways: a probe that refuses to wait is turned away, and a real second draw
// is seen waiting. Rolling back the first transaction then lets the second draw have the same
// number.
TEST_F(Numbering, SecondDrawWaitsForTheFirstTransaction)
{
    setCounter(QStringLiteral("JHOrder"), QStringLiteral("CG"), 41);
    // Held by pointer so that the rollback can be triggered at a chosen point further down and not
    // just at the end of the test.
    auto tx = std::make_unique<TransactionGuard>(db());
    ASSERT_EQ(draw(QStringLiteral("JHOrder"), 1), QStringLiteral("1111CG000042"));

    // While this transaction is open nobody else may take the counter row.
    testsupport::OwnConnection probe(accountDb);
    ASSERT_TRUE(probe.ok());
    try {
        // With nowait the server reports a locked row at once instead of blocking this thread,
        // which holds the lock itself. 55P03 is the SQLSTATE for a lock that is not available.
        ExecPlain(probe.db(), QStringLiteral("select 1 from JBBill for update nowait"));
        ADD_FAILURE() << "the counter row was not locked";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("55P03")) << qPrintable(e.message());
    }

    // finished is set after a completed draw, ended also when the connection could not be opened.
    // The waiting loop checks ended, so it does not spin forever if the thread gives up early.
    std::atomic<bool> finished{false};
    std::atomic<bool> ended{false};
    std::atomic<int> pid{0};
    QString other;
    std::thread t([&] {
        // A Qt database connection may be used only in the thread that created it, so the thread
        // opens its own.
        testsupport::OwnConnection conn(accountDb);
        if (conn.ok()) {
            // Published before the draw, so that the main thread can look for this very session in
            // pg_locks while the draw is blocked.
            pid = ScalarQuery(conn.db(), QStringLiteral("select pg_backend_pid()")).toInt();
            NewBillNo(conn.db(), QStringLiteral("JHOrder"), 1, other);
            finished = true;
        }
        ended = true;
    });
    // The second draw either ends (no lock) or shows up in pg_locks waiting for one.
    bool waiting = false;
    while (!ended && !waiting) {
        // pid stays 0 until the thread has stored it; until then there is nothing to look up and
        // the loop only yields.
        if (const int p = pid.load())
            waiting = ScalarQuery(probe.db(), QStringLiteral("select count(*) from pg_locks where pid = ? and not granted"),
                                  {p}).toInt() > 0;
        std::this_thread::yield();
    }
    EXPECT_TRUE(waiting) << "the second draw did not wait for the counter row";
    EXPECT_FALSE(finished.load());
    // The first save fails: its number goes to the waiting session, no gap.
    tx.reset();
    // other is an ordinary QString written by the thread, so it may be read only after the join.
    t.join();
    EXPECT_EQ(other, QStringLiteral("1111CG000042"));
}

// Takes the numbering mode as its parameter, so both kinds of serial go through the same run.
class ConcurrentDraws : public Numbering, public ::testing::WithParamInterface<int> {};

TEST_P(ConcurrentDraws, EightSessionsTwoHundredNumbersNoDuplicateNoGap)
{
    GGetBillType = GetParam();
    // Both counters start as null, and the date is today's, so either mode begins at 1.
    setCounter(QStringLiteral("JHOrder"), QStringLiteral("CG"), QVariant(), QVariant(),
               QStringLiteral("cast(localtimestamp as date)"));
    // The primary key turns a number saved twice into a DbError, which ends up in failures.
    ExecPlain(db(), QStringLiteral("create table NumberingProbe (OrderNo varchar(40) primary key)"));

    constexpr int kSessions = 8;
    constexpr int kCommittedPerSession = 25;
    // Guards committed and failures, which the sessions share; rolledBack is atomic and needs no
    // lock.
    QMutex mutex;
    QStringList committed;
    QStringList failures;
    std::atomic<int> rolledBack{0};
    std::vector<std::thread> threads;
    for (int s = 0; s < kSessions; ++s) {
        // s is captured by value because the loop goes on changing it. The rest is captured by
        // reference, which holds because the threads are joined before these locals go out of
        // scope.
        threads.emplace_back([&, s] {
            testsupport::OwnConnection conn(accountDb);
            if (!conn.ok()) {
                QMutexLocker l(&mutex);
                failures << QStringLiteral("no connection");
                return;
            }
            int done = 0;
            // i counts attempts and done counts commits, so a session goes on until it has 25
            // saved numbers, however many attempts fail.
            for (int i = 0; done < kCommittedPerSession; ++i) {
                try {
                    TransactionGuard tx(conn.db());
                    QString number;
                    NewBillNo(conn.db(), QStringLiteral("JHOrder"), 1, number);
                    ExecQuery(conn.db(), QStringLiteral("insert into NumberingProbe values (?)"), {number});
                    // Every seventh save of a session fails after its draw.
                    if ((i + s) % 7 == 3) {
                        ++rolledBack;
                        // Leaves the block without a commit, so the guard takes back the probe row
                        // and the counter step together.
                        continue;
                    }
                    tx.commit();
                    ++done;
                    QMutexLocker l(&mutex);
                    // Noted only after the commit, so a number that was rolled back never gets
                    // into the list.
                    committed << number;
                } catch (const DbError& e) {
                    QMutexLocker l(&mutex);
                    failures << e.message();
                    return;
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();

    // Comes first because after a failed session the counts below would be wrong anyway, and the
    // collected messages say why.
    ASSERT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(rolledBack.load(), 0);
    ASSERT_EQ(committed.size(), kSessions * kCommittedPerSession);
    const QSet<QString> unique(committed.begin(), committed.end());
    EXPECT_EQ(unique.size(), committed.size());

    // Saves that failed gave their numbers back: the committed serials run 1..200.
    QSet<int> serials;
    // Cuts the serial off the end, four digits in daily mode and six in running mode. The highest
    // is 200, which fits both: -0200 and 000200 each give 200.
    for (const QString& n : committed)
        serials.insert(n.right(GetParam() == kBillNoDaily ? 4 : 6).toInt());
    for (int i = 1; i <= kSessions * kCommittedPerSession; ++i)
        EXPECT_TRUE(serials.contains(i)) << "gap at " << i;
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select count(*) from NumberingProbe")).toInt(),
              kSessions * kCommittedPerSession);
}

INSTANTIATE_TEST_SUITE_P(Modes, ConcurrentDraws, ::testing::Values(kBillNoDaily, kBillNoRunning));

// A new key is the organisation code followed by a serial of width digits. Where box is set the
// request is refused, and expected is empty.
struct SerialCodeCase {
    const char* name;
    const char* org;
    int width;
    std::vector<const char*> keys;
    const char* expected;
    const char* box;   // the error box, or nullptr for none
};

// A key counts if it has the length of org plus width, starts with org and has only digits after
// it. With org 1111 and width 6 that means 10 characters, so 11110003 is ignored and the serial
// starts at 1. Once 999999 is reached there is no next key, unlike bill numbers, which grow past
// their length. A 14 character code plus 6 digits just fills the 20 characters of the column.
const SerialCodeCase kSerialCodeCases[] = {
    {"EmptyTable", "1111", 6, {}, "1111000001", nullptr},
    {"CountsOn", "1111", 6, {"1111000007", "1111000041"}, "1111000042", nullptr},
    {"NumericNotTextMaximum", "1111", 6, {"1111000009", "1111000010"}, "1111000011", nullptr},
    {"KeysThatAreNoNumberDoNotCount", "1111", 6, {"1111000041", "LayBy", "1111-00099", "99999999999999999999"}, "1111000042", nullptr},
    // A key typed by hand with letters at the serials' width is no serial, though it
    // sorts after them.
    {"LetteredKeyAtTheWidthWithoutCode", "", 5, {"00001", "LayBy"}, "00002", nullptr},
    {"LetteredKeyUnderTheCode", "AB", 4, {"AB0001", "AB00X1"}, "AB0002", nullptr},
    {"CategoryWidth", "1111", 4, {"11110003"}, "11110004", nullptr},
    {"OtherLengthStartsAgain", "1111", 6, {"11110003"}, "1111000001", nullptr},
    {"OtherOrganisationLength", "12345", 6, {"1111000041"}, "12345000001", nullptr},
    {"WidthUsedUp", "1111", 6, {"1111000001", "1111999999"}, "", "【表序号】已达到最大值 : 1111999999"},
    {"CategoryWidthUsedUp", "1999", 4, {"19999999"}, "", "【表序号】已达到最大值 : 19999999"},
    {"WidthSevenRefused", "1111", 7, {"1111000041"}, "", "【表序号】长度不能大于 : 6"},
    // The key column takes 20 characters: 15 + 6 would not fit.
    {"OrganisationCodePastTheKeyColumn", "123456789012345", 6, {}, "", "机构标志过长，内码不能超过20位！"},
    {"OrganisationCodeFillingTheKeyColumn", "12345678901234", 6, {}, "12345678901234000001", nullptr}};

// Drops and creates the table again for each case, so keys of the case before cannot raise the
// maximum.
TEST_F(Numbering, SerialCodesNextKey)
{
    for (const SerialCodeCase& c : kSerialCodeCases) {
        SCOPED_TRACE(c.name);
        boxes->clear();
        ExecPlain(db(), QStringLiteral("drop table if exists KeyProbe"));
        GOrgDptNo = QString::fromLatin1(c.org);
        ExecPlain(db(), QStringLiteral("create table KeyProbe (KeyNo varchar(20) primary key, Name varchar(20))"));
        for (const char* k : c.keys)
            ExecQuery(db(), QStringLiteral("insert into KeyProbe(KeyNo) values (?)"), {QString::fromLatin1(k)});

        // Refused cases expect an empty text, so the preset value must also be gone when a box is
        // shown.
        QString code = QStringLiteral("not emptied");
        // Names match the catalogue without regard to case.
        NextSerialCode(QStringLiteral("KEYPROBE"), QStringLiteral("keyNO"), c.width, code);
        EXPECT_EQ(code, QString::fromLatin1(c.expected));
        if (c.box) {
            ASSERT_EQ(boxes->asked.size(), 1);
            EXPECT_EQ(boxes->asked.first().kind, mbkError);
            EXPECT_EQ(boxes->asked.first().message, QString::fromUtf8(c.box));
        } else {
            EXPECT_TRUE(boxes->asked.isEmpty()) << boxes->messages().join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST_F(Numbering, SerialCodeNamesAreCheckedAgainstTheCatalogue)
{
    ExecPlain(db(), QStringLiteral("create table KeyProbe (KeyNo varchar(20) primary key)"));
    for (const QString& bad : testsupport::InjectionStrings()) {
        SCOPED_TRACE(bad.toStdString());
        // The four calls of a round all throw, so the empty code at its end shows that the output
        // is emptied even when no result comes back.
        QString code = QStringLiteral("x");
        EXPECT_THROW(NextSerialCode(bad, QStringLiteral("KeyNo"), 6, code), DbError);
        EXPECT_THROW(NextSerialCode(QStringLiteral("KeyProbe"), bad, 6, code), DbError);
        EXPECT_THROW(NextNumericCode(bad, QStringLiteral("KeyNo"), 3, code), DbError);
        EXPECT_THROW(NextNumericCode(QStringLiteral("KeyProbe"), bad, 3, code), DbError);
        EXPECT_TRUE(code.isEmpty());
    }
    QString code;
    EXPECT_THROW(NextSerialCode(QStringLiteral("KeyProbe; drop table KeyProbe"), QStringLiteral("KeyNo"), 6, code),
                 DbError);
    // to_regclass gives null for a table that does not exist, so true means the name with the drop
    // in it did no damage.
    EXPECT_TRUE(ScalarQuery(db(), QStringLiteral("select to_regclass('keyprobe') is not null")).toBool());
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select count(*) from JBUser")).toInt(), 1);
}

// Codes without an organisation prefix: width is the number of digits, and a null pointer in codes
// stands for a null column.
struct NumericCodeCase {
    const char* name;
    int width;
    std::vector<const char*> codes;
    const char* expected;
};

// Gives the codes 001 to 017 and three of other lengths, 12, 0999 and 9999, which must not count
// at width 3; otherwise the next code would not be 018. The returned pointers lead into storage,
// which is static so that the bytes outlive the call. It is filled once, before the first pointer
// is taken.
std::vector<const char*> CodesOneTo17()
{
    static std::vector<QByteArray> storage;
    std::vector<const char*> out;
    if (storage.empty())
        for (int i = 1; i <= 17; ++i)
            storage.push_back(QByteArray::number(i).rightJustified(3, '0'));
    for (const QByteArray& b : storage)
        out.push_back(b.constData());
    out.push_back("12");
    out.push_back("0999");
    out.push_back("9999");
    return out;
}

std::vector<NumericCodeCase> NumericCases()
{
    // A code counts if it has exactly the width and consists of digits. The rejected codes of the
    // fourth case are four characters long too, so length alone would not keep them out. After 999
    // follows 1000, one digit wider than asked.
    return {
        {"EmployeesOneTo17", 3, CodesOneTo17(), "018"},
        {"EmptyGoods", 5, {}, "00001"},
        {"OnlyOtherLengths", 4, {"12", "00001", "123"}, "0001"},
        {"NotDigitsDoNotCount", 4, {"0007", "00A9", "-001", "9.99", " 999"}, "0008"},
        {"NullCodesDoNotCount", 3, {"004", nullptr, nullptr}, "005"},
        // Past the width the code stays whole.
        {"PastWidth", 3, {"998", "999"}, "1000"},
    };
}

TEST_F(Numbering, NumericCodesNextCode)
{
    for (const NumericCodeCase& c : NumericCases()) {
        SCOPED_TRACE(c.name);
        ExecPlain(db(), QStringLiteral("drop table if exists CodeProbe"));
        ExecPlain(db(), QStringLiteral("create table CodeProbe (Id serial primary key, Code varchar(20))"));
        // A null pointer is bound as a null string and not as empty text, which is what makes the
        // case with null codes meaningful.
        for (const char* k : c.codes)
            ExecQuery(db(), QStringLiteral("insert into CodeProbe(Code) values (?)"),
                      {k ? QVariant(QString::fromLatin1(k)) : QVariant(QMetaType::fromType<QString>())});
        QString code = QStringLiteral("not emptied");
        NextNumericCode(QStringLiteral("CodeProbe"), QStringLiteral("Code"), c.width, code);
        EXPECT_EQ(code, QString::fromLatin1(c.expected));
    }
}

// With a code already in the global nothing is done: the OrganCode in the table is still null
// afterwards, so the code in use was not written there either.
TEST_F(Numbering, EnsureOrganCodeKeepsACodeInUse)
{
    GOrgDptNo = QStringLiteral("1234");
    EnsureOrganCode();
    EXPECT_EQ(GOrgDptNo, QStringLiteral("1234"));
    EXPECT_TRUE(ScalarQuery(db(), QStringLiteral("select OrganCode from JBOrgan")).isNull());
}

// Starts with an empty GOrgDptNo, so that EnsureOrganCode has work to do, and with account 7 as
// the current one. The registry gets two accounts; number 8 is there to show that an update does
// not reach other rows.
class OrganCode : public Numbering {
protected:
    void SetUp() override
    {
        Numbering::SetUp();
        GOrgDptNo.clear();
        GAccountNo = 7;
        registry = std::make_unique<testsupport::OwnConnection>(registryDb);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use registry
        // without checking it.
        ASSERT_TRUE(registry->ok());
        ExecQuery(registry->db(), QStringLiteral("insert into AccountInfo(AccountNo, AccountName, DBName) values (?, ?, ?)"),
                  {7, QStringLiteral("帐套七"), accountDb});
        ExecQuery(registry->db(), QStringLiteral("insert into AccountInfo(AccountNo, AccountName, DBName) values (?, ?, ?)"),
                  {8, QStringLiteral("帐套八"), QStringLiteral("other")});
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the registry connection was opened after the base class had
        // finished and is closed before its TearDown.
        registry.reset();
        Numbering::TearDown();
    }
    QVariant registryCode(int accountNo)
    {
        return ScalarQuery(registry->db(), QStringLiteral("select OrgDptNo from AccountInfo where AccountNo = ?"),
                           {accountNo});
    }
    std::unique_ptr<testsupport::OwnConnection> registry;
};

// With no row to read, one is created with number 001 and code 1111. The code then has to show up
// in the global, in JBOrgan and in the registry row of account 7, while account 8 keeps its null.
TEST_F(OrganCode, WithoutRowsCreatesTheDefault)
{
    ExecPlain(db(), QStringLiteral("delete from JBOrgan"));
    EnsureOrganCode();
    EXPECT_EQ(GOrgDptNo, QStringLiteral("1111"));
    QSqlQuery q = ExecQuery(db(), QStringLiteral("select OrganNo, OrganCode, OrganName from JBOrgan"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("001"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("1111"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Tesvar"));
    EXPECT_FALSE(q.next());
    EXPECT_EQ(registryCode(7).toString(), QStringLiteral("1111"));
    EXPECT_TRUE(registryCode(8).isNull());
}

// A stored code wins over the default and is copied to the global and the registry; the row count
// shows that no second row is added.
TEST_F(OrganCode, TakesTheStoredCode)
{
    ExecQuery(db(), QStringLiteral("update JBOrgan set OrganCode = ? where OrganNo = ?"),
              {QStringLiteral("1234"), QStringLiteral("001")});
    EnsureOrganCode();
    EXPECT_EQ(GOrgDptNo, QStringLiteral("1234"));
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select count(*) from JBOrgan")).toInt(), 1);
    EXPECT_EQ(registryCode(7).toString(), QStringLiteral("1234"));
}

TEST_F(OrganCode, RowWithoutCodeTakesTheDefault)
{
    for (const char* empty : {"", "  "}) {
        // Has to be emptied in each round, because a code left from the round before would make
        // EnsureOrganCode return without looking at the table.
        GOrgDptNo.clear();
        ExecQuery(db(), QStringLiteral("update JBOrgan set OrganCode = ?"), {QString::fromLatin1(empty)});
        EnsureOrganCode();
        EXPECT_EQ(GOrgDptNo, QStringLiteral("1111"));
    }
    // The new account set's own row has no code at all.
    GOrgDptNo.clear();
    ExecPlain(db(), QStringLiteral("update JBOrgan set OrganCode = null"));
    EnsureOrganCode();
    EXPECT_EQ(GOrgDptNo, QStringLiteral("1111"));
    // The existing row is completed and not joined by a second one, and the default is written
    // back to it as well as to the registry.
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select count(*) from JBOrgan")).toInt(), 1);
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select OrganCode from JBOrgan")).toString(), QStringLiteral("1111"));
    EXPECT_EQ(registryCode(7).toString(), QStringLiteral("1111"));
}

} // namespace
