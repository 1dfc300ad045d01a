#pragma once
// The files a label printing program and the electronic scales read: three label files
// (one line per copy) and one goods file per scale brand. Outside programs read them,
// so their bytes are exact: the lines below end with CR LF when written, a scale line
// carries an extra CR before it (13 13 10), and the text is in the label files'
// encoding (GBK unless set otherwise). Prices are exact decimals.
#include "Decimal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct LabelRow {
    QString goodsCode;
    QString goodsName;
    QString model;
    QString baseUnit;
    QString barCode;
    std::optional<Decimal> bRefPrice;
    std::optional<Decimal> sRefPrice;
    int num = 1;   // copies
};

enum class ScaleBrand { Toledo, Dingjian, Digi, Taihang, Ishida, Dahua };

struct ScaleBrandInfo {
    ScaleBrand brand;
    const char* item;       // the chooser's item
    const char* filter;     // of the save dialog
    const char* extension;  // default, with the dot
    bool hasLayout;         // Dahua has none: nothing is written
};
const QList<ScaleBrandInfo>& ScaleBrands();

struct LabelFiles {
    QStringList style;    // Style.txt: goods codes
    QStringList price;    // Price.txt: sales prices
    QStringList barCode;  // BarCode.txt: barcodes as stored
    int total = 0;        // sum of the copies
};
// One line per copy, in list order; rows of 0 copies give none.
LabelFiles MakeLabelFiles(const QList<LabelRow>& rows);

// The price's shortest decimal text ("12.5", "12"), empty without a price.
QString PriceText(const std::optional<Decimal>& price);
// "00000.00" without its point: rounded half away from zero to cents, at least five
// integer digits (12.5 -> "0001250", 123456 -> "12345600").
QString Price8(const std::optional<Decimal>& price);

// Why the rows cannot go to a scale (a code not five characters long, or not a
// number), worded for the box; empty when they can.
QString ScaleRowsRefusal(const QList<LabelRow>& rows);
// The brand's lines, without line ends; empty for a brand without layout.
QStringList ScaleLines(ScaleBrand brand, const QList<LabelRow>& rows);

// The lines in the encoding, each ended by CR LF (a scale line holds its own CR before
// it). Characters the encoding lacks become '?'.
QByteArray EncodeLines(const QStringList& lines, const QString& encoding);
// Writes the bytes anew over any file of that name; false with the reason.
bool WriteBytesFile(const QString& fileName, const QByteArray& bytes, QString* error);
// The encoding of the label files from its setting; GBK when empty or unknown.
QString LabelEncoding(const QString& setting);
