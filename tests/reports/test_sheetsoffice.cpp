// Workbooks the program writes, as LibreOffice Calc reads them: a list longer than a
// sheet's rows goes on in further sheets under the same titles, and every cell the grid
// shows is in one of them. The sheet's rows are lowered for the test; the writer's own
// limit is the format's.
#include "GridExport.h"
#include "Grid/BrimGrid.h"
#include "OfficeSheets.h"
#include "PagedQueryModel.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "Workbook.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kSheetRows = 31;                       // a sheet: the titles and 30 rows
constexpr int kRows = 2 * (kSheetRows - 1) + 1;      // two sheets full and one row past them

class SheetsInOffice : public testsupport::AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Texts with the CSV's own marks in them, empty amounts and days, days of two centuries.
        ExecPlain(db(), "create table sheet_rows (id int primary key, code text, amount numeric(12,2), day date)");
        ExecPlain(db(), QStringLiteral("insert into sheet_rows select g, 'K' || g || case when g % 5 = 0 then ', \"甲\"' else '' end, "
                                       "case when g % 4 = 0 then null else g * 1.25 - 20 end, "
                                       "case when g % 6 = 0 then null else date '1999-12-25' + g end "
                                       "from generate_series(1, %1) g")
                            .arg(kRows));
    }

    void openPagedList()
    {
        model.setKeyField("id");
        model.setQuery(db(), "select id, code, amount, day from sheet_rows");
        pagedGrid.setSourceModel(&model);
        QList<TBrimGridColumn> columns;
        for (auto [field, title] : {std::pair{"id", "编号"}, {"code", "代码"}, {"amount", "金额"}, {"day", "日期"}}) {
            TBrimGridColumn c;
            c.fieldName = QString::fromUtf8(field);
            c.title = QString::fromUtf8(title);
            columns << c;
        }
        pagedGrid.setColumns(columns);
        pagedGrid.setReadOnly(true);
        pagedGrid.markSortColumn(model.fieldIndex("code"), false);
    }

    // A grid over rows held in memory: texts and numbers as a window fills them.
    void openPlainGrid()
    {
        plain.setColumnCount(3);
        plain.setHorizontalHeaderLabels({"名称", "数量", "备注"});
        for (int r = 0; r < kRows; ++r) {
            QList<QStandardItem*> items;
            items << new QStandardItem(QStringLiteral("商品%1").arg(r + 1));
            auto* qty = new QStandardItem;
            qty->setData(r % 3 == 0 ? QVariant() : QVariant(r * 0.5), Qt::DisplayRole);
            items << qty << new QStandardItem(r % 2 ? QStringLiteral("行\"%1\"").arg(r) : QString());
            plain.appendRow(items);
        }
        plainGrid.setModel(&plain);
    }

    // What the grid shows, row by row, in the columns it shows in their order.
    static QList<QStringList> Shown(QTableView& grid)
    {
        QAbstractItemModel* m = grid.model();
        while (m->canFetchMore({}))
            m->fetchMore({});
        QList<QStringList> rows;
        const QHeaderView* h = grid.horizontalHeader();
        QStringList titles;
        for (int v = 0; v < h->count(); ++v)
            if (!grid.isColumnHidden(h->logicalIndex(v)))
                titles << m->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
        rows << titles;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList row;
            for (int v = 0; v < h->count(); ++v)
                if (!grid.isColumnHidden(h->logicalIndex(v)))
                    row << m->index(r, h->logicalIndex(v)).data(Qt::DisplayRole).toString();
            rows << row;
        }
        return rows;
    }

    // A cell as shown by Calc against the grid's: the same text, or the same number.
    static bool SameCell(const QString& office, const QString& shown)
    {
        if (office == shown) return true;
        bool a = false, b = false;
        const double x = office.toDouble(&a), y = QString(shown).remove(QLatin1Char(',')).toDouble(&b);
        return a && b && std::abs(x - y) < 1e-9;
    }

    // Calc's sheets of the file: each under the grid's titles, named after the first,
    // and their rows one after the other the grid's rows, cell by cell.
    static void ExpectWhole(const QString& file, const QString& sheetName, const QList<QStringList>& shown)
    {
        QString error;
        const QList<testsupport::OfficeSheet> sheets = testsupport::OfficeSheets(file, &error);
        ASSERT_EQ(sheets.size(), 3) << error.toStdString();
        QList<QStringList> rows;
        for (int i = 0; i < sheets.size(); ++i) {
            EXPECT_EQ(sheets.at(i).name, i == 0 ? sheetName : QStringLiteral("%1 (%2)").arg(sheetName).arg(i + 1));
            ASSERT_FALSE(sheets.at(i).rows.isEmpty());
            EXPECT_EQ(sheets.at(i).rows.first(), shown.first()) << i;
            rows << sheets.at(i).rows.mid(1);
        }
        EXPECT_EQ(sheets.at(0).rows.size(), kSheetRows);
        ASSERT_EQ(rows.size(), shown.size() - 1);
        int wrong = 0;
        for (int r = 0; r < rows.size() && wrong < 5; ++r) {
            const QStringList& want = shown.at(r + 1);
            QStringList got = rows.at(r);
            while (got.size() < want.size()) got << QString();
            bool same = got.size() == want.size();
            for (int c = 0; same && c < want.size(); ++c) same = SameCell(got.at(c), want.at(c));
            if (!same) {
                ++wrong;
                ADD_FAILURE() << "row " << r + 1 << ": " << got.join('|').toStdString() << " != " << want.join('|').toStdString();
            }
        }
    }

    QTemporaryDir dir;
    PagedQueryModel model;
    TBrimGrid pagedGrid;
    QStandardItemModel plain;
    QTableView plainGrid;
};

TEST_F(SheetsInOffice, TheWritersLimitIsTheFormatsRows)
{
    EXPECT_EQ(report::XlsxSheetRows, 1048576);
    EXPECT_EQ(report::XlsxSheetRowsNow(), report::XlsxSheetRows);
    {
        const report::XlsxSheetRowsForTests lowered(kSheetRows);
        EXPECT_EQ(report::XlsxSheetRowsNow(), kSheetRows);
    }
    EXPECT_EQ(report::XlsxSheetRowsNow(), report::XlsxSheetRows);
}

TEST_F(SheetsInOffice, APagedListPastASheetGoesOnInFurtherSheetsAndCalcReadsEveryCell)
{
    openPagedList();
    const report::XlsxSheetRowsForTests lowered(kSheetRows);
    const QString file = dir.filePath("list.xlsx");
    ExportGridToFile(&pagedGrid, file, QStringLiteral("商品列表"));
    const QList<QStringList> shown = Shown(pagedGrid);
    ASSERT_EQ(shown.size(), kRows + 1);
    ExpectWhole(file, QStringLiteral("商品列表"), shown);
}

TEST_F(SheetsInOffice, AGridInMemoryPastASheetGoesOnInFurtherSheetsAndCalcReadsEveryCell)
{
    openPlainGrid();
    const report::XlsxSheetRowsForTests lowered(kSheetRows);
    const QString file = dir.filePath("grid.xlsx");
    ExportGridToFile(&plainGrid, file, QStringLiteral("明细"));
    const QList<QStringList> shown = Shown(plainGrid);
    ASSERT_EQ(shown.size(), kRows + 1);
    ExpectWhole(file, QStringLiteral("明细"), shown);
}

// A list that fills its last sheet to the end: its footer goes on a sheet of its own,
// under the same titles, rather than past the sheet's last row.
TEST_F(SheetsInOffice, TheFooterOfAListFillingItsLastSheetGoesOnASheetOfItsOwn)
{
    ExecPlain(db(), QStringLiteral("delete from sheet_rows where id = %1").arg(kRows));
    openPagedList();
    QList<TBrimGridColumn> columns = pagedGrid.columns();
    for (TBrimGridColumn& c : columns)
        if (c.fieldName == QLatin1String("amount"))
            c.footer = TBrimGridColumn::SumFooter;
    pagedGrid.setColumns(columns);
    pagedGrid.setFooterVisible(true);
    const QString sum = pagedGrid.footerValue("amount");
    ASSERT_FALSE(sum.isEmpty());
    const report::XlsxSheetRowsForTests lowered(kSheetRows);
    const QString file = dir.filePath("footer.xlsx");
    ExportGridToFile(&pagedGrid, file, QStringLiteral("商品列表"));
    const QList<QStringList> shown = Shown(pagedGrid);
    ASSERT_EQ(shown.size(), kRows);
    QString error;
    const QList<testsupport::OfficeSheet> sheets = testsupport::OfficeSheets(file, &error);
    ASSERT_EQ(sheets.size(), 3) << error.toStdString();
    EXPECT_EQ(sheets.at(0).rows.size(), kSheetRows);
    EXPECT_EQ(sheets.at(1).rows.size(), kSheetRows);
    ASSERT_EQ(sheets.at(2).rows.size(), 2);
    EXPECT_EQ(sheets.at(2).rows.first(), shown.first());
    const QStringList footer = sheets.at(2).rows.at(1);
    const int amount = int(shown.first().indexOf(QStringLiteral("金额")));
    ASSERT_GE(amount, 0);
    ASSERT_GT(footer.size(), amount);
    EXPECT_TRUE(SameCell(footer.at(amount), sum)) << footer.join('|').toStdString() << " against " << sum.toStdString();
    // The last row of the list stands last on the second sheet.
    EXPECT_TRUE(SameCell(sheets.at(1).rows.last().value(0), shown.last().value(0)));
}

} // namespace
