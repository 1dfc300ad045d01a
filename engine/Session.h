#pragma once
// The session value: what a data routine needs to know about the login, handed to it
// explicitly. Data routines and services take it instead of reading the main
// connection or the login globals, so that they can run without any window and
// against any connection (a test's, a worker's).
#include <QSqlDatabase>
#include <QString>

// Options of the account set in use (its AccountInfo row) that data routines read.
struct AccountOptions {
    int accountNo = 0;
    QString registryDb = QStringLiteral("msdb");   // database that holds AccountInfo
    int getBillType = 0;        // numbering mode: 0 daily, 1 running, 2 manual
    int orderNoLength = 0;      // serial digits of a running document number
    int storageCountType = 0;
    bool minusStorage = false;  // negative stock allowed
    bool underCostSale = false; // sales under cost allowed
    int salePriceType = 0;
    int buyPriceType = 0;
};

struct Session {
    QSqlDatabase db;
    QString operatorNo;
    QString operatorCode;
    // The fields below may be left out of a brace list ({db, no, code}): they start empty.
    QString operatorName = {};
    QString orgCode = {};            // organisation code, the prefix of internal keys
    QString clientRightFilter = {};  // the operator's customer filter (empty: all)
    AccountOptions options = {};
    // The program itself does the work: no operator's rights apply (Rights.h,
    // ProgramActsSession).
    bool programActs = false;
    // The account set stands at an older schema version than the program and was not
    // upgraded at login: what the services change needs what the upgrade brings, so
    // they refuse in words (Rights.h, OlderSetText), backup and restore excepted.
    bool setOlderThanProgram = false;
};
