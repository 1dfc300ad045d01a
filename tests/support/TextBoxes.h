#pragma once
// Whether a printed page's texts stand whole within their boxes, measured in the font
// each prints in (for tests that link the report engine).
#include "ReportEngine.h"
#include "ReportTemplate.h"

#include <QFontMetricsF>
#include <QStringList>

namespace testsupport {

// The texts of a printed page that run out of their boxes, measured in the font each
// prints in against its box less the engine's padding (0.5 mm each side, a quarter of a
// millimetre above and below): a line within the width, a wrapped text within the height
// too and with no word wider than the box.
inline QStringList TextsOutOfTheirBoxes(const report::PreparedReport& r, int page)
{
    QStringList out;
    for (const report::PreparedItem& item : r.pages.at(page).items) {
        if (item.kind != report::ObjectKind::Text || item.text.trimmed().isEmpty())
            continue;
        const report::ReportObject& style = r.styles.at(item.style);
        const QFontMetricsF fm(report::StyleFont(r, style));
        const double inner = (item.rect.width() - 1.0) * 100;
        const double high = (item.rect.height() - 0.5) * 100;
        if (style.wordWrap) {
            const QRectF need = fm.boundingRect(QRectF(0, 0, inner, 1e7), Qt::TextWordWrap, item.text);
            if (need.width() > inner + 1 || need.height() > high + 1)
                out << QStringLiteral("\"%1\" needs %2 x %3 mm of %4 x %5")
                           .arg(item.text).arg(need.width() / 100).arg(need.height() / 100).arg(inner / 100).arg(high / 100);
        } else if (const double need = fm.horizontalAdvance(item.text); need > inner + 1) {
            out << QStringLiteral("\"%1\" needs %2 mm of %3").arg(item.text).arg(need / 100).arg(inner / 100);
        }
    }
    return out;
}

// The same over every page.
inline QStringList TextsOutOfTheirBoxes(const report::PreparedReport& r)
{
    QStringList out;
    for (int p = 0; p < r.pageCount(); ++p)
        out << TextsOutOfTheirBoxes(r, p);
    return out;
}

} // namespace testsupport
