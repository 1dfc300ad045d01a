// Saving, deleting, copying and paging through documents of one kind.
#include "DataSet.h"
#include "DbError.h"
#include "Numbering.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/PostingService.h"

#include <QDate>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

const DocumentKind& Receipts()
{
    return *FindDocumentKind(QStringLiteral("frmCKJHOrder"));
}

class DocumentStoreTest : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G1', 'g1', 'one'), ('G2', 'g2', 'two');"
                        "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'one')");
    }
    Session withNumbering(int mode) const
    {
        Session s = session();
        s.options.getBillType = mode;
        s.operatorName = QStringLiteral("clerk");
        return s;
    }
    // A new document as a window fills it: two goods lines and a blank one.
    void fill(DataSet& header, DataSet& lines, const QString& typedNo = {}, const QString& secondGoods = "G2")
    {
        header.append();
        header.setValue("OrderNo", typedNo.isEmpty() ? QVariant() : QVariant(typedNo));
        header.setValue("OrderDate", QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        header.setValue("StoreNo", "S1");
        header.setValue("InOutTypeNo", 1);
        header.setValue("Amount", 30);
        header.post();
        int serial = 0;
        for (const QString& goods : {QStringLiteral("G1"), QString(), secondGoods}) {
            lines.append();
            lines.setValue("SerialNo", ++serial);
            lines.setValue("GoodsNo", goods.isEmpty() ? QVariant() : QVariant(goods));
            lines.setValue("Quantity", serial);
            lines.post();
        }
    }
    int count(const QString& sql, const QVariantList& values = {}) { return ScalarQuery(db(), sql, values).toInt(); }
};

TEST_F(DocumentStoreTest, NewDocumentsAreNumberedInTheSave)
{
    DocumentStore store(withNumbering(0), Receipts());
    DataSet header, lines;
    store.open({}, header, lines);
    EXPECT_TRUE(header.isEmpty());
    fill(header, lines);
    const StoreResult first = store.save(header, lines, true);
    ASSERT_TRUE(first.ok) << qPrintable(first.text);
    const QString day = ScalarQuery(db(), "select to_char(current_date, 'YYYYMMDD')").toString();
    EXPECT_EQ(first.orderNo, "CG" + day + "-0001");
    EXPECT_EQ(header.value("OrderNo").toString(), first.orderNo);
    EXPECT_EQ(lines.recordCount(), 2);   // the blank line is not kept
    EXPECT_EQ(count("select count(*) from CKJHCheckDetail where OrderNo = ?", {first.orderNo}), 2);
    EXPECT_EQ(ScalarQuery(db(), "select string_agg(GoodsNo, ',' order by SerialNo) from CKJHCheckDetail").toString(), "G1,G2");

    DataSet header2, lines2;
    store.open({}, header2, lines2);
    fill(header2, lines2);
    EXPECT_EQ(store.save(header2, lines2, true).orderNo, "CG" + day + "-0002");
}

// A clerk's "new" after every save: the first new document of a session reads its
// columns, every later one opens from them without asking the server (here it could
// not answer: the connection's transaction has failed), and saves as the first did.
TEST_F(DocumentStoreTest, LaterNewDocumentsOpenWithoutTheServer)
{
    DocumentStore store(withNumbering(0), Receipts());
    DataSet firstHeader, firstLines;
    store.open({}, firstHeader, firstLines);

    DataSet header, lines;
    ExecPlain(db(), "begin");
    EXPECT_THROW(ExecPlain(db(), "select 1 / 0"), DbError);
    EXPECT_NO_THROW(store.open({}, header, lines));
    ExecPlain(db(), "rollback");

    for (const auto& [read, kept] : {std::pair{&firstHeader, &header}, std::pair{&firstLines, &lines}}) {
        ASSERT_TRUE(kept->isActive());
        EXPECT_TRUE(kept->isEmpty());
        EXPECT_EQ(kept->commandText(), read->commandText());
        ASSERT_EQ(kept->fieldCount(), read->fieldCount());
        for (int f = 0; f < read->fieldCount(); ++f) {
            const FieldDef &a = read->fieldDef(f), &b = kept->fieldDef(f);
            EXPECT_EQ(b.name, a.name);
            EXPECT_EQ(b.kind, a.kind) << qPrintable(a.name);
            EXPECT_EQ(b.size, a.size) << qPrintable(a.name);
            EXPECT_EQ(b.scale, a.scale) << qPrintable(a.name);
            EXPECT_EQ(b.required, a.required) << qPrintable(a.name);
        }
    }
    EXPECT_EQ(lines.rowOrderField(), QStringLiteral("SerialNo"));
    fill(header, lines);
    const StoreResult saved = store.save(header, lines, true);
    ASSERT_TRUE(saved.ok) << qPrintable(saved.text);
    EXPECT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(ScalarQuery(db(), "select string_agg(GoodsNo, ',' order by SerialNo) from CKJHCheckDetail where OrderNo = ?",
                          {saved.orderNo})
                  .toString(),
              "G1,G2");
}

// The window shows the next number as a proposal; the save draws its own. When another
// clerk's document took the proposed number in the meantime, this one is stored under
// the number its save drew, and the clerk's header shows that one.
TEST_F(DocumentStoreTest, TheSaveDrawsItsNumberWhateverTheWindowProposed)
{
    const Session clerk = withNumbering(0);
    const NumberResult proposed = NewBillNo(clerk, Receipts().counter, 0);
    ASSERT_TRUE(proposed.ok());
    DocumentStore store(clerk, Receipts());
    DataSet mineHeader, mineLines, otherHeader, otherLines;
    store.open({}, mineHeader, mineLines);
    fill(mineHeader, mineLines, proposed.number);
    store.open({}, otherHeader, otherLines);
    fill(otherHeader, otherLines, proposed.number);
    const StoreResult other = store.save(otherHeader, otherLines, true);
    ASSERT_TRUE(other.ok) << qPrintable(other.text);
    EXPECT_EQ(other.orderNo, proposed.number);

    const StoreResult mine = store.save(mineHeader, mineLines, true);
    ASSERT_TRUE(mine.ok) << qPrintable(mine.text);
    EXPECT_NE(mine.orderNo, proposed.number);
    EXPECT_EQ(mineHeader.value("OrderNo").toString(), mine.orderNo);
    EXPECT_EQ(count("select count(*) from CKJHCheck where OrderNo = ?", {mine.orderNo}), 1);
    EXPECT_EQ(count("select count(*) from CKJHCheckDetail where OrderNo = ?", {mine.orderNo}), 2);
    EXPECT_EQ(count("select count(*) from CKJHCheck"), 2);
}

// The number is drawn before the save is written: a save that fails leaves a gap,
// and the number is not given again.
// The number is drawn by the statement that saves: a save that fails gives it back, and
// the window keeps what the clerk typed.
TEST_F(DocumentStoreTest, FailedSaveGivesItsNumberBackAndKeepsWhatWasTyped)
{
    DocumentStore store(withNumbering(0), Receipts());
    DataSet header, lines;
    store.open({}, header, lines);
    fill(header, lines, {}, "no such goods");
    const StoreResult failed = store.save(header, lines, true);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.text, QStringLiteral("保存失败！出错原因：第3行商品【no such goods】不存在"));
    ASSERT_TRUE(header.isActive());
    ASSERT_EQ(header.recordCount(), 1);
    EXPECT_TRUE(header.value("OrderNo").isNull());
    EXPECT_EQ(header.value("StoreNo").toString(), "S1");
    EXPECT_EQ(lines.recordCount(), 3);
    EXPECT_EQ(count("select count(*) from CKJHCheck"), 0);
    EXPECT_EQ(count("select coalesce(BillLine, 0) from JBBill where BillName = 'CKJHCheck'"), 0);

    lines.last();
    lines.edit();
    lines.setValue("GoodsNo", "G2");
    lines.post();
    const StoreResult saved = store.save(header, lines, true);
    ASSERT_TRUE(saved.ok) << qPrintable(saved.text);
    EXPECT_TRUE(saved.orderNo.endsWith("-0001")) << qPrintable(saved.orderNo);
}

// A kind without its counter row draws no number: the save is refused in the
// window's words, nothing is written, and the window keeps what was typed.
TEST_F(DocumentStoreTest, NoCounterRowNoNumberNothingWritten)
{
    ExecPlain(db(), "delete from JBBill where BillName = 'CKJHCheck'");
    DocumentStore store(withNumbering(0), Receipts());
    DataSet header, lines;
    store.open({}, header, lines);
    fill(header, lines);
    const StoreResult r = store.save(header, lines, true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, QStringLiteral("取单号失败！"));
    ASSERT_EQ(header.recordCount(), 1);
    EXPECT_EQ(header.value("StoreNo").toString(), "S1");
    EXPECT_EQ(lines.recordCount(), 3);
    EXPECT_EQ(count("select count(*) from CKJHCheck"), 0);
    EXPECT_EQ(count("select count(*) from CKJHCheckDetail"), 0);
}

// The save reads the tables' columns once a session. A column added on the clerk's own
// connection is written by the next save; one changed by another clerk's upgrade fails
// one save at most, and the next is written with the columns as they stand.
TEST_F(DocumentStoreTest, ColumnsChangedUnderTheSavesAreReadAgain)
{
    DocumentStore store(withNumbering(0), Receipts());
    // A new document whose first line carries a value in a column of its own.
    auto saveWithExtra = [&](const QVariant& extra) {
        DataSet h, l;
        store.open({}, h, l);
        fill(h, l);
        if (l.hasField(QStringLiteral("ExtraNote"))) {
            l.first();
            l.edit();
            l.setValue("ExtraNote", extra);
            l.post();
        }
        return store.save(h, l, true);
    };
    ASSERT_TRUE(saveWithExtra({}).ok);

    ExecPlain(db(), "alter table CKJHCheckDetail add column ExtraNote varchar(10)");
    const StoreResult second = saveWithExtra("kept");
    ASSERT_TRUE(second.ok) << qPrintable(second.text);
    EXPECT_EQ(ScalarQuery(db(), "select ExtraNote from CKJHCheckDetail where OrderNo = ? and SerialNo = 1", {second.orderNo})
                  .toString(),
              "kept");

    {
        testsupport::OwnConnection other(accountDb);
        ASSERT_TRUE(other.ok());
        ExecPlain(other.db(), "alter table CKJHCheckDetail alter column ExtraNote type integer using null");
    }
    const StoreResult stale = saveWithExtra(7);
    const StoreResult fresh = stale.ok ? stale : saveWithExtra(7);
    ASSERT_TRUE(fresh.ok) << qPrintable(fresh.text);
    EXPECT_EQ(count("select ExtraNote from CKJHCheckDetail where OrderNo = ? and SerialNo = 1", {fresh.orderNo}), 7);
}

// A running number is the organisation code, the kind's prefix ("CG") and the serial;
// an engine caller's code may be longer than the window's four characters. A number
// that would pass the 30 characters of OrderNo is refused before it is drawn, in words
// naming the width, as a key past its column is; one that fills the column is stored.
TEST_F(DocumentStoreTest, ARunningNumberPastItsColumnIsRefusedBeforeItIsDrawn)
{
    struct Case {
        const char* name;
        int codeLength;
        int serialWidth;
        int counter;   // the counter's last number
        const char* stored;   // the number stored, or nullptr when refused
    };
    const Case cases[] = {
        {"code and serial past the column", 27, 4, 41, nullptr},
        {"code, prefix and serial past the column", 25, 4, 41, nullptr},
        {"a serial grown past its width", 20, 9, 999999999, nullptr},
        {"filling the column", 24, 4, 41, "777777777777777777777777CG0042"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExecQuery(db(), "update JBBill set OrderNo = ? where BillName = 'CKJHCheck'", {c.counter});
        Session s = withNumbering(1);
        s.orgCode = QString(c.codeLength, QLatin1Char('7'));
        s.options.orderNoLength = c.serialWidth;
        DocumentStore store(s, Receipts());
        DataSet header, lines;
        store.open({}, header, lines);
        fill(header, lines);
        const StoreResult r = store.save(header, lines, true);
        const int counter = count("select OrderNo from JBBill where BillName = 'CKJHCheck'");
        if (c.stored) {
            ASSERT_TRUE(r.ok) << qPrintable(r.text);
            EXPECT_EQ(r.orderNo, QString::fromLatin1(c.stored));
            EXPECT_EQ(counter, c.counter + 1);
        } else {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.text, QStringLiteral("机构标志过长，单号不能超过30位！"));
            EXPECT_EQ(counter, c.counter) << "no number is drawn";
            EXPECT_EQ(count("select count(*) from CKJHCheck"), 0);
        }
    }
}

// A kind's rules before saving hold for every caller of the save, not only for the
// window that asks them first: refused documents store nothing and use no number.
struct KindRuleCase {
    const char* module;
    const char* table;
    std::vector<std::pair<const char*, QVariant>> header;
    const char* refusal;   // empty: the document is stored
};

TEST_F(DocumentStoreTest, EveryCallerMeetsTheKindsRulesBeforeSaving)
{
    ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S2', 's2', 'two')");
    const KindRuleCase cases[] = {
        {"frmCKMove", "CKMove", {{"OutStoreNo", "S1"}, {"InStoreNo", "S1"}}, "调出仓库与调入仓库不能相同！"},
        {"frmCKMove", "CKMove", {{"OutStoreNo", "S1"}}, "【调入仓库】不能为空！"},
        {"frmCKMove", "CKMove", {{"OutStoreNo", "S1"}, {"InStoreNo", "S2"}}, ""},
        {"frmCKLose", "CKLose", {}, "【仓库】不能为空！"},
        {"frmCKLose", "CKLose", {{"StoreNo", "S1"}}, ""},
        {"frmCKOtherInOut", "CKOtherInOut", {{"InOutFlag", 0}, {"StoreNo", "S1"}}, "【收发货类型】不能为空！"},
        {"frmSCTakeMaterial", "SCTakeMaterial", {{"StoreNo", "S1"}}, "【部门车间】不能为空！"},
    };
    for (const KindRuleCase& c : cases) {
        const DocumentKind& kind = *FindDocumentKind(QString::fromLatin1(c.module));
        DocumentStore store(withNumbering(0), kind);
        DataSet header, lines;
        store.open({}, header, lines);
        header.append();
        header.setValue("OrderDate", QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        for (const auto& [field, value] : c.header)
            header.setValue(field, value);
        header.post();
        lines.append();
        lines.setValue("SerialNo", 1);
        lines.setValue("GoodsNo", "G1");
        lines.setValue("Quantity", 1);
        lines.post();
        const auto counter = [&] {
            return ScalarQuery(db(), "select concat_ws('/', OrderNo, BillDate) from JBBill where BillName = ?",
                               {kind.counter}).toString();
        };
        const QString drawn = counter();
        const StoreResult r = store.save(header, lines, true);
        const QString table = QString::fromLatin1(c.table);
        if (*c.refusal) {
            EXPECT_FALSE(r.ok) << c.module;
            EXPECT_EQ(r.text, QString::fromUtf8(c.refusal)) << c.module;
            EXPECT_EQ(count("select count(*) from " + table), 0) << c.module;
            EXPECT_EQ(counter(), drawn) << c.module << ": no number is used";
        } else {
            EXPECT_TRUE(r.ok) << c.module << " " << qPrintable(r.text);
            EXPECT_EQ(count("select count(*) from " + table + " where OrderNo = ?", {r.orderNo}), 1) << c.module;
            ExecPlain(db(), "delete from " + table + "Detail; delete from " + table);
        }
    }
}

TEST_F(DocumentStoreTest, TypedDuplicateNumber)
{
    DocumentStore store(withNumbering(2), Receipts());
    DataSet header, lines;
    store.open({}, header, lines);
    fill(header, lines, "MY-1");
    ASSERT_TRUE(store.save(header, lines, true).ok);
    DataSet again, againLines;
    store.open({}, again, againLines);
    fill(again, againLines, "MY-1");
    const StoreResult r = store.save(again, againLines, true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, QStringLiteral("保存失败！出错原因：【单号】已存在."));
    EXPECT_EQ(count("select count(*) from CKJHCheckDetail"), 2);
}

TEST_F(DocumentStoreTest, TwoLinesOfOneNumberNameTheLine)
{
    DocumentStore store(withNumbering(2), Receipts());
    DataSet header, lines;
    store.open({}, header, lines);
    fill(header, lines, "MY-2");
    lines.last();
    lines.edit();
    lines.setValue("SerialNo", 1);
    lines.post();
    const StoreResult r = store.save(header, lines, true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, QStringLiteral("保存失败！出错原因：【行号】1已存在"));
    EXPECT_EQ(count("select count(*) from CKJHCheck"), 0);
}

TEST_F(DocumentStoreTest, EditDeleteAndTheAuditedDocument)
{
    DocumentStore store(withNumbering(2), Receipts());
    DataSet header, lines;
    store.open({}, header, lines);
    fill(header, lines, "E-1");
    ASSERT_TRUE(store.save(header, lines, true).ok);

    store.open("E-1", header, lines);
    lines.first();
    lines.edit();
    lines.setValue("Quantity", 9);
    lines.post();
    lines.last();
    lines.deleteRecord();
    const StoreResult edited = store.save(header, lines, false);
    ASSERT_TRUE(edited.ok) << qPrintable(edited.text);
    EXPECT_EQ(ScalarQuery(db(), "select string_agg(GoodsNo || ':' || Quantity::float8, ',') from CKJHCheckDetail").toString(),
              "G1:9");

    ASSERT_TRUE(PostingService(withNumbering(2)).audit(Receipts(), "E-1").ok);
    store.open("E-1", header, lines);
    EXPECT_EQ(store.save(header, lines, false).text, QStringLiteral("该单已审核，不能修改或者删除。"));
    EXPECT_EQ(store.remove("E-1").text, QStringLiteral("该单已审核，不能修改或者删除。"));
    EXPECT_EQ(count("select count(*) from CKJHCheckDetail"), 1);

    ExecPlain(db(), "insert into CKJHCheck (OrderNo) values ('E-2'); "
                    "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo) values ('E-2', 1, 'G1')");
    ASSERT_TRUE(store.remove("E-2").ok);
    EXPECT_EQ(count("select count(*) from CKJHCheck where OrderNo = 'E-2'"), 0);
    EXPECT_EQ(count("select count(*) from CKJHCheckDetail where OrderNo = 'E-2'"), 0);
}

TEST_F(DocumentStoreTest, CopyIsANewUnauditedDocumentInMemory)
{
    DocumentStore store(withNumbering(0), Receipts());
    DataSet header, lines;
    store.open({}, header, lines);
    fill(header, lines);
    const QString no = store.save(header, lines, true).orderNo;
    ASSERT_TRUE(PostingService(withNumbering(0)).audit(Receipts(), no).ok);
    store.open(no, header, lines);

    DataSet copyHeader, copyLines;
    DocumentStore::copy(header, lines, copyHeader, copyLines);
    EXPECT_EQ(copyHeader.recordCount(), 1);
    EXPECT_TRUE(copyHeader.value("OrderNo").isNull());
    EXPECT_EQ(copyHeader.value("CheckFlag").toInt(), 0);
    EXPECT_TRUE(copyHeader.value("CheckMan").isNull());
    EXPECT_EQ(copyHeader.value("StoreNo").toString(), "S1");
    EXPECT_EQ(copyLines.recordCount(), 2);
    EXPECT_EQ(copyLines.pendingChangeCount(), 2);
    EXPECT_EQ(count("select count(*) from CKJHCheck"), 1);   // nothing written yet
    EXPECT_EQ(header.value("OrderNo").toString(), no);       // the original is untouched

    const StoreResult saved = store.save(copyHeader, copyLines, true);
    ASSERT_TRUE(saved.ok) << qPrintable(saved.text);
    EXPECT_NE(saved.orderNo, no);
    EXPECT_EQ(count("select count(*) from CKJHCheckDetail where OrderNo = ?", {saved.orderNo}), 2);
}

// Lines the client does not hold as the server stores them are read back after the
// save: lines out of the order of their numbers, lines of a structure of their own.
TEST_F(DocumentStoreTest, LinesNotHeldAsStoredAreReadBack)
{
    DocumentStore store(withNumbering(0), Receipts());
    const int tableColumns = count("select count(*) from information_schema.columns where table_name = 'ckjhcheckdetail'");
    {
        DataSet header, lines;
        store.open({}, header, lines);
        fill(header, lines);
        lines.setRecNo(1);
        lines.deleteRecord();   // the blank line: G1 (1) and G2 (3) are left
        lines.first();
        lines.insert();
        lines.setValue("SerialNo", 9);
        lines.setValue("GoodsNo", "G2");
        lines.post();
        const StoreResult saved = store.save(header, lines, true);
        ASSERT_TRUE(saved.ok) << qPrintable(saved.text);
        ASSERT_EQ(lines.recordCount(), 3);
        EXPECT_EQ(lines.value("SerialNo").toInt(), 1);
        lines.last();
        EXPECT_EQ(lines.value("SerialNo").toInt(), 9);
        EXPECT_EQ(lines.value("OrderNo").toString(), saved.orderNo);
        EXPECT_FALSE(lines.hasPendingChanges());
    }
    {
        DataSet header, dummy, lines;
        store.open({}, header, dummy);
        fill(header, dummy);
        lines.addField("SerialNo", FieldKind::Integer);
        lines.addField("GoodsNo", FieldKind::Text, 20);
        lines.addField("Quantity", FieldKind::Decimal, 18, 2);
        lines.createDataSet();
        lines.append();
        lines.setValue("SerialNo", 1);
        lines.setValue("GoodsNo", "G2");
        lines.setValue("Quantity", "1.25");
        lines.post();
        const StoreResult saved = store.save(header, lines, true);
        ASSERT_TRUE(saved.ok) << qPrintable(saved.text);
        ASSERT_EQ(lines.recordCount(), 1);
        EXPECT_EQ(lines.fieldCount(), tableColumns);
        EXPECT_EQ(lines.value("Quantity").value<Decimal>().toString(), "1.2500");
        EXPECT_EQ(lines.value("OrderNo").toString(), saved.orderNo);
    }
}

// Copies saved for a caller that reads the stored document itself are left as they
// were written, whatever their structure: nothing is read back into them.
TEST_F(DocumentStoreTest, CopiesSavedWithoutShowingTheStoredDocumentAreLeftAsWritten)
{
    DocumentStore store(withNumbering(0), Receipts());
    for (const bool heldAsStored : {true, false}) {
        DataSet header, lines;
        store.open({}, header, lines);
        fill(header, lines);
        if (!heldAsStored) {
            lines.setRecNo(0);
            lines.edit();
            lines.setValue("SerialNo", 7);   // out of the order of the numbers
            lines.post();
        }
        const int shown = lines.recordCount();
        const StoreResult saved = store.save(header, lines, true, false);
        ASSERT_TRUE(saved.ok) << qPrintable(saved.text);
        EXPECT_TRUE(header.value("OrderNo").isNull()) << heldAsStored;
        EXPECT_EQ(lines.recordCount(), shown) << heldAsStored;   // the blank line is still there
        EXPECT_TRUE(lines.hasPendingChanges()) << heldAsStored;
        EXPECT_EQ(count("select count(*) from CKJHCheckDetail where OrderNo = ?", {saved.orderNo}), 2) << heldAsStored;
    }
}

TEST_F(DocumentStoreTest, NavigationInTextOrderOfNumbers)
{
    ExecPlain(db(), "insert into CKJHCheck (OrderNo) values ('CG2'), ('CG10'), ('CG1')");
    DocumentStore store(withNumbering(0), Receipts());
    struct Case { DocumentMove move; const char* from; const char* to; };
    const Case cases[] = {
        {DocumentMove::First, "", "CG1"},     {DocumentMove::Last, "", "CG2"},
        {DocumentMove::Next, "CG1", "CG10"},  {DocumentMove::Next, "CG10", "CG2"},
        {DocumentMove::Next, "CG2", ""},      {DocumentMove::Prior, "CG10", "CG1"},
        {DocumentMove::Prior, "CG1", ""},     {DocumentMove::Prior, "CG11", "CG10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.navigate(c.move, c.from), QString::fromLatin1(c.to)) << c.from << " " << int(c.move);
}

} // namespace

namespace {

// A kind of its own over lines of every sort of column: numbers of fixed and of free
// scale, a text, a time and a flag.
class LineColumnsTest : public EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G1', 'g1', 'one'), ('G2', 'g2', 'two');"
                        "create table TLcHead (OrderNo varchar(30) not null primary key, CheckFlag smallint default 0);"
                        "create table TLcLine (OrderNo varchar(30) not null, SerialNo integer not null, "
                        "GoodsNo varchar(20) not null references JBGoods (GoodsNo), Qty numeric(18,4), Free numeric, "
                        "Memo varchar(50), Stamp timestamp, Flag boolean, primary key (OrderNo, SerialNo));"
                        // The probe kind's module is in the catalogue, as every module a save checks.
                        "insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain, SerialNo) "
                        "select max(ModuleId) + 1, 'frmTLc', 'probe', 1, max(ModuleId) + 1 from XTModule");
        kind_.moduleNo = QStringLiteral("frmTLc");
        kind_.headerTable = QStringLiteral("TLcHead");
        kind_.lineTable = QStringLiteral("TLcLine");
    }
    // Saves lines given as (SerialNo, GoodsNo, Qty, Free, Memo, Stamp, Flag) under number no.
    StoreResult save(const QString& no, const QVector<QVariantList>& given, bool isNew, DataSet& header, DataSet& lines)
    {
        Session s = session();
        s.options.getBillType = kBillNoManual;
        DocumentStore store(s, kind_);
        if (isNew) {
            store.open({}, header, lines);
            header.append();
            header.setValue("OrderNo", no);
            header.post();
        }
        const char* const fields[] = {"SerialNo", "GoodsNo", "Qty", "Free", "Memo", "Stamp", "Flag"};
        for (int r = 0; r < given.size(); ++r) {
            if (r < lines.recordCount()) {
                lines.setRecNo(r);
                lines.edit();
            } else {
                lines.append();
            }
            for (int f = 0; f < given.at(r).size(); ++f)
                lines.setValue(QLatin1String(fields[f]), given.at(r).at(f));
            lines.post();
        }
        return store.save(header, lines, isNew);
    }
    QStringList stored(const QString& no)
    {
        QStringList out;
        QSqlQuery q = ExecQuery(db(), "select SerialNo, GoodsNo, Qty::text, coalesce(Free::text, '-'), coalesce(Memo, '-'), "
                                      "coalesce(to_char(Stamp, 'YYYY-MM-DD HH24:MI'), '-'), coalesce(Flag::text, '-') "
                                      "from TLcLine where OrderNo = ? order by SerialNo",
                                {no});
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 7; ++i)
                cells << q.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    DocumentKind kind_;
};

struct LineColumnsCase {
    const char* name;
    QVector<QVariantList> lines;
    QStringList stored;   // empty: the save is refused and stores nothing
};

class LineColumns : public LineColumnsTest, public ::testing::WithParamInterface<LineColumnsCase> {};

const QDateTime kLcStamp(QDate(2026, 12, 13), QTime(9, 30));

// Each line stored with every value as given, whether a column holds one value on every
// line or not; a number of free scale keeps its scale ("1.50"), one of fixed scale
// takes the column's ("2.0000").
TEST_P(LineColumns, LinesAreStoredAsGiven)
{
    const LineColumnsCase& c = GetParam();
    DataSet header, lines;
    const StoreResult r = save(QStringLiteral("LC-1"), c.lines, true, header, lines);
    EXPECT_EQ(r.ok, !c.stored.isEmpty()) << r.text.toStdString();
    EXPECT_EQ(stored(QStringLiteral("LC-1")), c.stored);
    if (!r.ok) {
        EXPECT_EQ(ScalarQuery(db(), "select count(*) from TLcHead").toInt(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LineColumns, ::testing::Values(
    LineColumnsCase{"one_line", {{1, "G1", "1.5", "2.50", "it's \"q\" \\", kLcStamp, true}},
                    {"1|G1|1.5000|2.50|it's \"q\" \\|2026-12-13 09:30|true"}},
    LineColumnsCase{"columns_alike_and_apart",
                    {{1, "G1", "2", "1.5", QVariant(), kLcStamp, QVariant()},
                     {2, "G1", "2", "1.50", QVariant(), kLcStamp, true},
                     {3, "G1", "2", "1.5", QVariant(), kLcStamp, false}},
                    {"1|G1|2.0000|1.5|-|2026-12-13 09:30|-", "2|G1|2.0000|1.50|-|2026-12-13 09:30|true",
                     "3|G1|2.0000|1.5|-|2026-12-13 09:30|false"}},
    LineColumnsCase{"every_column_apart",
                    {{1, "G1", "-1.25", "0", "a", kLcStamp, true},
                     {2, "G2", "3", "10", "b", kLcStamp.addDays(1), false}},
                    {"1|G1|-1.2500|0|a|2026-12-13 09:30|true", "2|G2|3.0000|10|b|2026-12-14 09:30|false"}},
    LineColumnsCase{"lines_alike_in_every_column",
                    {{1, "G1", "2", "1", "m", kLcStamp, true}, {1, "G1", "2", "1", "m", kLcStamp, true}}, {}},
    LineColumnsCase{"goods_missing", {{1, "G1", "1", "1", QVariant(), kLcStamp, true}, {2, "NO", "1", "1", QVariant(), kLcStamp, true}},
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Saved again over the stored lines: a column of one value that now differs, a line
// gone, a line added.
TEST_F(LineColumnsTest, StoredLinesSavedAgainByDifference)
{
    DataSet header, lines;
    ASSERT_TRUE(save(QStringLiteral("LC-2"),
                     {{1, "G1", "2", "1", QVariant(), kLcStamp, true}, {2, "G1", "2", "1", QVariant(), kLcStamp, true},
                      {3, "G2", "2", "1", QVariant(), kLcStamp, true}},
                     true, header, lines)
                    .ok);
    lines.setRecNo(2);
    lines.deleteRecord();
    const StoreResult r = save(QStringLiteral("LC-2"),
                               {{1, "G1", "2", "1", QVariant(), kLcStamp, true}, {2, "G1", "5", "1", "x", kLcStamp, true},
                                {4, "G2", "2", "1", QVariant(), kLcStamp, true}},
                               false, header, lines);
    ASSERT_TRUE(r.ok) << r.text.toStdString();
    EXPECT_EQ(stored(QStringLiteral("LC-2")),
              (QStringList{"1|G1|2.0000|1|-|2026-12-13 09:30|true", "2|G1|5.0000|1|x|2026-12-13 09:30|true",
                           "4|G2|2.0000|1|-|2026-12-13 09:30|true"}));
}

} // namespace
