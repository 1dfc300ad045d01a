/*
 * Imports extra barcodes from a sheet whose cells may hold numbers where codes are meant.
 * ImportExtraBarCodes finds its three columns by title, then takes each row through cell
 * conversion, goods lookup, a barcode check and the insert. Each row ends in exactly one counter
 * of the result, unless a database failure other than a duplicate key ends the run.
 */
#include "GoodsListService.h"

#include "DbError.h"
#include "Language.h"
#include "Rights.h"
#include "SqlUtil.h"

#include <QStringList>
#include <cmath>

QString CellCodeText(const QVariant& cell)
{
    if (!cell.isValid() || cell.isNull())
        return {};
    switch (cell.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // A cell holding 6901234567890.0 becomes "6901234567890", and 12.5 stays "12.5". The 1e18
        // bound keeps the cast inside the range of qint64.
        const double d = cell.toDouble();
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e18)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 17);
    }
    default:
        return cell.toString().trimmed();
    }
}

namespace {

// The unit of a row: empty is the base unit; anything else must be a whole number.
bool UnitTypeOf(const QVariant& cell, int& unit)
{
    // A numeric cell 2.0 arrives as "2" and is accepted, while the text "2.0" or "box" fails toInt
    // and the row is refused.
    const QString text = CellCodeText(cell);
    if (text.isEmpty()) {
        unit = 0;
        return true;
    }
    bool ok = false;
    unit = text.toInt(&ok);
    return ok;
}

int FieldIndex(const QStringList& names, const QString& name)
{
    // When two titles differ only in case, the first one wins.
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

TBarCodeImportResult ImportExtraBarCodes(const Session& session, const SheetRows& rows)
{
    RequireRight(session, QStringLiteral("frmGoodsInfo"), QStringLiteral("bEdit"));
    const QSqlDatabase& db = session.db;
    const QStringList names = rows.fieldNames();
    const int codeField = FieldIndex(names, QStringLiteral("GoodsCode"));
    const int barField = FieldIndex(names, QStringLiteral("BarCode"));
    const int unitField = FieldIndex(names, QStringLiteral("UnitType"));
    // All missing columns are gathered before throwing, so one message names them together.
    QStringList missing;
    if (codeField < 0)
        missing << QStringLiteral("GoodsCode");
    if (barField < 0)
        missing << QStringLiteral("BarCode");
    if (unitField < 0)
        missing << QStringLiteral("UnitType");
    if (!missing.isEmpty())
        throw BarCodeImportError(TranslateText(QStringLiteral("导入文件缺少列")) + QStringLiteral("：")
                                 + missing.join(QStringLiteral(", ")));

    TBarCodeImportResult result;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString code = CellCodeText(rows.value(r, codeField));
        const QString barCode = CellCodeText(rows.value(r, barField));
        int unit = 0;
        // A unit that is not a whole number also lands in the empty counter; a blank unit does
        // not, it means the base unit 0.
        if (code.isEmpty() || barCode.isEmpty() || !UnitTypeOf(rows.value(r, unitField), unit)) {
            ++result.empty;
            continue;
        }
        const QVariant goodsNo =
            ScalarQuery(db, QStringLiteral("select GoodsNo from JBGoods where lower(GoodsCode)=lower(?)"), {code});
        if (!goodsNo.isValid()) {
            ++result.unknownGoods;
            continue;
        }
        // Main and extra barcodes are searched together, whichever goods carries them. Earlier
        // rows are already inserted by now, so a barcode repeated further down the sheet is found
        // here and counted as taken.
        const QVariant taken = ScalarQuery(db,
                                           QStringLiteral("select GoodsNo from JBGoods where lower(BarCode)=lower(?) "
                                                          "union all select GoodsNo from JBGoodsBarCode where lower(BarCode)=lower(?)"),
                                           {barCode, barCode});
        if (taken.isValid()) {
            ++result.barCodeTaken;
            continue;
        }
        // No transaction is opened here, so a duplicate key costs only this row and the loop goes
        // on; other failures end the import.
        try {
            ExecQuery(db, QStringLiteral("insert into JBGoodsBarCode (GoodsNo, BarCode, UnitType) values (?, ?, ?)"),
                      {goodsNo, barCode, unit});
            ++result.inserted;
        } catch (const DbError& e) {
            // Taken meanwhile by another workstation: the database keeps barcodes unique.
            if (e.kind() != DbFailure::DuplicateKey)
                throw;
            ++result.barCodeTaken;
        }
    }
    return result;
}
