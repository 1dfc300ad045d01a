/*
 * Paints the icon in code at seven pixel sizes and hands out one shared QIcon, built on the first
 * call.
 */
#include "ProgramIcon.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A blue tile with three stacked crates: drawn, so that the icon needs no file beside
// the program and stays sharp at every size.
QPixmap programIconPixmap(int size)
{
    QPixmap pm(size, size);
    // A new pixmap's content is undefined, and the rounded tile leaves its corners unpainted.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QLinearGradient fill(0, 0, 0, s);
    fill.setColorAt(0, QColor(0x2f, 0x7d, 0xd1));
    fill.setColorAt(1, QColor(0x16, 0x4a, 0x8c));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
    const QColor crate(0xff, 0xff, 0xff);
    const QColor shade(0xf3, 0xb2, 0x3c);
    // Crates are laid out on a 16-unit grid: at size 32, u is 2, so the first starts at (6, 17)
    // and is 9 wide.
    const qreal u = s / 16;
    const QRectF boxes[] = {{3 * u, 8.5 * u, 4.5 * u, 4.5 * u}, {8.5 * u, 8.5 * u, 4.5 * u, 4.5 * u},
                            {5.75 * u, 3 * u, 4.5 * u, 4.5 * u}};
    for (const QRectF& b : boxes) {
        p.setBrush(crate);
        p.drawRoundedRect(b, u * 0.5, u * 0.5);
        p.setBrush(shade);
        // 42% above and 16% of band leave 42% below, so the band sits centred.
        p.drawRect(QRectF(b.left(), b.top() + b.height() * 0.42, b.width(), b.height() * 0.16));
    }
    return pm;
}

} // namespace

QIcon ProgramIcon()
{
    // Pixmaps need a running QGuiApplication, so the first call must come after its construction.
    static const QIcon icon = [] {
        QIcon i;
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            i.addPixmap(programIconPixmap(size));
        return i;
    }();
    return icon;
}
