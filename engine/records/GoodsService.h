#pragma once
// Saving a goods card: the goods row with its extra barcodes, its components and its
// picture, in the one transaction of the record service. No widgets here: the card
// hands over its data sets and the picture as JPEG bytes.
#include "RecordService.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

struct GoodsParts {
    const DataSet* extraBarcodes = nullptr;   // BarCode, UnitType; all the goods' extra barcodes
    const DataSet* components = nullptr;      // CGoodsNo, Quantity, LoseRate; used when combined
    bool combined = false;
    // The new picture (empty bytes: none) when it changed; nothing: keep the stored one.
    std::optional<QByteArray> picture;
};

// Adds the goods' own steps to a record save of JBGoods: the extra barcodes before the
// row (a new goods' barcodes refer to it at the commit), components and picture after.
void AddGoodsSteps(RecordSave& how, const GoodsParts& parts);

// The goods row and its parts in one transaction. Returns the goods' key. A barcode
// that is another goods' main or extra barcode fails as a duplicate key that names it.
QString SaveGoods(const Session& session, DataSet& row, bool isNew, const GoodsParts& parts);

// Deletes a goods with its components and extra barcodes, and its stock rows that
// hold no quantity, in one transaction; stock still held keeps it (a still-referenced
// failure). Throws DbError.
void DeleteGoodsRecord(const Session& session, const QString& goodsNo);

// Replaces the extra barcodes of a goods (caller's transaction).
void WriteExtraBarcodes(const QSqlDatabase& db, const QString& goodsNo, const DataSet& barcodes);
// The refusal of a component that is the goods itself or is made of it at any level
// ("【component】由本商品组成，不能作为其物料！"), for the first such component given; empty
// when none is. goodsNo may be empty (a goods not saved yet is in no bill).
QString ComponentCycleRefusal(const QSqlDatabase& db, const QString& goodsNo, const QStringList& components);
// Replaces the components of a goods; none unless combined (caller's transaction). A
// component that would make the goods of itself throws DbError (a business rule) with
// ComponentCycleRefusal's text.
void WriteComponents(const QSqlDatabase& db, const QString& goodsNo, const DataSet* components, bool combined);
// Writes the picture row of a goods with a new change number (caller's transaction).
void WriteGoodsPicture(const QSqlDatabase& db, const QString& goodsNo, const QByteArray& jpeg);
