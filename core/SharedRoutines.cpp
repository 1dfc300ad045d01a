/*
 * Answers small questions for forms and queries: whether typed text is a number or a date, which
 * customers an operator may see, and what caption belongs to an input field. The routines keep no
 * state of their own. The customer filter is returned as SQL text for the caller to place in a
 * condition, while the caption search only reads the widget tree.
 */
#include "SharedRoutines.h"

#include "DmBrim.h"
#include "Globals.h"
#include "DataRoutines.h"
#include "SqlUtil.h"
#include "clients/ClientRights.h"

#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QSysInfo>

int CaptionPixelWidth(const QString& text) { return int(text.size()) * 6; }

namespace {
bool readsAsInteger(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok && v >= -99999998;
}
} // namespace

bool IsNumberText(const QString& text)
{
    const int dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return readsAsInteger(text);
    // Both sides of the first dot must read as integers, so "1.5" passes while ".5", "5." and
    // "1.2.3" fail.
    return readsAsInteger(text.left(dot).trimmed()) && readsAsInteger(text.mid(dot + 1).trimmed());
}

bool IsDateText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.count(QLatin1Char('-')) != 2)
        return false;
    return QDate::fromString(t, QStringLiteral("yyyy-M-d")).isValid();
}

QString GetWindowsName() { return QSysInfo::prettyProductName(); }

QString ClientRightFilter(const QString& operatorNo, const QString& operatorCode, int quoted)
{
    if (IsSystemUser(operatorCode))
        return QStringLiteral(" 1=1 ");
    // Marks are matched with strpos, so "%" or "_" in an operator number are plain
    // characters; a customer whose mark list is null or empty is visible to all.
    QString no = operatorNo;
    no.replace(QLatin1Char('\''), QStringLiteral("''"));
    // The P on both sides keeps numbers apart: 'P7P' is not found in a list holding P17P.
    QString mark = QStringLiteral("'P") + no + QStringLiteral("P'");
    QString empty = QStringLiteral("''");
    // For a filter placed inside another SQL string literal, each quote is doubled again, so 'P7P'
    // becomes ''P7P''. This must follow the doubling within the number.
    if (quoted == 1) {
        mark.replace(QLatin1Char('\''), QStringLiteral("''"));
        empty = QStringLiteral("''''");
    }
    return QStringLiteral(" (coalesce(OperatorRight,%1)=%1 or strpos(OperatorRight,%2)>0) ").arg(empty, mark);
}

void SetClientOperatorRight(const QString& clientNo, const QString& operatorNo, int mode)
{
    SetClientOperatorRight(DMFM->PADOConnetion1, clientNo, operatorNo, mode);
}

QString FormCaptionOf(const QWidget* control)
{
    const QWidget* parent = control ? control->parentWidget() : nullptr;
    if (!parent)
        return {};
    const QLabel* label = nullptr;
    if (auto* form = qobject_cast<QFormLayout*>(parent->layout()))
        label = qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(control)));
    // Without a form layout label, the search widens from the parent outwards and stops at the
    // first ancestor with a label whose buddy is the control.
    for (const QWidget* p = parent; p && !label; p = p->parentWidget())
        for (const QLabel* l : p->findChildren<QLabel*>())
            if (l->buddy() == control) {
                label = l;
                break;
            }
    if (!label)
        if (auto* grid = qobject_cast<QGridLayout*>(parent->layout())) {
            const int at = grid->indexOf(const_cast<QWidget*>(control));
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            if (at >= 0) {
                grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
                if (column > 0)
                    if (QLayoutItem* left = grid->itemAtPosition(row, column - 1))
                        label = qobject_cast<QLabel*>(left->widget());
            }
        }
    if (!label)
        return {};
    QString text = label->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')).remove(QStringLiteral("：")).trimmed();
    bool latin = false;
    for (const QChar c : text)
        latin = latin || (c.isLetter() && c.unicode() < 0x80);
    // Spaces go only when no ASCII letter is present, so "名 称：" gives "名称" but "Unit price:" keeps
    // its space.
    if (!latin)
        text.remove(QLatin1Char(' '));
    return text;
}
