/*
 * Checks lookups in the account database, rights and password tests, generated insert statements,
 * the search for open windows and helpers that work on rows in memory. The database fixtures build
 * on AccountSetTest: its SetUp runs first, then each adds its own rows through db(), and the
 * routines under test find those rows by themselves. Message boxes are recorded in boxes, which a
 * test clears before a step whose messages it wants to see alone. Output strings are often preset
 * to a marker, so that a routine which leaves them alone can be told from one which empties them.
 * The window and row tests at the end need no database.
 */
#include "DataSetRoutines.h"
#include "Globals.h"
#include "InjectionStrings.h"
#include "ModuleMeta.h"
#include "DataRoutines.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using testsupport::InjectionStrings;

// Boxes are compared by their whole text, so punctuation counts: the first two texts end in a
// full-width mark, kNoKey in an ASCII one.
const QString kNoSql = QStringLiteral("该模块没有SQL语句！");
const QString kBadSql = QStringLiteral("SQL语句存在语法错误！");
const QString kNoKey = QStringLiteral("该模块的SQL语句没有设置主键!");

// Three modules with different gaps: SQLTestOrder has text, columns and a key, SQLNoColumns has
// text but no column rows, and SQLNoKey has a column whose KeyFlag is 0.
class ModuleRoutines : public testsupport::AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        ExecQuery(db(), "insert into XTSqlData (DataNo, Name, DataType, DataSql) values "
                        "('SQLTestOrder', 'orders', '单据', 'select * from JBUser where %s'), "
                        "('SQLNoColumns', 'none', '报表', 'select 1'), "
                        "('SQLNoKey', 'nokey', '报表', 'select 1')");
        // SerialNo 2 goes in before SerialNo 1, so a reader that returns rows in insertion order
        // cannot pass for one that sorts.
        ExecQuery(db(), "insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, KeyFlag) values "
                        "('SQLTestOrder', 2, 'UserName', '名称', 120, 0), "
                        "('SQLTestOrder', 1, 'UserNo', '编号', 80, 1), "
                        "('SQLNoKey', 1, 'A', 'a', 80, 0)");
    }
};

TEST_F(ModuleRoutines, GetModuleSQLReadsTheTextOrReports)
{
    QString sql = "before";
    EXPECT_TRUE(GetModuleSQL("sqltestorder", sql));   // keys ignore case
    EXPECT_EQ(sql, "select * from JBUser where %s");
    EXPECT_TRUE(boxes->messages().isEmpty());

    // On failure the output keeps its old value; GetModuleKeyField, tested below, empties its
    // output instead.
    sql = "before";
    EXPECT_FALSE(GetModuleSQL("SQLMissing", sql));
    EXPECT_EQ(sql, "before");
    EXPECT_EQ(boxes->messagesOfKind(mbkInfo), QStringList{kNoSql});

    for (const QString& s : InjectionStrings()) {
        // Without the clear, boxes would pile up over the rounds. Comparing messages() and not one
        // kind means an additional box of another kind fails too.
        boxes->clear();
        EXPECT_FALSE(GetModuleSQL(s, sql)) << s.toStdString();
        EXPECT_EQ(boxes->messages(), QStringList{kNoSql});
    }

    boxes->clear();
    // With the table renamed the select itself fails, and that must be reported differently from a
    // missing row. It comes last because reads of XTSqlData fail from here on.
    ExecPlain(db(), "alter table XTSqlData rename to XTSqlDataGone");
    EXPECT_FALSE(GetModuleSQL("SQLTestOrder", sql));
    EXPECT_EQ(boxes->messagesOfKind(mbkInfo), QStringList{kBadSql});
}

TEST_F(ModuleRoutines, OpenModuleFieldsAndKeyField)
{
    DataSet fields;
    ASSERT_TRUE(OpenModuleFields("SQLTestOrder", fields));
    ASSERT_EQ(fields.recordCount(), 2);
    EXPECT_EQ(fields.fieldByName("SqFieldName").asString(), "UserNo");   // in SerialNo order
    // The rows stay editable and go back through the batch writer.
    fields.edit();
    // Edit, setValue and post change the row in memory; the database sees the new width when
    // BatchWriter::write runs, which the separate query then confirms.
    fields.setValue("ClientWidth", 150);
    fields.post();
    BatchWriter::write(db(), fields);
    EXPECT_EQ(ScalarQuery(db(), "select ClientWidth from XTSqlField where DataNo='SQLTestOrder' and SerialNo=1").toInt(),
              150);
    // A new column row gets its identity key back, so it can be changed again.
    fields.append();
    fields.setValue("DataNo", "SQLTestOrder");
    fields.setValue("SerialNo", 3);
    fields.setValue("SqFieldName", "UserCode");
    fields.post();
    BatchWriter::write(db(), fields);
    // FieldID and VisibleFlag were never set here, so both values must have come back from the
    // server into the current row during the write.
    EXPECT_FALSE(fields.fieldByName("FieldID").isNull());
    EXPECT_EQ(fields.fieldByName("VisibleFlag").asInteger(), 1);   // the table's default
    fields.edit();
    fields.setValue("FieldWidth", 60);
    fields.post();
    BatchWriter::write(db(), fields);
    // Other modules have a UserCode column too.
    EXPECT_EQ(ScalarQuery(db(), "select FieldWidth from XTSqlField where DataNo='SQLTestOrder' and SqFieldName='UserCode'")
                  .toInt(),
              60);
    // Takes SQLTestOrder back to its two seeded columns before the key checks.
    ExecPlain(db(), "delete from XTSqlField where DataNo='SQLTestOrder' and SqFieldName='UserCode'");

    // A module whose text exists but which has no column rows gets the same message as a module
    // without text. The boxes were not cleared earlier in this test, so the single entry also
    // shows that the steps above raised no info box.
    EXPECT_FALSE(OpenModuleFields("SQLNoColumns", fields));
    EXPECT_EQ(boxes->messagesOfKind(mbkInfo), QStringList{kNoSql});

    QString key = "x";
    EXPECT_TRUE(GetModuleKeyField("SQLTestOrder", key));
    EXPECT_EQ(key, "UserNo");

    boxes->clear();
    key = "x";
    EXPECT_FALSE(GetModuleKeyField("SQLNoKey", key));
    // The marker is gone: a failed search for the key leaves an empty name, not the caller's old
    // one.
    EXPECT_EQ(key, "");
    EXPECT_EQ(boxes->messages(), QStringList{kNoKey});   // once

    boxes->clear();
    // A failing statement gives an error box here, with a text that lacks the closing mark of
    // kBadSql, while GetModuleSQL reports the same kind of failure as an info box.
    ExecPlain(db(), "alter table XTSqlField rename to XTSqlFieldGone");
    EXPECT_FALSE(OpenModuleFields("SQLTestOrder", fields));
    EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{"SQL语句存在语法错误"});
}

TEST_F(ModuleRoutines, GetModuleNameOnlyForMainModules)
{
    // The two rows differ in IsMain, which decides whether the name is given out.
    ExecPlain(db(), "insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain) values "
                    "(9001, 'TstMain', '测试模块', 1), (9002, 'TstSub', '子模块', 0)");
    QString name = "x";
    GetModuleName("tstmain", name);
    EXPECT_EQ(name, "测试模块");
    // name still holds the main module's name at this point, so the empty result shows that it was
    // cleared and not just left unset.
    GetModuleName("TstSub", name);
    EXPECT_EQ(name, "");
    for (const QString& s : InjectionStrings()) {
        GetModuleName(s, name);
        EXPECT_EQ(name, "");
    }
}

// Provides a table with two columns the server fills itself, and a data set whose fields match
// that table only in part.
class InsertRoutines : public testsupport::AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        // The server refuses explicit values for LineId and Twice, so a generated insert has to
        // leave both out. The unquoted names are folded to lower case, which is why the expected
        // SQL below is in lower case.
        ExecPlain(db(), "create table TInsLine (LineId int generated always as identity, BillNo varchar(20), "
                        "GoodsCode varchar(50), Quantity numeric(18,2), Twice numeric(18,2) generated always as "
                        "(Quantity * 2) stored, Memo text)");
    }

    // Fills ds with n rows whose Quantity is 0.25, 1.25, 2.25 and so on. Row 0 carries a hostile
    // string as its goods code, and later rows carry G1, G2 and so on. The field is declared as
    // goodscode but set as GoodsCode, which relies on field names ignoring case.
    void makeLines(DataSet& ds, int n)
    {
        ds.addField("BillNo", FieldKind::Text);
        ds.addField("goodscode", FieldKind::Text);
        ds.addField("Quantity", FieldKind::Decimal, 18, 2);
        ds.addField("GoodsName", FieldKind::Text);   // a display field the table lacks
        ds.addField("Twice", FieldKind::Decimal);
        ds.addField("LineId", FieldKind::Integer);
        ds.createDataSet();
        for (int i = 0; i < n; ++i) {
            ds.append();
            ds.setValue("BillNo", "B1");
            ds.setValue("GoodsCode", i == 0 ? InjectionStrings().at(1) : QStringLiteral("G%1").arg(i));
            ds.setValue("Quantity", QStringLiteral("%1.25").arg(i));
            ds.setValue("GoodsName", "n");
            ds.post();
        }
    }
};

TEST_F(InsertRoutines, BuildInsertSQLAndExecForEachRecord)
{
    DataSet ds;
    makeLines(ds, 3);
    QString sql;
    // Of six fields three remain, in the order of the data set: GoodsName is not in the table, and
    // Twice and LineId are generated. The placeholders carry the column names, which is how
    // ExecForEachRecord finds the values again.
    BuildInsertSQL("tinsline", ds, sql);
    EXPECT_EQ(sql, "insert into \"tinsline\"(\"billno\",\"goodscode\",\"quantity\") values(:billno,:goodscode,:quantity)");
    {
        // The rows are inserted in one transaction, and without the commit the guard would roll
        // them back at the end of the block.
        TransactionGuard tx(db());
        ExecForEachRecord(sql, ds);
        tx.commit();
    }
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from TInsLine").toInt(), 3);
    // LineId grows in insertion order, so the first row is the one with the hostile code, which
    // must be stored unchanged as data.
    EXPECT_EQ(ScalarQuery(db(), "select GoodsCode from TInsLine order by LineId limit 1").toString(),
              InjectionStrings().at(1));
    // The quantities 0.25, 1.25 and 2.25 add up to 3.75, and Twice doubles that to 7.50.
    EXPECT_EQ(ScalarQuery(db(), "select sum(Twice) from TInsLine").toString(), "7.50");

    // An empty data set executes nothing; a data set sharing no column yields no SQL.
    DataSet empty;
    // Takes over the fields of ds but no rows, so the same SQL has nothing to run for and the
    // count stays at 3.
    empty.cloneStructure(ds);
    ExecForEachRecord(sql, empty);
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from TInsLine").toInt(), 3);
    DataSet other;
    other.addField("Nothing", FieldKind::Text);
    other.createDataSet();
    sql = "x";
    BuildInsertSQL("TInsLine", other, sql);
    EXPECT_EQ(sql, "");
    // The table name becomes part of the SQL text and cannot be bound, so a name that is no table
    // has to end in an exception.
    EXPECT_THROW(BuildInsertSQL("TInsLine\"; drop table JBUser; --", other, sql), DbError);
}

TEST_F(InsertRoutines, ExecForEachRecordParametersAndErrors)
{
    DataSet ds;
    makeLines(ds, 2);
    // Casts and quoted colons are no parameters.
    ExecForEachRecord("insert into TInsLine (BillNo, Memo, Quantity) values (:BillNo, ':x' || :GOODSCODE::text, :Quantity)",
                      ds);
    // Row 1 has quantity 1.25 and code G1. The quoted ':x' stays text, :GOODSCODE finds the field
    // in spite of its case, and ::text remains a cast, which gives ':x' || 'G1' = ':xG1'.
    EXPECT_EQ(ScalarQuery(db(), "select Memo from TInsLine where Quantity = 1.25").toString(), ":xG1");
    // A placeholder without a field is an error of the data set, while a column the table lacks,
    // as in the next line, is one of the database.
    EXPECT_THROW(ExecForEachRecord("insert into TInsLine (BillNo) values (:NoSuchField)", ds), DataSetError);
    EXPECT_THROW(ExecForEachRecord("insert into TInsLine (NoColumn) values (:BillNo)", ds), DbError);
}

// One login with one question. operatorNo and operatorCode go into the globals, userNo, module and
// right are passed as arguments, and the two flags are the expected answers of HasRight and
// HasModuleRight.
struct RightCase {
    const char* name;
    const char* operatorNo;
    const char* operatorCode;
    const char* userNo;
    const char* module;
    const char* right;
    bool hasRight;
    bool hasModuleRight;
};

// T02 is an ordinary user with a single grant, Browse on BuyOrder; T03 has no grants but is a
// system user. The fixture also serves a plain TEST_F below, which must not call GetParam because
// it has no parameter.
class Rights : public testsupport::AccountSetTest, public ::testing::WithParamInterface<RightCase> {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, PassWord, SystemFlag) values "
                        "('T02', 'clerk', '店员', crypt('pw', gen_salt('bf')), 0), "
                        "('T03', 'boss', '老板', crypt('pw', gen_salt('bf')), 1)");
        ExecPlain(db(), "insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain) values "
                        "(9101, 'BuyOrder', '进货单', 1), (9102, 'SaleOrder', '销售单', 1)");
        ExecPlain(db(), "insert into XTSysRight (RightTypeNo, RightTypeName, AsRightName) values "
                        "(9201, '浏览', 'Browse'), (9202, '增加', 'Add')");
        ExecPlain(db(), "insert into XTOPRight (UserNo, RightTypeNo, ModuleId) values ('T02', 9201, 9101)");
    }
};

// HasRight asks about the user passed in, whereas HasModuleRight has no user argument and depends
// on the operator in the globals. Both globals are therefore set before either call.
TEST_P(Rights, AnswerFromRightsOrSystemUser)
{
    const RightCase c = GetParam();
    GOperatorNo = c.operatorNo;
    GOperatorCode = c.operatorCode;
    EXPECT_EQ(HasRight(c.userNo, c.module, c.right), c.hasRight);
    EXPECT_EQ(HasModuleRight(c.module), c.hasModuleRight);
}

// In other_user the clerk asks about T03 and gets false: T03's system flag does not help, since
// the flag that counts is the logged-in operator's. In system_user_unknown_module the boss gets
// true even for a user and a module that do not exist. The case names become test names, so they
// must be distinct and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Rights, ::testing::Values(
    RightCase{"granted", "T02", "clerk", "T02", "BuyOrder", "Browse", true, true},
    RightCase{"module_ignores_case", "T02", "CLERK", "T02", "buyorder", "Browse", true, true},
    RightCase{"other_right", "T02", "clerk", "T02", "BuyOrder", "Add", false, true},
    RightCase{"other_module", "T02", "clerk", "T02", "SaleOrder", "Browse", false, false},
    RightCase{"other_user", "T02", "clerk", "T03", "BuyOrder", "Browse", false, true},
    RightCase{"system_user_any_module", "T03", "boss", "T02", "SaleOrder", "Add", true, true},
    RightCase{"system_user_unknown_module", "T03", "boss", "nobody", "NoModule", "x", true, true},
    RightCase{"injection_module", "T02", "clerk", "T02", "' or '1'='1", "' or '1'='1", false, false},
    RightCase{"injection_operator", "' or '1'='1", "' or '1'='1", "' or '1'='1", "BuyOrder", "Browse", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// IsSystemUser looks at the user code and IsSystemUserName at the display name. Codes ignore case,
// but passwords do not: PW is refused where pw is accepted.
TEST_F(Rights, SystemUsersAndPasswords)
{
    EXPECT_TRUE(IsSystemUser("boss"));
    EXPECT_TRUE(IsSystemUser("BOSS"));
    EXPECT_FALSE(IsSystemUser("clerk"));
    EXPECT_TRUE(IsSystemUserName("老板"));
    EXPECT_FALSE(IsSystemUserName("店员"));
    EXPECT_TRUE(CheckUserPassword("clerk", "pw"));
    EXPECT_FALSE(CheckUserPassword("clerk", "PW"));
    EXPECT_FALSE(CheckUserPassword("clerk", ""));
    for (const QString& s : InjectionStrings()) {
        EXPECT_FALSE(IsSystemUser(s));
        EXPECT_FALSE(IsSystemUserName(s));
        EXPECT_FALSE(CheckUserPassword("clerk", s));
        EXPECT_FALSE(CheckUserPassword(s, s));
    }
}

// Row A1 has a value in every column, including a quote in its name; row b2 leaves DownLogNo and
// Stamp null.
class Lookups : public testsupport::AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        ExecPlain(db(), "create table TLook (Code varchar(20) primary key, Name varchar(50), Price numeric(18,4), "
                        "DownLogNo int, Stamp timestamp)");
        ExecQuery(db(), "insert into TLook values ('A1', 'it''s', 12.5, 7, '2026-12-13 08:30:00'), "
                        "('b2', 'two', 3, null, null)");
    }
};

TEST_F(Lookups, RecordExistsLookupAndFirstValue)
{
    EXPECT_TRUE(RecordExists("TLook", "Code", "a1"));      // text ignores case
    EXPECT_TRUE(RecordExists("tlook", "NAME", "it's"));    // quotes are data
    // The text is compared as a number: 12.50 finds the stored 12.5, though the two spellings
    // differ.
    EXPECT_TRUE(RecordExists("TLook", "Price", "12.50"));
    EXPECT_FALSE(RecordExists("TLook", "Code", "zz"));
    // An unknown column or table throws, so false can only mean that no row matches.
    EXPECT_THROW(RecordExists("TLook", "Nope", "x"), DbError);
    EXPECT_THROW(RecordExists("NoTable", "Code", "x"), DbError);

    QString v = "x";
    LookupFieldValue("TLook", "Code", "Name", "A1", v);
    EXPECT_EQ(v, "it's");
    LookupFieldValue("TLook", "Name", "Price", "it's", v);
    // The column keeps four decimals, yet the text comes without trailing zeros: 12.5 and not
    // 12.5000.
    EXPECT_EQ(v, "12.5");
    LookupFieldValue("TLook", "Code", "Stamp", "A1", v);
    EXPECT_EQ(v, "2026-12-13 08:30:00");
    // v still holds the time stamp from the call before, so the empty text shows that a lookup
    // without a match clears it.
    LookupFieldValue("TLook", "Code", "Name", "none", v);
    EXPECT_EQ(v, "");
    for (const QString& s : InjectionStrings()) {
        EXPECT_FALSE(RecordExists("TLook", "Code", s));
        LookupFieldValue("TLook", "Code", "Name", s, v);
        EXPECT_EQ(v, "");
        // Values and names are treated differently: a hostile value simply matches nothing, while
        // a hostile table or column name throws. ColumnExists is the exception, because a name
        // that does not exist is an ordinary false for it.
        EXPECT_THROW(RecordExists(s, "Code", "x"), DbError);
        EXPECT_THROW(RecordExists("TLook", s, "x"), DbError);
        EXPECT_THROW(MaxFieldValue("TLook", s), DbError);
        EXPECT_FALSE(ColumnExists("TLook", s));
    }

    QueryFirstValue("select Name from TLook where Code = ?", v, {"b2"});
    EXPECT_EQ(v, "two");
    QueryFirstValue("select Name from TLook where Code = 'none'", v);
    EXPECT_EQ(v, "");
    // The row exists but its value is null; the result is the same empty text as for no row, so
    // callers cannot tell the two apart.
    QueryFirstValue("select DownLogNo from TLook where Code = 'b2'", v);
    EXPECT_EQ(v, "");
}

TEST_F(Lookups, CatalogueRoutines)
{
    EXPECT_TRUE(ColumnExists("tlook", "downlogno"));
    EXPECT_TRUE(ColumnExists("TLook", "DownLogNo"));
    EXPECT_FALSE(ColumnExists("TLook", "Missing"));
    EXPECT_FALSE(ColumnExists("NoTable", "Code"));

    EXPECT_EQ(MaxFieldValue("TLook", "DownLogNo"), 7);
    // With nothing but nulls left the maximum is 0, so a caller that adds one starts at 1.
    ExecPlain(db(), "update TLook set DownLogNo = null");
    EXPECT_EQ(MaxFieldValue("TLook", "DownLogNo"), 0);

    QString cols = "x";
    GetPrimaryKeyColumns("TLook", cols);
    EXPECT_EQ(cols, "code");
    // Both key columns come back in key order, joined by a comma without a space; C lies outside
    // the key and is left out. TLook3 has no key and gives an empty text.
    ExecPlain(db(), "create table TLook2 (B int, A int, C int, primary key (B, A))");
    GetPrimaryKeyColumns("tlook2", cols);
    EXPECT_EQ(cols, "b,a");
    ExecPlain(db(), "create table TLook3 (A int)");
    GetPrimaryKeyColumns("TLook3", cols);
    EXPECT_EQ(cols, "");
}

// The table and its column checked in one statement say what the two checks one after
// the other say: the same spelling, the same refusal for a missing table or column and
// for hostile names.
TEST_F(Lookups, TableAndColumnCheckedTogetherAsOneAfterTheOther)
{
    // Turns either outcome into one string, the quoted names or the message with its SQLSTATE, so
    // that results and refusals can be compared alike. QuotedTable runs first, so a table it
    // refuses decides the text before the column is looked at.
    auto apart = [&](const QString& table, const QString& column) {
        try {
            const QString t = QuotedTable(db(), table);
            return t + "." + QuotedColumn(db(), table, column);
        } catch (const DbError& e) {
            return e.message() + " " + e.sqlState();
        }
    };
    auto together = [&](const QString& table, const QString& column) {
        try {
            const QPair<QString, QString> q = QuotedTableAndColumn(db(), table, column);
            return q.first + "." + q.second;
        } catch (const DbError& e) {
            return e.message() + " " + e.sqlState();
        }
    };
    // The odd spellings, such as the column with blanks around it and the empty pair, have no
    // expected text of their own: both ways just have to agree on them.
    QList<QPair<QString, QString>> cases = {
        {"TLook", "DownLogNo"}, {"tlook", "downlogno"}, {"TLOOK", " Code "}, {"TLook", "Missing"},
        {"NoTable", "Code"},    {"NoTable", "Missing"},  {"", ""},
    };
    for (const QString& s : InjectionStrings())
        cases << qMakePair(s, QStringLiteral("Code")) << qMakePair(QStringLiteral("TLook"), s);
    for (const auto& c : cases)
        EXPECT_EQ(together(c.first, c.second), apart(c.first, c.second)) << qPrintable(c.first + "/" + c.second);
    // Agreement alone would also hold if both ways were wrong alike, so one success and one
    // refusal are pinned to exact texts. 42703 is the SQLSTATE for an undefined column.
    EXPECT_EQ(together("tlook", "code"), "\"tlook\".\"code\"");
    EXPECT_EQ(together("TLook", "Missing"), "【Missing】不存在 42703");
}

// The spelling is kept for the session, and follows a change of the table's columns
// made on the connection since.
TEST_F(Lookups, TableAndColumnSpellingFollowsARenamedColumn)
{
    ExecPlain(db(), "create table TSpell (Code int)");
    const QPair<QString, QString> before = QuotedTableAndColumn(db(), "TSpell", "CODE");
    EXPECT_EQ(before.first + "." + before.second, "\"tspell\".\"code\"");
    EXPECT_EQ(QuotedTableAndColumn(db(), "TSpell", "CODE"), before);
    // The quoted new name keeps its capital letter. From now on a remembered "code" would name a
    // column that no longer exists, so the same request has to give "Code".
    ExecPlain(db(), "alter table TSpell rename column code to \"Code\"");
    const QPair<QString, QString> after = QuotedTableAndColumn(db(), "TSpell", "CODE");
    EXPECT_EQ(after.first + "." + after.second, "\"tspell\".\"Code\"");
}

struct TableNameCase {
    const char* sql;
    const char* table;
};
// A failing case names itself.
void PrintTo(const TableNameCase& c, std::ostream* os) { *os << c.sql; }

// Works on text alone, so it needs no account set.
class TableName : public ::testing::TestWithParam<TableNameCase> {};

TEST_P(TableName, FirstWordAfterFrom)
{
    QString t = "x";
    // The table name comes back in lower case. Several blanks after from are skipped, a line break
    // ends the name just as a blank does, and a statement without from leaves the output empty.
    TableNameFromSQL(QString::fromUtf8(GetParam().sql), t);
    EXPECT_EQ(t, QString::fromUtf8(GetParam().table));
}

INSTANTIATE_TEST_SUITE_P(Cases, TableName, ::testing::Values(
    TableNameCase{"Select * From JBGoods Where 1=1", "jbgoods"},
    TableNameCase{"select a.* from   JBClient a", "jbclient"},
    TableNameCase{"select * from JBStore\r\nwhere x", "jbstore"},
    TableNameCase{"select * from XTSqlData", "xtsqldata"},
    TableNameCase{"select 1", ""}));

TEST_F(Lookups, OpenDataSetAndServerTime)
{
    DataSet ds;
    OpenDataSet(ds, "select * from TLook where Code = ?", {"A1"});
    EXPECT_EQ(ds.recordCount(), 1);
    ExecPlain(db(), "insert into TLook (Code) values ('a3')");
    // Opening the same data set again replaces its rows: 3 are counted, not 1 + 3.
    OpenDataSet(ds, "select * from TLook order by Code");
    EXPECT_EQ(ds.recordCount(), 3);

    // The server's clock in the server's time zone, not the workstation's.
    ExecPlain(db(), "set time zone 'Pacific/Kiritimati'");
    const QDateTime server = GetServerTime();
    // Kiritimati is 14 hours ahead of UTC, hence 14 * 3600 seconds. Date and time are then put
    // into a fresh QDateTime without a zone, so both sides are read as local time before their
    // seconds are compared. The limit of 60 seconds leaves room for the query and for clocks that
    // differ slightly.
    const QDateTime expected = QDateTime::currentDateTimeUtc().addSecs(14 * 3600);
    EXPECT_LT(std::abs(server.toSecsSinceEpoch() - QDateTime(expected.date(), expected.time()).toSecsSinceEpoch()), 60)
        << server.toString(Qt::ISODate).toStdString();
}

TEST(Forms, IsFormOpenMatchesExactNamesOfWindows)
{
    QWidget top;
    top.setObjectName("frmTopLevel");
    // Declared after its parent, so it is destroyed first and top does not try to delete an object
    // on the stack.
    QWidget child(&top);
    child.setObjectName("frmChild");
    QMdiArea area;
    auto* inner = new QWidget;
    inner->setObjectName("TfrmBuyOrder");
    // addSubWindow wraps inner in a QMdiSubWindow, which becomes its parent. No widget is shown in
    // this test, so a window counts as open because it exists, not because it is visible; a mere
    // child widget such as frmChild does not count.
    area.addSubWindow(inner);
    EXPECT_TRUE(IsFormOpen("frmTopLevel"));
    EXPECT_FALSE(IsFormOpen("FRMTOPLEVEL"));
    EXPECT_TRUE(IsFormOpen("TfrmBuyOrder"));
    EXPECT_FALSE(IsFormOpen("frmChild"));
    EXPECT_FALSE(IsFormOpen("frmNone"));
    // Deleting the sub-window deletes inner with it, so the pointer must not be used afterwards.
    delete inner->parentWidget();
    EXPECT_FALSE(IsFormOpen("TfrmBuyOrder"));
}

// ---------------------------------------------------------------- rows in memory

void MakeLines(DataSet& ds, const QVector<QVariant>& codes)
{
    ds.addField("SerialNo", FieldKind::Integer);
    ds.addField("GoodsCode", FieldKind::Text);
    ds.addField("SelectFlag", FieldKind::Integer);
    ds.createDataSet();
    int n = 0;
    for (const QVariant& c : codes) {
        ds.append();
        // Serial numbers run 10, 20, 30 and so on, which keeps them apart from row positions.
        // SelectFlag is left unset.
        ds.setValue("SerialNo", ++n * 10);
        ds.setValue("GoodsCode", c);
        ds.post();
    }
}

TEST(DataSetRoutines, DeleteEmptyRowsAndFilters)
{
    DataSet ds;
    // Null and empty text both count as empty, so of five rows A and B stay. The checks after it
    // show that no filter remains set and that the cursor is on the first row, which has number 0.
    MakeLines(ds, {"A", QVariant(), "", "B", QVariant()});
    DeleteEmptyRows(ds, "GoodsCode");
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_TRUE(ds.filter().isEmpty());
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_EQ(ds.fieldByName("GoodsCode").asString(), "A");

    SetFilter(ds, "GoodsCode='B'");
    EXPECT_TRUE(ds.filtered());
    EXPECT_EQ(ds.recordCount(), 1);
    // An empty expression leaves filtering switched on but lets every row through, so filtered()
    // does not tell whether rows are hidden.
    SetFilter(ds, "");
    EXPECT_TRUE(ds.filtered());
    EXPECT_EQ(ds.recordCount(), 2);
}

TEST(DataSetRoutines, FillBlankRowsRunsInsertEventsTwicePerRow)
{
    DataSet ds;
    MakeLines(ds, {"A", "B"});
    int inserts = 0;
    QObject::connect(&ds, &DataSet::afterInsert, [&] { ++inserts; });
    ds.last();
    // The target is a total, not a number to add: going from 2 rows to 5 adds 3, and two insert
    // events for each make 6. Handlers of afterInsert must therefore bear being run twice for one
    // row.
    FillBlankRows(ds, 5);
    EXPECT_EQ(ds.recordCount(), 5);
    EXPECT_EQ(inserts, 6);
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    FillBlankRows(ds, 3);                       // already more rows: nothing added
    EXPECT_EQ(ds.recordCount(), 5);
    EXPECT_EQ(inserts, 6);
    ClearDataSet(ds);
    EXPECT_TRUE(ds.isEmpty());
}

TEST(DataSetRoutines, TickColumnAndRowTests)
{
    DataSet empty;
    MakeLines(empty, {});
    SetFieldForAllRows(empty, 1, "SelectFlag");
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(MaxIntInDataSet(empty, "SerialNo"), 0);

    DataSet ds;
    MakeLines(ds, {"A", "B", "A", "C"});
    ds.setRecNo(2);
    SetFieldForAllRows(ds, 1, "SelectFlag");
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    for (int r = 0; r < ds.recordCount(); ++r)
        EXPECT_EQ(ds.valueAt(r, ds.fieldIndex("SelectFlag")).toInt(), 1);
    // After 1 has ticked the rows, 7 leaves 0 in them and not 7. The field name is again found
    // without regard to case.
    SetFieldForAllRows(ds, 7, "selectflag");
    for (int r = 0; r < ds.recordCount(); ++r)
        EXPECT_EQ(ds.valueAt(r, ds.fieldIndex("SelectFlag")).toInt(), 0);

    ds.setRecNo(1);
    // Four rows end at serial number 40. The cursor was put on row 1 beforehand, and the searches
    // here have to leave it there.
    EXPECT_EQ(MaxIntInDataSet(ds, "SerialNo"), 40);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_TRUE(ValueIsDuplicated(ds, "GoodsCode", "A"));
    EXPECT_FALSE(ValueIsDuplicated(ds, "GoodsCode", "B"));
    EXPECT_FALSE(ValueIsDuplicated(ds, "GoodsCode", "a"));   // case-sensitive
    EXPECT_TRUE(ValueIsDuplicated(ds, "SelectFlag", "0"));
    EXPECT_EQ(ds.recNo(), 1);
}

TEST(DataSetRoutines, CopyRows)
{
    DataSet source, target;
    MakeLines(source, {"A", "B"});
    target.addField("GoodsCode", FieldKind::Text);
    target.addField("GoodsName", FieldKind::Text);
    target.addField("SerialNo", FieldKind::Decimal);
    target.createDataSet();

    CopyRowsIntoRecord(source, target);         // browsing: nothing
    EXPECT_TRUE(target.isEmpty());

    target.append();
    target.setValue("GoodsName", "kept");
    // The source rows are copied one after another into the same record, so B overwrites A and 20
    // overwrites 10. GoodsName is not in the source and keeps its value; SelectFlag is not in the
    // target and is passed over.
    CopyRowsIntoRecord(source, target);
    EXPECT_EQ(target.fieldByName("GoodsCode").asString(), "B");   // the last row's values remain
    EXPECT_EQ(target.fieldByName("SerialNo").asInteger(), 20);
    EXPECT_EQ(target.fieldByName("GoodsName").asString(), "kept");
    target.post();
}

} // namespace
