#pragma once
// A date typed into a date edit as the clerk types it: the year, the month and the day,
// each into its own section by keys.
#include <QDate>
#include <QDateEdit>
#include <QTest>

namespace testsupport {

inline void KeyDate(QDateEdit* d, const QDate& date)
{
    d->setFocus();
    d->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(d, date.toString(QStringLiteral("yyyy")));
    d->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(d, date.toString(QStringLiteral("MM")));
    d->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(d, date.toString(QStringLiteral("dd")));
}

} // namespace testsupport
