/*
 * Holds the program-wide state of the logged-in account and operator, and packs it into a Session
 * for code that takes its context as a value. Login state is reset in one place, while
 * program-level values such as the server name outlast it. A mark ties the "set is older" state to
 * one database, and a test installed at start-up lets connections ask about it.
 */
#include "Globals.h"
#include "AccountBranches.h"

int GAccountNo = 0;
QString GAccountName;
QString GDBName;
QString GSqlPath;
int GStorageCountType = 0;
int GGetBillType = 0;
int GOrderNoLength = 0;
bool GMinusStorage = false;
bool GUnderCostSale = false;
bool GPrintPreview = false;
bool GUseOA = false;
bool GDayAlarm = false;
bool GBirthAlarm = false;
int GAlarmBeforeDay = 0;
int GSalePriceType = 0;
int GBuyPriceType = 0;
QString GOrgDptNo;
bool GPosAccount = false;
OlderSetMark GSetOlderThanProgram;
bool GUseProduce = false;
bool GUseCRM = false;
bool GUseReturnOrder = false;

QString GOperatorNo;
QString GOperatorCode;
QString GOperatorName;
QString GClientRightFilter;

QString GIniFileName;
QString GServerName;
bool GIsWindowsXP = false;
QString GAppTitle = QStringLiteral("Brimtek");
QString GHostedDBName;
QString GImeName;

QString GRegistryDBName = QStringLiteral("msdb");

// Leaves the ini file, server, title, hosted database, input method and registry names alone, as
// they are not part of a login.
void ResetLoginState()
{
    GAccountNo = 0;
    GAccountName.clear();
    GDBName.clear();
    GSqlPath.clear();
    GStorageCountType = GGetBillType = GOrderNoLength = 0;
    GMinusStorage = GUnderCostSale = GPrintPreview = GUseOA = GDayAlarm = GBirthAlarm = false;
    GAlarmBeforeDay = GSalePriceType = GBuyPriceType = 0;
    GOrgDptNo.clear();
    GPosAccount = GUseProduce = GUseCRM = GUseReturnOrder = false;
    GSetOlderThanProgram = false;
    GOperatorNo.clear();
    GOperatorCode.clear();
    GOperatorName.clear();
    GClientRightFilter.clear();
}

#include "CurrentSession.h"
#include "DmBrim.h"
#include "SqlUtil.h"

// Captures the main connection's database name at this moment, so assign it after that name is
// set. Without a data module the name stays empty and covers() answers false.
OlderSetMark& OlderSetMark::operator=(bool older)
{
    older_ = older;
    database_ = older && DMFM ? DMFM->PADOConnetion1.databaseName() : QString();
    return *this;
}

// Matches by database name: a mark set on "a1" covers another connection to "a1" but not one to
// "postgres".
bool OlderSetMark::covers(const QSqlDatabase& db) const
{
    return older_ && !database_.isEmpty() && db.databaseName() == database_;
}

namespace {
// Every connection the program opens asks the mark whether it may write.
[[maybe_unused]] const bool olderSetTestInstalled = [] {
    // Runs during static initialisation. The mark is read at each call, so later assignments
    // count.
    SetOlderSetTest([](const QSqlDatabase& db) { return GSetOlderThanProgram.covers(db); });
    return true;
}();
} // namespace

// A snapshot: later changes to the globals do not reach a Session already taken, so ask again
// after a login.
Session CurrentSession()
{
    Session s;
    // The copied QSqlDatabase refers to the same connection; without a data module it stays
    // invalid.
    if (DMFM)
        s.db = DMFM->PADOConnetion1;
    s.operatorNo = GOperatorNo;
    s.operatorCode = GOperatorCode;
    s.operatorName = GOperatorName;
    s.orgCode = GOrgDptNo;
    s.clientRightFilter = GClientRightFilter;
    s.setOlderThanProgram = GSetOlderThanProgram;
    s.options.accountNo = GAccountNo;
    s.options.registryDb = GRegistryDBName;
    s.options.getBillType = GGetBillType;
    s.options.orderNoLength = GOrderNoLength;
    s.options.storageCountType = GStorageCountType;
    s.options.minusStorage = GMinusStorage;
    s.options.underCostSale = GUnderCostSale;
    s.options.salePriceType = GSalePriceType;
    s.options.buyPriceType = GBuyPriceType;
    return s;
}
