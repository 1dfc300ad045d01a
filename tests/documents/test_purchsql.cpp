// Module SQL and grid columns of the purchasing documents and the payables picker.
#include "ModuleMeta.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

// Checks the SQL texts stored for the purchasing modules by running them against a test account
// set, not by comparing their wording. Each text is fetched by key and carries a %s placeholder
// that must be replaced with a condition before the statement can run. One test opens the
// statements and compares their result columns with the rows of XTSqlField; the other inserts
// documents and compares the payables picker's rows, flattened to one string, with the expected
// text.
class PurchSql : public EngineAccountSetTest {
protected:
    QString moduleSql(const char* key)
    {
        QString sql;
        // A failed lookup is recorded with its key but does not stop the test, since the fatal
        // ASSERT macros cannot be used in a function that returns a value.
        EXPECT_EQ(GetModuleSQL(db(), QString::fromLatin1(key), sql), MetaFailure::None) << key;
        return sql;
    }
    // The picker's rows as the payment window asks for them: the supplier's audited,
    // unreversed documents not fully settled.
    QString offered(const QString& supplier)
    {
        // The amounts are compared by absolute value because payables can be negative: -50 with
        // nothing paid is still open, while 60 against 60 is settled. The sort is appended after
        // the replacement, so it applies to the whole statement.
        QSqlQuery q = ExecQuery(db(),
                                moduleSql("SQLSelectPayDetail")
                                    .replace("%s", " CheckFlag = 1 and coalesce(RedFlag, 0) <> 1 and coalesce(HasRed, 0) <> 1 "
                                      "and abs(coalesce(NeedPayAmount, 0)) > abs(coalesce(PayAmount, 0) + coalesce(AdjustAmount, 0)) "
                                      "and SupplierNo = ? ") + " order by PDOrderNo",
                                {supplier});
        // One entry per row, as number:type:needed:paid. Normalizing drops trailing zeros, so the
        // text does not depend on the scale of the column.
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1:%2:%3:%4")
                        .arg(q.value("PDOrderNo").toString(), q.value("TableType").toString(),
                             Decimal::fromVariant(q.value("NeedPayAmount")).normalized().toNormalizedString(),
                             Decimal::fromVariant(q.value("RealPayAmount")).normalized().toNormalizedString());
        return rows.join(',');
    }
};

// Every statement opens as the windows open it, and shows every column its rows name,
// with one key column.
TEST_F(PurchSql, EveryStatementOpensWithItsColumns)
{
    const struct {
        const char* key;
        const char* condition;
    } statements[] = {
        {"SQLJHOrder", "OrderNo = 'x'"},          {"SQLJHOrderDetail", "OrderNo = 'x' Order By SerialNo"},
        {"SQLJHReOrder", "a.OrderNo = 'x'"},      {"SQLJHReORderDetail", "OrderNo = 'x' Order By SerialNo"},
        {"SQLCKJHCheck", "OrderNo = 'x'"},        {"SQLCKJHCheckeDetail", "OrderNo = 'x' Order By SerialNo"},
        {"SQLJHExpense", "1=2"},                  {"SQLJHExpenseDetail", "OrderNo = 'x' Order By SerialNo"},
        {"SQLJHPay", "OrderNo = 'x'"},            {"SQLJHPayDetail", "OrderNo = 'x' Order By SerialNo"},
        {"SQLSelectPayDetail", "1=1 and PDOrderNo like 'x%'"},
    };
    for (const auto& s : statements) {
        SCOPED_TRACE(s.key);
        const QString sql = moduleSql(s.key);
        // The replacement below fills every occurrence, so a second placeholder would receive the
        // condition too.
        EXPECT_EQ(sql.count(QStringLiteral("%s")), 1);
        QSqlQuery q = ExecQuery(db(), QString(sql).replace(QStringLiteral("%s"), QString::fromLatin1(s.condition)));
        // The column list is available even when the condition matches no rows.
        const QSqlRecord record = q.record();
        QSqlQuery fields = ExecQuery(db(), "select SqFieldName, KeyFlag from XTSqlField where DataNo = ? order by SerialNo",
                                     {QString::fromLatin1(s.key)});
        int columns = 0, keys = 0;
        while (fields.next()) {
            ++columns;
            keys += fields.value(1).toInt();
            // indexOf ignores case, so mixed-case field names match the lower-case names
            // PostgreSQL returns; a missing column gives -1.
            EXPECT_GE(record.indexOf(fields.value(0).toString()), 0) << qPrintable(fields.value(0).toString());
        }
        // Without this, a key that has no field rows would pass the column check by never entering
        // the loop.
        EXPECT_GT(columns, 3);
        EXPECT_EQ(keys, 1);
        QString key;
        EXPECT_EQ(GetModuleKeyField(db(), QString::fromLatin1(s.key), key), MetaFailure::None);
    }
}

// The picker offers goods received and expenses signed as they move the payable, and
// never an own expense, an unaudited, reversed or settled document.
TEST_F(PurchSql, PayablesPickerSignsAndFilters)
{
    // R3 is unaudited, R4 reversed, R5 fully paid and R6 another supplier's. The spaces around the
    // type of E2 are deliberate: it must still be recognised.
    ExecPlain(db(),
              "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, InOutTypeNo, Amount, PayAmount, CheckFlag, HasRed) values "
              "('R1', now(), 'S', 1, 100, 30, 1, 0), ('R2', now(), 'S', 2, 50, 0, 1, 0), ('R3', now(), 'S', 1, 70, 0, 0, 0), "
              "('R4', now(), 'S', 1, 80, 0, 1, 1), ('R5', now(), 'S', 1, 60, 60, 1, 0), ('R6', now(), 'T', 1, 10, 0, 1, 0);"
              "insert into JHExpense (OrderNo, OrderDate, SupplierNo, ExpenseType, Amount, CheckFlag) values "
              "('E1', now(), 'S', '对方垫付', 30, 1), ('E2', now(), 'S', ' 我方垫付 ', 20, 1), ('E3', now(), 'S', '自营费用', 40, 1)");
    // R2 is stored as 50 with InOutTypeNo 2 and comes out as -50; E2 is stored as 20 and comes out
    // as -20. E3 is missing because of its expense type alone, being audited and unpaid.
    EXPECT_EQ(offered("S"), "E1:2:30:0,E2:2:-20:0,R1:1:100:30,R2:1:-50:0");

    // A payment's lines show the document they settle, by its type.
    ExecPlain(db(), "insert into JHPayDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Amount) values "
                    "('P1', 1, 'R2', 1, -50, -50), ('P1', 2, 'E2', 2, -20, -20)");
    // The inserted lines set no NeedPayAmount, so the values read below come from the documents:
    // TableType 1 leads to R2 and 2 to E2, with the same signs as in the picker.
    QSqlQuery q = ExecQuery(db(), moduleSql("SQLJHPayDetail").replace("%s", "OrderNo = 'P1'") + " Order By SerialNo");
    QStringList lines;
    while (q.next())
        lines << q.value("PayOrderNo").toString() + ':'
                     + Decimal::fromVariant(q.value("NeedPayAmount")).normalized().toNormalizedString();
    EXPECT_EQ(lines.join(','), "R2:-50,E2:-20");
}

} // namespace
