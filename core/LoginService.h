#pragma once
// Operator login, the exit question and the recovery of a lost connection. No widgets.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

struct OperatorEntry {
    QString shown;   // the administrator's name translated
    QString key;     // UserName as stored
};
// Operators of the account set on the main connection, in table order; only system
// users when systemOnly.
QList<OperatorEntry> ListOperators(bool systemOnly = false);

struct OperatorIdentity {
    QString userNo;
    QString userCode;
    QString userName;
};

// The login check of the account dialog: name and password are trimmed; a missing
// or stopped operator and a wrong password each give their error box.
bool CheckOPerator(const QString& name, const QString& password, OperatorIdentity* who);
// The administrator check that confirms the deletion of an account set.
bool CheckAdminOperator(const QString& name, const QString& password);
// Fills the operator part of the login state, writes "登陆系统" to the log and opens
// the read connection the lists share.
void ApplyOperatorLogin(const OperatorIdentity& who);
// Opens the lists' shared read connection for the main connection (quietly: a list
// opens it itself when it is missing).
void OpenListReadConnection();

// The session in force as a switch of account set may change it before its login:
// the login state (set, options, operator, rights, the older-set mark, the server's
// name), where the main connection stands and whether the lists' read connection was
// open. A switch whose login never succeeded gives it all back, so that nothing of the
// other set is worked on under the operator of this one.
struct LoginState {
    int accountNo = 0;
    QString accountName, dbName, sqlPath, orgDptNo;
    int storageCountType = 0, getBillType = 0, orderNoLength = 0;
    bool minusStorage = false, underCostSale = false, printPreview = false, useOA = false;
    bool dayAlarm = false, birthAlarm = false, posAccount = false;
    int alarmBeforeDay = 0, salePriceType = 0, buyPriceType = 0;
    bool useProduce = false, useCRM = false, useReturnOrder = false;
    bool setOlderThanProgram = false;
    QString operatorNo, operatorCode, operatorName, clientRightFilter;
    QString serverName;
    // The main connection.
    bool open = false;
    QString host, user, password, database, options;
    int port = -1;
    bool readConnectionOpen = false;
};
LoginState TakeLoginState();
// Puts the login state back and the main connection where it stood (reconnected only
// when it moved). False when the connection could not be opened again: it is then
// left closed, never in another set.
bool RestoreLoginState(const LoginState& state);

// Asking "你真的要退出系统吗？" and writing "退出系统" to the log, for the main window,
// which closes its windows in between; the log line also closes the lists' read
// connection.
bool AskExitQuestion();
void WriteExitSystemLog();

// What the application-wide handler did about an exception that reached the loop.
enum class ConnectionRecovery { Alive, Reconnected, Failed };
// Probes the connection; when it is gone, reconnects once (15 s connection time-out)
// and returns to the account set's database. On failure shows
// "无法连接到服务器！系统将退出。" and calls terminate (default: leave the event loop).
ConnectionRecovery ApplicationEvents1Exception(QSqlDatabase& conn, const std::function<void()>& terminate = {});
// Connection time-out of the reconnect, in seconds.
constexpr int kReconnectTimeout = 15;

// Server page "测试连接": the two boxes of the test.
bool TestServerConnection(const QString& server, const QString& user, const QString& password);
// Account page "下一步": remembers the choice, loads the registry row into the login
// state and moves the main connection into the account set; then makes sure the set
// has an organisation code. False without a message when the database cannot be opened.
bool SelectAccountSet(int accountNo);
// Server, user and password as the settings file gives them (an older file's
// scrambled admpsw still reads; without it libpq's password file answers).
struct ServerSettings {
    QString server;
    QString user;
    QString password;
};
ServerSettings ReadServerSettings();
