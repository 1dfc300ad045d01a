/*
 * Gives columns that have no choices the seeded values of their field, then widens columns until
 * the longest translated choice fits; no width shrinks here.
 */
#include "Grid/GridChoices.h"

#include "Grid/BrimGrid.h"
#include "Language.h"
#include "SeededValues.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

void ShowSeededValues(TBrimGrid& grid)
{
    for (int d = 0; d < grid.columnCountDefined(); ++d) {
        TBrimGridColumn& c = grid.column(d);
        if (!c.pickList.isEmpty())
            continue;
        c.pickList = SeededValuesOf(c.fieldName);
        // With no keys the items themselves are stored; keys left from before would not pair with
        // the new items.
        c.keyList.clear();
    }
    FitColumnsToChoices(grid);
}

void FitColumnsToChoices(TBrimGrid& grid)
{
    const QFontMetrics metrics(grid.font());
    const int margin = 2 * grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 8;
    for (int d = 0; d < grid.columnCountDefined(); ++d) {
        TBrimGridColumn& c = grid.column(d);
        int widest = 0;
        for (const QString& v : c.pickList)
            widest = qMax(widest, metrics.horizontalAdvance(TranslateText(v)) + margin);
        if (widest <= c.width && widest <= grid.currentWidth(d))
            continue;
        // With width 90, a widest choice of 120 and a column dragged to 150, the definition grows
        // to 120 and the section stays at 150.
        c.width = qMax(c.width, widest);
        const int mc = grid.modelColumnOf(d);
        if (mc >= 0 && widest > grid.horizontalHeader()->sectionSize(mc))
            grid.horizontalHeader()->resizeSection(mc, widest);
    }
    grid.viewport()->update();
}
