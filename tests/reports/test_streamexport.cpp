// Export of a paged list: every row in the order shown, streamed from the server in the
// grid's columns and captions, without the list reading its rows into memory.
#include "DbError.h"
#include "GridExport.h"
#include "InjectionStrings.h"
#include "Language.h"
#include "Grid/BrimGrid.h"
#include "PagedQueryModel.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "Workbook.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QHeaderView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kStreamRows = 10000;

class StreamExport : public testsupport::AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Codes fall as ids rise; every third amount and every seventh day is empty.
        ExecPlain(db(), "create table stream_rows (id int primary key, code text, amount numeric(12,2), day date, flag int)");
        ExecPlain(db(), QStringLiteral("insert into stream_rows select g, 'K' || lpad((%1 - g)::text, 5, '0'), "
                                       "case when g % 3 = 0 then null else g * 1.25 end, "
                                       "case when g % 7 = 0 then null else date '2026-01-01' + (g % 300) end, g % 2 "
                                       "from generate_series(1, %1) g")
                            .arg(kStreamRows));
    }

    // A list of the rows as a list window shows it: a key, captions, a yes/no column,
    // the columns in an order of the operator's.
    void openList()
    {
        model.setKeyField("id");
        model.setQuery(db(), "select id, code, amount, day, flag from stream_rows");
        grid.setSourceModel(&model);
        QList<TBrimGridColumn> columns;
        for (auto [field, title] : {std::pair{"id", "编号"}, {"code", "代码"}, {"amount", "金额"}, {"day", "日期"},
                                    {"flag", "停用"}}) {
            TBrimGridColumn c;
            c.fieldName = QString::fromUtf8(field);
            c.title = QString::fromUtf8(title);
            c.yesNo = c.fieldName == "flag";
            c.visible = c.fieldName != "id";
            columns << c;
        }
        grid.setColumns(columns);
        grid.setReadOnly(true);
        // The operator puts the amount first.
        QHeaderView* h = grid.horizontalHeader();
        h->moveSection(h->visualIndex(model.fieldIndex("amount")), 0);
    }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
    PagedQueryModel model;
    TBrimGrid grid;
};

// The rows the file must hold, in the order the list shows them, as texts.
QList<QStringList> StreamExpectedRows(const QSqlDatabase& db, const QString& order)
{
    QList<QStringList> out;
    QSqlQuery q = ExecQuery(db, QStringLiteral("select amount::text, code, to_char(day, 'YYYY-MM-DD'), "
                                               "case when flag = 1 then '√' else '' end from stream_rows order by ")
                                    + order);
    while (q.next())
        out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    return out;
}

QString StreamCellText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
        return QString::number(v.toDouble(), 'f', 2);
    return v.toString();
}

TEST_F(StreamExport, AWorkbookHoldsEveryRowInTheOrderShownInTheGridsColumns)
{
    openList();
    grid.markSortColumn(model.fieldIndex("code"), false);   // ascending: the last ids first
    const int loadedBefore = model.loadedRowCount();
    const QString file = path("rows.xlsx");
    ExportGridToFile(&grid, file, "rows");
    // The list itself read nothing more for the export.
    EXPECT_EQ(model.loadedRowCount(), loadedBefore);

    const report::Sheet sheet = report::ReadXlsx(file);
    ASSERT_EQ(sheet.rows.size(), kStreamRows + 1);
    EXPECT_EQ(sheet.rows.first(), (QVariantList{"金额", "代码", "日期", "停用"}));
    const QList<QStringList> expected = StreamExpectedRows(db(), "code, id");
    ASSERT_EQ(expected.size(), kStreamRows);
    int wrong = 0;
    for (int r = 0; r < kStreamRows && wrong < 5; ++r) {
        const QVariantList& row = sheet.rows.at(r + 1);
        const QStringList got{StreamCellText(row.value(0)), StreamCellText(row.value(1)), StreamCellText(row.value(2)),
                              StreamCellText(row.value(3))};
        if (got != expected.at(r)) {
            ++wrong;
            ADD_FAILURE() << "row " << r << ": " << got.join('|').toStdString() << " != "
                          << expected.at(r).join('|').toStdString();
        }
    }
    // Amounts stay numbers, so that a sum in the workbook adds them up.
    for (int r = 1; r <= 6; ++r) {
        if (expected.at(r - 1).at(0).isEmpty())
            continue;   // an empty amount is an empty cell
        const int type = sheet.rows.at(r).value(0).typeId();
        EXPECT_TRUE(type == QMetaType::Double || type == QMetaType::LongLong) << r << " " << type;
    }
}

TEST_F(StreamExport, AStatementSourceReadsForwardInOneSnapshot)
{
    report::StatementRowSource rows(db(), "select id, amount from stream_rows where id <= ? order by id", {QVariant(500)});
    EXPECT_TRUE(rows.forwardOnly());
    ASSERT_EQ(rows.rowCount(), 500);
    EXPECT_EQ(rows.fieldNames(), (QStringList{"id", "amount"}));
    EXPECT_EQ(rows.fieldType(1), report::FieldType::Number);
    EXPECT_EQ(rows.value(0, 0).toInt(), 1);
    // Rows written meanwhile belong to no snapshot of this source.
    ExecPlain(db(), "delete from stream_rows where id between 10 and 20");
    int seen = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.value(r, 0).toInt() == r + 1)
            ++seen;
    }
    EXPECT_EQ(seen, 500);
    EXPECT_EQ(rows.value(499, 1).value<Decimal>().toString(2), "625.00");
    // A row gone by is not read again.
    EXPECT_FALSE(rows.value(3, 0).isValid());
    EXPECT_FALSE(rows.value(500, 0).isValid());
}

// A source that hides the server's texts, so that every cell goes the values' way; or
// hands them over and counts the cells it did.
class ServerTextsOrNot : public report::RowSource {
public:
    ServerTextsOrNot(const report::RowSource& rows, bool texts) : rows_(rows), texts_(texts) {}
    QStringList fieldNames() const override { return rows_.fieldNames(); }
    int rowCount() const override { return rows_.rowCount(); }
    QVariant value(int row, int field) const override { return rows_.value(row, field); }
    report::FieldType fieldType(int field) const override { return rows_.fieldType(field); }
    bool forwardOnly() const override { return rows_.forwardOnly(); }
    bool serverText(int row, int field, report::ServerText& cell) const override
    {
        const bool given = texts_ && rows_.serverText(row, field, cell);
        handed += given;
        return given;
    }
    mutable int handed = 0;

private:
    const report::RowSource& rows_;
    bool texts_;
};

// A workbook written from the server's texts holds the very cells the values would
// have given: numbers, texts, dates and times alike, and the values' way where the
// text is one it does not take as it stands (fractions of seconds, a time zone, a
// float, digits beyond the exact ones, NaN, a yes/no).
TEST_F(StreamExport, CellsFromTheServersTextsAreTheCellsOfTheValues)
{
    ExecPlain(db(), "create table typed_rows (n int, i int, b bigint, s smallint, a numeric(18,2), x numeric, t text, "
                    "v varchar(20), c char(4), d date, ts timestamp, tz timestamptz, f float8, flag boolean)");
    ExecPlain(db(), "insert into typed_rows values "
                    "(1, -7, 9007199254740993, 3, 1234.56, 0.1, 'plain', '商品 é', 'ab', date '2026-02-28', "
                    " timestamp '2026-03-01 00:00:00', timestamptz '2026-03-01 10:00:00+00', 0.1, true), "
                    "(2, 0, -9223372036854775808, -32768, -0.05, 123456789012345678.123456789012345678, '', '', '', "
                    " date '0001-01-01', timestamp '2026-12-31 23:59:59', null, -2.5e-300, false), "
                    "(3, null, null, null, null, 0.1234567890123456789012345, null, null, null, null, "
                    " timestamp '2026-06-15 08:30:00.25', null, 'NaN', null), "
                    "(4, 2147483647, 1, 1, 0, 'NaN', '  spaced  ', 'x\"<&>', 'a', date '1900-03-01', "
                    " timestamp '1899-12-31 12:00:00', null, 1e300, true), "
                    "(5, 1, 1, 1, 99999999999999.99, -1.5e-18, '0123', '5.50', '12', date '9999-12-31', "
                    " timestamp '2000-02-29 00:00:01', null, 3, false)");
    const QString sql = "select i, b, s, a, x, t, v, c, d, ts, tz, f, flag from typed_rows order by n";
    const auto write = [&](bool texts, const QString& file) {
        report::StatementRowSource rows(db(), sql);
        ServerTextsOrNot source(rows, texts);
        report::WriteXlsx(report::ExportTable::allFields(&source), file, "typed");
        return source.handed;
    };
    const QString fromTexts = path("texts.xlsx"), fromValues = path("values.xlsx");
    EXPECT_GT(write(true, fromTexts), 40);
    EXPECT_EQ(write(false, fromValues), 0);
    const report::Sheet a = report::ReadXlsx(fromTexts), b = report::ReadXlsx(fromValues);
    ASSERT_EQ(a.rows.size(), 6);
    ASSERT_EQ(b.rows.size(), 6);
    for (int r = 0; r < a.rows.size(); ++r) {
        for (int c = 0; c < 13; ++c) {
            const QVariant x = a.rows.at(r).value(c), y = b.rows.at(r).value(c);
            EXPECT_EQ(x.typeId(), y.typeId()) << "row " << r << " column " << c;
            if (x.typeId() == QMetaType::Double)
                EXPECT_TRUE(x.toDouble() == y.toDouble() || (std::isnan(x.toDouble()) && std::isnan(y.toDouble())))
                    << "row " << r << " column " << c << ": " << x.toDouble() << " " << y.toDouble();
            else if (x.typeId() == QMetaType::QDateTime)
                EXPECT_EQ(x.toDateTime(), y.toDateTime()) << "row " << r << " column " << c;
            else
                EXPECT_EQ(x.toString(), y.toString()) << "row " << r << " column " << c;
        }
    }
    // What the cells hold, so that both ways cannot agree on something else.
    EXPECT_EQ(a.rows.at(1).value(1).toDouble(), 9007199254740992.0);
    EXPECT_EQ(a.rows.at(1).value(3).toDouble(), 1234.56);
    EXPECT_EQ(a.rows.at(1).value(6).toString(), QStringLiteral("商品 é"));
    EXPECT_EQ(a.rows.at(1).value(7).toString(), QStringLiteral("ab  "));
    EXPECT_EQ(a.rows.at(1).value(8).toDate(), QDate(2026, 2, 28));
    EXPECT_EQ(a.rows.at(1).value(9).typeId(), QMetaType::QDate);   // midnight: a date
    EXPECT_EQ(a.rows.at(2).value(9).toDateTime(), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    EXPECT_FALSE(a.rows.at(2).value(5).isValid());   // an empty text: an empty cell
    EXPECT_EQ(a.rows.at(4).value(6).toString(), QStringLiteral("x\"<&>"));
}

// The values a printed column is measured against, read with the count: a long English
// name beside a Chinese one of more bytes, and a figure of more printed digits beside a
// greater one with more stored places (98.67 prints wider than 100 at two places).
TEST_F(StreamExport, TheWidestCandidatesAreByCharactersAndByPrintedPlaces)
{
    ExecPlain(db(), "create table widths (name text, discount numeric(9,4))");
    ExecPlain(db(), "insert into widths values ('Industrial Air Compressor 500L', 100), "
                    "('工业用空气压缩机储气罐组合套装型', 98.67), ('abc', -5)");
    const report::StatementRowSource rows(db(), "select name, discount from widths", {}, {}, {},
                                          {{QStringLiteral("name"), -1}, {QStringLiteral("discount"), 2}});
    const QStringList names = rows.widest(QStringLiteral("name"));
    EXPECT_TRUE(names.contains(QStringLiteral("Industrial Air Compressor 500L"))) << qPrintable(names.join('|'));
    EXPECT_TRUE(names.contains(QStringLiteral("工业用空气压缩机储气罐组合套装型"))) << qPrintable(names.join('|'));
    const QStringList discounts = rows.widest(QStringLiteral("discount"));
    EXPECT_TRUE(discounts.contains(QStringLiteral("98.6700"))) << qPrintable(discounts.join('|'));
    EXPECT_TRUE(discounts.contains(QStringLiteral("-5.0000"))) << qPrintable(discounts.join('|'));
}

// A value holding a NUL would end the statement's text where the driver writes it in:
// the source refuses it in the program's words before it opens a connection.
TEST_F(StreamExport, AConditionValueWithANulIsRefusedBeforeTheServer)
{
    const QStringList connections = QSqlDatabase::connectionNames();
    for (const QString& nul : testsupport::NulStrings()) {
        try {
            report::StatementRowSource rows(db(), "select id from stream_rows where code = ? or id <= 3", {nul});
            ADD_FAILURE() << "read with a NUL in its value";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbFailure::BusinessRule) << qPrintable(e.message());
            EXPECT_EQ(e.message(), NulFieldText(TranslateText(QStringLiteral("数据"))));
        }
        EXPECT_EQ(QSqlDatabase::connectionNames(), connections);
    }
    report::StatementRowSource rows(db(), "select id from stream_rows where code = ? or id <= 3", {QStringLiteral("K09990")});
    EXPECT_EQ(rows.rowCount(), 4);
}

} // namespace
