#pragma once
// What the simple desktop reads: the operator's open memos, notices, stock alarms,
// birthdays of card holders, unaudited documents per type, the shop figures and the
// daily turnover. Each routine reads on the connection it is given, binds every value
// (operator number, period, dates) and raises a DbError; nothing here talks to the
// user or translates: the window words and shows.
#include "Decimal.h"
#include "Session.h"

#include <QDate>
#include <QList>
#include <QString>

// One entry of a desktop list: what it shows and the key its click opens.
struct DeskEntry {
    QString caption;
    QString detail;
    QString key;
};

// A day of turnover: the day and the sum of its delivered-goods documents.
struct DeskTurnoverDay {
    QDate day;
    Decimal amount;
};

// A figure of the shop panel: the Chinese label and the column's text.
struct DeskFigure {
    QString label;
    QString value;
};

// The default period: the fifteen days before the server's date and that date.
struct DeskPeriod {
    QDate begin;
    QDate end;
};
DeskPeriod DefaultDeskPeriod(const QDate& serverDate);

// The operator's memos not carried out whose memo date lies in the period: caption the
// execution date (yyyy-MM-dd), detail the content, key the memo number.
QList<DeskEntry> LoadDeskMemos(const QSqlDatabase& db, const QString& operatorNo, const DeskPeriod& period);

// Notices dated in the period: caption the author's name, detail the subject, key the
// notice number.
QList<DeskEntry> LoadDeskNotices(const QSqlDatabase& db, const DeskPeriod& period);

// Rows of a module SQL template with its one "%s" taken as "1=1".
int CountTemplateRows(const QSqlDatabase& db, const QString& moduleSql);

// Card holders whose birthday, taken in the year of today, falls from today to
// alarmDays days ahead. A birthday on 29 February counts as 28 February in a year
// without one. Caption the holder, detail the birth date, key the card code.
struct DeskBirthday {
    QString cardsCode;
    QString holder;
    QDate birthDate;
};
QList<DeskBirthday> LoadDeskBirthdays(const QSqlDatabase& db, const QDate& today, int alarmDays);

// Unaudited documents per type in the period, largest count first (ties by type):
// caption the stored type name, detail "(n)", key the stored type name.
QList<DeskEntry> LoadDeskUnaudited(const QSqlDatabase& db, const DeskPeriod& period);

// The shop figures of the period: the counter's nine figures first when withCounter
// (the eight of Operations and the amount given back for goods taken back), then the five
// sales figures. A counter sale counts once, in the counter's figures, closed or not; the
// sales figures leave the daily close's documents out.
QList<DeskFigure> LoadDeskShopFigures(const QSqlDatabase& db, const DeskPeriod& period, bool withCounter);

// One point per day of the period that has goods-delivered documents (out-type 1,
// audited or not; goods taken back are not turnover; the daily close's are not counted),
// in day order: the documents the sales total of Operations counts.
QList<DeskTurnoverDay> LoadDeskTurnover(const QSqlDatabase& db, const DeskPeriod& period);

// The notice's author guard: a system user may change any notice, anyone else only the
// notices stored with their own operator number (a namesake does not pass).
bool MayChangeNotice(const Session& session, const QString& afficheNo);
