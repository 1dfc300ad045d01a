#include "DataSet.h"
#include "SqlUtil.h"
#include "TestDatabases.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdlib>
#include <cstring>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <gtest/gtest.h>
#include "TestHelpers.h"

namespace {

// Lines of a document as a data set built in code.
struct Line {
    int serial;
    QVariant code;   // null or text
    const char* qty;
};

void MakeLines(DataSet& ds, const QVector<Line>& lines)
{
    ds.addField("SerialNo", FieldKind::Integer);
    ds.addField("GoodsCode", FieldKind::Text, 20);
    ds.addField("Quantity", FieldKind::Decimal, 18, 2);
    ds.addField("BillDate", FieldKind::Date);
    ds.createDataSet();
    for (const Line& l : lines) {
        ds.append();
        ds.setValue("serialno", l.serial);
        ds.setValue("GOODSCODE", l.code);
        ds.setValue("Quantity", QString::fromLatin1(l.qty));
        ds.setValue("BillDate", QDate(2026, 12, l.serial));
        ds.post();
    }
    // As if the rows had been read from a table.
    QVector<Bookmark> all;
    for (int i = 0; i < ds.allRowCount(); ++i)
        all << ds.rowAt(i).id;
    ds.markWritten(all, {});
    ds.first();
}

QVector<int> Serials(DataSet& ds)
{
    QVector<int> out;
    const Bookmark b = ds.bookmark();
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.fieldByName("SerialNo").asInteger();
    ds.gotoBookmark(b);
    return out;
}

const QVector<Line> kLines = {
    {1, QString("A01"), "1.50"}, {2, QVariant(), "2"}, {3, QString(""), "0"},
    {4, QString("b02"), "10.25"}, {5, QString("A03"), "-3"},
};

// ---------------------------------------------------------------- filters

struct FilterCase {
    const char* filter;
    QVector<int> shown;
};
// A failing case names itself.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.filter; }

class DataSetFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(DataSetFilter, ShowsMatchingRows)
{
    DataSet ds;
    MakeLines(ds, kLines);
    ds.setFilter(QString::fromUtf8(GetParam().filter));
    ds.setFiltered(true);
    EXPECT_EQ(Serials(ds), GetParam().shown) << GetParam().filter;
    EXPECT_EQ(ds.recordCount(), GetParam().shown.size());
}

INSTANTIATE_TEST_SUITE_P(Forms, DataSetFilter, ::testing::Values(
    FilterCase{"GoodsCode=Null or GoodsCode=''", {2, 3}},
    FilterCase{"GoodsCode<>Null", {1, 3, 4, 5}},
    FilterCase{"GoodsCode<>Null And GoodsCode<>''", {1, 4, 5}},
    FilterCase{"SerialNo=4", {4}},
    FilterCase{"serialno >= 2 and SERIALNO < 4", {2, 3}},
    FilterCase{"Quantity>1.5", {2, 4}},
    FilterCase{"Quantity<0 or (SerialNo=1 and Quantity=1.5)", {1, 5}},
    FilterCase{"not (Quantity <> 0)", {3}},
    FilterCase{"GoodsCode='a01'", {1}},                 // text ignores case
    FilterCase{"GoodsCode like 'a%'", {1, 5}},
    FilterCase{"GoodsCode like '*0?'", {1, 4, 5}},
    FilterCase{"GoodsCode is null", {2}},
    FilterCase{"GoodsCode is not null and GoodsCode != 'B02'", {1, 3, 5}},
    FilterCase{"BillDate > '2026-12-03'", {4, 5}},
    FilterCase{" 1=1 ", {1, 2, 3, 4, 5}},
    FilterCase{"", {1, 2, 3, 4, 5}},
    FilterCase{"[GoodsCode]='A03'", {5}}));

TEST(DataSet, FilterTextThatCannotBeReadIsRefused)
{
    DataSet ds;
    MakeLines(ds, kLines);
    for (const char* bad : {"GoodsCode=", "NoSuchField=1", "GoodsCode='x", "(SerialNo=1", "SerialNo 1", "a=1;drop"}) {
        EXPECT_THROW(ds.setFilter(QString::fromLatin1(bad)), DataSetError) << bad;
    }
    // A refused filter leaves the previous one in force.
    ds.setFilter("SerialNo=2");
    ds.setFiltered(true);
    EXPECT_THROW(ds.setFilter("SerialNo=="), DataSetError);
    EXPECT_EQ(ds.recordCount(), 1);
}

TEST(DataSet, PostedRowLeavesFilterAndOffRestoresAll)
{
    DataSet ds;
    MakeLines(ds, kLines);
    ds.setFilter("GoodsCode<>Null");
    ds.setFiltered(true);
    ASSERT_TRUE(ds.locate("SerialNo", 4));
    ds.edit();
    ds.setValue("GoodsCode", QVariant());
    EXPECT_EQ(ds.recordCount(), 4);          // still shown while editing
    ds.post();
    EXPECT_EQ(Serials(ds), (QVector<int>{1, 3, 5}));
    ds.setFiltered(false);
    EXPECT_EQ(Serials(ds), (QVector<int>{1, 2, 3, 4, 5}));
}

// ---------------------------------------------------------------- states

TEST(DataSet, EditPostAndCancel)
{
    DataSet ds;
    MakeLines(ds, kLines);
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    EXPECT_THROW(ds.setValue("Quantity", 1), DataSetError);   // browsing

    ds.setRecNo(1);
    ds.edit();
    EXPECT_EQ(ds.state(), DataSet::State::Edit);
    ds.setValue("Quantity", "7.456");
    EXPECT_EQ(ds.fieldByName("Quantity").asDecimal(), D("7.46"));   // rounded to the column's scale
    ds.cancel();
    EXPECT_EQ(ds.fieldByName("Quantity").asDecimal(), D("2"));
    EXPECT_EQ(ds.rowStatus(), DataSet::RowStatus::Unchanged);

    ds.edit();
    ds.fieldByName("Quantity") = D("4").toVariant();
    ds.next();                                              // moving posts
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    ds.prior();
    EXPECT_EQ(ds.fieldByName("Quantity").asString(), "4");
    EXPECT_EQ(ds.value("Quantity").value<Decimal>().toString(), "4.00");   // kept at the column's scale
    EXPECT_EQ(ds.rowStatus(), DataSet::RowStatus::Modified);
    EXPECT_EQ(Decimal::fromVariant(ds.oldValue(ds.fieldIndex("Quantity"))), D("2"));

    // Editing back to the read values makes the row unchanged again.
    ds.edit();
    ds.setValue("Quantity", 2);
    ds.post();
    EXPECT_EQ(ds.rowStatus(), DataSet::RowStatus::Unchanged);
    EXPECT_THROW(ds.setValue("Quantity", "abc"), DataSetError);
}

TEST(DataSet, InsertAppendDeleteAndNavigation)
{
    DataSet ds;
    MakeLines(ds, kLines);
    ds.setRecNo(2);
    ds.insert();
    EXPECT_EQ(ds.state(), DataSet::State::Insert);
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.recordCount(), 6);
    ds.setValue("SerialNo", 9);
    ds.post();
    EXPECT_EQ(Serials(ds), (QVector<int>{1, 2, 9, 3, 4, 5}));

    ds.append();
    ds.cancel();                                   // a cancelled append leaves nothing
    EXPECT_EQ(ds.recordCount(), 6);

    ds.setRecNo(0);
    ds.deleteRecord();
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_EQ(ds.fieldByName("SerialNo").asInteger(), 2);
    ds.last();
    EXPECT_TRUE(ds.eof());
    ds.deleteRecord();
    EXPECT_EQ(ds.fieldByName("SerialNo").asInteger(), 4);
    EXPECT_EQ(Serials(ds), (QVector<int>{2, 9, 3, 4}));

    // next at the end sets eof without moving; prior at the start sets bof.
    ds.last();
    ds.next();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.fieldByName("SerialNo").asInteger(), 4);
    ds.first();
    EXPECT_TRUE(ds.bof());
    ds.prior();
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 0);

    // Pending: 9 inserted, 1 and 5 deleted.
    EXPECT_EQ(ds.pendingChangeCount(), 3);
    ds.cancelUpdates();
    EXPECT_EQ(Serials(ds), (QVector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ds.pendingChangeCount(), 0);
}

TEST(DataSet, UntouchedNewRowIsDiscardedWhenLeft)
{
    DataSet ds;
    MakeLines(ds, kLines);
    // Defaults set while the row is made do not count as a change.
    QObject::connect(&ds, &DataSet::newRecord, [&] { ds.setValue("Quantity", 1); });
    ds.append();
    EXPECT_FALSE(ds.isModified());
    EXPECT_EQ(ds.fieldByName("Quantity").asDecimal(), D("1"));
    ds.first();                                   // leaving it discards it
    EXPECT_EQ(ds.recordCount(), 5);
    ds.append();
    ds.setValue("GoodsCode", "N");
    EXPECT_TRUE(ds.isModified());
    ds.first();                                   // a changed row is posted
    EXPECT_EQ(ds.recordCount(), 6);
    ds.append();
    ds.post();                                    // an explicit post keeps even an untouched row
    EXPECT_EQ(ds.recordCount(), 7);
    EXPECT_EQ(ds.rowStatus(), DataSet::RowStatus::Inserted);

    // Edit on an empty data set starts a new row.
    DataSet empty;
    empty.cloneStructure(ds);
    empty.edit();
    EXPECT_EQ(empty.state(), DataSet::State::Insert);
}

TEST(DataSet, LocateAndBookmarks)
{
    DataSet ds;
    MakeLines(ds, kLines);
    EXPECT_TRUE(ds.locate("GoodsCode", QString("B02"), DataSet::CaseInsensitive));
    EXPECT_EQ(ds.fieldByName("SerialNo").asInteger(), 4);
    EXPECT_FALSE(ds.locate("GoodsCode", QString("B02")));
    EXPECT_EQ(ds.fieldByName("SerialNo").asInteger(), 4);   // a miss does not move
    EXPECT_TRUE(ds.locate("GoodsCode", QString("A"), DataSet::PartialKey));
    EXPECT_EQ(ds.fieldByName("SerialNo").asInteger(), 1);
    EXPECT_TRUE(ds.locate("GoodsCode;Quantity", {QString("A03"), D("-3.00").toVariant()}));
    EXPECT_EQ(ds.recNo(), 4);
    EXPECT_TRUE(ds.locate("GoodsCode", QVariant()));
    EXPECT_EQ(ds.fieldByName("SerialNo").asInteger(), 2);
    EXPECT_TRUE(ds.locate("Quantity", 10.25));
    EXPECT_EQ(ds.fieldByName("SerialNo").asInteger(), 4);

    const Bookmark b = ds.bookmark();
    ds.first();
    EXPECT_TRUE(ds.gotoBookmark(b));
    EXPECT_EQ(ds.fieldByName("SerialNo").asInteger(), 4);
    // A bookmark survives filtering and deleting other rows, not its own row.
    ds.setFilter("SerialNo>=3");
    ds.setFiltered(true);
    EXPECT_TRUE(ds.gotoBookmark(b));
    EXPECT_EQ(ds.recNo(), 1);
    ds.deleteRecord();
    EXPECT_FALSE(ds.bookmarkValid(b));
    EXPECT_FALSE(ds.gotoBookmark(b));
}

TEST(DataSet, FieldSignalsHeldAndReleased)
{
    DataSet ds;
    MakeLines(ds, kLines);
    QSignalSpy changes(&ds, &DataSet::fieldChanged);
    ds.edit();
    ds.setValue("Quantity", 3);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.takeFirst().at(0).toInt(), ds.fieldIndex("Quantity"));
    {
        FieldSignalHold hold(ds);
        FieldSignalHold nested(ds);
        ds.setValue("Quantity", 4);
        ds.setValue("GoodsCode", "X");
    }
    EXPECT_EQ(changes.count(), 0);            // dropped, not queued
    ds.setValue("GoodsCode", "Y");
    EXPECT_EQ(changes.count(), 1);
    ds.post();
    EXPECT_EQ(ds.fieldByName("Quantity").asDecimal(), D("4"));
}

TEST(DataSet, CloneCopiesStructureRowsAndStates)
{
    DataSet src;
    MakeLines(src, kLines);
    src.fieldDef(src.fieldIndex("Quantity")).caption = "数量";
    src.setRecNo(0);
    src.deleteRecord();

    DataSet copy;
    copy.cloneFrom(src);
    EXPECT_EQ(copy.fieldNames(), src.fieldNames());
    EXPECT_EQ(copy.fieldDef(copy.fieldIndex("quantity")).caption, "数量");
    EXPECT_EQ(copy.fieldDef(copy.fieldIndex("GoodsCode")).size, 20);
    EXPECT_EQ(Serials(copy), (QVector<int>{2, 3, 4, 5}));
    EXPECT_FALSE(copy.filtered());
    EXPECT_EQ(copy.deletedRows().size(), 1);
    EXPECT_EQ(copy.rowStatus(), DataSet::RowStatus::Unchanged);
    EXPECT_EQ(copy.pendingChangeCount(), src.pendingChangeCount());

    // Changing the copy leaves the source alone.
    copy.edit();
    copy.setValue("GoodsCode", "ZZ");
    copy.post();
    EXPECT_TRUE(src.fieldByName("GoodsCode").isNull());

    DataSet fresh;
    fresh.cloneFrom(src, true);
    EXPECT_TRUE(fresh.deletedRows().isEmpty());
    EXPECT_EQ(fresh.pendingChangeCount(), 4);
    EXPECT_EQ(fresh.rowStatus(), DataSet::RowStatus::Inserted);

    DataSet shape;
    shape.cloneStructure(src);
    EXPECT_TRUE(shape.isActive());
    EXPECT_EQ(shape.recordCount(), 0);
    EXPECT_EQ(shape.fieldCount(), 4);
}

TEST(DataSet, SortOrdersShownRows)
{
    DataSet ds;
    MakeLines(ds, kLines);
    ds.setSort("Quantity DESC");
    EXPECT_EQ(Serials(ds), (QVector<int>{4, 2, 1, 3, 5}));
    ds.setSort("GoodsCode");
    EXPECT_EQ(Serials(ds), (QVector<int>{2, 3, 1, 5, 4}));   // null first, text ignores case
    ds.setSort({});
    EXPECT_EQ(Serials(ds), (QVector<int>{1, 2, 3, 4, 5}));
}

// Under a sort an edited row that keeps its place is one row's change for the grids
// (a cell editor open over the rows stays); one that moves, or a row set in place that
// moves, resets them once.
struct SortedChangeCase {
    const char* name;
    const char* sort;
    int recNo;          // the row changed, by its place in the sort order
    const char* field;
    QVariant value;
    bool inPlace;       // set with setRowValues, not edit and post
    int resets;         // what the grids see
    int rowChanges;
    QVector<int> serials;
};
void PrintTo(const SortedChangeCase& c, std::ostream* os) { *os << c.name; }

class DataSetSortedChange : public ::testing::TestWithParam<SortedChangeCase> {};

TEST_P(DataSetSortedChange, ResetsTheGridsOnlyWhenRowsMove)
{
    const SortedChangeCase& c = GetParam();
    DataSet ds;
    MakeLines(ds, kLines);
    ds.setSort(QString::fromLatin1(c.sort));
    if (!c.inPlace) {
        ds.setRecNo(c.recNo);
        ds.edit();
        ds.setValue(QString::fromLatin1(c.field), c.value);
    }
    // What the grids see of the post (or of the values set in place).
    QSignalSpy resets(&ds, &DataSet::reset), changes(&ds, &DataSet::rowChanged);
    if (c.inPlace)
        ds.setRowValues(c.recNo, {{ds.fieldIndex(QString::fromLatin1(c.field)), c.value}});
    else
        ds.post();
    EXPECT_EQ(resets.count(), c.resets);
    EXPECT_EQ(changes.count(), c.rowChanges);
    if (c.rowChanges == 1) {
        EXPECT_EQ(changes.first().first().toInt(), c.recNo);
    }
    EXPECT_EQ(Serials(ds), c.serials);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataSetSortedChange, ::testing::Values(
    SortedChangeCase{"quantity under the serial order", "SerialNo", 3, "Quantity", QString("4"), false, 0, 1, {1, 2, 3, 4, 5}},
    SortedChangeCase{"code under the serial order in place", "SerialNo", 1, "GoodsCode", QString("Z"), true, 0, 1, {1, 2, 3, 4, 5}},
    SortedChangeCase{"quantity keeping its place", "Quantity DESC", 0, "Quantity", QString("11"), false, 0, 1, {4, 2, 1, 3, 5}},
    SortedChangeCase{"quantity moving down", "Quantity DESC", 0, "Quantity", QString("-9"), false, 1, 0, {2, 1, 3, 5, 4}},
    SortedChangeCase{"quantity moving in place", "Quantity DESC", 4, "Quantity", QString("99"), true, 1, 0, {5, 4, 2, 1, 3}}));

TEST(DataSet, DisabledControlsBracketChangesInOneReset)
{
    DataSet ds;
    MakeLines(ds, kLines);
    QSignalSpy about(&ds, &DataSet::aboutToReset), done(&ds, &DataSet::reset), rows(&ds, &DataSet::rowRemoved);
    {
        ControlsDisabled off(ds);
        ds.first();
        while (!ds.isEmpty())
            ds.deleteRecord();
    }
    EXPECT_EQ(about.count(), 1);
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(rows.count(), 0);
}

// ---------------------------------------------------------------- many appends

// Storage order of the rows (whatever the filter shows), by serial.
QVector<int> StoredSerials(const DataSet& ds)
{
    QVector<int> out;
    const int f = ds.fieldIndex("SerialNo");
    for (int s = 0; s < ds.allRowCount(); ++s)
        out << ds.rowAt(s).values.at(f).toInt();
    return out;
}

void AppendSerial(DataSet& ds, int serial, const char* code)
{
    ds.append();
    ds.setValue("SerialNo", serial);
    ds.setValue("GoodsCode", QString::fromLatin1(code));
    ds.post();
}

// Appends, inserts in the middle and deletes mixed: every view position still points at
// its own row, and the pending states and bookmarks follow the rows.
TEST(DataSet, AppendsAndMiddleInsertsKeepViewAndStorageInStep)
{
    DataSet ds;
    MakeLines(ds, kLines);
    for (int i = 6; i <= 205; ++i)
        AppendSerial(ds, i, i % 2 ? "odd" : "even");
    ASSERT_EQ(ds.recordCount(), 205);
    EXPECT_EQ(ds.recNo(), 204);
    const Bookmark lastAppended = ds.bookmark();
    ds.setRecNo(2);
    ds.insert();                                   // before the third row
    ds.setValue("SerialNo", 1000);
    ds.post();
    ds.setRecNo(100);
    ds.insert();
    ds.setValue("SerialNo", 1001);
    ds.post();
    AppendSerial(ds, 206, "even");
    QVector<int> expected = {1, 2, 1000, 3, 4, 5};
    for (int i = 6; i <= 205; ++i)
        expected << i;
    expected.insert(100, 1001);
    expected << 206;
    EXPECT_EQ(Serials(ds), expected);
    EXPECT_EQ(StoredSerials(ds), expected);        // the view follows the storage order
    EXPECT_EQ(ds.pendingChangeCount(), 203);       // 200 appended, 2 inserted, 1 appended
    ASSERT_TRUE(ds.gotoBookmark(lastAppended));
    EXPECT_EQ(ds.fieldByName("SerialNo").asInteger(), 205);
    // A new row cancelled at the end, and one cancelled in the middle, leave no trace.
    ds.append();
    ds.setValue("SerialNo", 9999);
    ds.cancel();
    ds.setRecNo(50);
    ds.insert();
    ds.setValue("SerialNo", 9998);
    ds.cancel();
    EXPECT_EQ(Serials(ds), expected);
    EXPECT_EQ(StoredSerials(ds), expected);
    // Deleting the last row and then a middle one.
    ds.last();
    ds.deleteRecord();
    expected.removeLast();
    ds.setRecNo(3);
    ds.deleteRecord();
    expected.removeAt(3);
    EXPECT_EQ(Serials(ds), expected);
    EXPECT_EQ(StoredSerials(ds), expected);
    ASSERT_TRUE(ds.gotoBookmark(lastAppended));
    EXPECT_EQ(ds.fieldByName("SerialNo").asInteger(), 205);
}

// Appends under a text filter: a posted row the filter refuses leaves the view at once,
// the others stay where they were appended; switching the filter off shows them all in
// the order they were added.
TEST(DataSet, RowsAppendedUnderAFilterLeaveItOrStay)
{
    DataSet ds;
    MakeLines(ds, kLines);
    ds.setFilter("GoodsCode='even'");
    ds.setFiltered(true);
    EXPECT_EQ(ds.recordCount(), 0);
    QSignalSpy removed(&ds, &DataSet::rowRemoved);
    for (int i = 6; i <= 25; ++i)
        AppendSerial(ds, i, i % 2 ? "odd" : "even");
    EXPECT_EQ(removed.count(), 10);                // each odd row left on its post
    EXPECT_EQ(Serials(ds), (QVector<int>{6, 8, 10, 12, 14, 16, 18, 20, 22, 24}));
    EXPECT_EQ(ds.fieldByName("SerialNo").asInteger(), 24);   // the last row shown is current
    ds.setFilter("GoodsCode='odd'");
    EXPECT_EQ(Serials(ds), (QVector<int>{7, 9, 11, 13, 15, 17, 19, 21, 23, 25}));
    ds.setFiltered(false);
    QVector<int> all = {1, 2, 3, 4, 5};
    for (int i = 6; i <= 25; ++i)
        all << i;
    EXPECT_EQ(Serials(ds), all);
    // Filtered and sorted: the appended row takes its place in the sort order.
    ds.setFilter("GoodsCode='even'");
    ds.setFiltered(true);
    ds.setSort("SerialNo DESC");
    AppendSerial(ds, 15, "even");
    EXPECT_EQ(Serials(ds), (QVector<int>{24, 22, 20, 18, 16, 15, 14, 12, 10, 8, 6}));
    EXPECT_EQ(ds.fieldByName("SerialNo").asInteger(), 15);
    // Cloned after the appends: every row with its state.
    DataSet copy;
    copy.cloneFrom(ds);
    EXPECT_EQ(copy.recordCount(), 26);
    EXPECT_EQ(copy.pendingChangeCount(), 21);
}

// Values set on a row in place: stored as an edit and post would store them (coerced,
// the row modified, or unchanged again when it holds what was read), without moving
// and without the handlers of editing and posting; under a text filter a row that no
// longer passes leaves the view.
TEST(DataSet, RowValuesSetInPlaceAreStoredAsAPostWouldStoreThem)
{
    DataSet ds;
    MakeLines(ds, kLines);
    ds.setRecNo(4);
    QSignalSpy changed(&ds, &DataSet::rowChanged), posted(&ds, &DataSet::afterPost),
        scrolled(&ds, &DataSet::afterScroll), fields(&ds, &DataSet::fieldChanged);
    const int qty = ds.fieldIndex("Quantity"), code = ds.fieldIndex("GoodsCode");
    ds.setRowValues(1, {{qty, QStringLiteral("7.125")}, {code, QStringLiteral("N1")}});
    EXPECT_EQ(ds.valueAt(1, qty).value<Decimal>().toString(), QStringLiteral("7.13"));   // the field's scale
    EXPECT_EQ(ds.valueAt(1, code).toString(), QStringLiteral("N1"));
    EXPECT_EQ(ds.rowAt(1).status, DataSet::RowStatus::Modified);
    EXPECT_EQ(ds.recNo(), 4);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(posted.count() + scrolled.count() + fields.count(), 0);
    ds.setRowValues(1, {{qty, QStringLiteral("2")}, {code, QVariant()}});
    EXPECT_EQ(ds.rowAt(1).status, DataSet::RowStatus::Unchanged);   // as read again
    EXPECT_EQ(ds.pendingChangeCount(), 0);
    ds.edit();
    EXPECT_THROW(ds.setRowValues(0, {{qty, 1}}), DataSetError);
    ds.cancel();
    EXPECT_THROW(ds.setRowValues(5, {{qty, 1}}), DataSetError);
    // Values equal to those held change nothing: the row keeps sharing its read
    // values (no copy of the row), and stays unchanged.
    ds.setRowValues(3, {{qty, QStringLiteral("10.250")}, {code, QStringLiteral("b02")}});
    EXPECT_EQ(ds.rowAt(3).status, DataSet::RowStatus::Unchanged);
    EXPECT_EQ(ds.rowAt(3).values.constData(), ds.rowAt(3).original.constData());
    ds.setRowValues(3, {{code, QStringLiteral("b02")}, {qty, 11}});
    EXPECT_EQ(ds.rowAt(3).status, DataSet::RowStatus::Modified);
    EXPECT_EQ(ds.rowAt(3).original.at(qty).value<Decimal>().toString(), QStringLiteral("10.25"));
    ds.setRowValues(3, {{qty, QStringLiteral("10.25")}});
    EXPECT_EQ(ds.rowAt(3).status, DataSet::RowStatus::Unchanged);
    // Under a filter the row leaves at once; the current row stays the same row.
    ds.setFilter("GoodsCode<>Null");
    ds.setFiltered(true);
    EXPECT_EQ(Serials(ds), (QVector<int>{1, 3, 4, 5}));
    ds.setRecNo(3);
    ds.setRowValues(1, {{code, QVariant()}});
    EXPECT_EQ(Serials(ds), (QVector<int>{1, 4, 5}));
    EXPECT_EQ(ds.fieldByName("SerialNo").asInteger(), 5);
}

// Rows appended in one pass: each holds what append, setValue and post would store
// (values coerced to the fields, the row inserted, its read values null), without the
// handlers of inserting and posting; grids see one reset; a filter and a sort place
// the rows; the current row stays; a row that cannot be stored stops the pass and
// keeps the rows before it.
TEST(DataSet, RowsAppendedInOnePassAreStoredAsAppendAndPostWouldStoreThem)
{
    const QVector<QVector<QVariant>> given = {
        {6, QStringLiteral("same"), QStringLiteral("1.005"), QStringLiteral("2026-12-06")},
        {QStringLiteral("7"), QStringLiteral("same"), D("-2.5").toVariant(), QDate(2026, 12, 7)},
        {qlonglong(8), QVariant(), 3, QVariant()},
        {9, QStringLiteral("other"), D("4.125").toVariant(), QDateTime(QDate(2026, 12, 9), QTime(10, 0))},
    };
    DataSet posted, appended;
    MakeLines(posted, kLines);
    MakeLines(appended, kLines);
    for (const QVector<QVariant>& row : given) {
        posted.append();
        for (int f = 0; f < row.size(); ++f)
            posted.setValue(f, row.at(f));
        posted.post();
    }
    appended.setRecNo(2);
    QSignalSpy reset(&appended, &DataSet::reset), inserted(&appended, &DataSet::rowInserted),
        handlers(&appended, &DataSet::afterPost), newRows(&appended, &DataSet::newRecord);
    int next = 0;
    EXPECT_EQ(appended.appendRows([&](QVector<QVariant>& values) {
        if (next == given.size())
            return false;
        for (int f = 0; f < values.size(); ++f)
            EXPECT_TRUE(values.at(f).isNull());
        for (int f = 0; f < given.at(next).size(); ++f)
            values[f] = given.at(next).at(f);
        ++next;
        return true;
    }),
              4);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(inserted.count() + handlers.count() + newRows.count(), 0);
    EXPECT_EQ(appended.recNo(), 2);
    ASSERT_EQ(appended.recordCount(), posted.recordCount());
    for (int r = 0; r < posted.recordCount(); ++r) {
        EXPECT_EQ(appended.rowAt(r).status, posted.rowAt(r).status) << r;
        for (int f = 0; f < posted.fieldCount(); ++f) {
            const QVariant a = appended.valueAt(r, f), p = posted.valueAt(r, f);
            EXPECT_EQ(a.metaType(), p.metaType()) << r << ' ' << f;
            EXPECT_EQ(a, p) << r << ' ' << f;
            EXPECT_EQ(appended.rowAt(r).original.at(f), posted.rowAt(r).original.at(f)) << r << ' ' << f;
        }
    }
    EXPECT_EQ(appended.valueAt(5, 2).value<Decimal>().toString(), QStringLiteral("1.01"));
    EXPECT_EQ(appended.pendingChangeCount(), 4);
    // A text the row before holds is held once.
    EXPECT_EQ(static_cast<const QString*>(appended.valueAt(6, 1).constData())->constData(),
              static_cast<const QString*>(appended.valueAt(5, 1).constData())->constData());

    // Filtered and sorted: the rows take their places; an empty set's current row is the first.
    DataSet sorted;
    MakeLines(sorted, {});
    sorted.setFilter("GoodsCode<>'skip'");
    sorted.setFiltered(true);
    sorted.setSort("SerialNo DESC");
    int serial = 0;
    sorted.appendRows([&](QVector<QVariant>& values) {
        if (serial == 7)
            return false;
        values[0] = ++serial;
        values[1] = serial % 3 ? QStringLiteral("keep") : QStringLiteral("skip");
        return true;
    });
    EXPECT_EQ(Serials(sorted), (QVector<int>{7, 5, 4, 2, 1}));
    EXPECT_EQ(sorted.recNo(), 0);
    EXPECT_EQ(sorted.allRowCount(), 7);

    // Not a number: the pass stops there, the rows before it stay.
    serial = 0;
    EXPECT_THROW(sorted.appendRows([&](QVector<QVariant>& values) {
        values[0] = ++serial + 10;
        values[2] = serial == 2 ? QStringLiteral("x") : QStringLiteral("1");
        return true;
    }),
                 DataSetError);
    EXPECT_EQ(Serials(sorted), (QVector<int>{11, 7, 5, 4, 2, 1}));
    sorted.edit();
    EXPECT_THROW(sorted.appendRows([](QVector<QVariant>&) { return false; }), DataSetError);
}

// Every row written at once (a new document's lines after its save): each takes the
// values given, coerced, and becomes unchanged; deleted rows are forgotten; the rows
// and the current row stay where they were.
#if defined(__GLIBC__)
// The freed top of the heap stays with the process: the next large data set takes its
// pages again without a fault per page.
TEST(DataSet, FreedHeapIsKeptForTheNextLargeDataSet)
{
    ASSERT_TRUE(ProcessHeapSet());
    // 48 MB in blocks of 4 KB, freed last first so that they join the top of the heap.
    std::vector<void*> blocks(12 * 1024);
    for (void*& b : blocks) {
        b = std::malloc(4096);
        std::memset(b, 1, 4096);
    }
    const size_t held = mallinfo2().arena;
    for (auto b = blocks.rbegin(); b != blocks.rend(); ++b)
        std::free(*b);
    EXPECT_GE(mallinfo2().arena + 1024 * 1024, held);
}
#endif

TEST(DataSet, AllRowsMarkedWrittenTakeTheValuesAndBecomeUnchanged)
{
    DataSet ds;
    ds.addField("OrderNo", FieldKind::Text, 20);
    ds.addField("SerialNo", FieldKind::Integer);
    ds.addField("Quantity", FieldKind::Decimal, 18, 2);
    ds.createDataSet();
    for (int i = 1; i <= 4; ++i) {
        ds.append();
        ds.setValue("SerialNo", i);
        ds.setValue("Quantity", i);
        ds.post();
    }
    ds.markAllWritten({});
    EXPECT_FALSE(ds.hasPendingChanges());
    ds.setRecNo(2);
    ds.deleteRecord();
    ASSERT_EQ(ds.deletedRows().size(), 1);
    ds.setRecNo(1);
    ds.edit();
    ds.setValue("SerialNo", 2);   // a row modified (to the same value) and posted
    ds.post();
    const Bookmark current = ds.bookmark();
    QSignalSpy reset(&ds, &DataSet::reset);
    ds.markAllWritten({{ds.fieldIndex("OrderNo"), QStringLiteral("PQ-1")}, {ds.fieldIndex("Quantity"), QStringLiteral("0.125")}});
    EXPECT_EQ(reset.count(), 1);
    EXPECT_FALSE(ds.hasPendingChanges());
    EXPECT_TRUE(ds.deletedRows().isEmpty());
    EXPECT_EQ(ds.bookmark(), current);
    EXPECT_EQ(Serials(ds), (QVector<int>{1, 2, 4}));
    for (int r = 0; r < ds.recordCount(); ++r) {
        EXPECT_EQ(ds.valueAt(r, 0).toString(), QStringLiteral("PQ-1"));
        EXPECT_EQ(ds.valueAt(r, 2).value<Decimal>().toString(), QStringLiteral("0.13"));
        EXPECT_EQ(ds.rowAt(r).status, DataSet::RowStatus::Unchanged);
    }
    ds.edit();
    EXPECT_THROW(ds.markAllWritten({}), DataSetError);
    ds.cancel();
    EXPECT_THROW(ds.markAllWritten({{7, 1}}), DataSetError);
}

// ---------------------------------------------------------------- on the server

class DataSetOnServer : public testsupport::EngineAccountSetTest {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(), "create table TDsLine (BillNo varchar(20) not null, SerialNo int not null, "
                        "GoodsCode varchar(30), Quantity numeric(18,4) default 0, Memo text, "
                        "Stamp timestamp, CheckFlag smallint default 0, "
                        "Total numeric(18,4) generated always as (Quantity * 2) stored, "
                        "primary key (BillNo, SerialNo))");
        ExecQuery(db(), "insert into TDsLine (BillNo, SerialNo, GoodsCode, Quantity) values "
                        "('B1', 1, 'G1', 1.5), ('B1', 2, 'G2', 2.25), ('B1', 3, 'G3', 3), ('B2', 1, 'G1', 9)");
    }

    QStringList tableRows()
    {
        QStringList out;
        QSqlQuery q = ExecQuery(db(), "select BillNo, SerialNo, coalesce(GoodsCode,'-'), Quantity, CheckFlag "
                                      "from TDsLine order by 1, 2");
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               Decimal::fromVariant(q.value(3)).toNormalizedString(), q.value(4).toString()}
                       .join(QLatin1Char('|'));
        return out;
    }

    void openLines(DataSet& ds, const QString& bill = "B1")
    {
        ds.open(db(), "select * from TDsLine where BillNo = ? order by SerialNo", {bill});
        ds.setUpdateTable("TDsLine");
    }
};

TEST_F(DataSetOnServer, OpensWithBoundValuesTypesAndSizes)
{
    DataSet ds;
    openLines(ds, "B1'; drop table TDsLine; --");
    EXPECT_EQ(ds.recordCount(), 0);
    openLines(ds);
    EXPECT_EQ(ds.recordCount(), 3);
    // PostgreSQL hands back lower-case names; access ignores case.
    EXPECT_EQ(ds.fieldByName("GOODSCODE").asString(), "G1");
    const FieldDef& qty = ds.fieldDef(ds.fieldIndex("Quantity"));
    EXPECT_EQ(qty.kind, FieldKind::Decimal);
    EXPECT_EQ(qty.scale, 4);
    EXPECT_EQ(ds.fieldDef(ds.fieldIndex("GoodsCode")).size, 30);
    EXPECT_EQ(ds.fieldDef(ds.fieldIndex("SerialNo")).kind, FieldKind::Integer);
    EXPECT_EQ(ds.fieldDef(ds.fieldIndex("Stamp")).kind, FieldKind::DateTime);
    EXPECT_TRUE(IsDecimalVariant(ds.value("Quantity")));
    EXPECT_EQ(ds.fieldByName("Quantity").asDecimal(), D("1.5"));

    // Display metadata set by name survives a reopen.
    ds.fieldDef(ds.fieldIndex("goodscode")).caption = "商品编码";
    ds.fieldDef(ds.fieldIndex("goodscode")).width = 120;
    ds.reopen();
    EXPECT_EQ(ds.fieldDef(ds.fieldIndex("GoodsCode")).caption, "商品编码");
    EXPECT_EQ(ds.fieldDef(ds.fieldIndex("GoodsCode")).width, 120);
    EXPECT_THROW(ds.open(db(), "select * from NoSuchTable"), DbError);

    // Two columns of one name (a join): the first is found by name.
    ds.open(db(), "select 1 as a, 2 as A, 3 as b");
    EXPECT_EQ(ds.fieldCount(), 3);
    EXPECT_EQ(ds.fieldByName("A").asInteger(), 1);
    EXPECT_EQ(ds.field(1).asInteger(), 2);
}

// The data set reads texts, integers and numerics from the driver's result itself:
// each value must be the one the driver's own QVariant gives, converted as before
// (numerics keep their scale, a NaN numeric reads as 0), by a statement of its own,
// a prepared one or several sent together; a text equal to the row before's is held
// once.
TEST_F(DataSetOnServer, ValuesReadFromTheResultAreThoseTheDriverGives)
{
    const QString sql = QStringLiteral(
        "select * from (values "
        "(1, 'G1'::varchar(30), 'ab '::char(4), '商品 名称'::text, 1.5::numeric(18,4), (-32768)::smallint, "
        " 9223372036854775807::bigint, 'NaN'::numeric, true, date '2026-12-14', 2.5::float8), "
        "(2, 'G1', 'ab', '', -0.0001::numeric(18,4), 32767::smallint, (-9223372036854775808)::bigint, "
        " 123456789012.123456::numeric, false, null, null), "
        "(3, null, null, null, null, null, null, null, null, null, null), "
        "(4, repeat('长', 500), '', 'x''\"\\', 99999999999999.9999::numeric(18,4), 0::smallint, 0::bigint, "
        " -0::numeric, null, date '2000-01-01', -1e300::float8)"
        ") v (Id, Code, Fixed, Memo, Qty, Small, Big, Free, Flag, Day, Real) order by Id");

    // What the driver gives each cell, converted by the data set's rules.
    QList<QVariantList> expected;
    {
        QSqlQuery q(db());
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                if (v.isNull())
                    row << QVariant();
                else if (i == 4 || i == 7)
                    row << Decimal::fromVariant(v).toVariant();
                else if (i == 0 || i == 5 || i == 6)
                    row << QVariant(v.toLongLong());
                else
                    row << v;
            }
            expected << row;
        }
    }
    ASSERT_EQ(expected.size(), 4);

    const auto check = [&](const DataSet& ds, const char* how) {
        ASSERT_EQ(ds.recordCount(), expected.size()) << how;
        for (int r = 0; r < ds.recordCount(); ++r)
            for (int f = 0; f < ds.fieldCount(); ++f) {
                const QVariant got = ds.valueAt(r, f);
                const QVariant& want = expected.at(r).at(f);
                EXPECT_EQ(got.isNull(), want.isNull()) << how << " row " << r << " field " << f;
                if (want.isNull())
                    continue;
                EXPECT_EQ(got.metaType(), want.metaType()) << how << " row " << r << " field " << f;
                EXPECT_EQ(got, want) << how << " row " << r << " field " << f << ": "
                                     << got.toString().toStdString() << " / " << want.toString().toStdString();
                if (IsDecimalVariant(want)) {
                    EXPECT_EQ(got.value<Decimal>().scale(), want.value<Decimal>().scale()) << how << " row " << r;
                }
            }
        // The code of the second row is the first row's, held once.
        const QString first = ds.valueAt(0, 1).toString(), second = ds.valueAt(1, 1).toString();
        EXPECT_EQ(first.constData(), second.constData()) << how;
    };

    DataSet forward;
    forward.open(db(), sql);
    check(forward, "a row at a time");
    DataSet bound;
    bound.open(db(), sql + QStringLiteral(" limit ?"), {10});
    check(bound, "prepared");
    DataSet together, second;
    DataSet::openTogether(db(), {{&together, sql, {}, {}}, {&second, sql, {}, {}}});
    check(together, "opened together, first");
    check(second, "opened together, second");
    EXPECT_EQ(second.valueAt(0, 4).value<Decimal>().toString(), QStringLiteral("1.5000"));
    EXPECT_EQ(second.valueAt(0, 7).value<Decimal>(), Decimal());
    EXPECT_EQ(second.valueAt(0, 2).toString(), QStringLiteral("ab  "));
}

// Rows kept in the order of an integer field instead of the statement's: nulls last,
// equal ones in the order read; the order holds through reopen, cancelled changes
// and bookmarks, and an open without the field keeps the statement's order.
TEST_F(DataSetOnServer, RowsAreKeptInTheOrderOfTheRowOrderField)
{
    struct Case {
        const char* read;       // "serial:tag" in the order the statement hands them over
        const char* expected;   // tags in the order kept
    };
    const Case cases[] = {
        {"3:c 1:a 2:b", "a b c"},
        {"1:a 2:b 3:c", "a b c"},
        {"2:x null:n 1:a 2:y", "a x y n"},
        {"null:n 5:e null:m", "e n m"},
        {"", ""},
    };
    const auto statement = [](const QString& read) {
        QStringList rows;
        int seq = 0;
        for (const QString& item : read.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList parts = item.split(QLatin1Char(':'));
            rows << QStringLiteral("(%1::int, '%2', %3)").arg(parts.at(0), parts.at(1)).arg(++seq);
        }
        if (rows.isEmpty())
            rows << QStringLiteral("(1, 'z', 1)");
        return QStringLiteral("select SerialNo, Tag from (values %1) v(SerialNo, Tag, Seq) where Tag <> 'z' order by Seq")
            .arg(rows.join(QStringLiteral(", ")));
    };
    const auto tags = [](DataSet& ds) {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.valueAt(r, ds.fieldIndex("Tag")).toString();
        return out.join(QLatin1Char(' '));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        DataSet ds;
        ds.open(db(), statement(QString::fromLatin1(c.read)), {}, "SerialNo");
        EXPECT_EQ(tags(ds), QString::fromLatin1(c.expected));
        ds.reopen();
        EXPECT_EQ(tags(ds), QString::fromLatin1(c.expected));
        if (ds.recordCount() >= 2) {
            // Changes thrown away bring every row back to its place.
            const Bookmark second = (ds.setRecNo(1), ds.bookmark());
            ds.edit();
            ds.setValue("Tag", "changed");
            ds.post();
            ds.first();
            ds.deleteRecord();
            ds.cancelUpdates();
            EXPECT_EQ(tags(ds), QString::fromLatin1(c.expected));
            ASSERT_TRUE(ds.gotoBookmark(second));
            EXPECT_EQ(ds.recNo(), 1);
        }
        ds.open(db(), statement(QString::fromLatin1(c.read)));
        QStringList asRead;
        for (const QString& item : QString::fromLatin1(c.read).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            asRead << item.section(QLatin1Char(':'), 1);
        EXPECT_EQ(tags(ds), asRead.join(QLatin1Char(' ')));
    }
}

// A text the row before holds in the same column is held once: a document's number
// on every line, a unit on many.
TEST_F(DataSetOnServer, ATextRepeatedFromTheRowBeforeIsHeldOnce)
{
    DataSet ds;
    ds.open(db(), "select 'PQ-1'::varchar as OrderNo, g as SerialNo, case when g in (2, 3) then 'box' else 'pc' end as Unit, "
                  "case when g = 2 then null else 'm' end as Memo from generate_series(1, 4) g order by g");
    ASSERT_EQ(ds.recordCount(), 4);
    const auto text = [&](int r, int f) { return static_cast<const QString*>(ds.valueAt(r, f).constData())->constData(); };
    QStringList units;
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(ds.valueAt(r, 0).toString(), QStringLiteral("PQ-1"));
        EXPECT_EQ(ds.valueAt(r, 1), QVariant(qlonglong(r + 1)));
        units << ds.valueAt(r, 2).toString();
        if (r > 0) {
            EXPECT_EQ(text(r, 0), text(0, 0));
        }
    }
    EXPECT_EQ(units, (QStringList{"pc", "box", "box", "pc"}));
    EXPECT_EQ(text(2, 2), text(1, 2));
    EXPECT_NE(text(3, 2), text(2, 2));
    EXPECT_TRUE(ds.valueAt(1, 3).isNull());
    EXPECT_EQ(ds.valueAt(2, 3).toString(), QStringLiteral("m"));
    // Changing one row's copy leaves the others as read.
    ds.setRowValues(1, {{0, QStringLiteral("PQ-2")}});
    EXPECT_EQ(ds.valueAt(0, 0).toString(), QStringLiteral("PQ-1"));
    EXPECT_EQ(ds.valueAt(1, 0).toString(), QStringLiteral("PQ-2"));
    EXPECT_EQ(ds.valueAt(2, 0).toString(), QStringLiteral("PQ-1"));
}

TEST_F(DataSetOnServer, BatchWriteInsertsUpdatesAndDeletesByKey)
{
    DataSet ds;
    openLines(ds);
    ds.locate("SerialNo", 2);
    ds.edit();
    ds.setValue("Quantity", "7.12345");      // rounds to the column's scale
    ds.setValue("GoodsCode", "it's");        // a quote travels as a value
    ds.post();
    ds.locate("SerialNo", 3);
    ds.deleteRecord();
    ds.append();
    ds.setValue("BillNo", "B1");
    ds.setValue("SerialNo", 4);
    ds.setValue("Quantity", D("0.5").toVariant());
    ds.setValue("Total", 99);                // computed column: never written
    ds.post();
    ds.append();                             // still being inserted: posted by the writer
    ds.setValue("BillNo", "B1");
    ds.setValue("SerialNo", 5);

    BatchWriter::write(db(), ds);
    EXPECT_EQ(tableRows(), (QStringList{"B1|1|G1|1.5|0", "B1|2|it's|7.1235|0", "B1|4|-|0.5|0", "B1|5|-|0|0",
                                        "B2|1|G1|9|0"}));
    EXPECT_EQ(ds.pendingChangeCount(), 0);
    EXPECT_FALSE(ds.hasPendingChanges());
    // Rows take back what the server gave them: defaults and computed columns.
    ASSERT_TRUE(ds.locate("SerialNo", 5));
    EXPECT_EQ(ds.fieldByName("Quantity").asDecimal(), Decimal());
    EXPECT_FALSE(ds.fieldByName("Quantity").isNull());
    EXPECT_EQ(ds.fieldByName("CheckFlag").asInteger(), 0);
    ASSERT_TRUE(ds.locate("SerialNo", 2));
    EXPECT_EQ(ds.fieldByName("Total").asString(), "14.247");
    EXPECT_EQ(ds.rowStatus(), DataSet::RowStatus::Unchanged);

    // A second write after the first writes nothing again; keys may change.
    ds.locate("SerialNo", 5);
    ds.edit();
    ds.setValue("SerialNo", 6);
    ds.post();
    BatchWriter::write(db(), ds);
    EXPECT_EQ(tableRows().at(3), "B1|6|-|0|0");
}

TEST_F(DataSetOnServer, FailedBatchChangesNothing)
{
    DataSet ds;
    openLines(ds);
    const QStringList before = tableRows();
    ds.locate("SerialNo", 1);
    ds.edit();
    ds.setValue("Quantity", 100);
    ds.post();
    ds.locate("SerialNo", 3);
    ds.deleteRecord();
    ds.append();
    ds.setValue("BillNo", "B1");
    ds.setValue("SerialNo", 2);              // duplicate key: the insert fails last
    ds.post();

    try {
        BatchWriter::write(db(), ds);
        FAIL() << "the duplicate key was written";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbFailure::DuplicateKey);
    }
    EXPECT_EQ(tableRows(), before);
    EXPECT_EQ(ds.pendingChangeCount(), 3);
    ds.locate("SerialNo", 1);
    EXPECT_EQ(ds.rowStatus(), DataSet::RowStatus::Modified);
    EXPECT_EQ(ds.deletedRows().size(), 1);
    EXPECT_EQ(ScalarQuery(db(), "select 1").toInt(), 1);   // the connection is usable again

    // Fixing the row lets the same changes through.
    ds.last();
    ds.edit();
    ds.setValue("SerialNo", 7);
    ds.post();
    BatchWriter::write(db(), ds);
    EXPECT_EQ(tableRows(), (QStringList{"B1|1|G1|100|0", "B1|2|G2|2.25|0", "B1|7|-|0|0", "B2|1|G1|9|0"}));
}

// Another workstation works on line B1/1 between our reading and our writing. Our
// batch deletes line B1/2 and changes or deletes line B1/1; it stops, writing
// nothing, when a column it writes (or the whole line) was changed meanwhile.
// A change to a column our row does not write is kept and does not stop it; a
// delete needs only the key as read.
struct MeanwhileCase {
    const char* name;
    const char* before;   // run before we read (empty: nothing)
    const char* ours;     // "quantity", "stamp" or "delete" on line 1
    const char* theirs;   // run by the other workstation after we read
    bool stops;
    const char* lineOne;  // line 1 afterwards: Quantity|Memo|Stamp, "" when gone
};

class DataSetMeanwhile : public DataSetOnServer, public ::testing::WithParamInterface<MeanwhileCase> {
protected:
    QString lineOne()
    {
        QSqlQuery q = ExecQuery(db(), "select Quantity, coalesce(Memo, '-'), "
                                      "coalesce(to_char(Stamp, 'YYYY-MM-DD HH24:MI:SS.US'), '-') "
                                      "from TDsLine where BillNo = 'B1' and SerialNo = 1");
        if (!q.next())
            return {};
        return Decimal::fromVariant(q.value(0)).toNormalizedString() + '|' + q.value(1).toString() + '|'
               + q.value(2).toString();
    }
};

TEST_P(DataSetMeanwhile, RowChangedByAnotherSessionStopsTheBatch)
{
    const MeanwhileCase& c = GetParam();
    testsupport::OwnConnection other(accountDb);
    ASSERT_TRUE(other.ok());
    if (*c.before)
        ExecPlain(other.db(), c.before);
    DataSet ds;
    openLines(ds);
    ds.locate("SerialNo", 2);
    ds.deleteRecord();
    ds.locate("SerialNo", 1);
    const QString ours = QString::fromLatin1(c.ours);
    if (ours == "delete") {
        ds.deleteRecord();
    } else {
        ds.edit();
        if (ours == "quantity")
            ds.setValue("Quantity", 100);
        else
            ds.setValue("Stamp", QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
        ds.post();
    }
    ExecPlain(other.db(), c.theirs);

    if (c.stops) {
        const QString theirLine = lineOne();
        try {
            BatchWriter::write(db(), ds);
            FAIL() << "the other workstation's change was overwritten";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("记录已被其他用户修改或删除"));
        }
        EXPECT_EQ(lineOne(), theirLine);
        EXPECT_EQ(ScalarQuery(db(), "select count(*) from TDsLine where BillNo='B1' and SerialNo=2").toInt(), 1);
        EXPECT_EQ(ds.pendingChangeCount(), 2);
    } else {
        BatchWriter::write(db(), ds);
        EXPECT_EQ(ScalarQuery(db(), "select count(*) from TDsLine where BillNo='B1' and SerialNo=2").toInt(), 0);
        EXPECT_EQ(ds.pendingChangeCount(), 0);
    }
    EXPECT_EQ(lineOne(), QString::fromUtf8(c.lineOne));
}

const char* const kMicroStamp = "update TDsLine set Stamp = '2026-12-13 10:00:00.123456' where BillNo = 'B1' and SerialNo = 1";

INSTANTIATE_TEST_SUITE_P(Cases, DataSetMeanwhile, ::testing::Values(
    MeanwhileCase{"same_column_changed", "", "quantity",
                  "update TDsLine set Quantity = 5 where BillNo = 'B1' and SerialNo = 1", true, "5|-|-"},
    MeanwhileCase{"updated_row_deleted", "", "quantity",
                  "delete from TDsLine where BillNo = 'B1' and SerialNo = 1", true, ""},
    MeanwhileCase{"deleted_row_deleted", "", "delete",
                  "delete from TDsLine where BillNo = 'B1' and SerialNo = 1", true, ""},
    MeanwhileCase{"timestamp_changed", kMicroStamp, "stamp",
                  "update TDsLine set Stamp = '2026-12-13 10:00:01' where BillNo = 'B1' and SerialNo = 1", true,
                  "1.5|-|2026-12-13 10:00:01.000000"},
    MeanwhileCase{"other_column_changed", "", "quantity",
                  "update TDsLine set Memo = 'theirs' where BillNo = 'B1' and SerialNo = 1", false, "100|theirs|-"},
    MeanwhileCase{"same_value_other_spelling", "", "quantity",
                  "update TDsLine set Quantity = 1.50 where BillNo = 'B1' and SerialNo = 1", false, "100|-|-"},
    MeanwhileCase{"timestamp_read_at_milliseconds", kMicroStamp, "stamp", "select 1", false,
                  "1.5|-|2026-12-14 08:00:00.000000"},
    MeanwhileCase{"deleted_row_changed", "", "delete",
                  "update TDsLine set Quantity = 5 where BillNo = 'B1' and SerialNo = 1", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataSetOnServer, WriterInCallersTransactionMarksOnlyAfterCommit)
{
    DataSet head, lines;
    head.open(db(), "select * from TDsLine where BillNo = 'B2'");
    head.setUpdateTable("TDsLine");
    openLines(lines);
    head.edit();
    head.setValue("CheckFlag", 1);
    head.post();
    lines.first();
    lines.deleteRecord();

    BatchWriter w(db());
    w.add(head);
    w.add(lines, "tdsline", {"billno", "serialno"});
    {
        TransactionGuard tx(db());
        w.writePending();
        EXPECT_EQ(head.pendingChangeCount(), 1);   // not yet committed
        // guard rolls back
    }
    EXPECT_EQ(ScalarQuery(db(), "select CheckFlag from TDsLine where BillNo='B2'").toInt(), 0);
    EXPECT_EQ(lines.pendingChangeCount(), 1);
    {
        TransactionGuard tx(db());
        w.writePending();
        tx.commit();
    }
    w.markWritten();
    EXPECT_EQ(head.pendingChangeCount(), 0);
    EXPECT_EQ(lines.pendingChangeCount(), 0);
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from TDsLine").toInt(), 3);
}

TEST_F(DataSetOnServer, TableWithoutKeyRefusesUpdates)
{
    ExecPlain(db(), "create table TDsNoKey (a int, b text)");
    ExecPlain(db(), "insert into TDsNoKey values (1, 'x')");
    DataSet ds;
    ds.open(db(), "select * from TDsNoKey");
    ds.edit();
    ds.setValue("b", "y");
    ds.post();
    EXPECT_THROW(BatchWriter::write(db(), ds, "TDsNoKey"), DataSetError);
    EXPECT_THROW(BatchWriter::write(db(), ds, "no_such_table\"x"), DbError);
    ds.cancelUpdates();
    ds.append();
    ds.setValue("a", 2);
    ds.post();
    BatchWriter::write(db(), ds, "TDsNoKey");   // inserts need no key
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from TDsNoKey").toInt(), 2);
}


// Field names read as the statement spells them, whatever case the server folds to.
TEST_F(DataSetOnServer, FieldNamesKeepTheStatementsSpelling)
{
    DataSet ds;
    ds.open(db(), QStringLiteral("select UserNo, username as OperatorName, 1 as \"MixedQuoted\", systemflag from JBUser"));
    QStringList names;
    for (int i = 0; i < ds.fieldCount(); ++i)
        names << ds.fieldDef(i).name;
    EXPECT_EQ(names, QStringList({"UserNo", "OperatorName", "MixedQuoted", "systemflag"}));
    EXPECT_TRUE(ds.locate(QStringLiteral("userno"), QStringLiteral("001")));

    // Only a whole word is the field's spelling, not the start of a longer name.
    DataSet aliased;
    aliased.open(db(), QStringLiteral("select USERNOX.UserNo from (select UserNo from JBUser) USERNOX"));
    EXPECT_EQ(aliased.fieldDef(0).name, QStringLiteral("UserNo"));

    // A name read twice takes its first spelling both times; a name that is no plain word
    // (a space, a sign) is found where it stands; one the statement does not spell stays.
    DataSet twice;
    twice.open(db(), QStringLiteral("select UserNo, USERNO, 1 as \"net %\", SystemFlag + 0 as total, username from JBUser"));
    names.clear();
    for (int i = 0; i < twice.fieldCount(); ++i)
        names << twice.fieldDef(i).name;
    EXPECT_EQ(names, QStringList({"UserNo", "UserNo", "net %", "total", "username"}));

    // The same statement read again over a table made again with other columns names
    // the columns it reads now, not those it read before.
    const auto columnsOf = [this](const QString& sql) {
        DataSet read;
        read.open(db(), sql);
        QStringList columns;
        for (int i = 0; i < read.fieldCount(); ++i)
            columns << read.fieldDef(i).name;
        return columns;
    };
    const QString star = QStringLiteral("select * from SpellAgain");
    ExecPlain(db(), QStringLiteral("create temporary table SpellAgain (GoodsNo varchar(10), Quantity int)"));
    EXPECT_EQ(columnsOf(star), QStringList({"goodsno", "quantity"}));
    ExecPlain(db(), QStringLiteral("drop table SpellAgain; create temporary table SpellAgain (StoreNo varchar(10), Price int)"));
    EXPECT_EQ(columnsOf(star), QStringList({"storeno", "price"}));

    // A statement read again keeps its columns only while its result has the same shape:
    // a column added, or the same names with another type or size, are read as they are.
    ExecPlain(db(), QStringLiteral("alter table SpellAgain add column Memo varchar(20)"));
    EXPECT_EQ(columnsOf(star), QStringList({"storeno", "price", "memo"}));
    ExecPlain(db(), QStringLiteral("drop table SpellAgain; "
                                   "create temporary table SpellAgain (StoreNo varchar(40), Price numeric(18,2), Memo text)"));
    DataSet reshaped;
    reshaped.open(db(), star);
    ASSERT_EQ(reshaped.fieldCount(), 3);
    EXPECT_EQ(reshaped.fieldDef(0).size, 40);
    EXPECT_EQ(reshaped.fieldDef(1).kind, FieldKind::Decimal);
    EXPECT_EQ(reshaped.fieldDef(1).scale, 2);
    EXPECT_EQ(reshaped.fieldDef(2).size, 0);
}

} // namespace
