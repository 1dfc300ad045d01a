#pragma once
// A query window asked for every document of the set, as a clerk asks for it: the widest
// period its date edits hold typed by keys, 查询 clicked, and every page of the answer read.
#include "KeyDates.h"
#include "RootReport.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

namespace testsupport {

// A date typed into a period's edit: section by section into a date edit, or the whole
// text into a text edit. False when the control is neither or does not show the date.
inline bool TypePeriodDate(QWidget* control, const QDate& date)
{
    if (auto* d = qobject_cast<QDateEdit*>(control)) {
        KeyDate(d, date);
        return d->date() == date;
    }
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, date.toString(QStringLiteral("yyyy-MM-dd")));
        return e->text() == date.toString(QStringLiteral("yyyy-MM-dd"));
    }
    return false;
}

// Empty when every period edit took its date; else the field that did not.
inline QString QueryEveryDocument(TfrmRootReport& w)
{
    QString fault;
    bool dated = false;
    for (const QueryFilter& f : w.descriptor().filters)
        if (f.op == 31 || f.op == 32)
            if (QWidget* c = w.filterControl(f.field, f.op)) {
                if (!TypePeriodDate(c, f.op == 31 ? QDate(2000, 1, 1) : QDate(2099, 12, 31)) && fault.isEmpty())
                    fault = f.field;
                dated = true;
            }
    if (dated || w.statement().isEmpty())
        QTest::mouseClick(w.suiBtQuery, Qt::LeftButton);
    while (w.dtsReport->canFetchMore(QModelIndex()))
        w.dtsReport->fetchMore(QModelIndex());
    return fault;
}

} // namespace testsupport
