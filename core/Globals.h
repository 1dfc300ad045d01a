#pragma once
// Process-wide login state and environment. Every window reads these directly; they
// are written only on the main thread. What one window hands another travels in a
// WindowHandOver (WindowHandOver.h), not here.
#include "Language.h"

#include <QString>

class QSqlDatabase;

// The account set in use (loaded from its AccountInfo row).
extern int GAccountNo;
extern QString GAccountName;
extern QString GDBName;
extern QString GSqlPath;
extern int GStorageCountType;
extern int GGetBillType;
extern int GOrderNoLength;
extern bool GMinusStorage;
extern bool GUnderCostSale;
extern bool GPrintPreview;
extern bool GUseOA;
extern bool GDayAlarm;
extern bool GBirthAlarm;
extern int GAlarmBeforeDay;
extern int GSalePriceType;
extern int GBuyPriceType;
extern QString GOrgDptNo;
extern bool GPosAccount;
// The set stands below the program's schema version: its upgrade was declined at login
// (Session::setOlderThanProgram). Set and read as a flag; raised, it keeps the database
// of the main connection it was raised for, and nothing is written into that database
// but what the program names (SqlUtil.h, OlderSetWritesAllowed). A mark left over from
// the set switched away from holds no other set.
class OlderSetMark {
public:
    OlderSetMark& operator=(bool older);
    operator bool() const { return older_; }
    // The connection reaches the set the mark was raised for.
    bool covers(const QSqlDatabase& db) const;

private:
    bool older_ = false;
    QString database_;
};
extern OlderSetMark GSetOlderThanProgram;

// The operator logged in.
extern QString GOperatorNo;
extern QString GOperatorCode;
extern QString GOperatorName;
extern QString GClientRightFilter;

// Environment.
extern QString GIniFileName;
extern QString GServerName;
// The engine's translation language under the name the windows use.
inline int& GLanguageFlag = TranslationLanguage();
extern bool GIsWindowsXP;
extern QString GAppTitle;
extern QString GHostedDBName;
extern QString GImeName;

// Name of the registry database that holds AccountInfo. Tests point it at a
// database of their own so that runs in parallel do not share one registry.
extern QString GRegistryDBName;

// Resets the login state to what it is before the first login.
void ResetLoginState();
