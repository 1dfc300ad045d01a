// A document table whose columns another connection changes while a clerk's session
// runs (an upgrade, or the developers' statement editor on another workstation). The
// session keeps the tables' column names and its statements prepared: neither may
// write a value into nothing or fail the clerk's work more than once, and that once in
// words.
#include "DataSet.h"
#include "DbError.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/PostingService.h"

#include <QDate>
#include <gtest/gtest.h>

#include <optional>

namespace {

using testsupport::EngineAccountSetTest;

const DocumentKind& Receipts()
{
    return *FindDocumentKind(QStringLiteral("frmCKJHOrder"));
}

const QString kChangedText = QStringLiteral("表结构已被其他用户修改，请重试");

class ColumnsChanged : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G1', 'g1', 'one'), ('G2', 'g2', 'two');"
                        "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'one')");
    }
    Session clerk() const
    {
        Session s = session();
        s.operatorName = QStringLiteral("clerk");
        return s;
    }
    // A goods receipt of two lines saved on this session: the session keeps the tables'
    // columns and its statements from here on.
    QString saveReceipt()
    {
        DocumentStore store(clerk(), Receipts());
        DataSet header, lines;
        store.open({}, header, lines);
        header.append();
        header.setValue("OrderDate", QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        header.setValue("StoreNo", "S1");
        header.setValue("InOutTypeNo", 1);
        header.post();
        int serial = 0;
        for (const char* goods : {"G1", "G2"}) {
            lines.append();
            lines.setValue("SerialNo", ++serial);
            lines.setValue("GoodsNo", goods);
            lines.setValue("Quantity", serial);
            lines.setValue("Price", 10);
            lines.setValue("BuyAmount", 10 * serial);
            lines.setValue("Amount", 10 * serial);
            lines.post();
        }
        const StoreResult saved = store.save(header, lines, true);
        EXPECT_TRUE(saved.ok) << qPrintable(saved.text);
        // Opened again, as the window shows it after the save.
        store.open(saved.orderNo, header, lines);
        return saved.orderNo;
    }
    // The change made on a connection of its own, as another workstation makes it.
    void elsewhere(const QString& sql)
    {
        testsupport::OwnConnection other(accountDb);
        ASSERT_TRUE(other.ok());
        ExecPlain(other.db(), sql);
    }
    QString text(const QString& sql, const QVariantList& values = {}) { return ScalarQuery(db(), sql, values).toString(); }
};

// A column added elsewhere shows in a document opened here afterwards: what is typed
// into it is stored, in the header and in the lines, not the column's default.
TEST_F(ColumnsChanged, AValueTypedIntoAColumnAddedElsewhereIsStored)
{
    const QString no = saveReceipt();
    elsewhere("alter table CKJHCheck add column HeadNote varchar(10) default 'none';"
              "alter table CKJHCheckDetail add column ExtraNote varchar(10) default 'none'");

    DocumentStore store(clerk(), Receipts());
    DataSet header, lines;
    store.open(no, header, lines);
    ASSERT_TRUE(header.hasField("HeadNote"));
    ASSERT_TRUE(lines.hasField("ExtraNote"));
    header.edit();
    header.setValue("HeadNote", "top");
    header.post();
    lines.first();
    lines.edit();
    lines.setValue("ExtraNote", "kept");
    lines.post();
    const StoreResult saved = store.save(header, lines, false);
    ASSERT_TRUE(saved.ok) << qPrintable(saved.text);
    EXPECT_EQ(text("select HeadNote from CKJHCheck where OrderNo = ?", {no}), "top");
    EXPECT_EQ(text("select string_agg(ExtraNote, ',' order by SerialNo) from CKJHCheckDetail where OrderNo = ?", {no}),
              "kept,none");

    // A new document opens with the column too, and keeps what is typed into it.
    DataSet newHeader, newLines;
    store.open({}, newHeader, newLines);
    EXPECT_TRUE(newLines.hasField("ExtraNote"));
}

// A posting whose table changed elsewhere since the session read it goes through at
// the first press: an audit after a header column was added (a kept "select *" of
// the header), a reversal after a line column it negates was dropped (the red copy's
// columns), each also after a line column added.
struct PostingCase {
    const char* name;
    PostingAction action;
    const char* change;
};

TEST_F(ColumnsChanged, APostingGoesThroughAtTheFirstPress)
{
    const PostingCase cases[] = {
        {"audit, header column added", PostingAction::Audit, "alter table CKJHCheck add column HeadNote varchar(10)"},
        {"audit, line column added", PostingAction::Audit, "alter table CKJHCheckDetail add column ExtraNote varchar(10)"},
        {"reversal, line column dropped", PostingAction::Red, "alter table CKJHCheckDetail drop column BuyAmount cascade"},
        {"reversal, header column added", PostingAction::Red, "alter table CKJHCheck add column HeadNote varchar(10)"},
        {"un-audit, header column added", PostingAction::UnAudit, "alter table CKJHCheck add column HeadNote varchar(10)"},
    };
    for (const PostingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString no = saveReceipt();
        if (c.action != PostingAction::Audit) {
            // Audited on this session, which keeps the posting's statements and the
            // kind's columns.
            ASSERT_TRUE(PostingService(clerk()).audit(Receipts(), no).ok);
        }
        elsewhere(QString::fromLatin1(c.change));
        PostingService posting(clerk());
        const PostingResult r = c.action == PostingAction::Audit ? posting.audit(Receipts(), no)
                              : c.action == PostingAction::Red   ? posting.red(Receipts(), no)
                                                                 : posting.unAudit(Receipts(), no);
        EXPECT_TRUE(r.ok) << qPrintable(r.text);
        const QString flags =
            text("select concat_ws('/', coalesce(CheckFlag, 0), coalesce(HasRed, 0)) from CKJHCheck where OrderNo = ?", {no});
        if (c.action == PostingAction::Red) {
            EXPECT_EQ(flags, "1/1");
            EXPECT_EQ(text("select string_agg(Quantity::float8::text, ',' order by SerialNo) from CKJHCheckDetail "
                           "where OrderNo = ?",
                           {r.redNo}),
                      "-1,-2");
        } else {
            EXPECT_EQ(flags, c.action == PostingAction::Audit ? "1/0" : "0/0");
        }
        // The next case starts from the tables as they were.
        ExecPlain(db(), "alter table CKJHCheck drop column if exists HeadNote;"
                        "alter table CKJHCheckDetail drop column if exists ExtraNote;"
                        "alter table CKJHCheckDetail add column if not exists BuyAmount numeric(18,2)");
    }
}

// Inside a caller's transaction the failed statement has spoilt the transaction: the
// posting or the save is refused once, in words, and the next try goes through.
TEST_F(ColumnsChanged, InACallersTransactionItIsRefusedOnceInWords)
{
    const QString no = saveReceipt();
    elsewhere("alter table CKJHCheck add column HeadNote varchar(10)");
    {
        TransactionGuard tx(db());
        const PostingResult refused = PostingService(clerk()).audit(Receipts(), no);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.text, QStringLiteral("审核失败！出错原因：") + kChangedText);
    }
    {
        TransactionGuard tx(db());
        const PostingResult audited = PostingService(clerk()).audit(Receipts(), no);
        EXPECT_TRUE(audited.ok) << qPrintable(audited.text);
        tx.commit();
    }
    EXPECT_EQ(text("select CheckFlag from CKJHCheck where OrderNo = ?", {no}), "1");
}

// A line column dropped elsewhere under a document opened here: the save that would
// write it is refused once, in words; the next save writes the document without it.
TEST_F(ColumnsChanged, ASaveIntoAColumnDroppedElsewhereIsRefusedOnceInWords)
{
    const QString no = saveReceipt();
    DocumentStore store(clerk(), Receipts());
    DataSet header, lines;
    store.open(no, header, lines);
    elsewhere("alter table CKJHCheckDetail drop column Memo cascade");
    lines.first();
    lines.edit();
    lines.setValue("Quantity", 5);
    lines.post();
    const StoreResult refused = store.save(header, lines, false);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.text, QStringLiteral("保存失败！出错原因：") + kChangedText);
    const StoreResult saved = store.save(header, lines, false);
    ASSERT_TRUE(saved.ok) << qPrintable(saved.text);
    EXPECT_EQ(text("select string_agg(Quantity::float8::text, ',' order by SerialNo) from CKJHCheckDetail "
                   "where OrderNo = ?",
                   {no}),
              "5,2");
}

// A change of columns sent on the session's own connection through ExecStatements (a
// script of several statements) lets the kept names and statements go, as one sent
// alone does.
TEST_F(ColumnsChanged, AChangeSentThroughExecStatementsLetsTheKeptNamesGo)
{
    saveReceipt();
    ASSERT_FALSE(DocumentColumnNames(db(), "CKJHCheck", "CKJHCheckDetail").second.contains("viabatch"));
    ASSERT_GT(KeptPreparedStatements(db()), 0);
    ExecStatements(db(), {{"alter table CKJHCheckDetail add column ViaBatch integer", {}},
                          {"update CKJHCheckDetail set ViaBatch = 1", {}}});
    EXPECT_EQ(KeptPreparedStatements(db()), 0);
    EXPECT_TRUE(DocumentColumnNames(db(), "CKJHCheck", "CKJHCheckDetail").second.contains("viabatch"));
}

} // namespace
