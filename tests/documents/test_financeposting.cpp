// Audit, red reversal and un-audit of the finance documents over a fresh account set:
// accounts A, B and C at 0; other expense and other income move the header's
// account, a transfer moves each counted line out of one account into another.
#include "DataSet.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/FinancePostings.h"
#include "posting/PostingService.h"

#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

// The module number must belong to a registered kind, because the pointer from the lookup is
// dereferenced at once. That includes kinds outside finance, such as "frmXSExpense", which one
// test passes on purpose.
const DocumentKind& FinanceKindOf(const char* moduleNo)
{
    return *FindDocumentKind(QString::fromLatin1(moduleNo));
}

// Documents are written straight into the tables with SQL, so a test controls each column, and are
// then driven through PostingService by post(). The effect is read back as one string by
// balances(), which lets a single comparison cover the three accounts.
class FinancePosting : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        // The amounts start at 0 and not null, since balances() concatenates them and a null
        // amount would drop that account from its string.
        ExecPlain(db(),
                  "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) values "
                  "('A', 'a', 'account A', 0), ('B', 'b', 'account B', 0), ('C', 'c', 'account C', 0);"
                  "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values "
                  "('E1', 'e1', 'rent', '00000002'), ('I1', 'i1', 'interest', '00000001')");
    }
    Session clerk() const
    {
        // Works on a copy of the session, so only the operator name differs. That name is what the
        // tests later expect in CheckMan and RedMan.
        Session s = session();
        s.operatorName = QStringLiteral("clerk");
        return s;
    }
    // An expense or income of 100 (60 + 40) on account A.
    void itemDocument(const QString& table, const QString& no, const QString& account = QStringLiteral("A"))
    {
        // The table name is put in with arg() because SQL cannot bind an identifier, while the
        // values are bound. An empty account is stored as null, which is how a test makes a
        // document without a settlement account.
        ExecQuery(db(), QStringLiteral("insert into %1 (OrderNo, OrderDate, RePayType, Amount, Operator) "
                                       "values (?, '2026-12-10 10:00', ?, 100, 'clerk')")
                            .arg(table),
                  {no, account.isEmpty() ? QVariant() : QVariant(account)});
        // The line table is the header table's name plus "Detail". The two lines must keep adding
        // up to the header's 100, as the tests check the header and the lines of the red copy
        // separately.
        ExecQuery(db(), QStringLiteral("insert into %1Detail (OrderNo, SerialNo, ExpenseNo, Amount) values "
                                       "(?, 1, 'E1', 60), (?, 2, 'E1', 40)")
                            .arg(table),
                  {no, no});
    }
    // A transfer of the lines "out>in amount" ("-" for a missing account).
    void transfer(const QString& no, const QStringList& lines)
    {
        // The header amount stays 0, so balances that move after an audit can only have come from
        // the lines.
        ExecQuery(db(), "insert into CWBank (OrderNo, OrderDate, Amount, Operator) values (?, '2026-12-10 10:00', 0, 'clerk')",
                  {no});
        int serial = 0;
        for (const QString& l : lines) {
            // "B>- 70" splits at the space into "B>-" and "70", then at ">" into the sides "B" and
            // "-". A line therefore needs exactly one space and one ">", with no spaces around the
            // arrow.
            const QStringList parts = l.split(' ');
            const QStringList sides = parts.at(0).split('>');
            // Turns the "-" placeholder into a null, so the column is really unset and does not
            // hold a dash.
            auto key = [](const QString& k) { return k == QLatin1String("-") ? QVariant() : QVariant(k); };
            // SerialNo counts from 1 in the order of the list, which the queries sorted by
            // SerialNo rely on.
            ExecQuery(db(), "insert into CWBankDetail (OrderNo, SerialNo, OutRePayType, InRePayType, Amount) values (?, ?, ?, ?, ?)",
                      {no, ++serial, key(sides.at(0)), key(sides.at(1)), parts.at(1)});
        }
    }
    QString balances()
    {
        // The cast to no decimals prints 0.00 as "0", so expected strings hold whole numbers. The
        // order inside string_agg fixes the sequence A, B, C whatever order the rows are read in.
        return ScalarQuery(db(), "select string_agg(AccSubjectNo || '=' || Amount::numeric(18,0), ' ' order by AccSubjectNo) "
                                 "from JBAccountDetail where AccSubjectNo in ('A', 'B', 'C')")
            .toString();
    }
    PostingResult post(PostingAction action, const char* module, const QString& no)
    {
        // The same steps, built from the kind, are handed to audit, red reversal and un-audit, so
        // each test exercises one set of steps in both directions. A new service is made for each
        // call, so nothing is carried over between commands except what the database holds.
        const DocumentKind& k = FinanceKindOf(module);
        PostingService service(clerk());
        switch (action) {
        case PostingAction::Audit: return service.audit(k, no, FinanceSteps(k));
        case PostingAction::Red: return service.red(k, no, FinanceSteps(k));
        case PostingAction::UnAudit: return service.unAudit(k, no, FinanceSteps(k));
        }
        // Reached only if the action matches none of the cases above.
        return {};
    }
};

// One run of the parameterised test. The table name also becomes the test's name suffix, so it
// must be unique among the cases and hold only characters that GoogleTest accepts in a name.
struct FinanceItemCase {
    const char* module;
    const char* table;
    const char* audited;   // balances after the audit
};

// TEST_P needs the parameter interface, while the plain TEST_F tests stay on FinancePosting, which
// has no parameter.
class FinanceItemPosting : public FinancePosting, public ::testing::WithParamInterface<FinanceItemCase> {};

// Expense 100 on A: A −100; its red reversal gives it back and leaves an audited red
// copy of −100; un-audit instead gives it back too. Income: the opposite signs.
TEST_P(FinanceItemPosting, AuditRedReversalAndUnAudit)
{
    const FinanceItemCase& c = GetParam();
    const QString table = QString::fromLatin1(c.table);
    // Two documents are needed because a reversed one refuses un-audit: F1 takes the red path and
    // F2 the un-audit path.
    itemDocument(table, "F1");
    itemDocument(table, "F2");

    PostingResult r = post(PostingAction::Audit, c.module, "F1");
    ASSERT_TRUE(r.ok) << s(r.text);
    EXPECT_EQ(balances(), QString::fromLatin1(c.audited));
    // Joining with || gives null as soon as one part is null, so a missing CheckMan would fail
    // here too.
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select CheckFlag || ':' || CheckMan from %1 where OrderNo = 'F1'").arg(table))
                  .toString(),
              "1:clerk");

    r = post(PostingAction::Red, c.module, "F1");
    ASSERT_TRUE(r.ok) << s(r.text);
    EXPECT_EQ(balances(), "A=0 B=0 C=0");
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select HasRed from %1 where OrderNo = 'F1'").arg(table)).toInt(), 1);
    // The red copy is a document of its own with its own number. The queries below find it by that
    // number, while F1 stays in the table marked with HasRed.
    const QString red = r.redNo;
    ASSERT_FALSE(red.isEmpty());
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select Amount || '|' || Memo || '|' || RedFlag || '|' || CheckFlag || '|' || "
                                               "RePayType || '|' || RedMan from %1 where OrderNo = ?")
                                    .arg(table),
                          {red})
                  .toString(),
              "-100.00|冲红单据[F1]|1|1|A|clerk");
    // Each line is negated by itself, so the split 60 and 40 survives as -60 and -40 instead of
    // one line of -100.
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select string_agg(Amount::text, ',' order by SerialNo) from %1Detail "
                                               "where OrderNo = ?")
                                    .arg(table),
                          {red})
                  .toString(),
              "-60.00,-40.00");
    // Neither the reversed document nor its copy takes another command.
    for (const QString& no : {QStringLiteral("F1"), red}) {
        EXPECT_FALSE(post(PostingAction::Red, c.module, no).ok);
        EXPECT_FALSE(post(PostingAction::UnAudit, c.module, no).ok);
        EXPECT_FALSE(post(PostingAction::Audit, c.module, no).ok);
    }
    // The six refused commands, three on each document, must not have moved any money.
    EXPECT_EQ(balances(), "A=0 B=0 C=0");

    // The accounts are back at 0 here, so auditing F2 has to give the same balances as auditing F1
    // did.
    ASSERT_TRUE(post(PostingAction::Audit, c.module, "F2").ok);
    EXPECT_EQ(balances(), QString::fromLatin1(c.audited));
    r = post(PostingAction::UnAudit, c.module, "F2");
    ASSERT_TRUE(r.ok) << s(r.text);
    EXPECT_EQ(balances(), "A=0 B=0 C=0");
    // Expected is flag 0, no auditor and a null date. The coalesce calls keep a null from wiping
    // out the whole string, and an empty or a null CheckMan both pass.
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select CheckFlag || ':' || coalesce(CheckMan, '') || ':' || "
                                               "coalesce(CheckDate::text, 'null') from %1 where OrderNo = 'F2'")
                                    .arg(table))
                  .toString(),
              "0::null");
    // Un-audited, it may be audited again.
    ASSERT_TRUE(post(PostingAction::Audit, c.module, "F2").ok);
    EXPECT_EQ(balances(), QString::fromLatin1(c.audited));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FinanceItemPosting,
                         ::testing::Values(FinanceItemCase{"frmCWExpense", "CWExpense", "A=-100 B=0 C=0"},
                                           FinanceItemCase{"frmCWIncome", "CWInCome", "A=100 B=0 C=0"}),
                         [](const auto& info) { return std::string(info.param.table); });

TEST_F(FinancePosting, AnExpenseWithoutAccountIsNotAudited)
{
    // The null QString makes itemDocument store a null RePayType.
    itemDocument("CWExpense", "F1", QString());
    const PostingResult r = post(PostingAction::Audit, "frmCWExpense", "F1");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, "【结算帐户】不能为空！");
    // The insert leaves CheckFlag out, so the coalesce accepts either null or 0 as not audited.
    EXPECT_EQ(ScalarQuery(db(), "select coalesce(CheckFlag, 0) from CWExpense where OrderNo = 'F1'").toInt(), 0);
}

// A→B 50, A→C 30: A −80, B +50, C +30; a line missing an account moves nothing.
TEST_F(FinancePosting, TransferMovesEachCountedLine)
{
    transfer("T1", {"A>B 50", "A>C 30", "B>- 70", "->C 20"});
    PostingResult r = post(PostingAction::Audit, "frmCWBank", "T1");
    ASSERT_TRUE(r.ok) << s(r.text);
    // Had the two incomplete lines counted, B would stand at 50 - 70 = -20 and C at 30 + 20 = 50.
    EXPECT_EQ(balances(), "A=-80 B=50 C=30");

    r = post(PostingAction::Red, "frmCWBank", "T1");
    ASSERT_TRUE(r.ok) << s(r.text);
    EXPECT_EQ(balances(), "A=0 B=0 C=0");
    EXPECT_EQ(ScalarQuery(db(), "select Memo || '|' || RedFlag from CWBank where OrderNo = ?", {r.redNo}).toString(),
              "冲红单据[T1]|1");
    // The copy takes over all four lines, including the two that moved nothing. Accounts keep
    // their sides and only the sign changes, so A>B -50 brings the 50 back to A.
    EXPECT_EQ(ScalarQuery(db(), "select string_agg(coalesce(OutRePayType, '-') || '>' || coalesce(InRePayType, '-') || ' ' "
                                "|| Amount::numeric(18,0), ',' order by SerialNo) from CWBankDetail where OrderNo = ?",
                          {r.redNo})
                  .toString(),
              "A>B -50,A>C -30,B>- -70,->C -20");

    transfer("T2", {"B>C 10"});
    ASSERT_TRUE(post(PostingAction::Audit, "frmCWBank", "T2").ok);
    // B starts at 0 and goes to -10, so a transfer may overdraw the account it leaves.
    EXPECT_EQ(balances(), "A=0 B=-10 C=10");
    ASSERT_TRUE(post(PostingAction::UnAudit, "frmCWBank", "T2").ok);
    EXPECT_EQ(balances(), "A=0 B=0 C=0");
}

TEST_F(FinancePosting, ATransferIntoTheSameAccountIsNotAudited)
{
    // The first line is valid by itself. Balances of 0 afterwards show that one bad line stops the
    // whole document, not just its own movement.
    transfer("T1", {"A>B 50", "C>C 30"});
    const PostingResult r = post(PostingAction::Audit, "frmCWBank", "T1");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, "转出帐户与转入帐户不能相同");
    EXPECT_EQ(balances(), "A=0 B=0 C=0");
    EXPECT_EQ(ScalarQuery(db(), "select coalesce(CheckFlag, 0) from CWBank where OrderNo = 'T1'").toInt(), 0);
}

TEST(FinanceTransferLines, ALineCountsOnlyWithBothAccounts)
{
    EXPECT_TRUE(TransferLineCounts(QStringLiteral("A"), QStringLiteral("B")));
    // The same account on both sides still counts as a complete line. Catching that case is left
    // to SameAccountTransferLine.
    EXPECT_TRUE(TransferLineCounts(QStringLiteral("A"), QStringLiteral("A")));
    EXPECT_FALSE(TransferLineCounts(QStringLiteral("A"), QVariant()));
    EXPECT_FALSE(TransferLineCounts(QVariant(), QStringLiteral("B")));
    // A blank account is treated like a missing one, as is the null string below.
    EXPECT_FALSE(TransferLineCounts(QStringLiteral(" "), QStringLiteral("B")));
    EXPECT_FALSE(TransferLineCounts(QStringLiteral("A"), QString()));
}

TEST_F(FinancePosting, TheSameAccountOnBothSidesIsFoundOnCountedLinesOnly)
{
    transfer("T1", {"A>B 50", "->- 5", "C>C 30"});
    DataSet lines;
    lines.open(db(), "select * from CWBankDetail where OrderNo = 'T1' order by SerialNo");
    // The result is a zero-based row index, so the third line gives 2. The second line has equal
    // sides as well, but both are null, so it is passed over.
    EXPECT_EQ(SameAccountTransferLine(lines), 2);
    ExecPlain(db(), "update CWBankDetail set InRePayType = 'A' where SerialNo = 3");
    // The rows are read again after the update. The third line is now C>A, and -1 means that no
    // line matches.
    lines.open(db(), "select * from CWBankDetail where OrderNo = 'T1' order by SerialNo");
    EXPECT_EQ(SameAccountTransferLine(lines), -1);
}

// Each finance kind draws its numbers from its own counter, the income's spelt "CWInCome".
TEST_F(FinancePosting, NumbersComeFromEachKindsCounter)
{
    const struct {
        const char* module;
        const char* prefix;
    } kinds[] = {{"frmCWExpense", "QF"}, {"frmCWIncome", "QS"}, {"frmCWBank", "YH"}};
    for (const auto& k : kinds) {
        const DocumentKind& kind = FinanceKindOf(k.module);
        DataSet header, lines;
        DocumentStore store(clerk(), kind);
        // An empty number opens the store without an existing document, and the appended row
        // becomes the new one. Its number is known only from the result of save.
        store.open(QString(), header, lines);
        header.append();
        header.setValue(QStringLiteral("OrderDate"), QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
        header.post();
        const StoreResult r = store.save(header, lines, true);
        ASSERT_TRUE(r.ok) << s(r.text);
        EXPECT_TRUE(r.orderNo.contains(QLatin1String(k.prefix))) << s(r.orderNo);
    }
    // Text comparison is case-sensitive in PostgreSQL, so a counter row under the other spelling
    // would be a second, separate counter.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBBill where BillName = 'CWIncome'").toInt(), 0);
    EXPECT_EQ(FinanceKindOf("frmCWIncome").counter, "CWInCome");
    EXPECT_EQ(FinanceKindOf("frmCWIncome").lineSql, "SQLCWIncomeDetail");
}

// The document overview counts unaudited finance documents under their type names.
TEST_F(FinancePosting, OverviewCountsFinanceDocuments)
{
    itemDocument(QStringLiteral("CWExpense"), QStringLiteral("F1"));
    itemDocument(QStringLiteral("CWInCome"), QStringLiteral("F2"));
    transfer(QStringLiteral("F3"), {QStringLiteral("A>B 10")});
    itemDocument(QStringLiteral("CWExpense"), QStringLiteral("F4"));
    // F4 is marked audited directly in the table, so it must be missing from the list below
    // although its number also starts with F.
    ExecPlain(db(), "update CWExpense set CheckFlag = 1 where OrderNo = 'F4'");
    QStringList got;
    QSqlQuery q = ExecQuery(db(), "select OrderType || ' ' || OrderNo from V_JXCAllOrder where coalesce(CheckFlag, 0) = 0 "
                                  "and OrderNo like 'F%' order by OrderNo");
    while (q.next())
        got << q.value(0).toString();
    EXPECT_EQ(got.join(QStringLiteral(", ")), QStringLiteral("其他费用单 F1, 其他收入单 F2, 银行存取款单 F3"));
}

TEST(FinanceKinds, StepsByKind)
{
    EXPECT_EQ(FinanceDocumentOf(FinanceKindOf("frmCWExpense")), FinanceDocument::Expense);
    EXPECT_EQ(FinanceDocumentOf(FinanceKindOf("frmCWIncome")), FinanceDocument::Income);
    EXPECT_EQ(FinanceDocumentOf(FinanceKindOf("frmCWBank")), FinanceDocument::Transfer);
    // This kind is registered, yet it is not one of the three finance documents, so the result is
    // an empty optional.
    EXPECT_FALSE(FinanceDocumentOf(FinanceKindOf("frmXSExpense")).has_value());
    EXPECT_TRUE(FinanceKindOf("frmCWIncome").incomeItems);
    EXPECT_FALSE(FinanceKindOf("frmCWExpense").incomeItems);
    EXPECT_EQ(FinanceKindOf("frmCWExpense").caption, "其他费用单");
}

} // namespace
