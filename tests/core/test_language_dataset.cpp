// Translation of seeded names standing in data sets: which rows and fields change,
// the size test with its error box, filters and the current row kept.
#include "DataSet.h"
#include "Globals.h"
#include "LanguageDataSet.h"
#include "RecordingMessageBoxes.h"

#include <gtest/gtest.h>

namespace {

// Expected texts come from the dictionary, not from literals, so a reworded translation does not
// break the tests. The language is passed as 1, which keeps the result independent of
// GLanguageFlag.
QString en(const char* chinese)
{
    return LookupTranslation(QString::fromUtf8(chinese), 1);
}

// Six rows hold the same Chinese text in Name and Short. The first five have a translation; 张三 has
// none and shows that unknown values stay as they are.
class LanguageDataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language flag is global, so TearDown must put it back or later tests would run in
        // language 1.
        saved_ = GLanguageFlag;
        GLanguageFlag = 1;
        ds.addField("Name", FieldKind::Text, 40);
        // Width 8 is what the size test measures against; Name has 40, enough for the translations
        // of all six rows.
        ds.addField("Short", FieldKind::Text, 8);
        ds.addField("Kind", FieldKind::Integer);
        ds.createDataSet();
        const char* names[] = {"现金", "工商银行", "零售账户", "收入类", "系统管理员", "张三"};
        int kind = 0;
        for (const char* n : names) {
            ds.append();
            ds.setValue("Name", QString::fromUtf8(n));
            ds.setValue("Short", QString::fromUtf8(n));
            ds.setValue("Kind", kind++ % 3);
            ds.post();
        }
        // As read from the database: nothing pending.
        QVector<Bookmark> all;
        for (ds.first(); !ds.eof(); ds.next())
            all << ds.bookmark();
        // The status checks tell a translated row (Modified) from an untouched one (Unchanged), so
        // the appended rows must first lose their pending state.
        ds.markWritten(all, {});
        // A row in the middle: a walk that forgot to return would end elsewhere and be noticed.
        ds.setRecNo(3);
    }
    void TearDown() override { GLanguageFlag = saved_; }

    // Reads the stored rows directly, so rows hidden by a filter are included, indexes follow the
    // order of appending even under a sort, and the current row does not move.
    QStringList column(const char* field)
    {
        QStringList out;
        for (int r = 0; r < ds.allRowCount(); ++r)
            out << ds.rowAt(r).values.at(ds.fieldIndex(field)).toString();
        return out;
    }
    QList<DataSet::RowStatus> statuses()
    {
        QList<DataSet::RowStatus> out;
        for (int r = 0; r < ds.allRowCount(); ++r)
            out << ds.rowAt(r).status;
        return out;
    }

    DataSet ds;
    RecordingMessageBoxes boxes;
    int saved_ = 0;
};

using S = DataSet::RowStatus;

TEST_F(LanguageDataSetTest, ListedValuesOnlyTheListedOnes)
{
    // One flag per fixture row. The lists overlap: 现金 counts as account and subject, 收入类 as
    // subject and expense kind.
    struct {
        const char* name;
        std::function<void(DataSet&)> run;
        QList<bool> translated;   // per row: Name translated?
    } cases[] = {
        {"accounts", [](DataSet& d) { TranslateAccountNames(d, "Name"); }, {true, true, true, false, false, false}},
        {"subjects", [](DataSet& d) { TranslateSubjectNames(d, "Name"); }, {true, false, false, true, false, false}},
        {"expense kinds", [](DataSet& d) { TranslateExpenseKinds(d, "Name"); }, {false, false, false, true, false, false}},
        {"admin", [](DataSet& d) { TranslateAdminName(d, "Name"); }, {false, false, false, false, true, false}},
        {"every value", [](DataSet& d) { TranslateFieldValues(d, "Name"); }, {true, true, true, true, true, false}},
    };
    const QStringList zh = column("Name");
    for (const auto& c : cases) {   // each case on a fresh copy of the rows
        DataSet d;
        d.cloneFrom(ds);
        c.run(d);
        for (int r = 0; r < zh.size(); ++r) {
            const QString now = d.rowAt(r).values.at(0).toString();
            const QString want = c.translated[r] ? LookupTranslation(zh[r], 1) : zh[r];
            EXPECT_EQ(now, want) << c.name << " row " << r;
            // Catches a row that was posted although its value stayed the same.
            EXPECT_EQ(d.rowAt(r).status, c.translated[r] ? S::Modified : S::Unchanged) << c.name << " row " << r;
        }
    }
}

TEST_F(LanguageDataSetTest, LanguageZeroAndClosedSetsChangeNothing)
{
    GLanguageFlag = 0;
    const QStringList before = column("Name");
    TranslateFieldValues(ds, "Name");
    TranslateFilteredValues(ds, "Name", {});
    EXPECT_EQ(column("Name"), before);
    EXPECT_EQ(statuses(), QList<S>(6, S::Unchanged));

    // Language 1 again, so that from here on only the closed or empty set can be the reason that
    // nothing happens.
    GLanguageFlag = 1;
    DataSet closed;
    closed.addField("Name", FieldKind::Text, 10);
    EXPECT_NO_THROW(TranslateFieldValues(closed, "Name"));
    EXPECT_NO_THROW(TranslateFilteredValues(closed, "Name", "Name='现金'"));
    DataSet empty;
    empty.addField("Name", FieldKind::Text, 10);
    empty.createDataSet();
    EXPECT_NO_THROW(TranslateFieldValues(empty, "Name"));
    EXPECT_TRUE(boxes.asked.isEmpty());
}

TEST_F(LanguageDataSetTest, FieldNamesTrimmedAndMissingOnesDropped)
{
    // The lower-case name must still find the field Name, and the unknown one before it must not
    // stop the call.
    TranslateFieldValues(ds, " Missing , name ");
    EXPECT_EQ(column("Name")[0], en("现金"));
    TranslateFieldValues(ds, "Nope");   // nothing left: nothing happens
    EXPECT_EQ(ds.recNo(), 3);
}

// A translation longer than the field is refused with a box, once per field and row.
TEST_F(LanguageDataSetTest, FieldValueLongerThanTheFieldIsRefused)
{
    // Both preconditions depend on the dictionary: without one translation over 8 bytes and one
    // within it, the test would prove nothing.
    ASSERT_GT(AnsiByteLength(en("零售账户")), 8);
    ASSERT_LE(AnsiByteLength(en("现金")), 8);
    TranslateFieldValues(ds, "Short");
    const QStringList shortCol = column("Short");
    EXPECT_EQ(shortCol[0], en("现金"));
    EXPECT_EQ(shortCol[2], "零售账户");
    QStringList refused;
    // The expected boxes are built in row order, only for translations over 8 bytes. 现金 is known
    // to fit and 张三 has no translation, so neither is listed.
    for (const QString& zh : {QStringLiteral("工商银行"), QStringLiteral("零售账户"), QStringLiteral("收入类"),
                              QStringLiteral("系统管理员")})
        if (AnsiByteLength(LookupTranslation(zh, 1)) > 8)
            refused << QStringLiteral("[") + zh + QStringLiteral("]:") + en("错误") + QStringLiteral(" . ")
                           + en("请与系统管理员联系") + QStringLiteral(".");
    EXPECT_EQ(boxes.messagesOfKind(mbkError), refused);
    // Equal counts mean that no box of another kind was shown.
    EXPECT_EQ(boxes.asked.size(), refused.size());
    EXPECT_EQ(boxes.asked[0].title, en("错误"));
}

TEST_F(LanguageDataSetTest, FieldValueOnOneRowMakesItWritable)
{
    ds.first();
    ds.fieldDef(ds.fieldIndex("Name")).readOnly = true;
    TranslateFieldValue(ds, "Name");
    EXPECT_EQ(ds.value("Name").toString(), en("现金"));
    // The test posts the row itself before it looks at the status.
    ds.post();
    EXPECT_EQ(ds.rowStatus(), S::Modified);
    EXPECT_FALSE(ds.fieldDef(ds.fieldIndex("Name")).readOnly);
    ds.next();
    GLanguageFlag = 0;
    TranslateFieldValue(ds, "Name");
    // With language 0 the row must not even be put into edit state.
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    EXPECT_EQ(ds.value("Name").toString(), "工商银行");
}

TEST_F(LanguageDataSetTest, CurrentRowIsKept)
{
    const Bookmark here = ds.bookmark();
    TranslateFieldValues(ds, "Name");
    EXPECT_EQ(ds.bookmark(), here);
    TranslateFilteredValues(ds, "Short", "Kind=0");
    EXPECT_EQ(ds.bookmark(), here);
    // No row may be left in edit state after the walks.
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
}

TEST_F(LanguageDataSetTest, FilteredValuesOnlyInTheFilteredRows)
{
    // Kinds by row: 0 1 2 0 1 2. No size test here: the long translation goes in.
    TranslateFilteredValues(ds, "Short", "Kind=2");
    const QStringList col = column("Short");
    EXPECT_EQ(col[2], en("零售账户"));
    EXPECT_EQ(col[5], "张三");
    EXPECT_EQ(col[0], "现金");
    EXPECT_EQ(col[1], "工商银行");
    // The filter used for the walk is gone afterwards, and all six rows show again.
    EXPECT_FALSE(ds.filtered());
    EXPECT_EQ(ds.recordCount(), 6);
    EXPECT_TRUE(boxes.asked.isEmpty());
}

TEST_F(LanguageDataSetTest, FilteredValuesJoinTheOwnFilterAndRestoreIt)
{
    ds.setFilter("Kind<>1");
    ds.setFiltered(true);
    // The two conditions must be joined with the given one in brackets. Unbracketed, "Kind<>1 and
    // Kind=0 or Kind=1" would let kind 1 back in and translate rows 1 and 4. Joined properly, only
    // kind 0 passes: rows 0 and 3.
    TranslateFilteredValues(ds, "Name", "Kind=0 or Kind=1");
    const QStringList col = column("Name");
    EXPECT_EQ(col[0], en("现金"));
    EXPECT_EQ(col[3], en("收入类"));
    EXPECT_EQ(col[1], "工商银行");     // kind 1: outside the data set's own filter
    EXPECT_EQ(col[4], "系统管理员");
    EXPECT_EQ(col[2], "零售账户");     // kind 2: outside the given filter
    EXPECT_TRUE(ds.filtered());
    EXPECT_EQ(ds.filter(), "Kind<>1");
    // Kind<>1 still hides rows 1 and 4 of the six.
    EXPECT_EQ(ds.recordCount(), 4);
}

TEST_F(LanguageDataSetTest, FilteredValuesWithoutFilterTranslateEveryShownRow)
{
    TranslateFilteredValues(ds, "Name", {});
    EXPECT_EQ(column("Name")[4], en("系统管理员"));
    EXPECT_EQ(column("Name")[5], "张三");
    EXPECT_EQ(column("Short")[0], "现金");
}

// A translated row that leaves the filter must not make the walk skip the next row.
TEST_F(LanguageDataSetTest, RowsLeavingTheFilterDoNotHideOthers)
{
    ds.setFilter("Name<>'Nothing'");
    ds.setFiltered(true);
    // The sort key is the field being translated, so a row can change its place while the walk is
    // under way.
    ds.setSort("Name");
    TranslateFieldValues(ds, "Name");
    for (int r = 0; r < 5; ++r)
        EXPECT_NE(column("Name")[r], QString()) << r;
    // Indexes count in order of appending, not in sorted order, so each row can be checked by its
    // original name.
    EXPECT_EQ(column("Name")[1], en("工商银行"));
    EXPECT_EQ(column("Name")[3], en("收入类"));
    EXPECT_EQ(column("Name")[5], "张三");
}

} // namespace
