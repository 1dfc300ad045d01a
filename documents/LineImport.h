#pragma once
// Filling a document's lines from the first sheet of a workbook: the sheet is read and
// checked as a whole first (every bad cell named with its row), so that a faulty file
// never leaves the lines half replaced; the window then asks about unknown codes, adds
// the goods in one transaction and replaces the lines.
#include "Decimal.h"
#include "Session.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace report {
struct Sheet;
}

// Column titles the import reads.
namespace importcolumn {
inline const QString Code = QStringLiteral("商品编号");
inline const QString Name = QStringLiteral("商品名称");
inline const QString BaseUnit = QStringLiteral("基本单位");
inline const QString Model = QStringLiteral("规格");
inline const QString Quantity = QStringLiteral("数量");
inline const QString Price = QStringLiteral("单价");
inline const QString Discount = QStringLiteral("折扣");
inline const QString TaxRate = QStringLiteral("税率");
inline const QString Memo = QStringLiteral("备注");
inline const QString RealQuantity = QStringLiteral("盘点数量");
} // namespace importcolumn

struct ImportRow {
    int sheetRow = 0;        // the row number as the workbook shows it (titles are row 1)
    QString code;
    QVariantMap values;      // column title -> cell; only the columns the sheet has
};

struct ImportPlan {
    QList<ImportRow> rows;   // in sheet order, empty codes and "合计" left out
    QStringList problems;    // one text per bad cell or missing column; empty: the sheet can be imported
};

// A cell as a number: numbers as they are, texts when they read as a number (thousands
// separators and blanks allowed). False for anything else, empty cells included.
bool ImportNumber(const QVariant& cell, Decimal& value);

// Reads the rows of the sheet and checks every cell the import will convert.
// stockTaking: the kind imports "盘点数量" instead of quantities and prices.
ImportPlan PlanLineImport(const report::Sheet& sheet, bool stockTaking);

// Adds the goods of an imported row with the next internal key and returns that key.
// Runs on the session's connection inside whatever transaction the caller holds;
// server errors are raised (DbError). The operator needs the goods list's add right
// (RequireRight), asked first.
QString InsertImportedGoods(const Session& session, const QVariantMap& row);
