// The unit of work on one connection: guards that join an open transaction, a
// savepoint that outlives an expected error, and failed statements that leave no
// prepared statement behind on the server.
#include "DataSet.h"
#include "DbError.h"
#include "InjectionStrings.h"
#include "SqlUtil.h"
#include "TestDatabases.h"

#include <QSqlRecord>
#include <functional>

#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;
using testsupport::OwnConnection;

class Transactions : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(), QStringLiteral("create table probe_rows (k int primary key)"));
    }

    // Rows as another workstation sees them: only what was committed.
    QList<int> committedRows()
    {
        OwnConnection other(accountDb);
        EXPECT_TRUE(other.ok());
        QSqlQuery q = ExecQuery(other.db(), QStringLiteral("select k from probe_rows order by k"));
        QList<int> out;
        while (q.next())
            out << q.value(0).toInt();
        return out;
    }

    void insert(int k) { ExecQuery(db(), QStringLiteral("insert into probe_rows (k) values (?)"), {k}); }

    int preparedStatements()
    {
        return ScalarQuery(db(), QStringLiteral("select count(*) from pg_prepared_statements")).toInt();
    }
};

TEST_F(Transactions, AJoinedGuardLeavesTheCommitToTheOwner)
{
    {
        TransactionGuard owner(db());
        EXPECT_TRUE(owner.owner());
        insert(1);
        {
            TransactionGuard joined(db());
            EXPECT_FALSE(joined.owner());
            insert(2);
            joined.commit();
        }
        EXPECT_TRUE(committedRows().isEmpty()) << "the joined guard's commit wrote before the owner's";
        owner.commit();
        EXPECT_EQ(committedRows(), (QList<int>{1, 2}));
    }
    EXPECT_FALSE(TransactionGuard::active(db()));
}

TEST_F(Transactions, AJoinedGuardLeftWithoutCommitRollsTheOwnerBack)
{
    {
        TransactionGuard owner(db());
        insert(1);
        {
            TransactionGuard joined(db());
            insert(2);
            // left without commit: a step of the work failed
        }
        try {
            owner.commit();
            ADD_FAILURE() << "the owner's commit went through";
        } catch (const DbError& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    EXPECT_TRUE(committedRows().isEmpty());
    // The connection is usable again and a new owner commits.
    TransactionGuard again(db());
    insert(3);
    again.commit();
    EXPECT_EQ(committedRows(), QList<int>{3});
}

// The last statements of a unit of work go with its commit: written and committed by
// the owner, rolled back with everything before them when one fails, and left to the
// owner's commit by a joined guard.
TEST_F(Transactions, TheLastStatementsGoWithTheCommit)
{
    const SqlStatement four{QStringLiteral("insert into probe_rows (k) values (?)"), {4}};
    const SqlStatement five{QStringLiteral("insert into probe_rows (k) values (?)"), {5}};
    {
        TransactionGuard owner(db());
        insert(1);
        owner.commit({four, five});
    }
    EXPECT_FALSE(TransactionGuard::active(db()));
    EXPECT_EQ(committedRows(), (QList<int>{1, 4, 5}));

    // A duplicate key among them: nothing of the unit is written.
    try {
        TransactionGuard owner(db());
        insert(2);
        owner.commit({{QStringLiteral("insert into probe_rows (k) values (?)"), {6}}, four});
        ADD_FAILURE() << "a failing last statement was committed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbFailure::DuplicateKey);
    }
    EXPECT_FALSE(TransactionGuard::active(db()));
    EXPECT_EQ(committedRows(), (QList<int>{1, 4, 5}));

    {
        TransactionGuard owner(db());
        {
            TransactionGuard joined(db());
            joined.commit({{QStringLiteral("insert into probe_rows (k) values (?)"), {7}}});
        }
        EXPECT_EQ(committedRows(), (QList<int>{1, 4, 5})) << "the joined guard committed the owner's work";
        owner.commit();
    }
    EXPECT_EQ(committedRows(), (QList<int>{1, 4, 5, 7}));
    // The connection goes on as usual.
    TransactionGuard again(db());
    insert(8);
    again.commit();
    EXPECT_EQ(committedRows(), (QList<int>{1, 4, 5, 7, 8}));
}

// Statements run all or none: alone in one round trip that the server runs as one
// transaction, or inside the caller's.
TEST_F(Transactions, StatementsRunAtomicallyAloneOrInTheCallersTransaction)
{
    auto row = [](int k) { return SqlStatement{QStringLiteral("insert into probe_rows (k) values (?)"), {k}}; };
    ExecAtomically(db(), {row(1), row(2)});
    EXPECT_EQ(committedRows(), (QList<int>{1, 2}));

    // The second fails: the first is undone with it, and the connection is not left in
    // a transaction.
    try {
        ExecAtomically(db(), {row(3), row(1)});
        ADD_FAILURE() << "a failing statement was committed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbFailure::DuplicateKey);
    }
    EXPECT_EQ(committedRows(), (QList<int>{1, 2}));
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select count(*) from probe_rows where k = 3")).toInt(), 0);

    {
        TransactionGuard owner(db());
        ExecAtomically(db(), {row(4), row(5)});
        EXPECT_EQ(committedRows(), (QList<int>{1, 2})) << "the statements committed the caller's work";
    }
    EXPECT_EQ(committedRows(), (QList<int>{1, 2})) << "the caller's rollback kept them";
}

// A guard that opens its transaction with the caller's next round trip: what runs in
// that round trip and after it is one unit of work, committed or rolled back whole.
TEST_F(Transactions, ATransactionBegunWithTheNextRoundTripIsOneUnitOfWork)
{
    auto row = [](int k) { return SqlStatement{QStringLiteral("insert into probe_rows (k) values (?)"), {k}}; };
    {
        TransactionGuard guard(db(), TransactionGuard::Begin::WithNextRoundTrip);
        ExecStatements(db(), {{guard.takeBegin(), {}}, row(1)});
        EXPECT_TRUE(guard.takeBegin().isEmpty()) << "begun twice";
        insert(2);
        EXPECT_EQ(committedRows(), QList<int>{}) << "rows committed before the guard's commit";
    }
    EXPECT_EQ(committedRows(), QList<int>{}) << "the guard left without commit kept rows";
    {
        TransactionGuard guard(db(), TransactionGuard::Begin::WithNextRoundTrip);
        ExecStatements(db(), {{guard.takeBegin(), {}}, row(1)});
        guard.commit({row(2)});
    }
    EXPECT_EQ(committedRows(), (QList<int>{1, 2}));
    // Nothing sent before its commit: the last statements begin it, all or none.
    try {
        TransactionGuard guard(db(), TransactionGuard::Begin::WithNextRoundTrip);
        guard.commit({row(3), row(1)});
        ADD_FAILURE() << "a failing last statement was committed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbFailure::DuplicateKey);
    }
    EXPECT_EQ(committedRows(), (QList<int>{1, 2}));
    // Joining an open transaction, it has no BEGIN to give.
    TransactionGuard owner(db());
    TransactionGuard joined(db(), TransactionGuard::Begin::WithNextRoundTrip);
    EXPECT_TRUE(joined.takeBegin().isEmpty());
}

TEST_F(Transactions, ASavepointInsideAJoinedGuardSurvivesAnExpectedError)
{
    TransactionGuard owner(db());
    insert(1);
    {
        TransactionGuard joined(db());
        Savepoint sp(db(), QStringLiteral("probe_step"));
        try {
            insert(1);
            ADD_FAILURE() << "a duplicate key was taken";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbFailure::DuplicateKey);
        }
        sp.rollback();
        insert(2);
        joined.commit();
    }
    owner.commit();
    EXPECT_EQ(committedRows(), (QList<int>{1, 2}));
}

// A statement with bound values that the server refuses inside a transaction leaves
// nothing behind but its one prepared statement, which the next run of the same text
// takes again: fifty refusals do not make fifty statements.
TEST_F(Transactions, RefusedStatementsLeaveNoPreparedStatementBehind)
{
    const int before = preparedStatements();
    struct Way {
        const char* name;
        bool savepoint;
    };
    for (const Way& way : {Way{"rolled back", false}, Way{"savepoint rolled back", true}}) {
        for (int i = 0; i < 50; ++i) {
            TransactionGuard guard(db());
            std::optional<Savepoint> sp;
            if (way.savepoint)
                sp.emplace(db(), QStringLiteral("probe_step"));
            try {
                ScalarQuery(db(), QStringLiteral("select 1 / ?"), {0});
                ADD_FAILURE() << "a division by zero went through";
            } catch (const DbError&) {
            }
            if (way.savepoint) {
                sp->rollback();
                insert(1000 + i);
                guard.commit();
            }
        }
        // The division's statement, and the insert's after a savepoint.
        EXPECT_EQ(preparedStatements(), before + (way.savepoint ? 2 : 1)) << way.name;
        EXPECT_EQ(KeptFailedStatements(db()), 0) << way.name;
    }
    EXPECT_EQ(committedRows().size(), 50);
    // A statement refused where the transaction can take no command (one step failed
    // already) is not taken for prepared: the next run prepares and answers.
    {
        TransactionGuard guard(db());
        EXPECT_THROW(ScalarQuery(db(), QStringLiteral("select 2 / ?"), {0}), DbError);
        EXPECT_THROW(ScalarQuery(db(), QStringLiteral("select ? + 40"), {2}), DbError);
    }
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select ? + 40"), {2}).toInt(), 42);
}

// A statement run again and again is prepared once for the connection's session: in a
// transaction and out of it, committed or rolled back, each run gives its own values.
TEST_F(Transactions, AStatementRunAgainIsPreparedOnceForTheSession)
{
    const int before = preparedStatements();
    for (const bool commit : {true, false}) {
        {
            TransactionGuard guard(db());
            for (int i = 0; i < 30; ++i) {
                EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select ? + 1"), {i}).toInt(), i + 1);
                const QVariantList row = RowQuery(db(), QStringLiteral("select ?, ? * 2"), {i, i});
                ASSERT_EQ(row.size(), 2);
                EXPECT_EQ(row.at(1).toInt(), 2 * i);
                ExecStatement(db(), QStringLiteral("insert into probe_rows (k) values (?)"), {i + (commit ? 0 : 100)});
            }
            if (commit)
                guard.commit();
        }
        EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select ? || 'x'"), {QStringLiteral("it's")}).toString(), "it'sx");
        // The three of the loop and the text's.
        EXPECT_EQ(preparedStatements(), before + 4) << commit;
        EXPECT_EQ(KeptPreparedStatements(db()), preparedStatements() - before) << commit;
    }
    EXPECT_EQ(committedRows().size(), 30);
}

// A table whose columns change under a kept "select *": the statement is prepared
// again and reads the new columns, whether the change came through this connection
// or another one; inside a transaction the change is raised, and the server's
// statement for the old columns is freed after it.
TEST_F(Transactions, AKeptStatementFollowsTheColumnsOfItsTable)
{
    insert(7);
    auto columns = [&] {
        return ExecQuery(db(), QStringLiteral("select * from probe_rows where k = ?"), {7}).record().count();
    };
    EXPECT_EQ(columns(), 1);
    ExecPlain(db(), QStringLiteral("alter table probe_rows add column a int"));
    EXPECT_EQ(columns(), 2);
    {
        OwnConnection other(accountDb);
        ASSERT_TRUE(other.ok());
        ExecPlain(other.db(), QStringLiteral("alter table probe_rows add column b int"));
    }
    EXPECT_EQ(columns(), 3);

    // Inside a transaction the change is raised; the statement the server still holds
    // for the old columns is freed once the transaction is over.
    const int others = preparedStatements() - KeptPreparedStatements(db());
    {
        OwnConnection other(accountDb);
        ASSERT_TRUE(other.ok());
        ExecPlain(other.db(), QStringLiteral("alter table probe_rows add column c int"));
    }
    {
        TransactionGuard guard(db());
        EXPECT_THROW(columns(), DbError);
    }
    EXPECT_EQ(columns(), 4);
    EXPECT_EQ(preparedStatements() - KeptPreparedStatements(db()), others);
}

// Data sets opened together: each gets its own statement's rows and fields and can be
// opened again on its own; a later statement whose table changed its columns reads the
// new ones outside a transaction and fails inside one; a later statement's failure is
// raised and leaves nothing half open.
TEST_F(Transactions, DataSetsOpenedTogetherEachGetTheirOwnRows)
{
    for (int k : {1, 2, 3})
        insert(k);
    DataSet date, some, one;
    auto openAll = [&](int from) {
        DataSet::openTogether(db(), {{&date, QStringLiteral("select current_date as Today"), {}},
                                     {&some, QStringLiteral("select * from probe_rows where k >= ? order by k"), {from}},
                                     {&one, QStringLiteral("select k * 10 as Ten from probe_rows where k = ?"), {from}}});
    };
    openAll(2);
    ASSERT_EQ(date.recordCount(), 1);
    EXPECT_EQ(date.valueAt(0, 0).toDate(), ScalarQuery(db(), QStringLiteral("select current_date")).toDate());
    ASSERT_EQ(some.recordCount(), 2);
    EXPECT_EQ(some.valueAt(1, 0).toInt(), 3);
    ASSERT_EQ(one.recordCount(), 1);
    EXPECT_EQ(one.value(QStringLiteral("Ten")).toInt(), 20);
    insert(4);
    some.reopen();
    EXPECT_EQ(some.recordCount(), 3);

    // The columns change under the second statement, kept for the session.
    {
        OwnConnection other(accountDb);
        ASSERT_TRUE(other.ok());
        ExecPlain(other.db(), QStringLiteral("alter table probe_rows add column b int"));
    }
    {
        TransactionGuard guard(db());
        EXPECT_THROW(openAll(1), DbError);
    }
    openAll(1);
    EXPECT_EQ(some.fieldCount(), 2);
    EXPECT_EQ(some.recordCount(), 4);

    // The third statement fails: the error is raised, in a transaction and out of it.
    for (const bool inTransaction : {false, true}) {
        std::optional<TransactionGuard> guard;
        if (inTransaction)
            guard.emplace(db());
        EXPECT_THROW(DataSet::openTogether(db(), {{&some, QStringLiteral("select * from probe_rows where k = ?"), {1}},
                                                  {&one, QStringLiteral("select 1 / ? as Bad"), {0}}}),
                     DbError)
            << inTransaction;
    }
    // A data set whose statement failed keeps what it held before the batch.
    ASSERT_TRUE(one.isActive());
    ASSERT_EQ(one.recordCount(), 1);
    EXPECT_EQ(one.value(QStringLiteral("Ten")).toInt(), 10);
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select count(*) from probe_rows")).toInt(), 4);
}

// No bound value holding a NUL reaches the server, whichever way the statement goes:
// each is refused in the program's words and writes nothing; the other hostile strings
// of the shared table are stored as typed through the same ways.
TEST_F(Transactions, AValueHoldingANulIsRefusedOnEveryWayToTheServer)
{
    ExecPlain(db(), QStringLiteral("create table probe_texts (t text)"));
    const QString insertText = QStringLiteral("insert into probe_texts (t) values (?)");
    struct Way {
        const char* name;
        std::function<void(const QString&)> run;
    };
    const QList<Way> ways{
        {"ExecQuery", [&](const QString& v) { ExecQuery(db(), insertText, {v}); }},
        {"ExecStatement", [&](const QString& v) { ExecStatement(db(), insertText, {v}); }},
        {"ExecForwardOnce", [&](const QString& v) { ExecForwardOnce(db(), insertText, {v}); }},
        {"ExecStatements", [&](const QString& v) {
             ExecStatements(db(), {SqlStatement{insertText, {QStringLiteral("first")}}, SqlStatement{insertText, {v}}});
         }},
        {"ScalarQuery", [&](const QString& v) {
             ScalarQuery(db(), QStringLiteral("insert into probe_texts (t) values (?) returning t"), {v});
         }},
    };
    for (const Way& w : ways) {
        for (const QString& v : testsupport::InjectionStringsWithNul()) {
            SCOPED_TRACE(std::string(w.name) + " " + v.toUtf8().toHex().toStdString());
            ExecPlain(db(), QStringLiteral("delete from probe_texts"));
            const bool nul = v.contains(QChar(0));
            try {
                w.run(v);
                EXPECT_FALSE(nul) << "a NUL went through";
                EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select count(*) from probe_texts where t = ?"), {v}).toInt(), 1);
            } catch (const DbError& e) {
                EXPECT_TRUE(nul) << e.message().toStdString();
                EXPECT_EQ(e.kind(), DbFailure::BusinessRule);
                EXPECT_EQ(e.message(), QStringLiteral("【数据】不能含有空字符"));
                EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select count(*) from probe_texts")).toInt(), 0);
            }
        }
    }
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select 1")).toInt(), 1);   // the connection goes on
}

// A quoted name names exactly the table the text says, up to the server's 63 bytes of
// UTF-8 (past them the server would cut the name short without a word): quotes inside
// it doubled, a name longer than that or holding a NUL refused before it is sent.
TEST_F(Transactions, AQuotedNameIsTheTableItSaysOrRefused)
{
    const QString han = QStringLiteral("商");              // 3 bytes
    const QString astral = QString::fromUcs4(U"\U0001F600"); // 4 bytes, two UTF-16 units
    struct Case {
        QString name;
        bool refused;
    };
    const QList<Case> cases{
        {QStringLiteral("say \"hi\""), false},
        {QString(63, QLatin1Char('a')), false},
        {QString(64, QLatin1Char('a')), true},
        {han.repeated(21), false},
        {han.repeated(22), true},
        {astral.repeated(15) + QStringLiteral("abc"), false},
        {astral.repeated(16), true},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toUtf8().toHex().toStdString());
        try {
            const QString quoted = QuoteIdent(c.name);
            EXPECT_FALSE(c.refused) << "taken: " << quoted.toStdString();
            ExecPlain(db(), QStringLiteral("create temporary table ") + quoted + QStringLiteral(" (k int)"));
            EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select count(*) from pg_class where relname = ? "
                                                       "and relpersistence = 't'"),
                                  {c.name})
                          .toInt(),
                      1);
            ExecPlain(db(), QStringLiteral("drop table ") + quoted);
        } catch (const DbError& e) {
            EXPECT_TRUE(c.refused) << e.message().toStdString();
            EXPECT_EQ(e.sqlState(), QStringLiteral("42602"));
        }
    }
}

} // namespace
