#pragma once
// What the goods list writes: the delete of a goods with the rows that hang on it,
// the import of extra barcodes from a sheet, and the quick-search condition. No
// widgets here; the window asks and shows.
#include "Session.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <stdexcept>
#include <type_traits>


// A sheet that cannot be imported (a column it needs is missing).
class BarCodeImportError : public std::runtime_error {
public:
    explicit BarCodeImportError(const QString& message) : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

struct TBarCodeImportResult {
    int inserted = 0;
    int unknownGoods = 0;    // rows whose goods code names no goods
    int barCodeTaken = 0;    // rows whose barcode is a main or an extra barcode already
    int empty = 0;           // rows without a goods code or a barcode
};

// The rows of a sheet as the import reads them. Column titles are matched without
// regard to case.
class SheetRows {
public:
    virtual ~SheetRows() = default;
    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int field) const = 0;
};

// Inserts each row's barcode (columns GoodsCode, BarCode, UnitType, titles matched
// without regard to case) as an extra barcode of the goods with that code. Rows of an
// unknown goods and barcodes that any goods carries already are passed over, so a
// sheet imported twice inserts each barcode once. Rows are written one by one, without
// a transaction: rows inserted before a failure stay. Throws BarCodeImportError when
// a column is missing, DbError when the database fails otherwise. The operator needs
// the change right of the goods list (RequireRight), asked before the sheet is read.
TBarCodeImportResult ImportExtraBarCodes(const Session& session, const SheetRows& rows);

// Any table with those three members (the reports' row sources, for one) is read as
// it stands.
template <class Rows>
    requires(!std::is_base_of_v<SheetRows, Rows>)
TBarCodeImportResult ImportExtraBarCodes(const Session& session, const Rows& rows)
{
    struct View : SheetRows {
        explicit View(const Rows& r) : rows(r) {}
        QStringList fieldNames() const override { return rows.fieldNames(); }
        int rowCount() const override { return rows.rowCount(); }
        QVariant value(int row, int field) const override { return rows.value(row, field); }
        const Rows& rows;
    };
    return ImportExtraBarCodes(session, static_cast<const SheetRows&>(View(rows)));
}

// A sheet cell as the text a code is made of: whole numbers without a decimal part or
// exponent (a barcode typed into a cell becomes a number), texts trimmed.
QString CellCodeText(const QVariant& cell);
