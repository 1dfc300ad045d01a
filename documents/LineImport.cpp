/*
 * Turns a worksheet into a checked import plan and adds goods that the import brings. Planning
 * reads the first row as titles, collects the rows that carry a goods code and notes each bad cell
 * as a problem text, without touching the database. Adding goods is a separate step that works on
 * one planned row's values, keyed by column title.
 */
#include "LineImport.h"

#include "DataRoutines.h"
#include "DbError.h"
#include "Language.h"
#include "Numbering.h"
#include "Rights.h"
#include "SqlUtil.h"
#include "Workbook.h"

#include <QHash>
#include <QLocale>

namespace {

QString LineImportT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

// The columns whose cells must be numbers when they hold anything: as written, a
// wrong one stopped the import half way, so it now stops it before the start.
QStringList LineImportStrictColumns(bool stockTaking)
{
    if (stockTaking)
        return {importcolumn::RealQuantity};
    return {importcolumn::Discount, importcolumn::TaxRate};
}

bool LineImportCellEmpty(const QVariant& cell)
{
    // A cell holding nothing but blanks counts as empty.
    return !cell.isValid() || cell.isNull() || cell.toString().trimmed().isEmpty();
}

// An optional column's text; the empty text (not null) when the sheet lacks it.
QString LineImportText(const QVariantMap& row, const QString& column)
{
    const QString text = row.value(column).toString().trimmed();
    // Qt binds a null QString as SQL NULL, so the column would otherwise receive NULL in place of
    // an empty text.
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

// On false the value is left untouched. Whole numbers convert directly, doubles go through a
// rounded text, and other cells are read as text with separators removed: where the system groups
// by comma, "1,234.50" becomes 1234.50.
bool ImportNumber(const QVariant& cell, Decimal& value)
{
    if (LineImportCellEmpty(cell))
        return false;
    switch (cell.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        value = Decimal(cell.toLongLong());
        return true;
    // A computed 0.30000000000000004 is written as "0.3" and stored as exactly that.
    case QMetaType::Double: {
        // Fifteen significant digits is what the workbook itself shows of a number.
        const auto d = Decimal::parse(QString::number(cell.toDouble(), 'g', 15));
        if (!d)
            return false;
        value = *d;
        return true;
    }
    default:
        break;
    }
    QString text = cell.toString().trimmed();
    text.remove(QLatin1Char(' '));
    text.remove(QLocale::system().groupSeparator());
    text.remove(QLatin1Char(','));
    const auto d = Decimal::parse(text);
    if (!d)
        return false;
    value = *d;
    return true;
}

// Bad cells do not end the reading: their rows still enter the plan and the problems pile up, so
// the caller must look at problems before using rows. Without a title row or a code column it
// returns at once with a single problem.
ImportPlan PlanLineImport(const report::Sheet& sheet, bool stockTaking)
{
    ImportPlan plan;
    if (sheet.rows.isEmpty()) {
        plan.problems << QStringLiteral("【") + TranslateText(importcolumn::Code) + QStringLiteral("】")
                             + LineImportT("工作表没有此列");
        return plan;
    }
    QHash<QString, int> columns;
    const QVariantList& titles = sheet.rows.first();
    for (int c = 0; c < titles.size(); ++c) {
        const QString title = titles.at(c).toString().trimmed();
        // Of two columns with the same title the left one is read.
        if (!title.isEmpty() && !columns.contains(title))
            columns.insert(title, c);
    }
    if (!columns.contains(importcolumn::Code)) {
        plan.problems << QStringLiteral("【") + TranslateText(importcolumn::Code) + QStringLiteral("】")
                             + LineImportT("工作表没有此列");
        return plan;
    }
    const int codeColumn = columns.value(importcolumn::Code);
    const QStringList strict = LineImportStrictColumns(stockTaking);
    for (int r = 1; r < sheet.rows.size(); ++r) {
        const QVariantList& cells = sheet.rows.at(r);
        const QString code = cells.value(codeColumn).toString().trimmed();
        // Rows without a code and the totals row are skipped, yet they still count in sheetRow:
        // index 1 is row 2 of the sheet.
        if (code.isEmpty() || code == QStringLiteral("合计"))
            continue;
        ImportRow row;
        row.sheetRow = r + 1;
        row.code = code;
        // A row shorter than the titles yields invalid values for its missing cells, which later
        // count as empty.
        for (auto it = columns.constBegin(); it != columns.constEnd(); ++it)
            row.values.insert(it.key(), cells.value(it.value()));
        // The trimmed code replaces the raw cell, so the map and row.code agree.
        row.values.insert(importcolumn::Code, code);
        for (const QString& column : strict) {
            // A missing optional column is no problem; just the cells of a present one are tested.
            if (!columns.contains(column))
                continue;
            const QVariant cell = cells.value(columns.value(column));
            Decimal ignored;
            if (!LineImportCellEmpty(cell) && !ImportNumber(cell, ignored))
                plan.problems << LineImportT("第%1行").arg(row.sheetRow) + QStringLiteral(" 【") + TranslateText(column)
                                     + QStringLiteral("】") + LineImportT("不是数字") + QStringLiteral(": ")
                                     + cell.toString();
        }
        plan.rows << row;
    }
    return plan;
}

// The right is asked before a key is drawn, and a failed numbering raises DbError before anything
// is inserted. The four flags start at 0.
QString InsertImportedGoods(const Session& session, const QVariantMap& row)
{
    RequireRight(session, QStringLiteral("frmGoodsInfo"), QStringLiteral("bAdd"));
    const NumberResult key = NextSerialCode(session, QStringLiteral("JBGoods"), QStringLiteral("GoodsNo"), 6);
    if (!key.ok())
        throw DbError(NumberingFailureText(key, false));
    const QString code = row.value(importcolumn::Code).toString().trimmed();
    // A sheet without names names the goods by its code.
    QString name = row.value(importcolumn::Name).toString().trimmed();
    if (!row.contains(importcolumn::Name) || name.isEmpty())
        name = code;
    ExecQuery(session.db,
              QStringLiteral("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, Model, StopFlag, DiscountFlag, "
                             "CombineFlag, StoreFlag) values (?, ?, ?, ?, ?, 0, 0, 0, 0)"),
              {key.number, code, name, LineImportText(row, importcolumn::BaseUnit), LineImportText(row, importcolumn::Model)});
    return key.number;
}
