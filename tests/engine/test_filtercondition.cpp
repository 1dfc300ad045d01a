/*
 * Runs the conditions that BuildConditionSQL makes from operator-chosen rows against a small table
 * and compares the Ids found. The result has three parts that belong together: the condition text,
 * the values bound to it in order, and an explanation for the reader. Cases for single rows come
 * first, then joined rows, rows that are left out, hostile values and rows read from a DataSet.
 * The last test checks the operator lists and needs no database.
 */
#include "DataSet.h"
#include "FilterCondition.h"
#include "InjectionStrings.h"
#include "SqlUtil.h"
#include "TestDatabases.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using testsupport::InjectionStrings;

// The field names a condition may use. Rows naming another field are left out; Id is not listed,
// though the table has it.
const QStringList kFields = {"Name", "Qty", "BillDate", "AutoCode", "KeyNo", "N"};

// Gives each test the probe table, a way to run a condition and a short way to write a condition
// row.
class ConditionSql : public testsupport::EngineAccountSetTest {
protected:
    // The base class goes first because the statements after it use db(). The create has no "if
    // not exists", so CondProbe must not be there already when a test starts.
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(), "create table CondProbe (Id integer primary key, Name varchar(50), Qty numeric(18,4), "
                        "BillDate timestamp, AutoCode varchar(40), KeyNo varchar(20), N integer)");
        // The rows sit on the edges the tests probe. Bill dates lie a minute before or exactly at
        // midnight around 1 to 10 December; the codes of rows 2 and 4 begin with those of rows 1
        // and 3; k3 is in lower case; the names hold a quote and both LIKE wildcards. Changing a
        // row shifts expected Ids in several tests.
        ExecPlain(db(), "insert into CondProbe values "
                        "(1, 'Apple', 10, '2026-12-01 10:00', '11110001', 'K1', 1),"
                        "(2, 'apple pie', 20.5, '2026-12-05 00:00', '1111000111110003', 'K2', 2),"
                        "(3, 'O''Brien', 30, '2026-12-10 23:59', '11110002', 'k3', 3),"
                        "(4, 'Banana', 5, '2026-11-30 23:59', '1111000211110004', 'K4', 4),"
                        "(5, '50%_off', -2.5, '2026-12-11 00:00', '11110005', 'K5', 5)");
    }

    // Ids of the rows the condition selects, in order.
    QList<int> select(const TConditionSQL& c)
    {
        QString sql = "select Id from CondProbe";
        // An empty condition selects the whole table. A test that expects no rows therefore also
        // proves that its condition was built and not dropped.
        if (!c.isEmpty())
            sql += " where " + c.condition;
        sql += " order by Id";
        QSqlQuery q = ExecQuery(db(), sql, c.values);
        QList<int> ids;
        while (q.next())
            ids << q.value(0).toInt();
        return ids;
    }

    // Static, so that the captureless lambda in the first test can call it. Only Name gets a
    // caption that differs from its field name, which shows that the explanation uses the caption.
    // With two values, CValue becomes the range text "v1 - v2".
    static TConditionRow row(const QString& f, int type, const QString& op, const QString& v1,
                             const QString& v2 = {}, const QString& andOr = {})
    {
        TConditionRow r;
        r.FieldsName = f;
        r.CFieldName = f == "Name" ? "名称" : f;
        r.DataType = type;
        r.Operator = op;
        r.AndOr = andOr;
        r.CValue1 = v1;
        r.CValue2 = v2;
        r.CValue = v2.isEmpty() ? v1 : v1 + " - " + v2;
        return r;
    }
};

// One condition row with the Ids it must find and its exact explanation, including the blank at
// the end.
struct Case {
    const char* name;
    TConditionRow row;
    QList<int> ids;
    QString explanation;
};

TEST_F(ConditionSql, EveryTypeAndOperatorGivesItsRowsAndExplanation)
{
    // Passes its arguments on to row(), so the two optional ones can still be left out in the
    // table below.
    auto r = [](auto... a) { return ConditionSql::row(a...); };
    // The second argument is the data type: 1 text, 2 number, 3 date, 4 code path, 5 exact text, 6
    // unquoted number. The date range ending 2026-12-10 takes row 3 at 23:59 but not row 5 at
    // midnight of the next day. A value that does not fit its type, such as 1e3 or month 13, still
    // gives a condition and an explanation, but finds nothing.
    const QList<Case> cases = {
        {"text equal ignores case", r("Name", 1, "等于", "apple"), {1}, "【名称 = apple】 "},
        {"text not equal", r("Name", 1, "不等于", "APPLE"), {2, 3, 4, 5}, "【名称 <> APPLE】 "},
        {"text contains", r("Name", 1, "包含", "PPL"), {1, 2}, "【名称 包含 PPL】 "},
        {"text not contains", r("Name", 1, "不包含", "apple"), {3, 4, 5}, "【名称 不包含 apple】 "},
        {"text left contains (ends with)", r("Name", 1, "左包含", "pie"), {2}, "【名称 左包含 pie】 "},
        {"text right contains (starts with)", r("Name", 1, "右包含", "ap"), {1, 2}, "【名称 右包含 ap】 "},
        {"quote is plain data", r("Name", 1, "包含", "'B"), {3}, "【名称 包含 'B】 "},
        {"percent and underscore are plain", r("Name", 1, "包含", "%_"), {5}, "【名称 包含 %_】 "},
        {"number greater", r("Qty", 2, "大于", "10"), {2, 3}, "【Qty > 10】 "},
        {"number less", r("Qty", 2, "小于", "10"), {4, 5}, "【Qty < 10】 "},
        {"number greater or equal", r("Qty", 2, "大于等于", "20.5"), {2, 3}, "【Qty >= 20.5】 "},
        {"number less or equal", r("Qty", 2, "小于等于", "-2.5"), {5}, "【Qty <= -2.5】 "},
        {"number equal with decimals", r("Qty", 2, "等于", "20.50"), {2}, "【Qty = 20.50】 "},
        {"number not equal", r("Qty", 2, "不等于", "10"), {2, 3, 4, 5}, "【Qty <> 10】 "},
        {"number with blanks at the point", r("Qty", 2, "等于", "20 . 5"), {2}, "【Qty = 20 . 5】 "},
        {"integer column with decimal value", r("N", 2, "大于", "2.5"), {3, 4, 5}, "【N > 2.5】 "},
        {"letters are no number", r("Qty", 2, "大于", "1e3"), {}, "【Qty > 1e3】 "},
        {"date range takes whole days", r("BillDate", 3, "属于", "2026-12-01", "2026-12-10"), {1, 2, 3},
         "【时间段：2026-12-01 - 2026-12-10】 "},
        {"date equal", r("BillDate", 3, "等于", "2026-11-30"), {4}, "【 = 2026-11-30】 "},
        {"bad date finds nothing", r("BillDate", 3, "属于", "2026-13-01", "2026-12-10"), {},
         "【时间段：2026-13-01 - 2026-12-10】 "},
        {"code path takes sub-categories", r("AutoCode", 4, "等于", "11110001"), {1, 2}, "【AutoCode 属于 11110001】 "},
        {"quoted equality is exact", r("KeyNo", 5, "等于", "k3"), {3}, "【KeyNo：k3】 "},
        {"quoted equality keeps case", r("KeyNo", 5, "等于", "K3"), {}, "【KeyNo：K3】 "},
        {"unquoted equality", r("N", 6, "等于", "4"), {4}, "【N：4】 "},
        {"unquoted equality refuses text", r("N", 6, "等于", "4 or 1=1"), {}, "【N：4 or 1=1】 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TConditionSQL sql = BuildConditionSQL({c.row}, kFields);
        EXPECT_EQ(select(sql), c.ids);
        EXPECT_EQ(sql.explanation, c.explanation);
        // The outer brackets let the condition be joined to another one without an Or inside it
        // changing the meaning of the whole.
        EXPECT_TRUE(sql.condition.startsWith('(') && sql.condition.endsWith(')')) << sql.condition.toStdString();
    }
}

TEST_F(ConditionSql, ConnectivesJoinAndExplain)
{
    // AndOr belongs to the later row and joins it to the one before. Rows 1 and 2 contain apple,
    // rows 2 and 3 have Qty above 15, so only row 2 is left.
    TConditionSQL c = BuildConditionSQL({row("Name", 1, "包含", "apple"), row("Qty", 2, "大于", "15", {}, "并且")}, kFields);
    EXPECT_EQ(select(c), (QList<int>{2}));
    EXPECT_EQ(c.explanation, "【名称 包含 apple】  并且 【Qty > 15】 ");

    c = BuildConditionSQL({row("Name", 1, "等于", "Banana"), row("KeyNo", 5, "等于", "K5", {}, "或者")}, kFields);
    EXPECT_EQ(select(c), (QList<int>{4, 5}));
    EXPECT_TRUE(c.condition.contains(" Or "));
    EXPECT_EQ(c.explanation, "【名称 = Banana】  或者 【KeyNo：K5】 ");

    // "Or" typed in English still joins with Or.
    c = BuildConditionSQL({row("Name", 1, "等于", "Banana"), row("N", 6, "等于", "1", {}, " OR ")}, kFields);
    // The connective is recognised with blanks around it and in any case: Banana is row 4, and N
    // equal to 1 is row 1.
    EXPECT_EQ(select(c), (QList<int>{1, 4}));
}

TEST_F(ConditionSql, AnOrStaysInsideItsBrackets)
{
    // Base condition N<=3; the operator's condition "Banana or K5" must not reach rows
    // outside the base.
    const TConditionSQL c =
        BuildConditionSQL({row("Name", 1, "等于", "Banana"), row("KeyNo", 5, "等于", "K2", {}, "或者")}, kFields);
    // Copying the whole result keeps the bound values with the new text. The base condition has no
    // placeholders, so their order still fits.
    TConditionSQL joined = c;
    joined.condition = JoinConditions("N<=3", c.condition);
    // Banana is row 4 with N = 4, which the base shuts out; K2 is row 2 with N = 2 and remains.
    EXPECT_EQ(select(joined), (QList<int>{2}));
    // When one side is empty the other comes back as it is, with no connective added.
    EXPECT_EQ(JoinConditions("1=1", ""), "1=1");
    EXPECT_EQ(JoinConditions("", "(a)"), "(a)");
}

TEST_F(ConditionSql, UnknownFieldsAndOperatorsAreLeftOut)
{
    // A field that is not the module's own, and comparisons outside the fixed lists.
    QList<TConditionRow> rows = {row("1=1) or (1", 1, "包含", "x"), row("Name", 1, "like", "x"),
                                 row("Qty", 2, "> 0 or 1=1 --", "1"), row("Name", 9, "等于", "x"),
                                 row("Qty", 3, "大于", "2026-01-01")};
    // Each row fails for one reason: a foreign field name, an operator not in the text list, SQL
    // in place of an operator, the unknown type 9, and a number comparison on a date. A dropped
    // row adds no restriction, whereas a bad value makes its condition find nothing.
    const TConditionSQL c = BuildConditionSQL(rows, kFields);
    EXPECT_TRUE(c.isEmpty());
    EXPECT_TRUE(c.values.isEmpty());
    EXPECT_TRUE(c.explanation.isEmpty());
    // Field names match the module's rows without regard to case.
    EXPECT_EQ(select(BuildConditionSQL({row("name", 1, "等于", "apple")}, kFields)), (QList<int>{1}));
}

TEST_F(ConditionSql, HostileValuesChangeNothingAndFindOnlyThemselves)
{
    QStringList hostile = InjectionStrings();
    hostile << "' or 1=1 --" << "'); drop table JBGoods; --" << "'); drop table CondProbe; --";
    // Row 6 stores the first hostile string in three columns. Its Qty, N and BillDate stay null,
    // so comparisons on those columns cannot find it.
    ExecQuery(db(), "insert into CondProbe (Id, Name, KeyNo, AutoCode) values (6, ?, ?, ?)",
              {hostile.first(), hostile.first(), hostile.first()});
    const int goodsBefore = ScalarQuery(db(), "select count(*) from JBGoods").toInt();
    for (const QString& v : hostile) {
        SCOPED_TRACE(v.toStdString());
        // Compared by value, not by position, so a repeat of the first string in the list would
        // also expect row 6.
        const bool stored = v == hostile.first();
        const QList<int> self = stored ? QList<int>{6} : QList<int>{};
        for (const QString& op : ConditionOperators(1)) {
            const QList<int> ids = select(BuildConditionSQL({row("Name", 1, op, v)}, kFields));
            // These four operators may find only row 6, and only for its own text. The check
            // relies on no other hostile string occurring inside the first one or inside the five
            // sample names; a new string that does would break it.
            if (op == "等于" || op == "包含" || op == "左包含" || op == "右包含")
                EXPECT_EQ(ids, self) << op.toStdString();
            else
                EXPECT_EQ(ids, (stored ? QList<int>{1, 2, 3, 4, 5} : QList<int>{1, 2, 3, 4, 5, 6})) << op.toStdString();
        }
        EXPECT_EQ(select(BuildConditionSQL({row("KeyNo", 5, "等于", v)}, kFields)), self);
        EXPECT_EQ(select(BuildConditionSQL({row("AutoCode", 4, "等于", v)}, kFields)), self);
        // None of the strings is a number or a date, so these three conditions must find nothing.
        // A dropped condition would return all six rows instead.
        EXPECT_TRUE(select(BuildConditionSQL({row("Qty", 2, "大于", v)}, kFields)).isEmpty());
        EXPECT_TRUE(select(BuildConditionSQL({row("N", 6, "等于", v)}, kFields)).isEmpty());
        EXPECT_TRUE(select(BuildConditionSQL({row("BillDate", 3, "属于", v, v)}, kFields)).isEmpty());
        // The value never enters the statement text.
        const TConditionSQL c = BuildConditionSQL({row("Name", 1, "包含", v)}, kFields);
        EXPECT_FALSE(c.condition.contains(v));
    }
    // Some of the strings try to drop these two tables. Unchanged counts, with the five sample
    // rows plus row 6, show that none of them ran.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBGoods").toInt(), goodsBefore);
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from CondProbe").toInt(), 6);
}

TEST_F(ConditionSql, RowsOfAConditionDataSetBuildTheSame)
{
    DataSet rows;
    // Opens the data set for condition rows; the row is then added with append(), filled and
    // posted before BuildConditionSQL reads it.
    OpenConditionRows(db(), rows);
    rows.append();
    rows.setValue("FieldsName", "Name");
    rows.setValue("CFieldName", "名称");
    rows.setValue("DataType", 1);
    rows.setValue("Operator", "等于");
    // A connective on the first row has nothing to join, so it does not show up in the
    // explanation.
    rows.setValue("AndOr", "并且");
    rows.setValue("CValue1", "apple");
    rows.setValue("CValue", "apple");
    // The display name replaces the value in the explanation only; the search still compares with
    // apple from CValue1.
    rows.setValue("CValueName", "苹果");
    rows.post();
    const TConditionSQL c = BuildConditionSQL(rows, kFields);
    EXPECT_EQ(select(c), (QList<int>{1}));
    EXPECT_EQ(c.explanation, "【名称 = 苹果】 ");
}

TEST(ConditionOperatorLists, OfferedInOrder)
{
    // List equality includes the order, so moving an entry fails the test as well.
    EXPECT_EQ(ConditionOperators(1), (QStringList{"等于", "包含", "不等于", "不包含", "左包含", "右包含"}));
    EXPECT_EQ(ConditionOperators(2), (QStringList{"等于", "大于", "大于等于", "小于", "小于等于", "不等于"}));
    // Only the range is offered for dates, although BuildConditionSQL also accepts 等于 for type 3,
    // as the date case above shows.
    EXPECT_EQ(ConditionOperators(3), (QStringList{"属于"}));
    for (int t : {4, 5, 6})
        EXPECT_EQ(ConditionOperators(t), (QStringList{"等于"}));
    // The default need not be the first entry: text starts with 包含, the second in its list.
    EXPECT_EQ(DefaultConditionOperator(1), "包含");
    EXPECT_EQ(DefaultConditionOperator(2), "等于");
    // An unknown type gives an empty list, so callers cannot count on a first entry.
    EXPECT_TRUE(ConditionOperators(7).isEmpty());
}

} // namespace
