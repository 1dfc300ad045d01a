// Two clerks on one document: each has a connection of its own and the document
// as read when the window opened it. The first clerk's change is written in a
// transaction on the fixture's connection; the second acts on what it read before.
// Where the second must wait for the first (an audit while a save is not yet
// committed), the wait is seen in pg_locks before the first commits.
#include "DataSet.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/PostingService.h"
#include "posting/PurchasingPostings.h"

#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using testsupport::EngineAccountSetTest;

const DocumentKind& Receipts()
{
    return *FindDocumentKind(QStringLiteral("frmCKJHOrder"));
}

Session ClerkOn(const Session& base, const QSqlDatabase& db, const QString& name)
{
    Session s = base;
    s.db = db;
    s.operatorName = name;
    s.options.getBillType = 2;
    return s;
}

// What a clerk does to the document as the window holds it; the text of the result
// (empty on success).
using Action = std::function<QString(const Session&, DataSet& header, DataSet& lines)>;

Action Remark(const QString& text)
{
    return [text](const Session& s, DataSet& h, DataSet& l) {
        h.edit();
        h.setValue("Memo", text);
        h.post();
        return DocumentStore(s, Receipts()).save(h, l, false).text;
    };
}

Action Line(int serialNo, const QString& goods, int quantity)
{
    return [=](const Session& s, DataSet& h, DataSet& l) {
        l.setRecNo(serialNo - 1);
        l.edit();
        l.setValue("GoodsNo", goods);
        l.setValue("Quantity", quantity);
        l.post();
        return DocumentStore(s, Receipts()).save(h, l, false).text;
    };
}

Action Delete()
{
    return [](const Session& s, DataSet& h, DataSet&) {
        return DocumentStore(s, Receipts()).remove(QStringLiteral("R1"), h.value("RowVersion")).text;
    };
}

Action Audit()
{
    return [](const Session& s, DataSet&, DataSet&) {
        return PostingService(s).audit(Receipts(), QStringLiteral("R1"), GoodsReceivedSteps()).text;
    };
}

struct TwoClerks {
    const char* name;
    Action first;
    Action second;
    bool secondWaits;        // the second acts while the first is not yet committed
    QString secondText;      // what the second clerk reads
    QString memo;            // stored afterwards ("-" when the document is gone)
    QString lines;           // stored lines: goods:quantity by SerialNo
    QString stock;           // stock rows after: goods:quantity by goods
};

void PrintTo(const TwoClerks& c, std::ostream* os) { *os << c.name; }

const QString kChanged = QStringLiteral("保存失败！出错原因：记录已被其他用户修改或删除");

class TwoClerksOnOneDocument : public EngineAccountSetTest, public ::testing::WithParamInterface<TwoClerks> {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G1', 'g1', 'one'), ('G2', 'g2', 'two'), "
                        "('G3', 'g3', 'three');"
                        "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'one');"
                        "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values ('P1', 'p1', 'sup');"
                        "insert into CKJHCheck (OrderNo, SupplierNo, StoreNo, InOutTypeNo, Amount, Memo) "
                        "values ('R1', 'P1', 'S1', 1, 30, 'as typed');"
                        "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount) "
                        "values ('R1', 1, 'G1', 1, 10, 10), ('R1', 2, 'G2', 2, 10, 20)");
    }
};

TEST_P(TwoClerksOnOneDocument, NeitherLosesTheOthersWorkNorReadsAWrongRefusal)
{
    const TwoClerks& c = GetParam();
    testsupport::OwnConnection other(accountDb);
    ASSERT_TRUE(other.ok());
    const Session first = ClerkOn(session(), db(), QStringLiteral("first"));
    // Both windows read the document before either clerk acts.
    DataSet firstHeader, firstLines, secondHeader, secondLines;
    DocumentStore(first, Receipts()).open(QStringLiteral("R1"), firstHeader, firstLines);
    DocumentStore(first, Receipts()).open(QStringLiteral("R1"), secondHeader, secondLines);

    QString firstText, secondText;
    {
        auto outer = std::make_unique<TransactionGuard>(db());
        firstText = c.first(first, firstHeader, firstLines);
        if (!c.secondWaits) {
            outer->commit();
            outer.reset();
            secondText = c.second(ClerkOn(session(), other.db(), QStringLiteral("second")), secondHeader, secondLines);
        } else {
            std::atomic<int> pid{0};
            std::atomic<bool> done{false};
            const QString database = accountDb;
            std::thread thread([&] {
                testsupport::OwnConnection own(database);
                pid = ScalarQuery(own.db(), "select pg_backend_pid()").toInt();
                secondText = c.second(ClerkOn(session(), own.db(), QStringLiteral("second")), secondHeader, secondLines);
                done = true;
            });
            bool waited = false;
            while (!waited && !done) {
                waited = pid != 0
                         && ScalarQuery(other.db(), "select count(*) from pg_locks where pid = ? and not granted", {pid.load()})
                                    .toInt()
                                > 0;
                QThread::yieldCurrentThread();
            }
            outer->commit();
            outer.reset();
            thread.join();
            EXPECT_TRUE(waited) << "the second clerk did not wait for the first";
        }
    }
    EXPECT_EQ(firstText, QString());
    EXPECT_EQ(secondText, c.secondText);
    const QVariant memo = ScalarQuery(db(), "select Memo from CKJHCheck where OrderNo = 'R1'");
    EXPECT_EQ(memo.isValid() ? memo.toString() : QStringLiteral("-"), c.memo);
    EXPECT_EQ(ScalarQuery(db(), "select coalesce(string_agg(GoodsNo || ':' || Quantity::int, ',' order by SerialNo), '') "
                                "from CKJHCheckDetail where OrderNo = 'R1'")
                  .toString(),
              c.lines);
    EXPECT_EQ(ScalarQuery(db(), "select coalesce(string_agg(GoodsNo || ':' || Quantity::int, ',' order by GoodsNo), '') "
                                "from CKCurrStore where Quantity <> 0")
                  .toString(),
              c.stock);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoClerksOnOneDocument,
    ::testing::Values(
        TwoClerks{"RemarkThenLine", Remark("first's remark"), Line(2, "G2", 9), false, kChanged, "first's remark",
                  "G1:1,G2:2", ""},
        TwoClerks{"LineThenLine", Line(1, "G1", 5), Line(2, "G2", 9), false, kChanged, "as typed", "G1:5,G2:2", ""},
        TwoClerks{"DeleteThenEdit", Delete(), Remark("second's remark"), false, kChanged, "-", "", ""},
        TwoClerks{"EditThenDelete", Remark("first's remark"), Delete(), false,
                  QStringLiteral("删除失败！出错原因：记录已被其他用户修改或删除"), "first's remark", "G1:1,G2:2", ""},
        // The audit waits for the save and then posts the document as saved, the
        // goods the save put on a line included.
        TwoClerks{"SaveThenAudit", Line(2, "G3", 4), Audit(), true, QString(), "as typed", "G1:1,G3:4", "G1:1,G3:4"},
        TwoClerks{"RemarkThenAudit", Remark("first's remark"), Audit(), true, QString(), "first's remark", "G1:1,G2:2",
                  "G1:1,G2:2"}),
    [](const ::testing::TestParamInfo<TwoClerks>& i) { return std::string(i.param.name); });

// One clerk saving twice: the window reads the document back after each save, so
// the second save is not taken for another clerk's.
TEST_F(TwoClerksOnOneDocument, OneClerkSavesAgainAfterASave)
{
    const Session clerk = ClerkOn(session(), db(), QStringLiteral("one"));
    DataSet header, lines;
    DocumentStore(clerk, Receipts()).open(QStringLiteral("R1"), header, lines);
    EXPECT_EQ(Remark("again")(clerk, header, lines), QString());
    EXPECT_EQ(Line(1, "G3", 7)(clerk, header, lines), QString());
    EXPECT_EQ(ScalarQuery(db(), "select Memo from CKJHCheck").toString(), "again");
    EXPECT_EQ(ScalarQuery(db(), "select string_agg(GoodsNo || ':' || Quantity::int, ',' order by SerialNo) from CKJHCheckDetail")
                  .toString(),
              "G3:7,G2:2");
}

// An edit of the remark alone leaves the stored lines as they are: not one line is
// deleted or written again.
TEST_F(TwoClerksOnOneDocument, RemarkAloneWritesNoLine)
{
    const Session clerk = ClerkOn(session(), db(), QStringLiteral("one"));
    DataSet header, lines;
    DocumentStore(clerk, Receipts()).open(QStringLiteral("R1"), header, lines);
    const QString before = ScalarQuery(db(), "select string_agg(ctid::text, ',' order by SerialNo) from CKJHCheckDetail").toString();
    EXPECT_EQ(Remark("only the remark")(clerk, header, lines), QString());
    EXPECT_EQ(ScalarQuery(db(), "select string_agg(ctid::text, ',' order by SerialNo) from CKJHCheckDetail").toString(), before);
    // A line changed is written, the other stays where it was.
    const QString secondLine = ScalarQuery(db(), "select ctid::text from CKJHCheckDetail where SerialNo = 2").toString();
    EXPECT_EQ(Line(1, "G1", 3)(clerk, header, lines), QString());
    EXPECT_EQ(ScalarQuery(db(), "select ctid::text from CKJHCheckDetail where SerialNo = 2").toString(), secondLine);
    EXPECT_EQ(ScalarQuery(db(), "select Quantity::int from CKJHCheckDetail where SerialNo = 1").toInt(), 3);
}

// Every document kind's header carries the version its saves compare.
TEST_F(TwoClerksOnOneDocument, EveryHeaderHasItsVersion)
{
    for (const DocumentKind& k : DocumentKinds()) {
        if (!k.tablesExist)
            continue;
        EXPECT_EQ(ScalarQuery(db(),
                              "select count(*) from information_schema.columns where table_schema = current_schema() "
                              "and table_name = lower(?) and column_name = 'rowversion'",
                              {k.headerTable})
                      .toInt(),
                  1)
            << qPrintable(k.headerTable);
    }
}

} // namespace

namespace {

// A save that fails says in the clerk's words which field of which line.
struct SaveFailure {
    const char* name;
    const char* headerField;   // set on the header, or empty
    const char* lineField;     // set on line 2, or empty
    QVariant value;
    QString text;
};

void PrintTo(const SaveFailure& c, std::ostream* os) { *os << c.name; }

class SaveFailureWords : public EngineAccountSetTest, public ::testing::WithParamInterface<SaveFailure> {};

TEST_P(SaveFailureWords, NamesTheFieldAndTheLine)
{
    const SaveFailure& c = GetParam();
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G1', 'g1', 'one');"
                    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'one')");
    const Session clerk = ClerkOn(session(), db(), QStringLiteral("one"));
    DocumentStore store(clerk, Receipts());
    DataSet header, lines;
    store.open({}, header, lines);
    // Captions as the window's grid and controls set them.
    header.fieldDef(header.fieldIndex("Memo")).caption = QStringLiteral("备注");
    header.fieldDef(header.fieldIndex("Amount")).caption = QStringLiteral("金额");
    lines.fieldDef(lines.fieldIndex("Price")).caption = QStringLiteral("单价");
    lines.fieldDef(lines.fieldIndex("Memo")).caption = QStringLiteral("备注");
    lines.fieldDef(lines.fieldIndex("SerialNo")).caption = QStringLiteral("序号");
    // The header's Amount is the sum of its lines': each line carries half of it.
    const bool total = QLatin1String(c.headerField) == QLatin1String("Amount");
    header.append();
    header.setValue("OrderNo", "R9");
    header.setValue("StoreNo", "S1");
    if (*c.headerField)
        header.setValue(c.headerField, c.value);
    header.post();
    for (int l = 1; l <= 2; ++l) {
        lines.append();
        lines.setValue("SerialNo", l);
        lines.setValue("GoodsNo", "G1");
        lines.setValue("Quantity", 1);
        if (total)
            lines.setValue("Amount", Decimal::fromVariant(c.value).divide(Decimal(2), 2).toVariant());
        if (l == 2 && *c.lineField)
            lines.setValue(c.lineField, c.value);
        lines.post();
    }
    const StoreResult r = store.save(header, lines, true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from CKJHCheck").toInt(), 0);
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from CKJHCheckDetail").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFailureWords,
    ::testing::Values(
        SaveFailure{"LinePriceTooLarge", "", "Price", QVariant(QStringLiteral("1000000000000000")),
                    QStringLiteral("保存失败！出错原因：第2行【单价】超出范围，最大为99999999999999.9999")},
        SaveFailure{"HeaderAmountTooLarge", "Amount", "", QVariant(QStringLiteral("10000000000000000")),
                    QStringLiteral("保存失败！出错原因：【金额】超出范围，最大为9999999999999999.99")},
        SaveFailure{"HeaderRemarkTooLong", "Memo", "", QVariant(QString(600, QLatin1Char('x'))),
                    QStringLiteral("保存失败！出错原因：【备注】内容太长，最多500个字符")},
        SaveFailure{"LineRemarkTooLong", "", "Memo", QVariant(QString(600, QChar(0x5b57))),
                    QStringLiteral("保存失败！出错原因：第2行【备注】内容太长，最多500个字符")},
        SaveFailure{"GoodsMissing", "", "GoodsNo", QVariant(QStringLiteral("G404")),
                    QStringLiteral("保存失败！出错原因：第2行商品【G404】不存在")},
        SaveFailure{"LineNumberMissing", "", "SerialNo", QVariant(),
                    QStringLiteral("保存失败！出错原因：第2行【序号】不能为空")}),
    [](const ::testing::TestParamInfo<SaveFailure>& i) { return std::string(i.param.name); });

// An audit on a connection the server has already dropped says the connection is
// lost, as one that drops during the audit does.
TEST_F(TwoClerksOnOneDocument, AuditOnADeadConnectionSaysSo)
{
    testsupport::OwnConnection doomed(accountDb);
    ASSERT_TRUE(doomed.ok());
    const int pid = ScalarQuery(doomed.db(), "select pg_backend_pid()").toInt();
    ExecQuery(db(), "select pg_terminate_backend(?)", {pid});
    // The server has let go of it before the audit starts.
    while (ScalarQuery(db(), "select count(*) from pg_stat_activity where pid = ?", {pid}).toInt() > 0)
        QThread::yieldCurrentThread();
    const PostingResult r =
        PostingService(ClerkOn(session(), doomed.db(), QStringLiteral("one"))).audit(Receipts(), "R1", GoodsReceivedSteps());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, QStringLiteral("审核失败！出错原因：与服务器的连接已断开"));
    // A second try on the same connection says the same.
    const PostingResult again =
        PostingService(ClerkOn(session(), doomed.db(), QStringLiteral("one"))).audit(Receipts(), "R1", GoodsReceivedSteps());
    EXPECT_EQ(again.text, QStringLiteral("审核失败！出错原因：与服务器的连接已断开"));
    // And one the program closed itself after losing it.
    doomed.db().close();
    const PostingResult closed =
        PostingService(ClerkOn(session(), doomed.db(), QStringLiteral("one"))).audit(Receipts(), "R1", GoodsReceivedSteps());
    EXPECT_EQ(closed.text, QStringLiteral("审核失败！出错原因：与服务器的连接已断开"));
    EXPECT_EQ(ScalarQuery(db(), "select CheckFlag from CKJHCheck").toInt(), 0);
}

} // namespace
