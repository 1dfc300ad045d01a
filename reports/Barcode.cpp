/*
 * Turns text into a barcode with libzint and paints the vector result as filled rectangles through
 * QPainter. The check and the painting both go through Encode, so they accept the same data and
 * give the same reasons for a refusal. The symbol lives for one call and is not cached.
 */
#include "Barcode.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <memory>
#include <zint.h>

namespace report {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using SymbolPtr = std::unique_ptr<zint_symbol, SymbolDeleter>;

int ZintSymbology(BarcodeType type)
{
    switch (type) {
    case BarcodeType::Code128: return BARCODE_CODE128;
    case BarcodeType::Ean13: return BARCODE_EANX;
    case BarcodeType::QrCode: return BARCODE_QRCODE;
    }
    return BARCODE_CODE128;
}

SymbolPtr Encode(BarcodeType type, const QString& data, QString* error)
{
    SymbolPtr symbol(ZBarcode_Create());
    symbol->symbology = ZintSymbology(type);
    // Zint's own text stays off, because PaintBarcode writes it in the caller's font.
    symbol->show_hrt = 0;
    symbol->input_mode = UNICODE_MODE;
    const QByteArray bytes = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                     int(bytes.size()), 0);
    // Codes below ZINT_ERROR are warnings that still leave a usable symbol, so they pass without a
    // message.
    if (rc >= ZINT_ERROR || !symbol->vector) {
        if (error) *error = QString::fromLatin1(symbol->errtxt);
        return nullptr;
    }
    return symbol;
}

} // namespace

bool CanEncodeBarcode(BarcodeType type, const QString& data, QString* error)
{
    if (data.isEmpty()) {
        if (error) *error = QStringLiteral("条码内容为空");
        return false;
    }
    return Encode(type, data, error) != nullptr;
}

bool PaintBarcode(QPainter& painter, const QRectF& target, BarcodeType type, const QString& data, bool showText,
                  const QFont& font, QString* error)
{
    if (data.isEmpty()) {
        if (error) *error = QStringLiteral("条码内容为空");
        return false;
    }
    SymbolPtr symbol = Encode(type, data, error);
    if (!symbol) return false;
    const zint_vector* v = symbol->vector;
    const bool twoD = type == BarcodeType::QrCode;
    const bool withText = showText && !twoD;

    QRectF bars = target;
    QFontMetricsF fm(font);
    // The text takes one line from the height, but the bars keep at least half. With a 15 high
    // line, a target of 40 gives bars of max(25, 20) = 25, and a target of 20 gives max(5, 10) =
    // 10.
    if (withText) bars.setHeight(std::max(target.height() - fm.height(), target.height() * 0.5));
    double sx = bars.width() / v->width;
    double sy = bars.height() / v->height;
    QPointF origin = bars.topLeft();
    if (twoD) {
        // One scale for both directions keeps modules square, and the rest is split as margin. A
        // 50 by 50 symbol in 200 by 100 has sx 4 and sy 2, so s is 2 and the origin moves 50 to
        // the right.
        const double s = std::min(sx, sy);
        sx = sy = s;
        origin += QPointF((bars.width() - v->width * s) / 2, (bars.height() - v->height * s) / 2);
    }
    painter.save();
    // An outline would widen the bars and narrow the gaps, so only the fill is drawn.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next) {
        if (r->colour != -1 && r->colour != 7) continue;   // white gaps need no ink
        painter.drawRect(QRectF(origin.x() + r->x * sx, origin.y() + r->y * sy, r->width * sx, r->height * sy));
    }
    if (withText) {
        painter.setPen(Qt::black);
        painter.setFont(font);
        painter.drawText(QRectF(target.left(), bars.bottom(), target.width(), target.bottom() - bars.bottom()),
                         Qt::AlignHCenter | Qt::AlignTop, data);
    }
    painter.restore();
    return true;
}

} // namespace report
