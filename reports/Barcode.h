#pragma once
// Barcodes through libzint, drawn as vector rectangles so that they stay sharp in
// PDF files and on printers.
#include "ReportTemplate.h"

#include <QRectF>
#include <QString>

class QPainter;
class QFont;

namespace report {

// Draws the symbol into target, keeping square modules for 2D codes; the human
// readable text (1D codes) is drawn below the bars in font. Returns false with the
// encoder's reason when the data cannot be encoded (nothing is drawn then).
bool PaintBarcode(QPainter& painter, const QRectF& target, BarcodeType type, const QString& data,
                  bool showText, const QFont& font, QString* error = nullptr);

// Checks data without drawing.
bool CanEncodeBarcode(BarcodeType type, const QString& data, QString* error = nullptr);

} // namespace report
