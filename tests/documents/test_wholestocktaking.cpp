// The whole stock-taking and its count entries over a fresh account set with
// negative stock refused: goods A (cost 2.5), B (cost 4), C (cost 1), D (no cost),
// store S holding A 10 and B 4, store T holding A 7.
#include "DataSet.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/PostingService.h"
#include "posting/StockTaking.h"
#include "posting/WholeStockTaking.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

// The name must be one FindDocumentKind knows, because its result is dereferenced at once. The
// kind is then held by reference, not copied.
const DocumentKind& WholeKind()
{
    return *FindDocumentKind(QStringLiteral("frmCKAllCheck"));
}

const DocumentKind& EntryKind()
{
    return *FindDocumentKind(QStringLiteral("frmCKInputCheck"));
}

// The quantity is kept as text and cast to numeric by the insert, so a count such as 2.5 reaches
// the database without passing through a binary floating-point number.
struct WholeEntryLine {
    const char* goods;
    const char* quantity;
};

class WholeStockTaking : public EngineAccountSetTest {
protected:
    // The rows are chosen for what they leave out: C and D have no stock row in S, so they can
    // turn up as counted but not listed, and A's 7 in T would show in a result if the store were
    // not filtered.
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) values "
                        "('A', 'a', 'goods A', 2.5), ('B', 'b', 'goods B', 4), ('C', 'c', 'goods C', 1), "
                        "('D', 'd', 'goods D', null);"
                        "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S', 's', 'store S'), "
                        "('T', 't', 'store T');"
                        "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S', 10), ('B', 'S', 4), "
                        "('A', 'T', 7)");
    }
    // Works on a copy, so the fixture's session stays as it was. With minusStorage off, a posting
    // that would take stock below zero is refused, which the refused audit relies on; the operator
    // name is the one later expected in CheckMan.
    Session desk() const
    {
        Session s = session();
        s.operatorName = QStringLiteral("keeper");
        s.options.minusStorage = false;
        return s;
    }
    // "开始盘点" on store and a save: the new document's number.
    QString startCount(const QString& store)
    {
        // An empty number opens a document with no rows yet. The header is appended and posted
        // before the lines are filled, and the number comes from the save, so callers must use the
        // returned one.
        DataSet header, lines;
        DocumentStore documents(desk(), WholeKind());
        documents.open(QString(), header, lines);
        header.append();
        header.setValue(QStringLiteral("OrderDate"), QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        header.setValue(QStringLiteral("Operator"), QStringLiteral("keeper"));
        header.setValue(QStringLiteral("StoreNo"), store);
        header.post();
        FillWholeCountLines(db(), store, lines);
        const StoreResult r = documents.save(header, lines, true);
        // EXPECT and not ASSERT: a fatal assertion returns without a value and cannot stand in a
        // function that returns a QString. After a failed save the test therefore goes on with
        // whatever number the result holds.
        EXPECT_TRUE(r.ok) << r.text.toStdString();
        return r.orderNo;
    }
    // Writes a count entry straight into its tables. checkFlag 1 makes it count as audited without
    // any posting run, and wholeNo ties it to its stock-taking. The entry's store is S in every
    // case.
    void entry(const QString& no, const QString& wholeNo, int checkFlag, const QList<WholeEntryLine>& lines)
    {
        ExecQuery(db(),
                  "insert into CKSaveCheck (OrderNo, OrderDate, WholeOrderNo, StoreNo, CheckFlag) "
                  "values (?, now(), ?, 'S', ?)",
                  {no, wholeNo, checkFlag});
        int serial = 0;
        for (const WholeEntryLine& l : lines)
            ExecQuery(db(),
                      "insert into CKSaveCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity) "
                      "values (?, ?, ?, cast(? as numeric))",
                      {no, ++serial, QString::fromLatin1(l.goods), QString::fromLatin1(l.quantity)});
    }
    // The document as its window opens it: the lines through their module statement,
    // with the goods' names and codes.
    void open(const QString& no, DataSet& header, DataSet& lines)
    {
        // The store's open fills the header; the lines it reads are closed again below and read by
        // the other statement, because the tests need GoodsName, which that statement supplies.
        DocumentStore(desk(), WholeKind()).open(no, header, lines);
        // The stored statement keeps %s where its condition belongs. A placeholder is put there,
        // so the number is bound and not spliced into the text. One value is bound, so this holds
        // for a statement with a single %s, and its end must allow an "order by" to follow.
        const QString sql = ScalarQuery(db(), "select DataSql from XTSqlData where DataNo = 'SQLCKWholeCheckDetail'").toString();
        lines.close();
        lines.open(db(), QString(sql).replace(QStringLiteral("%s"), QStringLiteral("a.OrderNo = ?")) + " order by SerialNo",
                   {no});
    }
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        // A missing row and a stored null both come back as "null", so an expected "null" does not
        // tell the two apart.
        const QVariant v = ScalarQuery(db(), sql, values);
        if (!v.isValid() || v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        // Numbers lose their trailing zeros, so a stored -16.50 compares as "-16.5"; a value that
        // does not convert, such as the operator's name, is returned as its plain text.
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    QString stock(const char* goods, const char* store)
    {
        // The sum with coalesce gives 0 where no row exists, so a goods without a stock row and
        // one with a row of 0 read alike. C in S is "0" before its first posting and after it is
        // taken back.
        return scalar("select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = ? and StoreNo = ?",
                      {QString::fromLatin1(goods), QString::fromLatin1(store)});
    }
    // "goods:book/counted/difference/CKPrice/CKAmount" of every line, in line order.
    static QStringList describe(const DataSet& lines)
    {
        // Null is kept apart from 0 because the two differ here: a line not yet counted has a null
        // RealQuantity, a line counted as nothing has 0. Scale is dropped, so 2.5000 reads "2.5".
        auto text = [&](int r, const char* f) {
            const QVariant v = lines.valueAt(r, lines.fieldIndex(QLatin1String(f)));
            if (v.isNull())
                return QStringLiteral("null");
            return Decimal::fromVariant(v).normalized().toNormalizedString();
        };
        QStringList out;
        for (int r = 0; r < lines.recordCount(); ++r)
            out << lines.valueAt(r, lines.fieldIndex(QStringLiteral("GoodsNo"))).toString() + QLatin1Char(':')
                       + text(r, "AccountQuantity") + QLatin1Char('/') + text(r, "RealQuantity") + QLatin1Char('/')
                       + text(r, "Quantity") + QLatin1Char('/') + text(r, "CKPrice") + QLatin1Char('/')
                       + text(r, "CKAmount");
        return out;
    }
    QStringList storedLines(const QString& no)
    {
        // Reads into data sets of its own, so the result is what the database holds, whatever
        // unsaved changes the caller's lines carry.
        DataSet header, lines;
        open(no, header, lines);
        return describe(lines);
    }
};

TEST_F(WholeStockTaking, StartCountListsEveryStockRowOfTheStoreWithItsBookQuantity)
{
    // A zero row, a negative row and a goods without cost are listed too; the other
    // store's rows are not.
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('C', 'S', 0), ('D', 'S', -3)");
    DataSet header, lines;
    open(QString(), header, lines);
    lines.append();   // a blank line of an entry window: replaced
    lines.post();
    // The last argument is the first serial number and the result is the number of lines filled:
    // four goods from 5 on give 5 to 8. The blank line neither survives nor uses up a number.
    EXPECT_EQ(FillWholeCountLines(db(), QStringLiteral("S"), lines, 5), 4);
    // Nothing is counted yet, so RealQuantity and CKAmount are null while the difference is
    // already 0. D has no cost and is given the price 0, not null.
    EXPECT_EQ(describe(lines), (QStringList{"A:10/null/0/2.5/null", "B:4/null/0/4/null", "C:0/null/0/1/null",
                                            "D:-3/null/0/0/null"}));
    QStringList serials, names;
    for (int r = 0; r < lines.recordCount(); ++r) {
        serials << lines.valueAt(r, lines.fieldIndex(QStringLiteral("SerialNo"))).toString();
        names << lines.valueAt(r, lines.fieldIndex(QStringLiteral("GoodsName"))).toString();
    }
    EXPECT_EQ(serials, (QStringList{"5", "6", "7", "8"}));
    EXPECT_EQ(names, (QStringList{"goods A", "goods B", "goods C", "goods D"}));
}

// Every cell of every line as text, a number with its scale ("2.5000").
QStringList Cells(const DataSet& lines)
{
    // Stricter than describe: it covers every field and keeps each number's scale, so a line held
    // in memory as 12 would not match a stored 12.0000.
    QStringList out;
    for (int r = 0; r < lines.recordCount(); ++r) {
        QStringList row;
        for (int f = 0; f < lines.fieldCount(); ++f) {
            const QVariant v = lines.valueAt(r, f);
            // Field names as the data set looks them up: without case.
            row << lines.fieldDef(f).name.toLower() + QLatin1Char('=')
                       + (v.isNull() ? QStringLiteral("null") : IsDecimalVariant(v) ? v.value<Decimal>().toString() : v.toString());
        }
        out << row.join(QLatin1Char(' '));
    }
    return out;
}

// The save of a started stock-taking does not read its lines back: they stay where
// they are, numbered, unchanged, and hold exactly what a reading of the stored
// document gives.
TEST_F(WholeStockTaking, SavedStartKeepsItsLinesAsStoredWithoutReadingThemBack)
{
    // Values whose scale shows: a cost with six decimals, a fractional stock and a unit quantity.
    // A rounding or a scale that differed between the lines in memory and the stored ones would
    // make the cell comparison fail.
    ExecPlain(db(), "update JBGoods set CostPrice = 1.123456, BigUnitQty = 12 where GoodsNo = 'A';"
                    "update CKCurrStore set Quantity = 10.5 where GoodsNo = 'A' and StoreNo = 'S'");
    DocumentStore documents(desk(), WholeKind());
    DataSet header, lines;
    documents.open(QString(), header, lines);
    header.append();
    header.setValue(QStringLiteral("OrderDate"), QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    header.setValue(QStringLiteral("StoreNo"), QStringLiteral("S"));
    header.post();
    ASSERT_EQ(FillWholeCountLines(db(), QStringLiteral("S"), lines), 2);
    lines.last();
    // Taken before the save, on the last of the two lines, so that going back to it afterwards
    // proves the row outlived the save.
    const Bookmark second = lines.bookmark();
    const StoreResult r = documents.save(header, lines, true);
    ASSERT_TRUE(r.ok) << r.text.toStdString();

    EXPECT_TRUE(lines.gotoBookmark(second));   // the same rows, not rows read anew
    // Record numbers start at 0 here, so the second line is 1.
    EXPECT_EQ(lines.recNo(), 1);
    lines.first();
    EXPECT_EQ(lines.recNo(), 0);
    // The save must leave the lines marked as stored; changes still pending would mean that they
    // differ from the database or are due to be written again.
    EXPECT_FALSE(lines.hasPendingChanges());
    EXPECT_EQ(header.value(QStringLiteral("OrderNo")).toString(), r.orderNo);
    // Opened through the store like the lines above, not through the fixture's open, so both sides
    // have the same fields and can be compared cell by cell.
    DataSet storedHeader, stored;
    documents.open(r.orderNo, storedHeader, stored);
    EXPECT_EQ(Cells(lines), Cells(stored));
    // No OrderNo was set on the header or the lines by this test, so the number found in the first
    // line was put there by the save.
    EXPECT_TRUE(Cells(lines).first().contains(QStringLiteral("orderno=") + r.orderNo));
    EXPECT_TRUE(Cells(lines).first().contains(QStringLiteral("ckprice=1.123456 ckamount=null bigunitqty=12.0000")))
        << Cells(lines).first().toStdString();
    // Reopened later, it reads the stored document.
    lines.reopen();
    // The lines were first opened for an empty number, so this also shows that reopening now asks
    // for the saved document.
    EXPECT_EQ(Cells(lines), Cells(stored));
}

TEST_F(WholeStockTaking, SummationSetsCountsReportsMissedGoodsAndAppendsExcessGoods)
{
    const QString no = startCount(QStringLiteral("S"));
    entry("E1", no, 1, {{"A", "6"}, {"C", "2"}});
    entry("E2", no, 1, {{"A", "3"}});
    entry("E9", QStringLiteral("other"), 1, {{"B", "99"}});   // another stock-taking's entry
    DataSet header, lines;
    open(no, header, lines);
    const WholeCountSummary s = SumCountEntries(db(), no, QStringLiteral("S"), lines);
    ASSERT_TRUE(s.ok()) << s.refusal.toStdString();
    // A is counted 6 + 3 = 9 against 10, so -1 at 2.5 makes -2.5. B is in no entry of this
    // document and counts as 0: -4 at 4 makes -16. C was not listed, so its book is 0 and 2 at 1
    // makes 2.
    EXPECT_EQ(describe(lines), (QStringList{"A:10/9/-1/2.5/-2.5", "B:4/0/-4/4/-16", "C:0/2/2/1/2"}));
    ASSERT_EQ(s.missed.size(), 1);
    // Positions are counted from 1, as a reader of the list counts lines, while valueAt below
    // takes a row from 0: position 3 is row 2.
    EXPECT_EQ(s.missed[0].position, 2);
    EXPECT_EQ(s.missed[0].goodsName, QStringLiteral("goods B"));
    ASSERT_EQ(s.excess.size(), 1);
    EXPECT_EQ(s.excess[0].position, 3);
    EXPECT_EQ(s.excess[0].goodsName, QStringLiteral("goods C"));
    EXPECT_EQ(lines.valueAt(2, lines.fieldIndex(QStringLiteral("SerialNo"))).toInt(), 3);
    // -2.5 - 16 + 2 = -16.5, given with two decimals.
    EXPECT_EQ(WholeCountAmount(lines).toString(), QStringLiteral("-16.50"));
    // Each item of the list text ends in its own line break, so the two lists can be joined
    // without a separator.
    EXPECT_EQ(WholeCountListText(s.missed) + WholeCountListText(s.excess),
              QStringLiteral("     2     goods B\r\n     3     goods C\r\n"));
    // Summing is not storing: the stored lines are as "开始盘点" left them.
    EXPECT_EQ(storedLines(no), (QStringList{"A:10/null/0/2.5/null", "B:4/null/0/4/null"}));
}

// Goods numbers may hold blanks, colons, digits and characters beyond the basic plane:
// each line still finds the sum of its own goods.
TEST_F(WholeStockTaking, EveryLineFindsItsSumWhateverItsGoodsNumberHolds)
{
    // Numbers that would break a lookup built on separators or lengths: they hold the blank, the
    // colon and digits such a format might use, and the last one begins with the whole of the one
    // before. A character beyond the basic plane is one character to the database but two units in
    // a QString.
    const QStringList odd = {QStringLiteral("a b"), QStringLiteral("1:2"), QStringLiteral("9 3:x"), QStringLiteral("汉字"),
                             QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xF0\x9F\x98\x80:1 2")};
    for (int i = 0; i < odd.size(); ++i) {
        ExecQuery(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values (?, ?, ?)",
                  {odd.at(i), QStringLiteral("n%1").arg(i), QStringLiteral("odd %1").arg(i)});
        ExecQuery(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values (?, 'S', 1)", {odd.at(i)});
    }
    const QString no = startCount(QStringLiteral("S"));
    ExecQuery(db(), "insert into CKSaveCheck (OrderNo, OrderDate, WholeOrderNo, StoreNo, CheckFlag) values "
                    "('E1', now(), ?, 'S', 1), ('E2', now(), ?, 'S', 1)",
              {no, no});
    // One count per odd goods, in the same order. The last goods gets 2.5 here and 3.5 from E2, so
    // its line proves that sums are made across entries: 6 in all, 5 above its book of 1.
    const char* const counts[] = {"1.5", "2", "3", "4", "5", "2.5"};
    for (int i = 0; i < odd.size(); ++i)
        ExecQuery(db(), "insert into CKSaveCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity) values ('E1', ?, ?, cast(? as numeric))",
                  {i + 1, odd.at(i), QString::fromLatin1(counts[i])});
    ExecQuery(db(), "insert into CKSaveCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity) values ('E2', 1, ?, 3.5), ('E2', 2, 'A', 7)",
              {odd.last()});
    DataSet header, lines;
    open(no, header, lines);
    const WholeCountSummary s = SumCountEntries(db(), no, QStringLiteral("S"), lines);
    ASSERT_TRUE(s.ok()) << s.refusal.toStdString();
    // A has only E2's 7 against 10: -3 at 2.5 makes -7.5. B appears in neither entry and is the
    // one goods missed.
    QStringList expected = {"A:10/7/-3/2.5/-7.5", "B:4/0/-4/4/-16"};
    const char* const counted[] = {"1.5/0.5", "2/1", "3/2", "4/3", "5/4", "6/5"};
    // Each odd goods has a book of 1 and no cost, so price and amount are 0 whatever the
    // difference; the first gives 1.5 - 1 = 0.5.
    for (int i = 0; i < odd.size(); ++i)
        expected << odd.at(i) + QStringLiteral(":1/") + QString::fromLatin1(counted[i]) + QStringLiteral("/0/0");
    EXPECT_EQ(describe(lines), expected);
    ASSERT_EQ(s.missed.size(), 1);
    EXPECT_EQ(s.missed[0].goodsName, QStringLiteral("goods B"));
    // Every sum landed on a listed line; none was left over to be appended as a goods of its own.
    EXPECT_TRUE(s.excess.isEmpty());
}

// Several goods counted but not listed: appended in goods-code order whatever order the
// entries name them in, each with its name, its cost (0 without one) and its stock in the
// list's store (not another store's); lines summed twice keep their first summation's sums.
TEST_F(WholeStockTaking, ExcessGoodsAreAppendedInCodeOrderWithTheirStoreStock)
{
    // The count must start before the stock rows below are added. Were D's row in S there already,
    // D would be listed from the start and not be an excess goods.
    const QString no = startCount(QStringLiteral("S"));
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('D', 'S', 3), ('C', 'T', 5)");
    entry("E1", no, 1, {{"D", "1"}, {"A", "10"}, {"C", "2"}, {"B", "1"}});
    entry("E2", no, 1, {{"D", "4"}});
    DataSet header, lines;
    open(no, header, lines);
    const WholeCountSummary s = SumCountEntries(db(), no, QStringLiteral("S"), lines);
    ASSERT_TRUE(s.ok()) << s.refusal.toStdString();
    EXPECT_TRUE(s.missed.isEmpty());
    ASSERT_EQ(s.excess.size(), 2);
    EXPECT_EQ(WholeCountListText(s.excess), QStringLiteral("     3     goods C\r\n     4     goods D\r\n"));
    // A's count equals its book, so its difference is 0 but it is not missed. D sums to 1 + 4 = 5
    // against the 3 now in S. C's book is 0 because its 5 lie in T.
    const QStringList summed{"A:10/10/0/2.5/0", "B:4/1/-3/4/-12", "C:0/2/2/1/2", "D:3/5/2/0/0"};
    EXPECT_EQ(describe(lines), summed);
    EXPECT_EQ(lines.valueAt(3, lines.fieldIndex(QStringLiteral("SerialNo"))).toInt(), 4);
    EXPECT_EQ(lines.pendingChangeCount(), 4);   // two lines changed, two appended
    // A second summation over the lines now shown finds nothing new to append.
    const WholeCountSummary again = SumCountEntries(db(), no, QStringLiteral("S"), lines);
    ASSERT_TRUE(again.ok());
    // C and D are ordinary lines by now, so their sums find them there. Sums are set and not added
    // to what a line already shows, so the lines stay the same.
    EXPECT_TRUE(again.excess.isEmpty());
    EXPECT_EQ(describe(lines), summed);
}

// Each pair in entries is one count entry with its own flag, so a case can mix audited and
// unaudited ones.
struct WholeRefusalCase {
    const char* name;
    QList<std::pair<int, QList<WholeEntryLine>>> entries;   // CheckFlag, lines
    const char* refusal;
};

TEST_F(WholeStockTaking, SummationIsRefusedWithoutAuditedEntriesOrWithAnEntryNotAudited)
{
    // An entry that is not audited does not count as found: alone it gives the same text as no
    // entry at all. The request to audit first appears only when an audited entry stands beside an
    // unaudited one.
    const WholeRefusalCase cases[] = {
        {"no entry", {}, "没有找到该单的盘点数录入单（方法二），请先录入盘点数据！"},
        {"only unaudited", {{0, {{"A", "1"}}}}, "没有找到该单的盘点数录入单（方法二），请先录入盘点数据！"},
        {"one unaudited", {{1, {{"A", "9"}}}, {0, {{"B", "1"}}}}, "该单的盘点数录入单（方法二）有单据未审核，请先审核！"},
    };
    for (const WholeRefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one database, so each starts a stock-taking of its own; entries left by
        // an earlier case belong to another number and do not affect it.
        const QString no = startCount(QStringLiteral("S"));
        int n = 0;
        // Built from the document's number and a counter, so entry numbers do not collide between
        // cases.
        for (const auto& [flag, entryLines] : c.entries)
            entry(no + QStringLiteral("-") + QString::number(++n), no, flag, entryLines);
        DataSet header, lines;
        open(no, header, lines);
        const QStringList before = describe(lines);
        const WholeCountSummary s = SumCountEntries(db(), no, QStringLiteral("S"), lines);
        EXPECT_EQ(s.refusal, QString::fromUtf8(c.refusal));
        EXPECT_EQ(describe(lines), before);
        EXPECT_TRUE(s.missed.isEmpty() && s.excess.isEmpty());
    }
}

TEST_F(WholeStockTaking, AuditStoresTheSummedLinesAndPostsTheDifferencesUnAuditTakesThemOut)
{
    const QString no = startCount(QStringLiteral("S"));
    entry("E1", no, 1, {{"A", "6"}, {"C", "2"}});
    entry("E2", no, 1, {{"A", "3"}});
    DataSet header, lines;
    open(no, header, lines);
    ASSERT_TRUE(SumCountEntries(db(), no, QStringLiteral("S"), lines).ok());
    // Takes the lines as summed in memory; nothing has saved them before this call, so the stored
    // lines checked next were written by the audit itself.
    const PostingResult r = AuditWholeStockTaking(desk(), header, lines);
    ASSERT_TRUE(r.ok) << r.text.toStdString();

    const QStringList summed{"A:10/9/-1/2.5/-2.5", "B:4/0/-4/4/-16", "C:0/2/2/1/2"};
    EXPECT_EQ(storedLines(no), summed);
    // Stock moves by the difference: 10 - 1 = 9 for A, 4 - 4 = 0 for B, and 0 + 2 = 2 for C, which
    // had no stock row in S.
    EXPECT_EQ(stock("A", "S"), "9");
    EXPECT_EQ(stock("B", "S"), "0");
    EXPECT_EQ(stock("C", "S"), "2");
    EXPECT_EQ(stock("A", "T"), "7");
    EXPECT_EQ(scalar("select Amount from CKWholeCheck where OrderNo = ?", {no}), "-16.5");
    EXPECT_EQ(scalar("select CheckFlag from CKWholeCheck where OrderNo = ?", {no}), "1");
    EXPECT_EQ(scalar("select CheckMan from CKWholeCheck where OrderNo = ?", {no}), "keeper");
    EXPECT_NE(scalar("select EndTime from CKWholeCheck where OrderNo = ?", {no}), "null");

    // A second audit is refused and posts nothing.
    open(no, header, lines);
    // The header and lines were read again first, so the refusal is tried on the document as now
    // stored, with its audit on it.
    EXPECT_EQ(AuditWholeStockTaking(desk(), header, lines).text, QStringLiteral("该单已审核，不能再次审核。"));
    EXPECT_EQ(stock("A", "S"), "9");

    // Taking back goes through the general service with the stock-taking steps. It reverses the
    // stock and clears the flag and end time, but leaves the summed lines stored.
    const PostingResult u = PostingService(desk()).unAudit(WholeKind(), no, StockTakingSteps());
    ASSERT_TRUE(u.ok) << u.text.toStdString();
    EXPECT_EQ(stock("A", "S"), "10");
    EXPECT_EQ(stock("B", "S"), "4");
    EXPECT_EQ(stock("C", "S"), "0");
    EXPECT_EQ(storedLines(no), summed);
    // A null flag and a 0 both stand for not audited here, so the check accepts either.
    EXPECT_EQ(scalar("select coalesce(CheckFlag, 0) from CKWholeCheck where OrderNo = ?", {no}), "0");
    EXPECT_EQ(scalar("select EndTime from CKWholeCheck where OrderNo = ?", {no}), "null");
    // The count entries stay audited.
    EXPECT_EQ(scalar("select count(*) from CKSaveCheck where WholeOrderNo = ? and CheckFlag = 1", {no}), "2");
}

TEST_F(WholeStockTaking, RefusedAuditLeavesStoredLinesHeaderAndStockUnchanged)
{
    const QString no = startCount(QStringLiteral("S"));
    entry("E1", no, 1, {{"A", "9"}, {"C", "2"}});   // B missed: −4 on a book of 4
    // B's stock moved after the list was made: −4 would take it below zero.
    ExecPlain(db(), "update CKCurrStore set Quantity = 1 where GoodsNo = 'B' and StoreNo = 'S'");
    // Taken after B's stock was changed. The line still carries the book of 4 from when the list
    // was made, so the difference stays -4 and the posting would leave 1 - 4 = -3.
    const QStringList before = storedLines(no);
    const QString amountBefore = scalar("select Amount from CKWholeCheck where OrderNo = ?", {no});
    DataSet header, lines;
    open(no, header, lines);
    // The summation succeeds despite the moved stock; the refusal comes from the audit alone.
    ASSERT_TRUE(SumCountEntries(db(), no, QStringLiteral("S"), lines).ok());
    const PostingResult r = AuditWholeStockTaking(desk(), header, lines);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.text.contains(QStringLiteral("goods B"))) << r.text.toStdString();
    // The audit had the summed lines to store, yet the database still shows the uncounted ones:
    // saving and posting stand or fall together.
    EXPECT_EQ(storedLines(no), before);
    EXPECT_EQ(scalar("select Amount from CKWholeCheck where OrderNo = ?", {no}), amountBefore);
    EXPECT_EQ(scalar("select coalesce(CheckFlag, 0) from CKWholeCheck where OrderNo = ?", {no}), "0");
    EXPECT_EQ(scalar("select EndTime from CKWholeCheck where OrderNo = ?", {no}), "null");
    // A's -1 and C's +2 would be possible on their own, so their unchanged stock shows that one
    // short goods holds back the whole document.
    EXPECT_EQ(stock("A", "S"), "10");
    EXPECT_EQ(stock("B", "S"), "1");
    EXPECT_EQ(stock("C", "S"), "0");
}

TEST_F(WholeStockTaking, CountEntryAuditAndUnAuditOnlyStamp)
{
    const QString no = startCount(QStringLiteral("S"));
    entry("E1", no, 0, {{"A", "6"}, {"C", "2"}});
    // An entry's quantities reach stock only through the summation and audit of the whole
    // stock-taking. Posting them here as well would change A and C, which is why both are checked.
    const PostingResult a = PostingService(desk()).audit(EntryKind(), QStringLiteral("E1"), CountEntrySteps());
    ASSERT_TRUE(a.ok) << a.text.toStdString();
    EXPECT_EQ(scalar("select CheckFlag from CKSaveCheck where OrderNo = 'E1'"), "1");
    EXPECT_EQ(scalar("select CheckMan from CKSaveCheck where OrderNo = 'E1'"), "keeper");
    EXPECT_EQ(stock("A", "S"), "10");
    EXPECT_EQ(stock("C", "S"), "0");
    const PostingResult u = PostingService(desk()).unAudit(EntryKind(), QStringLiteral("E1"), CountEntrySteps());
    ASSERT_TRUE(u.ok) << u.text.toStdString();
    // Read without coalesce, so the flag must really be 0 after taking back; a null would read
    // "null" and fail.
    EXPECT_EQ(scalar("select CheckFlag from CKSaveCheck where OrderNo = 'E1'"), "0");
    EXPECT_EQ(stock("A", "S"), "10");
}

} // namespace
