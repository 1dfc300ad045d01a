#pragma once
// The goods catalogue shipped beside the program (Data/sysgoods.db, an SQLite file
// with the table xtgoods): a new goods can take its name, model, unit and origin
// from it by barcode. The file is only read.
#include <QString>

struct CatalogueGoods {
    QString barcode;
    QString goodsName;
    QString model;
    QString unit;
    QString produceArea;
};

// The catalogue file: AppDir()/Data/sysgoods.db unless a path was set (tests).
QString& GoodsCatalogueOverride();
QString GoodsCatalogueFile();

// Looks the barcode up (without regard to case). False when the file is missing or
// unreadable, or holds no such barcode.
bool LookupGoodsCatalogue(const QString& barcode, CatalogueGoods& found);
bool LookupGoodsCatalogue(const QString& file, const QString& barcode, CatalogueGoods& found);
